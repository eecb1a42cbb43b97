// The layers' data: point counts, symbols, extra fields and label texts,
// the monotone cubic of spline layers, and the contour map's grid with the
// colour axis that shades it.
#include "charts/layers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace charts {
namespace {

// Supplies the numbers, texts and colours that drawing code asks the layers for; nothing is drawn
// here. Setters clamp or ignore unusable input before storing it, and the queries then work from
// the stored members. A contour map takes two steps: ContourLayer interpolates a value from its
// grid, then ColorAxis turns the value into a level and the level into a colour. The axis works on
// the bounds stored last, either by setLinearScale or, while no scale was set, by ScaleToData.
constexpr ColorCode kDataColors[] = {0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00, 0xFF66FF, 0x99FFFF, 0xFFCC33, 0xCCCCCC};

std::string NumberText(double v) {
  char buffer[32];
  // %g keeps six significant digits and drops trailing zeros: 2.50 gives 2.5 and 1234567 gives
  // 1.23457e+06, well within the buffer.
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

}  // namespace

// The index wraps round: with eight colours, index 8 gives the first one again.
ColorCode PaletteDataColor(size_t index) { return kDataColors[index % std::size(kDataColors)]; }

void DataSet::setDataSymbol(int shape, int size, ColorCode fill, ColorCode edge, int lineWidth) {
  symbol_.shape = shape;
  symbol_.size = std::clamp(size, 0, 1000);
  symbol_.fill = fill;
  symbol_.edge = edge;
  symbol_.lineWidth = std::clamp(lineWidth, 0, 100);
}

void DataSet::setDataSymbol(const std::string& file) { symbol_.file = file; }

// Surplus values of the longer vector are ignored: 5 x and 3 y values make 3 points.
size_t Layer::PointCount() const { return xData_ ? std::min(xData_->size(), yData_.size()) : yData_.size(); }

TextBox& Layer::setDataLabelStyle(const std::string& font, double size, ColorCode color, double) {
  // An empty font name keeps the font set before, while size and colour are replaced on every
  // call.
  if (!font.empty()) dataLabelStyle_.setFontStyle(font);
  dataLabelStyle_.setFontSize(size);
  dataLabelStyle_.setFontColor(color);
  return dataLabelStyle_;
}

// Copies the format and replaces each {key} for point i. With y = 2.5 and a first extra field of
// kg, "{value} {field0}" becomes "2.5 kg".
std::string Layer::LabelText(const std::string& format, size_t i) const {
  std::string out;
  for (size_t p = 0; p < format.size();) {
    const size_t open = format.find('{', p);
    // A missing opening brace passes npos on, so the one test below covers both missing braces and
    // copies the rest as it stands.
    const size_t close = open == std::string::npos ? open : format.find('}', open);
    if (close == std::string::npos) {
      out += format.substr(p);
      break;
    }
    out += format.substr(p, open - p);
    const std::string key = format.substr(open + 1, close - open - 1);
    if (key == "value" && i < yData_.size()) {
      out += NumberText(yData_[i]);
    } else if (key == "x") {
      out += NumberText(XOf(i));
    } else if (key.rfind("field", 0) == 0 && key.size() > 5 && key.size() < 9 &&
               key.find_first_not_of("0123456789", 5) == std::string::npos) {
      // The key ends in one to three digits here, so stoul can neither throw nor overflow.
      const size_t field = std::stoul(key.substr(5));
      // A field or row that does not exist adds nothing; the placeholder vanishes from the text.
      if (field < extraFields_.size() && i < extraFields_[field].size()) out += extraFields_[field][i];
    } else {
      // An unknown key stays visible with its braces, and so does {value} when i is past the data.
      out += format.substr(open, close - open + 1);
    }
    p = close + 1;
  }
  return out;
}

LineLayer::LineLayer(const std::vector<double>& data, ColorCode color, const std::string& name, Kind kind)
    : Layer(kind), color_(color), name_(name) {
  yData_ = data;
}

// Returns the first point plus samplesPerSegment points for each segment: 3 points at 16 samples
// give 33. Fewer than two points give an empty curve.
std::vector<std::pair<double, double>> MonotoneCubic(const std::vector<double>& x, const std::vector<double>& y,
                                                     int samplesPerSegment) {
  const size_t n = std::min(x.size(), y.size());
  std::vector<std::pair<double, double>> out;
  if (n < 2) return out;
  // The negated test also catches NaN and equal x values, which would otherwise be divided by
  // below.
  for (size_t k = 0; k + 1 < n; ++k)
    if (!(x[k + 1] > x[k])) {  // no function of x: straight segments
      for (size_t i = 0; i < n; ++i) out.emplace_back(x[i], y[i]);
      return out;
    }
  // Secant slopes, then tangents limited so that no segment overshoots
  // (Fritsch and Carlson): the curve stays between each pair of points
  // whenever the data are monotone there.
  std::vector<double> d(n - 1), m(n);
  for (size_t k = 0; k + 1 < n; ++k) d[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
  m[0] = d[0];
  m[n - 1] = d[n - 2];
  // A turning point or flat neighbour gets a level tangent: slopes 2 and -1 give 0, slopes 2 and 4
  // give 3.
  for (size_t k = 1; k + 1 < n; ++k) m[k] = d[k - 1] * d[k] <= 0 ? 0 : (d[k - 1] + d[k]) / 2;
  for (size_t k = 0; k + 1 < n; ++k) {
    // Level tangents at both ends keep a flat segment flat, and skipping the rest avoids dividing
    // by its zero slope.
    if (d[k] == 0) {
      m[k] = m[k + 1] = 0;
      continue;
    }
    const double a = m[k] / d[k], b = m[k + 1] / d[k], r = a * a + b * b;
    // Tangents relative to the slope must stay within a circle of radius 3. Slopes 1 and 9 give a
    // = 1, b = 5, r = 26, so both shrink by 0.588 to 0.59 and 2.94. A later shrink of a shared
    // tangent only moves the segment before it further inside.
    if (r > 9) {
      const double t = 3 / std::sqrt(r);
      m[k] = t * a * d[k];
      m[k + 1] = t * b * d[k];
    }
  }
  const int samples = std::max(1, samplesPerSegment);
  out.emplace_back(x[0], y[0]);
  for (size_t k = 0; k + 1 < n; ++k) {
    const double h = x[k + 1] - x[k];
    for (int s = 1; s <= samples; ++s) {
      const double t = static_cast<double>(s) / samples, t2 = t * t, t3 = t2 * t;
      // Hermite form: t runs from 0 to 1 in each segment, so the tangents are multiplied by the
      // width h.
      const double value = (2 * t3 - 3 * t2 + 1) * y[k] + (t3 - 2 * t2 + t) * h * m[k] + (-2 * t3 + 3 * t2) * y[k + 1] +
                           (t3 - t2) * h * m[k + 1];
      // The last sample takes the data value itself, so rounding cannot move the curve off its
      // point.
      out.emplace_back(x[k] + t * h, s == samples ? y[k + 1] : value);
    }
  }
  return out;
}

BarLayer::BarLayer(const std::vector<double>& data, const std::vector<ColorCode>& colors, const std::string& name)
    : Layer(Kind::Bar), colors_(colors), name_(name) {
  yData_ = data;
}

// Points past the end of the colour list get kDefaultColor, which the drawing code replaces with a
// palette colour.
ColorCode BarLayer::colorOf(size_t i) const { return i < colors_.size() ? colors_[i] : kDefaultColor; }

TextBox& BarLayer::setAggregateLabelStyle(const std::string& font, double size, ColorCode color, double) {
  if (!font.empty()) aggregateLabelStyle_.setFontStyle(font);
  aggregateLabelStyle_.setFontSize(size);
  aggregateLabelStyle_.setFontColor(color);
  return aggregateLabelStyle_;
}

ScatterLayer::ScatterLayer(const std::vector<double>& x, const std::vector<double>& y, const std::string& name,
                           int symbol, int size, ColorCode fill, ColorCode edge)
    : Layer(Kind::Scatter), name_(name) {
  xData_ = x;
  yData_ = y;
  dataSet_.setDataSymbol(symbol, size, fill, edge);
}

// --- ColorAxis ---------------------------------------------------------------------

void ColorAxis::setLinearScale(double lower, double upper, double majorStep, double) {
  // A non-finite bound leaves the whole scale as it was, so ScaleToData may still fit it. Reversed
  // bounds are accepted; LevelOf mirrors the bands.
  if (!std::isfinite(lower) || !std::isfinite(upper)) return;
  hasScale_ = true;
  lower_ = lower;
  upper_ = upper;
  majorStep_ = std::isfinite(majorStep) ? std::abs(majorStep) : 0;
}

void ColorAxis::setColorGradient(bool continuous, const std::vector<ColorCode>& colors, ColorCode underflow,
                                 ColorCode overflow) {
  continuous_ = continuous;
  // GradientAt needs at least one colour, so an empty list leaves the present ones in place.
  if (!colors.empty()) colors_ = colors;
  underflow_ = underflow;
  overflow_ = overflow;
}

TextBox& ColorAxis::setTitle(const std::string& text, const std::string& font, double size, ColorCode color) {
  title_.setText(text);
  if (!font.empty()) title_.setFontStyle(font);
  title_.setFontSize(size);
  title_.setFontColor(color);
  return title_;
}

TextBox& ColorAxis::setLabelStyle(const std::string& font, double size, ColorCode color, double) {
  if (!font.empty()) labelStyle_.setFontStyle(font);
  labelStyle_.setFontSize(size);
  labelStyle_.setFontColor(color);
  return labelStyle_;
}

void ColorAxis::Place(int x, int y, int alignment, int length, int orientation) {
  x_ = std::clamp(x, -kMaxSide, kMaxSide);
  y_ = std::clamp(y, -kMaxSide, kMaxSide);
  alignment_ = std::clamp(alignment, 1, 9);
  length_ = ClampSide(length);
  orientation_ = orientation;
  placed_ = true;
}

void ColorAxis::ScaleToData(double low, double high) {
  // An explicit scale wins over the data. hasScale_ stays false here, so a later call can fit the
  // axis again.
  if (hasScale_) return;
  lower_ = std::isfinite(low) ? low : 0;
  upper_ = std::isfinite(high) ? high : lower_;
}

fw::Color ColorAxis::GradientAt(double t) const {
  t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
  const size_t n = colors_.size();
  if (n == 1) return ToColor(colors_[0]);
  // Stepped colours take equal shares of 0 to 1: with four colours, 0.6 gives index 2. The minimum
  // catches t = 1.
  if (!continuous_) return ToColor(colors_[std::min(n - 1, static_cast<size_t>(t * static_cast<double>(n)))]);
  const double position = t * static_cast<double>(n - 1);
  // n colours span n - 1 intervals: with three, t = 0.75 gives position 1.5, halfway from the
  // second to the third. Capping i keeps i + 1 valid at t = 1.
  const size_t i = std::min(n - 2, static_cast<size_t>(position));
  const double f = position - static_cast<double>(i);
  const fw::Color a = ToColor(colors_[i]), b = ToColor(colors_[i + 1]);
  auto mix = [f](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * f)); };
  return fw::RGB(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha));
}

