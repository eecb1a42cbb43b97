// chart-gallery OUTDIR: draws the chart kit's sample charts offscreen and
// writes one PNG per sample into OUTDIR, for a look by eye: a bar chart
// with a label table beside its bars, a table widened to its chart, a
// chromaticity chart of line layers over a plot-area picture, a uniformity
// table; a tone chart of splines with a legend and axis titles, a grey ramp
// of a spline with circle symbols on an automatic scale, a rating table of
// picture-symbol stars with message labels, and a uniformity map (a contour
// layer under its grid, with cell labels and a colour axis) in both modes.
// A development tool, not part of any application.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "charts/xychart.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "test_world/world.h"

namespace {

// The simulated desktop that main hands to the test world: a single main display, so the samples
// are drawn without a real screen.
constexpr const char* kDisplays = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } }
  ]
})";
constexpr const char* kFont = "arial.ttf";

// Two decimals, padded with zeros, so 0.8 becomes "0.80" and the figures in a column have the same
// form. snprintf cuts a longer text at the buffer's end.
std::string Text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// Patches with their ΔE as horizontal bars in the measured colours, a
// label table of names, Lab values and ΔE beside them.
fw::Picture AccuracyChart() {
  // The three lists run in parallel: entry i is the same patch in each, and its table row is i + 1
  // once the header is in. Adding a patch means adding to all three.
  const std::vector<std::string> names = {"White", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Grey 50"};
  const std::vector<double> deltas = {0.8, 2.7, 1.9, 4.2, 1.1, 3.3, 0.6, 1.4};
  const std::vector<charts::ColorCode> colours = {0xF4F4F4, 0xE02020, 0x20C040, 0x2040E0,
                                                  0x20C0E0, 0xD020D0, 0xE0E020, 0x808080};
  charts::XYChart chart(600, 900, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, kFont);
  chart.swapXY(true);
  chart.xAxis().setLabels(names);
  chart.setYAxisOnRight(true);
  // With the axes swapped, categories would run from the bottom up. Reversed, the first patch is
  // at the top, where the label table has its first row.
  chart.xAxis().setReverse(true);
  chart.addBarLayer(deltas, colours);
  // Nine labels over 0 to 8 fall one unit apart, so "1" stands at 1 and so on; the blanks keep the
  // two ends unlabelled without shifting the rest.
  std::vector<std::string> labels = {""};
  for (int k = 1; k <= 7; ++k) labels.push_back(std::to_string(k));
  labels.push_back("");
  chart.yAxis().setDateScale(0, 8, labels);
  charts::MLTable& table = chart.xAxis().makeLabelTable();
  table.getStyle().setMargin(2, 2, 2, 2);
  table.getStyle().setFontSize(10);
  // The label table starts with eight rows and one column. Three rows for the summary, three
  // columns for the values and the header make it 12 by 4.
  for (int i = 0; i < 3; ++i) table.appendRow();
  for (int i = 0; i < 3; ++i) table.appendCol();
  // From here on row 0 is the header and the patches are in rows 1 to 8, so the row numbers used
  // below are right only after this insertion.
  table.insertRow(0);
  table.getRowStyle(0).setFontStyle(kFont);
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  const char* headers[] = {"ID", "Patch Lab", "Result Lab", "Delta-E"};
  for (int c = 0; c < 4; ++c) table.setText(c, 0, headers[c]);
  table.getColStyle(1).setAlignment(charts::kLeft);
  table.getColStyle(2).setAlignment(charts::kLeft);
  for (size_t i = 0; i < deltas.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // Every second patch is shaded: i = 1, 3, 5 and 7, which are rows 2, 4, 6 and 8.
    if (i % 2 == 1) table.getRowStyle(row).setBackground(0xEEEEEE, charts::kLineColor, 0);
    table.setText(1, row, "050.00, 010.00, -20.00");
    table.setText(2, row, "051.20, 011.40, -18.70");
    table.setText(3, row, Text(deltas[i]));
  }
  const int rows = table.getRowCount();
  const char* summary[] = {"Min:", "Max:", "Average:"};
  // Written out by hand from the list of deltas: the smallest, the largest and the mean, 16.0 / 8
  // = 2.0. They have to be changed together with that list.
  const double values[] = {0.6, 4.2, 2.0};
  for (int k = 0; k < 3; ++k) {
    // With 12 rows the summary takes rows 9, 10 and 11, counted from the end so that it stays last
    // when patches are added. setText hands back the cell's style, which gives the font to this
    // cell alone.
    table.setText(2, rows - 3 + k, summary[k]).setFontStyle(kFont);
    table.setText(3, rows - 3 + k, Text(values[k]));
  }
  // The table has to be measured first: the chart's height, the plot area and the header band
  // below are all computed from its sizes.
  chart.layout();
  table.layout();
  const int h = table.getCell(0, 0).getHeight();
  // The plot area set next ends at h plus the table's height, so this height leaves 3h + 1 pixels
  // free beneath it.
  chart.setSize(chart.getWidth(), table.getHeight() + 1 + 4 * h);
  charts::PlotArea& area = chart.setPlotArea(table.getWidth(), h, chart.getWidth() - table.getWidth(),
                                             table.getHeight(), charts::kTransparent, charts::kDefaultColor,
                                             charts::kDefaultColor, 0xC0C0C0, charts::kTransparent);
  // An empty text used as a filled box. It carries the header's grey on from the table across the
  // plot area's width, from the top of the chart down to h + 1, one pixel past the plot area's
  // upper edge.
  charts::TextBox& band = chart.addText(area.getLeftX(), 0, "", "", 8, charts::kTextColor, charts::kTopLeft);
  band.setHeight(h + 1);
  band.setWidth(area.getWidth());
  band.setBackground(0xEEEEEE, charts::kLineColor, 0);
  band.setZOrder(-1);
  return chart.makeChartPicture();
}

// A five-column table on a chart of its own, widened to the chart's width.
fw::Picture ContrastTable() {
  charts::XYChart chart(600, 400, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, kFont);
  const char* cells[6][5] = {{"Setting", "Brightness", "Black", "Contrast", "White Point"},
                             {"0 %", "80.2", "0.10", "800 : 1", "6500 (0.313,0.329)"},
                             {"25 %", "121.5", "0.12", "1010 : 1", "6500 (0.313,0.330)"},
                             {"50 %", "160.0", "0.15", "1070 : 1", "6600 (0.311,0.328)"},
                             {"75 %", "201.7", "0.18", "1120 : 1", "6600 (0.311,0.327)"},
                             {"100 %", "240.4", "0.21", "1140 : 1", "6700 (0.310,0.326)"}};
  charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 5, 6);
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10);
  // The array is indexed by row and then column, while setText takes the column first, so the two
  // indices change places.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) table.setText(c, r, cells[r][c]);
  table.getRowStyle(0).setFontStyle(kFont);
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  table.getColStyle(0).setFontStyle(kFont);
  // Gives the columns their natural widths, from which the loop below starts.
  table.layout();
  // Each step gives one column one more pixel, going round the columns, so the extra space is
  // shared evenly. Both loops test the width, which getWidth reports without a new layout, so the
  // table stops exactly at the chart's width: starting 7 pixels short, two columns gain 2 and
  // three gain 1. At most 65 x 5 = 325 pixels are added, and a table already wide enough is left
  // as it is.
  for (int pass = 0; pass < 65 && table.getWidth() < chart.getWidth(); ++pass)
    for (int c = 0; c < table.getColCount() && table.getWidth() < chart.getWidth(); ++c)
      table.getColStyle(c).setWidth(table.getColWidth(c) + 1);
  // The height of 400 given at the start was provisional; the picture now ends one pixel below the
  // table.
  chart.setSize(chart.getWidth(), table.getHeight() + 1);
  return chart.makeChartPicture();
}

