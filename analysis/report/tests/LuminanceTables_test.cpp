// The brightness-and-contrast and the preset sections over fixture
// readings: the cells of their rows, the guards (one setting, a white of
// zeros, no presets, unequal arrays), the two ratings and their absence,
// the page break between sections and the table picture, which every
// section with a table draws on its chart's box, clear of the shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "colour/math_utils.h"
#include "fw/format.h"
#include "fw/locale_testing.h"
#include "test_world/world.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A reading of chromaticity (x, y) and luminance Y.
XYZColor At(double x, double y, double Y) { return {x / y * Y, Y, (1 - x - y) / y * Y}; }
XYZColor Black(double Y) { return At(0.313, 0.329, Y); }

class LuminanceTablesTest : public test_world::WorldTest {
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
  // A white of chromaticity x, y = 0.329 whose temperature is `kelvin`.
  static XYZColor WhiteOfTemperature(int64_t kelvin) {
    for (double x = 0.300; x < 0.330; x += 1e-6) {
      const XYZColor c = At(x, 0.329, 100);
      if (globals::gMath->ColorTemperature(c) == kelvin) return c;
    }
    ADD_FAILURE() << "no white of " << kelvin << " K";
    return {};
  }
  std::shared_ptr<wndReport> report;
};

TEST_F(LuminanceTablesTest, TheContrastRowsOfFiveSettings) {
  const std::vector<XYZColor> blacks = {Black(0.1234), Black(0.1234), Black(0.00005), Black(0.2), Black(0.3)};
  const std::vector<XYZColor> whites = {At(0.313, 0.329, 20), At(0.313, 0.329, 120.46), At(0.313, 0.329, 79.9),
                                        At(0.313, 0.329, 150), At(0.313, 0.329, 200)};
  const Rows rows = wndReport::ContrastRows(blacks, whites);
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string> labels = {"0 %", "25 %", "50 %", "75 %", "100 %"};
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_EQ(rows[i].size(), 5u);
    EXPECT_EQ(rows[i][0], labels[i]);
  }
  EXPECT_EQ(rows[1], (std::vector<std::string>{"25 %", "120.5", "0.12", "980 : 1", "6500 (0.313,0.329)"}));
  EXPECT_EQ(rows[2][3], "0 : 1") << "a black below 0.0001";
  EXPECT_EQ(rows[3][3], "750 : 1");
  // Three settings: 0, 50 and 100 %; one alone stands for 100 %.
  EXPECT_EQ(wndReport::ContrastRows({Black(1), Black(1), Black(1)}, {Black(100), Black(100), Black(100)})[1][0],
            "50 %");
  const Rows one = wndReport::ContrastRows({Black(0.1)}, {At(0.313, 0.329, 100)});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0][0], "100 %");
  // A white of zeros: no temperature and no chromaticity, and no NaN.
  EXPECT_EQ(wndReport::ContrastRows({Black(0.1)}, {XYZColor{}})[0],
            (std::vector<std::string>{"100 %", "0.0", "0.10", "0 : 1", "0 (0.000,0.000)"}));
  // Unequal arrays: the shorter one counts.
  EXPECT_EQ(wndReport::ContrastRows(blacks, {whites[0], whites[1]}).size(), 2u);
  EXPECT_TRUE(wndReport::ContrastRows({}, {}).empty());
}

