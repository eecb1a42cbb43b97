#include "wizardpages/ProfileSavePanels.h"

#include "PageParts.h"
#include "displayinfo/DisplayInfo.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "periphery/Pictures.h"
#include "icc/CMSSupport.h"
#include "mainwindow/MainWindowShell.h"
#include "stages/stageSaveProfile.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/CAL_ProfileCreated.h"
#include "wizardpages/CAL_ProfileName.h"

using namespace wizardpages;

ProfileSaveControl::ProfileSaveControl()
    : m_ProfileName(Add<fw::TextField>("m_ProfileName", 0, 20, 380, 22)),
      SaveButton(Add<fw::PushButton>("SaveButton", 393, 20, 110, 22)) {
  SaveButton.SetCaption(Vask3_10_Strings::IDS_ProfileSave());
  SaveButton.onAction = [this] { Save(); };
  m_ProfileName.onKeyDown = [this](const std::string& key) {
    if (key != "\r" && key != "\x03") return false;
    if (SaveButton.Enabled()) Save();
    return true;
  };
}

void ProfileSaveControl::OnSetActive() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const bool promptForName =
      HasRunningShell() && RunningShell().IsTapwiseCalibration() && RunningShell().IsTapwisePromptingForName();
  const std::string name =
      stageSaveProfile::ProposedName(DisplayInfo::GetValue(gamma, promptForName ? "ProfileName" : "DisplayNameUser"));
  SaveButton.SetEnabled(Enabled());
  m_ProfileName.SetEnabled(Enabled());
  const auto saved = CAL_ProfileName::isProfileSaved.find(gamma.GetMonitorHandle());
  if (saved == CAL_ProfileName::isProfileSaved.end() || !saved->second) m_ProfileName.SetText(name);
  if (Enabled()) m_ProfileName.SetFocus();
}

bool ProfileSaveControl::OnKillActive() {
  if (WizardPage::mSheet && WizardPage::mSheet->nextButton) WizardPage::mSheet->nextButton->SetEnabled(true);
  return true;
}

void ProfileSaveControl::Save() {
  // A click or Return while a save runs (its alerts let events through)
  // starts no second one.
  if (saving_) return;
  saving_ = true;
  stageSaveProfile::SaveOutcome outcome = stageSaveProfile::SaveOutcome::kNotWritten;
  try {
    outcome = stageSaveProfile::SaveTypedName(std::string(m_ProfileName.Text()), TrueWindow(),
                                              [this](const std::string& cleaned) { m_ProfileName.SetText(cleaned); });
  } catch (...) {
    saving_ = false;
    throw;
  }
  saving_ = false;
  if (outcome != stageSaveProfile::SaveOutcome::kWritten) return;
  CAL_ProfileName::isProfileSaved[Globals::gGamma.GetMonitorHandle()] = true;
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

void ProfileCreatedControl::OnSetActive() {
  std::string path;
  CMSSupport::GetProfilePath(Globals::gGamma, path);
  m_Path.SetText(CAL_ProfileCreated::CreatedText(path));
}
