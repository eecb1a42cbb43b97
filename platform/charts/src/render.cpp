// Drawing a laid-out chart through the framework's graphics, back to
// front: the drop shadow and background, texts behind the chart (negative
// z-order), the plot area with its picture, grid and layers, the axes,
// the tables, and the remaining texts.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>

#include "charts/xychart.h"
#include "fw/exceptions.h"
#include "fw/graphics.h"

namespace charts {
namespace {

// Turns a chart whose positions are already laid out into drawing calls. makeChartPicture runs the
// layout, creates the picture and hands its graphics to RenderChart, which calls the helpers in
// painting order. The helpers convert data to pixels through the chart's pixelOf, and the contour
// map goes the other way through dataOf. They share one graphics object, so they set the colour,
// pen or font they need before drawing, and changes of clip or rotation are enclosed in SaveState
// and RestoreState. Style values that were not set get their fallback where they are used.
constexpr int kLabelGap = 2;
constexpr double kBarShare = 0.8;  // of a category's band

ColorCode DataColor(size_t i) { return PaletteDataColor(i); }

// Reports whether anything was painted, which DrawBox uses to decide on the bevel. kDefaultColor
// paints nothing here, so a caller that wants a palette colour instead must resolve it first.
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

// A positive factor moves each channel towards white, a negative one towards black: 100 becomes
// 178 at 0.5 and 70 at -0.3. Alpha is kept.
fw::Color Shade(fw::Color c, double factor) {
  auto f = [&](uint8_t v) {
    const double x = factor >= 0 ? v + (255 - v) * factor : v * (1 + factor);
    return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L));
  };
  return fw::RGB(f(c.red), f(c.green), f(c.blue), c.alpha);
}

// A box with a bevel of `raised` pixels: lighter top and left, darker bottom and right.
void DrawBox(fw::Graphics& g, const Background& b, double left, double top, double width, double height) {
  // Without a fill there is no base colour to shade, so the bevel is left out and the edge alone
  // is drawn.
  if (!Fill(g, b.color, left, top, width, height)) return Frame(g, b.edge, left, top, width, height);
  if (b.raised > 0) {
    const fw::Color base = ToColor(b.color);
    // The bevel takes at most half the shorter side, so opposite strips never cross: 8 pixels in a
    // box 10 high become 5.
    const double r = std::min<double>(b.raised, std::min(width, height) / 2);
    g.SetDrawingColor(Shade(base, 0.5));
    g.FillRectangle(left, top, width, r);
    g.FillRectangle(left, top, r, height);
    // The dark strips come second and therefore own the corners they share with the light ones.
    g.SetDrawingColor(Shade(base, -0.3));
    g.FillRectangle(left, top + height - r, width, r);
    g.FillRectangle(left + width - r, top, r, height);
  }
  // The edge goes last, or the bevel would cover it.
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
  // Alignments follow a numeric keypad: 1 to 3 are the bottom row, 4 to 6 the middle, 7 to 9 the
  // top. 8 gives column 1 and row 0, the top centre.
  const int col = (alignment - 1) % 3, row = alignment >= 7 ? 0 : alignment >= 4 ? 1 : 2;
  // The lines are placed vertically as one block, then each is aligned horizontally by its own
  // width. Nothing clips here: a block taller than the box sticks out above when bottom-aligned
  // and at both ends when centred.
  double y = innerTop + (row == 0 ? 0 : row == 1 ? (innerHeight - block) / 2 : innerHeight - block);
  g.SetTextFont(font);
  g.SetDrawingColor(ToColor(colour));
  for (const std::string& line : lines) {
    const double w = metrics.TextWidth(line, font);
    const double x = innerLeft + (col == 0 ? 0 : col == 1 ? (innerWidth - w) / 2 : innerWidth - w);
    // DrawText takes the baseline, so the ascent is added to the top of the line.
    g.DrawText(line, x, y + ascent);
    y += lineHeight;
  }
}

void DrawTextBox(fw::Graphics& g, const TextBox& box, const std::string& defaultFont) {
  const BoxStyle& s = box.style();
  const double left = box.getLeftX(), top = box.getTopY(), width = box.getWidth(), height = box.getHeight();
  // The background has to precede the text, which would otherwise be painted over.
  if (s.background.value) DrawBox(g, *s.background.value, left, top, width, height);
  DrawTextIn(g, s, defaultFont, s.alignment.value.value_or(kTopLeft), left, top, width, height);
}

void DrawTable(fw::Graphics& g, MLTable& table) {
  // The laid-out sizes and position read below come from this call, so it must run first.
  table.layout();
  const std::vector<int>& widths = table.laidOutColWidths();
  const std::vector<int>& heights = table.laidOutRowHeights();
  double y = table.laidOutTop();
  // y advances before r does, so the height added is that of the row just drawn; the column loop
  // works the same way.
  for (int r = 0; r < table.getRowCount(); y += heights[static_cast<size_t>(r)], ++r) {
    double x = table.laidOutLeft();
    for (int c = 0; c < table.getColCount(); x += widths[static_cast<size_t>(c)], ++c) {
      const BoxStyle s = table.EffectiveStyle(c, r);
      const double w = widths[static_cast<size_t>(c)], h = heights[static_cast<size_t>(r)];
      // Edges of neighbouring cells share their line: each frame reaches one
      // pixel into the next cell (and past the table's last row and column).
      if (s.background.value) DrawBox(g, *s.background.value, x, y, w + 1, h + 1);
      BoxStyle withMargins = s;
      // The default margins apply only where the effective style sets none; margins set
      // explicitly, even to zero, are kept.
      if (!withMargins.margins.value) withMargins.margins.value = kCellMargins;
      DrawTextIn(g, withMargins, table.defaultFont(), s.alignment.value.value_or(kCenter), x, y, w, h);
    }
  }
}

