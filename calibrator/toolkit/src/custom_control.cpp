#include "toolkit/custom_control.h"

#include "fw/exceptions.h"
#include "fw/picture.h"
#include "fw/window.h"

namespace TavrelUI {

OmbrixCustomControl::OmbrixCustomControl() = default;

void OmbrixCustomControl::DrawInto(fw::Graphics& g, int x, int y) {
  fw::Window* window = TrueWindow();
  if (!window) throw fw::NilObjectException("TavrelUI: the control \"" + Name() + "\" is on no window");
  // Rendered at the picture's origin and then placed at (x, y): the picture
  // is only the control's size, so drawing into it at (x, y) would push the
  // control out of it.
  fw::Picture picture = window->BitmapForCaching(Width(), Height());
  fw::Graphics& pg = picture.GetGraphics();
  const std::vector<fw::Rect> areas{fw::Rect{0, 0, Width(), Height()}};
  fw::Canvas::DrawInto(pg, 0, 0);
  Event_Paint(pg, areas);
  g.DrawPicture(picture, x, y);
}

}  // namespace TavrelUI
