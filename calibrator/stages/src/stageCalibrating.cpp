// The calibrating stage: a run from the stage's showing to the end of its
// measuring windows. Showing it hides the main window, keeps the display
// awake, settles whether the run is a full calibration and opens the check
// window, or the pre-calibration window and then the calibration window, or
// the calibration window at once; the windows' endings come back here and
// the stage tells the main window how the run ended.

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/App.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/cursor.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/text.h"
#include "fw/services.h"
#include "fw/window.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "measuring/modalVorpinSummary.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "measuring/ombrixPreCalDialog.h"
#include "measuring/ombrixVorpinDialog.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "stages/FlowData.h"
#include "stages/stages.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kDefaultMandixDays = 180;
constexpr double kSecondsPerDay = 24.0 * 60 * 60;
constexpr int64_t kTypeCheck = 2;
constexpr int64_t kRoomLightSwitching = 2;
constexpr int64_t kLuminanceMeasured = 1;

std::string KeepAwakeReason() { return Utils::GetApplicationName(false) + " display calibration in progress"; }

}  // namespace

stageCalibrating::stageCalibrating(const fw::JSONItem& data) : OmbrixStageContainer(data) {
  headerCalibrating_ = &Add<TavrelUI::OmbrixHeaderLarge>("headerCalibrating", 384, 257, 448, 38);
  headerCalibrating_->SetText("Calibrating your display...");
  headerCalibrating_->SetTextColor(fw::ColorFromHex(0x000000));
  headerCalibrating_->SetVisible(false);
}

stageCalibrating::~stageCalibrating() {
  if (refCon != 0) fw::Workspace().EndKeepAwake(refCon);
}

bool stageCalibrating::FullCalibrationDue(int64_t type, const std::string& lastMandix,
                                          const std::string& certifyMandix, const fw::Date& now) {
  if (lastMandix.empty()) return true;
  if (type == 0) return true;
  fw::Date last;
  // A last full calibration whose date cannot be read cannot show that one is
  // recent: a full calibration is due.
  if (!fw::ParseSQLDateTime(lastMandix, last)) return true;
  // The number the text begins with, as it stands (a part of a day too):
  // only 0 (or no number) means the default interval.
  double days = fw::Val(certifyMandix);
  if (days == 0) days = kDefaultMandixDays;
  return now.secondsSince1970 - last.secondsSince1970 > days * kSecondsPerDay;
}

std::string stageCalibrating::CleanProfileName(const std::string& name) {
  // The save stage's cleaning: also no name that leaves the profile folder.
  return stageSaveProfile::CleanTypedName(name).name;
}

std::string stageCalibrating::BrightnessNotice(double target, double reached) {
  if (target == -1 || reached == -1) return "";
  if (!(std::fabs(target - reached) > target / 10)) return "";
  // The first of each placeholder, in the user's number notation.
  std::string text = Vask3_10_Strings::IDS_AdjustedBrightnessTarget();
  for (const auto& [placeholder, value] : {std::pair{"#1", target}, std::pair{"#2", std::floor(reached)}})
    if (const size_t at = text.find(placeholder); at != std::string::npos)
      text.replace(at, 2, fw::FormatLocal(value, "##0.0"));
  return text;
}

std::string stageCalibrating::OneClickProfileName(bool keepWide) {
  const auto clean = [keepWide](const char* key) {
    const std::string value = DisplayInfo::GetValue(Globals::gGamma, key, "");
    return keepWide ? stageSaveProfile::SafeFileName(value) : CleanProfileName(value);
  };
  const std::string name = clean("ProfileName");
  // An empty name would make a file named only by its extension.
  if (!name.empty()) return name;
  return clean("DisplayNameUser");
}

void stageCalibrating::AdjustMissedBrightnessTarget(uint32_t displayID) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (gamma.Get(plugins::LumtraProperty::mLuminanceMode) != kLuminanceMeasured ||
      gamma.Get(plugins::LumtraProperty::mAmbientLight) == kRoomLightSwitching)
    return;
  plugins::XYZColor white{};
  gamma.GetCorrectedWhite(white);
  const std::string notice = BrightnessNotice(gamma.GetTargetWhiteLuminance(), white.Y);
  if (notice.empty()) return;
  OKCancelDialog::DoModal(notice, false, DialogStrings::IDS_Cancel(), DialogStrings::IDS_OK(), false, "", 1,
                          displayID, 1);
  gamma.SetUserWhiteLuminance(std::floor(white.Y));
  gamma.SetTargetFileWhiteLuminance(-1);
}

// --- the run's start ---------------------------------------------------------------------------

void stageCalibrating::Event_Shown() {
  OmbrixStageContainer::Event_Shown();
  if (runWithoutMeasuring) {
    runWithoutMeasuring(*this);
    return;
  }
  // What goes wrong while starting a run must not escape into the move
  // that showed the stage: it goes to the application's handling of what
  // nothing caught, as an escape from any other event does.
  try {
    shown();
  } catch (...) {
    fw::ReportUnhandledException(std::current_exception());
  }
}