// The picture file of the plot area, or nil when it cannot be read.
fw::Picture LoadBackground(const std::string& file) {
  // An empty name means that no picture is wanted, so no file is touched.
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
  // A picture larger than the area gets a negative offset: 400 pixels centred in 300 start 50
  // pixels left of the area.
  const double x = left + (col == 0 ? 0 : col == 1 ? (width - w) / 2 : width - w);
  const double y = top + (row == 0 ? 0 : row == 1 ? (height - h) / 2 : height - h);
  g.SaveState();
  // The clip cuts off what such a picture has outside the plot area; restoring the state ends it
  // before the grid is drawn.
  g.ClipToRectangle(left, top, width, height);
  // Centring an odd difference gives a half pixel; rounding puts the picture on whole ones.
  g.DrawPicture(picture, std::round(x), std::round(y), w, h);
  g.RestoreState();
}

// Which side of the plot area an axis is drawn on.
enum class Side { Left, Right, Top, Bottom };

Side SideOf(const XYChart& chart, bool isX) {
  // Swapping turns the chart on its side: x moves to the left and y to the bottom. An y axis "on
  // the right" then stands at the top.
  if (isX) return chart.swapped() ? Side::Left : Side::Bottom;
  if (chart.swapped()) return chart.yAxisOnRight() ? Side::Top : Side::Bottom;
  return chart.yAxisOnRight() ? Side::Right : Side::Left;
}

// The pixel along the axis' own direction of a value.
double Along(const XYChart& chart, bool isX, double value) {
  // The other coordinate is a mere placeholder, since just the pixel along this axis is returned.
  const auto p = isX ? chart.pixelOf(value, 0) : chart.pixelOf(0, value);
  // True for x on a swapped chart and for y on an unswapped one, the two cases of an axis running
  // up and down.
  const bool vertical = isX == chart.swapped();
  return vertical ? p.second : p.first;
}

void DrawGrid(fw::Graphics& g, XYChart& chart) {
  const PlotArea& area = chart.getPlotArea();
  const double left = area.getLeftX(), top = area.getTopY(), width = area.getWidth(), height = area.getHeight();
  for (bool isX : {false, true}) {
    // The colour belongs to the axis, not to the direction on screen: on a swapped chart the x
    // axis still uses verticalGrid, though its lines then run across.
    const ColorCode colour = isX ? area.verticalGrid() : area.horizontalGrid();
    if (colour == kDefaultColor || IsTransparent(colour)) continue;
    Axis& axis = isX ? chart.xAxis() : chart.yAxis();
    if (axis.isCategory()) continue;
    g.SetDrawingColor(ToColor(colour));
    const bool vertical = isX == chart.swapped();
    for (const auto& [value, text] : axis.ScaleLabels()) {
      // Rounding down makes the one-pixel line fill a single row or column instead of straddling
      // two.
      const double p = std::floor(Along(chart, isX, value));
      // Grid lines are filled rectangles limited by this range test, because the grid may be drawn
      // before the clip is set. A line exactly on the far edge is left out.
      if (vertical && p >= top && p < top + height) g.FillRectangle(left, p, width, 1);
      if (!vertical && p >= left && p < left + width) g.FillRectangle(p, top, 1, height);
    }
  }
}

void DrawLineLayer(fw::Graphics& g, XYChart& chart, const LineLayer& layer, size_t index) {
  // A width of 0 hides the line alone; RenderChart still draws the layer's symbols.
  if (layer.lineWidth() <= 0) return;
  const ColorCode colour = layer.color() == kDefaultColor ? DataColor(index) : layer.color();
  if (IsTransparent(colour)) return;
  fw::GraphicsPath path;
  // True while the last point was usable, so the next one is joined to it; otherwise the next one
  // starts a new piece.
  bool open = false;
  // Counts joined pairs: y values 1, 2, NaN, 4 make one segment, and the last point stands alone
  // without a line.
  size_t segments = 0;
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), y = layer.yData()[i];
    if (!std::isfinite(x) || !std::isfinite(y)) {
      open = false;  // a gap, never a coordinate
      continue;
    }
    const auto [px, py] = chart.pixelOf(x, y);
    // A pixel position that is not finite or lies more than a million pixels out cuts the line
    // just as a missing value does.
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
  // Isolated points leave nothing but moves in the path, so there is nothing to stroke.
  if (segments == 0) return;
  g.SetDrawingColor(ToColor(colour));
  g.SetPenSize(layer.lineWidth());
  g.DrawPath(path);
}

