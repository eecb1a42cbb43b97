// The report window's backdrop: a light panel with rounded corners and a
// thin outline behind the section pages, from half the tab strip's height
// down, with a soft shadow under its top edge. The picture is made anew
// for every paint at the window's size; its mask leaves the band above the
// panel and the corners outside it transparent, so the window's own fill
// shows there. Both pictures are made at the window's scale factor, so
// that the thin outline and the shadow rows stay sharp on a dense screen;
// their sizes are in points.
#include <algorithm>

#include "analysis_report/wndReport.h"
#include "fw/graphics.h"

namespace {

// A grey of the mask: 0 opaque ... 255 transparent.
fw::Color MaskGrey(int level) {
  const auto v = static_cast<uint8_t>(level);
  return fw::Color{v, v, v, 0};
}

}  // namespace

fw::Picture wndReport::Draw_Border_Shadow() const {
  const int width = std::max(1, Width() - 20);
  const double scale = ScaleFactor();
  fw::Picture strip = fw::Picture::ForScale(width, 3, scale, 32);
  fw::Graphics& g = strip.GetGraphics();
  g.SetDrawingColor(kShadowColor);
  g.FillRectangle(0, 0, width, 3);
  fw::Picture mask = fw::Picture::ForScale(width, 3, scale, 24);
  fw::Graphics& m = mask.GetGraphics();
  m.SetAntiAliased(false);
  const int greys[3] = {100, 150, 200};
  for (int row = 0; row < 3; ++row) {
    m.SetDrawingColor(MaskGrey(greys[row]));
    m.FillRectangle(0, row, width, 1);
  }
  strip.ApplyMask(mask);
  return strip;
}

fw::Picture wndReport::Draw_BackDrop() const {
  const int width = std::max(1, Width() - 20), height = std::max(1, Height() - 65);
  const double scale = ScaleFactor();
  fw::Picture picture = fw::Picture::ForScale(width, height, scale, 32);
  fw::Graphics& g = picture.GetGraphics();
  if (HasBackgroundColor()) {
    g.SetDrawingColor(BackgroundColor().Light());
    g.FillRectangle(0, 0, width, height);
  }
  fw::Picture mask = fw::Picture::ForScale(width, height, scale, 24);
  fw::Graphics& m = mask.GetGraphics();
  m.SetDrawingColor(MaskGrey(255));
  m.FillRectangle(0, 0, width, height);
  m.SetDrawingColor(MaskGrey(0));

  const int top = tabs().Height() / 2;
  g.SetDrawingColor(kLighterBack);
  g.FillRoundRectangle(1, top, width - 2, height - top, 10, 10);
  g.DrawPicture(Draw_Border_Shadow(), 0, top + 1);
  g.SetDrawingColor(kRectColor);
  g.DrawRoundRectangle(0, top, width, height - top, 10, 10);
  m.FillRoundRectangle(0, top, width, height - top, 10, 10);
  picture.ApplyMask(mask);
  return picture;
}
