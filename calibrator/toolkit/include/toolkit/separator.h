// TavrelUI.OmbrixSeparator, a thin rule: horizontal when the control is
// wider than tall, vertical otherwise (a square one too), in #E3E3E3 or a
// colour of the user's choosing. Opening and Closing reach its users; its
// other events do nothing.
#pragma once

#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/graphics.h"
#include "toolkit/custom_control.h"

namespace TavrelUI {

class OmbrixSeparator : public OmbrixCustomControl {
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
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) override { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) override { return false; }
  void Event_Activated() override {}
  void Event_Deactivated() override {}
  void Event_DoublePressed(int, int) override {}
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) override { return false; }
  void Event_DragExit() override {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) override {}
  void Event_FocusLost() override {}
  void Event_FocusReceived() override {}
  bool Event_KeyDown(const std::string&) override { return false; }
  void Event_KeyUp(const std::string&) override {}
  bool Event_MouseDown(int, int) override { return false; }
  void Event_MouseDrag(int, int) override {}
  void Event_MouseEnter() override {}
  void Event_MouseExit() override {}
  void Event_MouseMove(int, int) override {}
  void Event_MouseUp(int, int) override {}
  bool Event_MouseWheel(int, int, int, int) override { return false; }

 private:
  bool mHasCustomColor = false;
  fw::Color mCustomColor = fw::ColorFromHex(0x000000);
};

}  // namespace TavrelUI
