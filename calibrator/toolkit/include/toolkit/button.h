// TavrelUI.OmbrixButton, the newer interface's push button: a square fill in
// one of three looks with a centred one-line caption, raising Pressed on a
// click, on Return, Space or keypad Enter released on it, and on Press().
// Its window or panel paints a shadowed backing under it while it is enabled
// and visible (GraphicsMethods::drawControlBacking); the button draws no
// shadow itself. While pulsing, its fill (or, for Outlined, its caption and
// outline) swings from its base colour towards a brighter one and back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/geometry.h"
#include "fw/graphics.h"
#include "toolkit/press_control.h"
#include "toolkit/pulse.h"

namespace TavrelUI {

class OmbrixButton : public PressControl {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  enum class Types { RedFill = 0, GreyFill = 1, Outlined = 2 };

  static constexpr fw::Color kRed = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kGrey = fw::ColorFromHex(0x97999B);
  static constexpr fw::Color kSurface = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kDisabledFill = fw::ColorFromHex(0x53565A);
  static constexpr fw::Color kDisabledCaption = fw::ColorFromHex(0xC8C9C7);
  // Hover brightens the fill by this much, a press darkens it by as much.
  static constexpr double kHoverAmount = 10;
  // The pulse: Brighten by 0 ... 35 over 1000 ms each way, cubic ease-out.
  static constexpr double kPulsePeak = 35;
  static constexpr int64_t kPulseLengthMs = 1000;

  OmbrixButton();

  // The caption, "Untitled" at first; drawn in "Helvetica" 14, centred, on
  // one line, never wrapped or shortened (cut by the edges). Redraws.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text);
  // The look; redraws. A running pulse keeps the base colour it started with.
  Types Type() const { return mType; }
  void SetType(Types type);
  // Starts or stops the pulse. While the system asks for reduced motion every
  // write stores false (and so stops a running pulse).
  bool IsPulsing() const { return mIsPulsing; }
  void SetIsPulsing(bool on);

  // Pressed (onPressed): a click, Return, Space or keypad Enter, a double
  // click (once per click) or Press(). MouseEnter (onMouseEnter) comes only
  // while enabled, MouseExit (onMouseExit) always, Closing (onClosing) first
  // at closing.

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Closing() override;
  void Event_DoublePressed(int x, int y) override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_KeyUp(const std::string& key) override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseDrag(int x, int y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;
  void Event_MouseMove(int, int) override {}
  void Event_MouseUp(int x, int y) override;

 private:
  // The fill, caption and outline of the present state.
  struct Look {
    fw::Color fill, caption;
    std::optional<fw::Color> outline;
  };
  Look CurrentLook() const;
  void pulseProgress(double value);

  std::string mText = "Untitled";
  Types mType = Types::RedFill;
  bool mIsPulsing = false;
  bool isMouseDown = false;
  bool isMouseOver = false;
  fw::Color backgroundColor{};
  fw::Color pulseColor{};
  Pulse pulse_;
};

}  // namespace TavrelUI
