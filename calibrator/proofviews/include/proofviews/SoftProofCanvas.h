// The soft-proof window's proof canvas and its magnifier loupe: the
// canvas's frame, the frame it returns to, its aspect ratio and the best fit
// of an image's ratio inside it, and the navigation of the window's crop:
// the magnifier's clicks and dragged rectangles, the hand's pan, zoom steps,
// the reset, presets and keyboard moves. The loupe is MagnifierCanvas.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "proofviews/ColourValues.h"
#include "proofviews/MagnifierCanvas.h"
#include "proofviews/SoftProofWindowServices.h"

class SoftProofCanvas : public fw::Canvas {
 public:
  SoftProofCanvas();

  // The frame SaveShape remembered.
  int64_t fOrigLeft = 0, fOrigTop = 0, fOrigWidth = 0, fOrigHeight = 0;
  // Width divided by height, as last computed.
  double fRatio = 0.0;
  SoftProofWindowServices* fOwner = nullptr;

  void HookInto(SoftProofWindowServices& owner) { fOwner = &owner; }
  // The current frame becomes the one RestoreShape returns to.
  void SaveShape();
  // Width, height, top and left from the remembered frame; then the ratio.
  void RestoreShape();
  void SetAspectRatio();
  // Shrinks the canvas to the ratio r (width / height) inside its current
  // frame, centred: narrower when r is at most the canvas's ratio, else
  // lower. Truncates toward zero. Refuses a ratio that is not positive.
  void BestFitToShape(double r);
  // The picture is to be made again at the next paint.
  // Also re-arms the paint's alert when dirty.
  void SetDirty(bool dirty);
  bool IsDirty() const { return fDirty; }
  // New screen-size pictures for the current frame.
  void SetupPreviewPictures();

  // The rendered preview the canvas draws; nil before the first rendering.
  fw::Picture PictureToDraw() const { return fPreviewPicture; }
  fw::Picture GetContentPicture() const { return fPreviewPicture; }
  // Colour values the canvas keeps for its loupe; nothing reads them yet.
  HSLColor fTempHSLColor;
  LabColor2 fTempLabColor;
  fw::Picture fPreviewPicture;

  bool fDirty = true;  // nothing rendered yet
  int fSetupPreviewPicturesCount = 0;

  // --- navigation ------------------------------------------------------------------------
  static constexpr int64_t kMagnifierDragKind = 99;
  static constexpr double kMaxScale = 64.0;  // canvas points per image pixel
  // Arms the mouse for the owner's current tool and sets its cursor.
  void SetDragOverall();
  void SetHandCursor() { SetCursor(fw::MouseCursor::OpenHand); }
  // The zoom-in or zoom-out pointer; the owner's magnify mode follows.
  void SetMagnifyCursor(bool larger);
  void SetMagnifierDrag(bool on);
  // Keeps a dragged zoom rectangle to the lower right of its start, in the
  // canvas's ratio, with its corner 3 points inside the canvas.
  void ConstrainShape(int64_t& dx, int64_t& dy);
  void MagnifierZoomWindow();
  // Zooms by 10 image pixels per edge and step (in when positive); a step
  // that would leave the image or pass 64 points per image pixel is refused.
  void ScaleWindow(int64_t steps);
  double UpcomingScaleFactor(int64_t w, int64_t h) const;
  void ScaleWindowToRect();
  void ResetWindow();
  // 0 ("Full") resets; the other presets change nothing.
  void ScaleWindowToPreset(int64_t index);
  // Moves the crop by keyboard units; beeps and stays when it would leave
  // the image.
  void MoveWindow(int64_t dx, int64_t dy, bool fast);
  bool IsMovingGrid() const { return fDragKind == 0; }
  // The pointer is over the canvas.
  bool HasCursor() const { return fMouseInMe; }
  bool fMouseInMe = false;

  // --- painting --------------------------------------------------------------------------
  // The crop resampled to the canvas's device pixels, before colour rendering.
  fw::Picture fPreviewPictureBase;
  // Set once a failed rebuild alerted; cleared by SetDirty(true) from outside
  // the paint, so that a failure alerts once per state, not on every repaint.
  bool fAlertLatched = false;
  int fAlertsRaised = 0;
  // Resamples the crop (x, y, w, h) of the picture to w2 × h2 packed RGB by
  // averaging the source pixels each target pixel covers.
  static std::vector<uint8_t> ResampleCrop(const image::LargePicture& picture, int64_t x, int64_t y, int64_t w,
                                           int64_t h, int w2, int h2);
  // The same into `out`, which keeps its storage when it already holds
  // w2 × h2 pixels.
  static void ResampleCropInto(const image::LargePicture& picture, int64_t x, int64_t y, int64_t w, int64_t h, int w2,
                               int h2, std::vector<uint8_t>& out);

  bool fDraggingImage = false, fDraggingMagnifier = false, fInvalidMagnifierDrag = false;
  int64_t fDragKind = 0;
  int64_t fStartDragX = 0, fStartDragY = 0, fZoomDX = 0, fZoomDY = 0;
  // The pan origin: the window's crop at the mouse-down.
  int64_t fSavedSX = 0, fSavedSY = 0, fSavedSW = 0, fSavedSH = 0;
  // Device pixels per image pixel horizontally, in the current picture.
  double fScaleFactorX = 1.0;
  // The zoom rectangle's opacities (0 to 100) while it is shown.
  int fZoomBorderOpacity = 100, fZoomFillOpacity = 10;

 protected:
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseDrag(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_MouseEnter() override;
  // Dropped images and folders go to the window's list.
  void Event_DropObject(const std::vector<fw::FolderItem>& files) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_MouseExit() override;

 private:
  void Changed();  // marked dirty and repainted at once
  bool RebuildBase(const image::LargePicture& picture, int wpx, int hpx);
  void Fail(const std::string& message);
};