void DrawBarLayer(fw::Graphics& g, XYChart& chart, const BarLayer& layer) {
  const Axis& y = chart.yAxis();
  // Bars start at zero when the scale contains it, otherwise at the nearest bound: 10 on a scale
  // from 10 to 50, -10 on one from -50 to -10. Minimum and maximum allow for a reversed axis.
  const double base = std::clamp(0.0, std::min(y.lower(), y.upper()), std::max(y.lower(), y.upper()));
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), v = layer.yData()[i];
    if (!std::isfinite(x) || !std::isfinite(v)) continue;
    // Bars without a colour of their own all take the first palette colour, whatever the layer's
    // position.
    const ColorCode colour = layer.colorOf(i) == kDefaultColor ? DataColor(0) : layer.colorOf(i);
    const auto [start, end] = chart.bandOf(x);
    // The bar is centred in its band: a band from 100 to 150 gives a thickness of 40 starting at
    // 105.
    const double thickness = (end - start) * kBarShare, from = (start + end - thickness) / 2;
    // The value may lie on either side of the base, so the smaller pixel and the absolute distance
    // are passed on; Fill rejects negative sizes. A value equal to the base paints nothing.
    const auto p0 = chart.pixelOf(x, base), p1 = chart.pixelOf(x, v);
    if (chart.swapped())
      Fill(g, colour, std::min(p0.first, p1.first), from, std::abs(p1.first - p0.first), thickness);
    else
      Fill(g, colour, from, std::min(p0.second, p1.second), thickness, std::abs(p1.second - p0.second));
  }
}

// The title beyond the labels: under or over a horizontal axis, turned a
// quarter on a vertical one (reading upwards on the left).
void DrawAxisTitle(fw::Graphics& g, XYChart& chart, const Axis& axis, Side side, double distance) {
  const BoxStyle& s = axis.title().style();
  const std::string text = s.text.value.value_or("");
  const ColorCode colour = s.fontColor.value.value_or(kTextColor);
  if (text.empty() || IsTransparent(colour)) return;
  const fw::Font font = ResolveFont(s.font.value.value_or(chart.defaultFont()), s.fontSize.value.value_or(8));
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const double tw = metrics.TextWidth(text, font), ascent = metrics.Ascent(font), lh = metrics.LineHeight(font);
  const PlotArea& area = chart.getPlotArea();
  const double left = area.getLeftX(), top = area.getTopY(), width = area.getWidth(), height = area.getHeight();
  // The distance already covers axis line, ticks and labels; two more pixels separate the title
  // from them.
  const double middleX = left + width / 2, middleY = top + height / 2, away = distance + 2;
  // The rotation below must end with this title, or later drawing would be turned too.
  g.SaveState();
  g.SetTextFont(font);
  g.SetDrawingColor(ToColor(colour));
  switch (side) {
    case Side::Bottom: g.DrawText(text, middleX - tw / 2, top + height + away + ascent); break;
    // The bottom of the text line lies "away" above the area; the baseline follows from its top
    // plus the ascent.
    case Side::Top: g.DrawText(text, middleX - tw / 2, top - away - lh + ascent); break;
    case Side::Left: {
      // The centre of the turned text lies half a line height past the distance. The text is then
      // drawn centred on that point as if level, and the rotation about the same point turns it
      // into place.
      const double cx = left - away - lh / 2;
      g.Rotate(-std::numbers::pi / 2, cx, middleY);
      g.DrawText(text, cx - tw / 2, middleY - lh / 2 + ascent);
      break;
    }
    case Side::Right: {
      const double cx = left + width + away + lh / 2;
      // Turned the opposite way from the left side, so the title reads downwards.
      g.Rotate(std::numbers::pi / 2, cx, middleY);
      g.DrawText(text, cx - tw / 2, middleY - lh / 2 + ascent);
      break;
    }
  }
  g.RestoreState();
}

// Works outwards from the plot area: axis line, ticks, labels, title. Each part starts where the
// space taken by the ones before it ends.
void DrawAxis(fw::Graphics& g, XYChart& chart, bool isX) {
  Axis& axis = isX ? chart.xAxis() : chart.yAxis();
  const PlotArea& area = chart.getPlotArea();
  const double left = area.getLeftX(), top = area.getTopY(), width = area.getWidth(), height = area.getHeight();
  const Side side = SideOf(chart, isX);
  const int w = axis.width();
  // The line lies wholly outside the plot area and grows outwards with its width, so it covers no
  // data.
  if (w > 0 && !IsTransparent(axis.axisColor())) {
    g.SetDrawingColor(ToColor(axis.axisColor()));
    switch (side) {
      case Side::Left: g.FillRectangle(left - w, top, w, height); break;
      case Side::Right: g.FillRectangle(left + width, top, w, height); break;
      case Side::Top: g.FillRectangle(left, top - w, width, w); break;
      case Side::Bottom: g.FillRectangle(left, top + height, width, w); break;
    }
  }
  // A label table stands where the ticks and labels would: its cells are the
  // labels, and a tick would show through the ones without a background.
  const bool drawTicks = !axis.labelTable() && axis.tickWidth() > 0 && axis.tickLength() > 0 &&
                         !IsTransparent(axis.tickColor());
  const bool drawLabels = !axis.labelTable() && !IsTransparent(axis.labelColor());
  const BoxStyle& ls = axis.labelStyle().style();
  const fw::Font font = ResolveFont(ls.font.value.value_or(chart.defaultFont()), ls.fontSize.value.value_or(8));
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const int tickLength = axis.tickLength();
  // Ticks count only when they are drawn: a line of 1, ticks of 4 and no offset put the labels 1 +
  // 4 + 2 = 7 pixels from the area, or 3 without ticks.
  const double gap = w + (drawTicks ? tickLength : 0) + kLabelGap + axis.labelOffset();
  for (const auto& [value, text] : axis.ScaleLabels()) {
    // Rounded the same way as in DrawGrid, so that a tick continues its grid line.
    const double p = std::floor(Along(chart, isX, value));
    if (drawTicks) {
      g.SetDrawingColor(ToColor(axis.tickColor()));
      const double t = axis.tickWidth();
      switch (side) {
        case Side::Left: g.FillRectangle(left - w - tickLength, p, tickLength, t); break;
        case Side::Right: g.FillRectangle(left + width + w, p, tickLength, t); break;
        case Side::Top: g.FillRectangle(p, top - w - tickLength, t, tickLength); break;
        case Side::Bottom: g.FillRectangle(p, top + height + w, t, tickLength); break;
      }
    }
    // A scale position with an empty text keeps its tick and merely loses the label.
    if (!drawLabels || text.empty()) continue;
    const double tw = metrics.TextWidth(text, font), ascent = metrics.Ascent(font);
    const double lh = metrics.LineHeight(font);
    double x = 0, baseline = 0;
    switch (side) {
      // Labels on the left end at the gap, so their right sides line up; vertically each is
      // centred on its tick.
      case Side::Left: x = left - gap - tw; baseline = p - lh / 2 + ascent; break;
      case Side::Right: x = left + width + gap; baseline = p - lh / 2 + ascent; break;
      case Side::Top: x = p - tw / 2; baseline = top - gap - lh + ascent; break;
      case Side::Bottom: x = p - tw / 2; baseline = top + height + gap + ascent; break;
    }
    g.SetTextFont(font);
    g.SetDrawingColor(ToColor(axis.labelColor()));
    g.DrawText(text, x, baseline);
  }
  double labelExtent = 0;  // how far the labels reach from the axis
  if (drawLabels)
    for (const auto& [value, text] : axis.ScaleLabels())
      labelExtent = std::max(labelExtent, side == Side::Left || side == Side::Right ? metrics.TextWidth(text, font)
                                                                                     : metrics.LineHeight(font));
  // The widest label, or one line height on a horizontal axis, is added so that the title clears
  // them all. Without labels the extent is 0 and the title moves closer.
  DrawAxisTitle(g, chart, axis, side, gap + labelExtent);
}


