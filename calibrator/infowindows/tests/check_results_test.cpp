// The check results window: its two lines from values, "na" for a grey
// target that is not neutral and for values that are no number, and the
// window App::Validate shows after a check run on the virtual display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "app/App.h"
#include "classicmeasuring/ValidateDialog.h"
#include "engine_env.h"
#include "fw/screens.h"
#include "fw/timer.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "infowindows/ValidationResults.h"
#include "CheckDeltas.h"
#include "test_world/temp_path.h"

namespace {

using engine_test::EngineTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The expected text is spelled out here instead of being taken from the string tables, so a
// changed wording or marker fails the test.
std::string Lines(const std::string& white, const std::string& grey) {
  return "White Point: " + white + "\n50% Gray: " + grey;
}

TEST(CheckResultsText, ValuesWithOneDecimalAndNaWhereThereIsNone) {
  struct Case {
    double white, grey;
    int64_t neutral;
    std::string text;
  };
  // The rows cover rounding (0.04 becomes "0.0", 2.46 becomes "2.5"), a real zero, which must not
  // turn into "na", and both signs of infinity. The last row shows that -1 is printed as a number,
  // since only values that are not finite become "na".
  const Case cases[] = {
      {0.04, 2.46, 1, Lines("0.0", "2.5")},
      {12, 0, 1, Lines("12.0", "0.0")},
      {2.46, 2.46, 0, Lines("2.5", "na")},   // the target grey is not neutral
      {kNaN, kInf, 1, Lines("na", "na")},    // an unmeasured colour
      {-kInf, kNaN, 0, Lines("na", "na")},
      {-1, -1, 1, Lines("-1.0", "-1.0")},    // the difference failed
  };
  for (const Case& c : cases) EXPECT_EQ(ValidationResultsDialog::ResultText(c.white, c.grey, c.neutral), c.text);
}

class CheckResultsTest : public EngineTest {
 protected:
  void TearDown() override {
    // The timer's handler holds a plain pointer to the check window, so the timer goes before the
    // windows are closed.
    presser_.reset();
    fw::testing::CloseAllWindows();
    EngineTest::TearDown();
  }
  // Continue is pressed on the check window whenever the run waits, and
  // Finish once the run has completed.
  void ContinueWhenWaiting() {
    // The step only starts the timer and returns, so that the run can go on. The timer is kept in
    // the fixture because it has to outlive this lambda.
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto* window = dynamic_cast<CoreSampleDialog*>(&w);
      ASSERT_NE(window, nullptr) << w.Title();
      presser_ = std::make_unique<fw::Timer>();
      presser_->SetPeriod(100);
      presser_->SetActionHandler([window](fw::Timer& t) {
        // IsClosed is tested first and again before the press, so that no button of a closed
        // window is pressed. The timer then switches itself off, or it would go on ticking after
        // the run.
        if (window->IsClosed() || window->Ended()) {
          auto* check = dynamic_cast<ValidateDialog*>(window);
          if (!window->IsClosed() && check && check->IsCompleted()) check->ID_Cancel().Press();
          t.SetMode(fw::Timer::kModeOff);
          return;
        }
        // With the window's own timer stopped and OK enabled, the run is waiting for the user.
        // Ticks that fall in between do nothing.
        if (!window->TimerRunning() && window->m_OK->Enabled()) window->OnOK();
      });
      presser_->SetMode(fw::Timer::kModeMultiple);
    });
  }
  std::unique_ptr<fw::Timer> presser_;
};

