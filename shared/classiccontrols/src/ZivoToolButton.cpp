#include "classiccontrols/ZivoToolButton.h"

void ZivoToolButton::SetPictures(const fw::Picture& selected, const fw::Picture& unselected) {
  selected_ = selected;
  unselected_ = unselected;
}

void ZivoToolButton::DoSelect(bool) {
  SetValue(true);
  fIsSelected = true;
  SetIcon(selected_);
}

void ZivoToolButton::DoUnselect(bool) {
  SetValue(false);
  fIsSelected = false;
  SetIcon(unselected_);
}
