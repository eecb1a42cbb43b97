// XYChart's model: axes and their ranges, the plot area, layers, texts and
// tables, the layout that fixes ranges and places tables and texts, and the
// mapping of data to pixels the renderer and tests share.
#include "charts/xychart.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace charts {
namespace {

// A step of 1, 2 or 5 times a power of ten, at least `rough`.
double NiceStep(double rough) {
  // The negated comparison also catches NaN, and the fallback of 1 keeps callers from dividing by
  // zero or looping on a zero step.
  if (!(rough > 0) || !std::isfinite(rough)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // For 37 the power is 10, and 10 and 20 are too small, so the step is 50. The tolerance keeps a
  // value that is a nice step but for rounding from jumping to the next one.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough * (1 - 1e-12)) return m * power;
  return 10 * power;
}

std::string NumberText(double v) {
  char buffer[32];
  // Tick values are computed as a start plus multiples of a step, so a zero can come out as
  // something like 5e-17; it is printed as 0. %g keeps six significant digits.
  std::snprintf(buffer, sizeof buffer, "%g", std::abs(v) < 1e-12 ? 0.0 : v);
  return buffer;
}

// Bounds ScaleLabels, whose step may be tiny compared with the range.
constexpr size_t kMostLabels = 1000;

}  // namespace

// --- Axis --------------------------------------------------------------------------

void Axis::setLabels(const std::vector<std::string>& labels) { labels_ = labels; }

void Axis::setDateScale(double lower, double upper, const std::vector<std::string>& labels) {
  // Step 0 means none was given; ScaleLabels spreads the labels evenly from lower to upper
  // instead.
  scale_ = Scale{lower, upper, 0, labels};
}

void Axis::setDateScale(double lower, double upper, double majorStep, double) {
  // A step that is zero, negative or not finite is stored as 0, which makes ScaleLabels choose
  // one. Lower may exceed upper.
  scale_ = Scale{lower, upper, std::isfinite(majorStep) && majorStep > 0 ? majorStep : 0, {}};
}

void Axis::setLinearScale(double lower, double upper, double majorStep, double minorStep) {
  // The sign is dropped here because setDateScale would discard a negative step: -5 is kept as 5.
  setDateScale(lower, upper, std::abs(majorStep), minorStep);
}

void Axis::setAutoScale(double topExtension, double bottomExtension, double zeroAffinity) {
  auto fraction = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 10.0) : 0.0; };
  autoScale_ = AutoScale{fraction(topExtension), fraction(bottomExtension), fraction(zeroAffinity)};
  // Without this the fixed scale would still win, since Resolve looks at it first. A scale set
  // afterwards takes over again.
  scale_.reset();
}

TextBox& Axis::setTitle(const std::string& text, const std::string& font, double size, ColorCode color) {
  title_.setText(text);
  if (!font.empty()) title_.setFontStyle(font);
  // A size that setFontSize rejects leaves the title's earlier size in place.
  title_.setFontSize(size);
  title_.setFontColor(color);
  return title_;
}

void Axis::setColors(ColorCode axis, ColorCode label, ColorCode, ColorCode tick) {
  // kDefaultColor means keep the present colour here, whereas setLabelStyle stores it.
  if (axis != kDefaultColor) axisColor_ = axis;
  if (label != kDefaultColor) labelColor_ = label;
  if (tick != kDefaultColor) tickColor_ = tick;
}

void Axis::setTickWidth(int major, int) { tickWidth_ = std::max(0, major); }

TextBox& Axis::setLabelStyle(const std::string& font, double size, ColorCode color, double) {
  if (!font.empty()) labelStyle_.setFontStyle(font);
  labelStyle_.setFontSize(size);
  labelStyle_.setFontColor(color);
  labelColor_ = color;
  return labelStyle_;
}

// Takes a copy of the labels as they are now: call setLabels first, as later changes do not reach
// the table. A second call replaces the table and invalidates references to the old one.
MLTable& Axis::makeLabelTable() {
  const int count = static_cast<int>(std::min<size_t>(labels_.size(), kMaxSide));
  labelTable_ = std::make_unique<MLTable>(1, count);
  for (int i = 0; i < count; ++i) labelTable_->setText(0, i, labels_[static_cast<size_t>(i)]);
  // Marked only once the rows exist, so that insertRow shifts or widens the range just for rows
  // added later.
  labelTable_->MarkLabelRows(0, count);
  labelTable_->setDefaultFont(chart_.defaultFont());
  return *labelTable_;
}

