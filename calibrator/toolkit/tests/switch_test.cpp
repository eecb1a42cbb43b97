// The switch on the driven clock, through Qt's event path: when ValueChanged
// comes (at the end of each slide, 200 ms on a 17 ms animator, never while
// locked), what the knob shows at rest, and the input rules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/cursor.h"
#include "fw/ui_testing.h"
#include "graffiti/animator.h"
#include "toolkit/switch.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

constexpr fw::Rect kSwitch{40, 40, 60, 28};  // travel 32
constexpr double kTravel = kSwitch.width - kSwitch.height;
// The expected times in the table are built from the animator's own step, so they move with it if
// the step changes.
constexpr int64_t kStep = graffiti::GraffitiAnimator::kStepMilliseconds;

// The first animator step at or after `ms`, for an animator started at 0.
constexpr int64_t StepAt(int64_t ms) { return (ms + kStep - 1) / kStep * kStep; }

// A window whose switch may be set before the window opens.
class SwitchWindow : public OmbrixWindow {
 public:
  // A value set here comes before the window opens and before the fixture attaches its handler, so
  // the switch starts at rest on that value with no event in the log.
  explicit SwitchWindow(bool valueBeforeOpening) {
    control = &Add<OmbrixSwitch>("switch", kSwitch.left, kSwitch.top, kSwitch.width, kSwitch.height);
    if (valueBeforeOpening) control->SetValue(true);
  }
  OmbrixSwitch* control;
};

class SwitchTest : public controls_env::ControlsTest {
 protected:
  // The base SetUp has to run first, because control() reads the window that it creates through
  // MakeWindow.
  void SetUp() override {
    ControlsTest::SetUp();
    // Each event is noted with the time since `start` and the value as the handler reads it at
    // that moment. A slide towards on that was cancelled by a later SetValue(false) therefore logs
    // ":off".
    control().onValueChanged = [this] {
      events.push_back(std::to_string(Now() - start) + (control().Value() ? ":on" : ":off"));
    };
  }
  // The flag is read when the base SetUp calls this, so a derived fixture must set it before it
  // calls SetUp.
  std::shared_ptr<OmbrixWindow> MakeWindow() override { return fw::NewWindow<SwitchWindow>(valueBeforeOpening); }

 public:  // what the table's scripts use
  using ControlsTest::Now;
  fw::ScriptedServices& Services() const { return *services; }
  fw::Window& Window() const { return *window; }
  // The cast holds because MakeWindow creates nothing but a SwitchWindow.
  OmbrixSwitch& control() const { return *static_cast<SwitchWindow&>(*window).control; }
  // Runs until `ms` after the start, a little past the step due there.
  void RunTo(int64_t ms) { RunFor(start + ms + 1 - Now()); }
  // Scripts begin here with the clock standing still, so a SetValue made before the first RunTo
  // starts its slide at exactly 0 on the scale of the events.
  void Begin() {
    Show();
    RunFor(kStep);  // settle past any step due
    start = Now();
  }

  bool valueBeforeOpening = false;
  // The zero point for RunTo and for the times in `events`; a script may move it.
  int64_t start = 0;
  std::vector<std::string> events;
};

struct SwitchCase {
  const char* name;
  bool valueBeforeOpening;
  std::function<void(SwitchTest&)> script;  // runs from the start (Begin)
  std::vector<std::string> events;          // "ms:value read by the handler"
  bool value;
  double knob;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// Runs one table row. The order in SetUp matters: the flag goes first because the window is built
// from it, and Begin goes last because it needs the window and sets the time origin.
class SwitchEvents : public SwitchTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  void SetUp() override {
    valueBeforeOpening = GetParam().valueBeforeOpening;
    SwitchTest::SetUp();
    Begin();
  }
};

TEST_P(SwitchEvents, ComeAtTheEndOfEachSlide) {
  GetParam().script(*this);
  // The slides in the table are over well before 1000 ms, so the knob can be compared exactly with
  // 0 or 32, and an event too many would have been logged by now.
  RunTo(1000);
  EXPECT_EQ(events, GetParam().events);
  EXPECT_EQ(control().Value(), GetParam().value);
  EXPECT_EQ(control().KnobPosition(), GetParam().knob);
}

