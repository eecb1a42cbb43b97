// The square tool button of the classic proof windows' tool column: a bevel
// button that remembers whether its tool is the selected one and shows the
// selected or the unselected picture. A click raises Action (onAction).
#pragma once

#include "fw/controls.h"
#include "fw/picture.h"

class ZivoToolButton : public fw::BevelButton {
 public:
  bool fIsSelected = false;
  fw::Picture fSelectedPicture;    // the icon while selected
  fw::Picture fDeselectedPicture;  // the icon while not selected

  // Keeps the two pictures; the icon shown is not changed.
  void SetPictures(const fw::Picture& selected, const fw::Picture& unselected);
  // Value on, selected, the selected picture as icon. The argument is not used.
  void DoSelect(bool unused = false);
  // Value off, not selected, the unselected picture as icon.
  void DoUnselect(bool unused = false);

  const fw::Picture& SelectedPicture() const { return fSelectedPicture; }
  const fw::Picture& UnselectedPicture() const { return fDeselectedPicture; }
};