// A label box of the style placed on (x, y) by the style's alignment
// (2: its bottom centre on the point).
void DrawLabelAt(fw::Graphics& g, const std::string& text, const BoxStyle& style, const std::string& defaultFont,
                 double x, double y, int defaultAlignment) {
  if (text.empty()) return;
  const fw::Font font = ResolveFont(style.font.value.value_or(defaultFont), style.fontSize.value.value_or(8));
  const TextSize size = MeasureText(text, font);
  const int a = style.alignment.value.value_or(defaultAlignment);
  const int col = (a - 1) % 3, row = a >= 7 ? 0 : a >= 4 ? 1 : 2;
  // The alignment names the part of the box that sits on the point: with 2, a text 30 wide and 10
  // high at (100, 50) starts at (85, 40).
  const double left = x - (col == 0 ? 0 : col == 1 ? size.width / 2.0 : size.width);
  const double top = y - (row == 0 ? 0 : row == 1 ? size.height / 2.0 : size.height);
  // The copy fits the box exactly to the measured text; margins left in it would push the text off
  // the point. DrawTextIn reads no background, so none is painted.
  BoxStyle placed = style;
  placed.text.value = text;
  placed.margins.value = Margins{};
  DrawTextIn(g, placed, defaultFont, kTopLeft, left, top, size.width, size.height);
}

void DrawPointLabels(fw::Graphics& g, XYChart& chart, const Layer& layer) {
  if (layer.dataLabelFormat().empty()) return;
  // Raises the label by half the symbol's size, so a symbol of 10 pixels moves it up by 5 and
  // stays uncovered.
  const double lift = layer.dataSet().symbol().size / 2.0;
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), y = layer.yData()[i];
    // Skipping leaves i in step with the data, so extra fields still match their points.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    const auto [px, py] = chart.pixelOf(x, y);
    DrawLabelAt(g, layer.LabelText(layer.dataLabelFormat(), i), layer.dataLabelStyle().style(), chart.defaultFont(),
                px, py - lift, kBottomCenter);
  }
}

