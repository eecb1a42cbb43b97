// The report's zoom panel: three icon buttons, zoom in, zoom out and actual
// size, of which exactly one is shown pressed; a three-way selector whose
// value (1 zoom in, 2 zoom out, 0 actual size) the report sections use as
// their pointer tool. 72 × 24; actual size is pressed at the start.
#pragma once

#include <functional>

#include "fw/controls.h"

class ZoomPanel : public fw::ContainerControl {
 public:
  static constexpr int kWidth = 72, kHeight = 24;

  ZoomPanel();

  // 1 while zoom in is shown pressed, else 2 while zoom out is, else 0;
  // read from the buttons each time.
  int64_t ZoomValue() const;

  fw::BevelButton& btnZoomIn() { return zoomIn_; }
  fw::BevelButton& btnZoomNone() { return zoomNone_; }
  fw::BevelButton& btnZoomOut() { return zoomOut_; }

  // After each press, with the pressed button's value (also when it was
  // pressed already).
  std::function<void(int64_t value)> onValueChanged;

 protected:
  virtual void Event_ValueChanged(int64_t value);

 private:
  // A press shows its button alone pressed and tells its value.
  void btnZoomIn_Action();
  void btnZoomNone_Action();
  void btnZoomOut_Action();
  fw::BevelButton& Button(const char* name, int left, int tabIndex);
  void Pressed(fw::BevelButton& pressed, fw::BevelButton& first, fw::BevelButton& second, int64_t value);

  fw::BevelButton& zoomIn_;
  fw::BevelButton& zoomNone_;
  fw::BevelButton& zoomOut_;
};
