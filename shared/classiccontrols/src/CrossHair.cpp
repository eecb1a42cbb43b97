#include "classiccontrols/CrossHair.h"

#include "fw/form.h"
#include "fw/geometry.h"

CrossHair::CrossHair() {
  Layout();
  CreateControls();
}

void CrossHair::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Borderless);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // No minimum: the measuring windows make the strips 2 points thick.
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, kDesignSize, kDesignSize});
}

void CrossHair::CreateControls() {
  fw::FormStep(this, __func__);
  // A bar of the cross is the window itself: it holds no controls.
}
