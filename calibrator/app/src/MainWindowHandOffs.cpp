// What the application object does for the main window's routing: the
// soft-proof window (least form), the classic wizard window that display
// matching runs in, and the display-analysis launcher.

#include <memory>

#include "app/App.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "mainwindow/AppDialog.h"
#include "periphery/PXR_Timer.h"
#include "prefs/XmlPreferences.h"

namespace {

// The classic wizard's before-and-after page, which the soft-proof window
// leaves for the page before it.
constexpr int64_t kBeforeAfterPage = 55;

// The soft-proof window until the soft-proof subsystem builds its own.
class SoftProofStandIn : public fw::Window {
 public:
  SoftProofStandIn() {
    SetKind(fw::WindowKind::MovableModal);
    SetTitle("Soft Proof");
    SetBounds(fw::Rect{0, 0, 640, 480});
  }
};

}  // namespace

void App::DoTestAndInstallDefaultSoftProofProfiles() {
  // The offer has a don't-show-again box: once the user ticked it, no offer.
  if (Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("dontShowAgain_Softproof_InstallSampleProfiles")) return;
  ++fSoftProofInstallOffers;
}

void App::DoViewSoftProof(bool) {
  ++fSoftProofViews;
  auto window = fw::NewWindow<SoftProofStandIn>();
  window->ShowModal();
  window->Close();
  std::shared_ptr<::AppDialog> wizard = ::AppDialog::Instance();
  if (wizard->PagePanel1.CurrentIndex() == kBeforeAfterPage) wizard->PagePanel1.CurrentPage()->WP_Go(kBeforeAfterPage - 1);
}

::AppDialog* App::ClassicWizard() const { return dynamic_cast<::AppDialog*>(mMainAppWindow); }

::AppDialog* App::NewClassicWizard() {
  std::shared_ptr<::AppDialog> wizard = ::AppDialog::Instance();
  mMainAppWindow = wizard.get();
  return wizard.get();
}

void App::ClassicWizardClosed(::AppDialog& wizard) {
  if (mMainAppWindow == &wizard) mMainAppWindow = nullptr;
  if (!Globals::gGammaTracker.IsNil()) plugins::LoadAllLUTs(Globals::gGammaTracker);
  AppDialogExists = false;
  if (AppDialogOmbrix) AppDialogOmbrix->Show();
}

void App::GoDisplayAnalysis(fw::Window& mainWindow) {
  PXR_Timer::New(mainWindow, [this] { DoActivate(); })->GoDisplayAnalysis();
}
