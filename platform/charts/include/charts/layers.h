// The chart's layers: lines, splines, bars, scatter points and contour
// maps, with the data symbols, extra fields and labels they carry, and
// the colour axis a contour map is shaded by. Layers hold data only; the
// renderer draws them in the order they were added.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/textbox.h"
#include "fw/color.h"

namespace charts {

// The palette's colour for data without a colour of its own (by layer).
ColorCode PaletteDataColor(size_t index);

// Picture symbols larger than this many bytes, or than kMostSymbolSide
// pixels a side, are not read.
inline constexpr int64_t kMostSymbolBytes = 1 << 20;
inline constexpr int kMostSymbolSide = 512;

// Symbol codes of data points.
inline constexpr int kNoSymbol = 0, kSquareSymbol = 1, kCircleSymbol = 7;

// How a layer marks its points.
struct Symbol {
  int shape = kNoSymbol;
  int size = 5;
  ColorCode fill = kDefaultColor, edge = kDefaultColor;
  int lineWidth = 1;
  std::string file;  // a picture drawn instead, when it loads
};

class DataSet {
 public:
  void setDataSymbol(int shape, int size = 5, ColorCode fill = kDefaultColor, ColorCode edge = kDefaultColor,
                     int lineWidth = 1);
  // A picture file drawn at its own size, centred on each point. Only a
  // file of the installed tree, and of at most kMostSymbolBytes, is read;
  // otherwise the points keep their symbol.
  void setDataSymbol(const std::string& file);
  const Symbol& symbol() const { return symbol_; }

 private:
  Symbol symbol_;
};

class Layer {
 public:
  enum class Kind { Line, Spline, Bar, Scatter, Contour };
  explicit Layer(Kind kind) : kind_(kind) {}
  virtual ~Layer() = default;
  Kind kind() const { return kind_; }
  // x values of the points (else point i is at i).
  void setXData(const std::vector<double>& x) { xData_ = x; }
  const std::vector<double>& yData() const { return yData_; }
  const std::optional<std::vector<double>>& xData() const { return xData_; }
  // The number of points drawn: the shortest of the data given.
  size_t PointCount() const;
  double XOf(size_t i) const { return xData_ ? (*xData_)[i] : static_cast<double>(i); }

  DataSet& getDataSet(int) { return dataSet_; }
  const DataSet& dataSet() const { return dataSet_; }
  // Texts per point, referred to in label formats as {field0}, {field1}, ...
  void addExtraField(const std::vector<std::string>& texts) { extraFields_.push_back(texts); }
  // Labels at each point: the format with {fieldN}, {value} and {x}
  // replaced by the point's own.
  void setDataLabelFormat(const std::string& format) { dataLabelFormat_ = format; }
  TextBox& setDataLabelStyle(const std::string& font = "", double size = 8, ColorCode color = kTextColor,
                             double angle = 0);
  // The label of point i in the format (empty past the fields' end).
  std::string LabelText(const std::string& format, size_t i) const;
  const std::string& dataLabelFormat() const { return dataLabelFormat_; }
  const TextBox& dataLabelStyle() const { return dataLabelStyle_; }
  const std::vector<std::vector<std::string>>& extraFields() const { return extraFields_; }

 protected:
  Kind kind_;
  std::vector<double> yData_;
  std::optional<std::vector<double>> xData_;
  DataSet dataSet_;
  std::vector<std::vector<std::string>> extraFields_;
  std::string dataLabelFormat_;
  TextBox dataLabelStyle_;
};

class LineLayer : public Layer {
 public:
  LineLayer(const std::vector<double>& data, ColorCode color, const std::string& name, Kind kind = Kind::Line);
  void setLineWidth(int width) { lineWidth_ = std::clamp(width, 0, 100); }
  ColorCode color() const { return color_; }
  const std::string& name() const { return name_; }
  int lineWidth() const { return lineWidth_; }

 private:
  ColorCode color_;
  std::string name_;
  int lineWidth_ = 1;
};

// A smooth curve through the points: a monotone cubic (Fritsch and
// Carlson's tangents on a Hermite spline), which never overshoots between
// two points, so monotone data give a monotone curve. Points whose x do
// not rise strictly are joined by straight segments.
class SplineLayer : public LineLayer {
 public:
  SplineLayer(const std::vector<double>& data, ColorCode color, const std::string& name)
      : LineLayer(data, color, name, Kind::Spline) {}
};

// The curve of a spline through the points (x strictly rising), sampled at
// `samplesPerSegment` points per segment after each given point. Fewer
// than two points give nothing; two give their straight segment.
std::vector<std::pair<double, double>> MonotoneCubic(const std::vector<double>& x, const std::vector<double>& y,
                                                     int samplesPerSegment);

class BarLayer : public Layer {
 public:
  // Bar i is filled with colours[i]; bars beyond the colours take the
  // palette's first data colour.
  BarLayer(const std::vector<double>& data, const std::vector<ColorCode>& colors, const std::string& name = "");
  ColorCode colorOf(size_t i) const;
  const std::vector<ColorCode>& colors() const { return colors_; }
  const std::string& name() const { return name_; }
  // A label at the end of each bar.
  void setAggregateLabelFormat(const std::string& format) { aggregateLabelFormat_ = format; }
  TextBox& setAggregateLabelStyle(const std::string& font = "", double size = 8, ColorCode color = kTextColor,
                                  double angle = 0);
  const std::string& aggregateLabelFormat() const { return aggregateLabelFormat_; }
  const TextBox& aggregateLabelStyle() const { return aggregateLabelStyle_; }

