// Text: the pinned fonts behind the framework's font names, metrics in
// points, the line layout of DrawText (breaks, wrapping, condensing to an
// ellipsis) and where the drawn text lands relative to its baseline.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "../src/graphics_internal.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "graphics_probe.h"

using fw::Font;
using fw::Graphics;
using fw::Picture;
using fw::RGB;

namespace {

TEST(Fonts, FrameworkNamesResolveToThePinnedFonts) {
  struct Case { const char* name; const char* family; } cases[] = {
      {"Helvetica", "Nimbus Sans"},        {"Helvetica-Light", "Nimbus Sans"},
      {"Segoe UI", "Liberation Sans"},     {"System", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"", "Liberation Sans"},             {"Liberation Sans", "Liberation Sans"},
      {"Courier", "Liberation Mono"},
      {"Monaco", "Liberation Mono"},
  };
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  for (const Case& c : cases) {
    QPainter p(&device);
    p.setFont(fw::detail::ToQFont(Font{c.name, 12, true, false}, &device));
    // Qt adds the foundry ("Nimbus Sans [UKWN]") when a family has several.
    std::string family = p.fontInfo().family().toStdString();
    EXPECT_EQ(family.substr(0, family.find(" [")), c.family) << c.name;
    EXPECT_TRUE(p.fontInfo().bold()) << c.name;
  }
}

TEST(Fonts, TheFileOfAFont) {
  const std::optional<std::string> system = fw::FontFile(Font{"System", 0});
  ASSERT_TRUE(system);
  EXPECT_EQ(system->substr(system->rfind('/') + 1), "LiberationSans-Regular.ttf");
  const std::optional<std::string> bold = fw::FontFile(Font{"Arial", 12, true});
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->substr(bold->rfind('/') + 1), "LiberationSans-Bold.ttf");
  // Back to the same face from the file's name.
  EXPECT_EQ(fw::FontForFileName(bold->substr(bold->rfind('/') + 1), 12), (Font{"Liberation Sans", 12, true}));
}

TEST(Fonts, FontFileNamesResolveToTheFaceTheyHold) {
  struct Case {
    const char* file;
    Font font;
  } cases[] = {
      {"arial.ttf", {"Arial", 10}},
      {"ARIALBD.TTF", {"Arial", 10, true}},
      {"courbd.ttf", {"Courier", 10, true}},
      {"LiberationSans-BoldItalic.ttf", {"Liberation Sans", 10, true, true}},
      {"liberationmono-regular.ttf", {"Liberation Mono", 10}},
      {"NoSuchFace.otf", {"NoSuchFace", 10}},
      {"Helvetica", {"Helvetica", 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::FontForFileName(c.file, 10), c.font) << c.file;
  // The bold Courier file draws in Liberation Mono Bold.
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&device);
  p.setFont(fw::detail::ToQFont(fw::FontForFileName("courbd.ttf", 14), &device));
  EXPECT_EQ(p.fontInfo().family().toStdString(), "Liberation Mono");
  EXPECT_TRUE(p.fontInfo().bold());
}

TEST(Fonts, MetricsAreInPointsAndScaleWithTheSize) {
  fw::FontMetrics& m = fw::CurrentFontMetrics();
  Font small{"Helvetica", 12}, large{"Helvetica", 24};
  double w12 = m.TextWidth("Calibrate the display", small), w24 = m.TextWidth("Calibrate the display", large);
  EXPECT_NEAR(w24, 2 * w12, 0.5);
  EXPECT_NEAR(m.Ascent(large), 2 * m.Ascent(small), 0.1);
  EXPECT_NEAR(m.LineHeight(large), 2 * m.LineHeight(small), 0.1);
  // Nimbus Sans has Helvetica's proportions: a cap height of about 0.72 em
  // and an ascent above it.
  EXPECT_GT(m.Ascent(small), 0.72 * 12);
  EXPECT_LT(m.Ascent(small), 1.2 * 12);
  EXPECT_GT(m.TextWidth("Calibrate", Font{"Helvetica", 12, true}), m.TextWidth("Calibrate", small));
  EXPECT_EQ(m.TextWidth("a\nb", small), m.TextWidth("ab", small));
}

TEST(Fonts, GraphicsMeasureWithTheInjectedMetrics) {
  fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>());
  Picture p(10, 10);
  Graphics& g = p.GetGraphics();
  g.SetFontSize(10);
  EXPECT_EQ(g.TextWidth("abcd"), 20);
  EXPECT_EQ(g.FontAscent(), 8);
  EXPECT_EQ(g.TextHeight(), 12.5);
  g.SetBold(true);
  EXPECT_EQ(g.TextWidth("abcd"), 24);
  EXPECT_EQ(g.TextWidth("\xC3\xA9t\xC3\xA9"), 18);  // three code points
  EXPECT_EQ(g.TextHeight("aaaa bbbb", 30), 25);     // two lines
}

