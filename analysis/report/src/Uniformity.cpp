// The screen-uniformity section: per brightness level a table of the nine
// screen cells (luminance and its shortfall against the brightest cell, or
// the Lab colour and its ΔE against the cell closest to D65) and a map of
// those values over the screen, shaded by a colour scale with each cell's
// value written on it. The mean value rates the luminance or the colour
// uniformity.
#include <algorithm>
#include <cmath>

#include "analysis/globals.h"
#include "analysis_controls/ReportPictures.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "charts/layers.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "colour/conversions.h"
#include "colour/difference.h"
#include "fw/format.h"

namespace S = pxr::PXR_Strings1;

namespace {

// The colour table's reference white (for D65, every Lab and every ΔE).
constexpr XYZColor kWhite{0.950166, 1.0, 1.087654};
constexpr int kCells = 9;
constexpr int kTableWidth = 600, kTableHeight = 400;
constexpr int kMapWidth = 640, kMapHeight = 440;

// Compares the colours as given, luminance included, so a caller that wants only the colour
// difference has to match the luminances first.
double DeltaE(const XYZColor& a, const XYZColor& b) {
  const Types::xyYColor p = ColorSpaces::XYZ2xyY(a), q = ColorSpaces::XYZ2xyY(b);
  return ColorSpaces::CalculateDeltaE(p.x, p.y, p.Y, q.x, q.y, q.Y, kWhite.X, kWhite.Y, kWhite.Z);
}

// Scaling all three components alike changes the luminance but keeps the chromaticity.
XYZColor Scaled(const XYZColor& c, double factor) { return {c.X * factor, c.Y * factor, c.Z * factor}; }

// The values the map shows: the first nine, missing ones 0.
std::vector<double> NineValues(const std::vector<double>& values) {
  // The copy stops at the vector's own end when it holds fewer than nine values; the resize then
  // fills up with zeros.
  std::vector<double> nine(values.begin(), values.begin() + std::min<size_t>(values.size(), kCells));
  nine.resize(kCells, 0.0);
  return nine;
}

// Twenty colours from white to black, one for each half-unit step of the colour map's scale from 0
// to 10. The list is built once, on first use.
const std::vector<charts::ColorCode>& ColourGradient() {
  static const std::vector<charts::ColorCode> colours = {
      0xFFFFFF, 0xFAFAC8, 0xF6F696, 0xF0F064, 0xF0E132, 0xF0D200, 0xF0BE00, 0xF0AA00, 0xF09100, 0xF07800,
      0xF05A00, 0xF03200, 0xDC1400, 0xC80000, 0xAF0000, 0x8C0000, 0x690000, 0x460000, 0x2D0000, 0x000000};
  return colours;
}

}  // namespace

