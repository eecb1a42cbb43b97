// The monitor rating section, the report's last: a table of the seven rated
// categories and the overall rating, each rounded to half points and shown
// as a number and as whole and half stars along a 1 to 5 axis, or as a
// message when the test was not performed.
#include <cmath>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "charts/layers.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "fw/format.h"

namespace S = pxr::PXR_Strings1;

namespace {

constexpr int kCategories = 7;  // rated by the sections; index 7 is the overall value
constexpr int kRows = 8;
constexpr int kChartWidth = 600, kChartHeight = 900;
constexpr int kRowHeight = 40;
constexpr charts::ColorCode kShade = 0xEEEEEE;

// The labels follow the indices of mMonitorRating, so the order must not change on its own:
// FillTone writes index 1, FillContrast 2 and 3, FillUniformity 4 for luminance and 5 for colour,
// and index 7 is the overall value.
std::vector<std::string> RowLabels() {
  return {S::kGamut(),           S::IDS_ToneResponse(),        S::IDS_WhitePoint(),     S::kContrast(),
          S::IDS_LuminanceUniformity(), S::IDS_ColorUniformity(), S::IDS_ColorAccuracy(), S::IDS_OverallRating()};
}

// A rating the section can show: a number, else "not performed".
double Shown(double value) { return std::isfinite(value) ? value : -1; }

}  // namespace

// Rounds to the nearest half point, with exact quarters going up. 3.74 gives floor(39.9 / 5) = 7
// and so 3.5, while 3.75 gives floor(40 / 5) = 8 and so 4.0.
double wndReport::RoundRating(double value) { return std::floor((value * 10 + 2.5) / 5) * 5 / 10; }

