// Drawing a laid-out chart through the framework's graphics, back to
// front: the drop shadow and background, texts behind the chart (negative
// z-order), the plot area with its picture, grid and layers, the axes,
// the tables, and the remaining texts.
#include <algorithm>
#include <cmath>

#include "charts/xychart.h"
#include "fw/exceptions.h"
#include "fw/graphics.h"

namespace charts {
namespace {

// The palette's colours for data drawn without a colour of its own.
constexpr ColorCode kDataColors[] = {0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00, 0xFF66FF, 0x99FFFF, 0xFFCC33, 0xCCCCCC};
constexpr int kTickLength = 3;
constexpr int kLabelGap = 2;
constexpr double kBarShare = 0.8;  // of a category's band

ColorCode DataColor(size_t i) { return kDataColors[i % std::size(kDataColors)]; }

bool Fill(fw::Graphics& g, ColorCode code, double left, double top, double width, double height) {
  if (code == kDefaultColor || IsTransparent(code) || width <= 0 || height <= 0) return false;
  g.SetDrawingColor(ToColor(code));
  g.FillRectangle(left, top, width, height);
  return true;
}

void Frame(fw::Graphics& g, ColorCode code, double left, double top, double width, double height) {
  if (code == kDefaultColor || IsTransparent(code) || width <= 0 || height <= 0) return;
  g.SetDrawingColor(ToColor(code));
  g.SetPenSize(1);
  g.DrawRectangle(left, top, width, height);
}

fw::Color Shade(fw::Color c, double factor) {
  auto f = [&](uint8_t v) {
    const double x = factor >= 0 ? v + (255 - v) * factor : v * (1 + factor);
    return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L));
  };
  return fw::RGB(f(c.red), f(c.green), f(c.blue), c.alpha);
}

// A box with a bevel of `raised` pixels: lighter top and left, darker bottom and right.
void DrawBox(fw::Graphics& g, const Background& b, double left, double top, double width, double height) {
  if (!Fill(g, b.color, left, top, width, height)) return Frame(g, b.edge, left, top, width, height);
  if (b.raised > 0) {
    const fw::Color base = ToColor(b.color);
    const double r = std::min<double>(b.raised, std::min(width, height) / 2);
    g.SetDrawingColor(Shade(base, 0.5));
    g.FillRectangle(left, top, width, r);
    g.FillRectangle(left, top, r, height);
    g.SetDrawingColor(Shade(base, -0.3));
    g.FillRectangle(left, top + height - r, width, r);
    g.FillRectangle(left + width - r, top, r, height);
  }
  Frame(g, b.edge, left, top, width, height);
}

// The text of a style inside the box, placed by its alignment, within the margins.
void DrawTextIn(fw::Graphics& g, const BoxStyle& s, const std::string& defaultFont, int alignment, double left,
                double top, double width, double height) {
  const std::string text = s.text.value.value_or("");
  if (text.empty()) return;
  const ColorCode colour = s.fontColor.value.value_or(kTextColor);
  if (IsTransparent(colour)) return;
  const fw::Font font = ResolveFont(s.font.value.value_or(defaultFont), s.fontSize.value.value_or(8));
  const Margins m = s.margins.value.value_or(Margins{});
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const std::vector<std::string> lines = fw::LayOutTextLines(metrics, font, text, 0, false);
  const double lineHeight = metrics.LineHeight(font), ascent = metrics.Ascent(font);
  const double block = lineHeight * static_cast<double>(lines.size());
  const double innerLeft = left + m.left, innerTop = top + m.top;
  const double innerWidth = width - m.left - m.right, innerHeight = height - m.top - m.bottom;
  const int col = (alignment - 1) % 3, row = alignment >= 7 ? 0 : alignment >= 4 ? 1 : 2;
  double y = innerTop + (row == 0 ? 0 : row == 1 ? (innerHeight - block) / 2 : innerHeight - block);
  g.SetTextFont(font);
  g.SetDrawingColor(ToColor(colour));
  for (const std::string& line : lines) {
    const double w = metrics.TextWidth(line, font);
    const double x = innerLeft + (col == 0 ? 0 : col == 1 ? (innerWidth - w) / 2 : innerWidth - w);
    g.DrawText(line, x, y + ascent);
    y += lineHeight;
  }
}

