// GraphCanvas's drawing: the cached picture and when it is drawn again; the
// drawing pass (bounds from the series, margins from the text metrics, the
// grid and tick marks by index, value labels, axis captions, zero lines,
// polylines, markers, legend, title and frame); the mapping of values to
// pixels in single precision; and the pointer tracking.
//
// Series values come from measurements, so the pass is written to survive
// bad ones: bounds are taken over finite values, a polyline breaks at a
// point that is not finite, and every position is held within +-1e6 pixels
// before it becomes an integer.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/text.h"
#include "linechart/GraphCanvas.h"

namespace {

constexpr char kChartFont[] = "Arial";
constexpr double kChartFontSize = 10;
constexpr fw::Color kGridColor = fw::ColorFromHex(0xCCCCCC);   // grid lines, crosshair
constexpr fw::Color kZeroColor = fw::ColorFromHex(0xDDDDDD);   // zero lines
constexpr fw::Color kFrameColor = fw::ColorFromHex(0x888888);  // outer frame, title shadow
constexpr fw::Color kWhite = fw::RGB(255, 255, 255);
constexpr fw::Color kBlack = fw::RGB(0, 0, 0);
// Turned this far (clockwise on screen) the y caption reads upward.
constexpr double kYCaptionRotation = 4.712385;
constexpr int kNodeSize = 6;
constexpr int kTickHalf = 2;
// Far beyond any control, and well inside the integer range.
constexpr double kPixelLimit = 1e6;

// A double in single precision; one beyond the single range becomes an
// infinity (the plain conversion would be undefined).
float Single(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// A position cut toward zero to a whole pixel, held within the limit; NaN
// gives `ifNaN`.
int Trunc(double v, int ifNaN = 0) {
  if (std::isnan(v)) return ifNaN;
  return static_cast<int>(std::trunc(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

// (value - lo) scaled to the span, in single precision. Equal bounds give
// scale 0: every value lies at the origin.
float Offset(float value, int span, float lo, float hi) {
  const float range = hi - lo;
  const float scale = range == 0 ? 0.0f : Single(static_cast<double>(span) / static_cast<double>(range));
  return (value - lo) * scale;
}

bool HasText(const std::string& text) { return !fw::Trim(text).empty(); }

// The bounds of the drawing pass, held in single precision; a series'
// value that is not finite (it has no finite point) leaves a bound alone.
void Seed(float& bound, double value) {
  if (std::isfinite(value)) bound = Single(value);
}
void Raise(float& bound, double value) {
  if (value > static_cast<double>(bound)) bound = Single(value);
}
void Lower(float& bound, double value) {
  if (value < static_cast<double>(bound)) bound = Single(value);
}

}  // namespace

int GraphCanvas::mapx(float value, int span, float lo, float hi, int origin) {
  return Trunc(static_cast<double>(origin) + static_cast<double>(Offset(value, span, lo, hi)), origin);
}

int GraphCanvas::mapy(float value, int span, float lo, float hi, int origin) {
  return Trunc(static_cast<double>(origin) - static_cast<double>(Offset(value, span, lo, hi)), origin);
}

std::string GraphCanvas::ValueText(int axis, double value, const std::string& pattern) {
  std::string text = Event_FormatValue(axis, value);
  return text.empty() ? fw::Format(value, pattern) : text;
}

// --- painting ----------------------------------------------------------------------------

void GraphCanvas::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  const int W = Width(), H = Height();
  if (buffer.IsNil() || W != buffer.Width() || H != buffer.Height()) {
    buffer = fw::Picture(W, H, 32);
    shouldRepaint = true;
  }
  if (shouldRepaint) {
    // A failing pass leaves the flag set, so the next paint draws again.
    repaint(buffer.GetGraphics());
    shouldRepaint = false;
  }
  g.DrawPicture(buffer, 0, 0);
  if (!trackMouse) return;
  g.SetDrawingColor(kGridColor);
  g.DrawLine(ox, 0, ox, g.Height());
  g.DrawLine(0, oy, g.Width(), oy);
  if (overNode) g.DrawPicture(overNode->composedLabel(), ox + 4, oy - g.FontAscent() - 3);
  if (onPaint) onPaint(g, areas);
}

void GraphCanvas::Event_MouseMove(int x, int y) {
  if (!trackMouse) return;
  overNode = nullptr;
  // Of overlapping markers the one made last wins.
  for (const auto& node : nodes)
    if (node->over(x, y)) overNode = node;
  ox = x;
  oy = y;
  Refresh();
}

void GraphCanvas::Event_MouseExit() {
  ox = oy = -1;
  Refresh();
}

// --- the drawing pass --------------------------------------------------------------------

void GraphCanvas::repaint(fw::Graphics& g) {
  g.SetFontSize(kChartFontSize);
  g.SetFontName(kChartFont);
  nodes.clear();
  g.ClearRectangle(0, 0, g.Width(), g.Height());
  const double W = Width(), H = Height();
  const double asc = g.FontAscent();

  if (!data.empty()) {
    const int64_t n = static_cast<int64_t>(data.size());
    float ymax = 0, ymin = 0, xmax = 0, xmin = 0;
    int64_t axes = 0;
    maxItems = 0;
    // Seeding stops at the first series with at most one point: the seed is
    // the last of the leading run of series that can be drawn.
    for (int64_t j = 0; j < n && SetAt(j).count() > 1; ++j) {
      const DataSet& s = SetAt(j);
      Seed(ymax, s.maxy());
      Seed(ymin, s.miny());
      Seed(xmax, s.maxx());
      Seed(xmin, s.minx());
      maxItems = s.count();
      axes = j;
    }
    float nw = Single(g.TextWidth(SetAt(0).name()));
    for (int64_t k = 0; k < n; ++k) {
      const DataSet& s = SetAt(k);
      if (s.count() > 1) {
        Raise(ymax, s.maxy());
        Lower(ymin, s.miny());
        Raise(xmax, s.maxx());
        Lower(xmin, s.minx());
        if (s.count() > maxItems) {
          maxItems = s.count();
          axes = k;
        }
      }
      Raise(nw, g.TextWidth(s.name()));
    }
    if (xmin == xmax) xmax = 2 * xmin;
    if (ymin == ymax) ymax = 2 * ymin;

    const double co = HasText(_xLabel) ? std::trunc(asc + 4) : 0;
    const double L = W - nw - 20, B = H - 2 * asc - 15 - co;
    for (int64_t i = 0; i < n; ++i) {
      const DataSet& s = SetAt(i);
      if (s.count() > 1) drawSet(s, g, ymin, ymax, xmin, xmax, maxItems, i == axes);
      if (_showCaptions) {
        const double row = B - asc * static_cast<double>(i);
        g.SetDrawingColor(s.getColor());
        g.FillOval(L + 3, row - 3, kNodeSize, kNodeSize);
        g.SetDrawingColor(kBlack);
        g.DrawOval(L + 3, row - 3, kNodeSize, kNodeSize);
        g.DrawText(s.name(), L + 12, row - 5 + asc);
      }
    }
    if (_showCaptions) {
      g.SetDrawingColor(kBlack);
      g.DrawRectangle(L, B - asc * static_cast<double>(n), nw + 15, asc * static_cast<double>(n) + 10);
    }
  }

  // A title of blanks still gets its box.
  if (!_graphName.empty()) {
    g.SetBold(true);
    const float tw = Single(g.TextWidth(_graphName));
    const double boldAsc = g.FontAscent();
    const double bx = W / 2 - tw / 2 - 5;
    g.SetDrawingColor(kFrameColor);
    g.FillRectangle(bx + 2, 5, tw + 10, boldAsc + 7);
    g.SetDrawingColor(kWhite);
    g.FillRectangle(bx, 3, tw + 10, boldAsc + 7);
    g.SetDrawingColor(kBlack);
    g.DrawRectangle(bx, 3, tw + 10, boldAsc + 7);
    g.DrawText(_graphName, W / 2 - tw / 2, boldAsc + 5);
    g.SetBold(false);
  }

  g.SetPenSize(2);
  g.SetDrawingColor(kFrameColor);
  g.DrawRectangle(0, 0, g.Width(), g.Height());
  g.SetPenSize(1);
}

void GraphCanvas::drawSet(const DataSet& s, fw::Graphics& g, bool drawAxes) {
  drawSet(s, g, s.miny(), s.maxy(), s.minx(), s.maxx(), s.count(), drawAxes);
}

void GraphCanvas::drawSet(const DataSet& s, fw::Graphics& g, double ymin, double ymax, double xmin, double xmax,
                          int64_t items, bool drawAxes) {
  const double W = Width(), H = Height();
  const double asc = g.FontAscent(), th = g.TextHeight();
  const int64_t N = s.count();
  const double n = static_cast<double>(std::max<int64_t>(items, 1));
  const double xh = HasText(_xLabel) ? std::trunc(th) : 0;
  const double lw = std::max(g.TextWidth(fw::Format(ymin, yTickLabelFormat)),
                             g.TextWidth(fw::Format(ymax, yTickLabelFormat)));
  const double mv = 3 * th, mh = 2 * th + lw;
  const int pw = Trunc(W - 2 * mh), ph = Trunc(H - 2 * mv);
  const int originX = Trunc(mh), originY = Trunc(H - mv);
  const float xlo = Single(xmin), xhi = Single(xmax), ylo = Single(ymin), yhi = Single(ymax);
  auto px = [&](double x) { return mapx(Single(x), pw, xlo, xhi, originX); };
  auto py = [&](double y) { return mapy(Single(y), ph, ylo, yhi, originY); };

  const double sx = (W - 2 * mh) / n, sy = (H - 2 * mv) / n;
  const double vx = (xmax - xmin) / n, vy = (ymax - ymin) / n;
  const int64_t divisor = std::max<int64_t>(tickMarks, 1);
  const int64_t k = std::max<int64_t>(static_cast<int64_t>(std::ceil(n / static_cast<double>(divisor))), 1);
  auto labelled = [&](int64_t i) { return i == N || i % k == 0; };

  if (drawAxes) {
    g.SetDrawingColor(_axisColor);
    g.DrawLine(mh, mv, mh, mv + ph);
    g.DrawLine(mh, mv + ph, mh + pw, mv + ph);
    if (HasText(_xLabel)) {
      g.SetDrawingColor(_labelColor);
      g.DrawText(_xLabel, W / 2 - g.TextWidth(_xLabel) / 2, H - asc);
    }
    if (HasText(_yLabel)) {
      // Centred on its anchor, on its baseline, turned about the anchor.
      const double ax = asc / 2 + 7, ay = H / 2;
      g.SaveState();
      g.SetDrawingColor(_labelColor);
      g.Rotate(kYCaptionRotation, ax, ay);
      g.DrawText(_yLabel, ax - g.TextWidth(_yLabel) / 2, ay);
      g.RestoreState();
    }
    double x = mh, y = H - mv;
    for (int64_t i = 0; i <= N; ++i, x += sx, y -= sy) {
      if (i == 0 || !labelled(i)) continue;
      g.SetDrawingColor(kGridColor);
      g.DrawLine(x, mv, x, mv + ph);
      g.DrawLine(mh, y, mh + pw, y);
    }
    x = mh;
    y = H - mv;
    double X = xmin, Y = ymin;
    for (int64_t i = 0; i <= N; ++i, x += sx, y -= sy, X += vx, Y += vy) {
      g.SetDrawingColor(_axisColor);
      g.DrawLine(x, mv + ph - kTickHalf, x, mv + ph + kTickHalf);
      g.DrawLine(mh - kTickHalf, y, mh + kTickHalf, y);
      if (!labelled(i)) continue;
      const std::string xText = ValueText(0, X, xTickLabelFormat);
      g.DrawText(xText, x - g.TextWidth(xText) / 2, (H - mv) + th + 2);
      const std::string yText = ValueText(1, Y, yTickLabelFormat);
      g.DrawText(yText, mh - g.TextWidth(yText) - 2, y + asc / 2);
    }
  }

  if (_showZero) {
    g.SetDrawingColor(kZeroColor);
    const int y0 = py(0);
    g.DrawLine(mh, y0, W, y0);
    const int x0 = px(0);
    g.DrawLine(x0, 0, x0, H - 2 * asc - xh);
  }

  if (!s.Visible()) return;
  bool joined = false;  // whether the previous point was drawn
  int lastX = 0, lastY = 0;
  for (int64_t i = 0; i < N; ++i) {
    const double x = s.xvalue(i), y = s.yvalue(i);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      joined = false;
      continue;
    }
    const int pxi = px(x), pyi = py(y);
    g.SetDrawingColor(s.getColor());
    if (joined) g.DrawLine(lastX, lastY, pxi, pyi);
    if (showNodes) {
      const std::string yText = ValueText(1, y, yTickLabelFormat);
      const std::string xText = ValueText(0, x, xTickLabelFormat);
      auto node = std::make_shared<GraphNode>(xText, yText, pxi - kNodeSize / 2, pyi - kNodeSize / 2, kNodeSize,
                                              s.getColor());
      nodes.push_back(node);
      node->paint(g);
    }
    lastX = pxi;
    lastY = pyi;
    joined = true;
  }
}
