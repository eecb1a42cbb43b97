/*
 * Draws the pieces of a CIE 1931 xy chart: the background, gamut triangles and primary markers.
 * ForFactor picks a whole-number scale, and PlotArea::At turns it into the pixel rectangle that
 * NewChart and Triangle share. Markers go through ScaleXY instead, which works in unscaled pixels.
 * Missing pictures leave gaps in the chart rather than stopping it.
 */
#include "colour/gamut_chart.h"

#include <cmath>
#include <exception>
#include <limits>

namespace GamutChart {

namespace {

constexpr double kPlotLeft = 39, kPlotTop = 16, kPlotWidth = 327, kPlotHeight = 367;
constexpr double kMaxX = 0.8, kMaxY = 0.9;
constexpr double kLineWidth = 2;  // pixels, at every scale

// A marker picture at the chart's scale, nil when it is not installed.
fw::Picture Marker(const char* name, int64_t s) {
  try {
    const fw::Picture picture = fw::PictureOpenFromApp(name);
    if (!picture) return picture;
    return picture.BestRepresentation(picture.Width(), picture.Height(), static_cast<double>(s));
  } catch (const std::exception&) {
    // A failed load counts as a missing picture, so Markers leaves out this one and still draws
    // the others.
    return fw::Picture();
  }
}

fw::Picture Background(const std::optional<fw::FolderItem>& resources, const char* file) {
  if (!resources) return fw::Picture();
  try {
    return fw::Picture::Open(resources->Child(file));
  } catch (const std::exception&) {
    return fw::Picture();
  }
}

}  // namespace

// The scale changes at 1.75 and 3, so a factor of 1.5 gives 1, 2.5 gives 2 and anything from 3 up
// gives 3.
Scale ForFactor(double factor) {
  if (factor < 1.75) return {1, "CIE_Chart_light.png"};
  if (factor < 3) return {2, "CIE_Chart_light@2x.png"};
  return {3, "CIE_Chart_light@3x.png"};
}

// At scale 2 the area starts at (77, 33) and measures 654 by 734 pixels; only scale 1 has no extra
// pixel at the top.
PlotArea PlotArea::At(int64_t s) {
  const double t = s == 1 ? 0 : 1;
  return {kPlotLeft * s - 1, kPlotTop * s + t, kPlotWidth * s, kPlotHeight * s};
}

double PlotArea::X(double x) const { return left + x * width / kMaxX; }
// Pixel rows grow downwards, so y is flipped: 0.9 falls on the top edge and 0 on the bottom one.
double PlotArea::Y(double y) const { return top + (kMaxY - y) * height / kMaxY; }

fw::Picture NewChart(int width, int height, const Scale& scale, const std::optional<fw::FolderItem>& resources,
                     fw::Color ground) {
  const int s = static_cast<int>(scale.s);
  const PlotArea plot = PlotArea::At(scale.s);
  fw::Picture chart(width * s, height * s);
  fw::Graphics& g = chart.GetGraphics();
  g.SetDrawingColor(ground);
  // The ground is painted first and remains the whole chart when no background picture loads.
  g.FillRectangle(0, 0, chart.Width(), chart.Height());
  if (const fw::Picture background = Background(resources, scale.background)) {
    g.SaveState();
    // The background is centred at its own size, not stretched; the clip cuts off what reaches
    // past the plot, and restoring the state lifts it for later drawing.
    g.ClipToRectangle(plot.left, plot.top, plot.width, plot.height);
    g.DrawPicture(background, plot.left + (plot.width - background.Width()) / 2,
                  plot.top + (plot.height - background.Height()) / 2, background.Width(), background.Height());
    g.RestoreState();
  }
  return chart;
}

void Triangle(fw::Graphics& g, const PlotArea& plot, const Types::xyColor& r, const Types::xyColor& gr,
              const Types::xyColor& b, fw::Color colour) {
  // Wide spaces reach past the diagram: their sides end at its edges rather
  // than run over the labels and controls around it.
  g.SaveState();
  g.ClipToRectangle(plot.left, plot.top, plot.width, plot.height);
  g.SetDrawingColor(colour);
  g.SetPenSize(kLineWidth);
  g.DrawLine(plot.X(r.x), plot.Y(r.y), plot.X(gr.x), plot.Y(gr.y));
  g.DrawLine(plot.X(r.x), plot.Y(r.y), plot.X(b.x), plot.Y(b.y));
  g.DrawLine(plot.X(gr.x), plot.Y(gr.y), plot.X(b.x), plot.Y(b.y));
  g.RestoreState();
}

Types::xyColor XYZToxy(const XYZColor& color) {
  const double sum = color.X + color.Y + color.Z;
  if (sum == 0) return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  return {color.X / sum, color.Y / sum};
}

XYZColor ScaleXY(const Types::xyColor& xy) {
  constexpr double k = 367 / 0.9;
  // The scales are 327 / 0.8 and 367 / 0.9 pixels per unit, the plot at scale 1. (0.3, 0.3) gives
  // about (161.6, 260.7). X starts at 39, one pixel right of PlotArea's left edge at that scale.
  return {408.75 * xy.x + 39, (k * (1 - xy.y) - k * (1 - 0.9)) + 16, 0};
}

std::optional<std::array<Types::xyColor, 3>> Chromaticities(const XYZColor& red, const XYZColor& green,
                                                            const XYZColor& blue) {
  std::array<Types::xyColor, 3> xy{XYZToxy(red), XYZToxy(green), XYZToxy(blue)};
  // One bad primary rejects all three, since a triangle needs every corner; a black primary
  // arrives here as not-a-number from XYZToxy.
  for (const Types::xyColor& c : xy)
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return std::nullopt;
  return xy;
}

void Markers(fw::Graphics& g, int64_t s, const std::array<Types::xyColor, 3>& primaries) {
  const char* names[3] = {"Red_Primary", "Green_Primary", "Blue_Primary"};
  const double offsets[3] = {0, 3, 2};
  for (int m = 0; m < 3; ++m) {
    const fw::Picture marker = Marker(names[m], s);
    if (!marker) continue;
    const XYZColor at = ScaleXY(primaries[m]);
    const double w = marker.Width(), h = marker.Height();
    // The point is multiplied by s and the marker centred on it; the offsets are added afterwards,
    // so they stay the same number of pixels at every scale.
    const double left = at.X * static_cast<double>(s) - w / 2 + offsets[m];
    const double top = at.Y * static_cast<double>(s) - h / 2 + offsets[m];
    if (!std::isfinite(left) || !std::isfinite(top)) continue;
    g.DrawPicture(marker, left, top, w, h);
  }
}

std::string WithPercent(std::string text, int64_t percent) {
  const size_t at = text.find("{P}");
  // Replaces only the first {P}, whose length is the 3: "{P} %" with 97 becomes "97 %". Text
  // without it comes back unchanged.
  if (at != std::string::npos) text.replace(at, 3, std::to_string(percent));
  return text;
}

}  // namespace GamutChart