// Each character 6 points wide (size 12 × 0.5), the ellipsis too.
TEST(TextLayout, LinesForBreaksWrappingAndCondensing) {
  fw::FixedFontMetrics m;
  Font f{"Helvetica", 12};
  struct Case { const char* text; double width; bool condense; std::vector<std::string> lines; } cases[] = {
      {"", 0, false, {""}},
      {"one line", 0, false, {"one line"}},
      {"a\rb\nc\r\nd", 0, false, {"a", "b", "c", "d"}},
      {"ends with a break\n", 0, false, {"ends with a break", ""}},
      {"aaa bbb ccc", 45, false, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 66, false, {"aaa bbb ccc"}},  // exactly the width: not broken
      {"aaa  bbb", 60, false, {"aaa  bbb"}},
      {"abcdefghijkl", 30, false, {"abcde", "fghij", "kl"}},  // a long word breaks between characters
      {"xx abcdefghijkl", 30, false, {"xx", "abcde", "fghij", "kl"}},
      {"aaa bbb\nccc ddd", 30, false, {"aaa", "bbb", "ccc", "ddd"}},
      {"Hello World", 40, true, {"Hello\xE2\x80\xA6"}},  // trailing blank dropped before the ellipsis
      {"Hello World", 66, true, {"Hello World"}},
      {"Hello World", 50, true, {"Hello W\xE2\x80\xA6"}},
      {"Hello", 5, true, {""}},  // not even the ellipsis fits
      {"two\nlines", 200, true, {"two lines"}},
      {"d\xC3\xA9j\xC3\xA0 vu", 24, true, {"d\xC3\xA9j\xE2\x80\xA6"}},  // cut between code points
  };
  for (const Case& c : cases)
    EXPECT_EQ(fw::LayOutTextLines(m, f, c.text, c.width, c.condense), c.lines) << c.text << " " << c.width;
}

TEST(TextDrawing, FirstBaselineAtYAndOneLineHeightApart) {
  for (double scale : {1.0, 2.0}) {
    Picture p = Filled(120, 80, RGB(255, 255, 255), scale);
    Graphics& g = p.GetGraphics();
    g.SetDrawingColor(RGB(0, 0, 0));
    g.SetFontName("Helvetica");
    g.SetFontSize(20);
    g.DrawText("H\rH", 10, 30);
    double lineHeight = g.TextHeight();
    int s = static_cast<int>(scale);
    // "H" has no descender: its ink ends on the pixel row above the baseline.
    EXPECT_EQ(LastInkRow(p, 0, 30 * s + 10, 0, 60 * s), 30 * s - 1) << scale;
    int second = static_cast<int>(std::lround((30 + lineHeight) * scale));
    EXPECT_EQ(LastInkRow(p, 30 * s + 1, 80 * s, 0, 60 * s), second - 1) << scale;
    // The cap height of Nimbus Sans, about 0.72 em, lies above the baseline.
    EXPECT_FALSE(RowHasInk(p, (30 - 16) * s, 0, 60 * s));
    EXPECT_TRUE(RowHasInk(p, (30 - 13) * s, 0, 60 * s));
    // The glyph starts at x (plus its small left side bearing).
    int left = -1;
    for (int x = 0; x < 60 * s && left < 0; ++x)
      if (ColumnHasInk(p, x, 0, 30 * s)) left = x;
    EXPECT_GE(left, 10 * s);
    EXPECT_LE(left, 13 * s);
  }
}

TEST(TextDrawing, CondensedTextEndsWithinItsWidth) {
  const std::string text = "Place the colorimeter on the screen";
  Picture p = Filled(300, 40, RGB(255, 255, 255));
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(RGB(0, 0, 0));
  g.SetFontName("Helvetica");
  g.SetFontSize(12);
  ASSERT_GT(g.TextWidth(text), 100);
  g.DrawText(text, 10, 15, 100, true);
  g.DrawText(text, 10, 35);
  int condensedEnd = RightmostInkColumn(p, 0, 300, 0, 18);
  int fullEnd = RightmostInkColumn(p, 0, 300, 20, 40);
  EXPECT_LE(condensedEnd, 110);
  EXPECT_GT(condensedEnd, 100);  // the ellipsis sits at the end of the box
  EXPECT_GT(fullEnd, 110);
  std::vector<std::string> lines = fw::LayOutTextLines(fw::CurrentFontMetrics(), g.TextFont(), text, 100, true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\xE2\x80\xA6");
  EXPECT_LE(g.TextWidth(lines[0]), 100);
}

TEST(TextDrawing, WrappedTextTakesTheLinesTextHeightReports) {
  const std::string text = "The colorimeter measures the patches one after another";
  Picture p = Filled(200, 200, RGB(255, 255, 255));
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(RGB(0, 0, 0));
  g.SetFontName("Segoe UI");
  g.SetFontSize(14);
  double height = g.TextHeight(text, 90);
  int lines = static_cast<int>(std::lround(height / g.TextHeight()));
  EXPECT_GE(lines, 3);
  g.DrawText(text, 5, 20, 90);
  EXPECT_LE(RightmostInkColumn(p, 0, 200, 0, 200), 96);
  int lastBaseline = static_cast<int>(std::lround(20 + (lines - 1) * g.TextHeight()));
  EXPECT_TRUE(RowHasInk(p, lastBaseline - 3, 0, 200));
  EXPECT_FALSE(RowHasInk(p, lastBaseline + 6, 0, 200));
}

}  // namespace
