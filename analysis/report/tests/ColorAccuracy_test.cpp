// The colour-accuracy section over fixture patches: the value axis's step,
// the label table's rows, shading and summary, the bars in the measured
// colours by pixel probes, the rating and the section's paragraphs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "test_world/world.h"

namespace {

// Checks the colour-accuracy chart and report section against a small fixed set of patches. The
// chart tests pass that set to the static BuildColorAccuracyChart with a chart of their own, then
// read back its axis, label table or rendered pixels. The section test goes through the wndReport
// instance instead, where FillColorAccuracy adds paragraphs and sets a rating.
// globals::gbFirstPage is process-wide and affects the section's page break, so SetUp and TearDown
// both put it back to false, and TearDown closes the report before the base class takes the world
// down.
class ColorAccuracyTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json", .tracker = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    globals::gbFirstPage = false;
    report = wndReport::Instance();
  }
  void TearDown() override {
    report->openprev = true;
    report->Close();
    report.reset();
    globals::gbFirstPage = false;
    WorldTest::TearDown();
  }
  std::shared_ptr<wndReport> report;
};

// Parallel lists: entry i of each one belongs to the same patch. Tests that need odd input change
// their own copy.
struct Patches {
  std::vector<std::string> names = {"Red", "Green", "Blue", "Skin"};
  std::vector<Types::LabColor> reference = {
      {53.2, 80.1, 67.2}, {87.7, -86.2, 83.2}, {32.3, 79.2, -107.9}, {65, 18, 18}};
  std::vector<Types::LabColor> measured = {
      {53.0, 79.0, 66.0}, {87.0, -84.0, 80.0}, {33.0, 77.0, -104.0}, {64, 17.5, 19}};
  std::vector<double> deltaE = {1.5, 4.5, 2.7, 3.3};
  // Must agree with deltaE, since the builder is handed these and the tests expect them in the
  // summary: (1.5 + 4.5 + 2.7 + 3.3) / 4 = 3.
  double minimum = 1.5, maximum = 4.5, average = 3;
  // Packed with red in the high byte: 0xE02010 is red 224, green 32, blue 16.
  std::vector<int64_t> colours = {0xE02010, 0x10C030, 0x2030E0, 0x000000};
};

