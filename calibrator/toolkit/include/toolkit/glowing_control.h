// What the help button, the icon button and the button with icon share: one
// colour for caption and icon (#D7172F, #A61321 under the pointer, #53565A
// disabled, or a custom colour), painted through a mask (masked_paint.h);
// a glow that swells and fades around them while pulsing; the pointing hand
// while the pointer is over the enabled control and the arrow when it leaves;
// Pressed (press_control.h) and the events MouseEnter (onMouseEnter, only
// while enabled), MouseExit (onMouseExit, always) and Closing (onClosing,
// first at closing). Keys and double presses are handled and do nothing. None of them is a kind of push button, so no
// window paints a backing under them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "toolkit/press_control.h"
#include "toolkit/pulse.h"

namespace TavrelUI {

class GlowingControl : public PressControl {
 public:
  static constexpr fw::Color kRed = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kHoverRed = fw::ColorFromHex(0xA61321);
  static constexpr fw::Color kDisabled = fw::ColorFromHex(0x53565A);
  // The glow's blur swells 0 ... 10 over 750 ms (quadratic ease-in) and
  // falls back over 750 ms (quadratic ease-out).
  static constexpr double kGlowPeak = 10;
  static constexpr int64_t kGlowLengthMs = 750;

  // Stored only: the next redraw shows it.
  fw::Picture Icon() const { return mIcon; }
  void SetIcon(const fw::Picture& icon) { mIcon = icon; }
  // Starts or stops the glow. While the system asks for reduced motion a
  // write is ignored: the flag and a running glow stay as they were.
  bool IsPulsing() const { return mIsPulsing; }
  void SetIsPulsing(bool on);

 protected:
  GlowingControl();

  bool IsMouseOver() const { return isMouseOver; }
  void SetMouseOver(bool over) { isMouseOver = over; }
  // The colour of caption and icon: `custom` when given, whatever the state;
  // else red, dark red under the pointer, grey when disabled (which wins).
  fw::Color StateColor(std::optional<fw::Color> custom = std::nullopt) const;
  // Paints g through the mask that drawMask draws, in `color`, with the glow
  // while pulsing.
  void PaintMasked(fw::Graphics& g, fw::Color color, const std::function<void(fw::Graphics& mask)>& drawMask) const;
  // The control's scale factor (its window's).
  double ControlScaleFactor() const;

  void Event_Closing() override;
  void Event_DoublePressed(int, int) override {}
  bool Event_KeyDown(const std::string&) override { return false; }
  void Event_KeyUp(const std::string&) override {}
  // Accepts the press while enabled; the release raises Pressed when the
  // control is enabled then, wherever the pointer is.
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseDrag(int, int) override {}
  // While enabled: the pointing hand, hover, a redraw and MouseEnter;
  // disabled, nothing.
  void Event_MouseEnter() override;
  // Always: the arrow, no hover, a redraw and MouseExit.
  void Event_MouseExit() override;
  void Event_MouseMove(int, int) override {}
  void Event_MouseUp(int x, int y) override;

 private:
  void pulseProgress(double value);

  fw::Picture mIcon;
  bool mIsPulsing = false;
  bool isMouseOver = false;
  int pulseAmount = 0;
  Pulse pulse_;
};

}  // namespace TavrelUI
