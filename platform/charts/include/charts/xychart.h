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

#include "charts/layers.h"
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
  // The scale with ticks every majorStep (0: a step of 1, 2 or 5 times a
  // power of ten that gives about eight).
  void setDateScale(double lower, double upper, double majorStep = 0, double minorStep = 0);
  // The same for numbers; lower may be above upper (then the axis runs the
  // other way) and the step is then negative or taken by its size.
  void setLinearScale(double lower, double upper, double majorStep = 0, double minorStep = 0);
  // A range from the data: extended by the fractions of its span at the top
  // and bottom, and reaching to 0 when the value nearest 0 is at most
  // zeroAffinity times the farthest (0: only when the data reach 0 already).
  void setAutoScale(double topExtension = 0.1, double bottomExtension = 0.1, double zeroAffinity = 0.8);
  TextBox& setTitle(const std::string& text, const std::string& font = "", double size = 8,
                    ColorCode color = kTextColor);
  void setTickLength(int length) { tickLength_ = std::clamp(length, 0, 100); }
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
  int tickLength() const { return tickLength_; }
  const TextBox& title() const { return title_; }
  ColorCode axisColor() const { return axisColor_; }
  ColorCode labelColor() const { return labelColor_; }
  ColorCode tickColor() const { return tickColor_ == kDefaultColor ? axisColor_ : tickColor_; }
  const TextBox& labelStyle() const { return labelStyle_; }
  MLTable* labelTable() const { return labelTable_.get(); }
  bool isCategory() const { return !labels_.empty() && !scale_; }

  // Fixes the range from the scale, the labels or the data extremes given.
  // The chart calls it in its layout.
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
  int tickLength_ = 3;
  struct AutoScale {
    double top, bottom, zeroAffinity;
  };
  AutoScale autoScale_{0.0, 0.0, 1.0};  // without setAutoScale: from 0 (or below) to the highest value
  TextBox title_;
  ColorCode axisColor_ = kLineColor, labelColor_ = kTextColor, tickColor_ = kDefaultColor;
  TextBox labelStyle_;
  std::unique_ptr<MLTable> labelTable_;
  double lower_ = 0, upper_ = 1;
  double autoStep_ = 0;  // the label step of a range taken from the data
  bool unlabelledCategories_ = false;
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
  // The grid lines' colours (minor grids are not drawn).
  void setGridColor(ColorCode horizontal, ColorCode vertical = kTransparent, ColorCode minorHorizontal = kDefaultColor,
                    ColorCode minorVertical = kDefaultColor);
  // Brings the grid in front of that layer: drawn right after it (and
  // under the layers added later) instead of behind all layers.
  void moveGridBefore(const Layer* layer) { gridBefore_ = layer; }
  const Layer* gridBefore() const { return gridBefore_; }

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
  const Layer* gridBefore_ = nullptr;
};

// The legend: one entry per named layer, in layer order.
class LegendBox {
 public:
  LegendBox(int x, int y, bool vertical, const std::string& font, double size)
      : x_(x), y_(y), vertical_(vertical), font_(font), size_(size) {}
  void setBackground(ColorCode color, ColorCode edge = kDefaultColor, int raised = 0) {
    background_ = Background{color, edge, std::clamp(raised, 0, 100)};
  }
  int x() const { return x_; }
  int y() const { return y_; }
  bool vertical() const { return vertical_; }
  const std::string& font() const { return font_; }
  double size() const { return size_; }
  const Background& background() const { return background_; }

 private:
  int x_, y_;
  bool vertical_;
  std::string font_;
  double size_;
  Background background_{kTransparent, kDefaultColor, 0};
};

struct LegendEntry {
  std::string name;
  ColorCode color;
  int lineWidth;
  Layer::Kind kind;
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
  // One colour for every bar (a braced list of one colour picks this form).
  BarLayer& addBarLayer(const std::vector<double>& data, ColorCode color, const std::string& name = "",
                        int depth = 0);
  SplineLayer& addSplineLayer(const std::vector<double>& data, ColorCode color = kDefaultColor,
                              const std::string& name = "");
  ScatterLayer& addScatterLayer(const std::vector<double>& x, const std::vector<double>& y,
                                const std::string& name = "", int symbol = kSquareSymbol, int size = 5,
                                ColorCode fill = kDefaultColor, ColorCode edge = kDefaultColor);
  ContourLayer& addContourLayer(const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<double>& z);
  LegendBox& addLegend(int x, int y, bool vertical = true, const std::string& font = "", double size = 10);
  // The colour of the chart's edge.
  void setBorder(ColorCode color) { edge_ = color; }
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
  const LegendBox* legend() const { return legend_.get(); }
  std::vector<LegendEntry> legendEntries() const;
  // The pixel of a data point (x on the x axis, y on the y axis), after layout.
  std::pair<double, double> pixelOf(double x, double y) const;
  // The pixel span of one category's band along the x axis (start, end).
  std::pair<double, double> bandOf(double x) const;
  // The data point at a pixel (the inverse of pixelOf, without label-table bands).
  std::pair<double, double> dataOf(double px, double py) const;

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
  std::unique_ptr<LegendBox> legend_;
};

// Draws the chart (laid out) into the graphics at its origin.
void RenderChart(XYChart& chart, fw::Graphics& g);

}  // namespace charts
