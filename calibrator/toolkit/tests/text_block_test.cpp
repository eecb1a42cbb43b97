// drawTextBlock and calculateFontSize on a picture's graphics, measured with
// the framework's own metrics of the pinned fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "fw/graphics.h"
#include "fw/picture.h"
#include "toolkit/graphics_methods.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

using GraphicsMethods::BlockSize;
using GraphicsMethods::calculateFontSize;
using GraphicsMethods::drawTextBlock;

// Draws on a 400 x 200 picture at scale 1, so pixel columns and rows compare directly with points.
// `g` points to the graphics of `picture`, so whoever replaces the picture must set `g` again, as
// SetUp does.
class TextBlock : public toolkit_env::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    picture = fw::Picture::ForScale(400, 200, 1);
    g = &picture.GetGraphics();
    g->SetFontName("Helvetica");
    g->SetFontSize(14);
    g->SetDrawingColor(fw::ColorFromHex(0x010101));
  }
  double Line(double spacing) const { return g->TextHeight() + spacing; }
  // The leftmost and rightmost columns holding ink, -1 when none.
  std::pair<int, int> InkColumns() const {
    // Alpha runs from opaque at 0 upwards here, so an untouched pixel is not below 128 and a drawn
    // one is. One inked pixel settles a column, hence the break.
    int first = -1, last = -1;
    for (int x = 0; x < picture.Width(); ++x)
      for (int y = 0; y < picture.Height(); ++y)
        if (picture.Pixel(x, y).alpha < 128) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  fw::Picture picture;
  fw::Graphics* g = nullptr;
};

struct BlockCase {
  const char* name;
  std::string text;
  double width;  // < 0: the text's own width (one paragraph exactly the box width)
  double spacing;
  int lines;
  std::string widest;  // the line whose width the block takes; "=box" for the box width
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class TextBlockCases : public TextBlock, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TextBlockCases, ReturnsTheSizeTheBlockTook) {
  const BlockCase& c = GetParam();
  // The text's own width depends on the font set in SetUp, so the row can only ask for it with a
  // negative number.
  const double width = c.width < 0 ? g->TextWidth(c.text) : c.width;
  const BlockSize size = drawTextBlock(*g, c.text, 0, 0, width, c.spacing, fw::TextAlignment::Default);
  // The spacing is counted after the last line too: one line with spacing 4 takes the line height
  // + 4. The sum is rounded up once, not line by line.
  EXPECT_EQ(size.y, std::ceil(c.lines * Line(c.spacing)));
  const double expectedWidth = c.widest == "=box" ? width : g->TextWidth(c.widest);
  EXPECT_EQ(size.x, std::ceil(expectedWidth));
}