// Goes over the cells twice: first to find the reference, then to write each row against it. The
// differences go back through `values`, which must already have its size, because the shorter of
// the two vectors sets the number of rows.
void wndReport::TableColorUniformity(charts::MLTable& table, const std::vector<XYZColor>& readings,
                                     std::vector<double>& values) {
  table.setText(0, 0, S::kQuadrant());
  table.setText(1, 0, S::kColorLab());
  table.setText(2, 0, S::kDeltaToClosest());
  const size_t n = std::min(readings.size(), values.size());
  const Types::xyYColor d65 = ColorSpaces::XYZ2xyY(kWhite);
  // The cell closest to D65, both taken at the luminance 1; ties keep the
  // lower index. Without any difference below 100 the second cell is the
  // reference, or the only one when there is just one.
  size_t reference = n > 1 ? 1 : 0;
  double smallest = 100;
  for (size_t i = 0; i < n; ++i) {
    const Types::xyYColor c = ColorSpaces::XYZ2xyY(readings[i]);
    // With both luminances at 1 only the chromaticity decides which cell is closest, not how
    // bright it is. A difference that is not a number fails the comparison below and cannot make
    // its cell the reference.
    const double d =
        ColorSpaces::CalculateDeltaE(d65.x, d65.y, 1, c.x, c.y, 1, kWhite.X, kWhite.Y, kWhite.Z);
    if (d < smallest) {
      smallest = d;
      reference = i;
    }
  }
  // Without cells only the headers are written, and the reference below would have nothing to
  // point at.
  if (n == 0) return;
  const XYZColor& r = readings[reference];
  for (size_t i = 0; i < n; ++i) {
    const XYZColor& c = readings[i];
    const int row = static_cast<int>(i) + 1;
    std::string quadrant = std::to_string(i + 1);
    if (i == reference) quadrant += " (" + S::kClosestToD65() + ")";
    table.setText(0, row, quadrant).setAlignment(charts::kLeft);
    // Both brought to the geometric mean of their luminances. A dark cell
    // (or a dark reference) has no such mean: it is compared as it is and
    // shows no difference rather than a ratio of zeros.
    const bool comparable = c.Y > 0 && r.Y > 0 && std::isfinite(c.Y) && std::isfinite(r.Y);
    // Both factors lead to the same luminance, the root of the product: a cell at 100 and a
    // reference at 144 become 100 * 1.2 = 120 and 144 / 1.2 = 120. What is left is the difference
    // in colour. The reference against itself has the factor 1.
    const XYZColor cm = comparable ? Scaled(c, std::sqrt(r.Y / c.Y)) : c;
    const XYZColor rm = comparable ? Scaled(r, std::sqrt(c.Y / r.Y)) : r;
    const Types::LabColor lab = ColorSpaces::XYZ2Lab(cm, kWhite);
    // These Lab values belong to the scaled cell, so L is not that of the reading itself. MyFormat
    // turns leading zeros into spaces, which keeps the numbers at one length: 5.25 becomes
    // "005.25" and then "  5.25".
    table.setText(1, row, MyFormat(lab.L, "000.00") + ", " + MyFormat(lab.a, "000.00") + ", " +
                              MyFormat(lab.b, "000.00"))
        .setAlignment(charts::kLeft);
    const double d = comparable ? DeltaE(cm, rm) : 0.0;
    // The unrounded difference is kept for the map and the rating; only the table's text is
    // rounded.
    values[i] = std::isfinite(d) ? d : 0.0;
    table.setText(2, row, fw::FormatLocal(values[i], "#0.0"));
  }
}

// Finds the brightest cell first, because every shortfall is a percentage of it, and returns the
// shortfalls through `values`.
void wndReport::TableLuminanceUniformity(charts::MLTable& table, const std::vector<XYZColor>& readings,
                                         std::vector<double>& values) {
  table.setText(0, 0, S::kQuadrant());
  table.setText(1, 0, S::kLuminancecdm2());
  table.setText(2, 0, S::kDiffToMax());
  const size_t n = std::min(readings.size(), values.size());
  size_t brightest = 0;
  double maximum = 0;
  for (size_t i = 0; i < n; ++i) {
    // Of equally bright cells the first counts as the maximum. If no reading is above 0, cell 1
    // keeps the mark.
    if (readings[i].Y > maximum) {
      maximum = readings[i].Y;
      brightest = i;
    }
  }
  for (size_t j = 0; j < n; ++j) {
    const double y = readings[j].Y;
    const int row = static_cast<int>(j) + 1;
    std::string quadrant = std::to_string(j + 1);
    if (j == brightest) quadrant += " (" + S::kMaximum() + ")";
    table.setText(0, row, quadrant).setAlignment(charts::kLeft);
    table.setText(1, row, fw::FormatLocal(y, "#.0"));
    // A screen dark all over has no shortfall to show: 0 %.
    const double shortfall = maximum > 0 && std::isfinite(maximum) ? (maximum - y) * 100 / maximum : 0.0;
    values[j] = std::isfinite(shortfall) ? shortfall : 0.0;
    table.setText(2, row, fw::FormatLocal(values[j], "#0") + "%");
  }
}

// Builds a 5 by 5 grid for the contour out of the nine cells: the three cell centres and the two
// screen edges in each direction. The edge points repeat the nearest cell, so that the shading
// reaches the border instead of ending at the outer centres. The middle point, r = 2 and c = 2,
// takes v[3 * 1 + 1], the fifth cell.
void wndReport::BuildUniformityData(const std::vector<double>& values, std::vector<double>& x, std::vector<double>& y,
                                    std::vector<double>& z, bool /*isColor*/) {
  const std::vector<double> v = NineValues(values);
  x = {0, 0.5, 1.5, 2.5, 3};
  y = x;
  z.assign(25, 0.0);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) z[5 * r + c] = v[3 * std::clamp(r - 1, 0, 2) + std::clamp(c - 1, 0, 2)];
}

