#include "proofviews/SoftProofCanvas.h"

SoftProofCanvas::SoftProofCanvas() = default;

void SoftProofCanvas::SaveShape() {
  fOrigWidth = Width();
  fOrigHeight = Height();
  fOrigTop = Top();
  fOrigLeft = Left();
}

void SoftProofCanvas::RestoreShape() {
  SetWidth(static_cast<int>(fOrigWidth));
  SetHeight(static_cast<int>(fOrigHeight));
  SetTop(static_cast<int>(fOrigTop));
  SetLeft(static_cast<int>(fOrigLeft));
  SetAspectRatio();
}

void SoftProofCanvas::SetAspectRatio() { fRatio = Height() > 0 ? static_cast<double>(Width()) / Height() : 0.0; }

void SoftProofCanvas::BestFitToShape(double r) {
  if (!(r > 0.0)) return;
  if (r <= fRatio) {
    const int w0 = Width();
    SetWidth(static_cast<int>(Height() * r));
    SetLeft(Left() + static_cast<int>((w0 - Width()) / 2.0));
  } else {
    const int h0 = Height();
    SetHeight(static_cast<int>(Width() / r));
    SetTop(Top() + static_cast<int>((h0 - Height()) / 2.0));
  }
  SetAspectRatio();
}

void SoftProofCanvas::SetDirty(bool dirty) { fDirty = dirty; }

void SoftProofCanvas::SetupPreviewPictures() { ++fSetupPreviewPicturesCount; }
