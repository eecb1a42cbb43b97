// chart-gallery OUTDIR: draws the chart kit's sample charts offscreen and
// writes one PNG per sample into OUTDIR, for a look by eye: a bar chart
// with a label table beside its bars, a table widened to its chart, a
// chromaticity chart of line layers over a plot-area picture, and a
// uniformity table. A development tool, not part of any application.
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "charts/xychart.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "test_world/world.h"

namespace {

constexpr const char* kDisplays = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } }
  ]
})";
constexpr const char* kFont = "arial.ttf";

std::string Text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// Patches with their ΔE as horizontal bars in the measured colours, a
// label table of names, Lab values and ΔE beside them.
fw::Picture AccuracyChart() {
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
  chart.xAxis().setReverse(true);
  chart.addBarLayer(deltas, colours);
  std::vector<std::string> labels = {""};
  for (int k = 1; k <= 7; ++k) labels.push_back(std::to_string(k));
  labels.push_back("");
  chart.yAxis().setDateScale(0, 8, labels);
  charts::MLTable& table = chart.xAxis().makeLabelTable();
  table.getStyle().setMargin(2, 2, 2, 2);
  table.getStyle().setFontSize(10);
  for (int i = 0; i < 3; ++i) table.appendRow();
  for (int i = 0; i < 3; ++i) table.appendCol();
  table.insertRow(0);
  table.getRowStyle(0).setFontStyle(kFont);
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  const char* headers[] = {"ID", "Patch Lab", "Result Lab", "Delta-E"};
  for (int c = 0; c < 4; ++c) table.setText(c, 0, headers[c]);
  table.getColStyle(1).setAlignment(charts::kLeft);
  table.getColStyle(2).setAlignment(charts::kLeft);
  for (size_t i = 0; i < deltas.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (i % 2 == 1) table.getRowStyle(row).setBackground(0xEEEEEE, charts::kLineColor, 0);
    table.setText(1, row, "050.00, 010.00, -20.00");
    table.setText(2, row, "051.20, 011.40, -18.70");
    table.setText(3, row, Text(deltas[i]));
  }
  const int rows = table.getRowCount();
  const char* summary[] = {"Min:", "Max:", "Average:"};
  const double values[] = {0.6, 4.2, 2.0};
  for (int k = 0; k < 3; ++k) {
    table.setText(2, rows - 3 + k, summary[k]).setFontStyle(kFont);
    table.setText(3, rows - 3 + k, Text(values[k]));
  }
  chart.layout();
  table.layout();
  const int h = table.getCell(0, 0).getHeight();
  chart.setSize(chart.getWidth(), table.getHeight() + 1 + 4 * h);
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
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) table.setText(c, r, cells[r][c]);
  table.getRowStyle(0).setFontStyle(kFont);
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  table.getColStyle(0).setFontStyle(kFont);
  table.layout();
  for (int pass = 0; pass < 65 && table.getWidth() < chart.getWidth(); ++pass)
    for (int c = 0; c < table.getColCount() && table.getWidth() < chart.getWidth(); ++c)
      table.getColStyle(c).setWidth(table.getColWidth(c) + 1);
  chart.setSize(chart.getWidth(), table.getHeight() + 1);
  return chart.makeChartPicture();
}

// Three triangles over a chromaticity picture, as line layers of two points.
fw::Picture GamutChart(const std::string& folder) {
  fw::Picture backdrop(327, 367, 32);
  fw::Graphics& g = backdrop.GetGraphics();
  g.SetBrush(fw::LinearGradientBrush{0, 0, 327, 367, {{0, fw::RGB(200, 230, 200)}, {1, fw::RGB(210, 210, 240)}}});
  g.FillRectangle(0, 0, 327, 367);
  g.SetBrush(std::nullopt);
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
  chart.yAxis().setDateScale(0, 0.9, 0, 0);
  chart.xAxis().setDateScale(0, 0.8, 0, 0);
  for (charts::Axis* axis : {&chart.yAxis(), &chart.xAxis()}) {
    axis->setColors(0x979797, charts::kTextColor, charts::kDefaultColor, charts::kDefaultColor);
    axis->setWidth(0);
    axis->setTickWidth(0, -1);
  }
  struct Triangle {
    double r[2], g[2], b[2];
    charts::ColorCode colour;
  } triangles[] = {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, 0x00FF00},
                   {{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, 0x2B94E6},
                   {{0.66, 0.325}, {0.27, 0.64}, {0.152, 0.058}, 0xFF0000}};
  for (const Triangle& t : triangles)
    for (auto [a, b] : {std::pair{t.r, t.g}, std::pair{t.r, t.b}, std::pair{t.g, t.b}}) {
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
  charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 3, 10);
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10);
  table.setText(0, 0, "Quadrant");
  table.setText(1, 0, "Luminance (cd/m2)");
  table.setText(2, 0, "Difference To Maximum");
  const double luminance[] = {182.4, 190.1, 180.7, 195.3, 201.6, 193.0, 176.2, 188.8, 179.9};
  for (int i = 0; i < 9; ++i) {
    table.setText(0, i + 1, std::to_string(i + 1) + (i == 4 ? " (maximum)" : "")).setAlignment(charts::kLeft);
    char cell[32];
    std::snprintf(cell, sizeof cell, "%.1f", luminance[i]);
    table.setText(1, i + 1, cell);
    std::snprintf(cell, sizeof cell, "%.0f%%", (201.6 - luminance[i]) * 100 / 201.6);
    table.setText(2, i + 1, cell);
  }
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  chart.setSize(chart.getWidth(), table.getHeight() + 1);
  return chart.makeChartPicture();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chart-gallery OUTDIR\n");
    return 2;
  }
  try {
    test_world::World world({.description = kDisplays, .applicationName = "chart-gallery"});
    if (!world.ok()) return 1;
    const fw::FolderItem folder(argv[1]);
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "chart-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    const std::vector<std::pair<std::string, std::function<fw::Picture()>>> samples = {
        {"accuracy-bars.png", AccuracyChart},
        {"contrast-table.png", ContrastTable},
        {"gamut-lines.png", [&] { return GamutChart(world.Folder()); }},
        {"uniformity-table.png", UniformityTable},
    };
    for (const auto& [name, draw] : samples) draw().SaveAsPNG(folder.Child(name));
    std::printf("chart-gallery: %zu pictures in %s\n", samples.size(), folder.Path().c_str());
    return world.TakeFaults().empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chart-gallery: %s\n", e.what());
    return 1;
  }
}
