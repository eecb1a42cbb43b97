// The two sides of a before-and-after pane and its canvas: what the pane
// asks of the canvas that shows its pictures (its shape and redraws), and
// what the canvas asks of the pane that owns it (the pictures, the view
// state, the clicks and drops it hands on). The classic proofer pane and
// its full-screen view's canvas meet through them. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "fw/picture.h"
#include "image/large_picture.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore/ProofPane.h"

namespace fw {
class Window;
}

namespace proofcore {

// What the pane asks of its canvas.
class ProofPaneCanvas {
 public:
  virtual ~ProofPaneCanvas() = default;
  // The shape the canvas returns to before each fit (its saved bounds).
  virtual Frame SavedShape() const = 0;
  virtual Frame Shape() const = 0;
  virtual void SetShape(const Frame& frame) = 0;
  virtual void SetCanvasVisible(bool visible) = 0;
  // True: the canvas captures its picture anew before the next paint.
  virtual void SetDirty(bool dirty) = 0;
  virtual void RefreshCanvas(bool erase) = 0;
};

// What the canvas asks of the pane that owns it.
class ProofCanvasOwner {
 public:
  virtual ~ProofCanvasOwner() = default;

  // The after (matched) or before picture of what the pane shows; nullptr
  // when there is none.
  virtual std::shared_ptr<image::LargePicture> PictureToDraw(bool matched) const = 0;
  // The full-screen window's pictures resampled to its canvas; nullptr
  // while there is no full-screen window or it has none.
  virtual std::shared_ptr<image::LargePicture> FullscreenCachedPicture(bool calibrated) const = 0;
  // The full-screen window is painting the overlay text now.
  virtual bool IsUpdatingOverlay() const = 0;
  // Draws the overlay text into a copy of the cached full-screen picture
  // (`cached`) or of the pane's own.
  virtual void DrawOverlayText(fw::Picture& picture, bool cached) = 0;
  // The page's view: the after picture (calibrated) or the before one.
  virtual bool AfterCalibration() const = 0;
  // The display profile the painted pixels are tagged with (nil: none).
  virtual ProfileRef DisplayColourSpace() const = 0;

  virtual bool IsStandardImage() const = 0;
  virtual bool IsCustomImage() const = 0;
  virtual bool IsMagnifyLarge() const = 0;
  // The wizard's multi-display matching track runs: clicks and drops off.
  virtual bool IsMatchingTrack() const = 0;

  // A click on quadrant 1 to 4 of the pane's canvas, shown in `window`.
  virtual void ClickInQuadrant(fw::Window* window, int64_t quadrant) = 0;
  // A file dropped on the canvas (DoOpenImage).
  virtual void OpenDroppedImage(const fw::FolderItem& file) = 0;
  // After a drop: the page switches its proof mode to the user's image when
  // it showed the samples; false when it did not (the canvas then redraws).
  virtual bool ShowUserImageAfterDrop() = 0;
  // The window the drop's delayed redraw refreshes (the pane's).
  virtual fw::Window* RefreshWindow() const = 0;

  // The view: the crop of the image shown, its zoom, the best fit.
  virtual Crop ViewCrop() const = 0;
  virtual void SetViewCrop(const Crop& crop, double zoomScale) = 0;
  virtual double ZoomScale() const = 0;
  virtual Crop BestFitCrop() const = 0;
  virtual double BestFitScale() const = 0;
  virtual int64_t ImageWidth() const = 0;
  virtual int64_t ImageHeight() const = 0;
  // The extent of the zoom rectangle being dragged.
  virtual void SetZoomExtent(int64_t dx, int64_t dy) = 0;
  virtual void ZoomExtent(int64_t& dx, int64_t& dy) const = 0;
  // The zoom rectangle's border and fill opacities, 0 to 100.
  virtual void SetZoomRectOpacity(int border, int fill) = 0;

  // App.DoBeep and App.DoAlert as the pane has them.
  virtual void Beep() = 0;
  virtual void Alert(const std::string& message) = 0;
};

}  // namespace proofcore
