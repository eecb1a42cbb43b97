// The save stage: the name proposal, the reminder tiles and the saving of
// the new profile.

#include "stages/stageSaveProfile.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "app/App.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/cursor.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "stages/StagePictures.h"
#include "stages/modals.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"
#include "toolkit/lock_update.h"
#include "tune/TavrelTune.h"

namespace {

constexpr int64_t kDefaultRecalDays = 30;
constexpr int64_t kProjector = 2;
constexpr size_t kExtensionBytes = 4;  // ".icc"

bool EndsWithProfileExtension(const std::string& name) {
  if (name.size() < kExtensionBytes) return false;
  std::string tail = name.substr(name.size() - kExtensionBytes);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".icc" || tail == ".icm";
}

// The longest prefix of `text` of at most `limit` bytes that ends at a
// character boundary of UTF-8.
size_t PrefixAtBoundary(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

Preferences& UtilityPrefs() {
  if (!Globals::gT3U_Prefs) throw fw::NilObjectException("the utility's preference file is not open");
  return *Globals::gT3U_Prefs;
}

// "RecalDays" from the utility's file; 30 when it holds none (or, in a
// world without the utility's file, such as the main window's alone, when
// there is no file to hold one).
int64_t StoredRecalDays() {
  if (!Globals::gT3U_Prefs || Globals::gT3U_Prefs->GetValue("RecalDays").empty()) return kDefaultRecalDays;
  return Globals::gT3U_Prefs->GetValueInteger("RecalDays");
}

// A one-click run whose hand-off asks the user to confirm the profile name.
// Without the main application's object there is no one-click run.
bool OneClickWithNamePrompt() {
  if (!HasRunningApp() || !dynamic_cast<App*>(&RunningApp())) return false;
  const App& app = MainApp();
  return app.IsTapwiseCalibration() && app.fTapwiseCalibrationPromptForName;
}

}  // namespace

stageSaveProfile::stageSaveProfile(const fw::JSONItem& data) : OmbrixStageContainer(data) {
  namespace S = TavrelUI::Strings;
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));
  header_ = &Add<TavrelUI::OmbrixHeaderLarge>("header", 20, 20, 1176, 38);
  header_->SetText(S::SaveProfile::Header());
  header_->SetTextColor(fw::ColorFromHex(0x000000));
  valueName_ = &Add<TavrelUI::OmbrixTextInputSingleLine>("valueName", 20, 70, 346, 38);
  valueName_->SetText("Generic Profile Name");
  buttonSave_ = &Add<TavrelUI::OmbrixButton>("buttonSave", 378, 70, 100, 38);
  buttonSave_->SetText(S::Common::SaveText());
  buttonSave_->SetType(TavrelUI::OmbrixButton::Types::RedFill);
  buttonSave_->SetIsPulsing(false);
  buttonSave_->onPressed = [this] { buttonSave_Pressed(); };
  labelReminder_ = &Add<TavrelUI::OmbrixHeaderSmall>("labelReminder", 20, 108, 458, 53);
  labelReminder_->SetText(S::SaveProfile::CalibrationReminderLabel());
  labelReminder_->SetTextColor(fw::ColorFromHex(0x000000));
  reminderSelector_ = &Add<TavrelUI::OmbrixPanelSelector>("reminderSelector", 20, 161, 1176, 370);
  reminderSelector_->onOpening = [this] { reminderSelector_Opening(); };
  reminderSelector_->onSelectionChanged = [this] { reminderSelector_SelectionChanged(); };
}

// --- the rules ---------------------------------------------------------------------------------

std::string stageSaveProfile::ProposedName(const std::string& recordValue) {
  // A display without a record has no name to propose (not the marker text
  // of an unbound display).
  if (recordValue == DisplayInfo::kUnboundValue) return "";
  std::string name = recordValue;
  Utils::ValidateFileName(name);
  if (EndsWithProfileExtension(name)) name.resize(name.size() - kExtensionBytes);
  return name;
}

stageSaveProfile::CleanedName stageSaveProfile::CleanTypedName(const std::string& typed) {
  CleanedName out{"", false, ""};
  for (const char c : typed) {
    if (static_cast<unsigned char>(c) > 127) {
      out.droppedWide = true;
    } else {
      out.wideKept += c;
    }
  }
  out.name = SafeFileName(out.wideKept);
  return out;
}

std::string stageSaveProfile::SafeFileName(const std::string& typed) {
  // The name becomes a file name in the profile folder: no separator or
  // other character a file name cannot hold, no control character, and no
  // leading dot (hidden files, "." and "..").
  std::string name = typed;
  Utils::ValidateFileName(name);
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  name.erase(0, name.find_first_not_of('.') == std::string::npos ? name.size() : name.find_first_not_of('.'));
  // The library puts ".icc" in place of a final ".icc"/".icm"; what stays
  // before it must leave room for it.
  std::string extension;
  if (EndsWithProfileExtension(name)) {
    extension = name.substr(name.size() - kExtensionBytes);
    name.resize(name.size() - kExtensionBytes);
  }
  name.resize(PrefixAtBoundary(name, kMaxFileNameBytes - kExtensionBytes));
  return name.empty() ? std::string() : name + extension;
}

