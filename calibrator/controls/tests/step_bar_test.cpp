// The wizard's step bar: rows 26 apart with the 22 x 22 pictures, the
// offsets, the state pictures and colours, text-only rows, appending and
// clearing, and the 18th step refused with the 17 rows kept.
#include "controls/StatusIndicatorControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/StepPictures.h"
#include "fw/exceptions.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

constexpr fw::Color kGrey = fw::RGB(90, 90, 90), kCurrent = fw::RGB(200, 20, 20);

// Gives the two text colours different values, so that a check can tell which one the bar used.
std::shared_ptr<StatusBar> Step(const char* caption, int64_t state, int64_t offsetX = 0, bool visible = true) {
  auto s = std::make_shared<StatusBar>();
  s->Caption = caption;
  s->ProgressBarState = state;
  s->CaptionOffsetX = offsetX;
  s->visible = visible;
  s->ForeColor = kGrey;
  s->ForeColorCurrent = kCurrent;
  return s;
}

class BarWindow : public fw::Window {
 public:
  BarWindow() {
    SetBounds({100, 100, 200, 480});
    bar = &Add<StatusIndicatorControl>("StatusBar1", 0, 0, StatusIndicatorControl::kWidth,
                                       StatusIndicatorControl::kHeight);
  }
  StatusIndicatorControl* bar;
};

// The world comes first so that it exists before the window and outlasts it; the destructor closes
// the window in between.
struct Fixture {
  test_world::World world;
  std::shared_ptr<BarWindow> w = fw::NewWindow<BarWindow>();
  StatusIndicatorControl& bar = *w->bar;
  ~Fixture() { w->Close(); }
};

TEST(StepBarTest, ANewBarShowsNothing) {
  Fixture f;
  // 17 canvases and 17 labels, all made by the constructor.
  EXPECT_EQ(f.bar.ControlCount(), 34);
  for (int i = 0; i < StatusIndicatorControl::kSlots; ++i) {
    EXPECT_FALSE(f.bar.Text(i).Visible());
    EXPECT_FALSE(f.bar.Indicator(i).Visible());
  }
  // Slots run from 0 to 16, so 17 is the first index refused.
  EXPECT_THROW(f.bar.Text(17), fw::OutOfBoundsException);
}

TEST(StepBarTest, RowsAdvanceByTwentySixWithTheirStatePicturesAndColours) {
  Fixture f;
  // The positions below hold only for a picture 22 points wide.
  ASSERT_EQ(ProgressBarCurrentTask().Width(), 22);
  // The hidden step comes second, so a slot wasted on it would shift "Now" and "Later".
  f.bar.AddStatusBars({Step("Done", 2), Step("Hidden", 0, 0, false), Step("Now", 1), Step("Later", 0)});
  EXPECT_EQ(f.bar.mIndex, 3);
  const fw::Picture pictures[] = {ProgressBarCompletedTask(), ProgressBarCurrentTask(), ProgressBarIncompleteTask()};
  const char* captions[] = {"Done", "Now", "Later"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The first top is the label height 20 less 5; each further row adds 11, half the picture, and
    // 15 again.
    EXPECT_EQ(f.bar.Indicator(i).Top(), 15 + 26 * i);
    EXPECT_EQ(f.bar.Indicator(i).Left(), 0);
    EXPECT_EQ(f.bar.Text(i).Top(), 18 + 26 * i);
    EXPECT_EQ(f.bar.Text(i).Left(), 22);
    EXPECT_EQ(f.bar.Text(i).Text(), captions[i]);
    // Comparing objects works because each accessor keeps returning the picture it loaded.
    EXPECT_TRUE(f.bar.Indicator(i).Backdrop().SameObject(pictures[i]));
    EXPECT_TRUE(f.bar.Text(i).Visible());
    EXPECT_TRUE(f.bar.Indicator(i).Visible());
    EXPECT_EQ(f.bar.Text(i).TextColor(), i == 1 ? kCurrent : kGrey);
  }
  EXPECT_FALSE(f.bar.Text(3).Visible());
  // On screen: the current step's blue disc at the left of row 1.
  EXPECT_EQ(fw::testing::PixelAt(*f.w, 5, 41 + 11), fw::RGB(30, 110, 200));
  // A second call appends below.
  f.bar.AddStatusBars({Step("More", 0)});
  EXPECT_EQ(f.bar.Indicator(3).Top(), 15 + 26 * 3);
}