// Changes `ratings` in place: values that are not finite become -1, and index 7 receives the mean
// once the seven categories are rated. FillMonitorRating relies on this to read the overall value
// back after the chart is built.
void wndReport::BuildRatingChart(charts::XYChart& chart, std::array<double, 8>& ratings,
                                 const std::optional<fw::FolderItem>& stars) {
  for (double& r : ratings) r = Shown(r);
  // The overall value: the mean of the rounded seven, once all are rated.
  double sum = 0;
  bool all = true;
  for (int k = 0; k < kCategories; ++k) {
    // The comparison with exactly -1 works because the sections assign that literal and Shown()
    // maps every non-finite value to it.
    if (ratings[k] == -1) {
      all = false;
      break;
    }
    sum += RoundRating(ratings[k]);
  }
  // The mean is stored unrounded and rounded only where it is shown: seven rounded ratings adding
  // up to 27.5 give 3.93, which appears as 4.0.
  if (all) ratings[7] = sum / kCategories;

  std::string whole, half;
  // Without a data folder both paths stay empty, and the layers below keep their square symbols
  // instead of the star images.
  if (stars) {
    whole = stars->Child("TavrelXWhole.jpg").Path();
    half = stars->Child("TavrelXHalf.jpg").Path();
  }
  const std::string font = globals::DefaultLangFont();
  chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
  chart.setFontTable(0, font);
  // With the axes swapped the categories run down the side and the stars along the horizontal
  // axis. Reversing the x axis puts category 0 in the top row, in line with the label table.
  chart.swapXY(true);
  chart.xAxis().setLabels(RowLabels());
  chart.setYAxisOnRight(true);
  chart.xAxis().setReverse(true);

  std::vector<double> wholeX, wholeY, halfX, halfY;
  for (int k = 0; k < kRows; ++k) {
    if (ratings[k] == -1) continue;
    const double r = RoundRating(ratings[k]);
    const double full = std::floor(r);
    // A rating of 3.5 puts whole stars at 1, 2 and 3 and a half star at 4. A rating of 0 draws
    // none, and an unrated row was skipped above.
    for (int s = 1; s <= static_cast<int>(full); ++s) {
      wholeX.push_back(k);
      wholeY.push_back(s);
    }
    if (r - full >= 0.5) {
      halfX.push_back(k);
      halfY.push_back(full + 1);
    }
  }
  charts::ScatterLayer& wholeStars = chart.addScatterLayer(wholeX, wholeY, "", charts::kSquareSymbol, 5,
                                                           charts::kDefaultColor, charts::kDefaultColor);
  if (!whole.empty()) wholeStars.getDataSet(0).setDataSymbol(whole);
  charts::ScatterLayer& halfStars = chart.addScatterLayer(halfX, halfY, "", charts::kSquareSymbol, 5,
                                                          charts::kDefaultColor, charts::kDefaultColor);
  if (!half.empty()) halfStars.getDataSet(0).setDataSymbol(half);
  // The scale runs one unit past the ratings at both ends, with blank labels at 0 and 6, so that
  // the stars at 1 and 5 do not sit on the edge of the plot.
  chart.yAxis().setDateScale(0, 6, {"", "1", "2", "3", "4", "5", ""});

  charts::MLTable& table = chart.xAxis().makeLabelTable();
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10, 0);
  table.appendCol();
  table.appendCol();
  // The heights are set before the header row goes in, while rows 0 to 7 are still the categories.
  // After insertRow(0) category k is row k + 1, which is why the rating texts below use that
  // offset.
  for (int row = 0; row < kRows; ++row) table.getRowStyle(row).setHeight(kRowHeight);
  charts::TextBox& header = table.insertRow(0);
  header.setFontStyle(font, 0);
  header.setBackground(kShade, charts::kLineColor, 0);
  table.setText(0, 0, S::IDS_Category());
  table.setText(1, 0, S::IDS_Rating());
  table.getColStyle(0).setFontStyle(font, 0);
  table.getColStyle(0).setAlignment(charts::kLeft);
  table.getColStyle(1).setAlignment(charts::kCenter);
  for (int k = 0; k < kRows; ++k)
    table.setText(1, k + 1, ratings[k] == -1 ? "" : fw::FormatLocal(RoundRating(ratings[k]), "0.0"));

  // Bars of zero length carry the messages: each has its own text as an extra field, printed as
  // the bar's label at the start of the row. Rated rows get an empty text, so that nothing is
  // written over their stars.
  charts::BarLayer& messages = chart.addBarLayer(std::vector<double>(kRows, 0.0), charts::ColorCode{0}, "", 0);
  std::vector<std::string> texts;
  for (int k = 0; k < kRows; ++k) {
    if (ratings[k] != -1) {
      texts.emplace_back();
    } else {
      texts.push_back(k == 7 ? S::IDS_AvailableAfter() : S::IDS_TestNotPerformed());
    }
  }
  messages.addExtraField(texts);
  messages.setAggregateLabelFormat("{field0}");
  messages.setAggregateLabelStyle(font, 8, charts::kTextColor, 0);
  messages.setDataLabelStyle("", 8, charts::kTextColor, 0).setAlignment(charts::kLeft);

  // The sizes read below exist only after the layout. The chart is then cut to the table's height
  // and the plot area takes the width that the table leaves over.
  chart.layout();
  table.layout();
  const int headerHeight = table.getCell(0, 0).getHeight();
  chart.setSize(chart.getWidth(), headerHeight + table.getHeight() + 1);
  chart.setPlotArea(table.getWidth(), headerHeight, chart.getWidth() - table.getWidth(), table.getHeight(),
                    charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor, 0xC0C0C0, charts::kTransparent);
  // Continues the shading of the table's header across the plot. The low z order keeps it behind
  // the axis labels drawn in the same strip.
  charts::TextBox& band =
      chart.addText(chart.getPlotArea().getLeftX(), 0, "", "", 8, charts::kTextColor, charts::kTopLeft, 0, false);
  band.setHeight(headerHeight + 1);
  band.setWidth(chart.getPlotArea().getWidth());
  band.setBackground(kShade, charts::kLineColor, 0);
  band.setZOrder(-1);
}

// Has to run after the sections that rate, since it reads what they left in mMonitorRating. It
// works on a copy and takes back only the overall value, so the categories keep their unrounded
// ratings.
void wndReport::FillMonitorRating() {
  std::array<double, 8> ratings = mMonitorRating;
  charts::XYChart chart(kChartWidth, kChartHeight, charts::kBackgroundColor, charts::kTransparent, 0);
  const std::optional<fw::FolderItem> stars = globals::dataFolder();
  StartSectionInDocument();
  AppendParagraph(View(MonitorRatingText()), 0.2, &ft(), 0.0, S::IDS_MonitorRating(), fw::Picture(), false);
  BuildRatingChart(chart, ratings, stars);
  mMonitorRating[7] = ratings[7];
  AppendParagraph(View(MonitorRatingText()), 0.2, &ft(), kPrintedPictureSpaceBefore, "", chart.makeChartPicture(),
                  true);
}
