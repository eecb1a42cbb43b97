// TavrelUI.OmbrixIcon, a drawn picture: the picture in its own colours,
// fitted into the control with its aspect kept and centred, over an optional
// background fill. It takes no events itself but the scale-factor change,
// which redraws: the canvas's opening, mouse, key, focus, drag and menu
// events all stay with the window that places it.
#pragma once

#include <vector>

#include "fw/color.h"
#include "fw/picture.h"
#include "toolkit/custom_control.h"

namespace TavrelUI {

class OmbrixIcon : public OmbrixCustomControl {
 public:
  OmbrixIcon();

  // #000000 at first; redraws only while HasBackgroundColor is on.
  fw::Color BackgroundColor() const { return mBackgroundColor; }
  void SetBackgroundColor(fw::Color color);
  // Off at first; redraws.
  bool HasBackgroundColor() const { return mHasBackgroundColor; }
  void SetHasBackgroundColor(bool on);
  // Redraws. The representation for the control's size at its window's scale
  // is drawn; one without pixels is drawn stretched over the whole control.
  fw::Picture Icon() const { return mIcon; }
  void SetIcon(const fw::Picture& icon);

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // A redraw, so that the picture's representation for the new scale shows.
  void Event_ScaleFactorChanged() override { Refresh(); }

 private:
  fw::Color mBackgroundColor = fw::ColorFromHex(0x000000);
  bool mHasBackgroundColor = false;
  fw::Picture mIcon;
};

}  // namespace TavrelUI
