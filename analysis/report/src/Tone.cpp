// The tone-response section: the measured display gamma, the measured
// luminance curve against the reference gammas the user has ticked and the
// display's preset gamma, and the colour temperature of each grey step.
// The distance of the gamma from 2.2 rates the tone response.
#include <algorithm>
#include <cmath>

#include "analysis/globals.h"
#include "analysis_controls/ReportPictures.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "charts/layers.h"
#include "charts/xychart.h"
#include "colour/math_utils.h"
#include "fw/format.h"

namespace S = pxr::PXR_Strings1;

namespace {

// The rating falls to zero at this distance from the target, that is at gammas of 1.8 and 2.6.
constexpr double kTargetGamma = 2.2, kWorstDistance = 0.4;

// The look shared by the tone chart and the grey ramp chart: only the place and size of the plot
// area differ.
void Frame(charts::XYChart& chart, int x, int y, int width, int height) {
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, globals::DefaultLangFont());
  chart.setBorder(0x000000);
  chart
      .setPlotArea(x, y, width, height, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor, 0xC0C0C0,
                   charts::kTransparent)
      .setGridColor(0xC0C0C0, 0xC0C0C0, charts::kDefaultColor, charts::kDefaultColor);
}

void Axis(charts::Axis& axis, const std::string& title, const std::string& font) {
  axis.setWidth(3);
  axis.setTitle(title, font, 9, charts::kTextColor);
  axis.setLabelStyle(font, 8, charts::kTextColor, 0);
}

// The input level of step i of n, in percent (0 when there is one step).
double Input(size_t i, size_t n) { return n > 0 ? static_cast<double>(i) * 100.0 / static_cast<double>(n) : 0.0; }

}  // namespace

// Stretches the luminances so that the first reading becomes 0 and the last 100: readings of 0.5,
// 20.5 and 100.5 cd/m² give 0, 20 and 100. A reading outside the two ends goes below 0 or above
// 100 and is not clipped.
std::vector<double> wndReport::TonePercentages(const std::vector<XYZColor>& readings) {
  std::vector<double> l(readings.size(), 0.0);
  if (readings.empty()) return l;
  const double y0 = readings.front().Y, span = readings.back().Y - y0;
  // Without a span (one reading, equal ends) the curve lies flat at 0.
  if (span == 0 || !std::isfinite(span)) return l;
  for (size_t i = 0; i < readings.size(); ++i) {
    const double v = (readings[i].Y - y0) / span * 100;
    l[i] = std::isfinite(v) ? v : 0.0;
  }
  return l;
}

// The preset gamma is added to the line only when it is above 0; 0 stands for a display without
// one.
std::string wndReport::ToneGammaLine(double gamma, double error, double preset) {
  std::string line = S::kMeasuredDisplayGamma() + " " + fw::FormatLocal(gamma, "#0.0") + " (" +
                     fw::FormatLocal(error, "#0.00") + ")";
  if (preset > 0) line += std::string(14, ' ') + S::kDisplayPresetGamma() + " " + fw::FormatLocal(preset, "#0.0");
  return line;
}

double wndReport::ToneRating(double gamma) {
  // The order of the arguments matters: std::min returns its first one when the comparison fails,
  // so a NaN gamma stays NaN and is caught below. With the two swapped it would turn into the
  // worst distance unnoticed.
  const double d = std::min(std::fabs(gamma - kTargetGamma), kWorstDistance);
  // A gamma that is not a number rates nothing rather than full marks.
  if (!std::isfinite(d)) return 0;
  return (kWorstDistance - d) / kWorstDistance * 5;
}