TEST(StepBarTest, CaptionOffsetMovesPictureAndCaptionAndTextOnlyRowsMoveLaterCaptions) {
  Fixture f;
  // One step for each case: indented with a picture, text only, a picture after text only, lit
  // text with an offset, and an unknown state.
  f.bar.AddStatusBars({Step("Offset", 0, 30), Step("Heading", 3), Step("After", 0), Step("Lit", 4, 5), Step("Odd", 7)});
  // The distance from 30 to the picture width 22 is 8, less 7 gives 1; the caption stands at 22 +
  // 30 = 52.
  EXPECT_EQ(f.bar.Indicator(0).Left(), 1);
  EXPECT_EQ(f.bar.Text(0).Left(), 52);
  EXPECT_EQ(f.bar.Text(1).Left(), 4);
  EXPECT_EQ(f.bar.Text(1).TextColor(), kGrey);
  // A picture row, yet its caption starts from 4, as the heading before it set the base for the
  // rest of the call. "Lit" then adds its offset 5 and stands at 9.
  EXPECT_EQ(f.bar.Text(2).Left(), 4);
  EXPECT_EQ(f.bar.Text(3).Left(), 9);
  EXPECT_EQ(f.bar.Text(3).TextColor(), kCurrent);
  // Text-only rows set no picture; an unknown state keeps the label's colour.
  EXPECT_TRUE(f.bar.Indicator(1).Backdrop().IsNil());
  EXPECT_TRUE(f.bar.Indicator(4).Backdrop().IsNil());
  // Black is the colour given to the labels when they were created.
  EXPECT_EQ(f.bar.Text(4).TextColor(), fw::RGB(0, 0, 0));
  // The next call starts again from the picture's width.
  f.bar.AddStatusBars({Step("Next", 0)});
  EXPECT_EQ(f.bar.Text(5).Left(), 22);
}

TEST(StepBarTest, ClearAllHidesEverySlotAndTheSameStepsGiveTheSameLayout) {
  Fixture f;
  const std::vector<std::shared_ptr<StatusBar>> steps = {Step("One", 2), Step("Two", 1)};
  f.bar.AddStatusBars(steps);
  f.bar.ClearAll();
  EXPECT_EQ(f.bar.mIndex, 0);
  EXPECT_EQ(f.bar.mTop, 0);
  for (int i = 0; i < StatusIndicatorControl::kSlots; ++i) {
    EXPECT_FALSE(f.bar.Text(i).Visible());
    EXPECT_FALSE(f.bar.Indicator(i).Visible());
  }
  // Without the reset of mTop the second row would not come back to 41.
  f.bar.AddStatusBars(steps);
  EXPECT_EQ(f.bar.Indicator(1).Top(), 41);
  EXPECT_EQ(f.bar.Text(1).Text(), "Two");
}

TEST(StepBarTest, AnEighteenthStepIsAnErrorAndTheSeventeenRowsStay) {
  Fixture f;
  std::vector<std::shared_ptr<StatusBar>> steps;
  // All 18 steps are visible, so each needs a slot and the last finds none.
  for (int i = 0; i < 18; ++i) steps.push_back(Step("Step", i == 0 ? 1 : 0));
  EXPECT_THROW(f.bar.AddStatusBars(steps), fw::OutOfBoundsException);
  // The count stands at 17 because the error comes before the 18th step touches a slot.
  EXPECT_EQ(f.bar.mIndex, 17);
  for (int i = 0; i < StatusIndicatorControl::kSlots; ++i) EXPECT_TRUE(f.bar.Text(i).Visible()) << i;
}

}  // namespace