void DrawTextBox(fw::Graphics& g, const TextBox& box, const std::string& defaultFont) {
  const BoxStyle& s = box.style();
  const double left = box.getLeftX(), top = box.getTopY(), width = box.getWidth(), height = box.getHeight();
  if (s.background.value) DrawBox(g, *s.background.value, left, top, width, height);
  DrawTextIn(g, s, defaultFont, s.alignment.value.value_or(kTopLeft), left, top, width, height);
}

void DrawTable(fw::Graphics& g, MLTable& table) {
  table.layout();
  const int left = table.left(), top = table.top();
  for (int r = 0; r < table.getRowCount(); ++r)
    for (int c = 0; c < table.getColCount(); ++c) {
      const BoxStyle s = table.EffectiveStyle(c, r);
      const double x = left + table.colLeft(c), y = top + table.rowTop(r);
      const double w = table.getColWidth(c), h = table.getRowHeight(r);
      // Edges of neighbouring cells share their line: each frame reaches one
      // pixel into the next cell (and past the table's last row and column).
      if (s.background.value) DrawBox(g, *s.background.value, x, y, w + 1, h + 1);
      BoxStyle withMargins = s;
      if (!withMargins.margins.value) withMargins.margins.value = kCellMargins;
      DrawTextIn(g, withMargins, table.defaultFont(), s.alignment.value.value_or(kCenter), x, y, w, h);
    }
}

// The picture file of the plot area, or nil when it cannot be read.
fw::Picture LoadBackground(const std::string& file) {
  if (file.empty()) return {};
  try {
    return fw::Picture::Open(fw::FolderItem(file));
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

void DrawPlotBackground(fw::Graphics& g, const PlotArea& area) {
  const double left = area.getLeftX(), top = area.getTopY(), width = area.getWidth(), height = area.getHeight();
  Fill(g, area.background(), left, top, width, height);
  fw::Picture picture = LoadBackground(area.backgroundFile());
  if (picture.IsNil()) return;
  const double w = picture.Width(), h = picture.Height();
  const int a = area.backgroundAlignment();
  const int col = (a - 1) % 3, row = a >= 7 ? 0 : a >= 4 ? 1 : 2;
  const double x = left + (col == 0 ? 0 : col == 1 ? (width - w) / 2 : width - w);
  const double y = top + (row == 0 ? 0 : row == 1 ? (height - h) / 2 : height - h);
  g.SaveState();
  g.ClipToRectangle(left, top, width, height);
  g.DrawPicture(picture, std::round(x), std::round(y), w, h);
  g.RestoreState();
}

// Which side of the plot area an axis is drawn on.
enum class Side { Left, Right, Top, Bottom };

Side SideOf(const XYChart& chart, bool isX) {
  if (isX) return chart.swapped() ? Side::Left : Side::Bottom;
  if (chart.swapped()) return chart.yAxisOnRight() ? Side::Top : Side::Bottom;
  return chart.yAxisOnRight() ? Side::Right : Side::Left;
}

// The pixel along the axis' own direction of a value.
double Along(const XYChart& chart, bool isX, double value) {
  const auto p = isX ? chart.pixelOf(value, 0) : chart.pixelOf(0, value);
  const bool vertical = isX == chart.swapped();
  return vertical ? p.second : p.first;
}

void DrawGrid(fw::Graphics& g, XYChart& chart) {
  const PlotArea& area = chart.getPlotArea();
  const double left = area.getLeftX(), top = area.getTopY(), width = area.getWidth(), height = area.getHeight();
  for (bool isX : {false, true}) {
    const ColorCode colour = isX ? area.verticalGrid() : area.horizontalGrid();
    if (colour == kDefaultColor || IsTransparent(colour)) continue;
    Axis& axis = isX ? chart.xAxis() : chart.yAxis();
    if (axis.isCategory()) continue;
    g.SetDrawingColor(ToColor(colour));
    const bool vertical = isX == chart.swapped();
    for (const auto& [value, text] : axis.ScaleLabels()) {
      const double p = std::floor(Along(chart, isX, value));
      if (vertical && p >= top && p < top + height) g.FillRectangle(left, p, width, 1);
      if (!vertical && p >= left && p < left + width) g.FillRectangle(p, top, 1, height);
    }
  }
}

void DrawLineLayer(fw::Graphics& g, XYChart& chart, const LineLayer& layer, size_t index) {
  if (layer.lineWidth() <= 0) return;
  const ColorCode colour = layer.color() == kDefaultColor ? DataColor(index) : layer.color();
  if (IsTransparent(colour)) return;
  fw::GraphicsPath path;
  bool open = false;
  size_t segments = 0;
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), y = layer.yData()[i];
    if (!std::isfinite(x) || !std::isfinite(y)) {
      open = false;  // a gap, never a coordinate
      continue;
    }
    const auto [px, py] = chart.pixelOf(x, y);
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > 1e6 || std::abs(py) > 1e6) {
      open = false;
      continue;
    }
    if (open) {
      path.AddLineToPoint(px, py);
      ++segments;
    } else {
      path.MoveToPoint(px, py);
    }
    open = true;
  }
  if (segments == 0) return;
  g.SetDrawingColor(ToColor(colour));
  g.SetPenSize(layer.lineWidth());
  g.DrawPath(path);
}