// Places the nine values at the centres of their cells, row by row: index 5 is the third cell of
// the second row, at x = 2.5 and y = 1.5.
void wndReport::BuildUniformityData1(const std::vector<double>& values, std::vector<double>& x, std::vector<double>& y,
                                     std::vector<double>& z, bool /*isColor*/) {
  const std::vector<double> v = NineValues(values);
  x.resize(kCells);
  y.resize(kCells);
  z.resize(kCells);
  for (int i = 0; i < kCells; ++i) {
    x[i] = (i % 3) + 0.5;
    y[i] = (i / 3) + 0.5;
    z[i] = v[i];
  }
}

// Draws into the given picture at two thirds of the logo's size, 40 pixels from the right edge. A
// logo of 150 by 60 becomes 100 by 40 and starts at x = 500 in a picture 640 wide. If either
// picture is missing, nothing happens.
void wndReport::StampLogo(fw::Picture& picture, const fw::Picture& logo, int bottomGap) {
  if (!picture || !logo) return;
  const int w = static_cast<int>(logo.Width() / 1.5), h = static_cast<int>(logo.Height() / 1.5);
  picture.GetGraphics().DrawPicture(logo, picture.Width() - w - 40, picture.Height() - h - bottomGap, w, h, 0, 0,
                                    logo.Width(), logo.Height());
}

// Returns the table as a picture and the numbers behind it through `values`, which FillUniformity
// then hands to the map.
fw::Picture wndReport::UniformityTablePicture(const std::vector<XYZColor>& readings, bool isColor,
                                              std::vector<double>& values) {
  const std::string font = globals::DefaultLangFont();
  charts::XYChart chart(kTableWidth, kTableHeight, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, font);
  charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 3, static_cast<int>(readings.size()) + 1);
  // Sized before the table functions run, since they write no more rows than `values` has entries.
  values.assign(readings.size(), 0.0);
  if (isColor) {
    TableColorUniformity(table, readings, values);
  } else {
    TableLuminanceUniformity(table, readings, values);
  }
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10, 0);
  table.getRowStyle(0).setFontStyle(font, 0);
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  table.getColStyle(0).setFontStyle(font, 0);
  // The widths are known only after a layout. The columns are widened first, and the chart then
  // takes its height from the finished table.
  table.layout();
  AdjustColumnWidths(chart, table);
  FitChartToTable(chart, table);
  return chart.makeChartPicture();
}

