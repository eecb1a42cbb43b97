// The screen-uniformity section over fixture cells: the two tables' texts,
// reference rows, ties and guards, the map's grid and label points, the
// map's labels, scale and shading by pixel probes, the logo's place and the
// two ratings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analysis/globals.h"
#include "analysis_controls/ReportPictures.h"
#include "analysis_report/wndReport.h"
#include "chart_logo.h"
#include "charts/layers.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "colour/math_utils.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "test_world/world.h"

namespace {

constexpr XYZColor kWhite{0.950166, 1.0, 1.087654};

XYZColor Grey(double y) { return {kWhite.X * y, kWhite.Y * y, kWhite.Z * y}; }
XYZColor FromxyY(double x, double y, double Y) { return {x / y * Y, Y, (1 - x - y) / y * Y}; }

class UniformityTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json", .tracker = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    globals::gMath = std::make_shared<MathUtils>();
    globals::gbFirstPage = false;
    report = wndReport::Instance();
  }
  void TearDown() override {
    report->openprev = true;
    report->Close();
    report.reset();
    globals::gMath.reset();
    globals::gbFirstPage = false;
    WorldTest::TearDown();
  }
  std::shared_ptr<wndReport> report;
};

struct Filled {
  charts::XYChart chart{600, 400};
  charts::MLTable* table = nullptr;
  std::vector<double> values;
};

void Fill(Filled& f, const std::vector<XYZColor>& readings, bool colour) {
  f.table = &f.chart.addTable(0, 0, charts::kTopLeft, 3, static_cast<int>(readings.size()) + 1);
  f.values.assign(readings.size(), -7);
  if (colour) {
    wndReport::TableColorUniformity(*f.table, readings, f.values);
  } else {
    wndReport::TableLuminanceUniformity(*f.table, readings, f.values);
  }
}

TEST_F(UniformityTest, TheLuminanceTableMarksTheBrightestAndGivesEachShortfall) {
  std::vector<XYZColor> cells(9, Grey(200));
  cells[2] = Grey(150);
  cells[6] = Grey(199.96);
  Filled f;
  Fill(f, cells, false);
  const charts::MLTable& t = *f.table;
  EXPECT_EQ(t.textAt(0, 0), "Quadrant");
  EXPECT_EQ(t.textAt(1, 0), "Luminance (cd/m2)");
  EXPECT_EQ(t.textAt(2, 0), "Difference To Maximum");
  // Nine cells of 200 tie: the first is the maximum.
  EXPECT_EQ(t.textAt(0, 1), "1 (maximum)");
  for (int row = 2; row <= 9; ++row) EXPECT_EQ(t.textAt(0, row), std::to_string(row)) << row;
  EXPECT_EQ(t.textAt(1, 1), "200.0");
  EXPECT_EQ(t.textAt(2, 1), "0%");
  EXPECT_EQ(t.textAt(1, 3), "150.0");
  EXPECT_EQ(t.textAt(2, 3), "25%");
  EXPECT_DOUBLE_EQ(f.values[2], 25);
  EXPECT_EQ(t.textAt(2, 7), "0%");
  EXPECT_NEAR(f.values[6], 0.02, 1e-9);
  EXPECT_EQ(f.values[0], 0);
  EXPECT_EQ(t.EffectiveStyle(0, 3).alignment.value, charts::kLeft);
  EXPECT_FALSE(t.EffectiveStyle(1, 3).alignment.value.has_value());

  // A later, brighter cell is the maximum; a luminance below one shows as ".5".
  cells[8] = Grey(250);
  cells[3] = Grey(0.5);
  Filled g;
  Fill(g, cells, false);
  EXPECT_EQ(g.table->textAt(0, 1), "1");
  EXPECT_EQ(g.table->textAt(0, 9), "9 (maximum)");
  EXPECT_EQ(g.table->textAt(1, 4), ".5");
  EXPECT_EQ(g.table->textAt(2, 1), "20%");
}

