/*
 * Draws a tab strip with a rounded panel and rounded handles in settable colours, on top of the
 * framework's tab panel, which holds the tabs and the selection. The constructor routes the base's
 * paint hooks to the two paint methods; the setters store a value and refresh, so the next paint
 * picks it up. The tab captions go in and out as one comma-separated string.
 */
#include "graffiti/tab_panel.h"

#include "fw/graphics.h"

namespace graffiti {

namespace {
// Space kept between two neighbouring handles, points.
constexpr int kHandleGap = 2;
}  // namespace

GraffitiAquaTabPanelDeux::GraffitiAquaTabPanelDeux() {
  onPaintPanel = [this](fw::Graphics& g, int width, int height) { PaintPanel(g, width, height); };
  onPaintTab = [this](fw::Graphics& g, int tab, fw::Rect bounds, bool selected) { PaintTab(g, tab, bounds, selected); };
}

std::string GraffitiAquaTabPanelDeux::TabNames() const {
  std::string names;
  for (int i = 0; i < TabCount(); ++i) {
    if (i > 0) names += ',';
    names += Caption(i);
  }
  return names;
}

// Splits at each comma and keeps empty pieces and spaces: "A,,C" gives three tabs, the middle one
// with an empty caption. An empty string gives no tabs rather than one blank tab.
void GraffitiAquaTabPanelDeux::SetTabNames(const std::string& names) {
  std::vector<std::string> parts;
  if (!names.empty()) {
    size_t start = 0;
    for (;;) {
      const size_t comma = names.find(',', start);
      parts.push_back(names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // Tabs already there are recaptioned in place; going from three names to two removes just the
  // last tab.
  const int wanted = static_cast<int>(parts.size());
  while (TabCount() > wanted) RemoveTab(TabCount() - 1);
  for (int i = 0; i < wanted; ++i) {
    if (i < TabCount())
      SetCaption(i, parts[i]);
    else
      AppendTab(parts[i]);
  }
  Refresh();
}

void GraffitiAquaTabPanelDeux::Set(fw::Color& field, fw::Color color) {
  field = color;
  Refresh();
}

void GraffitiAquaTabPanelDeux::SetColor_BG(fw::Color color) { Set(bg_, color); }
void GraffitiAquaTabPanelDeux::SetColor_Border(fw::Color color) { Set(border_, color); }
void GraffitiAquaTabPanelDeux::SetColor_TabActive(fw::Color color) { Set(activeFill_, color); }
void GraffitiAquaTabPanelDeux::SetColor_TabActiveBorder(fw::Color color) { Set(activeBorder_, color); }
void GraffitiAquaTabPanelDeux::SetColor_TabInactive(fw::Color color) { Set(inactiveFill_, color); }
void GraffitiAquaTabPanelDeux::SetColor_TabInactiveBorder(fw::Color color) { Set(inactiveBorder_, color); }
void GraffitiAquaTabPanelDeux::SetColor_TextActive(fw::Color color) { Set(activeText_, color); }
void GraffitiAquaTabPanelDeux::SetColor_TextInactive(fw::Color color) { Set(inactiveText_, color); }

void GraffitiAquaTabPanelDeux::SetBorderRadius(int radius) {
  borderRadius_ = radius;
  Refresh();
}

void GraffitiAquaTabPanelDeux::SetTabRadius(int radius) {
  tabRadius_ = radius;
  Refresh();
}

// The base handles the change before the listener is told.
void GraffitiAquaTabPanelDeux::Event_Change() {
  fw::TabPanel::Event_Change();
  if (onValueChanged) onValueChanged(*this);
}

void GraffitiAquaTabPanelDeux::PaintPanel(fw::Graphics& g, int width, int height) const {
  if (Transparent()) return;  // what lies behind shows around the handles
  const double arc = 2.0 * borderRadius_;
  g.SetDrawingColor(bg_);
  g.FillRoundRectangle(0, 0, width, height, arc, arc);
  g.SetDrawingColor(border_);
  g.DrawRoundRectangle(0, 0, width, height, arc, arc);
}

void GraffitiAquaTabPanelDeux::PaintTab(fw::Graphics& g, int tab, fw::Rect r, bool selected) const {
  // Half the gap comes off each side: bounds at 100, 80 wide, are drawn from 101, 78 wide.
  const double left = r.left + kHandleGap / 2.0, width = r.width - kHandleGap;
  const double arc = 2.0 * tabRadius_;
  g.SetDrawingColor(selected ? activeFill_ : inactiveFill_);
  g.FillRoundRectangle(left, r.top, width, r.height, arc, arc);
  g.SetDrawingColor(selected ? activeBorder_ : inactiveBorder_);
  g.DrawRoundRectangle(left, r.top, width, r.height, arc, arc);
  // The font must be set before the caption is measured below.
  g.SetTextFont(TextFont());
  const std::string caption = Caption(tab);
  const double x = left + (width - g.TextWidth(caption)) / 2;
  // Centres the line, then goes down by the ascent: height 26, text height 16 and ascent 12 put
  // the baseline 5 + 12 = 17 below the top.
  const double baseline = r.top + (r.height - g.TextHeight()) / 2 + g.FontAscent();
  g.SetDrawingColor(selected ? activeText_ : inactiveText_);
  g.DrawText(caption, x, baseline);
}

}  // namespace graffiti