TEST_F(LuminanceTablesTest, ThePresetRowsRoundContrastAndTemperatureHalvesAwayFromZero) {
  const struct {
    double white, black;
    const char* contrast;
  } ratios[] = {{984.9, 1, "980 : 1"},    {985, 1, "990 : 1"},   {100, 0.1, "1000 : 1"},
                {1, 0.0001, "10000 : 1"}, {1, 0.00009, "0 : 1"}, {100, -1, "0 : 1"}};
  for (const auto& r : ratios)
    EXPECT_EQ(wndReport::LuminanceCells(Black(r.black), At(0.313, 0.329, r.white))[2], r.contrast)
        << r.white << " / " << r.black;
  const struct {
    int64_t kelvin;
    const char* shown;
  } temperatures[] = {{6549, "6500"}, {6550, "6600"}};
  for (const auto& t : temperatures) {
    const std::string cell = wndReport::LuminanceCells(Black(0.1), WhiteOfTemperature(t.kelvin))[3];
    EXPECT_EQ(cell.substr(0, cell.find(' ')), t.shown) << t.kelvin;
  }
  EXPECT_EQ(wndReport::LuminanceCells(Black(0.004), At(0.313, 0.329, 0.04))[0], "0.0");
  EXPECT_EQ(wndReport::LuminanceCells(Black(0.004), At(0.313, 0.329, 0.04))[1], "0.00");

  const Rows rows = wndReport::PresetRows({"sRGB", ""}, {Black(0.1234), Black(0.2)},
                                          {At(0.313, 0.329, 121.46), At(0.313, 0.329, 50)});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"sRGB", "121.5", "0.12", "980 : 1", "6500 (0.313,0.329)"}));
  EXPECT_EQ(rows[1][0], "") << "names unchanged, empty ones too";
  EXPECT_EQ(wndReport::PresetRows({"a", "b", "c"}, {Black(1)}, {Black(2), Black(3)}).size(), 1u);
}

TEST_F(LuminanceTablesTest, TableNumbersTakeTheUsersDecimalMark) {
  ASSERT_TRUE(fw::testing::UseGermanLocale(world().Folder() + "/locale")) << "the de_DE locale could not be made";
  fw::SetUserLocale("de_DE");
  const std::vector<std::string> cells = wndReport::LuminanceCells(Black(0.1234), At(0.313, 0.329, 120.46));
  fw::SetUserLocale("");
  fw::testing::RestoreLocale();
  EXPECT_EQ(cells, (std::vector<std::string>{"120,5", "0,12", "980 : 1", "6500 (0,313,0,329)"}));
}

TEST_F(LuminanceTablesTest, TheRatingsCountTheSettingsFromEightyCandelasOn) {
  // 79.9 is listed but not rated, 80 is; the zero ratio of a black below
  // 0.0001 lowers the mean.
  const std::vector<XYZColor> blacks = {Black(0.0001), Black(0.25), Black(0.00005), Black(0.25)};
  const std::vector<XYZColor> whites = {At(0.313, 0.329, 79.9), At(0.313, 0.329, 80), At(0.313, 0.329, 150),
                                        At(0.313, 0.329, 200)};
  report->mMonitorRating.fill(-1);
  report->FillContrast(blacks, whites);
  EXPECT_NEAR(report->mMonitorRating[2], 5, 1e-9) << "the white at the reference";
  EXPECT_NEAR(report->mMonitorRating[3], (320 + 0 + 800) / 3.0 / 100, 1e-9);
  for (int slot : {0, 1, 4, 5, 6, 7}) EXPECT_EQ(report->mMonitorRating[slot], -1) << slot;

  // A brighter mean contrast is capped at 5; an off white loses points.
  report->FillContrast({Black(0.1)}, {At(0.316, 0.331, 100)});
  EXPECT_EQ(report->mMonitorRating[3], 5);
  EXPECT_GT(report->mMonitorRating[2], 0);
  EXPECT_LT(report->mMonitorRating[2], 5);
  report->FillContrast({Black(0.1)}, {At(0.45, 0.41, 100)});
  EXPECT_EQ(report->mMonitorRating[2], 0) << "a difference of 5 or more";

  // No white bright enough: not rated rather than NaN.
  report->FillContrast({Black(0.1), Black(0.1)}, {At(0.313, 0.329, 79.9), At(0.313, 0.329, 10)});
  EXPECT_EQ(report->mMonitorRating[2], -1);
  EXPECT_EQ(report->mMonitorRating[3], -1);
}

