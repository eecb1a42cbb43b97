// The monitor rating section over fixture ratings: the half-point rounding,
// the numbers, stars and messages per row, the overall value, ratings that
// are not numbers, the star pictures and the plain squares without them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "charts/layers.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "test_world/world.h"

namespace {

// Checks how category ratings become the monitor rating chart and report section. Most tests go
// through Built, which runs wndReport::BuildRatingChart on eight ratings and reads stars, messages
// and table texts back from the finished chart; slots 0 to 6 are the categories and slot 7 is the
// overall value. The last test instead fills mMonitorRating and calls FillMonitorRating, to see
// what reaches the view, the printable document and the slots. The fixture puts
// globals::gbFirstPage back to false around each test, since that flag decides whether a section
// starts with a page break.
class MonitorRatingTest : public test_world::WorldTest {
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

struct Built {
  // The 900 is only a starting height: the build replaces it with one taken from the table, while
  // the width of 600 stays.
  charts::XYChart chart{600, 900};
  std::array<double, 8> ratings;
  // The stars of each row: whole ones at their positions, the half one.
  std::vector<std::vector<double>> whole = std::vector<std::vector<double>>(8);
  // Star positions start at 1, so 0 can stand for a row without a half star.
  std::vector<double> half = std::vector<double>(8, 0);

