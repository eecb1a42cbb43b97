/*
 * Provides two panels for the end of a calibration: one that takes a profile name and saves the
 * profile, and one that shows where the created profile lies. In the first, Return and the button
 * both lead to OnSaveButton, which settles the name, saves, finishes the saved profile and then
 * calls OnSave. Both read the display from Globals::gGamma and refresh their text when they are
 * set active.
 */
#include "wizardpages/ProfileSavePanels.h"

#include "PageParts.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/PluginClasses.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "periphery/Pictures.h"
#include "icc/CMSSupport.h"
#include "mainwindow/MainWindowShell.h"
#include "stages/stageSaveProfile.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/CAL_ProfileCreated.h"
#include "wizardpages/CAL_ProfileName.h"

using namespace wizardpages;

ProfileSaveControl::ProfileSaveControl()
    : m_ProfileName(Add<CopyPasteTextField>("m_ProfileName", 0, 19, 380, 24)),
      SaveButton(Add<fw::PushButton>("SaveButton", 393, 20, 110, 22)) {
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTransparent(true);
  m_ProfileName.SetFontSize(14);
  SaveButton.SetCaption(Vask3_10_Strings::IDS_ProfileSave());
  SaveButton.onAction = [this] { SaveButton_Action(); };
  m_ProfileName.onKeyDown = [this](const std::string& key) { return m_ProfileName_KeyDown(key); };
  m_ProfileName.onTextChange = [this] { m_ProfileName_TextChange(); };
}

// Return goes through the button, so typing and clicking share one path; true reports the key as
// handled.
bool ProfileSaveControl::m_ProfileName_KeyDown(const std::string& key) {
  if (key != "\r") return false;
  SaveButton.Press();
  return true;
}

void ProfileSaveControl::m_ProfileName_TextChange() {
  std::string text = m_ProfileName.Text();
  // Returning when nothing was removed also ends the recursion if SetText raises another text
  // change, since the second pass finds no refused character.
  if (!RemoveRefusedCharacters(text, kRefused)) return;
  m_ProfileName.SetText(text);
  // The caret takes a position in characters, so the byte length of the string would be wrong for
  // names with multibyte letters.
  m_ProfileName.SetCaretPosition(static_cast<int>(fw::CharacterCount(text)));
}

void ProfileSaveControl::Event_Activate() {
  fw::ContainerControl::Event_Activate();
  SaveButton.SetEnabled(Enabled());
}

void ProfileSaveControl::OnSetActive() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The shell is asked for its mode only once it is known to run.
  const bool promptForName =
      HasRunningShell() && RunningShell().IsTapwiseCalibration() && RunningShell().IsTapwisePromptingForName();
  const std::string name =
      stageSaveProfile::ProposedName(DisplayInfo::GetValue(gamma, promptForName ? "ProfileName" : "DisplayNameUser"));
  SaveButton.SetEnabled(Enabled());
  m_ProfileName.SetEnabled(Enabled());
  // A name already saved for this monitor stays in the field; otherwise the proposal replaces
  // whatever was there. find is used because operator[] would add an entry for a monitor that has
  // none.
  const auto saved = CAL_ProfileName::isProfileSaved.find(gamma.GetMonitorHandle());
  if (saved == CAL_ProfileName::isProfileSaved.end() || !saved->second) m_ProfileName.SetText(name);
  if (Enabled()) m_ProfileName.SetFocus();
}

bool ProfileSaveControl::OnKillActive() {
  // Leaving the panel enables the sheet's next button, whatever state it was in.
  if (WizardPage::mSheet && WizardPage::mSheet->nextButton) WizardPage::mSheet->nextButton->SetEnabled(true);
  return true;
}

int64_t ProfileSaveControl::SaveProfile(const std::string& name) {
  return stageSaveProfile::SaveProfile(name, TrueWindow());
}

void ProfileSaveControl::SaveButton_Action() { OnSaveButton(); }

void ProfileSaveControl::OnSaveButton() {
  // A click or Return while a save runs (its alerts let events through)
  // starts no second one.
  if (saving_) return;
  saving_ = true;
  // The destructor clears the flag on every way out, including the early returns and an exception,
  // so a failed save does not block the next one.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{saving_};

  // The time is taken before saving, so the finished profile is stamped with the start of the
  // save, not with the moment its last alert was closed.
  const fw::Date now = fw::Now();
  stageSaveProfile::CarriedTuning tuning;
  // The callback puts the cleaned name back into the field, so the user sees the name that is
  // really used. An empty result ends the attempt without saving.
  const std::string name = stageSaveProfile::NameForSaving(
      m_ProfileName.Text(), [this](const std::string& cleaned) { m_ProfileName.SetText(cleaned); });
  if (name.empty()) return;

  const int64_t status = SaveProfile(name);
  if (status != 0) {
    // Any status but 0 is a failure: nothing is stamped, handed on or
    // announced. The library has shown most of its failures itself; one
    // message is enough.
    if (!plugins::SaveProfileFailureShownByLibrary(status))
      Utils::DisplayStrError(Vask3_10_Strings::IDS_ErrProfileCreation(), status, "ProfileSaveControl",
                             "SaveProfile", false);
    return;
  }
  stageSaveProfile::FinishSavedProfile(tuning, now);
  // `saving_` is still set here, so a save started from within OnSave is ignored.
  if (OnSave) OnSave(*this);
}

ProfileCreatedControl::ProfileCreatedControl()
    : m_Instructions2(AddFormLabel(*this, nullptr, "m_Instructions2", 110, 4, 690, 26,
                                   Vask3_10_Strings::IDS_Congratulations(), 16, false)),
      CheckMarkCanvas(Add<fw::Canvas>("CheckMarkCanvas", 0, 0, 96, 94)),
      m_Path(AddFormLabel(*this, nullptr, "m_Path", 110, 36, 690, 110, "", 14, true)) {
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTransparent(true);
  CheckMarkCanvas.SetTransparent(true);
  CheckMarkCanvas.SetAllowFocus(false);
  CheckMarkCanvas.SetBackdrop(Checkmark());
}

void ProfileCreatedControl::Event_Opening() {
  fw::ContainerControl::Event_Opening();
  for (fw::Label* label : {&m_Instructions2, &m_Path}) label->SetTextColor(ClassicColours::kText);
}

std::string ProfileCreatedControl::kPathDelimiter() {
  return texts::Lookup("ProfileCreatedControl.kPathDelimiter", "/", {});
}

// The path is fetched at each showing, as the label is created empty and the current display's
// profile may have changed since.
void ProfileCreatedControl::OnSetActive() {
  std::string path;
  CMSSupport::GetProfilePath(Globals::gGamma, path);
  m_Path.SetText(CAL_ProfileCreated::CreatedText(path, kPathDelimiter()));
}