void DrawBarLayer(fw::Graphics& g, XYChart& chart, const BarLayer& layer) {
  const Axis& y = chart.yAxis();
  const double base = std::clamp(0.0, std::min(y.lower(), y.upper()), std::max(y.lower(), y.upper()));
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), v = layer.yData()[i];
    if (!std::isfinite(x) || !std::isfinite(v)) continue;
    const ColorCode colour = layer.colorOf(i) == kDefaultColor ? DataColor(0) : layer.colorOf(i);
    const auto [start, end] = chart.bandOf(x);
    const double thickness = (end - start) * kBarShare, from = (start + end - thickness) / 2;
    const auto p0 = chart.pixelOf(x, base), p1 = chart.pixelOf(x, v);
    if (chart.swapped())
      Fill(g, colour, std::min(p0.first, p1.first), from, std::abs(p1.first - p0.first), thickness);
    else
      Fill(g, colour, from, std::min(p0.second, p1.second), thickness, std::abs(p1.second - p0.second));
  }
}

void DrawAxis(fw::Graphics& g, XYChart& chart, bool isX) {
  Axis& axis = isX ? chart.xAxis() : chart.yAxis();
  const PlotArea& area = chart.getPlotArea();
  const double left = area.getLeftX(), top = area.getTopY(), width = area.getWidth(), height = area.getHeight();
  const Side side = SideOf(chart, isX);
  const int w = axis.width();
  if (w > 0 && !IsTransparent(axis.axisColor())) {
    g.SetDrawingColor(ToColor(axis.axisColor()));
    switch (side) {
      case Side::Left: g.FillRectangle(left - w, top, w, height); break;
      case Side::Right: g.FillRectangle(left + width, top, w, height); break;
      case Side::Top: g.FillRectangle(left, top - w, width, w); break;
      case Side::Bottom: g.FillRectangle(left, top + height, width, w); break;
    }
  }
  const bool drawTicks = axis.tickWidth() > 0 && !IsTransparent(axis.tickColor());
  const bool drawLabels = !axis.labelTable() && !IsTransparent(axis.labelColor());
  const BoxStyle& ls = axis.labelStyle().style();
  const fw::Font font = ResolveFont(ls.font.value.value_or(chart.defaultFont()), ls.fontSize.value.value_or(8));
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const double gap = w + (drawTicks ? kTickLength : 0) + kLabelGap + axis.labelOffset();
  for (const auto& [value, text] : axis.ScaleLabels()) {
    const double p = std::floor(Along(chart, isX, value));
    if (drawTicks) {
      g.SetDrawingColor(ToColor(axis.tickColor()));
      const double t = axis.tickWidth();
      switch (side) {
        case Side::Left: g.FillRectangle(left - w - kTickLength, p, kTickLength, t); break;
        case Side::Right: g.FillRectangle(left + width + w, p, kTickLength, t); break;
        case Side::Top: g.FillRectangle(p, top - w - kTickLength, t, kTickLength); break;
        case Side::Bottom: g.FillRectangle(p, top + height + w, t, kTickLength); break;
      }
    }
    if (!drawLabels || text.empty()) continue;
    const double tw = metrics.TextWidth(text, font), ascent = metrics.Ascent(font);
    const double lh = metrics.LineHeight(font);
    double x = 0, baseline = 0;
    switch (side) {
      case Side::Left: x = left - gap - tw; baseline = p - lh / 2 + ascent; break;
      case Side::Right: x = left + width + gap; baseline = p - lh / 2 + ascent; break;
      case Side::Top: x = p - tw / 2; baseline = top - gap - lh + ascent; break;
      case Side::Bottom: x = p - tw / 2; baseline = top + height + gap + ascent; break;
    }
    g.SetTextFont(font);
    g.SetDrawingColor(ToColor(axis.labelColor()));
    g.DrawText(text, x, baseline);
  }
}

}  // namespace