// Picks the range in order of precedence: a fixed scale, then labels, then the data, and 0 to 1 if
// there is nothing to go by. The data limits are read only if hasData is set, because
// XYChart::layout passes infinities otherwise.
void Axis::Resolve(double dataLow, double dataHigh, bool hasData) {
  autoStep_ = 0;
  unlabelledCategories_ = false;
  if (scale_) {
    lower_ = scale_->lower;
    upper_ = scale_->upper;
  } else if (!labels_.empty()) {
    // Label i is centred on i with half a slot on either side, so four labels span -0.5 to 3.5.
    lower_ = -0.5;
    upper_ = static_cast<double>(labels_.size()) - 0.5;
  } else if (hasData) {
    double lo = dataLow, hi = std::max(dataHigh, dataLow);
    // Taken before either end moves, so both extensions are fractions of the same span: 10 to 20
    // with 0.1 each becomes 9 to 21.
    const double span = hi - lo;
    hi += autoScale_.top * span;
    lo -= autoScale_.bottom * span;
    // Pulls the range to zero if the near end is close enough to it. With an affinity of 0.8, 30
    // to 50 starts at 0 because 30 <= 40, but 45 to 50 stays. The next line mirrors this for
    // negative data.
    if (lo > 0 && lo <= autoScale_.zeroAffinity * hi) lo = 0;
    if (hi < 0 && hi >= autoScale_.zeroAffinity * lo) hi = 0;
    // A single value or constant data would otherwise have a span of zero and no usable step.
    if (hi == lo) hi = lo + 1;
    // For 0 to 47 the rough step is 5.875 and the nice one 10, so the ends become 0 and 50. The
    // 1e-9 below stops rounding noise from adding a step: 0.3 / 0.1 comes out just under 3 and
    // must still floor to 3.
    autoStep_ = NiceStep((hi - lo) / 8);
    lower_ = std::floor(lo / autoStep_ + 1e-9) * autoStep_;
    upper_ = std::ceil(hi / autoStep_ - 1e-9) * autoStep_;
  } else {
    lower_ = 0;
    upper_ = 1;
  }
}

// Used by XYChart::layout for category data with neither labels nor a scale. With a count of 0
// both ends are -0.5, a zero span that Fraction handles.
void Axis::ResolveCategories(size_t count) {
  autoStep_ = 0;
  unlabelledCategories_ = true;
  lower_ = -0.5;
  upper_ = static_cast<double>(count) - 0.5;
}

std::vector<std::pair<double, std::string>> Axis::ScaleLabels() const {
  std::vector<std::pair<double, std::string>> out;
  if (scale_ && !scale_->labels.empty()) {
    const size_t n = std::min(scale_->labels.size(), kMostLabels);
    for (size_t j = 0; j < n; ++j) {
      // Three labels on a scale of 0 to 10 land on 0, 5 and 10. A single label sits at the lower
      // end, which also avoids dividing by n - 1 = 0.
      const double t = n == 1 ? 0 : static_cast<double>(j) / static_cast<double>(n - 1);
      out.emplace_back(scale_->lower + t * (scale_->upper - scale_->lower), scale_->labels[j]);
    }
    return out;
  }
  if (!scale_ && !labels_.empty()) {
    for (size_t i = 0; i < labels_.size() && i < kMostLabels; ++i) out.emplace_back(static_cast<double>(i), labels_[i]);
    return out;
  }
  // These slots have no names, and numbering them would suggest values that the data does not
  // have.
  if (unlabelledCategories_) return out;
  // A scale without a step of its own takes one as a range from the data would.
  const double given = scale_ ? scale_->majorStep : autoStep_;
  const double step = given != 0 ? std::abs(given) : NiceStep(std::abs(upper_ - lower_) / 8);
  if (step > 0) {
    // A scale may run downwards; the labels are listed in ascending order either way.
    const double lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    for (size_t k = 0; out.size() < kMostLabels; ++k) {
      // Multiplied rather than added up, so that rounding errors do not accumulate along the axis.
      const double v = lo + static_cast<double>(k) * step;
      // The tolerance keeps the label at the upper end: 3 * 0.1 is slightly more than 0.3 and
      // would be lost without it.
      if (v > hi + step * 1e-9) break;
      out.emplace_back(v, NumberText(v));
    }
    return out;
  }
  return out;
}

