#include "viewprofile/ombrixProofFullScreenWindow.h"

#include "dialogs/InteractiveHelp.h"
#include "fw/application.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"
#include "proofcore/ProofPane.h"
#include "proofviews/SoftProofCanvas.h"
#include "texts/Vask3_10_Strings.h"
#include "viewprofile/viewProfileGallery.h"
#include "viewprofile/viewProfileProofTuneParent.h"

namespace {

// The picture resampled to width × height; nullptr for none.
std::shared_ptr<image::LargePicture> Resampled(const std::shared_ptr<image::LargePicture>& picture, int64_t width,
                                               int64_t height) {
  if (!picture || width <= 0 || height <= 0) return nullptr;
  const std::vector<uint8_t> rgb = SoftProofCanvas::ResampleCrop(*picture, 0, 0, picture->Width(), picture->Height(),
                                                                 static_cast<int>(width), static_cast<int>(height));
  auto cached = std::make_shared<image::LargePicture>(width, height);
  for (int64_t row = 0; row < height; ++row)
    cached->SetRowInFormat(row, image::kFormatRGB, rgb.data() + row * width * 3);
  return cached;
}

}  // namespace

ombrixProofFullScreenWindow::ombrixProofFullScreenWindow(viewProfileGallery& panel, plugins::Lumtra gamma,
                                                         TavrelUI::OmbrixProofCanvas* mainCanvas,
                                                         viewProfileProofTuneParent* proofTune)
    : fPanel(&panel), fGamma(std::move(gamma)), fMainProofCanvas(mainCanvas), fProofTune(proofTune) {
  SetBounds({0, 0, 600, 400});
  SetMinimumSize(64, 64);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMenuBarVisible(false);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorFromHex(0x323232));
  fFullScreenCanvas = &Add<TavrelUI::OmbrixProofCanvas>("FullScreenCanvas", 0, 0, 600, 400, true);
  fFullScreenCanvas->SetTransparent(true);
  lineT_ = &Add<fw::Line>("LineT", 0, 0, 1, 1);
  lineB_ = &Add<fw::Line>("LineB", 0, 0, 1, 1);
  lineL_ = &Add<fw::Line>("LineL", 0, 0, 1, 1);
  lineR_ = &Add<fw::Line>("LineR", 0, 0, 1, 1);
  for (fw::Line* line : {lineT_, lineB_, lineL_, lineR_}) line->SetVisible(false);
  fIsUpdatingOverlay = false;
  if (fw::Application* app = fw::Application::Current(); app && app->MenuBarVisible()) app->SetMenuBarVisible(false);
}

ombrixProofFullScreenWindow::~ombrixProofFullScreenWindow() { RestoreShell(); }

void ombrixProofFullScreenWindow::Event_Opening() {
  fInteractiveHelpWasEnabled = InteractiveHelp::IsEnabled();
  InteractiveHelp::Disable();
  if (fGamma.IsNil() || !fMainProofCanvas) {
    // No display to cover: the window stays hidden at its design size.
    SetVisible(false);
  } else {
    SetTitle(Utils::GetApplicationName(false));
    Utils::PositionDesktopWindowOnThisDevice(this, fGamma.GetMonitorHandle(), kFullScreenPlacement);
    fFullScreenCanvas->SetBounds({0, 0, Width(), Height()});
    fFullScreenCanvas->fIsFullScreen = true;
    fFullScreenCanvas->SaveShape();
    if (fMainProofCanvas->fOwner) fFullScreenCanvas->HookInto(*fMainProofCanvas->fOwner);
    const std::shared_ptr<image::LargePicture> shown = fPanel->PictureToDrawMBS(true);
    for (fw::Line* line : {lineT_, lineB_, lineL_, lineR_}) {
      line->SetThickness(4);
      line->SetLineColor(fw::ColorFromHex(0x7F7F7F));
    }
    fFullScreenCanvas->EnableDragAndDrop(false);
    // The opener shows no window without a calibrated rendering; without
    // one the canvas keeps the whole window and nothing divides by zero.
    if (shown) DoSetupInitialScaling(shown->Width(), shown->Height());
  }
  SetBackgroundColor(fPanel->IsDark() ? fw::ColorFromHex(0x000000) : fw::ColorFromHex(0xE7E7E7));
}

void ombrixProofFullScreenWindow::DoSetupInitialScaling(int64_t width, int64_t height) {
  HideCustomFrame();
  fFullScreenCanvas->SetVisible(false);
  fFullScreenCanvas->RestoreShape();
  fImageRatio = height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 0;
  if (fImageRatio > 0) fFullScreenCanvas->BestFitToShape(fImageRatio);
  if (IsCustomImage()) RevealCustomFrame();
  DoSetupPictureCache();
  fFullScreenCanvas->SetVisible(true);
}