TEST_F(LuminanceTablesTest, EachSectionIsAHeadingAndATablePictureAfterAPageBreak) {
  report->FillContrast({Black(0.1)}, {At(0.313, 0.329, 100)});
  EXPECT_TRUE(globals::gbFirstPage);
  const auto& view = report->ContrastText().getDoc().paragraphs();
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view[0]->objects().at(0)).text(),
            "Brightness, Contrast and White Point At Different Brightness Settings");
  ASSERT_TRUE(std::holds_alternative<ftc::FTPicture>(view[1]->objects().at(0)));
  const auto& doc = report->ft().getDoc().paragraphs();
  ASSERT_EQ(doc.size(), 2u) << "the first section: no page break";
  EXPECT_FALSE(doc[0]->pageBreak());
  // In print the table keeps off the heading above it; the view is spaced alike.
  EXPECT_EQ(doc[0]->beforeSpace(), 0.0);
  EXPECT_GT(doc[1]->beforeSpace(), 0.05);
  EXPECT_EQ(view[1]->beforeSpace(), 0.2);

  report->FillOSD({}, {}, {});
  ASSERT_EQ(doc.size(), 5u);
  EXPECT_TRUE(doc[2]->pageBreak());
  EXPECT_TRUE(doc[2]->objects().empty());
  EXPECT_EQ(std::get<ftc::FTStyleRun>(doc[3]->objects().at(0)).text(),
            "Brightness, Contrast and White Point At Different Presets");
  EXPECT_GT(doc[4]->beforeSpace(), 0.05);
  const auto& osd = report->OSDText().getDoc().paragraphs();
  ASSERT_EQ(osd.size(), 2u);
  for (const auto& p : osd) EXPECT_FALSE(p->pageBreak()) << "the view gets no break";
}

TEST_F(LuminanceTablesTest, TheTablePictureIsSixHundredWideAndGrowsWithItsRows) {
  const fw::Picture header = wndReport::LuminanceTablePicture({});
  const Rows five =
      wndReport::ContrastRows(std::vector<XYZColor>(5, Black(0.1)), std::vector<XYZColor>(5, At(0.313, 0.329, 100)));
  const fw::Picture table = wndReport::LuminanceTablePicture(five);
  EXPECT_EQ(header.Width(), 600);
  EXPECT_EQ(table.Width(), 600);
  EXPECT_GT(header.Height(), 1);
  EXPECT_LT(header.Height(), 60) << "the header row alone";
  // Five more rows of the same height.
  EXPECT_GT(table.Height(), header.Height() * 4);
  // The header row's shading, inside its left margin.
  const fw::Color shade = header.Pixel(5, header.Height() / 2);
  EXPECT_EQ((fw::Color{shade.red, shade.green, shade.blue, 0}), fw::ColorFromHex(0xEEEEEE));
  // Long names do not widen the picture.
  const fw::Picture wide = wndReport::LuminanceTablePicture(
      wndReport::PresetRows({std::string(120, 'W')}, {Black(0.1)}, {At(0.313, 0.329, 100)}));
  EXPECT_EQ(wide.Width(), 600);
}

// The lowest line of text in a table picture, and the rows just below it
// (the cell's bottom margin and the pixel under the table), lie on the
// chart's opaque box: the drop shadow, drawn under the box, begins only
// below them. Pixels near the right edge, where the shadow also falls, are
// left out.
void ExpectTheLastRowOnTheBox(const fw::Picture& picture, const std::string& what) {
  const int right = picture.Width() - 10;
  const auto dark = [&](int x, int y) {
    const fw::Color c = picture.Pixel(x, y);
    return c.alpha == 0 && c.red + c.green + c.blue < 300;
  };
  int lowest = -1;
  for (int y = picture.Height() - 1; y >= 0 && lowest < 0; --y)
    for (int x = 0; x < right && lowest < 0; ++x)
      if (dark(x, y)) lowest = y;
  ASSERT_GT(lowest, 0) << what << ": the table has text";
  constexpr int kTextHeight = 8, kBelowText = 3;
  ASSERT_LT(lowest + kBelowText, picture.Height()) << what << ": room under the last row";
  for (int y = lowest - kTextHeight; y <= lowest + kBelowText; ++y)
    for (int x = 0; x < right; ++x)
      ASSERT_EQ(picture.Pixel(x, y).alpha, 0) << what << ": shadow over the last row at " << x << ", " << y;
}

