// XYChart: the kit's chart of a plot area with an x and a y axis, line and
// bar layers, free text boxes and tables, drawn by makeChartPicture into a
// picture through the framework's graphics. Everything a caller sets stays
// readable (the model), so tests can check the chart without pixels.
//
// Axes: the x axis is horizontal and the y axis vertical, swapped by
// swapXY (then the x axis runs up the left side and the y axis along the
// bottom, or the top with setYAxisOnRight). An axis with labels and no scale
// is a category axis (category i at i, each in a band of its own); a date
// or linear scale fixes the range; otherwise the range comes from the
// layers' data. A label table on a vertical category axis stands left of
// the plot area and its label rows are the categories' bands.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/table.h"
#include "charts/textbox.h"
#include "fw/picture.h"

namespace charts {

class XYChart;

class Axis {
 public:
  explicit Axis(XYChart& chart) : chart_(chart) {}
  Axis(const Axis&) = delete;
  Axis& operator=(const Axis&) = delete;

  void setLabels(const std::vector<std::string>& labels);
  void setReverse(bool reverse = true) { reverse_ = reverse; }
  // The scale from lower to upper; the labels spread evenly over it, the
  // first at lower and the last at upper.
  void setDateScale(double lower, double upper, const std::vector<std::string>& labels);
  // The scale with ticks every majorStep (0: no ticks and no labels).
  void setDateScale(double lower, double upper, double majorStep = 0, double minorStep = 0);
  // Labels move this many pixels further from the axis.
  void setLabelOffset(int offset) { labelOffset_ = offset; }
  // The axis line's width (0: no line).
  void setWidth(int width) { width_ = std::max(0, width); }
  void setColors(ColorCode axis, ColorCode label = kTextColor, ColorCode title = kDefaultColor,
                 ColorCode tick = kDefaultColor);
  // Major ticks' width (0: none); minor ticks are not drawn.
  void setTickWidth(int major, int minor = kDefaultColor);
  TextBox& setLabelStyle(const std::string& font = "", double size = 8, ColorCode color = kTextColor,
                         double angle = 0);
  // A table beside the axis whose column 0 holds the labels, one row each.
  MLTable& makeLabelTable();

  // --- the model ---------------------------------------------------------------
  const std::vector<std::string>& labels() const { return labels_; }
  bool reversed() const { return reverse_; }
  bool hasScale() const { return scale_.has_value(); }
  // The range data map over (after the chart's layout).
  double lower() const { return lower_; }
  double upper() const { return upper_; }
  // The labels with the values they stand at.
  std::vector<std::pair<double, std::string>> ScaleLabels() const;
  int labelOffset() const { return labelOffset_; }
  int width() const { return width_; }
  int tickWidth() const { return tickWidth_; }
  ColorCode axisColor() const { return axisColor_; }
  ColorCode labelColor() const { return labelColor_; }
  ColorCode tickColor() const { return tickColor_ == kDefaultColor ? axisColor_ : tickColor_; }
  const TextBox& labelStyle() const { return labelStyle_; }
  MLTable* labelTable() const { return labelTable_.get(); }
  bool isCategory() const { return !labels_.empty() && !scale_; }

  // Fixes the range from the scale, the labels or the data extremes given.
  void Resolve(double dataLow, double dataHigh, bool hasData);
  // A category axis of `count` points at 0, 1, ...
  void ResolveCategories(size_t count);

 private:
  struct Scale {
    double lower, upper, majorStep;
    std::vector<std::string> labels;
  };
  XYChart& chart_;
  std::vector<std::string> labels_;
  bool reverse_ = false;
  std::optional<Scale> scale_;
  int labelOffset_ = 0;
  int width_ = 1;
  int tickWidth_ = 1;
  ColorCode axisColor_ = kLineColor, labelColor_ = kTextColor, tickColor_ = kDefaultColor;
  TextBox labelStyle_;
  std::unique_ptr<MLTable> labelTable_;
  double lower_ = 0, upper_ = 1;
  double autoStep_ = 0;  // the label step of a range taken from the data
};

class PlotArea {
 public:
  // A picture file drawn under the plot area's contents, placed by the
  // alignment (5: centred). A file that does not load leaves the area plain.
  void setBackground(const std::string& file, int alignment = kCenter);
  int getLeftX() const { return x_; }
  int getTopY() const { return y_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }

  // --- the model ---------------------------------------------------------------
  ColorCode background() const { return bg_; }
  ColorCode alternateBackground() const { return altBg_; }
  ColorCode edge() const { return edge_; }
  ColorCode horizontalGrid() const { return hGrid_; }  // at the y axis' labels
  ColorCode verticalGrid() const { return vGrid_; }    // at the x axis' labels
  const std::string& backgroundFile() const { return file_; }
  int backgroundAlignment() const { return fileAlignment_; }
  void Set(int x, int y, int width, int height, ColorCode bg, ColorCode altBg, ColorCode edge, ColorCode hGrid,
           ColorCode vGrid);