void ombrixProofFullScreenWindow::DoSetupPictureCache() {
  const double scale = ScaleFactor() > 0 ? ScaleFactor() : 1.0;
  const auto width = static_cast<int64_t>(fFullScreenCanvas->Width() * scale);
  const auto height = static_cast<int64_t>(fFullScreenCanvas->Height() * scale);
  if (auto p = Resampled(fPanel->PictureToDrawMBS(true), width, height)) fCachedCalibratedPictureMBS = p;
  if (auto p = Resampled(fPanel->PictureToDrawMBS(false), width, height)) fCachedUncalibratedPictureMBS = p;
}

void ombrixProofFullScreenWindow::RevealCustomFrame() {
  const proofcore::CustomFrame frame = proofcore::CustomFrameAround(fFullScreenCanvas->Shape());
  auto place = [](fw::Line& line, const proofcore::FrameLine& l) {
    line.SetPoints(static_cast<int>(l.x1), static_cast<int>(l.y1), static_cast<int>(l.x2), static_cast<int>(l.y2));
  };
  place(*lineT_, frame.top);
  place(*lineB_, frame.bottom);
  place(*lineL_, frame.left);
  place(*lineR_, frame.right);
  fFullScreenCanvas->SetShape(frame.canvas);
  for (fw::Line* line : {lineT_, lineB_, lineL_, lineR_}) line->SetVisible(true);
}

void ombrixProofFullScreenWindow::HideCustomFrame() {
  for (fw::Line* line : {lineT_, lineB_, lineL_, lineR_}) line->SetVisible(false);
}

bool ombrixProofFullScreenWindow::IsCustomImage() const {
  return fMainProofCanvas && fMainProofCanvas->fOwner && fMainProofCanvas->fOwner->IsCustomImage();
}

void ombrixProofFullScreenWindow::DoPresent() {
  fOverlayTimer = std::make_unique<TavrelUI::OmbrixWindowRefreshTimer>(*this);
}

void ombrixProofFullScreenWindow::DoFinish() { fOverlayTimer.reset(); }

void ombrixProofFullScreenWindow::ShowCalibratedOverlay(bool shortLabel) {
  if (!fOverlayTimer || !fMainProofCanvas || fMainProofCanvas->fOwner != fPanel) return;
  const bool calibrated = fPanel->isCalibrated();
  const std::string text = calibrated ? (shortLabel ? Vask3_10_Strings::IDS_Calibrated()
                                                    : Vask3_10_Strings::IDS_Looking_At_Calibrated_View())
                                      : (shortLabel ? Vask3_10_Strings::IDS_Uncalibrated()
                                                    : Vask3_10_Strings::IDS_Looking_At_UnCalibrated_View());
  fIsUpdatingOverlay = true;
  const int64_t steps = ScaleFactor() > 1 ? kSteps / 2 : kSteps;
  fOverlayTimer->StartOverlaySequence(text, !shortLabel, shortLabel ? 0.3 : 0.5, steps);
}

void ombrixProofFullScreenWindow::RefreshFullScreenCanvas() { fFullScreenCanvas->Refresh(true); }

void ombrixProofFullScreenWindow::SetOverlayText(const std::string& text) { fPanel->fFullScreenOverlayText = text; }

void ombrixProofFullScreenWindow::SetOverlayTransparency(double percent) {
  fPanel->fFullScreenOverlayTransp = percent;
}

void ombrixProofFullScreenWindow::LayOutOverlay(bool centreOnly) { fPanel->LayOutFullscreenOverlay(centreOnly); }

bool ombrixProofFullScreenWindow::ShowInstructions(const std::string& text) {
  return fPanel->fHost.screenCenteredAlert ? fPanel->fHost.screenCenteredAlert(text, fGamma) : false;
}

void ombrixProofFullScreenWindow::FocusWindow() { Show(); }

void ombrixProofFullScreenWindow::End() {
  if (fOverlayTimer) fOverlayTimer->KillAnimation();
  SetVisible(false);
}

bool ombrixProofFullScreenWindow::Event_KeyDown(const std::string& key) {
  if (!key.empty() && key[0] == ' ') {
    if (fMainProofCanvas && fMainProofCanvas->fOwner == fPanel) {
      const bool calibrated = !fPanel->isCalibrated();
      if (fProofTune) fProofTune->SetIsCalibrated(calibrated);
      fPanel->SetIsCalibrated(calibrated);
      ShowCalibratedOverlay(true);
    } else {
      fPanel->Beep();
    }
  } else {
    End();
  }
  return true;
}

bool ombrixProofFullScreenWindow::Event_MouseDown(int, int) {
  End();
  return true;
}

bool ombrixProofFullScreenWindow::Event_CancelClosing(bool) {
  if (fw::Application* app = fw::Application::Current(); app && !app->MenuBarVisible()) app->SetMenuBarVisible(true);
  return false;
}

void ombrixProofFullScreenWindow::Event_Closing() {
  fCachedCalibratedPictureMBS.reset();
  fCachedUncalibratedPictureMBS.reset();
  RestoreShell();
}

void ombrixProofFullScreenWindow::RestoreShell() {
  if (restored_) return;
  restored_ = true;
  if (fInteractiveHelpWasEnabled) InteractiveHelp::Enable();
  if (fw::Application* app = fw::Application::Current(); app && !app->MenuBarVisible()) app->SetMenuBarVisible(true);
}