// Empty text still takes one line, a trailing line feed opens a second, and CR LF is a single
// break. A word too wide for the box stays on one line and the block reports the box width, 30.
// The blank put after an ideographic comma counts in the width.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBlockCases,
    ::testing::Values(BlockCase{"empty", "", 300, 0, 1, ""},
                      BlockCase{"empty_with_spacing", "", 300, 4, 1, ""},
                      BlockCase{"trailing_line_feed", "a\n", 300, 4, 2, "a"},
                      BlockCase{"line_feed", "ab\ncd", 300, 0, 2, "ab"},
                      BlockCase{"carriage_return", "ab\rcd", 300, 0, 2, "ab"},
                      BlockCase{"cr_lf", "ab\r\ncd", 300, 0, 2, "ab"},
                      BlockCase{"word_wider_than_the_box", "Incomprehensibilities", 30, 0, 1, "=box"},
                      BlockCase{"paragraph_of_exactly_the_box_width", "two words here", -1, 0, 1, "two words here"},
                      BlockCase{"ideographic_comma_gets_a_blank", "\xE3\x81\x82\xE3\x80\x81\xE3\x81\x84", 300, 0, 1,
                                "\xE3\x81\x82\xE3\x80\x81 \xE3\x81\x84"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBlock, WrappedLinesFollowTheWordRule) {
  // "aaa bbb" wider than the box, "aaa " fits: two lines, the first "aaa".
  const double box = g->TextWidth("aaa ") + 1;
  // Guards the premise: if the whole text fitted the box there would be nothing to wrap.
  ASSERT_GT(g->TextWidth("aaa bbb"), box);
  const BlockSize size = drawTextBlock(*g, "aaa bbb", 0, 0, box, 0, fw::TextAlignment::Left);
  EXPECT_EQ(size.y, std::ceil(2 * Line(0)));
  // The blank at the break is not counted: the width is that of "aaa" or "bbb", not of "aaa ".
  EXPECT_EQ(size.x, std::ceil(std::max(g->TextWidth("aaa"), g->TextWidth("bbb"))));
}

TEST_F(TextBlock, AnIdeographicCommaLetsALineBreak) {
  const std::string text = "\xE3\x81\x82\xE3\x81\x84\xE3\x80\x81\xE3\x81\x86\xE3\x81\x88";  // あい、うえ
  // The box holds the first half with the blank added after the comma, plus one point. The text
  // itself has no blank, so the second line can come only from the added one.
  const double box = g->TextWidth("\xE3\x81\x82\xE3\x81\x84\xE3\x80\x81 ") + 1;
  ASSERT_GT(g->TextWidth(text), box);
  const BlockSize size = drawTextBlock(*g, text, 0, 0, box, 0, fw::TextAlignment::Default);
  EXPECT_EQ(size.y, std::ceil(2 * Line(0)));
}

TEST_F(TextBlock, CarriageReturnsBreakLikeLineFeeds) {
  drawTextBlock(*g, "ab\ncd", 10, 10, 300, 4, fw::TextAlignment::Default);
  // The copy must be taken before `picture` is replaced below.
  fw::Picture reference = picture;
  picture = fw::Picture::ForScale(400, 200, 1);
  // Sets font, size and colour again and points `g` to the new picture; without it the two
  // drawings would not be comparable.
  SetUp();
  drawTextBlock(*g, "ab\r\ncd", 10, 10, 300, 4, fw::TextAlignment::Default);
  ASSERT_EQ(picture.Width(), reference.Width());
  int differing = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) differing += !(picture.Pixel(x, y) == reference.Pixel(x, y));
  EXPECT_EQ(differing, 0);
  // Two blank pictures would also be equal, so this makes sure that something was drawn.
  EXPECT_GE(InkColumns().first, 0);
}

// The block still reports the height of one line for empty text; only the drawing is absent.
TEST_F(TextBlock, EmptyTextDrawsNothing) {
  drawTextBlock(*g, "", 10, 10, 300, 0, fw::TextAlignment::Default);
  EXPECT_EQ(InkColumns().first, -1);
}