 private:
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  ColorCode bg_ = kTransparent, altBg_ = kDefaultColor, edge_ = kDefaultColor, hGrid_ = 0xC0C0C0,
            vGrid_ = kTransparent;
  std::string file_;
  int fileAlignment_ = kCenter;
};

class Layer {
 public:
  enum class Kind { Line, Bar };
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

 protected:
  Kind kind_;
  std::vector<double> yData_;
  std::optional<std::vector<double>> xData_;
};

class LineLayer : public Layer {
 public:
  LineLayer(const std::vector<double>& data, ColorCode color, const std::string& name);
  void setLineWidth(int width) { lineWidth_ = std::max(0, width); }
  ColorCode color() const { return color_; }
  const std::string& name() const { return name_; }
  int lineWidth() const { return lineWidth_; }

 private:
  ColorCode color_;
  std::string name_;
  int lineWidth_ = 1;
};

class BarLayer : public Layer {
 public:
  // Bar i is filled with colours[i]; bars beyond the colours take the
  // palette's first data colour.
  BarLayer(const std::vector<double>& data, const std::vector<ColorCode>& colors);
  ColorCode colorOf(size_t i) const;
  const std::vector<ColorCode>& colors() const { return colors_; }

 private:
  std::vector<ColorCode> colors_;
};

struct DropShadow {
  ColorCode color = 0xAAAAAA;
  int offsetX = 5, offsetY = 5, blur = 5;
};

class XYChart {
 public:
  // The y offset of setDropShadow meaning "the same as the x offset".
  static constexpr int kSameAsX = 0x7FFFFFFF;

  XYChart(int width, int height, ColorCode bg = kBackgroundColor, ColorCode edge = kTransparent, int raised = 0);
  XYChart(const XYChart&) = delete;
  XYChart& operator=(const XYChart&) = delete;

  void setSize(int width, int height);
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  void setDropShadow(ColorCode color = 0xAAAAAA, int offsetX = 5, int offsetY = kSameAsX, int blur = 5);
  // Font 0 is the default of every text.
  void setFontTable(int index, const std::string& font);
  void swapXY(bool swap = true) { swapped_ = swap; }
  void setYAxisOnRight(bool onRight = true) { yAxisOnRight_ = onRight; }
  PlotArea& setPlotArea(int x, int y, int width, int height, ColorCode bg = kTransparent,
                        ColorCode altBg = kDefaultColor, ColorCode edge = kDefaultColor, ColorCode hGrid = 0xC0C0C0,
                        ColorCode vGrid = kTransparent);
  PlotArea& getPlotArea() { return plotArea_; }
  Axis& xAxis() { return xAxis_; }
  Axis& yAxis() { return yAxis_; }
  LineLayer& addLineLayer(const std::vector<double>& data, ColorCode color = kDefaultColor,
                          const std::string& name = "", int depth = 0);
  BarLayer& addBarLayer(const std::vector<double>& data, const std::vector<ColorCode>& colors = {},
                        const std::vector<std::string>& names = {}, int depth = 0);
  TextBox& addText(int x, int y, const std::string& text, const std::string& font = "", double fontSize = 8,
                   ColorCode fontColor = kTextColor, int alignment = kTopLeft, double angle = 0,
                   bool vertical = false);
  MLTable& addTable(int x, int y, int alignment, int cols, int rows);
  // Lays out tables and fixes the axes' ranges; makeChartPicture does it too.
  void layout();
  fw::Picture makeChartPicture();

  // --- the model ---------------------------------------------------------------
  ColorCode background() const { return bg_; }
  ColorCode edge() const { return edge_; }
  int raised() const { return raised_; }
  const std::optional<DropShadow>& dropShadow() const { return shadow_; }
  std::string defaultFont() const;
  bool swapped() const { return swapped_; }
  bool yAxisOnRight() const { return yAxisOnRight_; }
  const std::vector<std::unique_ptr<Layer>>& layers() const { return layers_; }
  const std::vector<std::unique_ptr<TextBox>>& texts() const { return texts_; }
  const std::vector<std::unique_ptr<MLTable>>& tables() const { return tables_; }
  // The pixel of a data point (x on the x axis, y on the y axis), after layout.
  std::pair<double, double> pixelOf(double x, double y) const;
  // The pixel span of one category's band along the x axis (start, end).
  std::pair<double, double> bandOf(double x) const;

 private:
  // Position along an axis: fraction 0 at its lower end to 1 at its upper.
  double Fraction(const Axis& axis, double value) const;
  void PlaceLabelTable();

  int width_, height_;
  ColorCode bg_, edge_;
  int raised_;
  std::optional<DropShadow> shadow_;
  std::vector<std::string> fonts_;
  bool swapped_ = false, yAxisOnRight_ = false;
  PlotArea plotArea_;
  Axis xAxis_{*this}, yAxis_{*this};
  std::vector<std::unique_ptr<Layer>> layers_;
  std::vector<std::unique_ptr<TextBox>> texts_;
  std::vector<std::unique_ptr<MLTable>> tables_;
};

// Draws the chart (laid out) into the graphics at its origin.
void RenderChart(XYChart& chart, fw::Graphics& g);

}  // namespace charts