void wndReport::BuildToneChart(charts::XYChart& chart, const std::vector<double>& luminance, bool gamma18,
                               bool gamma22, double preset) {
  const std::string font = globals::DefaultLangFont();
  // The index of the last reading, not the number of readings, so that the inputs run from 0 to
  // exactly 100 percent. A single reading gives 0, which Input and the reference curves both guard
  // against.
  const size_t n = luminance.empty() ? 0 : luminance.size() - 1;
  std::vector<double> x(luminance.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = Input(i, n);
  const double l0 = luminance.empty() ? 0 : luminance.front(), ln = luminance.empty() ? 0 : luminance.back();
  // A power curve between the measured end points, so that it starts and ends where the measured
  // curve does and only the shape differs. From 0 to 100, half input gives about 28.7 at gamma 1.8
  // and 21.8 at 2.2.
  const auto reference = [&](double gamma) {
    std::vector<double> r(luminance.size());
    for (size_t i = 0; i < r.size(); ++i) {
      const double v = l0 + (ln - l0) * std::pow(n > 0 ? static_cast<double>(i) / static_cast<double>(n) : 0.0, gamma);
      // A negative gamma would raise the 0 of the first step to infinity; such a point is drawn at
      // 0.
      r[i] = std::isfinite(v) ? v : 0.0;
    }
    return r;
  };
  Frame(chart, 50, 20, 470, 470);
  chart.xAxis().setLinearScale(0, 100, 10, 0);
  chart.yAxis().setLinearScale(0, 100, 10, 0);
  chart.addLegend(55, 25, false, font, 9).setBackground(charts::kTransparent, charts::kDefaultColor, 0);
  Axis(chart.yAxis(), S::IDS_OutputLuminance(), font);
  Axis(chart.xAxis(), S::IDS_InputRGB(), font);
  // Each curve gets the input levels as its x data, so that its points fall on the percent scale
  // rather than on their indices.
  const auto curve = [&](const std::vector<double>& data, charts::ColorCode colour, const std::string& name,
                         int width) {
    charts::SplineLayer& layer = chart.addSplineLayer(data, colour, name);
    layer.setLineWidth(width);
    layer.setXData(x);
  };
  if (gamma18) curve(reference(1.8), 0x00FF00, S::kGamma() + " 1.8", 1);
  if (gamma22) curve(reference(2.2), 0x00FFFF, S::kGamma() + " 2.2", 1);
  curve(luminance, 0x000000, S::IDS_Measured(), 3);
  if (preset != 0) curve(reference(preset), 0xFF0000, S::kPreferenceGamma(), 1);
}

// Leaves out the first reading, since black has no useful colour temperature. Seventeen readings
// give sixteen points, from 6.25 to 100 percent; a single reading gives an empty curve.
void wndReport::BuildGrayRampChart(charts::XYChart& chart, const std::vector<XYZColor>& readings) {
  const std::string font = globals::DefaultLangFont();
  // The grey steps after black: their temperatures at their input levels.
  const size_t n = readings.empty() ? 0 : readings.size() - 1;
  std::vector<double> kelvin(n), x(n);
  for (size_t i = 0; i < n; ++i) {
    kelvin[i] = globals::gMath ? static_cast<double>(globals::gMath->ColorTemperature(readings[i + 1])) : 0.0;
    x[i] = Input(i + 1, n);
  }
  Frame(chart, 55, 20, 465, 200);
  Axis(chart.yAxis(), S::kKelvin(), font);
  Axis(chart.xAxis(), S::IDS_InputRGB(), font);
  charts::SplineLayer& layer = chart.addSplineLayer(kelvin, 0x000000, "");
  layer.setLineWidth(3);
  layer.setXData(x);
  layer.getDataSet(0).setDataSymbol(charts::kCircleSymbol, 9, 0x000000, charts::kDefaultColor, 1);
  // The temperature axis takes its range from the data, while the input axis stays fixed at 0 to
  // 100.
  chart.yAxis().setAutoScale(0, 0, 0);
  chart.xAxis().setLinearScale(0, 100, 0, 0);
}

// Adds one set of readings to the view and the printed document, rates it and keeps it for later.
// A further call rates again, so the tone rating is that of the last set with readings.
void wndReport::FillTone(const std::vector<XYZColor>& readings, const std::string& title, double preset) {
  // Leaving here also skips the rating and the saved sets, and the document gets neither text nor
  // a page break.
  if (readings.empty()) {
    // Nothing was measured: the view says so and the report goes on.
    AppendParagraph(View(ToneText()), 0.2, nullptr, 0.0, S::kTestWasNotPerformed(), fw::Picture(), false);
    return;
  }
  const std::vector<double> luminance = TonePercentages(readings);
  double gamma = 0, error = 0;
  CalculateGamma(readings, gamma, error);
  const std::string line = ToneGammaLine(gamma, error, preset);

  // The flag tells whether a section has already begun in the document. If so, this one starts on
  // a new page without the heading; otherwise it sets the flag and writes the heading, less its
  // first colon.
  if (globals::gbFirstPage) {
    ft().getDoc().addNewParagraph(nullptr).setPageBreak(true);
  } else {
    globals::gbFirstPage = true;
    std::string heading = S::kLuminanceResponseTest();
    const size_t colon = heading.find(':');
    if (colon != std::string::npos) heading.erase(colon, 1);
    AppendParagraph(View(ToneText()), 0.2, &ft(), 0.0, heading, fw::Picture(), false);
  }
  if (!title.empty()) AppendParagraph(View(ToneText()), 0.2, &ft(), 0.0, title, fw::Picture(), false);
  AppendParagraph(View(ToneText()), 0.2, &ft(), 0.0, line, fw::Picture(), false);
  AppendParagraph(View(ToneText()), 0.2, &ft(), 0.0, S::kToneResponse(), fw::Picture(), false);

  const fw::Picture logo = MVLogoBlackOnWhiteRGB();
  {
    charts::XYChart chart(540, 540, charts::kBackgroundColor, charts::kTransparent, 0);
    BuildToneChart(chart, luminance, gamma18chkbx().Value(), gamma22chkbx().Value(), preset);
    fw::Picture picture = chart.makeChartPicture();
    // The logo goes into the picture before the paragraph is added, so that the view and the
    // document both show it.
    StampLogo(picture, logo, kToneLogoBottomGap);
    AppendParagraph(View(ToneText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "", picture, true);
  }
  // Only the printed document breaks here; the view runs on.
  ft().getDoc().addNewParagraph(nullptr).setPageBreak(true);
  AppendParagraph(View(ToneText()), 0.2, &ft(), 0.0, S::IDS_GrayRamp(), fw::Picture(), false);
  {
    charts::XYChart chart(540, 270, charts::kBackgroundColor, charts::kTransparent, 0);
    BuildGrayRampChart(chart, readings);
    fw::Picture picture = chart.makeChartPicture();
    StampLogo(picture, logo, kToneLogoBottomGap);
    AppendParagraph(View(ToneText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "", picture, true);
  }
  mMonitorRating[1] = ToneRating(gamma);
  // The set kept under the next index with its preset gamma.
  const size_t set = static_cast<size_t>(std::max<int64_t>(++savelumcount, 0));
  // Holds the index of this set's last reading, one less than the number of readings.
  savelumcount2 = static_cast<int64_t>(readings.size()) - 1;
  savelums.resize(set + 1);
  savelums[set] = readings;
  savetgamma.resize(set + 1);
  savetgamma[set] = preset;
}