// --- PlotArea ----------------------------------------------------------------------

void PlotArea::setBackground(const std::string& file, int alignment) {
  file_ = file;
  fileAlignment_ = std::clamp(alignment, 1, 9);
}

void PlotArea::setGridColor(ColorCode horizontal, ColorCode vertical, ColorCode, ColorCode) {
  hGrid_ = horizontal;
  vGrid_ = vertical;
}

void PlotArea::Set(int x, int y, int width, int height, ColorCode bg, ColorCode altBg, ColorCode edge,
                   ColorCode hGrid, ColorCode vGrid) {
  // The position may be negative, so a plot area can start outside the chart; only its size is
  // held at zero or more.
  x_ = std::clamp(x, -kMaxSide, kMaxSide);
  y_ = std::clamp(y, -kMaxSide, kMaxSide);
  width_ = ClampSide(width);
  height_ = ClampSide(height);
  bg_ = bg;
  altBg_ = altBg;
  edge_ = edge;
  hGrid_ = hGrid;
  vGrid_ = vGrid;
}

// --- XYChart -----------------------------------------------------------------------

XYChart::XYChart(int width, int height, ColorCode bg, ColorCode edge, int raised)
    : width_(std::max(1, ClampSide(width))),
      height_(std::max(1, ClampSide(height))),
      bg_(bg),
      edge_(edge),
      raised_(std::clamp(raised, 0, 100)) {}

void XYChart::setSize(int width, int height) {
  // At least one pixel each way, whatever is passed, as in the constructor.
  width_ = std::max(1, ClampSide(width));
  height_ = std::max(1, ClampSide(height));
}

void XYChart::setDropShadow(ColorCode color, int offsetX, int offsetY, int blur) {
  const int x = std::clamp(offsetX, -100, 100);
  // kSameAsX is compared before any clamping, which could change it into an ordinary offset. It
  // copies the clamped x, so an offsetX of 150 gives 100 for both.
  shadow_ = DropShadow{color, x, offsetY == kSameAsX ? x : std::clamp(offsetY, -100, 100), std::clamp(blur, 0, 100)};
}

void XYChart::setFontTable(int index, const std::string& font) {
  if (index < 0 || index > 255) return;
  // Skipped entries are filled with empty names. Only entry 0 serves as the default font.
  if (fonts_.size() <= static_cast<size_t>(index)) fonts_.resize(static_cast<size_t>(index) + 1);
  fonts_[static_cast<size_t>(index)] = font;
  // Tables keep a default font of their own for measuring, so those already made have to be told
  // as well.
  for (auto& t : tables_) t->setDefaultFont(defaultFont());
  for (Axis* a : {&xAxis_, &yAxis_})
    if (a->labelTable()) a->labelTable()->setDefaultFont(defaultFont());
}

std::string XYChart::defaultFont() const { return fonts_.empty() ? std::string() : fonts_[0]; }

PlotArea& XYChart::setPlotArea(int x, int y, int width, int height, ColorCode bg, ColorCode altBg, ColorCode edge,
                               ColorCode hGrid, ColorCode vGrid) {
  plotArea_.Set(x, y, width, height, bg, altBg, edge, hGrid, vGrid);
  return plotArea_;
}

LineLayer& XYChart::addLineLayer(const std::vector<double>& data, ColorCode color, const std::string& name, int) {
  // Layers are held by pointer, so the reference returned here survives later additions to
  // layers_.
  layers_.push_back(std::make_unique<LineLayer>(data, color, name));
  return static_cast<LineLayer&>(*layers_.back());
}

BarLayer& XYChart::addBarLayer(const std::vector<double>& data, const std::vector<ColorCode>& colors,
                               const std::vector<std::string>&, int) {
  layers_.push_back(std::make_unique<BarLayer>(data, colors));
  return static_cast<BarLayer&>(*layers_.back());
}

