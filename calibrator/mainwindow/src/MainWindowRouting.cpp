// The main window's routing: which move Next, Back and the breadcrumb ask
// for, what the stages' events turn into, and the hand-offs to the parts
// that take the flow for a while: the soft-proof window, display matching in
// the classic wizard (this window hidden until JumpIntoTavrelProof or the
// wizard's closing), the display-analysis launcher, and the one-click run's
// jump into calibration. While the view-profile stage is shown, a proof
// window is open on every other display. Closing the window quits.
//
// The shell (MainWindowShell) answers for the application object; the
// display being worked on and the display list come from Globals.

#include <algorithm>

#include "displays/displays.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"

namespace {

// The first page of the classic wizard's multi-display matching pages.
constexpr int64_t kMatchingPage = 49;
constexpr int64_t kCentred = 1;

bool TagIs(const TavrelUI::OmbrixPanelSelector::Item& tile, const char* tag) {
  return tile && fw::EqualsIgnoringCase(tile->Tag().StringValue(), tag);
}

bool DisplayAttached(uint32_t id) {
  const std::vector<displays::DisplayInfo> active = displays::ActiveDisplays();
  return std::any_of(active.begin(), active.end(), [id](const displays::DisplayInfo& d) { return d.id == id; });
}

}  // namespace

int ombrixMainWindow::openSheets() const {
  int sheets = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TavrelUI::OmbrixModal*>(ControlAt(i))) ++sheets;
  return sheets;
}

// --- Next, Back, the breadcrumb ------------------------------------------------------------

void ombrixMainWindow::nextButton_Pressed() {
  nextButton_->SetEnabled(false);
  MainWindowShell& shell = RunningShell();
  if (mcurrentStage == stepWelcome_) {
    if (TagIs(stepWelcome_->SelectedPanel(), "softproof")) {
      shell.DoTestAndInstallDefaultSoftProofProfiles();
      shell.DoViewSoftProof(true);
      nextButton_->SetEnabled(true);
    } else {
      nextStepForward();
    }
    return;
  }
  if (mcurrentStage && mcurrentStage == workflowStage) {
    switch (selectedWorkflow) {
      case Workflows::Corvasync:
        handOffDisplayMatching();
        return;
      case Workflows::ExpertConsole:
        shell.GoDisplayAnalysis(*this);
        nextButton_->SetEnabled(true);
        return;
      case Workflows::StepByStep:
        break;
    }
    nextStepForward();
    return;
  }
  const int k = indexOf(mcurrentStage);
  if (k >= 0 && k == static_cast<int>(stack.size()) - 1) {
    shell.DoQuit(0);
    return;
  }
  nextStepForward();
}

void ombrixMainWindow::nextStepForward() {
  Stage* before = mcurrentStage;
  const int sheets = openSheets();
  stepForward();
  if (mcurrentStage == before && openSheets() == sheets) nextButton_->SetEnabled(true);
}

void ombrixMainWindow::backButton_Pressed() { stepBack(); }

void ombrixMainWindow::breadcrumb_SelectionChanged() { stepTo(breadcrumb_->IndexOf(breadcrumb_->SelectedItem())); }

// The small-screen controls press only what the window itself would let the
// user press: a disabled button (mid-slide, or the save stage's gate) does
// nothing.
// Only a button the user could press: a hidden one is no step to take.
void ombrixMainWindow::PressNextButton() {
  if (nextButton_->Enabled() && nextButton_->Visible()) nextButton_->Press();
}

void ombrixMainWindow::PressBackButton() {
  if (backButton_->Enabled() && backButton_->Visible()) backButton_->Press();
}

// --- the stages' events --------------------------------------------------------------------------

void ombrixMainWindow::stepWelcome_SelectionChanged() {
  const auto tile = stepWelcome_->SelectedPanel();
  if (TagIs(tile, "calibrate") || TagIs(tile, "softproof")) nextButton_->SetEnabled(true);
}

void ombrixMainWindow::workflowSelectionChanged() {
  TavrelUI::OmbrixPanelSelector& selector = workflowStage->workflowSelector();
  const int i = selector.IndexOf(selector.SelectedItem());
  if (i < 0 || i > 2) return;
  nextButton_->SetEnabled(true);
  selectedWorkflow = static_cast<Workflows>(i);
}

void ombrixMainWindow::displayChanged() { viewProfileStage->SetGammaObject(Globals::gGamma); }

void ombrixMainWindow::calibrationComplete(stageCalibrating&, bool profilesSaved) {
  saveStage->isProfileSaved[Globals::gGamma.GetMonitorHandle()] = profilesSaved;
  if (profilesSaved) {
    stepTo(indexOf(saveStage) + 1);
  } else {
    stepForward();
  }
}

void ombrixMainWindow::calibrationCanceled(stageCalibrating&) {
  plugins::LoadLUTFromProfile(Globals::gGamma);
  // A one-click run ends the program, unless its display went away: the
  // program stays on the main window as after any run, and the display gets
  // its profile's table when it comes back.
  if (RunningShell().IsTapwiseCalibration() && DisplayAttached(Globals::gGamma.GetMonitorHandle())) {
    RunningShell().DoQuit(0);
  } else {
    stepBack();
  }
}

void ombrixMainWindow::saveProfileSelectionChanged(stageSaveProfile&, bool value) {
  nextButton_->SetEnabled(value);
  bypassLUTsReset = value;
}

// --- display matching ------------------------------------------------------------------------------

