// The colour-accuracy section: one chart picture holding, on the left, the
// table of the measured patches (reference and measured Lab, ΔE) with the
// minimum, maximum and average, and on the right a horizontal bar per
// patch, as long as its ΔE and in the colour the display produced, level
// with the patch's row. The average rates the display's colour accuracy.
#include <algorithm>
#include <cmath>

#include "analysis/globals.h"
#include "analysis_app/Utils.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "charts/table.h"
#include "charts/xychart.h"

namespace S = pxr::PXR_Strings1;

namespace {

// The width stays as it is, but the height is only a starting value: BuildColorAccuracyChart
// replaces it once the table has been laid out and its real height is known.
constexpr int kChartWidth = 600, kChartHeight = 900;
constexpr int kAxisSteps = 8;
constexpr charts::ColorCode kShade = 0xEEEEEE;
constexpr double kWorstAverage = 10;  // an average from which the rating is 0

void Shade(charts::TextBox& style) { style.setBackground(kShade, charts::kLineColor, 0); }

}  // namespace

// Gives the whole-number distance between two axis labels, so that kAxisSteps of them reach at
// least the maximum. A maximum of 12.5 gives 12.5 / 8 = 1.56, rounded up to 2, and the axis runs
// from 0 to 16.
int64_t wndReport::AccuracyAxisStep(double maximum) {
  const double step = std::ceil(maximum / kAxisSteps);
  // A test without any difference still gets a scale of 0 ... 8.
  if (!(step >= 1)) return 1;
  // The cap keeps an infinite or huge maximum within int64_t, where the cast would otherwise be
  // undefined, and leaves room for the later product with kAxisSteps.
  return static_cast<int64_t>(std::min(step, 1e15));
}

// Packs the channels as 0xRRGGBB. Clamping comes first, because a channel above 255 would carry
// into its neighbour: 300, 128, 0 becomes 255, 128, 0 and gives 16744448.
int64_t wndReport::MeasuredColour(int64_t red, int64_t green, int64_t blue) {
  const auto c = [](int64_t v) { return std::clamp<int64_t>(v, 0, 255); };
  return c(red) * 65536 + c(green) * 256 + c(blue);
}

int64_t wndReport::MeasuredColour(const std::string& deviceColour) {
  const XYZColor fields = Utils::Str2XYZ(deviceColour);
  const auto c = [](double v) {
    // Clamping happens while the value is still a double, since casting one outside int64_t is
    // undefined. NaN and infinity count as 0, and fractions are cut off, so 127.9 becomes 127.
    return std::isfinite(v) ? static_cast<int64_t>(std::clamp(std::trunc(v), 0.0, 255.0)) : 0;
  };
  return MeasuredColour(c(fields.X), c(fields.Y), c(fields.Z));
}

namespace {
// A bar's colour: opaque, red kept within its byte.
charts::ColorCode BarColour(int64_t colour) {
  // Colours of the first layout come straight from a number in the document and may be negative or
  // wider than 24 bits. A negative one turns black; 0x1234567 has 0x123 above the low 16 bits,
  // which is cut to 0xFF and gives 0xFF4567.
  if (colour < 0) return 0;
  return (std::min<int64_t>(colour >> 16, 255) << 16) | (colour & 0xFFFF);
}
}  // namespace