// The picture of a symbol file: only from the installed tree (the folder
// above the program's own), no larger than the caps; nil otherwise.
fw::Picture LoadSymbolPicture(const std::string& file) {
  if (file.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code error;
  // Both paths are resolved through links and dot segments before they are compared as text.
  const fs::path root = fs::weakly_canonical(fs::path(fw::GetSpecialFolder(fw::SpecialFolder::Application).Parent().Path()), error);
  if (error) return {};
  // canonical fails for a path that does not exist, so a missing file ends here through the error
  // code, without an exception.
  const fs::path path = fs::canonical(fs::path(file), error);
  if (error || !fs::is_regular_file(path, error)) return {};
  // The closing slash makes the comparison stop at a folder boundary: with root /opt/app, a file
  // in /opt/app2 does not match.
  const std::string rootText = root.string() + "/";
  if (path.string().compare(0, rootText.size(), rootText) != 0) return {};
  // The byte size is tested before opening, so an oversized file is never decoded; width and
  // height are known only afterwards.
  const auto bytes = fs::file_size(path, error);
  if (error || bytes > static_cast<std::uintmax_t>(kMostSymbolBytes)) return {};
  try {
    fw::Picture picture = fw::Picture::Open(fw::FolderItem(path.string()));
    if (picture.Width() > kMostSymbolSide || picture.Height() > kMostSymbolSide) return {};
    return picture;
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

void DrawSymbols(fw::Graphics& g, XYChart& chart, const Layer& layer, size_t index) {
  const Symbol& symbol = layer.dataSet().symbol();
  // Loaded once per layer, not once per point. A picture that cannot be loaded leaves the plain
  // shape as the fallback.
  const fw::Picture picture = LoadSymbolPicture(symbol.file);
  if (picture.IsNil() && (symbol.shape == kNoSymbol || symbol.size <= 0)) return;
  ColorCode fill = symbol.fill;
  // The fill is chosen in order: the symbol's own, the line's colour, then the palette.
  // DrawLineLayer uses the same index, so default symbols match their line.
  if (fill == kDefaultColor) {
    fill = DataColor(index);
    if (layer.kind() == Layer::Kind::Line || layer.kind() == Layer::Kind::Spline) {
      // The cast relies on the kind: RenderChart too treats layers of these two kinds as
      // LineLayer.
      const ColorCode own = static_cast<const LineLayer&>(layer).color();
      if (own != kDefaultColor) fill = own;
    }
  }
  const double size = symbol.size;
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), y = layer.yData()[i];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    const auto [px, py] = chart.pixelOf(x, y);
    if (!picture.IsNil()) {
      // Pictures keep their own size and are centred on the point; the symbol's size and colours
      // play no part.
      g.DrawPicture(picture, std::round(px - picture.Width() / 2.0), std::round(py - picture.Height() / 2.0),
                    picture.Width(), picture.Height());
      continue;
    }
    const double left = px - size / 2, top = py - size / 2;
    // The circle has its own branch; any other shape that gets here is drawn as a square of the
    // same size.
    if (symbol.shape == kCircleSymbol) {
      if (!IsTransparent(fill)) {
        g.SetDrawingColor(ToColor(fill));
        g.FillOval(left, top, size, size);
      }
      if (symbol.edge != kDefaultColor && !IsTransparent(symbol.edge) && symbol.lineWidth > 0) {
        g.SetDrawingColor(ToColor(symbol.edge));
        g.SetPenSize(symbol.lineWidth);
        g.DrawOval(left, top, size, size);
      }
    } else {
      Fill(g, fill, left, top, size, size);
      if (symbol.edge != kDefaultColor) Frame(g, symbol.edge, left, top, size, size);
    }
  }
}

// A spline layer's curve, sampled in data space and drawn as a path; a run
// of points is cut at each non-finite value.
void DrawSplineLayer(fw::Graphics& g, XYChart& chart, const LineLayer& layer, size_t index) {
  if (layer.lineWidth() <= 0) return;
  const ColorCode colour = layer.color() == kDefaultColor ? DataColor(index) : layer.color();
  if (IsTransparent(colour)) return;
  fw::GraphicsPath path;
  bool drawn = false;
  std::vector<double> xs, ys;
  // Turns the collected run into one piece of the path and empties it for the next. Points on
  // either side of a gap therefore never shape each other's tangents.
  auto flush = [&] {
    // A run of one point gives an empty curve and leaves no trace in the path.
    const auto curve = MonotoneCubic(xs, ys, 16);
    for (size_t k = 0; k < curve.size(); ++k) {
      const auto [px, py] = chart.pixelOf(curve[k].first, curve[k].second);
      // Starting with a move keeps this run unconnected to the one before.
      if (k == 0) path.MoveToPoint(px, py);
      else path.AddLineToPoint(px, py);
    }
    drawn = drawn || curve.size() >= 2;
    xs.clear();
    ys.clear();
  };
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), y = layer.yData()[i];
    if (!std::isfinite(x) || !std::isfinite(y)) {
      flush();
      continue;
    }
    xs.push_back(x);
    ys.push_back(y);
  }
  // The last run has no gap after it to end it, so it is flushed here.
  flush();
  if (!drawn) return;
  g.SetDrawingColor(ToColor(colour));
  g.SetPenSize(layer.lineWidth());
  g.DrawPath(path);
}

void DrawAggregateLabels(fw::Graphics& g, XYChart& chart, const BarLayer& layer) {
  if (layer.aggregateLabelFormat().empty()) return;
  for (size_t i = 0; i < layer.PointCount(); ++i) {
    const double x = layer.XOf(i), v = layer.yData()[i];
    if (!std::isfinite(x) || !std::isfinite(v)) continue;
    // The label sits at the bar's value end: three pixels above it, or three to the right on a
    // swapped chart.
    const auto [px, py] = chart.pixelOf(x, v);
    const std::string text = layer.LabelText(layer.aggregateLabelFormat(), i);
    if (chart.swapped())
      DrawLabelAt(g, text, layer.aggregateLabelStyle().style(), chart.defaultFont(), px + 3, py, kLeft);
    else
      DrawLabelAt(g, text, layer.aggregateLabelStyle().style(), chart.defaultFont(), px, py - 3, kBottomCenter);
  }
}