// Returns 0 to levels_ - 1 within the scale, -1 below it and levels_ above it. The value must not
// be NaN, which the comparisons would let through to the integer cast.
int ColorAxis::LevelOf(double value) const {
  const double lo = std::min(lower_, upper_), hi = std::max(lower_, upper_), span = hi - lo;
  // A scale of no width holds one band: nothing is divided by it.
  if (!(span > 0)) return 0;
  // The small tolerance keeps a bound blurred by rounding from counting as outside.
  if (value < lo - span * 1e-12) return -1;
  if (value > hi + span * 1e-12) return levels_;
  // The added 1e-9 puts a value on a boundary into the upper band: on 0 to 10 with 5 levels, 4
  // gives band 2.
  const double band = std::floor((value - lo) / span * levels_ + 1e-9);
  const int level = static_cast<int>(std::clamp(band, 0.0, static_cast<double>(levels_ - 1)));
  // A reversed scale mirrors the bands: with 5 levels, level 1 becomes 3. The results for values
  // outside are not mirrored.
  return lower_ <= upper_ ? level : levels_ - 1 - level;
}

fw::Color ColorAxis::ColorOfLevel(int level) const {
  if (level < 0) return underflow_ == kDefaultColor ? GradientAt(0) : ToColor(underflow_);
  if (level >= levels_) return overflow_ == kDefaultColor ? GradientAt(1) : ToColor(overflow_);
  // Levels spread over the whole gradient: five take 0, 0.25, 0.5, 0.75 and 1. A single level
  // would divide by zero.
  return GradientAt(levels_ == 1 ? 0 : static_cast<double>(level) / (levels_ - 1));
}