void RenderChart(XYChart& chart, fw::Graphics& g) {
  g.SaveState();
  const double width = chart.getWidth(), height = chart.getHeight();
  double boxWidth = width, boxHeight = height;
  if (const auto& shadow = chart.dropShadow(); shadow && !IsTransparent(shadow->color)) {
    boxWidth = width - std::max(0, shadow->offsetX);
    boxHeight = height - std::max(0, shadow->offsetY);
    g.SetShadowBrush(fw::ShadowBrush{static_cast<double>(shadow->offsetX), static_cast<double>(shadow->offsetY),
                                     ToColor(shadow->color), static_cast<double>(shadow->blur)});
    const ColorCode bg = IsTransparent(chart.background()) ? shadow->color : chart.background();
    Fill(g, bg, 0, 0, boxWidth, boxHeight);
    g.SetShadowBrush(std::nullopt);
  }
  DrawBox(g, Background{chart.background(), chart.edge(), chart.raised()}, 0, 0, boxWidth, boxHeight);

  std::vector<const TextBox*> texts;
  for (const auto& t : chart.texts()) texts.push_back(t.get());
  std::stable_sort(texts.begin(), texts.end(), [](const TextBox* a, const TextBox* b) { return a->zOrder() < b->zOrder(); });
  auto firstFront = std::find_if(texts.begin(), texts.end(), [](const TextBox* t) { return t->zOrder() >= 0; });
  for (auto it = texts.begin(); it != firstFront; ++it) DrawTextBox(g, **it, chart.defaultFont());

  const PlotArea& area = chart.getPlotArea();
  DrawPlotBackground(g, area);
  DrawGrid(g, chart);
  g.SaveState();
  g.ClipToRectangle(area.getLeftX(), area.getTopY(), area.getWidth(), area.getHeight());
  for (size_t i = 0; i < chart.layers().size(); ++i) {
    const Layer& layer = *chart.layers()[i];
    if (layer.kind() == Layer::Kind::Line) DrawLineLayer(g, chart, static_cast<const LineLayer&>(layer), i);
    else DrawBarLayer(g, chart, static_cast<const BarLayer&>(layer));
  }
  g.RestoreState();
  Frame(g, area.edge(), area.getLeftX(), area.getTopY(), area.getWidth(), area.getHeight());
  DrawAxis(g, chart, true);
  DrawAxis(g, chart, false);
  for (Axis* axis : {&chart.xAxis(), &chart.yAxis()})
    if (axis->labelTable()) DrawTable(g, *axis->labelTable());
  for (const auto& t : chart.tables()) DrawTable(g, *t);
  for (auto it = firstFront; it != texts.end(); ++it) DrawTextBox(g, **it, chart.defaultFont());
  g.RestoreState();
}

fw::Picture XYChart::makeChartPicture() {
  layout();
  fw::Picture picture(width_, height_, 32);
  RenderChart(*this, picture.GetGraphics());
  return picture;
}

}  // namespace charts
