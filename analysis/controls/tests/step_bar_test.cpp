// The wizard's step bar with round font metrics (every line 15 high at size
// 12): where pictures and captions go, the step order, and the pixels; and
// drawn with the framework's pinned fonts, probed pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <memory>

#include "analysis_controls/StautsBarCanvas.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

// A square of one colour, so that a single pixel tells which picture was painted and where.
fw::Picture Solid(int size, fw::Color colour) {
  fw::Picture p(size, size);
  p.GetGraphics().SetDrawingColor(colour);
  p.GetGraphics().FillRectangle(0, 0, size, size);
  return p;
}

const fw::Color kRed = fw::RGB(255, 0, 0), kGreen = fw::RGB(0, 160, 0), kBlue = fw::RGB(0, 0, 255);

// The states as the tests below use them: 0 is painted with the incomplete picture, 1 with the
// current one, 2 with the complete one, and 3 has a caption without a picture. The offset indents
// a sub-step.
std::shared_ptr<StatusBar> Step(const std::string& caption, int64_t state, int64_t offsetX = 0) {
  auto s = std::make_shared<StatusBar>();
  s->Caption = caption;
  s->FontName = "System";
  s->FontSize = 12;
  s->ProgressBarState = state;
  s->CaptionOffsetX = offsetX;
  s->ForeColor = fw::RGB(0, 0, 0);
  s->ForeColorCurrent = fw::RGB(200, 0, 0);
  s->visible = true;
  return s;
}

class StepBar : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
  void SetUp() override {
    WorldTest::SetUp();
    // The metrics are set for the whole process and must be in place before any layout is asked
    // for. With a line height of 15 and pictures 16 high, each step's place can be worked out by
    // hand.
    fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>());  // line height 15 at size 12
    window = fw::NewWindow<fw::Window>();
    window->SetBounds({10, 10, 300, 400});
    bar = &window->Add<StautsBarCanvas>("bar", 0, 0, 180, 300);
    bar->SetPictureCurrent(Solid(16, kRed));
    bar->SetPictureComplete(Solid(16, kGreen));
    bar->SetPictureIncomplete(Solid(16, kBlue));
  }
  void TearDown() override {
    window->Close();
    // Undoes the injection, since the tests with the pinned fonts further down measure with the
    // real metrics.
    fw::SetFontMetrics(nullptr);
    WorldTest::TearDown();
  }
  std::vector<StautsBarCanvas::Placed> Layout() {
    // The layout only measures on these graphics, so a picture of 4 by 4 is enough for a bar of
    // 180 by 300.
    fw::Picture scratch(4, 4);
    return bar->Layout(scratch.GetGraphics());
  }
  std::shared_ptr<fw::Window> window;
  StautsBarCanvas* bar = nullptr;
};

TEST_F(StepBar, PicturesCaptionsAndTheNextStep) {
  bar->AddStatusBars({Step("Select", 2), Step("Measure", 1), Step("Report", 0)});
  const auto placed = Layout();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].pictureLeft, 0);
  EXPECT_EQ(placed[0].pictureTop, 0);
  // The caption starts where the 16 wide picture ends, and its baseline is one line height, 15,
  // below the top of the step.
  EXPECT_EQ(placed[0].captionX, 16);
  EXPECT_EQ(placed[0].baseline, 15);
  EXPECT_EQ(placed[1].pictureTop, 23);  // 15 + 16 / 2
  EXPECT_EQ(placed[1].baseline, 38);
  // Every step with a picture and a caption that fits moves the next one down by 23, so the third
  // starts at 2 * 23.
  EXPECT_EQ(placed[2].pictureTop, 46);

  // A caption wider than the bar pushes the next step 10 further down.
  bar->Clear();
  bar->AddStatusBars({Step(std::string(40, 'w'), 1), Step("Next", 0)});
  // 23 for the usual step plus the 10 for the wide caption.
  EXPECT_EQ(Layout()[1].pictureTop, 33);
}

