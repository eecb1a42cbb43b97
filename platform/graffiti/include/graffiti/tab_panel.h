// The component kit's tab panel: the framework's tab panel in the kit's own
// look. Its tabs come from one comma-separated list of captions; the panel
// fills its area in its background colour inside a rounded border (a
// transparent panel leaves both out, showing what lies behind), and draws
// every tab as a rounded handle filled in the active or the inactive
// colours, its caption centred. Selecting a tab, by a click or from code,
// raises the value change (not when that tab is selected already).
#pragma once

#include <functional>
#include <string>

#include "fw/color.h"
#include "fw/controls.h"

namespace graffiti {

class GraffitiAquaTabPanelDeux : public fw::TabPanel {
 public:
  GraffitiAquaTabPanelDeux();

  // The captions joined by "," (no blanks added).
  std::string TabNames() const;
  // One tab per comma-separated part, in order: existing tabs are renamed,
  // missing ones added and surplus ones removed. Blanks around a part are
  // kept; an empty text leaves no tab.
  void SetTabNames(const std::string& names);
  // The caption at an index (fw::OutOfBoundsException outside the tabs).
  std::string TabName(int index) const { return Caption(index); }
  // The selected tab (-1 while there are none); setting it selects that tab
  // and raises the value change.
  int TabValue() const { return Value(); }
  void SetTabValue(int index) { SetValue(index); }

  // The look; each setter repaints.
  fw::Color Color_BG() const { return bg_; }
  void SetColor_BG(fw::Color color);
  fw::Color Color_Border() const { return border_; }
  void SetColor_Border(fw::Color color);
  int BorderRadius() const { return borderRadius_; }
  void SetBorderRadius(int radius);
  int TabRadius() const { return tabRadius_; }
  void SetTabRadius(int radius);
  fw::Color Color_TabActive() const { return activeFill_; }
  void SetColor_TabActive(fw::Color color);
  fw::Color Color_TabActiveBorder() const { return activeBorder_; }
  void SetColor_TabActiveBorder(fw::Color color);
  fw::Color Color_TabInactive() const { return inactiveFill_; }
  void SetColor_TabInactive(fw::Color color);
  fw::Color Color_TabInactiveBorder() const { return inactiveBorder_; }
  void SetColor_TabInactiveBorder(fw::Color color);
  fw::Color Color_TextActive() const { return activeText_; }
  void SetColor_TextActive(fw::Color color);
  fw::Color Color_TextInactive() const { return inactiveText_; }
  void SetColor_TextInactive(fw::Color color);

  // The selected tab changed, with the panel.
  std::function<void(GraffitiAquaTabPanelDeux&)> onValueChanged;

 protected:
  void Event_Change() override;

 private:
  void PaintPanel(fw::Graphics& g, int width, int height) const;
  void PaintTab(fw::Graphics& g, int tab, fw::Rect bounds, bool selected) const;
  void Set(fw::Color& field, fw::Color color);

  fw::Color bg_ = fw::ColorFromHex(0x292929), border_ = fw::ColorFromHex(0x202020);
  int borderRadius_ = 5, tabRadius_ = 7;
  fw::Color activeFill_ = fw::ColorFromHex(0x7BBBFB), activeBorder_ = fw::ColorFromHex(0x131C7A);
  fw::Color inactiveFill_ = fw::ColorFromHex(0xE4E4E4), inactiveBorder_ = fw::ColorFromHex(0x737373);
  fw::Color activeText_ = fw::ColorFromHex(0x000000), inactiveText_ = fw::ColorFromHex(0x000000);
};

}  // namespace graffiti