  explicit Built(std::array<double, 8> r, const std::optional<fw::FolderItem>& stars = std::nullopt) : ratings(r) {
    // The build writes the overall mean into slot 7 of the array it is given. The member is passed
    // rather than r so that the tests can read that value back.
    wndReport::BuildRatingChart(chart, ratings, stars);
    // The layers are told apart by order alone: 0 holds the whole stars, 1 the half stars and 2
    // the bars that carry the messages. In both star layers a point's x is the row and its y the
    // star's position.
    const auto& w = *chart.layers().at(0);
    for (size_t i = 0; i < w.PointCount(); ++i) whole[static_cast<size_t>(w.XOf(i))].push_back(w.yData()[i]);
    const auto& h = *chart.layers().at(1);
    // One value is kept per row, so a second half star in the same row would overwrite the first
    // unnoticed.
    for (size_t i = 0; i < h.PointCount(); ++i) half[static_cast<size_t>(h.XOf(i))] = h.yData()[i];
  }
  charts::MLTable& table() { return *chart.xAxis().labelTable(); }
  std::string message(int row) const {
    const auto& bars = *chart.layers().at(2);
    // The row doubles as the point index, which needs the bar layer to hold one point for every
    // row, in row order.
    return bars.LabelText("{field0}", static_cast<size_t>(row));
  }
};

// Marks a category without a rating. It has to be negative because 0 is a valid rating, shown as
// "0.0".
constexpr double kNone = -1;

TEST_F(MonitorRatingTest, RatingsRoundToHalfPointsHalvesGoingUp) {
  // The pairs sit on both sides of each quarter: 4.25 is 8.5 half points and goes up to 9, giving
  // 4.5, while 4.24 is 8.48 and goes down to 8, giving 4.0.
  const struct {
    double in, out;
  } cases[] = {{4.25, 4.5}, {4.75, 5.0}, {4.74, 4.5}, {4.24, 4.0}, {0.24, 0.0}, {0.25, 0.5}, {5, 5}, {0, 0}, {3.857, 4}};
  for (const auto& c : cases) EXPECT_EQ(wndReport::RoundRating(c.in), c.out) << c.in;
}

TEST_F(MonitorRatingTest, SevenRatingsGiveTheOverallMeanOfTheRoundedValues) {
  Built b({5, 4.6, 3.2, 5, 4, 3.4, 1.9, kNone});
  // The rounded values 5, 4.5, 3, 5, 4, 3.5 and 2 add up to 27. The raw ones add up to 27.1, so
  // the tight tolerance catches a mean taken before rounding. The slot keeps 3.857 unrounded; only
  // the table shows it as 4.0.
  EXPECT_NEAR(b.ratings[7], 27.0 / 7, 1e-12);
  charts::MLTable& t = b.table();
  ASSERT_EQ(t.getRowCount(), 9);
  ASSERT_EQ(t.getColCount(), 3);
  EXPECT_EQ(t.textAt(0, 0), "Category");
  EXPECT_EQ(t.textAt(1, 0), "Rating");
  const std::vector<std::string> labels = {"Gamut",           "Tone Response",    "White Point",    "Contrast",
                                           "Luminance Uniformity", "Color Uniformity", "Color Accuracy", "Overall Rating"};
  const std::vector<std::string> numbers = {"5.0", "4.5", "3.0", "5.0", "4.0", "3.5", "2.0", "4.0"};
  const std::vector<size_t> wholeStars = {5, 4, 3, 5, 4, 3, 2, 4};
  // The half star takes the place after the whole ones: 4.5 has four whole stars and its half at
  // position 5, 3.5 has its half at 4.
  const std::vector<double> halfStar = {0, 5, 0, 0, 0, 4, 0, 0};
  for (int k = 0; k < 8; ++k) {
    // Table row 0 holds the headings, so chart row k is table row k + 1. The arguments of textAt
    // are column, then row.
    EXPECT_EQ(t.textAt(0, k + 1), labels[k]) << k;
    EXPECT_EQ(t.textAt(1, k + 1), numbers[k]) << k;
    EXPECT_EQ(b.whole[k].size(), wholeStars[k]) << k;
    EXPECT_EQ(b.half[k], halfStar[k]) << k;
    EXPECT_EQ(b.message(k), "") << k;
    EXPECT_EQ(t.getRowHeight(k + 1), 40) << k;
  }
  EXPECT_EQ(b.whole[0], (std::vector<double>{1, 2, 3, 4, 5}));
  // The rows run down from Gamut, the axis' labels 1 to 5 over the stars.
  EXPECT_TRUE(b.chart.swapped());
  // With the axes swapped, the x axis runs vertically; reversing it puts row 0 at the top, level
  // with the first table row below the headings.
  EXPECT_TRUE(b.chart.xAxis().reversed());
  std::vector<std::string> axis;
  for (const auto& [value, text] : b.chart.yAxis().ScaleLabels()) axis.push_back(text);
  EXPECT_EQ(axis, (std::vector<std::string>{"", "1", "2", "3", "4", "5", ""}));
  const int header = t.getCell(0, 0).getHeight();
  EXPECT_EQ(b.chart.getWidth(), 600);
  EXPECT_EQ(b.chart.getHeight(), header + t.getHeight() + 1);
  // The plot area starts where the table ends and below the header row, so that each row's stars
  // stand beside its label.
  EXPECT_EQ(b.chart.getPlotArea().getLeftX(), t.getWidth());
  EXPECT_EQ(b.chart.getPlotArea().getTopY(), header);
}

TEST_F(MonitorRatingTest, RowsWithoutARatingShowTheirMessage) {
  Built b({4.2, kNone, kNone, kNone, kNone, kNone, kNone, kNone});
  EXPECT_EQ(b.ratings[7], kNone);
  EXPECT_EQ(b.table().textAt(1, 1), "4.0");
  EXPECT_EQ(b.message(0), "");
  for (int k = 1; k < 7; ++k) {
    EXPECT_EQ(b.message(k), "Test Not Performed") << k;
    EXPECT_EQ(b.table().textAt(1, k + 1), "") << k;
    EXPECT_TRUE(b.whole[k].empty()) << k;
  }
  // The overall row has a message of its own, as its value depends on all seven categories and not
  // on a test.
  EXPECT_EQ(b.message(7), "Available After All Tests Are Performed");
  EXPECT_EQ(b.table().textAt(1, 8), "");

  // Half a point at position 1, none below a quarter; 0 is a rating.
  Built low({0.25, 0.24, 0, 4.75, 4.74, 5, 2, kNone});
  EXPECT_EQ(low.half[0], 1);
  EXPECT_TRUE(low.whole[0].empty());
  EXPECT_EQ(low.table().textAt(1, 1), "0.5");
  EXPECT_EQ(low.half[1], 0);
  EXPECT_TRUE(low.whole[1].empty());
  EXPECT_EQ(low.table().textAt(1, 2), "0.0");
  EXPECT_EQ(low.table().textAt(1, 3), "0.0");
  EXPECT_EQ(low.message(2), "");
  EXPECT_EQ(low.table().textAt(1, 4), "5.0");
  EXPECT_EQ(low.table().textAt(1, 5), "4.5");
  // The mean uses the rounded values and counts zeros as ratings: 17 / 7, not 17 / 5.
  EXPECT_NEAR(low.ratings[7], (0.5 + 0 + 0 + 5 + 4.5 + 5 + 2) / 7, 1e-12);
}

TEST_F(MonitorRatingTest, ARatingThatIsNotANumberCountsAsNotPerformed) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN passes a plain "less than 0" check and infinity is above every limit, so each needs to be
  // recognised as no rating. Either one would otherwise spoil the mean.
  Built b({5, nan, 3, 3, 3, 3, std::numeric_limits<double>::infinity(), kNone});
  EXPECT_EQ(b.message(1), "Test Not Performed");
  EXPECT_EQ(b.message(6), "Test Not Performed");
  EXPECT_EQ(b.message(7), "Available After All Tests Are Performed");
  EXPECT_EQ(b.ratings[7], kNone);
  EXPECT_TRUE(b.whole[1].empty());
}

TEST_F(MonitorRatingTest, StarsArePicturesFromTheDataFolderOrPlainSquares) {
  const std::optional<fw::FolderItem> folder = globals::dataFolder();
  ASSERT_TRUE(folder.has_value());
  for (const char* name : {"TavrelXWhole.jpg", "TavrelXHalf.jpg"}) {
    const fw::Picture star = fw::Picture::Open(folder->Child(name));
    EXPECT_GT(star.Width(), 0) << name;
  }
  Built with({3.5, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, folder);
  EXPECT_EQ(with.chart.layers()[0]->dataSet().symbol().file, folder->Child("TavrelXWhole.jpg").Path());
  EXPECT_EQ(with.chart.layers()[1]->dataSet().symbol().file, folder->Child("TavrelXHalf.jpg").Path());
  // Drawn: the whole star's picture at the first point's place.
  const fw::Picture picture = with.chart.makeChartPicture();
  // Row 0, star position 1. The middle of the star must be strong in red and weak in blue, which a
  // white background is not; the wide limits leave room for JPEG colours.
  const auto [x, y] = with.chart.pixelOf(0, 1);
  const fw::Color c = picture.Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(c.red, 200);
  EXPECT_LT(c.blue, 100);

  Built without({3.5, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, std::nullopt);
  for (int layer = 0; layer < 2; ++layer) {
    const charts::Symbol& s = without.chart.layers()[layer]->dataSet().symbol();
    EXPECT_EQ(s.file, "") << layer;
    EXPECT_EQ(s.shape, charts::kSquareSymbol) << layer;
    EXPECT_EQ(s.size, 5) << layer;
  }
  // The symbol changes only the look: 3.5 still gives three whole stars and a half one at position
  // 4.
  EXPECT_EQ(without.whole[0].size(), 3u);
  EXPECT_EQ(without.half[0], 4);
}

TEST_F(MonitorRatingTest, TheSectionWritesTheOverallSlotAndItsTwoParagraphs) {
  report->mMonitorRating = {5, 4.6, 3.2, 5, 4, 3.4, 1.9, -1};
  // Stands for an earlier section, so the printable document gets a page break paragraph before
  // the heading and the picture: three paragraphs against the view's two.
  globals::gbFirstPage = true;
  report->FillMonitorRating();
  EXPECT_NEAR(report->mMonitorRating[7], 27.0 / 7, 1e-12);
  EXPECT_EQ(report->mMonitorRating[1], 4.6);  // stored unrounded
  const auto& view = report->MonitorRatingText().getDoc().paragraphs();
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view[0]->objects().at(0)).text(), "Monitor Rating");
  EXPECT_EQ(std::get<ftc::FTPicture>(view[1]->objects().at(0)).picture().Width(), 600);
  const auto& doc = report->ft().getDoc().paragraphs();
  ASSERT_EQ(doc.size(), 3u);
  EXPECT_TRUE(doc[0]->pageBreak());

  // One category missing later: the overall slot keeps what it holds.
  report->mMonitorRating[3] = -1;
  // The mean is written only when all seven categories are rated, so the second call leaves the
  // earlier 27 / 7 in place instead of resetting it to -1.
  report->FillMonitorRating();
  EXPECT_NEAR(report->mMonitorRating[7], 27.0 / 7, 1e-12);
}

}  // namespace