void wndReport::BuildUniformityMap(charts::XYChart& chart, const std::vector<double>& values, bool isColor,
                                   std::vector<double>& labelValues) {
  const std::string font = globals::DefaultLangFont();
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, font);
  chart.setBorder(0x000000);
  const charts::ColorCode grid = isColor ? 0xC0C0C0 : 0x000000;
  chart
      .setPlotArea(20, 20, 600, 337, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor, 0xC0C0C0,
                   charts::kTransparent)
      .setGridColor(grid, grid, charts::kDefaultColor, charts::kDefaultColor);
  for (charts::Axis* axis : {&chart.xAxis(), &chart.yAxis()}) {
    axis->setTickLength(0);
    axis->setColors(0x000000, 0xFFFFFF, charts::kDefaultColor, charts::kDefaultColor);
  }
  std::vector<double> x, y, z;
  BuildUniformityData(values, x, y, z, isColor);
  chart.xAxis().setLinearScale(0, 3, 1, 0);
  // Runs from 3 down to 0 so that the first row of cells is at the top, as on the screen. The step
  // of 1 on both axes makes the grid lines the borders between cells.
  chart.yAxis().setLinearScale(3, 0, -1, 0);
  charts::ContourLayer& contour = chart.addContourLayer(x, y, z);
  // Otherwise the filled contour would cover the grid lines.
  chart.getPlotArea().moveGridBefore(&contour);

  // The vectors are filled again, now with the nine cell centres. From here on z holds one value
  // per cell, which the labels and `labelValues` depend on.
  BuildUniformityData1(values, x, y, z, isColor);
  // The points have no symbol and serve only to carry the value texts.
  charts::ScatterLayer& points = chart.addScatterLayer(x, y, "", charts::kNoSymbol, 1, charts::kDefaultColor,
                                                       charts::kDefaultColor);
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double v = z[i * 3 + j];
      // The minus sign is a literal part of the pattern, since the values are stored as positive
      // shortfalls or differences. The percent pattern multiplies by 100, hence the division: 10
      // becomes 0.1 and shows as "-10%".
      labels.push_back(isColor ? fw::FormatLocal(v, "-#0.0") : fw::FormatLocal(v / 100, "-#0%"));
    }
  }
  points.setDataLabelStyle("courbd.ttf", 14, isColor ? 0x808080 : 0x000000, 0).setAlignment(charts::kBottomCenter);
  points.addExtraField(labels);
  points.setDataLabelFormat("{field0}");

  // The scales are fixed rather than fitted to the data, so that maps of different brightness
  // levels can be compared by shade. Levels and steps agree: 0 to 10 by 0.5 makes 20, and 0 to 25
  // by 1 makes 25.
  charts::ColorAxis& scale =
      contour.setColorAxis(20, chart.getHeight() - 70, charts::kTopLeft, chart.getWidth() - 40, 2);
  if (isColor) {
    scale.setLevels(20);
    scale.setLinearScale(0, 10, 0.5, 0);
    scale.setColorGradient(true, ColourGradient(), charts::kDefaultColor, charts::kDefaultColor);
    scale.setTitle(S::kDeltaToClosest(), font, 12, charts::kTextColor);
  } else {
    scale.setLevels(25);
    scale.setLinearScale(0, 25, 1, 0);
    scale.setColorGradient(true, {0xFFFFFF, 0x7F7F7F}, charts::kDefaultColor, charts::kDefaultColor);
    scale.setTitle(S::kDiffToMax(), font, 12, charts::kTextColor);
  }
  scale.setLabelStyle(font, 8, charts::kTextColor, 0);
  labelValues = z;
}

// Adds the heading, the table and the map for one brightness level. The table has to be built
// first, because that is what fills the values the map draws. Each call sets the rating anew, so
// the last level given for luminance or for colour is the one that counts.
void wndReport::FillUniformity(const std::string& title, const std::vector<XYZColor>& cells, bool isColor) {
  StartSectionInDocument();
  AppendParagraph(View(UniformityText()), 0.2, &ft(), 0.0, (isColor ? S::kColor() : S::kLuminance()) + " " + title,
                  fw::Picture(), false);
  std::vector<double> values;
  AppendParagraph(View(UniformityText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "",
                  UniformityTablePicture(cells, isColor, values), true);

  charts::XYChart map(kMapWidth, kMapHeight, charts::kBackgroundColor, charts::kTransparent, 0);
  std::vector<double> labelValues;
  BuildUniformityMap(map, values, isColor, labelValues);
  fw::Picture picture = map.makeChartPicture();
  StampLogo(picture, isColor ? MVLogo_Inverted() : MVLogoBlackOnWhiteRGB(), kMapLogoBottomGap);
  // In print the map keeps off the table above it as the table keeps off its heading.
  AppendParagraph(View(UniformityText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "", picture, true);
  if (View(UniformityText())) UniformityText().update(true, true, 0);
  ft().update(true, true, 0);

  double sum = 0;
  for (double v : labelValues) sum += v;
  // There are nine values whatever the number of readings, so the division is never by zero, but a
  // missing cell counts as 0.
  const double mean = sum / static_cast<double>(labelValues.size());
  if (isColor) {
    // A mean difference of 4 rates 5 - 4 / 2 = 3. The limit of 10 keeps the rating from going
    // below 0.
    mMonitorRating[5] = 5 - std::min(mean, 10.0) / 2;
  } else {
    // A mean shortfall of 8 percent rates 5 - 8 / 4 = 3, and 20 percent or more rates 0.
    mMonitorRating[4] = 5 - std::min(mean, 20.0) / 4;
  }
}