TEST_F(CheckResultsTest, ANativeWhiteTargetGetsTheMessageAndNoWindow) {
  // -1 stands for the display's native white, which gives no target to compute a difference from.
  Globals::gGamma.SetTargetWhitePoint(-1);
  ContinueWhenWaiting();
  // Validate returns only after its windows have been answered, so both answers are arranged
  // before the call.
  ExpectErrorWindow();
  EXPECT_EQ(app_->Validate(1, true), kRunCompleted);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Validation complete"});
  EXPECT_EQ(app_->fValidationResults, nullptr);
  // Nothing is left in the queue, so the step for the check window was really used.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(CheckResultsTest, ACheckRunShowsTheTwoLinesFromTheLibrarysValues) {
  // A colour temperature as target, unlike the -1 of the test before, is what brings up the
  // results window.
  Globals::gGamma.SetTargetWhitePoint(6500);
  ContinueWhenWaiting();
  EXPECT_EQ(app_->Validate(1, true), kRunCompleted);
  EXPECT_TRUE(TakeErrors().empty());
  auto* w = dynamic_cast<ValidationResultsDialog*>(app_->fValidationResults.get());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->Title(), "Validation Results");
  EXPECT_EQ(w->Width(), 600);
  EXPECT_EQ(w->Height(), 300);
  EXPECT_EQ(w->Kind(), fw::WindowKind::MovableModal);
  EXPECT_FALSE(w->Resizable());
  EXPECT_EQ(w->TargetLumValuesGroupText1.Text(), "Delta E");
  EXPECT_EQ(w->PB_OK1.Caption(), "OK");

  const CheckDeltas d = ComputeCheckDeltas(Globals::gGamma);
  // Without a finite white value the comparison below could pass with "na" on both sides.
  ASSERT_TRUE(std::isfinite(d.white));
  // The differences are computed afresh from the same calibration object that Open read, so the
  // two texts must be equal.
  EXPECT_EQ(w->m_DeltaE.Text(), ValidationResultsDialog::ResultText(d.white, d.grey, d.greyNeutral));
  EXPECT_EQ(w->m_DeltaE.Text().rfind("White Point: ", 0), 0u);
  EXPECT_NE(w->m_DeltaE.Text().find("\n50% Gray: "), std::string::npos);
  const test_world::TempPath grab("check-results.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*w, grab));
  // The two lines are drawn right-aligned in the label: ink near its right
  // end on both lines, none at its left end.
  auto inkIn = [&](int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) {
        const fw::Color c = fw::testing::PixelAt(*w, x, y);
        // A pixel counts as ink when all three channels are below 100, which leaves out the light
        // edges of smoothed letters.
        if (c.red < 100 && c.green < 100 && c.blue < 100) return true;
      }
    return false;
  };
  const fw::Label& l = w->m_DeltaE;
  // Each line is taken as 16 pixels high. With the label at 130, 120 and 240 wide, the first strip
  // covers x from 340 to 369 and y from 120 to 135, and the second starts at y 136.
  EXPECT_TRUE(inkIn(l.Left() + l.Width() - 30, l.Top(), 30, 16));
  EXPECT_TRUE(inkIn(l.Left() + l.Width() - 30, l.Top() + 16, 30, 16));
  EXPECT_FALSE(inkIn(l.Left(), l.Top(), 60, l.Height()));

  // One implicit instance; keys leave it open, OK closes it.
  EXPECT_EQ(ValidationResultsDialog::Instance().get(), w);
  for (const char* key : {"\r", "\x03", "\x1b"}) fw::testing::PressKey(*w, key);
  EXPECT_FALSE(w->IsClosed());
  fw::testing::Click(w->PB_OK1);
  EXPECT_TRUE(w->IsClosed());
}

TEST_F(CheckResultsTest, ComesUpCentredOnTheScreenOfTheWindowItOpensOver) {
  StartWorld(engine_test::Read(std::string(std::getenv("TAVREL_SOURCE_DIR")) +
                               "/platform/sim/descriptions/two-displays.json"));
  ASSERT_EQ(fw::ScreenCount(), 2);
  // The second screen comes first, so a window that simply went to the main screen would fail at
  // once.
  for (int screen : {1, 0}) {
    SCOPED_TRACE(screen);
    const fw::Rect area = fw::ScreenAt(screen).available;
    auto beneath = fw::NewWindow<fw::Window>();
    // Lies wholly inside the working area of the tested screen and so decides which screen the
    // dialog must choose.
    beneath->SetBounds(fw::Rect{area.left + 40, area.top + 40, 300, 200});
    beneath->Show();
    fw::testing::ProcessEvents();
    auto w = ValidationResultsDialog::Instance();
    // The position is set in the constructor. On a working area 1600 wide the left edge would be
    // area.left + (1600 - 600) / 2, that is 500 pixels in.
    EXPECT_EQ(w->Left(), area.left + (area.width - w->Width()) / 2);
    EXPECT_EQ(w->Top(), area.top + (area.height - w->Height()) / 2);
    // Closed so that the next round gets a new instance; one still open would be handed out again
    // at its old place.
    w->Close();
    beneath->Close();
  }
}

}  // namespace