// Pixels of equal colour in a row are filled as one run.
class RowFiller {
 public:
  // Serves one row: call Add from left to right, then Flush. There is no destructor to paint a run
  // still pending, so without the final Flush it would be lost.
  RowFiller(fw::Graphics& g, double y, double height) : g_(g), y_(y), height_(height) {}
  void Add(double x, fw::Color c) {
    // The pixel must also follow directly: a run from 10 with 3 pixels grows only with x = 13.
    // After a gap a new run begins, even in the same colour.
    if (count_ > 0 && c == colour_ && x == start_ + count_) {
      ++count_;
      return;
    }
    Flush();
    start_ = x;
    count_ = 1;
    colour_ = c;
  }
  void Flush() {
    // Runs with alpha 255 are not painted, so what lies beneath them stays as it was.
    if (count_ > 0 && colour_.alpha < 255) {
      g_.SetDrawingColor(colour_);
      g_.FillRectangle(start_, y_, count_, height_);
    }
    // Emptying the run makes a repeated Flush harmless.
    count_ = 0;
  }

 private:
  fw::Graphics& g_;
  double y_, height_;
  double start_ = 0;
  int count_ = 0;
  fw::Color colour_;
};

void DrawContourLayer(fw::Graphics& g, XYChart& chart, const ContourLayer& map) {
  const PlotArea& area = chart.getPlotArea();
  const ColorAxis& colours = map.colorAxis();
  // One colour per band, below and above the scale.
  std::vector<fw::Color> bands;
  // Colours are worked out once per level instead of once per pixel. The level -1 lands at index
  // 0, hence the + 1 in the lookup: 5 levels give 7 entries.
  for (int level = -1; level <= colours.levels(); ++level) bands.push_back(colours.ColorOfLevel(level));
  auto colourOf = [&](double z) { return bands[static_cast<size_t>(colours.LevelOf(z) + 1)]; };
  const int left = area.getLeftX(), top = area.getTopY(), width = area.getWidth(), height = area.getHeight();
  // Unswapped, x depends on the column alone and y on the row alone.
  std::vector<double> xs(static_cast<size_t>(width));
  // Sampling at pixel centres, half a pixel in, makes each pixel show the value at its own middle.
  for (int k = 0; k < width; ++k) xs[static_cast<size_t>(k)] = chart.dataOf(left + k + 0.5, top + 0.5).first;
  for (int py = top; py < top + height; ++py) {
    RowFiller row(g, py, 1);
    std::vector<double> values;
    if (!chart.swapped()) {
      // A whole row shares one y, so the grid row is looked up once for all its pixels.
      values = map.ValuesAlong(xs, chart.dataOf(left + 0.5, py + 0.5).second);
    } else {
      for (int k = 0; k < width; ++k) {
        // On a swapped chart y changes along the row, so each pixel needs a lookup of its own.
        const auto [x, y] = chart.dataOf(left + k + 0.5, py + 0.5);
        values.push_back(map.ValueAt(x, y));
      }
    }
    for (int k = 0; k < width; ++k) {
      const double z = values[static_cast<size_t>(k)];
      // Only finite values may reach LevelOf. Other pixels are left unpainted and show the plot
      // area behind the map.
      if (std::isfinite(z)) row.Add(left + k, colourOf(z));
      else row.Flush();
    }
    row.Flush();
  }
}