void stageCalibrating::shown() {
  closed_.clear();
  preCalWindow_.reset();
  vorpinWindow_.reset();
  if (fw::Window* main = TrueWindow()) main->Hide();
  if (refCon != 0) fw::Workspace().EndKeepAwake(refCon);
  refCon = fw::Workspace().BeginKeepAwake(KeepAwakeReason());
  const int64_t type = FlowData::LookupInteger(data, FlowData::kType, 0);

  if (type == kTypeCheck) {
    auto window = fw::NewWindow<ombrixVorpinDialog>();
    window->onCalibrationCompleted = [this](ombrixVorpinDialog& w) { onVorpinComplete(w); };
    window->onCalibrationCanceled = [this](ombrixVorpinDialog& w) { onCancel(w); };
    vorpinWindow_ = window;
    return;
  }

  const std::string lastMandix = DisplayInfo::GetValue(Globals::gGamma, "LastMandix", "");
  const std::string certify = Globals::gT3U_Prefs ? Globals::gT3U_Prefs->GetValue("CertifyMandix") : "";
  Globals::gFullCalibration = FullCalibrationDue(type, lastMandix, certify, fw::Now());

  if (!Globals::gSensor.IsNil()) Globals::gSensor.SetAttached(0);

  if (Globals::gGamma.Get(plugins::LumtraProperty::mHasRGBSliders) == 1 &&
      Globals::gGamma.GetTargetKelvin() != -1) {
    auto window = fw::NewWindow<ombrixPreCalDialog>(0);
    window->onCalibrationCompleted = [this](ombrixPreCalDialog& w) { onPreCalComplete(&w); };
    window->onCalibrationCanceled = [this](ombrixPreCalDialog& w) { onCancel(w); };
    preCalWindow_ = window;
  } else {
    onPreCalComplete(nullptr);
  }
}

void stageCalibrating::onPreCalComplete(TavrelUI::OmbrixCoreSampleDialog* dialog) {
  if (dialog) dialog->Close();
  Globals::gGamma.GammaOn();
  Globals::gGamma.TargetHasChanged();
  const double gamma = Globals::gGamma.GetTargetGamma();
  const int64_t listID = (gamma == -1 || gamma == 0) ? 1 : 0;
  auto window = fw::NewWindow<ombrixCalibrateDialog>(listID, dialog != nullptr);
  ombrixCalibrateDialog* raw = window.get();
  window->onCalibrationCompleted = [this, raw] { onComplete(*raw); };
  window->onCalibrationCanceled = [this, raw] { onCancel(*raw); };
  calibrationWindow = window;
}

// --- the run's endings ---------------------------------------------------------------------------

void stageCalibrating::letDisplaySleep() {
  if (refCon != 0) fw::Workspace().EndKeepAwake(refCon);
  refCon = 0;
}

void stageCalibrating::backFromMeasuring(TavrelUI::OmbrixCoreSampleDialog& dialog) {
  letDisplaySleep();
  if (fw::Window* main = TrueWindow()) main->Show();
  dialog.Close();
}

void stageCalibrating::onCancel(TavrelUI::OmbrixCoreSampleDialog& dialog) {
  backFromMeasuring(dialog);
  if (onCalibrationCanceled) onCalibrationCanceled(*this);
}

void stageCalibrating::onVorpinComplete(TavrelUI::OmbrixCoreSampleDialog& dialog) {
  backFromMeasuring(dialog);
  // The summary is shown whatever the target white: with a native white it
  // leaves the white-point row unjudged itself, so the user always gets an
  // answer and a way on.
  auto content = std::make_unique<modalVorpinSummary>();
  modalVorpinSummary& summary = *content;
  summary.onOnAction = [this, &summary](const fw::JSONItem& result) { onVorpinModalAction(summary, &result); };
  modalControl = TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(content)),
                                               TrueWindow());
  if (modalControl) summary.SetFocus();
}

void stageCalibrating::onVorpinModalAction(TavrelUI::OmbrixModalContainer& container, const fw::JSONItem* result) {
  container.onOnAction = nullptr;
  if (modalControl) modalControl->Close();
  modalControl = nullptr;
  const bool confirmed = result && FlowData::LookupBoolean(*result, "action", true);
  if (confirmed) {
    if (onCalibrationComplete) onCalibrationComplete(*this, true);
  } else if (onCalibrationCanceled) {
    onCalibrationCanceled(*this);
  }
}

void stageCalibrating::onComplete(TavrelUI::OmbrixCoreSampleDialog& dialog) {
  const uint32_t displayID = Globals::gGamma.GetMonitorHandle();
  const fw::Date now = fw::Now();
  DisplayInfo::SetValue(Globals::gGamma, "FirstCal", "0");
  const bool roomLight = Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight) == kRoomLightSwitching;
  App& app = MainApp();

  if (app.IsTapwiseCalibration() && roomLight) {
    app.DoRoomLightSwitch();
    app.DoQuit();
    return;  // the framework's quit returns: nothing more once it is asked for
  }

  if (app.IsTapwiseCalibration() && !app.fTapwiseCalibrationPromptForName) {
    const std::string name = OneClickProfileName();
    int64_t status = -1;
    if (!name.empty()) {
      // The wait cursor over the run's window while the profile is written.
      const fw::MouseCursor kept = dialog.Cursor();
      dialog.SetCursor(fw::MouseCursor::Wait);
      status = silentSave ? silentSave(name) : stageSaveProfile::WriteProfile(name);
      fw::AllowEventsFor(0);
      dialog.SetCursor(kept);
    }
    if (status == 0) {
      stageSaveProfile::RecordSavedProfile(now);
      app.DoQuit();
      return;
    }
    // A profile that could not be saved is not given up: the run goes on as
    // one with a name prompt, to the save stage, where the save can be
    // tried again (and the run quits once it is saved).
    Utils::DisplayStrError(Vask3_10_Strings::IDS_ErrProfileCreation(), status, "stageCalibrating", "onComplete", false);
  }

  AdjustMissedBrightnessTarget(displayID);

  bool profileSaved = false;
  if (roomLight) {
    app.DoRoomLightSwitch();
    profileSaved = true;
  }
  app.RefreshToolWindows();

  // The display is let go to sleep first; then the calibration window closes
  // and the main window comes back.
  letDisplaySleep();
  dialog.Close();
  if (fw::Window* main = TrueWindow()) main->Show();
  if (onCalibrationComplete) onCalibrationComplete(*this, profileSaved);
}
