// TavrelUI.OmbrixCustomControl, the base of every drawn control of the
// toolkit: a canvas whose subclasses draw in its paint event (Event_Paint,
// or the onPaint handler) and which draws into any other graphics exactly as
// it paints itself.
//
// Events of the toolkit follow fw's convention: a std::function handler onX
// and a protected virtual Event_X whose default calls it. An event that a
// toolkit class takes from its framework base and raises again under the
// same name gets a virtual named after the event itself (Paint, Opening).
#pragma once

#include <vector>

#include "fw/canvas.h"
#include "fw/geometry.h"
#include "fw/graphics.h"

namespace TavrelUI {

class OmbrixCustomControl : public fw::Canvas {
 public:
  OmbrixCustomControl();

  // Draws the control with its top left at (x, y) of g: the framework's
  // rendering of the canvas and then the paint event, both into a picture of
  // the control's size made by its window for its scale factor (at (0, 0),
  // with one area, the control's own rectangle), and that picture into g at
  // (x, y). NilObjectException when the control is on no window.
  void DrawInto(fw::Graphics& g, int x, int y) override;

  // Whether a modal sheet disables the control while it covers the
  // control's window and enables it again once it has gone: true for the
  // buttons (but the icon-only one), links, switches, breadcrumbs and
  // selectors, and inherited by their subclasses.
  virtual bool DisabledUnderModalSheet() const { return false; }
};

}  // namespace TavrelUI
