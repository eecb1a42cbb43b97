#include "viewprofile/ombrixProofFullScreenWindow.h"

#include "fw/application.h"
#include "globals/Placement.h"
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
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMenuBarVisible(false);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorFromHex(0xE7E7E7));
  fFullScreenCanvas = &Add<TavrelUI::OmbrixProofCanvas>("FullScreenCanvas", 0, 0, 600, 400, true);
  fIsUpdatingOverlay = false;
  if (fw::Application* app = fw::Application::Current(); app && app->MenuBarVisible()) app->SetMenuBarVisible(false);
}

ombrixProofFullScreenWindow::~ombrixProofFullScreenWindow() = default;

void ombrixProofFullScreenWindow::Event_Opening() {
  if (!fGamma.IsNil()) Utils::PositionDesktopWindowOnThisDevice(this, fGamma.GetMonitorHandle(), kFullScreenPlacement);
  fFullScreenCanvas->SetBounds({0, 0, Width(), Height()});
  fFullScreenCanvas->fIsFullScreen = true;
  fFullScreenCanvas->SaveShape();
  if (fMainProofCanvas && fMainProofCanvas->fOwner) fFullScreenCanvas->HookInto(*fMainProofCanvas->fOwner);
  fFullScreenCanvas->EnableDragAndDrop(false);
  // The fit: the shape restored, then the image's aspect ratio; a picture
  // without one keeps the whole window.
  const std::shared_ptr<image::LargePicture> shown = fPanel->PictureToDrawMBS(true);
  fFullScreenCanvas->RestoreShape();
  if (shown && shown->Width() > 0 && shown->Height() > 0)
    fFullScreenCanvas->BestFitToShape(static_cast<double>(shown->Width()) / static_cast<double>(shown->Height()));
  const double scale = ScaleFactor() > 0 ? ScaleFactor() : 1.0;
  const auto width = static_cast<int64_t>(fFullScreenCanvas->Width() * scale);
  const auto height = static_cast<int64_t>(fFullScreenCanvas->Height() * scale);
  fCachedCalibratedPictureMBS = Resampled(fPanel->PictureToDrawMBS(true), width, height);
  fCachedUncalibratedPictureMBS = Resampled(fPanel->PictureToDrawMBS(false), width, height);
  SetBackgroundColor(fPanel->IsDark() ? fw::ColorFromHex(0x000000) : fw::ColorFromHex(0xE7E7E7));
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

void ombrixProofFullScreenWindow::Event_Closing() {
  fCachedCalibratedPictureMBS.reset();
  fCachedUncalibratedPictureMBS.reset();
  if (restored_) return;
  restored_ = true;
  if (fw::Application* app = fw::Application::Current(); app && !app->MenuBarVisible()) app->SetMenuBarVisible(true);
}