int64_t stageSaveProfile::WriteProfile(const std::string& name) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const std::vector<uint8_t> tag = ICCSupport::MV02_Write1(gamma);
  // The library takes the tag's text without its type signature and its
  // reserved bytes.
  const std::string payload = tag.size() > 8 ? std::string(tag.begin() + 8, tag.end()) : std::string();
  const double targetGamma = gamma.GetTargetGamma();
  const int64_t singlePointGamma = targetGamma != -1 && targetGamma != 0 ? 1 : 0;
  return plugins::SaveProfileToDisk(gamma, name, payload, singlePointGamma, true);
}

void stageSaveProfile::RecordSavedProfile(const fw::Date& when) {
  StampSavedProfile(when);
  SendSaveReport();
}

void stageSaveProfile::StampSavedProfile(const fw::Date& when) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const std::string date = fw::SQLDateTime(when);
  DisplayInfo::SetValue(gamma, "LastCalibrated", date);
  DisplayInfo::SetValue(gamma, "LastVorpin", date);
  if (Globals::gFullCalibration) {
    Globals::gFullCalibration = false;
    DisplayInfo::SetValue(gamma, "CalibrationMode", "Mandix");
    DisplayInfo::SetValue(gamma, "LastMandix", date);
  }
  DisplayInfo::UpdateRecord(gamma);
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma);
}

void stageSaveProfile::SendSaveReport() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("shareInformation")) {
    ShareInfo::WriteFile(gamma, "Report", nullptr);
    ShareInfo::SendXML(ShareInfo::FindXML(), false);
  }
}

// --- showing -----------------------------------------------------------------------------------

void stageSaveProfile::raiseSelectionChanged(bool value) {
  if (onSelectionChanged) onSelectionChanged(*this, value);
}

TavrelUI::OmbrixPanelSelector::Item stageSaveProfile::tileFor(int64_t days) const {
  TavrelUI::OmbrixPanelSelector::Item chosen;
  for (int i = 0; i <= reminderSelector_->LastItemIndex(); ++i)
    if (reminderSelector_->ItemAt(i)->Tag().IntegerValue() <= days) chosen = reminderSelector_->ItemAt(i);
  return chosen;
}

void stageSaveProfile::Event_Opening() {
  isProfileSaved.clear();
  OmbrixStageContainer::Event_Opening();
}

void stageSaveProfile::Event_Shown() {
  OmbrixStageContainer::Event_Shown();
  raiseSelectionChanged(false);
  const char* key = OneClickWithNamePrompt() ? "ProfileName" : "DisplayNameUser";
  const std::string proposal = ProposedName(DisplayInfo::GetValue(Globals::gGamma, key, ""));
  const auto found = isProfileSaved.find(Globals::gGamma.GetMonitorHandle());
  const bool saved = found != isProfileSaved.end() && found->second;
  if (!saved) valueName_->SetText(proposal);
  valueName_->SetFocus();
  valueName_->SetEnabled(!saved);
  buttonSave_->SetEnabled(!saved);
  {
    TavrelUI::ScopedLockUpdate lock(*reminderSelector_);
    reminderSelector_->SetSelectedItem(tileFor(StoredRecalDays()));
  }
  raiseSelectionChanged(saved);
}

void stageSaveProfile::reminderSelector_Opening() {
  namespace S = TavrelUI::Strings::SaveProfile;
  const std::string titles[] = {S::ReminderNeverTitle(), S::ReminderOftenTitle(), S::ReminderFairlyOftenTitle(),
                                S::ReminderRegularlyTitle(), S::ReminderSparinglyTitle()};
  const std::string subtitles[] = {S::ReminderNeverSubtitle(), S::ReminderOftenSubtitle(),
                                   S::ReminderFairlyOftenSubtitle(), S::ReminderRegularlySubtitle(),
                                   S::ReminderSparinglySubtitle()};
  for (size_t i = 0; i < kReminderDays.size(); ++i) {
    auto tile = std::make_shared<TavrelUI::OmbrixPanelSelectorItem>(image_reminders(), titles[i], subtitles[i], false);
    tile->SetTag(fw::Variant(kReminderDays[i]));
    reminderSelector_->AddItem(tile);
  }
  // At opening a negative interval still selects the first tile.
  TavrelUI::OmbrixPanelSelector::Item chosen = tileFor(StoredRecalDays());
  if (!chosen) chosen = reminderSelector_->ItemAt(0);
  TavrelUI::ScopedLockUpdate lock(*reminderSelector_);
  reminderSelector_->SetSelectedItem(chosen);
}

