// The soft-proof window's proof canvas and its magnifier loupe, as far as
// the window's layout and initial fit use them: the canvas's frame, the
// frame it returns to, its aspect ratio and the best fit of an image's
// ratio inside it. Painting, navigation and the loupe's sampling come with
// the canvas itself.
#pragma once

#include <cstdint>

#include "fw/canvas.h"
#include "fw/picture.h"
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
  void SetDirty(bool dirty);
  bool IsDirty() const { return fDirty; }
  // New screen-size pictures for the current frame.
  void SetupPreviewPictures();

  // The rendered preview the canvas draws; nil before the first rendering.
  fw::Picture PictureToDraw() const { return fPreviewPicture; }
  fw::Picture fPreviewPicture;

  bool fDirty = false;
  int fSetupPreviewPicturesCount = 0;
};

// The magnifier loupe: a transparent canvas whose sampling state starts at
// zero and false.
class MagnifierCanvas : public fw::Canvas {
 public:
  MagnifierCanvas() { SetTransparent(true); }
};