struct PlaceCase {
  const char* name;
  fw::TextAlignment alignment;
  double x;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class TextBlockPlacement : public TextBlock, public ::testing::WithParamInterface<PlaceCase> {};

// A line about 100 points wide in a box 200 wide, drawn with x = 50: left
// and default start at x, centre at (200 - w) / 2 and right at 200 - w, both
// from the graphics' left edge.
TEST_P(TextBlockPlacement, PlacesTheLine) {
  const PlaceCase& c = GetParam();
  const std::string line = "HHHHHHHHHHHH";
  const double w = g->TextWidth(line);
  // Keeps the line well short of the 200 point box, so that it cannot wrap and there is room to
  // shift it.
  ASSERT_NEAR(w, 100, 30);
  drawTextBlock(*g, line, c.x, 20, 200, 0, c.alignment);
  double expected = c.x;
  if (c.alignment == fw::TextAlignment::Center) expected = (200 - w) / 2;
  if (c.alignment == fw::TextAlignment::Right) expected = 200 - w;
  auto [first, last] = InkColumns();
  // The ink of an H starts within its side bearing of the pen position.
  EXPECT_NEAR(first, expected, 3);
  // The right end is checked too, so a line that starts in the right place but is cut short or
  // stretched fails.
  EXPECT_NEAR(last, expected + w, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextBlockPlacement,
                         ::testing::Values(PlaceCase{"default", fw::TextAlignment::Default, 50},
                                           PlaceCase{"left", fw::TextAlignment::Left, 50},
                                           PlaceCase{"centre_ignores_x", fw::TextAlignment::Center, 50},
                                           PlaceCase{"right_ignores_x", fw::TextAlignment::Right, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBlock, LinesStepByLineHeightPlusSpacing) {
  drawTextBlock(*g, "H\nH", 0, 0, 300, 4, fw::TextAlignment::Default);
  // Rows with ink: two runs, the second starting one line height + 4 lower.
  std::vector<int> starts;
  bool inInk = false;
  for (int y = 0; y < picture.Height(); ++y) {
    bool ink = false;
    // An H at x = 0 lies within the first 40 columns, so the rest of the row need not be read.
    for (int x = 0; x < 40 && !ink; ++x) ink = picture.Pixel(x, y).alpha < 128;
    // A start is a row with ink below one without, so each H gives one entry, however many rows it
    // covers.
    if (ink && !inInk) starts.push_back(y);
    inInk = ink;
  }
  ASSERT_EQ(starts.size(), 2u);
  // Line heights may be fractions while rows are whole, hence the tolerance of one row.
  EXPECT_NEAR(starts[1] - starts[0], Line(4), 1);
}

struct FitCase {
  const char* name;
  double smallest, largest;
  int fitsUpTo;  // the box is made to fit the caption at this size but not the next (0: at no size)
  bool limitHeight;  // make the line height, not the width, the limit
  double expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FontSizeFit : public TextBlock, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FontSizeFit, LeavesTheLargestFittingSize) {
  const FitCase& c = GetParam();
  const std::string caption = "Calibrate display";
  // Measuring leaves the graphics at the size measured, so the font size has to be set again
  // before the call under test.
  auto widthAt = [&](double s) { g->SetFontSize(s); return g->TextWidth(caption); };
  auto heightAt = [&](double s) { g->SetFontSize(s); return g->TextHeight(); };
  // 1000 is far more than the caption needs, so only the side reduced below limits the size.
  double width = 1000, height = 1000;
  if (c.fitsUpTo == 0) {
    width = 1;
  } else if (c.limitHeight) {
    height = (heightAt(c.fitsUpTo) + heightAt(c.fitsUpTo + 1)) / 2;
  } else {
    // Half way between two neighbouring sizes: with fitsUpTo 11 the caption fits at 11 and not at
    // 12. With fitsUpTo 12 it is the largest allowed size, 12, that ends the search.
    width = (widthAt(c.fitsUpTo) + widthAt(c.fitsUpTo + 1)) / 2;
  }
  // 13 lies outside the ranges in the table, so a result of 13 can only mean that the size was
  // left alone, as the reversed range expects.
  g->SetFontSize(13);  // the caller's starting size
  calculateFontSize(*g, caption, c.smallest, c.largest, width, height);
  EXPECT_EQ(g->FontSize(), c.expected);
}

// With no fitting size the smallest is left, even though the caption is too wide at it. A smallest
// of 10.7 counts as 10, so the result is 10 and not 10.7.
INSTANTIATE_TEST_SUITE_P(Cases, FontSizeFit,
                         ::testing::Values(FitCase{"fits_at_12", 10, 12, 12, false, 12},
                                           FitCase{"fits_at_11", 10, 12, 11, false, 11},
                                           FitCase{"height_fits_at_11", 10, 12, 11, true, 11},
                                           FitCase{"reversed_range_changes_nothing", 12, 10, 11, false, 13},
                                           FitCase{"no_fit_leaves_the_smallest", 10, 12, 0, false, 10},
                                           FitCase{"smallest_taken_by_its_whole_part", 10.7, 12, 10, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TavrelUI