BarLayer& XYChart::addBarLayer(const std::vector<double>& data, ColorCode color, const std::string& name, int) {
  // Repeats the one colour for each data point, so both overloads build the same kind of layer.
  layers_.push_back(std::make_unique<BarLayer>(data, std::vector<ColorCode>(data.size(), color), name));
  return static_cast<BarLayer&>(*layers_.back());
}

SplineLayer& XYChart::addSplineLayer(const std::vector<double>& data, ColorCode color, const std::string& name) {
  layers_.push_back(std::make_unique<SplineLayer>(data, color, name));
  return static_cast<SplineLayer&>(*layers_.back());
}

ScatterLayer& XYChart::addScatterLayer(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::string& name, int symbol, int size, ColorCode fill, ColorCode edge) {
  layers_.push_back(std::make_unique<ScatterLayer>(x, y, name, symbol, size, fill, edge));
  return static_cast<ScatterLayer&>(*layers_.back());
}

ContourLayer& XYChart::addContourLayer(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<double>& z) {
  layers_.push_back(std::make_unique<ContourLayer>(x, y, z));
  return static_cast<ContourLayer&>(*layers_.back());
}

LegendBox& XYChart::addLegend(int x, int y, bool vertical, const std::string& font, double size) {
  // An unusable size becomes 10 and a large one is cut to 200. A second call replaces the legend,
  // so references to the first end there.
  legend_ = std::make_unique<LegendBox>(x, y, vertical, font, std::isfinite(size) && size > 0 ? std::min(size, 200.0) : 10);
  return *legend_;
}

// Layers without a name get no entry. The index i counts them all the same, so a palette colour
// follows the layer's place in the chart, not in the legend.
std::vector<LegendEntry> XYChart::legendEntries() const {
  std::vector<LegendEntry> entries;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const Layer& layer = *layers_[i];
    switch (layer.kind()) {
      case Layer::Kind::Line:
      case Layer::Kind::Spline: {
        const auto& line = static_cast<const LineLayer&>(layer);
        if (!line.name().empty())
          entries.push_back({line.name(), line.color() == kDefaultColor ? PaletteDataColor(i) : line.color(),
                             line.lineWidth(), layer.kind()});
        break;
      }
      case Layer::Kind::Bar: {
        // One entry stands for the whole layer and shows the colour of its first bar.
        const auto& bars = static_cast<const BarLayer&>(layer);
        if (!bars.name().empty())
          entries.push_back({bars.name(), bars.colorOf(0) == kDefaultColor ? PaletteDataColor(0) : bars.colorOf(0), 0,
                             layer.kind()});
        break;
      }
      case Layer::Kind::Scatter: {
        const auto& points = static_cast<const ScatterLayer&>(layer);
        const ColorCode fill = points.dataSet().symbol().fill;
        if (!points.name().empty())
          entries.push_back({points.name(), fill == kDefaultColor ? PaletteDataColor(i) : fill, 0, layer.kind()});
        break;
      }
      case Layer::Kind::Contour: break;
    }
  }
  return entries;
}

TextBox& XYChart::addText(int x, int y, const std::string& text, const std::string& font, double fontSize,
                          ColorCode fontColor, int alignment, double, bool) {
  texts_.push_back(std::make_unique<TextBox>());
  TextBox& box = *texts_.back();
  box.setAnchor(x, y, alignment);
  // Empty arguments leave the attribute unset, so layout can still fall back to the chart's
  // default font.
  if (!text.empty()) box.setText(text);
  if (!font.empty()) box.setFontStyle(font);
  box.setFontSize(fontSize);
  box.setFontColor(fontColor);
  box.setMargin(0);
  return box;
}

MLTable& XYChart::addTable(int x, int y, int alignment, int cols, int rows) {
  tables_.push_back(std::make_unique<MLTable>(cols, rows));
  MLTable& table = *tables_.back();
  table.setAnchor(x, y, alignment);
  // A table measures its cells without asking the chart, so it needs the font from the start.
  table.setDefaultFont(defaultFont());
  return table;
}

