#include "classiccontrols/CrossHair.h"

#include "fw/geometry.h"

CrossHair::CrossHair() {
  SetKind(fw::WindowKind::Borderless);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // No minimum: the measuring windows make the strips 2 points thick.
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, kDesignSize, kDesignSize});
}