void ombrixMainWindow::handOffDisplayMatching() {
  MainWindowShell& shell = RunningShell();
  AppDialog* wizard = shell.ClassicWizard();
  if (!wizard) {
    wizard = shell.NewClassicWizard();
    if (!wizard) throw fw::NilObjectException("the application has no classic wizard window");
    shell.SetClassicWizardExists(true);
    wizard->ShortcutsCombo().SetVisible(false);
    Utils::PositionWindowOnThisDevice(wizard, Globals::gGamma.GetMonitorHandle(), kCentred);
  }
  wizard->PagePanel1().CurrentPage()->WP_Go(kMatchingPage);
  mCorvasyncHack = true;
  Hide();
  nextButton_->SetEnabled(true);
  wizard->Show();
  if (fw::MenuItem bar = shell.ClassicMenuBar()) wizard->SetMenuBar(bar);
  shell.ClassicWizardShown(*wizard);
}

// --- ways in from outside the flow -------------------------------------------------------------

// Closes the classic wizard window when the shell still has it; its closing
// shows this window again.
static void CloseClassicWizard(MainWindowShell& shell) {
  if (!shell.ClassicWizardExists()) return;
  shell.SetClassicWizardExists(false);
  if (AppDialog* wizard = shell.ClassicWizard()) wizard->Close();
}

void ombrixMainWindow::JumpIntoCalibration() {
  ++jumpIntoCalibrationCalls_;
  MainWindowShell& shell = RunningShell();
  CloseClassicWizard(shell);
  mRoomLightOnHack = false;
  if (shell.IsTapwiseCalibration()) Globals::gFullCalibration = !shell.IsTapwiseRecal();
  stepTo(indexOf(calibrationStage));
}

void ombrixMainWindow::JumpIntoTavrelProof() {
  CloseClassicWizard(RunningShell());
  mCorvasyncHack = false;
  stepTo(static_cast<int64_t>(stack.size()) - 2);
}

// --- proof windows on the other displays -------------------------------------------------------

void ombrixMainWindow::proofOtherDisplays() {
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  // Without a display list (a tool's window) there is no other display.
  if (tracker.IsNil()) return;
  const int64_t n = tracker.GetCount();
  if (n <= 1) return;
  if (!proofDisplaysObserver_)
    proofDisplaysObserver_ = displays::AddChangeObserver([this] { proofDisplaysChanged(); });
  plugins::Lumtra g = tracker.GetFirstGammaObject();
  for (int64_t i = 1; i <= n && !g.IsNil(); ++i) {
    if (g != Globals::gGamma) {
      auto window = fw::NewWindow<ombrixProofDialog>(g);
      window->onClosing = [this](ombrixProofDialog& closed) { displayUnproofed(closed); };
      tavrelTuneWindows.push_back(window);
      Utils::PositionDesktopWindowOnThisDevice(window.get(), g.GetMonitorHandle(), kCentred);
      window->Show();
    }
    g = tracker.GetNextGammaObject(g);
  }
}

bool ombrixMainWindow::unproofOtherDisplays() {
  bool answer = true;
  for (int i = static_cast<int>(tavrelTuneWindows.size()) - 1; i >= 0; --i) {
    const std::shared_ptr<ombrixProofDialog> d = tavrelTuneWindows[i];
    if (!d) continue;
    if (d->isDirty()) {
      if (!d->isModalVisible()) d->showDirtyModal();
      answer = false;
    } else {
      d->onClosing = nullptr;
      d->Close();
      tavrelTuneWindows.erase(tavrelTuneWindows.begin() + i);
    }
  }
  return answer;
}

void ombrixMainWindow::displayUnproofed(ombrixProofDialog& window) {
  if (RunningShell().IsQuitting()) return;
  const auto found = std::find_if(tavrelTuneWindows.begin(), tavrelTuneWindows.end(),
                                  [&window](const auto& d) { return d.get() == &window; });
  // Kept alive until this handler returns: the window is still closing.
  const std::shared_ptr<ombrixProofDialog> keep = found == tavrelTuneWindows.end() ? nullptr : *found;
  if (found != tavrelTuneWindows.end()) tavrelTuneWindows.erase(found);
  if (!unproofOtherDisplays()) return;
  // Only a move that the unsaved tuning stopped is repeated; a window the
  // user closed with nothing pending leaves the stage as it is.
  if (proofMovePending) SetcurrentStage(afterModalMoveTo);
}

void ombrixMainWindow::proofDisplaysChanged() {
  if (tavrelTuneWindows.empty()) return;
  std::vector<uint32_t> present;
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) present.push_back(d.id);
  bool closed = false;
  for (int i = static_cast<int>(tavrelTuneWindows.size()) - 1; i >= 0; --i) {
    const std::shared_ptr<ombrixProofDialog> d = tavrelTuneWindows[i];
    if (!d || std::find(present.begin(), present.end(), d->GammaObject().GetMonitorHandle()) != present.end()) continue;
    // No question: there is no display left to save to or to restore.
    d->onClosing = nullptr;
    tavrelTuneWindows.erase(tavrelTuneWindows.begin() + i);
    d->DisplayRemoved();
    closed = true;
  }
  if (closed && tavrelTuneWindows.empty() && proofMovePending) SetcurrentStage(afterModalMoveTo);
}

// --- closing -----------------------------------------------------------------------------------------

bool ombrixMainWindow::Event_CancelClosing(bool) {
  if (!RunningShell().IsQuitting()) RunningShell().DoQuit(0);
  return false;
}

void ombrixMainWindow::Event_Closing() {
  if (mLaunchUtilityMenuItem) mLaunchUtilityMenuItem = fw::MenuItem();
}
