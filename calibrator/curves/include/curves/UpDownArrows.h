// UpDownArrows: a small control of two arrow buttons stacked one above the
// other. A press on the upper half raises Up, on the lower half Down, one
// event per press; the handlers are given the control's index in its
// control set (Control::Index), so one pair of handlers serves a row of
// them. It never takes the keyboard focus. While the control is disabled a
// press does nothing.
#pragma once

#include <functional>
#include <vector>

#include "fw/canvas.h"

class UpDownArrows : public fw::Canvas {
 public:
  static constexpr int kWidth = 13, kHeight = 23;

  // A member made without an index has index 0.
  UpDownArrows();
  // A member of a control set, with its index.
  explicit UpDownArrows(int index);

  std::function<void(int index)> onUp, onDown;

 protected:
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  // The half being held down: 1 the upper, -1 the lower, 0 none.
  int pressed_ = 0;
};
