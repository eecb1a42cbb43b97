// TavrelUI.OmbrixButtonHelp, the newer interface's help control: an icon and,
// after it, a bold caption, both in one colour on a transparent ground, with
// the glow while pulsing. Only the region of the icon, the caption and 8
// points more, computed by every paint that draws, answers to clicks; hover
// colour and cursor apply over the whole control. It takes no keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/glowing_control.h"
#include "toolkit/hit_region.h"

namespace TavrelUI {

class OmbrixButtonHelp : public GlowingControl {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  OmbrixButtonHelp();

  // Stored only, like Icon: the control draws nothing (and keeps its
  // clickable region) while either is missing.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text) { mText = text; }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // Presses and releases count only inside the clickable region.
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  // Hover (also while disabled); over the region of an enabled control, the
  // pointing hand; a redraw.
  void Event_MouseMove(int x, int y) override;

 private:
  bool InHitRect(int x, int y) const { return hitRect && hitRect->Contains(x, y); }

  std::string mText;
  // The last paint's clickable region; none before the first paint that drew.
  std::optional<HitRegion> hitRect;
};

}  // namespace TavrelUI
