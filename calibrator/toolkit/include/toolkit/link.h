// TavrelUI.OmbrixLink, a one-line text link: bold red "Helvetica" 14 on a
// transparent ground, darker under the pointer, raising Pressed when a click
// starts and ends on the text itself. The text's extent, computed by every
// paint, is the clickable region; the hover colour shows after the first
// move anywhere over the control, the pointing hand only after a move over
// the text. It raises no enter or exit events and takes no keys; its closing
// stays with the window that places it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/controls.h"
#include "toolkit/hit_region.h"
#include "toolkit/press_control.h"

namespace TavrelUI {

class OmbrixLink : public PressControl {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  static constexpr fw::Color kRed = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kDisabled = fw::ColorFromHex(0x53565A);
  // Hover darkens the red by this much.
  static constexpr double kHoverDarken = 15;

  OmbrixLink();

  // "Untitled" at first. Stored only: the old text and its clickable region
  // stay until the next redraw.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text) { mText = text; }
  // Center centres the text, Right right-aligns it, the others put it at the
  // left edge; a text wider than the control then starts left of it. Stored
  // only.
  fw::TextAlignment TextAlignment() const { return mTextAlignment; }
  void SetTextAlignment(fw::TextAlignment alignment) { mTextAlignment = alignment; }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_DoublePressed(int, int) override {}
  bool Event_KeyDown(const std::string&) override { return false; }
  void Event_KeyUp(const std::string&) override {}
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseDrag(int, int) override {}
  void Event_MouseEnter() override {}
  void Event_MouseExit() override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseUp(int x, int y) override;

 private:
  bool InHitRect(int x, int y) const { return hitRect && hitRect->Contains(x, y); }

  std::string mText = "Untitled";
  fw::TextAlignment mTextAlignment = fw::TextAlignment::Default;
  bool isMouseOver = false;
  // The last paint's text extent; none before the first paint.
  std::optional<HitRegion> hitRect;
};

}  // namespace TavrelUI