TEST_F(UniformityTest, ADarkScreenShowsNoShortfall) {
  Filled f;
  Fill(f, std::vector<XYZColor>(9, Grey(0)), false);
  EXPECT_EQ(f.table->textAt(0, 1), "1 (maximum)");
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(f.table->textAt(2, row), "0%") << row;
  for (double v : f.values) EXPECT_EQ(v, 0);
}

TEST_F(UniformityTest, TheColourTableComparesWithTheCellClosestToD65) {
  std::vector<XYZColor> cells(9, FromxyY(0.32, 0.34, 100));
  cells[4] = Grey(100);    // D65 exactly: the reference
  cells[7] = Grey(200);    // the same chromaticity twice as bright: no difference
  cells[5] = Grey(50);     // a tie with the reference: the lower index stays
  cells[1] = Grey(0);      // a dark cell: shown without a difference
  Filled f;
  Fill(f, cells, true);
  const charts::MLTable& t = *f.table;
  EXPECT_EQ(t.textAt(0, 0), "Quadrant");
  EXPECT_EQ(t.textAt(1, 0), "Color (Lab)");
  EXPECT_EQ(t.textAt(2, 0), "DeltaE To Closest");
  EXPECT_EQ(t.textAt(0, 5), "5 (Closest To D65)");
  EXPECT_EQ(t.textAt(0, 6), "6");
  EXPECT_EQ(t.textAt(0, 1), "1");
  EXPECT_EQ(t.textAt(1, 5).substr(0, 8), "100.00, ");
  EXPECT_EQ(t.textAt(2, 5), "0.0");
  EXPECT_EQ(f.values[4], 0);
  EXPECT_NEAR(f.values[7], 0, 1e-9);
  EXPECT_EQ(t.textAt(2, 8), "0.0");
  EXPECT_EQ(f.values[1], 0);
  EXPECT_EQ(t.textAt(2, 2), "0.0");
  EXPECT_EQ(t.EffectiveStyle(0, 2).alignment.value, charts::kLeft);
  EXPECT_EQ(t.EffectiveStyle(1, 2).alignment.value, charts::kLeft);
  EXPECT_FALSE(t.EffectiveStyle(2, 2).alignment.value.has_value());
  // The others, off D65, differ by the same amount at the same luminance.
  EXPECT_GT(f.values[0], 1);
  EXPECT_DOUBLE_EQ(f.values[0], f.values[8]);
  EXPECT_EQ(t.textAt(2, 1), t.textAt(2, 9));
  // Lab numbers in six places joined by ", ": a brighter cell compared at
  // the geometric mean of the two luminances.
  const std::string lab = t.textAt(1, 8);
  ASSERT_EQ(lab.size(), 6u * 3 + 4);
  EXPECT_EQ(lab.substr(6, 2), ", ");
  EXPECT_EQ(lab.substr(14, 2), ", ");
}

TEST_F(UniformityTest, WithoutAnyColourNearD65TheSecondCellOrTheOnlyOneIsTheReference) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Filled f;
  Fill(f, std::vector<XYZColor>(9, XYZColor{nan, nan, nan}), true);
  EXPECT_EQ(f.table->textAt(0, 2), "2 (Closest To D65)");
  EXPECT_EQ(f.table->textAt(0, 1), "1");
  Filled one;
  Fill(one, {XYZColor{nan, nan, nan}}, true);
  EXPECT_EQ(one.table->textAt(0, 1), "1 (Closest To D65)");
  EXPECT_EQ(one.values[0], 0);
  // More readings than nine: a row and a value for each.
  Filled many;
  Fill(many, std::vector<XYZColor>(11, Grey(80)), false);
  EXPECT_EQ(many.table->getRowCount(), 12);
  EXPECT_EQ(many.table->textAt(0, 11), "11");
  EXPECT_EQ(many.values.size(), 11u);
}