// Run this after changing the model and before pixelOf, bandOf or dataOf: these read the axis
// ranges and label table rows that are fixed here.
void XYChart::layout() {
  for (auto& t : tables_) t->layout();
  // The x axis: a category axis unless every layer places its points by x data.
  bool categories = false, hasX = false;
  size_t count = 0;
  // Starting from reversed infinities lets the first finite value set both ends. The has flags
  // tell whether any value did.
  double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
  double yLow = xLow, yHigh = -xLow;
  bool hasY = false;
  for (const auto& layer : layers_) {
    if (layer->kind() == Layer::Kind::Contour) {
      auto& map = static_cast<ContourLayer&>(*layer);
      for (double x : map.gridX())
        if (std::isfinite(x)) xLow = std::min(xLow, x), xHigh = std::max(xHigh, x), hasX = true;
      for (double y : map.gridY())
        if (std::isfinite(y)) yLow = std::min(yLow, y), yHigh = std::max(yHigh, y), hasY = true;
      double zLow = std::numeric_limits<double>::infinity(), zHigh = -zLow;
      for (double z : map.gridZ())
        if (std::isfinite(z)) zLow = std::min(zLow, z), zHigh = std::max(zHigh, z);
      map.colorAxis().ScaleToData(zLow, zHigh);
      // A contour widens the ranges with its grid but does not ask for a category axis and adds
      // nothing to the slot count.
      continue;
    }
    const size_t n = layer->PointCount();
    // Counts points with missing values too, so that a gap keeps its slot on a category axis.
    count = std::max(count, n);
    if (layer->kind() == Layer::Kind::Bar || !layer->xData()) categories = true;
    if (layer->kind() == Layer::Kind::Bar) {
      // Puts zero in the range of a bar layer: values of 5 to 9 give 0 to 9.
      yLow = std::min(yLow, 0.0);
      yHigh = std::max(yHigh, 0.0);
      hasY = true;
    }
    for (size_t i = 0; i < n; ++i) {
      const double x = layer->XOf(i), y = layer->yData()[i];
      // A point without a usable x or y widens neither range.
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      xLow = std::min(xLow, x);
      xHigh = std::max(xHigh, x);
      yLow = std::min(yLow, y);
      yHigh = std::max(yHigh, y);
      hasX = hasY = true;
    }
  }
  // A fixed scale or labels take precedence over counted slots; Resolve deals with both.
  if (!xAxis_.hasScale() && xAxis_.labels().empty() && categories)
    xAxis_.ResolveCategories(count);
  else
    xAxis_.Resolve(xLow, xHigh, hasX);
  yAxis_.Resolve(yLow, yHigh, hasY);
  PlaceLabelTable();
  for (auto& box : texts_) {
    const BoxStyle& s = box->style();
    const Margins m = s.margins.value.value_or(Margins{});
    TextSize t;
    if (!s.width.value || !s.height.value)
      t = MeasureText(box->text(), ResolveFont(s.font.value.value_or(defaultFont()), s.fontSize.value.value_or(8)));
    // A set width is the whole width of the box, margins included.
    const int w = s.width.value.value_or(t.width + m.left + m.right);
    const int h = s.height.value.value_or(t.height + m.top + m.bottom);
    const int a = box->anchorAlignment();
    // The same keypad layout as Before in table.cpp, and the two must agree. With alignment 5, a
    // box of 100 by 20 anchored at 200, 50 is placed at 150, 40.
    const int col = (a - 1) % 3, row = a >= 7 ? 0 : a >= 4 ? 1 : 2;
    box->Place(box->anchorX() - (col == 0 ? 0 : col == 1 ? w / 2 : w),
               box->anchorY() - (row == 0 ? 0 : row == 1 ? h / 2 : h), w, h);
  }
}

void XYChart::PlaceLabelTable() {
  for (Axis* axis : {&xAxis_, &yAxis_}) {
    MLTable* table = axis->labelTable();
    if (!table) continue;
    table->setDefaultFont(defaultFont());
    // True for the axis that runs up the side: the y axis normally, the x axis once the chart is
    // swapped.
    const bool vertical = (axis == &xAxis_) == swapped_;
    const int left = plotArea_.getLeftX(), top = plotArea_.getTopY();
    // Beside the plot area the table's right edge touches it, and rows above the first label stick
    // out over the top, so the first label row starts level with the plot. Otherwise the table
    // hangs below the plot area.
    if (vertical)
      table->MoveTo(left - table->getWidth(), top - table->rowTop(table->firstLabelRow()));
    else
      table->MoveTo(left - table->colLeft(0), top + plotArea_.getHeight());
    // MoveTo only stores the anchor. This places the cells there and updates the top that pixelOf
    // and bandOf read.
    table->layout();
  }
}