 private:
  std::vector<ColorCode> colors_;
  std::string name_;
  std::string aggregateLabelFormat_;
  TextBox aggregateLabelStyle_;
};

class ScatterLayer : public Layer {
 public:
  ScatterLayer(const std::vector<double>& x, const std::vector<double>& y, const std::string& name, int symbol,
               int size, ColorCode fill, ColorCode edge);
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// The colours a contour map is shaded with: `levels` bands over the scale
// (the data's range without one), band k in the gradient's colour at
// k / (levels - 1); values past the scale take the underflow and overflow
// colours (-1: the gradient's end colours).
class ColorAxis {
 public:
  void setLevels(int levels) { levels_ = std::clamp(levels, 1, 1000); }
  void setLinearScale(double lower, double upper, double majorStep = 0, double minorStep = 0);
  // Continuous: the colours blend evenly from the first to the last;
  // otherwise each takes an equal share of the scale.
  void setColorGradient(bool continuous, const std::vector<ColorCode>& colors,
                        ColorCode underflow = kDefaultColor, ColorCode overflow = kDefaultColor);
  TextBox& setTitle(const std::string& text, const std::string& font = "", double size = 8,
                    ColorCode color = kTextColor);
  TextBox& setLabelStyle(const std::string& font = "", double size = 8, ColorCode color = kTextColor,
                         double angle = 0);
  void Place(int x, int y, int alignment, int length, int orientation);

  // --- the model ---------------------------------------------------------------
  int levels() const { return levels_; }
  bool hasScale() const { return hasScale_; }
  double lower() const { return lower_; }
  double upper() const { return upper_; }
  double majorStep() const { return majorStep_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int alignment() const { return alignment_; }
  int length() const { return length_; }
  int orientation() const { return orientation_; }
  bool placed() const { return placed_; }
  static constexpr int kThickness = 20;  // pixels across the colour bar
  const TextBox& title() const { return title_; }
  const TextBox& labelStyle() const { return labelStyle_; }
  // The gradient's colour at t (0 the low end, 1 the high end).
  fw::Color GradientAt(double t) const;
  // The band of a value (0 ... levels - 1), or -1 below and levels above the scale.
  int LevelOf(double value) const;
  fw::Color ColorOf(double value) const { return ColorOfLevel(LevelOf(value)); }
  // The colour of a band (-1 the underflow, levels the overflow colour).
  fw::Color ColorOfLevel(int level) const;
  // The scale from the data's range, unless one was set.
  void ScaleToData(double low, double high);

 private:
  int levels_ = 10;
  bool hasScale_ = false;
  double lower_ = 0, upper_ = 1, majorStep_ = 0;
  bool continuous_ = true;
  std::vector<ColorCode> colors_ = {0x0000FF, 0xFF0000};
  ColorCode underflow_ = kDefaultColor, overflow_ = kDefaultColor;
  TextBox title_, labelStyle_;
  int x_ = 0, y_ = 0, alignment_ = kTopLeft, length_ = 0, orientation_ = 0;
  bool placed_ = false;
};

// A map of z over a grid of x by y points (z row by row, x varying
// fastest), shaded by bilinear interpolation between the grid points and
// quantised into the colour axis' bands. Missing z values are 0.
class ContourLayer : public Layer {
 public:
  ContourLayer(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z);
  ColorAxis& setColorAxis(int x, int y, int alignment, int length, int orientation);
  ColorAxis& colorAxis() { return colorAxis_; }
  const ColorAxis& colorAxis() const { return colorAxis_; }
  const std::vector<double>& gridX() const { return gridX_; }
  const std::vector<double>& gridY() const { return gridY_; }
  const std::vector<double>& gridZ() const { return gridZ_; }
  // z at (x, y) between the grid points; the nearest edge's value outside
  // the grid; NaN when the grid's x or y do not rise.
  double ValueAt(double x, double y) const;
  // The same along a row of x values at one y.
  std::vector<double> ValuesAlong(const std::vector<double>& xs, double y) const;

 private:
  std::vector<double> gridX_, gridY_, gridZ_;
  ColorAxis colorAxis_;
};

}  // namespace charts