// Three triangles over a chromaticity picture, as line layers of two points.
fw::Picture GamutChart(const std::string& folder) {
  // The picture has exactly the size of the plot area below, 327 by 367, so centring it there
  // covers the area without a gap or an overhang. The two sizes have to change together.
  fw::Picture backdrop(327, 367, 32);
  fw::Graphics& g = backdrop.GetGraphics();
  g.SetBrush(fw::LinearGradientBrush{0, 0, 327, 367, {{0, fw::RGB(200, 230, 200)}, {1, fw::RGB(210, 210, 240)}}});
  g.FillRectangle(0, 0, 327, 367);
  g.SetBrush(std::nullopt);
  // The plot area takes its background as a path, so the picture goes to a file first and must be
  // there by the time the chart is drawn.
  const std::string file = folder + "/gamut-backdrop.png";
  backdrop.SaveAsPNG(fw::FolderItem(file));

  charts::XYChart chart(404, 400, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setPlotArea(36, 16, 327, 367, charts::kTransparent, charts::kTransparent, charts::kTransparent,
                    charts::kTransparent, charts::kTransparent)
      .setBackground(file, charts::kCenter);
  for (charts::Axis* axis : {&chart.xAxis(), &chart.yAxis()}) {
    axis->setLabelOffset(-1000);
    axis->setWidth(1);
  }
  // With these ranges a unit is about 408 pixels on both axes (327 / 0.8 and 367 / 0.9), so the
  // triangles aren't distorted. The corner (0.64, 0.33) falls near x = 36 + 262 = 298 and y = 383
  // - 135 = 248.
  chart.yAxis().setDateScale(0, 0.9, 0, 0);
  chart.xAxis().setDateScale(0, 0.8, 0, 0);
  for (charts::Axis* axis : {&chart.yAxis(), &chart.xAxis()}) {
    axis->setColors(0x979797, charts::kTextColor, charts::kDefaultColor, charts::kDefaultColor);
    axis->setWidth(0);
    axis->setTickWidth(0, -1);
  }
  // Three corners, each stored as {x, y}, and the colour their edges share.
  struct Triangle {
    double r[2], g[2], b[2];
    charts::ColorCode colour;
  } triangles[] = {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, 0x00FF00},
                   {{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, 0x2B94E6},
                   {{0.66, 0.325}, {0.27, 0.64}, {0.152, 0.058}, 0xFF0000}};
  // Each triangle becomes three layers of two points, one for each pair of corners, nine layers in
  // all. The pairs hold pointers to the corner arrays, not copies, which is enough because the
  // triangles outlive the loop.
  for (const Triangle& t : triangles)
    for (auto [a, b] : {std::pair{t.r, t.g}, std::pair{t.r, t.b}, std::pair{t.g, t.b}}) {
      // A layer is created from its y values, index 1 of a corner, and gets its x values from
      // index 0 afterwards. Mixing up the two would mirror the triangle.
      charts::LineLayer& edge = chart.addLineLayer({a[1], b[1]}, t.colour, "", 0);
      edge.setLineWidth(2);
      edge.setXData({a[0], b[0]});
    }
  return chart.makeChartPicture();
}

// Nine cells, their luminance and the difference to the brightest.
fw::Picture UniformityTable() {
  charts::XYChart chart(600, 400, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setFontTable(0, kFont);
  // Ten rows: the header and the nine cells, so cell i is written to row i + 1.
  charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 3, 10);
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10);
  table.setText(0, 0, "Quadrant");
  table.setText(1, 0, "Luminance (cd/m2)");
  table.setText(2, 0, "Difference To Maximum");
  // The largest value, 201.6 at index 4, is repeated by hand in the loop, both for the "(maximum)"
  // mark and as the base of the percentages. Changing these figures means changing those two
  // places.
  const double luminance[] = {182.4, 190.1, 180.7, 195.3, 201.6, 193.0, 176.2, 188.8, 179.9};
  for (int i = 0; i < 9; ++i) {
    table.setText(0, i + 1, std::to_string(i + 1) + (i == 4 ? " (maximum)" : "")).setAlignment(charts::kLeft);
    char cell[32];
    std::snprintf(cell, sizeof cell, "%.1f", luminance[i]);
    table.setText(1, i + 1, cell);
    // The gap to the maximum as a share of it, without decimals: for 176.2 it is 25.4 x 100 /
    // 201.6 = 12.6, shown as "13%". The maximum itself gives "0%".
    std::snprintf(cell, sizeof cell, "%.0f%%", (201.6 - luminance[i]) * 100 / 201.6);
    table.setText(2, i + 1, cell);
  }
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  chart.setSize(chart.getWidth(), table.getHeight() + 1);
  return chart.makeChartPicture();
}


