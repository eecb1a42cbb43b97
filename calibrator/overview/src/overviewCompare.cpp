#include "overview/overviewCompare.h"

#include <algorithm>
#include <array>
#include <vector>

#include "colour/reference_spaces.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"

namespace {

// The CIE 1931 2° spectral locus, 380 to 700 nm in steps of 10 nm (x, y).
constexpr std::array<std::array<double, 2>, 33> kLocus{{
    {0.1741, 0.0050}, {0.1738, 0.0049}, {0.1733, 0.0048}, {0.1726, 0.0048}, {0.1714, 0.0051}, {0.1689, 0.0069},
    {0.1644, 0.0109}, {0.1566, 0.0177}, {0.1440, 0.0297}, {0.1241, 0.0578}, {0.0913, 0.1327}, {0.0454, 0.2950},
    {0.0082, 0.5384}, {0.0139, 0.7502}, {0.0743, 0.8338}, {0.1547, 0.8059}, {0.2296, 0.7543}, {0.3016, 0.6923},
    {0.3731, 0.6245}, {0.4441, 0.5547}, {0.5125, 0.4866}, {0.5752, 0.4242}, {0.6270, 0.3725}, {0.6658, 0.3340},
    {0.6915, 0.3083}, {0.7079, 0.2920}, {0.7190, 0.2809}, {0.7260, 0.2740}, {0.7300, 0.2700}, {0.7320, 0.2680},
    {0.7334, 0.2666}, {0.7344, 0.2656}, {0.7347, 0.2653},
}};
// The chart shows x 0 ... 0.8 and y 0 ... 0.9.
constexpr double kMaxX = 0.8, kMaxY = 0.9;

struct Point {
  double x, y;
};

bool Chromaticity(const plugins::XYZColor& c, Point& out) {
  const double sum = c.X + c.Y + c.Z;
  if (sum <= 0) return false;
  out = {c.X / sum, c.Y / sum};
  return true;
}

}  // namespace

overviewCompare::overviewCompare() {
  header_ = &Add<TavrelUI::OmbrixHeaderSmall>("header", 20, 16, kWidth - 40, 30);
  header_->SetText(TavrelUI::Strings::Overview::Compare::Header());
}

void overviewCompare::Event_Update() {
  drawChart();
  Refresh();
  OmbrixContainer::Event_Update();
}

void overviewCompare::Paint(fw::Graphics& g) {
  if (filledGamut_) g.DrawPicture(filledGamut_, kChartLeft, kChartTop, kChartWidth, kChartHeight);
  OmbrixContainer::Paint(g);
}

void overviewCompare::drawChart() {
  const fw::Window* window = TrueWindow();
  const double scale = window ? std::max(1.0, window->ScaleFactor()) : 1.0;
  fw::Picture chart = fw::Picture::ForScale(kChartWidth, kChartHeight, scale);
  fw::Graphics& g = chart.GetGraphics();
  const double plotLeft = 40, plotTop = 10, plotWidth = kChartWidth - 60, plotHeight = kChartHeight - 40;
  auto at = [&](double x, double y) {
    return Point{plotLeft + x / kMaxX * plotWidth, plotTop + plotHeight - y / kMaxY * plotHeight};
  };
  auto path = [&](const std::vector<Point>& xy) {
    fw::GraphicsPath p;
    for (size_t i = 0; i < xy.size(); ++i) {
      const Point q = at(xy[i].x, xy[i].y);
      if (i == 0)
        p.MoveToPoint(q.x, q.y);
      else
        p.AddLineToPoint(q.x, q.y);
    }
    if (!xy.empty()) {
      const Point q = at(xy[0].x, xy[0].y);
      p.AddLineToPoint(q.x, q.y);
    }
    return p;
  };

  g.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
  g.FillRectangle(0, 0, kChartWidth, kChartHeight);
  // Axes with a tick every 0.1.
  g.SetDrawingColor(fw::ColorFromHex(0xC8C9C7));
  for (int i = 0; i <= 8; ++i) {
    const Point a = at(i / 10.0, 0), b = at(i / 10.0, kMaxY);
    g.DrawLine(a.x, a.y, b.x, b.y);
  }
  for (int i = 0; i <= 9; ++i) {
    const Point a = at(0, i / 10.0), b = at(kMaxX, i / 10.0);
    g.DrawLine(a.x, a.y, b.x, b.y);
  }
  g.SetDrawingColor(fw::ColorFromHex(0x53565A));
  g.SetFontName("Helvetica");
  g.SetFontSize(10);
  for (int i = 0; i <= 8; i += 2) {
    const Point a = at(i / 10.0, 0);
    g.DrawText(fw::Format(i / 10.0, "0.0"), a.x - 7, a.y + 16);
  }
  for (int i = 2; i <= 8; i += 2) {
    const Point a = at(0, i / 10.0);
    g.DrawText(fw::Format(i / 10.0, "0.0"), a.x - 24, a.y + 4);
  }

  std::vector<Point> locus;
  for (const auto& p : kLocus) locus.push_back({p[0], p[1]});
  g.SetDrawingColor(fw::ColorFromHex(0x010101));
  g.DrawPath(path(locus));

  // The display's primaries, as measured after the correction, else before.
  const plugins::Lumtra& display = Globals::gGamma;
  std::vector<Point> primaries(3);
  bool measured = !display.IsNil();
  if (measured) {
    plugins::XYZColor c[3];
    display.GetCorrectedRed(c[0]);
    display.GetCorrectedGreen(c[1]);
    display.GetCorrectedBlue(c[2]);
    for (int i = 0; i < 3 && measured; ++i) measured = Chromaticity(c[i], primaries[i]);
    if (!measured) {
      display.GetUncorrectedRed(c[0]);
      display.GetUncorrectedGreen(c[1]);
      display.GetUncorrectedBlue(c[2]);
      measured = true;
      for (int i = 0; i < 3 && measured; ++i) measured = Chromaticity(c[i], primaries[i]);
    }
  }
  if (measured) {
    g.SetDrawingColor(fw::ColorFromHex(0xD7172F));
    g.SetTransparency(60);
    g.FillPath(path(primaries));
    g.SetTransparency(0);
    g.DrawPath(path(primaries));
  }

  std::vector<Types::xyYColor> srgb(3);
  ColorSpaces::GetColorspaceSRGB_xyY(srgb);
  std::vector<Point> reference;
  for (const auto& p : srgb) reference.push_back({p.x, p.y});
  g.SetDrawingColor(fw::ColorFromHex(0x53565A));
  g.SetPenSize(2);
  g.DrawPath(path(reference));
  filledGamut_ = chart;
}