// With 17 ms steps this is (200 + 16) / 17 * 17 = 12 * 17 = 204: eleven steps reach only 187 ms,
// so the 200 ms slide is first seen to be over at the twelfth.
const auto kTwelveSteps = std::to_string(StepAt(200));

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchEvents,
    ::testing::Values(
        SwitchCase{"SetBeforeOpening", true, [](SwitchTest& t) { EXPECT_EQ(t.control().KnobPosition(), kTravel); },
                   {}, true, kTravel},
        SwitchCase{"SetToTheCurrentValue", false, [](SwitchTest& t) { t.control().SetValue(false); }, {}, false, 0},
        SwitchCase{"SetAfterOpening", false,
                   [](SwitchTest& t) {
                     t.control().SetValue(true);
                     // Step eleven, at 187 ms: the last one before the end, with the knob still
                     // strictly between its two ends.
                     t.RunTo(StepAt(200) - kStep);
                     EXPECT_EQ(t.events, std::vector<std::string>{});  // not before the slide ends
                     EXPECT_GT(t.control().KnobPosition(), 0);
                     EXPECT_LT(t.control().KnobPosition(), kTravel);
                   },
                   {kTwelveSteps + ":on"}, true, kTravel},
        // The running slide is not cancelled and still reports.
        SwitchCase{"SetToItsValueDuringASlide", false,
                   [](SwitchTest& t) {
                     t.control().SetValue(true);
                     t.RunTo(100);
                     t.control().SetValue(true);
                     // Setting the value again moves the knob to its end at once, about half way
                     // through the slide, yet the one event still comes at 204 ms.
                     EXPECT_EQ(t.control().KnobPosition(), kTravel);
                   },
                   {kTwelveSteps + ":on"}, true, kTravel},
        // Each slide started reports once: the cancelled one at the next
        // step, the new one 200 ms after it started; both handlers read off.
        SwitchCase{"ToggledTwiceWithin200ms", false,
                   [](SwitchTest& t) {
                     t.control().SetValue(true);
                     // The clock stops at 101 ms. The next step, 6 * 17 = 102, reports the
                     // cancelled slide; the new one is due at 301 and is reported by the step at
                     // 18 * 17 = 306.
                     t.RunTo(100);
                     t.control().SetValue(false);
                   },
                   {std::to_string(StepAt(100)) + ":off", std::to_string(StepAt(100 + 200)) + ":off"}, false, 0},
        // Two toggles within one step: the knob is held at the left end.
        SwitchCase{"ToggledTwiceAtOnce", false,
                   [](SwitchTest& t) {
                     // No step comes between the two calls, so the cancelled slide reports at the
                     // first step, 17 ms, and the second at 204 ms.
                     t.control().SetValue(true);
                     t.control().SetValue(false);
                   },
                   {std::to_string(StepAt(1)) + ":off", kTwelveSteps + ":off"}, false, 0},
        SwitchCase{"LockUpdatePlacesTheKnobAtOnce", false,
                   [](SwitchTest& t) {
                     // The lock stays on until the row ends, so the missing event is not merely a
                     // late one.
                     t.control().SetLockUpdate(true);
                     t.control().SetValue(true);
                     EXPECT_EQ(t.control().KnobPosition(), kTravel);
                   },
                   {}, true, kTravel},
        SwitchCase{"ASlideEndingUnderLockUpdateIsSilent", false,
                   [](SwitchTest& t) {
                     t.control().SetValue(true);
                     t.RunTo(50);
                     // The lock counts when the slide ends, not when it starts: this slide began
                     // unlocked, still brings the knob to 32, and raises nothing.
                     t.control().SetLockUpdate(true);
                   },
                   {}, true, kTravel},
        SwitchCase{"ReducedMotionEndsAtTheFirstStep", false,
                   [](SwitchTest& t) {
                     // The setting changes after the window has opened and still takes effect. The
                     // event comes at the first step, 17 ms, not inside SetValue.
                     t.Services().reduceMotion = true;
                     t.control().SetValue(true);
                   },
                   {std::to_string(StepAt(1)) + ":on"}, true, kTravel},
        SwitchCase{"PressInsideReleaseOutside", false,
                   [](SwitchTest& t) {
                     fw::testing::MousePress(t.control(), 10, 10);
                     // The point (300, 200) lies far outside the 60 x 28 control, so the toggle
                     // does not depend on where the button is released.
                     fw::testing::MouseMoveTo(t.control(), 300, 200);
                     fw::testing::MouseRelease(t.control(), 300, 200);
                   },
                   {kTwelveSteps + ":on"}, true, kTravel},
        SwitchCase{"DoubleClickTogglesTwice", false,
                   [](SwitchTest& t) { fw::testing::DoubleClick(t.control(), 10, 10); },
                   {std::to_string(StepAt(1)) + ":off", kTwelveSteps + ":off"}, false, 0},
        SwitchCase{"SpaceBar", false,
                   [](SwitchTest& t) {
                     // The key is sent to the window, so the switch needs the focus to receive it.
                     t.control().SetFocus();
                     fw::testing::PressKey(t.Window(), " ");
                   },
                   {kTwelveSteps + ":on"}, true, kTravel},
        // Disabled: no press, no space bar, but code still slides it.
        SwitchCase{"Disabled", false,
                   [](SwitchTest& t) {
                     t.control().SetEnabled(false);
                     fw::testing::Click(t.control(), 10, 10);
                     t.control().SetFocus();
                     fw::testing::PressKey(t.Window(), " ");
                     // 300 ms is longer than a whole slide, so a toggle caused by the click or the
                     // key would have been logged by now.
                     t.RunTo(300);
                     EXPECT_EQ(t.events, std::vector<std::string>{});
                     // The time origin moves to this moment, so the expected 204 counts from the
                     // SetValue below; RunTo(1000) in the test body then counts from here as well.
                     t.start = t.Now();
                     t.control().SetValue(true);
                   },
                   {kTwelveSteps + ":on"}, true, kTravel}),
    [](const auto& info) { return std::string(info.param.name); });