void wndReport::BuildColorAccuracyChart(charts::XYChart& chart, const std::vector<std::string>& names,
                                        const std::vector<Types::LabColor>& reference,
                                        const std::vector<Types::LabColor>& measured, const std::vector<double>& deltaE,
                                        double minimum, double maximum, double average,
                                        const std::vector<int64_t>& colours) {
  // The shortest of the four lists sets the number of patches, so no index below runs past an end.
  // Names don't count here: missing ones are filled up with empty labels.
  const size_t n = std::min({deltaE.size(), reference.size(), measured.size(), colours.size()});
  const std::string font = globals::DefaultLangFont();
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, font);
  // After the swap the x axis runs vertically and carries the patches, while the y axis runs
  // horizontally and carries ΔE. Reversing the x axis puts the first patch at the top, in the
  // order of the table's rows.
  chart.swapXY(true);
  std::vector<std::string> labels(names.begin(), names.begin() + std::min(n, names.size()));
  labels.resize(n);
  chart.xAxis().setLabels(labels);
  chart.setYAxisOnRight(true);
  chart.xAxis().setReverse(true);
  std::vector<charts::ColorCode> barColours;
  for (size_t i = 0; i < n; ++i) barColours.push_back(BarColour(colours[i]));
  chart.addBarLayer(std::vector<double>(deltaE.begin(), deltaE.begin() + n), barColours, {}, 0);
  const int64_t step = AccuracyAxisStep(maximum);
  // Nine labels for eight steps, with both ends left blank. A step of 2 gives blank, 2, 4 and so
  // on to 14, blank.
  std::vector<std::string> axisLabels = {""};
  for (int k = 1; k < kAxisSteps; ++k) axisLabels.push_back(std::to_string(k * step));
  axisLabels.push_back("");
  chart.yAxis().setDateScale(0, static_cast<double>(kAxisSteps * step), axisLabels);

  // The table grows out of the axis labels, so these must be set before, and they fill column 0.
  // Three rows are appended for the summary, then the header goes in at row 0 and moves patch i to
  // row i + 1.
  charts::MLTable& table = chart.xAxis().makeLabelTable();
  table.getStyle().setMargin(2, 2, 2, 2);
  table.getStyle().setFontSize(10, 0);
  for (int k = 0; k < 3; ++k) table.appendRow();
  for (int k = 0; k < 3; ++k) table.appendCol();
  table.insertRow(0);
  table.getRowStyle(0).setFontStyle(font, 0);
  Shade(table.getRowStyle(0));
  table.setText(0, 0, S::kPatchID());
  table.setText(1, 0, S::kPatchName() + " " + S::kPatchColorLab());
  table.setText(2, 0, S::kResult() + " " + S::kPatchColorLab());
  table.setText(3, 0, S::kDeltaE());
  table.getColStyle(1).setAlignment(charts::kLeft);
  table.getColStyle(2).setAlignment(charts::kLeft);
  for (size_t i = 0; i < n; ++i) {
    const int row = static_cast<int>(i) + 1;
    if (i % 2 == 1) Shade(table.getRowStyle(row));
    table.setText(1, row, getLabString(reference[i]));
    table.setText(2, row, getLabString(measured[i]));
    table.setText(3, row, getFString(deltaE[i]));
  }
  const int rows = table.getRowCount();
  const std::pair<std::string, double> summary[] = {
      {S::kMin(), minimum}, {S::kMax(), maximum}, {S::kAverage(), average}};
  for (int k = 0; k < 3; ++k) {
    // The summary takes the last three rows, counted from the end. With 24 patches there are 28
    // rows, and minimum, maximum and average land in 25, 26 and 27.
    const int row = rows - 3 + k;
    table.setText(2, row, summary[k].first).setFontStyle(font, 0);
    table.setText(3, row, getFString(summary[k].second));
  }

  // Cell and table sizes can be read only after both layouts, and the chart size, plot area and
  // band below are all derived from them.
  chart.layout();
  table.layout();
  const int header = table.getCell(0, 0).getHeight();
  chart.setSize(chart.getWidth(), table.getHeight() + 1 + 4 * header);
  chart.setPlotArea(table.getWidth(), header, chart.getWidth() - table.getWidth(), table.getHeight(),
                    charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor, 0xC0C0C0, charts::kTransparent);
  // A shaded strip that continues the table's header row across the plot. It reads its position
  // and width from the plot area, so it must follow setPlotArea; the negative z-order keeps it
  // behind the axis labels.
  charts::TextBox& band =
      chart.addText(chart.getPlotArea().getLeftX(), 0, "", "", 8, charts::kTextColor, charts::kTopLeft, 0, false);
  band.setHeight(header + 1);
  band.setWidth(chart.getPlotArea().getWidth());
  Shade(band);
  band.setZOrder(-1);
}

void wndReport::FillColorAccuracy(const std::vector<std::string>& names, const std::vector<Types::LabColor>& reference,
                                  const std::vector<Types::LabColor>& measured, const std::vector<double>& deltaE,
                                  double minimum, double maximum, double average, const std::vector<int64_t>& colours) {
  StartSectionInDocument();
  AppendParagraph(View(CalibrationAccuracyText()), 0.2, &ft(), 0.0, S::kCalibrationAccuracy(), fw::Picture(), false);
  charts::XYChart chart(kChartWidth, kChartHeight, charts::kBackgroundColor, charts::kTransparent, 0);
  BuildColorAccuracyChart(chart, names, reference, measured, deltaE, minimum, maximum, average, colours);
  AppendParagraph(View(CalibrationAccuracyText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "", chart.makeChartPicture(),
                  true);
  // Maps the average onto 5 to 0 points: 0 gives 5, 4 gives 3, and 10 or more gives 0. Both
  // readers build this section before they call FillMonitorRating.
  mMonitorRating[6] = 5 - std::min(average, kWorstAverage) / 2;
}
