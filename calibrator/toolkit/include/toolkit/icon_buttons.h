// Two flat push controls drawn in one colour through a mask, with the glow
// while pulsing (glowing_control.h): OmbrixButtonWithIcon shows a caption
// and, 8 points after it, an icon fitted into 18 x 18 points; OmbrixButtonIcon
// is the same control without caption and layout, its icon filling the
// control. Both accept a press while enabled and raise Pressed at the
// release wherever the pointer is then; there is no pressed look.
#pragma once

#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/controls.h"
#include "toolkit/glowing_control.h"

namespace TavrelUI {

class OmbrixButtonWithIcon : public GlowingControl {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  OmbrixButtonWithIcon();

  // Where caption and icon stand: Default (0) and Right (3) flush right,
  // Center (2) centred, Left (1) at the left edge. Redraws.
  fw::TextAlignment Alignment() const { return mAlignment; }
  void SetAlignment(fw::TextAlignment alignment);
  // With HasCustomColor, caption and icon are drawn in TextColor (#000000 at
  // first) in every state. Both redraw. These are the control's own colour,
  // not the framework's text colour of a control.
  bool HasCustomColor() const { return mHasCustomColor; }
  void SetHasCustomColor(bool on);
  fw::Color TextColor() const { return mTextColor; }
  void SetTextColor(fw::Color color);
  // Stored only, like Icon.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text) { mText = text; }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  fw::TextAlignment mAlignment = fw::TextAlignment::Default;
  bool mHasCustomColor = false;
  fw::Color mTextColor = fw::ColorFromHex(0x000000);
  std::string mText;
};

class OmbrixButtonIcon : public GlowingControl {
 public:
  OmbrixButtonIcon();

  // With HasForegroundColor (which redraws), the icon is drawn in
  // ForegroundColor (#000000 at first, stored only) in every state.
  fw::Color ForegroundColor() const { return mForegroundColor; }
  void SetForegroundColor(fw::Color color) { mForegroundColor = color; }
  bool HasForegroundColor() const { return mHasForegroundColor; }
  void SetHasForegroundColor(bool on);

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  fw::Color mForegroundColor = fw::ColorFromHex(0x000000);
  bool mHasForegroundColor = false;
};

}  // namespace TavrelUI