// The probes are the knob's two rest centres, x = 40 + 14 = 54 and x = 100 - 14 = 86, which are 32
// apart, the travel. The knob has the colour of the bare track, so only the fill tells on from
// off.
TEST_F(SwitchTest, TheKnobAndTheFillShowTheValueAtRest) {
  Begin();
  const int y = kSwitch.top + kSwitch.height / 2;
  const int leftKnob = kSwitch.left + kSwitch.height / 2;
  const int rightKnob = kSwitch.Right() - kSwitch.height / 2;
  EXPECT_EQ(Hex(At(leftKnob, y)), Hex(OmbrixSwitch::kTrack)) << "off: the knob at the left";
  EXPECT_EQ(Hex(At(rightKnob, y)), Hex(OmbrixSwitch::kTrack)) << "off: the track at the right";
  control().SetValue(true);
  RunTo(400);
  EXPECT_EQ(Hex(At(leftKnob, y)), Hex(OmbrixSwitch::kOnFill)) << "on: the fill at the left";
  EXPECT_EQ(Hex(At(rightKnob, y)), Hex(OmbrixSwitch::kTrack)) << "on: the knob at the right";
  control().SetEnabled(false);
  EXPECT_EQ(Hex(At(leftKnob, y)), Hex(OmbrixSwitch::kOnFillDisabled));
  EXPECT_EQ(Hex(At(rightKnob, y)), Hex(OmbrixSwitch::kTrackDisabled));
}

TEST_F(SwitchTest, TheHandShowsOnlyOverAnEnabledSwitch) {
  Begin();
  fw::testing::MoveMouse(*window, kSwitch.left + 10, kSwitch.top + 10);
  EXPECT_EQ(control().Cursor(), fw::MouseCursor::FingerPointer);
  // The pointer leaves first, so that the last move enters the switch anew while it is disabled.
  fw::testing::MoveMouse(*window, 300, 300);
  EXPECT_EQ(control().Cursor(), fw::MouseCursor::Arrow);
  control().SetEnabled(false);
  fw::testing::MoveMouse(*window, kSwitch.left + 10, kSwitch.top + 10);
  EXPECT_EQ(control().Cursor(), fw::MouseCursor::Arrow);
}

// Width less height is 20 - 28 = -8 here. The negative travel must count as none: the value turns
// on while the knob stays at 0.
TEST_F(SwitchTest, ASwitchNarrowerThanTallKeepsItsKnobAtTheLeft) {
  Begin();
  auto& narrow = window->Add<OmbrixSwitch>("narrow", 200, 40, 20, 28);
  narrow.SetValue(true);
  RunTo(400);
  EXPECT_TRUE(narrow.Value());
  EXPECT_EQ(narrow.KnobPosition(), 0);
  (void)Render();  // paints without putting the value back again and again
  EXPECT_EQ(narrow.KnobPosition(), 0);
}

TEST_F(SwitchTest, ClosingComesFirstAndEndsTheSlideUnreported) {
  Begin();
  std::vector<std::string> log;
  auto& late = window->Add<OmbrixSwitch>("late", 200, 100, 60, 28);
  late.onValueChanged = [&] { log.push_back("changed"); };
  late.onClosing = [&] { log.push_back("closing"); };
  late.SetValue(true);
  // Only 50 of the slide's 200 ms have passed when the window closes. The 400 ms run afterwards go
  // beyond its end, so a late "changed" would show in the log.
  RunFor(50);
  window->Close();
  RunFor(400);
  EXPECT_EQ(log, std::vector<std::string>{"closing"});
}

}  // namespace
}  // namespace TavrelUI