// The colour scale: the bands along its length, framed, with the scale's
// labels and the title on the side its orientation names (2 below, 8
// above, 4 left, 6 right).
void DrawColorAxis(fw::Graphics& g, XYChart& chart, const ColorAxis& axis) {
  if (!axis.placed() || axis.length() <= 0) return;
  const bool horizontal = axis.orientation() == 2 || axis.orientation() == 8;
  const int length = axis.length(), thick = ColorAxis::kThickness;
  const int w = horizontal ? length : thick, h = horizontal ? thick : length;
  const int a = axis.alignment();
  const int col = (a - 1) % 3, rowPart = a >= 7 ? 0 : a >= 4 ? 1 : 2;
  // The alignment names the point of the bar that lies on (x, y): a horizontal bar 200 long with
  // alignment 8 at x = 300 starts at 200.
  const double left = axis.x() - (col == 0 ? 0 : col == 1 ? w / 2.0 : w);
  const double top = axis.y() - (rowPart == 0 ? 0 : rowPart == 1 ? h / 2.0 : h);
  const double lo = axis.lower(), hi = axis.upper();
  // Runs from the lower to the upper bound as t goes from 0 to 1, also when the scale is reversed.
  auto valueAt = [&](double t) { return lo + t * (hi - lo); };
  if (horizontal) {
    RowFiller run(g, top, h);
    // Sampled at pixel centres, so the first and last pixels show the outermost bands rather than
    // the colours beyond the scale.
    for (int i = 0; i < w; ++i) run.Add(left + i, axis.ColorOf(valueAt((i + 0.5) / w)));
    run.Flush();
  } else {
    for (int i = 0; i < h; ++i) {
      // Rows are drawn from the top while the scale starts at the bottom: in a bar 100 high, row 0
      // shows t = 0.995.
      g.SetDrawingColor(axis.ColorOf(valueAt((h - i - 0.5) / h)));
      g.FillRectangle(left, top + i, w, 1);
    }
  }
  Frame(g, kLineColor, left, top, w, h);

  const BoxStyle& ls = axis.labelStyle().style();
  const fw::Font font = ResolveFont(ls.font.value.value_or(chart.defaultFont()), ls.fontSize.value.value_or(8));
  const ColorCode labelColour = ls.fontColor.value.value_or(kTextColor);
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  std::vector<double> values;
  // With a step, labels start at the smaller bound and not at multiples of the step; without one,
  // just the two bounds are labelled. The slack of 1e-9 steps saves the last label: three steps of
  // 0.1 add up to slightly more than 0.3. The limit of 1000 ends the loop for tiny steps.
  const double step = axis.majorStep();
  if (step > 0 && hi != lo)
    for (double v = std::min(lo, hi); v <= std::max(lo, hi) + step * 1e-9 && values.size() < 1000; v += step)
      values.push_back(v);
  else
    values = {lo, hi};
  g.SaveState();
  g.SetTextFont(font);
  g.SetDrawingColor(ToColor(labelColour));
  double far = 0;
  for (double v : values) {
    char buffer[32];
    // Repeated addition can leave a tiny remainder instead of zero, which would be printed with an
    // exponent.
    std::snprintf(buffer, sizeof buffer, "%g", std::abs(v) < 1e-12 ? 0.0 : v);
    const double tw = metrics.TextWidth(buffer, font), lh = metrics.LineHeight(font), asc = metrics.Ascent(font);
    // Measured from lo towards hi, so a reversed scale turns its labels round: from 10 to 0, the
    // value 2 lies at t = 0.8. The test avoids 0 / 0.
    const double t = hi == lo ? 0 : (v - lo) / (hi - lo);
    if (IsTransparent(labelColour)) continue;
    switch (axis.orientation()) {
      case 8: g.DrawText(buffer, left + t * w - tw / 2, top - 3 - lh + asc); break;
      case 4: g.DrawText(buffer, left - 3 - tw, top + (1 - t) * h - lh / 2 + asc); break;
      case 6: g.DrawText(buffer, left + w + 3, top + (1 - t) * h - lh / 2 + asc); break;
      default: g.DrawText(buffer, left + t * w - tw / 2, top + h + 3 + asc); break;
    }
    // Keeps the deepest reach of the labels away from the bar, so that the title can be placed
    // beyond it.
    far = std::max(far, horizontal ? lh : tw);
  }
  g.RestoreState();
  const BoxStyle& ts = axis.title().style();
  const std::string title = ts.text.value.value_or("");
  if (title.empty()) return;
  const fw::Font titleFont = ResolveFont(ts.font.value.value_or(chart.defaultFont()), ts.fontSize.value.value_or(8));
  const TextSize size = MeasureText(title, titleFont);
  BoxStyle placed = ts;
  placed.margins.value = Margins{};
  // Starts with the place centred below the bar; the other orientations then replace one or both
  // coordinates. The 3 is the labels' gap, followed by their reach and a little space.
  double tx = left + (w - size.width) / 2.0, ty = top + h + 3 + far + 2;
  if (axis.orientation() == 8) ty = top - 3 - far - 2 - size.height;
  if (axis.orientation() == 4) tx = left - 3 - far - 4 - size.width, ty = top + (h - size.height) / 2.0;
  if (axis.orientation() == 6) tx = left + w + 3 + far + 4, ty = top + (h - size.height) / 2.0;
  DrawTextIn(g, placed, chart.defaultFont(), kTopLeft, tx, ty, size.width, size.height);
}

void DrawLegend(fw::Graphics& g, XYChart& chart) {
  const LegendBox* legend = chart.legend();
  if (!legend) return;
  const std::vector<LegendEntry> entries = chart.legendEntries();
  if (entries.empty()) return;
  const fw::Font font = ResolveFont(legend->font().empty() ? chart.defaultFont() : legend->font(), legend->size());
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  // Rounded up so that the rows of a vertical legend advance by whole pixels.
  const double lh = std::ceil(metrics.LineHeight(font)), ascent = metrics.Ascent(font);
  constexpr double kSample = 20, kGap = 4, kSpacing = 12, kMargin = 4;
  double width = 0, height = 0;
  std::vector<double> widths;
  // An entry is its sample, a gap and its name: a name 30 pixels wide takes 20 + 4 + 30 = 54.
  for (const LegendEntry& e : entries) widths.push_back(kSample + kGap + std::ceil(metrics.TextWidth(e.name, font)));
  if (legend->vertical()) {
    for (double w : widths) width = std::max(width, w);
    height = lh * static_cast<double>(entries.size());
  } else {
    for (double w : widths) width += w;
    // There is no spacing after the last entry: widths of 54 and 74 make 54 + 74 + 12 = 140. The
    // list is not empty here, so size() - 1 cannot wrap round.
    width += kSpacing * static_cast<double>(entries.size() - 1);
    height = lh;
  }
  const double left = legend->x(), top = legend->y();
  DrawBox(g, legend->background(), left, top, width + 2 * kMargin, height + 2 * kMargin);
  double x = left + kMargin, y = top + kMargin;
  g.SaveState();
  g.SetTextFont(font);
  for (size_t i = 0; i < entries.size(); ++i) {
    const LegendEntry& e = entries[i];
    const double middle = y + lh / 2;
    if (e.kind == Layer::Kind::Line || e.kind == Layer::Kind::Spline) {
      // At least one pixel, so an entry whose line has width 0 still shows its colour.
      const double pen = std::max(1, e.lineWidth);
      Fill(g, e.color, x, std::round(middle - pen / 2), kSample, pen);
    } else {
      // Other kinds get a square of 8 pixels in the middle of the sample's 20, starting 6 pixels
      // in.
      Fill(g, e.color, x + kSample / 2 - 4, middle - 4, 8, 8);
    }
    g.SetTextFont(font);
    g.SetDrawingColor(ToColor(kTextColor));
    g.DrawText(e.name, x + kSample + kGap, y + ascent);
    if (legend->vertical()) y += lh;
    else x += widths[i] + kSpacing;
  }
  g.RestoreState();
}

}  // namespace