TEST_F(StepBar, SubStepsTextOnlyStatesAndInvisibleSteps) {
  auto hidden = Step("Hidden", 0);
  hidden->visible = false;
  // Five steps go in and four come out, so from the hidden one on the indexes in the layout are
  // one lower than in this list.
  bar->AddStatusBars({Step("Sub", 0, 8), hidden, Step("Text", 3), Step("After", 2), Step("Odd", 5)});
  const auto placed = Layout();
  ASSERT_EQ(placed.size(), 4u) << "the invisible step takes no room";
  EXPECT_EQ(placed[0].pictureLeft, 1);  // |8 - 16| - 7
  // The sub-step's offset of 8 plus the picture width of 16.
  EXPECT_EQ(placed[0].captionX, 24);
  EXPECT_EQ(placed[1].step->Caption, "Text");
  EXPECT_TRUE(placed[1].picture.IsNil());
  // A step without a picture still starts at the usual distance of 23 below the one before.
  EXPECT_EQ(placed[1].pictureTop, 23);
  EXPECT_EQ(placed[1].captionX, 4);
  EXPECT_EQ(placed[2].captionX, 4) << "the indent holds for every later step";
  EXPECT_FALSE(placed[2].picture.IsNil());
  // State 5 is none of the four states above: the step keeps its place in the layout but has
  // neither a picture nor a colour of its own.
  EXPECT_TRUE(placed[3].picture.IsNil());
  EXPECT_FALSE(placed[3].colourSet) << "state 5 keeps the previous colour";
}

TEST_F(StepBar, CaptionsAreKeptByLowerCaseInTheirFirstPlace) {
  auto first = Step("Save", 0), second = Step("save", 2);
  bar->AddStatusBars({first, Step("Measure", 1)});
  bar->AddStatusBars({second, Step("Report", 0)});
  ASSERT_EQ(bar->Steps().size(), 3u);
  EXPECT_EQ(bar->Steps()[0].first, "save");
  // The later step replaces the earlier object but takes over its place, so "save" stays in front
  // of "measure" although it was added again after it.
  EXPECT_EQ(bar->Steps()[0].second, second);
  EXPECT_EQ(bar->Steps()[1].first, "measure");
  EXPECT_EQ(bar->Steps()[2].first, "report");
  bar->AddStatusBars({});
  // Adding an empty list leaves the steps alone; removing them takes Clear.
  EXPECT_EQ(bar->Steps().size(), 3u);
  // Captions of any script: a translated caption in other capitals is the same step.
  auto upper = Step("ÜBERSICHT", 0), lower = Step("übersicht", 1);
  // Two captions that differ only in case also merge within one call. Lowering ASCII letters alone
  // would leave the Ü as it is and give two steps here.
  bar->AddStatusBars({upper, lower});
  ASSERT_EQ(bar->Steps().size(), 4u);
  EXPECT_EQ(bar->Steps()[3].first, "übersicht");
  EXPECT_EQ(bar->Steps()[3].second, lower);
  bar->Clear();
  EXPECT_TRUE(bar->Steps().empty());
  EXPECT_TRUE(Layout().empty());
}

TEST_F(StepBar, OverMeIncludesTheEdges) {
  EXPECT_TRUE(bar->OverMe(0, 0));
  // The bar is 180 by 300, so the point at its full width and height still counts as inside, one
  // pixel beyond the last one painted.
  EXPECT_TRUE(bar->OverMe(180, 300));
  EXPECT_FALSE(bar->OverMe(-1, 0));
  EXPECT_FALSE(bar->OverMe(0, 301));
}

TEST_F(StepBar, ThePicturesArePaintedWhereTheLayoutPutsThem) {
  bar->AddStatusBars({Step("Select", 2), Step("Measure", 1), Step("Report", 0)});
  fw::Picture out(180, 300);
  // The picture is filled with white first, so that a colour found later comes from the bar.
  out.GetGraphics().SetDrawingColor(fw::RGB(255, 255, 255));
  out.GetGraphics().FillRectangle(0, 0, 180, 300);
  bar->DrawInto(out.GetGraphics(), 0, 0);
  // Column 8 is the middle of the 16 wide pictures and lies left of the captions, so no text can
  // cover the probed pixels. The rows are the middles of the pictures at 0, 23 and 46.
  EXPECT_EQ(out.Pixel(8, 8), kGreen);
  EXPECT_EQ(out.Pixel(8, 23 + 8), kRed);
  EXPECT_EQ(out.Pixel(8, 46 + 8), kBlue);
}

TEST_F(StepBar, WithoutACurrentPictureTheBarDrawsAsIfItWereEmpty) {
  bar->SetPictureCurrent(fw::Picture());
  bar->AddStatusBars({Step("Select", 1), Step("Report", 0)});
  const auto placed = Layout();
  ASSERT_EQ(placed.size(), 2u);
  // Without the current picture its width and height count as 0. The caption moves to x 0, and the
  // next step follows after 15 + 0 / 2 = 15.
  EXPECT_EQ(placed[0].captionX, 0);
  EXPECT_EQ(placed[1].pictureTop, 15);
  fw::Picture out(180, 300);
  bar->DrawInto(out.GetGraphics(), 0, 0);  // no crash
}

