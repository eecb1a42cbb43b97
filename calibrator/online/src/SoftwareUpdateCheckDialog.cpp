// The update-check window: its form, the preferences it loads and stores,
// and the whole check as its callers run it.
#include "online/SoftwareUpdateCheckDialog.h"

#include <exception>

#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "globals/Globals.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"
#include "texts/SoftwareUpdateSTRs.h"

SoftwareUpdateCheckDialog::SoftwareUpdateCheckDialog() {
  Layout();
  CreateControls();
  // Without a preferences object the members keep their initial values, and the destructor stores
  // nothing.
  if (Globals::gNewPrefs) {
    mPrefCheckUpdate = Globals::gNewPrefs->GetValueBoolean("SU_Check");
    mPrefCheckAfter = Globals::gNewPrefs->GetValue("SU_CheckAfter");
  }
}

// Writes back what the offer window changed, so the user's "never" or "later" reaches the
// preferences only when this object is destroyed. The base class destructor runs afterwards and
// ends any remaining request.
SoftwareUpdateCheckDialog::~SoftwareUpdateCheckDialog() {
  if (!Globals::gNewPrefs) return;
  // Destructors are noexcept by default, so an exception leaving this one would end the program.
  try {
    Globals::gNewPrefs->SetValue("SU_Check", mPrefCheckUpdate);
    Globals::gNewPrefs->SetValue("SU_CheckAfter", mPrefCheckAfter, true);
  } catch (const std::exception& e) {
    Utils::DebugMsgBox(std::string("SoftwareUpdateCheckDialog.Destructor - the preferences were not stored: ") + e.what());
  }
}

void SoftwareUpdateCheckDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // The default place of a dialog: centred in the main screen's working area.
  Globals::CentreOnScreen(*this, 660, 249, Globals::ScreenArea::kFree);
  SetTitle(SoftwareUpdateSTRs::IDS_SU_Checking());
  // The window stays invisible until FinishCreateSelf has a request to wait for.
  SetVisible(false);
}

void SoftwareUpdateCheckDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void SoftwareUpdateCheckDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  // The members keep the addresses of the controls that Add returns, so they must be set before
  // the accessors are used below.
  PB_Cancel_ = &Add<fw::PushButton>("PB_Cancel", 550, 205, 90, 22);
  ProgressBar1_ = &Add<fw::ProgressBar>("ProgressBar1", 180, 205, 300, 20);
  AlertCanvas_ = &Add<fw::Canvas>("AlertCanvas", 20, 26, 64, 64);
  StaticText1_ = &Add<fw::Label>("StaticText1", 115, 26, 379, 23);
  PB_Cancel().SetCaption(DialogStrings::IDS_Cancel());
  PB_Cancel().onAction = [this] { PB_Cancel_Action(); };
  ProgressBar1().SetMaximum(100);
  ProgressBar1().SetValue(0);
  AlertCanvas().SetTransparent(true);
  AlertCanvas().SetBackdrop(Tavrel5Icon());
  StaticText1().SetMultiline(true);
  StaticText1().SetFontSize(13);
  StaticText1().SetText(SoftwareUpdateSTRs::IDS_SU_Checking());
}

void SoftwareUpdateCheckDialog::Event_Opening() {
  if (HasBackgroundColor()) SetHasBackgroundColor(false);
  AlertCanvas().SetBackdrop(RunningApp().GetTavrelIcon());
  const fw::Color text = RunningApp().GetCustomTextColor();
  // The cast yields null for controls that are not labels, so the button, the bar and the canvas
  // keep their colours.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* label = dynamic_cast<fw::Label*>(ControlAt(i))) label->SetTextColor(text);
}

// Turns the plain form into the splash view by hiding the label and the icon, then starts the
// check in the base class.
bool SoftwareUpdateCheckDialog::FinishCreateSelf(bool automatic) {
  StaticText1().SetVisible(false);
  AlertCanvas().SetVisible(false);
  SetBackdrop(SplashPicture());
  ProgressBar1().SetMaximum(0);
  const Utils::ApplicationIdentity& id = Utils::kApplicationIdentity;
  // These must be set before the base class call: its request puts the major version into the
  // address, and the evaluation compares the first three numbers with the offers.
  mMajorVers = id.majorVersion;
  mMinorVers = id.minorVersion;
  mBugVers = id.bugVersion;
  mBuildVers = id.nonReleaseVersion;
  return SoftwareUpdateCheck::FinishCreateSelf(automatic);
}

void SoftwareUpdateCheckDialog::PB_Cancel_Action() { Hide(); }

// A user's close only hides the window, as Cancel does: closing it would drop
// the request the running check waits for, and its outcome would never come.
// The caller closes the window once the check has returned.
bool SoftwareUpdateCheckDialog::Event_CancelClosing(bool appQuitting) {
  // When the application quits, the close goes ahead, and Event_Closing then ends the request.
  if (appQuitting) return false;
  // Goes through the button, so a user's close and Cancel share one path.
  PB_Cancel().Press();
  return true;
}

// Runs the whole check and returns when it is over. FinishCreateSelf returns false for an
// automatic check that is switched off or postponed, and then only the close remains.
void RunSoftwareUpdateCheck(bool automatic) {
  std::shared_ptr<SoftwareUpdateCheckDialog> check = fw::NewWindow<SoftwareUpdateCheckDialog>();
  bool updateFound = false, upgradeFound = false;
  if (check->FinishCreateSelf(automatic)) check->CheckForUpdateOrUpgrade(true, true, true, updateFound, upgradeFound);
  // Also ends a request that outlasted the wait. The preferences are stored afterwards, when the
  // last shared pointer to the window is released.
  check->Close();
}