// --- ContourLayer ------------------------------------------------------------------

ContourLayer::ContourLayer(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z)
    : Layer(Kind::Contour),
      gridX_(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(x.size(), kMaxSide))),
      gridY_(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(y.size(), kMaxSide))) {
  // A grid with fewer values than points is padded with 0.
  gridZ_.assign(gridX_.size() * gridY_.size(), 0.0);
  // Surplus values are dropped, so gridZ_ holds exactly one value per grid point, row by row, as
  // ValuesAlong indexes it.
  std::copy_n(z.begin(), std::min(z.size(), gridZ_.size()), gridZ_.begin());
}

ColorAxis& ContourLayer::setColorAxis(int x, int y, int alignment, int length, int orientation) {
  colorAxis_.Place(x, y, alignment, length, orientation);
  return colorAxis_;
}

namespace {

// The negated comparison makes a NaN fail too; a single point passes.
bool Rises(const std::vector<double>& grid) {
  if (grid.empty()) return false;
  for (size_t i = 0; i + 1 < grid.size(); ++i)
    if (!(grid[i + 1] > grid[i])) return false;
  return true;
}

// The cell of a rising grid holding v (clamped to the grid) and the
// fraction across it.
std::pair<size_t, double> Cell(const std::vector<double>& grid, double v) {
  const size_t n = grid.size();
  if (n == 1 || !(v > grid[0])) return {0, 0.0};
  // At or past the end, the last cell with fraction 1 is used, so the neighbour i + 1 exists.
  if (v >= grid[n - 1]) return {n - 2, 1.0};
  // In the grid 0, 10, 30 the value 15 lies in cell 1, with fraction 5 / 20 = 0.25.
  const size_t i = static_cast<size_t>(std::upper_bound(grid.begin(), grid.end(), v) - grid.begin()) - 1;
  return {i, (v - grid[i]) / (grid[i + 1] - grid[i])};
}

}  // namespace

