// The before-and-after proofer's canvas: it paints the picture its owner
// pane hands it, before or after calibration as the page says (Shift held
// flips between the two on every paint), resampled to the canvas's device
// pixels, or grey 127 when there is none; the full-screen view's canvas
// paints the view's cached picture with the overlay text while it fades. A
// click on the sample matrix gives the pane its quadrant, a dropped image
// file goes to the pane and the page is redrawn 400 ms later, and the zoom
// operations work on the pane's crop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "proofcore/ProofCanvasOwner.h"
#include "proofcore/ProofTimers.h"

class ProofCanvas : public HelpCanvas, public proofcore::ProofPaneCanvas {
 public:
  static constexpr int64_t kDropRefreshPeriod = 400;
  static constexpr int64_t kMagnifierDragKind = 99;

  explicit ProofCanvas(bool fullScreen = false);
  ~ProofCanvas() override;

  void HookInto(proofcore::ProofCanvasOwner& owner);

  bool fAcceptingDrops = false;
  int64_t fBitmapMBWidth = 0, fBitmapMBHeight = 0;
  std::unique_ptr<proofcore::WindowRefreshTimer> fDragAndDropRefreshTimer;
  bool fDraggingImage = false, fDraggingMagnifier = false;
  int64_t fDragKind = 0;
  bool fInvalidMagnifierDrag = false;
  bool fIsFullScreen = false;
  bool fMouseInMe = false;
  int64_t fOrigHeight = 0, fOrigLeft = 0, fOrigTop = 0, fOrigWidth = 0;
  proofcore::ProofCanvasOwner* fOwner = nullptr;
  bool fPreviewPictureCaptured = false;
  double fRatio = 0;
  bool fShiftClick = false;
  int64_t fStartDragX = 0, fStartDragY = 0;
  int64_t fUpdateMode = 0;
  // Set once a failed paint alerted; cleared by SetDirty(true), so that a
  // failure alerts once per state and not on every repaint.
  bool fAlertLatched = false;

  // Drops of the image kinds the panes read, or none.
  void EnableDragAndDrop(bool on);
  void SaveShape();
  void RestoreShape();
  void SetAspectRatio();
  void BestFitToShape(double ratio);
  void SetDirty(bool dirty) override { fPreviewPictureCaptured = !dirty; if (dirty) fAlertLatched = false; }
  bool IsDirty() const { return !fPreviewPictureCaptured; }
  void Update();
  void SetMagnifierCursor() { SetCursor(fw::MouseCursor::MagnifierPlus); }

  // The pane's crop: steps of 10 pixels in (positive) or out; to the
  // dragged zoom rectangle; back to the best fit. A refused step beeps.
  void ScaleWindow(int64_t steps);
  void MagnifierZoomWindow();
  void ScaleWindowToRect();
  void ResetWindow();
  void SetMagnifierDrag(bool on);
  void ConstrainShape(int64_t& dx, int64_t& dy);

  // The pane's side.
  proofcore::Frame SavedShape() const override { return {fOrigLeft, fOrigTop, fOrigWidth, fOrigHeight}; }
  proofcore::Frame Shape() const override { return {Left(), Top(), Width(), Height()}; }
  void SetShape(const proofcore::Frame& frame) override;
  void SetCanvasVisible(bool visible) override { SetVisible(visible); }
  void RefreshCanvas(bool erase) override { Refresh(erase); }

  // The buffer the last paint drew from, in device pixels.
  const std::vector<uint8_t>& DrawBuffer() const { return fBitmapMB; }

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;
  void Event_DropObject(const std::vector<fw::FolderItem>& files) override;

 private:
  // The picture resampled into the draw buffer at wpx × hpx; false (an
  // alert after the paint) when it cannot be.
  bool Resample(const image::LargePicture& picture, int wpx, int hpx);
  void DrawBufferInto(fw::Graphics& g, int width, int height);
  void Fail(const std::string& message);
  void Changed();
  std::vector<uint8_t> fBitmapMB;
};
