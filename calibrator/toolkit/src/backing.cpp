// drawControlBacking: the near-white backing with a soft drop shadow that a
// toolkit window or panel paints under each enabled push button and each
// shadowed panel placed directly on it, before those draw themselves.
#include "fw/control.h"
#include "fw/controls.h"
#include "fw/window.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/graphics_methods.h"

namespace TavrelUI {
namespace GraphicsMethods {

bool LockBacking = false;

void drawControlBacking(fw::Graphics* g, fw::ControlHost* parent) {
  if (LockBacking || !g || !parent) return;
  g->SetShadowBrush(kBackingShadow);
  g->SetDrawingColor(kBackingColor);

  if (auto* container = dynamic_cast<fw::ContainerControl*>(parent)) {
    if (!container->Visible()) return;
  } else if (auto* window = dynamic_cast<fw::Window*>(parent)) {
    if (!window->Visible()) return;
  } else {
    return;
  }
  // Only the direct controls: a button inside a panel gets its backing from
  // the panel's own painting.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    fw::Control* c = parent->ControlAt(i);
    bool backed = false;
    if (auto* panel = dynamic_cast<OmbrixContainer*>(c)) backed = panel->HasShadow() && panel->Visible();
    else if (auto* button = dynamic_cast<OmbrixButton*>(c)) backed = button->Enabled() && button->Visible();
    if (backed) g->FillRectangle(c->Left(), c->Top(), c->Width(), c->Height());
  }
}

}  // namespace GraphicsMethods
}  // namespace TavrelUI