// The order of the calls is the stacking order, since later drawing covers earlier. The chart must
// have been laid out before, as makeChartPicture does.
void RenderChart(XYChart& chart, fw::Graphics& g) {
  g.SaveState();
  const double width = chart.getWidth(), height = chart.getHeight();
  double boxWidth = width, boxHeight = height;
  if (const auto& shadow = chart.dropShadow(); shadow && !IsTransparent(shadow->color)) {
    // The box shrinks to leave room for the shadow inside the picture: 400 wide with an offset of
    // 5 gives 395. Negative offsets do not shrink it.
    boxWidth = width - std::max(0, shadow->offsetX);
    boxHeight = height - std::max(0, shadow->offsetY);
    g.SetShadowBrush(fw::ShadowBrush{static_cast<double>(shadow->offsetX), static_cast<double>(shadow->offsetY),
                                     ToColor(shadow->color), static_cast<double>(shadow->blur)});
    // The shadow is cast by a painted shape, so a transparent background lends its place to the
    // shadow's colour for this one fill.
    const ColorCode bg = IsTransparent(chart.background()) ? shadow->color : chart.background();
    Fill(g, bg, 0, 0, boxWidth, boxHeight);
    // The brush must be removed here, or everything drawn afterwards would cast a shadow as well.
    g.SetShadowBrush(std::nullopt);
  }
  DrawBox(g, Background{chart.background(), chart.edge(), chart.raised()}, 0, 0, boxWidth, boxHeight);

  std::vector<const TextBox*> texts;
  for (const auto& t : chart.texts()) texts.push_back(t.get());
  // The stable sort keeps texts of equal z-order in the order in which the chart lists them.
  std::stable_sort(texts.begin(), texts.end(), [](const TextBox* a, const TextBox* b) { return a->zOrder() < b->zOrder(); });
  // In the sorted list this is the border between the texts drawn first and those drawn last.
  auto firstFront = std::find_if(texts.begin(), texts.end(), [](const TextBox* t) { return t->zOrder() >= 0; });
  for (auto it = texts.begin(); it != firstFront; ++it) DrawTextBox(g, **it, chart.defaultFont());

  const PlotArea& area = chart.getPlotArea();
  DrawPlotBackground(g, area);
  const auto& layers = chart.layers();
  // The grid is postponed only if the layer named is one of this chart's; otherwise no turn in the
  // loop would draw it and it would be missing.
  const bool gridLater = std::any_of(layers.begin(), layers.end(), [&](const auto& l) { return l.get() == area.gridBefore(); });
  if (!gridLater) DrawGrid(g, chart);
  g.SaveState();
  // Keeps lines, bars, maps and symbols inside the plot area, even for values beyond the scale.
  g.ClipToRectangle(area.getLeftX(), area.getTopY(), area.getWidth(), area.getHeight());
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& layer = *layers[i];
    switch (layer.kind()) {
      case Layer::Kind::Line: DrawLineLayer(g, chart, static_cast<const LineLayer&>(layer), i); break;
      case Layer::Kind::Spline: DrawSplineLayer(g, chart, static_cast<const LineLayer&>(layer), i); break;
      case Layer::Kind::Bar: DrawBarLayer(g, chart, static_cast<const BarLayer&>(layer)); break;
      case Layer::Kind::Contour: DrawContourLayer(g, chart, static_cast<const ContourLayer&>(layer)); break;
      // Scatter layers consist of symbols alone, which the call after the switch draws for every
      // kind.
      case Layer::Kind::Scatter: break;
    }
    // Symbols follow their own layer directly, so later layers may cover them.
    DrawSymbols(g, chart, layer, i);
    // Drawn here, the grid covers this layer and those before it, and lies under the ones that
    // follow.
    if (&layer == area.gridBefore()) DrawGrid(g, chart);
  }
  g.RestoreState();
  // The edge comes after the clip has ended and over the layers, so that no bar or line hides it.
  Frame(g, area.edge(), area.getLeftX(), area.getTopY(), area.getWidth(), area.getHeight());
  DrawAxis(g, chart, true);
  DrawAxis(g, chart, false);
  // Labels may reach beyond the plot area.
  for (const auto& layer : layers) {
    DrawPointLabels(g, chart, *layer);
    if (layer->kind() == Layer::Kind::Bar) DrawAggregateLabels(g, chart, static_cast<const BarLayer&>(*layer));
    if (layer->kind() == Layer::Kind::Contour) DrawColorAxis(g, chart, static_cast<const ContourLayer&>(*layer).colorAxis());
  }
  DrawLegend(g, chart);
  // Label tables take the place of axis labels. They come before the chart's free tables, and both
  // come before the front texts, which therefore stay readable on top.
  for (Axis* axis : {&chart.xAxis(), &chart.yAxis()})
    if (axis->labelTable()) DrawTable(g, *axis->labelTable());
  for (const auto& t : chart.tables()) DrawTable(g, *t);
  for (auto it = firstFront; it != texts.end(); ++it) DrawTextBox(g, **it, chart.defaultFont());
  g.RestoreState();
}

fw::Picture XYChart::makeChartPicture() {
  // Tables, axes and the plot area must have their final positions before RenderChart reads them.
  layout();
  fw::Picture picture(width_, height_, 32);
  RenderChart(*this, picture.GetGraphics());
  return picture;
}

}  // namespace charts