double XYChart::Fraction(const Axis& axis, double value) const {
  const double span = axis.upper() - axis.lower();
  // Not clamped, so values outside the axis map outside the plot area. A falling scale works as
  // well: 2 on 10 to 0 gives -8 / -10 = 0.8.
  double f = span == 0 || !std::isfinite(span) ? 0 : (value - axis.lower()) / span;
  return axis.reversed() ? 1 - f : f;
}

// The pixel extent of the slot around x, smaller coordinate first. In a swapped chart with a label
// table it is the label's row itself, so bars line up with rows of unequal height.
std::pair<double, double> XYChart::bandOf(double x) const {
  MLTable* table = xAxis_.labelTable();
  if (table && swapped_ && xAxis_.isCategory()) {
    const int k = static_cast<int>(std::lround(x));
    if (k >= 0 && k < table->labelRows()) {
      const int row = table->firstLabelRow() + k;
      const double top = table->laidOutTop() + table->laidOutRowTop(row);
      return {top, top + table->laidOutRowHeights()[static_cast<size_t>(row)]};
    }
  }
  // Half a unit each way: with range -0.5 to 3.5 on a plot 400 wide starting at 50, slot 1 covers
  // 150 to 250.
  const double a = swapped_ ? pixelOf(x - 0.5, 0).second : pixelOf(x - 0.5, 0).first;
  const double b = swapped_ ? pixelOf(x + 0.5, 0).second : pixelOf(x + 0.5, 0).first;
  // Pixels grow downwards and an axis may be reversed, so a can be the larger one.
  return {std::min(a, b), std::max(a, b)};
}

std::pair<double, double> XYChart::dataOf(double px, double py) const {
  const double left = plotArea_.getLeftX(), top = plotArea_.getTopY();
  const double width = plotArea_.getWidth(), height = plotArea_.getHeight();
  // Inverts the linear mapping of pixelOf. A plot area without width or height gives 0 instead of
  // a division by zero. Up is measured from the bottom edge, against the pixel direction.
  const double across = width > 0 ? (px - left) / width : 0, up = height > 0 ? (top + height - py) / height : 0;
  auto value = [](const Axis& axis, double f) {
    if (axis.reversed()) f = 1 - f;
    return axis.lower() + f * (axis.upper() - axis.lower());
  };
  // When swapped, the x value is read from the height and the y value from the distance across.
  return swapped_ ? std::pair{value(xAxis_, up), value(yAxis_, across)}
                  : std::pair{value(xAxis_, across), value(yAxis_, up)};
}

std::pair<double, double> XYChart::pixelOf(double x, double y) const {
  const double left = plotArea_.getLeftX(), top = plotArea_.getTopY();
  const double width = plotArea_.getWidth(), height = plotArea_.getHeight();
  const double fx = Fraction(xAxis_, x), fy = Fraction(yAxis_, y);
  if (!swapped_) return {left + fx * width, top + height - fy * height};
  double py = top + height - fx * height;
  MLTable* table = xAxis_.labelTable();
  if (table && xAxis_.isCategory()) {
    const int k = static_cast<int>(std::lround(x));
    // Only whole positions snap to the centre of their label row. The half positions that bandOf
    // asks for stay on the linear mapping.
    if (std::abs(x - k) < 1e-9 && k >= 0 && k < table->labelRows()) {
      const int row = table->firstLabelRow() + k;
      // Dividing by 2.0 keeps half pixels: a row at 100 with height 25 has its centre at 112.5.
      py = table->laidOutTop() + table->laidOutRowTop(row) + table->laidOutRowHeights()[static_cast<size_t>(row)] / 2.0;
    }
  }
  return {left + fy * width, py};
}

}  // namespace charts
