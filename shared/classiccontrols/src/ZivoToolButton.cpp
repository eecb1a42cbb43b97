#include "classiccontrols/ZivoToolButton.h"

void ZivoToolButton::SetPictures(const fw::Picture& selected, const fw::Picture& unselected) {
  fSelectedPicture = selected;
  fDeselectedPicture = unselected;
}

void ZivoToolButton::DoSelect(bool) {
  SetValue(true);
  fIsSelected = true;
  SetIcon(fSelectedPicture);
}

void ZivoToolButton::DoUnselect(bool) {
  SetValue(false);
  fIsSelected = false;
  SetIcon(fDeselectedPicture);
}
