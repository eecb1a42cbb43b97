// TavrelUI.OmbrixSeparator, a thin rule: horizontal when the control is
// wider than tall, vertical otherwise (a square one too), in #E3E3E3 or a
// colour of the user's choosing. Opening and Closing reach its users; its
// other events do nothing.
#pragma once

#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/graphics.h"
#include "toolkit/inert_control.h"

namespace TavrelUI {

class OmbrixSeparator : public InertControl {
 public:
  static constexpr fw::Color kRule = fw::ColorFromHex(0xE3E3E3);

  OmbrixSeparator();

  // Draw in CustomColor (#000000 at first) instead of the rule grey. Both
  // setters redraw.
  bool HasCustomColor() const { return mHasCustomColor; }
  void SetHasCustomColor(bool on);
  fw::Color CustomColor() const { return mCustomColor; }
  void SetCustomColor(fw::Color color);

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  bool mHasCustomColor = false;
  fw::Color mCustomColor = fw::ColorFromHex(0x000000);
};

}  // namespace TavrelUI