double ContourLayer::ValueAt(double x, double y) const {
  return ValuesAlong({x}, y).front();
}

std::vector<double> ContourLayer::ValuesAlong(const std::vector<double>& xs, double y) const {
  // NaN marks a position without a value: a grid that does not rise, or a NaN coordinate.
  std::vector<double> out(xs.size(), std::numeric_limits<double>::quiet_NaN());
  if (!Rises(gridX_) || !Rises(gridY_) || std::isnan(y)) return out;
  const size_t nx = gridX_.size(), ny = gridY_.size();
  // The caps serve grids with one row or column, where Cell returns 0 and index 1 does not exist.
  auto z = [&](size_t i, size_t j) { return gridZ_[std::min(j, ny - 1) * nx + std::min(i, nx - 1)]; };
  // The row cell is the same for all xs, so it is searched once.
  const auto [j, fy] = Cell(gridY_, y);
  for (size_t k = 0; k < xs.size(); ++k) {
    if (std::isnan(xs[k])) continue;
    const auto [i, fx] = Cell(gridX_, xs[k]);
    // Blends along x on both rows, then along y: corners 0 and 10 over 20 and 30, with fx 0.5 and
    // fy 0.25, give 5 and 25, then 10.
    const double top = z(i, j) * (1 - fx) + z(i + 1, j) * fx;
    const double bottom = z(i, j + 1) * (1 - fx) + z(i + 1, j + 1) * fx;
    out[k] = top * (1 - fy) + bottom * fy;
  }
  return out;
}

}  // namespace charts