// The pinned fonts as they are (no metrics injected): the font whose line is
// 15 high, and the painted bar probed. The steps use that font; the sizes
// are whole points.
class StepBarPinnedFonts : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
  // The first pinned font and size whose line height is 15 (truncated).
  static std::optional<fw::Font> FontOfHeight15() {
    // The search order decides the result: names first, then plain before bold, then sizes from 8
    // up in whole points. The whole sizes matter because Painted stores the size in an integer
    // field.
    for (const char* name : {"System", "Helvetica", "Segoe UI", "Lucida Grande"})
      for (bool bold : {false, true})
        for (double size = 8; size <= 20; ++size) {
          const fw::Font font{name, size, bold};
          if (std::trunc(fw::QtFontMetrics()->LineHeight(font)) == 15) return font;
        }
    // The test asserts that a font was found before it paints, so having none is reported as a
    // failure and not dereferenced.
    return std::nullopt;
  }
  // The bar of three steps painted on white; the second caption given.
  fw::Picture Painted(const std::string& firstCaption) {
    // Needs a font to have been found, as it is dereferenced below. Each call builds its own
    // window and bar, so two paintings in one test share no steps.
    auto window = fw::NewWindow<fw::Window>();
    window->SetBounds({10, 10, 300, 400});
    auto& bar = window->Add<StautsBarCanvas>("bar", 0, 0, 180, 300);
    bar.SetPictureCurrent(Solid(16, kRed));
    bar.SetPictureComplete(Solid(16, kGreen));
    bar.SetPictureIncomplete(Solid(16, kBlue));
    auto first = Step(firstCaption, 1), second = Step("Next", 0);
    for (const auto& step : {first, second}) {
      // Replaces the font that Step has set, so that both captions are measured at a line height
      // of 15.
      step->FontName = font->name;
      step->FontSize = static_cast<int64_t>(font->size);
      step->FontBold = font->bold;
    }
    bar.AddStatusBars({first, second});
    fw::Picture out(180, 300);
    out.GetGraphics().SetDrawingColor(fw::RGB(255, 255, 255));
    out.GetGraphics().FillRectangle(0, 0, 180, 300);
    bar.DrawInto(out.GetGraphics(), 0, 0);
    // The picture is complete by now, so the window and the bar in it are no longer needed.
    window->Close();
    return out;
  }
  // The top row of the blue picture in column 8.
  static int BlueTop(const fw::Picture& p) {
    for (int y = 0; y < p.Height(); ++y)
      if (p.Pixel(8, y) == kBlue) return y;
    // No row matches the expected values of 23 and 33 this way, so a missing blue picture fails
    // the comparison.
    return -1;
  }
  void SetUp() override {
    WorldTest::SetUp();
    font = FontOfHeight15();
  }
  std::optional<fw::Font> font;
};

TEST_F(StepBarPinnedFonts, PictureCaptionAndNextStep) {
  ASSERT_TRUE(font) << "some pinned font is 15 high";
  const fw::Picture p = Painted("Measure");
  EXPECT_EQ(p.Pixel(0, 0), kRed) << "the current picture at (0, 0)";
  // The opposite corner of the 16 by 16 picture, which together with (0, 0) pins its place and
  // size.
  EXPECT_EQ(p.Pixel(15, 15), kRed);
  // The caption's ink lies right of the picture, from x 16 on, within the line.
  int inkLeft = 999;
  // Looks for the leftmost pixel that is neither background nor picture. The start value of 999
  // stays when no ink is found and then fails the upper bound below, so a caption that is not
  // painted cannot pass. The bound of 20 leaves room for the blank space at the left of the first
  // letter.
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 180; ++x)
      if (p.Pixel(x, y) != fw::RGB(255, 255, 255) && p.Pixel(x, y) != kRed) inkLeft = std::min(inkLeft, x);
  EXPECT_GE(inkLeft, 16);
  EXPECT_LE(inkLeft, 20) << "the caption starts at x 16";
  EXPECT_EQ(BlueTop(p), 23) << "the next step one line and half a picture further down";
  // The same sum as with the fixed metrics, 15 + 8 + 10, now with a real font.
  EXPECT_EQ(BlueTop(Painted(std::string(40, 'w'))), 33) << "a caption wider than the bar adds 10";
}

}  // namespace
