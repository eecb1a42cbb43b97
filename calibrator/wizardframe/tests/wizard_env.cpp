/*
 * Builds and tears down the surroundings of each wizard test and records what the sheet asks of
 * its pages. SetUp clears the call list, resets the static state, creates the world and registers
 * probe makers; Open then makes a window whose sheet fills itself with those probes. Each probe
 * writes its calls to the one list behind Calls() and passes creation, activation and leaving on
 * to WizardPage, so the recorded behaviour is the real one. Because so much of the state is
 * static, it is reset both before and after a test.
 */
#include "wizard_env.h"

#include "displayinfo/DisplayInfo.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "wizardframe/PageState.h"

namespace wizard_test {

// One list for all probes, created on first use. Callers get a reference and may clear it to drop
// earlier calls.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void ProbePage::FinishCreateSelf(WizardSheet& sheet, int64_t index) {
  WizardPage::FinishCreateSelf(sheet, index);
  Calls().push_back("create " + std::to_string(index));
  OnButtonClick = [this](bool&, Enums::ButtonClickType type) {
    // Indexed by the enum's value, so the order must match Enums::ButtonClickType from 0 on.
    static const char* names[] = {"Next", "Back", "Help", "Action"};
    Calls().push_back("button " + std::to_string(mIndex) + " " + names[static_cast<int>(type)]);
  };
}

bool ProbePage::OnKillActive() {
  // Recorded before the base class runs, so the call is listed even if the page refuses or throws.
  Calls().push_back("kill " + std::to_string(mIndex));
  return WizardPage::OnKillActive();
}

void ProbePage::OnSetActive() {
  Calls().push_back("set " + std::to_string(mIndex));
  WizardPage::OnSetActive();
}

void RegisterProbes() {
  for (int64_t index : WizardSheet::CreationOrder()) {
    WizardSheet::SetPageMaker(index, [] { return std::make_unique<ProbePage>(); });
  }
}

// The sheet gets plain pointers to the buttons; all three belong to this window.
ProbeWizard::ProbeWizard()
    : sheet(Add<WizardSheet>("PagePanel1", 0, 0, 999, 677)),
      next(Add<fw::PushButton>("NextButton", 875, 638, 100, 22)),
      back(Add<fw::PushButton>("BackButton", 761, 638, 100, 22)) {
  SetBounds(fw::Rect{100, 100, 985, 677});
  sheet.nextButton = &next;
  sheet.backButton = &back;
}

void MakeDisplayKnown() {
  DisplayInfo::SetValue(Globals::gGamma, "FirstCal", "0");
  DisplayInfo::SetValue(Globals::gGamma, "NewMonitorList", "0");
  DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Tavrel Sim 24");
  Globals::gGamma.SetMonitorType(0);
}

// Not every member starts at zero: mNextAction begins at 2. A new static member of a page holder
// needs a line here, or its value leaks into the next test.
void ResetSharedState() {
  WizardSheetShared::mTrack = 0;
  WizardSheet::ClearReturn();
  WizardSheet::mCurMonitor = 0;
  WizardSheet::mainCorvasyncMonitor = 0;
  INF_SelectInterfaceShared::m_WorkflowWizard = false;
  INF_SelectInterfaceShared::m_WorkflowStudio = false;
  TGT_CalibrationSettingsShared::mAdvanced = false;
  TGT_AdvancedCalibrationSettings5Shared::mBasic = false;
  TGT_RecalibrationSettingsShared::mAdvanced = false;
  TGT_RecalibrationSettingsShared::mCalibrationAction = 0;
  TGT_RecalibrationSettingsShared::mRadio = 0;
  TGT_RecalibrationSettingsShared::mChangeSettings = false;
  TGT_ExpertCalibrationSettingsShared::mNextAction = 2;
  TGT_VorpinSummaryShared::mRecalibrate = false;
  TGT_VorpinSummaryShared::mFreshCheck = false;
  TGT_CorvasyncShared::mMatchMonitor = {};
  TGT_CorvasyncPageShared::mProofImage = 0;
  CAL_BeforeAfterShared::mInitialTab = 0;
  Globals::gFullCalibration = false;
  Globals::gInfo = nullptr;
}

void WizardTest::SetUp() {
  Calls().clear();
  ResetSharedState();
  world_ = std::make_unique<test_world::World>(test_world::Options{.description = Description(),
                                                                    .drivenClock = true,
                                                                    .translations = Translations(),
                                                                    .app = &app_,
                                                                    .plugins = true,
                                                                    .tracker = true,
                                                                    .records = true,
                                                                    .firstDisplay = true,
                                                                    .prefs = true});
  RegisterProbes();
  SetRunningShell(&shell_);
  // Writes to the current display's record, so it has to come after the world is made.
  MakeDisplayKnown();
}

void WizardTest::TearDown() {
  // The window closes while shell and world still exist, since its pages may use both. A test that
  // never called Open has none.
  if (wizard_) wizard_->Close();
  wizard_.reset();
  SetRunningShell(nullptr);
  world_.reset();
  ResetSharedState();
}

// The reference stays valid until the next Open or TearDown, as wizard_ holds the window.
WizardSheet& WizardTest::Open() {
  wizard_ = fw::NewWindow<ProbeWizard>();
  return wizard_->sheet;
}

size_t WizardTest::Beeps() const { return world_->Entries("beep").size(); }

}  // namespace wizard_test