TEST_F(UniformityTest, TheGridRepeatsTheBorderCellsAndThePointsSitOnTheCellCentres) {
  const std::vector<double> values = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<double> x = {9, 9}, y, z(40, 9);
  wndReport::BuildUniformityData(values, x, y, z, true);
  EXPECT_EQ(x, (std::vector<double>{0, 0.5, 1.5, 2.5, 3}));
  EXPECT_EQ(y, x);
  EXPECT_EQ(z, (std::vector<double>{0, 0, 1, 2, 2, 0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8, 8, 6, 6, 7, 8, 8}));
  wndReport::BuildUniformityData1(values, x, y, z, false);
  EXPECT_EQ(x, (std::vector<double>{0.5, 1.5, 2.5, 0.5, 1.5, 2.5, 0.5, 1.5, 2.5}));
  EXPECT_EQ(y, (std::vector<double>{0.5, 0.5, 0.5, 1.5, 1.5, 1.5, 2.5, 2.5, 2.5}));
  EXPECT_EQ(z, values);
  // Fewer than nine values: the rest are 0; more: the first nine count.
  wndReport::BuildUniformityData({4, 5}, x, y, z, false);
  EXPECT_EQ(z, (std::vector<double>{4, 4, 5, 0, 0, 4, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  wndReport::BuildUniformityData1({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, x, y, z, true);
  EXPECT_EQ(z, values);
}

TEST_F(UniformityTest, OneDarkerCellIsLabelledShadedAndRated) {
  std::vector<XYZColor> cells(9, Grey(100));
  cells[0] = Grey(84);
  std::vector<double> values;
  wndReport::UniformityTablePicture(cells, false, values);
  ASSERT_EQ(values.size(), 9u);
  EXPECT_NEAR(values[0], 16, 1e-9);

  charts::XYChart chart(640, 440);
  std::vector<double> labels;
  wndReport::BuildUniformityMap(chart, values, false, labels);
  ASSERT_EQ(chart.layers().size(), 2u);
  auto* contour = dynamic_cast<charts::ContourLayer*>(chart.layers()[0].get());
  auto* points = dynamic_cast<charts::ScatterLayer*>(chart.layers()[1].get());
  ASSERT_NE(contour, nullptr);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(chart.getPlotArea().gridBefore(), contour);
  EXPECT_EQ(chart.getPlotArea().horizontalGrid(), 0x000000);  // black cell borders on the grey map
  EXPECT_EQ(chart.getPlotArea().verticalGrid(), 0x000000);
  EXPECT_EQ(points->LabelText(points->dataLabelFormat(), 0), "16%");
  EXPECT_EQ(points->LabelText(points->dataLabelFormat(), 4), "0%");
  EXPECT_EQ(points->XOf(0), 0.5);
  EXPECT_EQ(points->yData()[0], 0.5);
  EXPECT_EQ(points->dataLabelStyle().style().font.value, "courbd.ttf");
  EXPECT_EQ(points->dataLabelStyle().style().fontColor.value, 0x000000);
  // The scale: 0 to 25 in 25 levels from white to mid grey, below the plot.
  const charts::ColorAxis& scale = contour->colorAxis();
  EXPECT_EQ(scale.lower(), 0);
  EXPECT_EQ(scale.upper(), 25);
  EXPECT_EQ(scale.majorStep(), 1);
  EXPECT_EQ(scale.levels(), 25);
  EXPECT_EQ(scale.x(), 20);
  EXPECT_EQ(scale.y(), 370);
  EXPECT_EQ(scale.length(), 600);
  EXPECT_EQ(scale.title().text(), "Difference To Maximum");
  EXPECT_EQ(scale.GradientAt(0), fw::ColorFromHex(0xFFFFFF));
  EXPECT_EQ(scale.GradientAt(1), fw::ColorFromHex(0x7F7F7F));
  EXPECT_DOUBLE_EQ(labels[0], 16);

  // Row 0 at the top: the darker top-left cell is shaded, the bottom-right white.
  const fw::Picture picture = chart.makeChartPicture();
  const auto probe = [&](double x, double y) {
    const auto [px, py] = chart.pixelOf(x, y);
    const fw::Color c = picture.Pixel(static_cast<int>(px), static_cast<int>(py));
    return fw::Color{c.red, c.green, c.blue, 0};
  };
  EXPECT_LT(chart.pixelOf(0.2, 0.2).second, chart.pixelOf(0.2, 2.8).second);
  EXPECT_EQ(probe(0.2, 0.2), scale.ColorOf(16));
  EXPECT_NE(probe(0.2, 0.2), fw::ColorFromHex(0xFFFFFF));
  EXPECT_EQ(probe(2.8, 2.8), fw::ColorFromHex(0xFFFFFF));

  // The section: the heading, the two pictures, slot 4 from the mean 16 / 9.
  report->FillUniformity("Uniformity for Brightness 100%", cells, false);
  EXPECT_NEAR(report->mMonitorRating[4], 5 - (16.0 / 9) / 4, 1e-9);
  EXPECT_NEAR(report->mMonitorRating[4], 4.56, 0.005);
  EXPECT_EQ(report->mMonitorRating[5], -1);
  const auto& view = report->UniformityText().getDoc().paragraphs();
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view[0]->objects().at(0)).text(), "Luminance Uniformity for Brightness 100%");
  EXPECT_EQ(std::get<ftc::FTPicture>(view[1]->objects().at(0)).picture().Width(), 600);
  EXPECT_EQ(std::get<ftc::FTPicture>(view[2]->objects().at(0)).picture().Width(), 640);
  EXPECT_EQ(std::get<ftc::FTPicture>(view[2]->objects().at(0)).picture().Height(), 440);
  const auto& doc = report->ft().getDoc().paragraphs();
  ASSERT_EQ(doc.size(), 3u);  // the report's first section: no page break
  EXPECT_TRUE(globals::gbFirstPage);
}

TEST_F(UniformityTest, TheColourMapUsesTheTwentyColourScaleAndRatesSlotFive) {
  std::vector<XYZColor> cells(9, Grey(100));
  cells[8] = FromxyY(0.33, 0.35, 100);
  charts::XYChart chart(640, 440);
  std::vector<double> values;
  wndReport::UniformityTablePicture(cells, true, values);
  std::vector<double> labels;
  wndReport::BuildUniformityMap(chart, values, true, labels);
  auto* contour = dynamic_cast<charts::ContourLayer*>(chart.layers()[0].get());
  auto* points = dynamic_cast<charts::ScatterLayer*>(chart.layers()[1].get());
  ASSERT_NE(contour, nullptr);
  ASSERT_NE(points, nullptr);
  const charts::ColorAxis& scale = contour->colorAxis();
  EXPECT_EQ(scale.levels(), 20);
  EXPECT_EQ(scale.upper(), 10);
  EXPECT_EQ(scale.majorStep(), 0.5);
  EXPECT_EQ(scale.title().text(), "DeltaE To Closest");
  // The gradient runs through its twenty colours evenly, white to black.
  const struct {
    int k;
    uint32_t rgb;
  } stops[] = {{0, 0xFFFFFF}, {5, 0xF0D200}, {12, 0xDC1400}, {19, 0x000000}};
  for (const auto& s : stops) EXPECT_EQ(scale.GradientAt(s.k / 19.0), fw::ColorFromHex(s.rgb)) << s.k;
  EXPECT_EQ(points->dataLabelStyle().style().fontColor.value, 0x808080);
  EXPECT_EQ(points->LabelText(points->dataLabelFormat(), 0), "0.0");
  const std::string last = points->LabelText(points->dataLabelFormat(), 8);
  EXPECT_EQ(last, fw::FormatLocal(values[8], "#0.0"));
  EXPECT_NE(last, "0.0");
  EXPECT_EQ(chart.getPlotArea().horizontalGrid(), 0xC0C0C0);
  EXPECT_EQ(chart.getPlotArea().verticalGrid(), 0xC0C0C0);

  report->FillUniformity("Uniformity for Brightness 100%", cells, true);
  EXPECT_NEAR(report->mMonitorRating[5], 5 - std::min(values[8] / 9, 10.0) / 2, 1e-9);
  EXPECT_EQ(report->mMonitorRating[4], -1);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(report->UniformityText().getDoc().paragraphs()[0]->objects().at(0)).text(),
            "Color Uniformity for Brightness 100%");
  // A second sub-section starts on a new printed page.
  report->FillUniformity("Uniformity for Brightness 50%", cells, false);
  const auto& doc = report->ft().getDoc().paragraphs();
  ASSERT_EQ(doc.size(), 7u);
  EXPECT_TRUE(doc[3]->pageBreak());
  // In print the table keeps off its heading, and the map off the table.
  for (const size_t picture : {1u, 2u, 5u, 6u})
    EXPECT_EQ(doc[picture]->beforeSpace(), wndReport::kPrintedPictureSpaceBefore) << "paragraph " << picture;
}

TEST_F(UniformityTest, FewerThanNineCellsStillBuildTheMap) {
  report->FillUniformity("Uniformity", {Grey(100), Grey(80)}, false);
  EXPECT_EQ(report->UniformityText().getDoc().paragraphs().size(), 3u);
  // Values 0 and 20, the rest 0: the mean 20 / 9.
  EXPECT_NEAR(report->mMonitorRating[4], 5 - (20.0 / 9) / 4, 1e-9);
}

// Each map carries its logo, black on white for luminance and light on dark
// for colour, with its bottom edge 100 pixels above the picture's (where
// StampLogo puts a logo is the next test).
TEST_F(UniformityTest, WhereEachMapsLogoStands) {
  std::vector<XYZColor> cells;  // a cell darker and warmer than the one before
  for (int i = 0; i < 9; ++i) cells.push_back(FromxyY(0.3127 + 0.004 * i, 0.329, 100 - 2.5 * i));
  for (const bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "colour map" : "luminance map");
    const size_t before = report->ft().getDoc().paragraphs().size();
    report->FillUniformity("Uniformity", cells, colour);
    const auto& doc = report->ft().getDoc().paragraphs();
    ASSERT_GT(doc.size(), before + 2);
    ASSERT_FALSE(doc.back()->objects().empty());
    const fw::Picture stamped = std::get<ftc::FTPicture>(doc.back()->objects().front()).picture();
    std::vector<double> values, labels;
    wndReport::UniformityTablePicture(cells, colour, values);
    charts::XYChart map(640, 440, charts::kBackgroundColor, charts::kTransparent, 0);
    wndReport::BuildUniformityMap(map, values, colour, labels);
    chart_logo::ExpectLogoAt(stamped, map, colour ? MVLogo_Inverted() : MVLogoBlackOnWhiteRGB(), 100,
                             colour ? "colour map" : "luminance map");
  }
}

TEST_F(UniformityTest, TheLogoSitsFortyFromTheRightAndItsGapFromTheBottom) {
  fw::Picture picture(640, 440, 32);
  picture.GetGraphics().SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
  picture.GetGraphics().FillRectangle(0, 0, 640, 440);
  fw::Picture logo(150, 60, 32);
  logo.GetGraphics().SetDrawingColor(fw::ColorFromHex(0xFF0000));
  logo.GetGraphics().FillRectangle(0, 0, 150, 60);
  wndReport::StampLogo(picture, logo, 100);
  // Two thirds: 100 × 40 at (640 − 100 − 40, 440 − 40 − 100).
  const auto red = [&](int x, int y) { return picture.Pixel(x, y).red == 255 && picture.Pixel(x, y).green == 0; };
  EXPECT_TRUE(red(500, 300));
  EXPECT_TRUE(red(599, 339));
  EXPECT_FALSE(red(499, 300));
  EXPECT_FALSE(red(600, 320));
  EXPECT_FALSE(red(550, 299));
  EXPECT_FALSE(red(550, 340));
  fw::Picture untouched = picture;
  wndReport::StampLogo(untouched, fw::Picture(), 100);  // no logo: nothing drawn, no failure
}

}  // namespace