// The first picture among the paragraphs from `from` on.
fw::Picture FirstPictureFrom(ftc::FormattedText& text, size_t from) {
  const auto& paragraphs = text.getDoc().paragraphs();
  for (size_t i = from; i < paragraphs.size(); ++i)
    for (const auto& object : paragraphs[i]->objects())
      if (const auto* picture = std::get_if<ftc::FTPicture>(&object)) return picture->picture();
  return fw::Picture();
}

// The four sections that print a table picture, each with the view it shows in.
struct TableSection {
  std::string what;
  std::function<ftc::FormattedText&(wndReport&)> view;
  std::function<void(wndReport&)> fill;
};

std::vector<TableSection> TableSections() {
  const std::vector<XYZColor> blacks(5, Black(0.1)), whites(5, At(0.313, 0.329, 100));
  std::vector<XYZColor> cells(9, At(0.313, 0.329, 100));
  cells[8] = At(0.320, 0.335, 90);
  return {
      {"contrast", [](wndReport& r) -> ftc::FormattedText& { return r.ContrastText(); },
       [=](wndReport& r) { r.FillContrast(blacks, whites); }},
      {"presets", [](wndReport& r) -> ftc::FormattedText& { return r.OSDText(); },
       [=](wndReport& r) { r.FillOSD({"Standard", "Movie", "Game", "Text", "sRGB"}, blacks, whites); }},
      {"luminance uniformity", [](wndReport& r) -> ftc::FormattedText& { return r.UniformityText(); },
       [=](wndReport& r) { r.FillUniformity("Uniformity", cells, false); }},
      {"colour uniformity", [](wndReport& r) -> ftc::FormattedText& { return r.UniformityText(); },
       [=](wndReport& r) { r.FillUniformity("Uniformity", cells, true); }},
  };
}

TEST_F(LuminanceTablesTest, TheLastRowOfEveryTablePictureShowsOnScreenAndInPrint) {
  for (const TableSection& c : TableSections()) {
    ftc::FormattedText& view = c.view(*report);
    const size_t inView = view.getDoc().paragraphs().size(), inPrint = report->ft().getDoc().paragraphs().size();
    c.fill(*report);
    const fw::Picture onScreen = FirstPictureFrom(view, inView), inPaper = FirstPictureFrom(report->ft(), inPrint);
    ASSERT_TRUE(onScreen) << c.what;
    ASSERT_TRUE(inPaper) << c.what;
    ExpectTheLastRowOnTheBox(onScreen, c.what + " on screen");
    ExpectTheLastRowOnTheBox(inPaper, c.what + " in print");
  }
}

// Every table's shaded header row spans the chart's whole box, as its body
// does, and closes with its right edge on the box's last column; the drop
// shadow right of it stays a shadow.
TEST_F(LuminanceTablesTest, EveryTablesHeaderRowEndsWithItsEdgeOnTheBox) {
  const auto opaque = [](fw::Color c) { return fw::Color{c.red, c.green, c.blue, 0} == c; };
  const auto shaded = [](fw::Color c) { return c == fw::ColorFromHex(0xEEEEEE); };
  const auto dark = [&](fw::Color c) { return opaque(c) && c.red + c.green + c.blue < 300; };
  for (const TableSection& c : TableSections()) {
    const size_t inPrint = report->ft().getDoc().paragraphs().size();
    c.fill(*report);
    const fw::Picture table = FirstPictureFrom(report->ft(), inPrint);
    ASSERT_TRUE(table) << c.what;
    const int box = table.Width() - 5;  // the drop shadow's offset
    const int y = 6;                    // inside the header row
    ASSERT_TRUE(shaded(table.Pixel(5, y))) << c.what;
    EXPECT_TRUE(shaded(table.Pixel(box - 2, y))) << c.what << ": the header reaches the box's right side";
    EXPECT_TRUE(dark(table.Pixel(box - 1, y))) << c.what << ": its right edge on the box's last column";
    int overShadow = 0;
    for (int x = box; x < table.Width(); ++x) overShadow += shaded(table.Pixel(x, y)) || dark(table.Pixel(x, y));
    EXPECT_EQ(overShadow, 0) << c.what << ": the header over the shadow";
  }
}

}  // namespace