// Reference gammas and a measured curve, as splines with a legend.
fw::Picture ToneChart() {
  charts::XYChart chart(540, 540, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setBorder(0x000000);
  chart.setFontTable(0, kFont);
  chart.setPlotArea(50, 20, 470, 470, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor, 0xC0C0C0,
                    charts::kTransparent)
      .setGridColor(0xC0C0C0, 0xC0C0C0);
  chart.xAxis().setLinearScale(0, 100, 10, 0);
  chart.yAxis().setLinearScale(0, 100, 10, 0);
  // The plot area starts at (50, 20), so the legend sits 5 pixels inside its upper left corner.
  // Its entries are the names given to the layers further down.
  chart.addLegend(55, 25, false, kFont, 9).setBackground(charts::kTransparent, charts::kDefaultColor, 0);
  for (charts::Axis* axis : {&chart.yAxis(), &chart.xAxis()}) {
    axis->setWidth(3);
    axis->setLabelStyle(kFont, 8, charts::kTextColor, 0);
  }
  chart.yAxis().setTitle("Output Brightness", kFont, 9, charts::kTextColor);
  chart.xAxis().setTitle("Input RGB", kFont, 9, charts::kTextColor);
  std::vector<double> x, g18, g22, measured;
  // Nine points from 0 to 100 in steps of 12.5. At the middle, t = 0.5, the gamma of 1.8 gives
  // 28.7 and that of 2.2 gives 21.8. The measured curve follows 2.05 with a ripple of up to 3
  // percent, here 23.6, so it runs between the two.
  for (int i = 0; i <= 8; ++i) {
    const double t = i / 8.0;
    x.push_back(100 * t);
    g18.push_back(100 * std::pow(t, 1.8));
    g22.push_back(100 * std::pow(t, 2.2));
    measured.push_back(100 * std::pow(t, 2.05) * (1 + 0.03 * std::sin(i)));
  }
  // At the last point the ripple would give 100 x (1 + 0.03 x sin 8), about 103, which is past the
  // scale's end at 100. The curve is pinned to full brightness instead.
  measured.back() = 100;
  // The curves share one list of x values, taken by reference, so it must be filled before the
  // first call. Each y list has the same nine entries; a shorter list would shorten its curve.
  auto add = [&](const std::vector<double>& y, charts::ColorCode colour, const std::string& name, int width) {
    charts::SplineLayer& layer = chart.addSplineLayer(y, colour, name);
    layer.setLineWidth(width);
    layer.setXData(x);
  };
  add(g18, 0x00FF00, "Gamma 1.8", 1);
  add(g22, 0x00FFFF, "Gamma 2.2", 1);
  add(measured, 0x000000, "Measured", 3);
  return chart.makeChartPicture();
}

// Colour temperatures of the grey steps on a scale from the data alone.
fw::Picture GreyRamp() {
  charts::XYChart chart(540, 270, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setBorder(0x000000);
  chart.setFontTable(0, kFont);
  chart.setPlotArea(55, 20, 465, 200, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor, 0xC0C0C0,
                    charts::kTransparent)
      .setGridColor(0xC0C0C0, 0xC0C0C0);
  for (charts::Axis* axis : {&chart.yAxis(), &chart.xAxis()}) {
    axis->setWidth(3);
    axis->setLabelStyle(kFont, 8, charts::kTextColor, 0);
  }
  chart.yAxis().setTitle("Kelvin", kFont, 9, charts::kTextColor);
  chart.xAxis().setTitle("Input RGB", kFont, 9, charts::kTextColor);
  // Eight grey steps without the one at 0. The values pair up by position with the x values set
  // below, 6120 with 12.5 and 6620 with 100.
  charts::SplineLayer& ramp = chart.addSplineLayer({6120, 6350, 6480, 6510, 6560, 6540, 6590, 6620}, 0x000000, "");
  ramp.setLineWidth(3);
  ramp.setXData({12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100});
  // The symbols belong to a data set and not to the layer; index 0 is the one made from the values
  // above.
  ramp.getDataSet(0).setDataSymbol(charts::kCircleSymbol, 9, 0x000000, charts::kDefaultColor, 1);
  // No ends are given here: the range comes from the data, which lie between 6120 and 6620.
  chart.yAxis().setAutoScale(0, 0, 0);
  // The x axis is fixed although the data begin at 12.5, so the curve starts an eighth of the way
  // in, near pixel 55 + 58 = 113.
  chart.xAxis().setLinearScale(0, 100, 0, 0);
  return chart.makeChartPicture();
}

// A star picture in the installed tree the symbols are read from.
std::string StarPicture(const std::string& folder, const std::string& name, bool half) {
  // Both stars are drawn on the same 18 by 18 canvas, the half one too, so a half star lines up
  // with the whole ones beside it.
  fw::Picture star(18, 18, 32);
  fw::Graphics& g = star.GetGraphics();
  fw::GraphicsPath path;
  for (int k = 0; k < 10; ++k) {
    // Ten corners 36 degrees apart, alternating between the tips at radius 8.5 and the notches at
    // 3.6. The angle starts at minus 90 degrees, which is straight up as y grows downwards, so the
    // first tip is at (9, 0.5).
    const double r = k % 2 ? 3.6 : 8.5, a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    // The first corner has to open the path; the other nine draw lines from it, and closing the
    // path adds the tenth side.
    if (k == 0) path.MoveToPoint(9 + r * std::cos(a), 9 + r * std::sin(a));
    else path.AddLineToPoint(9 + r * std::cos(a), 9 + r * std::sin(a));
  }
  path.ClosePath();
  g.SetDrawingColor(fw::RGB(240, 180, 0));
  // The clip must be set before the fill. It lets through the columns 0 to 8, the left half of the
  // star, and the right half stays unpainted.
  if (half) g.ClipToRectangle(0, 0, 9, 18);
  g.FillPath(path);
  const std::string file = folder + "/" + name;
  star.SaveAsPNG(fw::FolderItem(file));
  return file;
}

// Eight categories with whole and half stars and message labels on empty bars.
fw::Picture RatingChart(const std::string& starsFolder) {
  const std::vector<std::string> names = {"Gamut", "Tone Response", "White Point", "Contrast", "Luminance Uniformity",
                                          "Color Uniformity", "Color Accuracy", "Overall Rating"};
  // A rating of -1 marks a category without a result. It gets no stars and no number, but a
  // message instead.
  const double ratings[8] = {4.5, 3.0, 5.0, -1, 3.5, 4.0, 2.5, -1};
  charts::XYChart chart(600, 900, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, kFont);
  chart.swapXY(true);
  chart.xAxis().setLabels(names);
  chart.setYAxisOnRight(true);
  chart.xAxis().setReverse(true);
  // Positions of the stars: wx and wy for the whole ones, hx and hy for the halves. They are kept
  // apart because each layer draws a single picture for all its points.
  std::vector<double> wx, wy, hx, hy;
  for (int k = 0; k < 8; ++k) {
    if (ratings[k] < 0) continue;
    // Whole stars take the places 1 up to the rounded-down rating, and a remainder of a half or
    // more adds a half star at the next place. So 4.5 gives whole stars at 1 to 4 and a half at 5,
    // while 3.0 gives three whole ones. Each push to an x list goes with one to its y list, which
    // keeps them the same length.
    for (int s = 1; s <= static_cast<int>(std::floor(ratings[k])); ++s) wx.push_back(k), wy.push_back(s);
    if (ratings[k] - std::floor(ratings[k]) >= 0.5) hx.push_back(k), hy.push_back(std::floor(ratings[k]) + 1);
  }
  // The square given here gives way to the star picture set on the layer's data set.
  chart.addScatterLayer(wx, wy, "", charts::kSquareSymbol, 5)
      .getDataSet(0)
      .setDataSymbol(StarPicture(starsFolder, "whole-star.png", false));
  chart.addScatterLayer(hx, hy, "", charts::kSquareSymbol, 5)
      .getDataSet(0)
      .setDataSymbol(StarPicture(starsFolder, "half-star.png", true));
  // Seven labels over 0 to 6 put each number at its own value, under the star of that place. The
  // blank places at 0 and 6 leave room, so the stars at 1 and 5 aren't cut at the edges.
  chart.yAxis().setDateScale(0, 6, std::vector<std::string>{"", "1", "2", "3", "4", "5", ""});
  charts::MLTable& table = chart.xAxis().makeLabelTable();
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10);
  table.appendCol();
  table.appendCol();
  // Done before the header goes in, while rows 0 to 7 are the categories. Their heights move with
  // them to rows 1 to 8, and the header keeps the height of its text.
  for (int r = 0; r < 8; ++r) table.getRowStyle(r).setHeight(40);
  table.insertRow(0);
  table.getRowStyle(0).setFontStyle(kFont);
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  table.setText(0, 0, "Category");
  table.setText(1, 0, "Rating");
  table.getColStyle(0).setFontStyle(kFont);
  table.getColStyle(0).setAlignment(charts::kLeft);
  table.getColStyle(1).setAlignment(charts::kCenter);
  std::vector<std::string> messages;
  for (int k = 0; k < 8; ++k) {
    if (ratings[k] >= 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%.1f", ratings[k]);
      table.setText(1, k + 1, text);
    }
    // Each category gets an entry, an empty one if it has a rating, because the labels are matched
    // to the bars by position. The last category, number 7, sums up the others and has its own
    // wording.
    messages.push_back(ratings[k] >= 0 ? "" : k == 7 ? "Available After All Tests Are Performed" : "Test Not Performed");
  }
  // Eight bars of length 0: they show nothing themselves and are there to carry the messages, one
  // for each category, at the start of the rows.
  charts::BarLayer& notes = chart.addBarLayer(std::vector<double>(8, 0.0), 0x000000, "", 0);
  notes.addExtraField(messages);
  // field0 is the first extra field of the layer, here the messages added just above.
  notes.setAggregateLabelFormat("{field0}");
  notes.setAggregateLabelStyle(kFont, 8, charts::kTextColor, 0);
  chart.layout();
  table.layout();
  const int h = table.getCell(0, 0).getHeight();
  // The plot area below runs from h to h plus the table's height, and this height adds one pixel
  // beneath it.
  chart.setSize(chart.getWidth(), h + table.getHeight() + 1);
  charts::PlotArea& area = chart.setPlotArea(table.getWidth(), h, chart.getWidth() - table.getWidth(),
                                             table.getHeight(), charts::kTransparent, charts::kDefaultColor,
                                             charts::kDefaultColor, 0xC0C0C0, charts::kTransparent);
  charts::TextBox& band = chart.addText(area.getLeftX(), 0, "", "", 8, charts::kTextColor, charts::kTopLeft);
  band.setHeight(h + 1);
  band.setWidth(area.getWidth());
  band.setBackground(0xEEEEEE, charts::kLineColor, 0);
  band.setZOrder(-1);
  return chart.makeChartPicture();
}

// The uniformity map of nine cells in one of its two modes.
fw::Picture UniformityMap(bool colour) {
  // The nine cells row by row, as differences to the reference cell in the middle, which is
  // therefore 0 in both lists. The last value of each, 27.6 and 11.2, lies past the end of its
  // colour scale, 25 and 10.
  const double lum[9] = {4.1, 2.0, 6.3, 1.2, 0, 3.3, 9.8, 5.1, 27.6};
  const double delta[9] = {1.1, 0.4, 2.3, 0.9, 0, 1.7, 3.8, 2.6, 11.2};
  const double* values = colour ? delta : lum;
  // Grid positions for the contour, the same in both directions: the centres of the three cells at
  // 0.5, 1.5 and 2.5, and the outer edges at 0 and 3.
  const std::vector<double> axis = {0, 0.5, 1.5, 2.5, 3};
  std::vector<double> z(25);
  // The clamps map the five grid positions to cells 0, 0, 1, 2, 2, so an edge point repeats its
  // nearest cell and the map reaches the border without made-up values. For r = 0 and c = 4 that
  // is cell 2, which is 6.3 in the luminance list.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) z[5 * r + c] = values[3 * std::clamp(r - 1, 0, 2) + std::clamp(c - 1, 0, 2)];
  charts::XYChart chart(640, 440, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setBorder(0x000000);
  chart.setFontTable(0, kFont);
  charts::PlotArea& area = chart.setPlotArea(20, 20, 600, 337, charts::kTransparent, charts::kDefaultColor,
                                             charts::kDefaultColor, 0xC0C0C0, charts::kTransparent);
  area.setGridColor(colour ? 0xC0C0C0 : 0x000000, colour ? 0xC0C0C0 : 0x000000);
  for (charts::Axis* a : {&chart.xAxis(), &chart.yAxis()}) {
    a->setTickLength(0);
    a->setColors(0x000000, 0xFFFFFF, charts::kDefaultColor, charts::kDefaultColor);
  }
  chart.xAxis().setLinearScale(0, 3, 1, 0);
  // Running from 3 down to 0 turns the axis over, so y = 0 is at the top and the first three cells
  // form the top row, as in the list.
  chart.yAxis().setLinearScale(3, 0, -1, 0);
  charts::ContourLayer& map = chart.addContourLayer(axis, axis, z);
  // Needs the contour layer to exist already, as the grid is placed relative to it. The grid then
  // shows over the filled map instead of being covered by it.
  area.moveGridBefore(&map);
  std::vector<double> px, py;
  std::vector<std::string> texts;
  for (int i = 0; i < 9; ++i) {
    // The centre of cell i: column i % 3 and row i / 3, a whole-number division, each plus a half.
    // Cell 5 is at (2.5, 1.5).
    px.push_back(i % 3 + 0.5);
    py.push_back(i / 3 + 0.5);
    char text[16];
    // Colour differences keep one decimal, so 11.2 stays "11.2"; luminance differences are whole
    // percentages, so 27.6 becomes "28%".
    if (colour) std::snprintf(text, sizeof text, "%.1f", values[i]);
    else std::snprintf(text, sizeof text, "%.0f%%", values[i]);
    texts.push_back(text);
  }
  // A layer without symbols, used just to place a text at each cell's centre.
  charts::ScatterLayer& labels = chart.addScatterLayer(px, py, "", charts::kNoSymbol, 1);
  labels.setDataLabelStyle("courbd.ttf", 14, colour ? 0x808080 : 0x000000, 0).setAlignment(charts::kBottomCenter);
  labels.addExtraField(texts);
  labels.setDataLabelFormat("{field0}");
  // Lined up with the plot area: it starts at the same x of 20 and is 640 - 40 = 600 wide. Its top
  // at 440 - 70 = 370 is 13 pixels below the plot area's end at 357.
  charts::ColorAxis& scale = map.setColorAxis(20, chart.getHeight() - 70, charts::kTopLeft, chart.getWidth() - 40, 2);
  const std::vector<charts::ColorCode> colours = {
      0xFFFFFF, 0xFAFAC8, 0xF6F696, 0xF0F064, 0xF0E132, 0xF0D200, 0xF0BE00, 0xF0AA00, 0xF09100, 0xF07800,
      0xF05A00, 0xF03200, 0xDC1400, 0xC80000, 0xAF0000, 0x8C0000, 0x690000, 0x460000, 0x2D0000, 0x000000};
  // The number of levels matches the steps of the scale set next: 10 / 0.5 = 20 for colour and 25
  // / 1 = 25 for luminance. Changing one without the other would set the colour bands off from the
  // ticks.
  scale.setLevels(colour ? 20 : 25);
  scale.setLinearScale(0, colour ? 10 : 25, colour ? 0.5 : 1, 0);
  // Colour mode runs through the 20 listed colours from white to black, luminance mode from white
  // to a middle grey, which keeps its black labels readable on the darkest cells.
  scale.setColorGradient(true, colour ? colours : std::vector<charts::ColorCode>{0xFFFFFF, 0x7F7F7F}, -1, -1);
  scale.setTitle(colour ? "DeltaE To Closest" : "Difference To Maximum", kFont, 12, charts::kTextColor);
  scale.setLabelStyle(kFont, 8, charts::kTextColor, 0);
  return chart.makeChartPicture();
}

}  // namespace

// Returns 2 for wrong arguments, 1 if the world, the folder or a drawing fails, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chart-gallery OUTDIR\n");
    return 2;
  }
  try {
    // Set up before any chart is drawn and kept until the end of the block, since the samples
    // below use its folder.
    test_world::World world({.description = kDisplays, .applicationName = "chart-gallery"});
    if (!world.ok()) return 1;
    const fw::FolderItem folder(argv[1]);
    // A false from CreateFolders isn't an error if the path is already a folder, so the tool can
    // be run again into the same place.
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "chart-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    // The star pictures lie in an installed tree of the world's own folder,
    // the only place picture symbols are read from.
    const std::string tree = world.Folder() + "/installed";
    fw::FolderItem(tree + "/bin").CreateFolders();
    const std::string stars = tree + "/share/tavrel";
    fw::FolderItem(stars).CreateFolders();
    // Must happen before the rating chart is drawn, because its star pictures are written to and
    // read from this folder.
    fw::SetApplicationFolders(tree + "/bin", stars);
    // File names with the functions that draw them; nothing is drawn until the loop below calls
    // them. The lambdas refer to the world and the stars folder, both of which outlive the list.
    // The two maps come from one function with different arguments.
    const std::vector<std::pair<std::string, std::function<fw::Picture()>>> samples = {
        {"accuracy-bars.png", AccuracyChart},
        {"contrast-table.png", ContrastTable},
        {"gamut-lines.png", [&] { return GamutChart(world.Folder()); }},
        {"uniformity-table.png", UniformityTable},
        {"tone-splines.png", ToneChart},
        {"grey-ramp.png", GreyRamp},
        {"rating-stars.png", [&] { return RatingChart(stars); }},
        {"uniformity-map-luminance.png", [] { return UniformityMap(false); }},
        {"uniformity-map-colour.png", [] { return UniformityMap(true); }},
    };
    // One picture is drawn and saved before the next is begun. An exception ends the run, and the
    // pictures saved so far stay in the folder.
    for (const auto& [name, draw] : samples) draw().SaveAsPNG(folder.Child(name));
    std::printf("chart-gallery: %zu pictures in %s\n", samples.size(), folder.Path().c_str());
    // Faults the world has recorded turn the result into 1 even though the pictures were written,
    // so a script can notice them.
    return world.TakeFaults().empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chart-gallery: %s\n", e.what());
    return 1;
  }
}