TEST_F(ColorAccuracyTest, TheValueAxisStepsByTheMaximumOverEight) {
  // The step is the maximum over eight, rounded up and at least 1: 8.01 / 8 is just over 1 and
  // gives 2, while 0 and -1 still give 1, so the axis never collapses.
  const struct {
    double maximum;
    int64_t step;
  } cases[] = {{2.7, 1}, {8, 1}, {8.01, 2}, {12.3, 2}, {0, 1}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(wndReport::AccuracyAxisStep(c.maximum), c.step) << c.maximum;

  const Patches p;
  // The axis ends at eight steps, not at the maximum: 8.01 gives step 2 and an upper end of 16. Of
  // the nine labels, those at both ends are blank.
  const struct {
    double maximum;
    double upper;
    std::vector<std::string> labels;
  } axes[] = {{2.7, 8, {"", "1", "2", "3", "4", "5", "6", "7", ""}},
              {8.01, 16, {"", "2", "4", "6", "8", "10", "12", "14", ""}},
              {0, 8, {"", "1", "2", "3", "4", "5", "6", "7", ""}}};
  for (const auto& a : axes) {
    charts::XYChart chart(600, 900);
    wndReport::BuildColorAccuracyChart(chart, p.names, p.reference, p.measured, p.deltaE, p.minimum, a.maximum,
                                       p.average, p.colours);
    EXPECT_EQ(chart.yAxis().lower(), 0) << a.maximum;
    EXPECT_EQ(chart.yAxis().upper(), a.upper) << a.maximum;
    std::vector<std::string> labels;
    for (const auto& [value, text] : chart.yAxis().ScaleLabels()) labels.push_back(text);
    EXPECT_EQ(labels, a.labels) << a.maximum;
  }
}

TEST_F(ColorAccuracyTest, TheTableHoldsAHeaderThePatchesAndTheSummary) {
  const Patches p;
  charts::XYChart chart(600, 900);
  wndReport::BuildColorAccuracyChart(chart, p.names, p.reference, p.measured, p.deltaE, p.minimum, p.maximum, p.average,
                                     p.colours);
  EXPECT_TRUE(chart.swapped());
  // Reversed so that patch 0 stands at the top, in the same order as the table's rows.
  EXPECT_TRUE(chart.xAxis().reversed());
  EXPECT_EQ(chart.xAxis().labels(), p.names);
  charts::MLTable* table = chart.xAxis().labelTable();
  ASSERT_NE(table, nullptr);
  // One header row, four patches and three summary rows. Cells are addressed column first, so
  // textAt(3, 2) is the Delta-E of the second patch.
  ASSERT_EQ(table->getRowCount(), 8);
  ASSERT_EQ(table->getColCount(), 4);
  EXPECT_EQ(table->textAt(0, 0), "ID");
  EXPECT_EQ(table->textAt(1, 0), "Patch Lab");
  EXPECT_EQ(table->textAt(2, 0), "Result Lab");
  EXPECT_EQ(table->textAt(3, 0), "Delta-E");
  EXPECT_EQ(table->textAt(0, 1), "Red");
  EXPECT_EQ(table->textAt(0, 4), "Skin");
  EXPECT_EQ(table->textAt(1, 1), wndReport::getLabString(p.reference[0]));
  EXPECT_EQ(table->textAt(2, 3), wndReport::getLabString(p.measured[2]));
  EXPECT_EQ(table->textAt(3, 2), "  4.50");
  const std::vector<std::pair<std::string, std::string>> summary = {
      {"Min:", "  1.50"}, {"Max:", "  4.50"}, {"Average:", "  3.00"}};
  // The summary starts at row 5, after the header and four patches. Its captions stand in the
  // Result Lab column and its values under Delta-E.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(table->textAt(2, 5 + k), summary[k].first);
    EXPECT_EQ(table->textAt(3, 5 + k), summary[k].second);
    EXPECT_EQ(table->textAt(0, 5 + k), "");
  }
  // The header, the 2nd and the 4th patch shaded; the others not.
  const auto shaded = [&](int row) {
    // Column 1 stands for the whole row. The background is tested before it is read, so a row
    // without one counts as unshaded.
    const charts::BoxStyle s = table->EffectiveStyle(1, row);
    return s.background.value && s.background.value->color == 0xEEEEEE;
  };
  // Shading falls on even rows but ends with the patches: row 6 is even, yet belongs to the
  // summary and stays plain.
  const std::vector<bool> expected = {true, false, true, false, true, false, false, false};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(shaded(row), expected[row]) << "row " << row;
  // The chart: 600 wide, as high as the table and four header rows.
  const int header = table->getCell(0, 0).getHeight();
  EXPECT_EQ(chart.getWidth(), 600);
  EXPECT_EQ(chart.getHeight(), table->getHeight() + 1 + 4 * header);
  EXPECT_EQ(chart.getPlotArea().getLeftX(), table->getWidth());
  // The table and the plot share the 600 pixels exactly, so a wider table narrows the bars' room.
  EXPECT_EQ(chart.getPlotArea().getWidth(), 600 - table->getWidth());
}

TEST_F(ColorAccuracyTest, BarsShowTheMeasuredColoursWithoutSpillingIntoTheTransparency) {
  Patches p;
  p.colours[1] = wndReport::MeasuredColour(300, -4, 128);  // components over 255 and below 0 kept in range
  EXPECT_EQ(p.colours[1], 0xFF0080);
  // Text components are cut to whole numbers and held to 0 to 255: 12.9 becomes 12 (0x0C) and
  // 255.7 becomes 255. Empty text gives black.
  const struct {
    const char* text;
    int64_t colour;
  } texts[] = {{"300;-4;128", 0xFF0080}, {"256;0;0", 0xFF0000}, {"12.9;255.7;0", 0x0CFF00}, {"", 0}};
  for (const auto& t : texts) EXPECT_EQ(wndReport::MeasuredColour(std::string(t.text)), t.colour) << t.text;
  p.colours[2] = 0x1000000;  // what "256;0;0" reads as, shifted into the transparency byte
  charts::XYChart chart(600, 900);
  wndReport::BuildColorAccuracyChart(chart, p.names, p.reference, p.measured, p.deltaE, p.minimum, p.maximum, p.average,
                                     p.colours);
  const fw::Picture picture = chart.makeChartPicture();
  for (size_t i = 0; i < p.deltaE.size(); ++i) {
    // Half the Delta-E along the value axis is the middle of the bar, away from its edges.
    const auto [x, y] = chart.pixelOf(static_cast<double>(i), p.deltaE[i] / 2);
    const fw::Color c = picture.Pixel(static_cast<int>(x), static_cast<int>(y));
    // Patch 2 was given 256 in red, which has to be drawn as full red, 255, and not carry into the
    // byte above.
    const uint32_t want = i == 2 ? 0xFF0000 : static_cast<uint32_t>(p.colours[i]);
    // Alpha is zeroed here and checked by itself below, so a wrong colour and a spill into
    // transparency fail separately.
    EXPECT_EQ((fw::Color{c.red, c.green, c.blue, 0}), fw::ColorFromHex(want)) << i;
    EXPECT_EQ(c.alpha, 0) << i;
  }
  // The first patch's bar is the top one.
  EXPECT_LT(chart.pixelOf(0, 1).second, chart.pixelOf(3, 1).second);
}

