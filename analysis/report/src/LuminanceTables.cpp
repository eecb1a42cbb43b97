// The two report sections that are one table each, a row per brightness
// setting or per display preset: white and black luminance, the contrast
// ratio and the white point, drawn by the chart kit as a table as wide as
// its 600-pixel chart. The brightness section also rates the white point
// and the contrast of the settings bright enough to count.
#include <algorithm>
#include <cmath>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "colour/conversions.h"
#include "colour/difference.h"
#include "colour/math_utils.h"
#include "fw/format.h"

namespace S = pxr::PXR_Strings1;

namespace {

constexpr double kNoBlack = 0.0001;    // cd/m²: below it no ratio is taken
constexpr double kRatedWhite = 80;     // cd/m²: settings at least this bright are rated
constexpr double kBestContrast = 500;  // a mean ratio from which the rating is full
constexpr int kChartWidth = 600, kChartHeight = 400;

// Rounds to a whole multiple of `step`, halves away from zero.
double RoundTo(double value, double step) { return std::round(value / step) * step; }

std::vector<std::string> Headers() {
  return {S::kSetting(), S::kBrightness(), S::kBlack(), S::kContrast(), S::IDS_WhitePoint()};
}

}  // namespace

// The header row shaded, the first column in the language font, the
// columns widened to the chart's width.
fw::Picture wndReport::LuminanceTablePicture(const std::vector<std::vector<std::string>>& rows) {
  const std::string font = globals::DefaultLangFont();
  charts::XYChart chart(kChartWidth, kChartHeight, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, font);
  const std::vector<std::string> headers = Headers();
  charts::MLTable& table =
      chart.addTable(0, 0, charts::kTopLeft, static_cast<int>(headers.size()), static_cast<int>(rows.size()) + 1);
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10, 0);
  for (size_t c = 0; c < headers.size(); ++c) table.setText(static_cast<int>(c), 0, headers[c]);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) table.setText(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
  table.getRowStyle(0).setFontStyle(font, 0);
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  table.getColStyle(0).setFontStyle(font, 0);
  table.layout();
  wndReport::AdjustColumnWidths(chart, table);
  FitChartToTable(chart, table);
  return chart.makeChartPicture();
}

double wndReport::RoundedContrast(const XYZColor& black, const XYZColor& white) {
  if (!(black.Y >= kNoBlack)) return 0;
  return RoundTo(white.Y / black.Y, 10);
}

std::vector<std::string> wndReport::LuminanceCells(const XYZColor& black, const XYZColor& white) {
  const double temperature = globals::gMath ? static_cast<double>(globals::gMath->ColorTemperature(white)) : 0.0;
  // A white of zeros has no chromaticity: it shows as 0 rather than a ratio of zeros.
  const double sum = white.X + white.Y + white.Z;
  Types::xyColor xy;
  if (sum != 0 && std::isfinite(sum) && globals::gMath) xy = globals::gMath->XYZToxy(white);
  return {fw::FormatLocal(white.Y, "#0.0"), fw::FormatLocal(black.Y, "#0.00"),
          fw::FormatLocal(RoundedContrast(black, white), "#0") + " : 1",
          fw::FormatLocal(RoundTo(temperature, 100), "#0") + " (" + fw::FormatLocal(xy.x, "#0.000") + "," +
              fw::FormatLocal(xy.y, "#0.000") + ")"};
}

void wndReport::StartSectionInDocument() {
  if (globals::gbFirstPage) {
    ft().getDoc().addNewParagraph(nullptr).setPageBreak(true);
  } else {
    globals::gbFirstPage = true;
  }
}

std::vector<std::vector<std::string>> wndReport::ContrastRows(const std::vector<XYZColor>& blacks,
                                                              const std::vector<XYZColor>& whites) {
  const size_t n = std::min(blacks.size(), whites.size());
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < n; ++i) {
    // One setting stands for the full brightness.
    const double setting = n > 1 ? static_cast<double>(i) * 100.0 / static_cast<double>(n - 1) : 100.0;
    std::vector<std::string> row = {fw::FormatLocal(setting, "#0.##") + " %"};
    for (std::string& cell : LuminanceCells(blacks[i], whites[i])) row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::vector<std::string>> wndReport::PresetRows(const std::vector<std::string>& names,
                                                            const std::vector<XYZColor>& blacks,
                                                            const std::vector<XYZColor>& whites) {
  const size_t n = std::min({names.size(), blacks.size(), whites.size()});
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < n; ++i) {
    std::vector<std::string> row = {names[i]};
    for (std::string& cell : LuminanceCells(blacks[i], whites[i])) row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

void wndReport::FillContrast(const std::vector<XYZColor>& blacks, const std::vector<XYZColor>& whites) {
  const size_t n = std::min(blacks.size(), whites.size());
  StartSectionInDocument();
  AppendParagraph(View(ContrastText()), 0.2, &ft(), 0.0, S::kBrightnessTest(), fw::Picture(), false);
  AppendParagraph(View(ContrastText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "",
                  LuminanceTablePicture(ContrastRows(blacks, whites)), true);

  double sumX = 0, sumY = 0, sumContrast = 0;
  int rated = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!(whites[i].Y >= kRatedWhite)) continue;
    const Types::xyYColor xyY = ColorSpaces::XYZ2xyY(whites[i]);
    sumX += xyY.x;
    sumY += xyY.y;
    sumContrast += RoundedContrast(blacks[i], whites[i]);
    ++rated;
  }
  if (rated == 0) {
    // No setting bright enough: neither category is rated.
    mMonitorRating[2] = -1;
    mMonitorRating[3] = -1;
    return;
  }
  XYZColor d65;
  ColorSpaces::cmsD65_XYZ(d65);
  const double deltaE = ColorSpaces::CalculateDeltaE(Types::xyYColor{0.313, 0.329, 1.0},
                                                     Types::xyYColor{sumX / rated, sumY / rated, 1.0}, d65);
  // A difference that could not be computed (-1) rates nothing rather than more than full.
  mMonitorRating[2] = deltaE >= 0 ? 5 - std::min(deltaE, 5.0) : -1;
  mMonitorRating[3] = std::min(sumContrast / rated, kBestContrast) / 100;
}

void wndReport::FillOSD(const std::vector<std::string>& names, const std::vector<XYZColor>& blacks,
                        const std::vector<XYZColor>& whites) {
  StartSectionInDocument();
  AppendParagraph(View(OSDText()), 0.2, &ft(), 0.0, S::kWhitePointOnDifferentOSDTest(), fw::Picture(), false);
  AppendParagraph(View(OSDText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "",
                  LuminanceTablePicture(PresetRows(names, blacks, whites)), true);
}
