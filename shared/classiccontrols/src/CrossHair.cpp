#include "classiccontrols/CrossHair.h"

#include "fw/geometry.h"

CrossHair::CrossHair() {
  SetKind(fw::WindowKind::Borderless);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kDesignSize, kDesignSize});
}