// Beside the plot, at each patch's row, the table's ΔE column shows the
// value and the row's own background: no axis tick runs into it.
TEST_F(ColorAccuracyTest, NoTickShowsThroughTheTableBesideTheBars) {
  const Patches p;
  charts::XYChart chart(600, 900);
  wndReport::BuildColorAccuracyChart(chart, p.names, p.reference, p.measured, p.deltaE, p.minimum, p.maximum, p.average,
                                     p.colours);
  const fw::Picture picture = chart.makeChartPicture();
  const int left = chart.getPlotArea().getLeftX();
  for (size_t i = 0; i < p.deltaE.size(); ++i) {
    const int y = static_cast<int>(std::floor(chart.pixelOf(static_cast<double>(i), 0).second));
    // The row's background a little further in, where no text stands.
    const fw::Color back = picture.Pixel(left - 3, y - 3);
    // Covers the four columns from left - 5 to left - 2, at the height of the bar's centre, where
    // a tick would stand.
    for (int x = left - 5; x < left - 1; ++x) {
      const fw::Color c = picture.Pixel(x, y);
      EXPECT_EQ((fw::Color{c.red, c.green, c.blue, 0}), (fw::Color{back.red, back.green, back.blue, 0}))
          << "patch " << i << " at x " << x;
    }
  }
}

TEST_F(ColorAccuracyTest, TheSectionAppendsItsParagraphsAndRatesTheAverage) {
  const Patches p;
  // With the flag set, the section has to open with a page break, which the last check on doc
  // looks for.
  globals::gbFirstPage = true;  // another section came first
  report->FillColorAccuracy(p.names, p.reference, p.measured, p.deltaE, p.minimum, p.maximum, p.average, p.colours);
  // The rating falls from 5 by half the average: 5 - 3 / 2 = 3.5.
  EXPECT_DOUBLE_EQ(report->mMonitorRating[6], 3.5);
  // -1 marks a category not rated; filling this section may touch slot 6 alone.
  for (int slot : {0, 1, 2, 3, 4, 5, 7}) EXPECT_EQ(report->mMonitorRating[slot], -1) << slot;
  const auto& view = report->CalibrationAccuracyText().getDoc().paragraphs();
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view[0]->objects().at(0)).text(), "Color Accuracy");
  EXPECT_EQ(std::get<ftc::FTPicture>(view[1]->objects().at(0)).picture().Width(), 600);
  const auto& doc = report->ft().getDoc().paragraphs();
  ASSERT_EQ(doc.size(), 3u);
  EXPECT_TRUE(doc[0]->pageBreak());

  // An average of 14.2 would come to -2.1 and is held at 0.
  const struct { double average, rating; } ratings[] = {{0, 5}, {10, 0}, {14.2, 0}, {3, 3.5}};
  for (const auto& r : ratings) {
    // The lists are empty, so the rating depends on the average alone, and each call replaces the
    // one before.
    report->FillColorAccuracy({}, {}, {}, {}, 0, 0, r.average, {});
    EXPECT_DOUBLE_EQ(report->mMonitorRating[6], r.rating) << r.average;
  }
}

TEST_F(ColorAccuracyTest, ListsOfUnequalLengthLoopToTheShortest) {
  Patches p;
  // Leaves three colours against five names and four of everything else, so three patches are
  // drawn.
  p.colours.pop_back();
  p.names.push_back("Extra");
  charts::XYChart chart(600, 900);
  wndReport::BuildColorAccuracyChart(chart, p.names, p.reference, p.measured, p.deltaE, p.minimum, p.maximum, p.average,
                                     p.colours);
  ASSERT_NE(chart.xAxis().labelTable(), nullptr);
  EXPECT_EQ(chart.xAxis().labelTable()->getRowCount(), 1 + 3 + 3);
  EXPECT_EQ(chart.xAxis().labels().size(), 3u);
  // No patches at all: the header and the summary rows.
  charts::XYChart empty(600, 900);
  wndReport::BuildColorAccuracyChart(empty, {}, {}, {}, {}, 0, 0, 0, {});
  ASSERT_NE(empty.xAxis().labelTable(), nullptr);
  EXPECT_EQ(empty.xAxis().labelTable()->getRowCount(), 4);
}

}  // namespace