void stageSaveProfile::reminderSelector_SelectionChanged() {
  if (!reminderSelector_->SelectedItem()) {
    TavrelUI::ScopedLockUpdate lock(*reminderSelector_);
    reminderSelector_->SetSelectedItem(reminderSelector_->ItemAt(0));
  }
  UtilityPrefs().SetValue("RecalDays", reminderSelector_->SelectedItem()->Tag().IntegerValue());
}

// --- saving ------------------------------------------------------------------------------------

void stageSaveProfile::buttonSave_Pressed() {
  // A click or Return while a save runs (its alerts and the wait let events
  // through) must not start a second one.
  if (saving_) return;
  saving_ = true;
  buttonSave_->SetEnabled(false);
  bool written = false;
  try {
    written = doSave();
  } catch (...) {
    saving_ = false;
    buttonSave_->SetEnabled(true);
    throw;
  }
  saving_ = false;
  buttonSave_->SetEnabled(true);
  // A written profile is marked and told, also in a one-click run, whose
  // quit comes once this handler has returned.
  if (!written) return;

  isProfileSaved[Globals::gGamma.GetMonitorHandle()] = true;
  auto content = std::make_unique<modalProfileSaved>();
  modalProfileSaved& notice = *content;
  notice.onOnAction = [this, &notice](const fw::JSONItem& result) { onAction(notice, result); };
  modalControl =
      TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(content)), TrueWindow());
  if (modalControl) notice.SetFocus();
}

void stageSaveProfile::onAction(TavrelUI::OmbrixModalContainer& container, const fw::JSONItem&) {
  container.onOnAction = nullptr;
  if (modalControl) modalControl->Close();
  modalControl = nullptr;
  raiseSelectionChanged(true);
}

int64_t stageSaveProfile::SaveProfile(const std::string& name, fw::Window* window) {
  const fw::MouseCursor kept = window ? window->Cursor() : fw::MouseCursor::Standard;
  if (window) window->SetCursor(fw::MouseCursor::Wait);
  const int64_t status = WriteProfile(name);
  fw::AllowEventsFor(0);
  if (window) window->SetCursor(kept);
  return status;
}

stageSaveProfile::CarriedTuning::CarriedTuning() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (!TavrelTune::Active(gamma)) return;
  tune_ = std::make_unique<TavrelTune>();
  tune_->InitFromVideo(gamma);
  tune_->TuneValuesLoad(gamma, sliders_, adjustments_);
}

stageSaveProfile::CarriedTuning::~CarriedTuning() = default;

void stageSaveProfile::CarriedTuning::ApplyToSavedProfile() {
  if (!tune_) return;
  const plugins::Lumtra& gamma = Globals::gGamma;
  tune_->InitFromProfile(gamma);
  tune_->AdjustLUT(gamma, adjustments_);
  tune_->UpdateMonitorProfileVCGT(gamma);
  tune_->TuneValuesSave(gamma, sliders_, adjustments_);
}

void stageSaveProfile::FinishSavedProfile(CarriedTuning& tuning, const fw::Date& when) {
  tuning.ApplyToSavedProfile();
  if (Globals::gGamma.GetMonitorType() != kProjector) MainApp().DoUpdateUtilityInfoFile();
  RecordSavedProfile(when);
}

bool stageSaveProfile::doSave() {
  return SaveTypedName(std::string(valueName_->Text()), TrueWindow(),
                       [this](const std::string& cleaned) { valueName_->SetText(cleaned); });
}

std::string stageSaveProfile::NameForSaving(const std::string& typed,
                                            const std::function<void(const std::string& cleaned)>& showName) {
  App& app = MainApp();
  const CleanedName cleaned = CleanTypedName(typed);
  if (cleaned.droppedWide) {
    app.DoAlert(cleaned.wideKept.empty() ? QVN_21_Strings::kErrBadProfileNameChars2()
                                         : QVN_21_Strings::kErrBadProfileNameChars1(),
                false, false, true);
  }
  if (cleaned.name != typed && showName) showName(cleaned.name);
  if (cleaned.name.empty()) app.DoBeep();
  return cleaned.name;
}

bool stageSaveProfile::SaveTypedName(
    const std::string& typed, fw::Window* window, const std::function<void(const std::string& cleaned)>& showName) {
  const fw::Date now = fw::Now();
  App& app = MainApp();

  CarriedTuning tuning;
  const std::string name = NameForSaving(typed, showName);
  if (name.empty()) return false;

  const int64_t status = SaveProfile(name, window);
  // Every status but 0 is a failure, whatever the library reported itself:
  // nothing is marked saved and nothing else is written.
  if (status != 0) {
    Utils::DisplayStrError(Vask3_10_Strings::IDS_ErrProfileCreation(), status, "ProfileSaveControl", "SaveProfile",
                           false);
  } else {
    FinishSavedProfile(tuning, now);
  }
  // A one-click run quits once its profile is saved. A failed save leaves
  // the run open with its measurement, so that the save can be tried again.
  if (status == 0 && app.IsTapwiseCalibration()) app.DoQuit();
  return status == 0;
}
