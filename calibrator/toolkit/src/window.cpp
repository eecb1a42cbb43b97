/*
 * Gives the window its background colour and, on each paint, runs the onPaint handler before
 * drawing the control backing on the same graphics.
 */
#include "toolkit/window.h"

#include "toolkit/graphics_methods.h"

namespace TavrelUI {

OmbrixWindow::OmbrixWindow() {
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(kBackground));
}

void OmbrixWindow::Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  if (onPaint) onPaint(g, areas);
}

void OmbrixWindow::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  Paint(g, areas);
  GraphicsMethods::drawControlBacking(&g, this);
}

}  // namespace TavrelUI
