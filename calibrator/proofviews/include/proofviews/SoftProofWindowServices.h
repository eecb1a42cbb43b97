// What the proof views (the image list and the proof canvas) ask of the
// soft-proof window that holds them, so that they need not know its class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "image/large_picture.h"

// The window's view of its image: the crop in image pixels and its bounds,
// the best-fit crop a reset returns to, the zoom against the best fit, and
// the magnifier's direction (0 zooms in, 1 zooms out). The canvas's
// navigation reads and writes these; the window's own sizing sets them up.
struct SoftProofView {
  int64_t fSX = 0, fSY = 0, fSW = 0, fSH = 0;
  double fSZoomScale = 0.0, fSImageToCanvasBestFitScale = 0.0;
  int64_t fSMaxX = 0, fSMaxY = 0;
  int64_t fSavedSX = 0, fSavedSY = 0, fSavedSW = 0, fSavedSH = 0;
  int64_t fMagnifyMode = 0;
};

class SoftProofWindowServices : public SoftProofView {
 public:
  virtual ~SoftProofWindowServices() = default;
  // Adds every dropped file and folder to the image list, filters the list
  // and selects the last image.
  virtual void DoDragAndDrop(const std::vector<fw::FolderItem>& items) = 0;
  // The tool that governs the canvas's mouse: the magnifier (chosen and the
  // temporary hand not engaged), the hand (chosen or lent by the space bar),
  // and whether the magnifier zooms in.
  virtual bool IsMagnifierTool() const { return false; }
  virtual bool isHandTool() const { return false; }
  virtual bool IsMagnifyLarge() const { return fMagnifyMode == 0; }
  // What the canvas paints: the loaded image (nil: none), rendered for the
  // display (or through the simulated device) from the screen-size base.
  virtual std::shared_ptr<image::LargePicture> PictureToDrawMBS() const { return nullptr; }
  virtual void RenderPreview(const fw::Picture& base, fw::Picture& result) { result = base; }
  // The canvas's device pixels per image pixel after a rebuild.
  virtual void UpdateScaleFactor(double, double) {}
  // A modal alert; the canvas raises it only after its paint returned.
  virtual void PreviewAlert(const std::string&) {}
  // Told when the pointer leaves the canvas.
  virtual void ShowMagnifier(bool) {}
  virtual bool PreviewOwnerVisible() const { return true; }
  virtual fw::Color PreviewBackground() const { return fw::RGB(0, 0, 0); }
};
