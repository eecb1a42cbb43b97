/*
 * Builds three 24-point buttons side by side and makes them act as one selector. Each button's
 * onAction leads to its own handler, which calls Pressed with the other two buttons and its value;
 * Pressed sets the button states, then raises Event_ValueChanged. The button states alone hold the
 * selection.
 */
#include "analysis_controls/ZoomPanel.h"

#include "analysis_controls/ReportPictures.h"
#include "fw/color.h"

ZoomPanel::ZoomPanel()
    // Made in this order; on screen, and in the tab order, zoom in, zoom
    // out, actual size.
    : zoomIn_(Button("btnZoomIn", 0, 0)), zoomNone_(Button("btnZoomNone", 48, 2)), zoomOut_(Button("btnZoomOut", 24, 1)) {
  SetTransparent(true);
  SetAllowFocus(false);
  zoomIn_.SetIcon(MagPlus());
  zoomNone_.SetIcon(MagActual());
  zoomOut_.SetIcon(MagMinus());
  zoomNone_.SetValue(true);
  zoomIn_.onAction = [this] { btnZoomIn_Action(); };
  zoomNone_.onAction = [this] { btnZoomNone_Action(); };
  zoomOut_.onAction = [this] { btnZoomOut_Action(); };
}

void ZoomPanel::btnZoomIn_Action() { Pressed(zoomIn_, zoomOut_, zoomNone_, 1); }

void ZoomPanel::btnZoomNone_Action() { Pressed(zoomNone_, zoomOut_, zoomIn_, 0); }

void ZoomPanel::btnZoomOut_Action() { Pressed(zoomOut_, zoomIn_, zoomNone_, 2); }

fw::BevelButton& ZoomPanel::Button(const char* name, int left, int tabIndex) {
  fw::BevelButton& b = Add<fw::BevelButton>(name, left, 0, 24, 24);
  b.SetTabIndex(tabIndex);
  b.SetHasBackColor(true);
  b.SetBackColor(fw::RGB(0x7E, 0x7E, 0x7E));
  b.SetLocks(true, true, false, false);
  b.SetAllowFocus(false);
  return b;
}

int64_t ZoomPanel::ZoomValue() const {
  if (zoomIn_.Value()) return 1;
  if (zoomOut_.Value()) return 2;
  return 0;
}

// The states are settled before the event, so a handler that reads ZoomValue() gets the value it
// was passed. Setting the pressed button to true keeps it down on a repeated press.
void ZoomPanel::Pressed(fw::BevelButton& pressed, fw::BevelButton& first, fw::BevelButton& second, int64_t value) {
  first.SetValue(false);
  second.SetValue(false);
  pressed.SetValue(true);
  Event_ValueChanged(value);
}

// An override that does not call this one silences onValueChanged.
void ZoomPanel::Event_ValueChanged(int64_t value) {
  if (onValueChanged) onValueChanged(value);
}
