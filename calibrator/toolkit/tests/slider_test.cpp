// The slider through Qt's event path: the value after keys, clicks beside
// the knob, drags and the wheel, with the ValueChanged they raise; the knob
// where the range puts it; ColorValue against the gradient it was painted
// with; ranges that are empty or crossed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "toolkit/slider.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

// 220 x 20: the knob travels 200 points, 2 per unit of the default range.
constexpr fw::Rect kSlider{40, 40, 220, 20};

class SliderTest : public controls_env::ControlsTest {
 public:
  void SetUp() override {
    ControlsTest::SetUp();
    slider = &window->Add<OmbrixSlider>("slider", kSlider.left, kSlider.top, kSlider.width, kSlider.height);
    slider->onValueChanged = [this] { ++changes; };
  }
  void Press(int x, int y = 10) { fw::testing::MousePress(*slider, x, y); }
  // Points left of the slider go through the window (the helpers take a
  // negative control coordinate for the middle).
  void Drag(int x, int y = 10) {
    if (x < 0) fw::testing::MoveMouse(*window, kSlider.left + x, kSlider.top + y);
    else fw::testing::MouseMoveTo(*slider, x, y);
  }
  void Release(int x, int y = 10) { fw::testing::MouseRelease(*slider, x, y); }
  void Key(const char* key) { fw::testing::PressKey(*window, key); }

  OmbrixSlider* slider = nullptr;
  int changes = 0;
};

struct SliderCase {
  const char* name;
  double start;  // Value before the script, set quietly
  std::function<void(SliderTest&)> script;
  double value;
  int changes;
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderInput : public SliderTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderInput, SetsTheValueItsRuleSays) {
  slider->SetLockUpdate(true);
  slider->SetValue(GetParam().start);
  slider->SetLockUpdate(false);
  Show();
  slider->SetFocus();
  GetParam().script(*this);
  EXPECT_EQ(slider->Value(), GetParam().value);
  EXPECT_EQ(changes, GetParam().changes);
}

// At 50 the knob covers x 100 ... 120.
INSTANTIATE_TEST_SUITE_P(
    Table, SliderInput,
    ::testing::Values(
        SliderCase{"AboveTheMaximum", 50, [](SliderTest& t) { t.slider->SetValue(150); }, 100, 1},
        SliderCase{"BelowTheMinimum", 0, [](SliderTest& t) { t.slider->SetValue(-5); }, 0, 0},
        SliderCase{"TheValueItHas", 50, [](SliderTest& t) { t.slider->SetValue(50); }, 50, 0},
        SliderCase{"LockUpdate", 50,
                   [](SliderTest& t) {
                     t.slider->SetLockUpdate(true);
                     t.slider->SetValue(30);
                   },
                   30, 0},
        SliderCase{"SpaceGoesToZeroClampedIntoTheRange", 15,
                   [](SliderTest& t) {
                     t.slider->SetMinimum(10);
                     t.slider->SetMaximum(20);
                     t.Key(" ");
                   },
                   10, 1},
        SliderCase{"ArrowKeys", 50,
                   [](SliderTest& t) {
                     for (const char* key : {"\x1c", "\x1f", "\x1d", "\x1d", "\x1e"}) t.Key(key);
                   },
                   51, 5},
        SliderCase{"AClickLeftOfTheKnobLowersByTheLargeStep", 50,
                   [](SliderTest& t) { fw::testing::Click(*t.slider, 20, 10); }, 40, 1},
        SliderCase{"AClickRightOfTheKnobRaisesByTheLargeStep", 50,
                   [](SliderTest& t) { fw::testing::Click(*t.slider, 180, 10); }, 60, 1},
        SliderCase{"ADragAfterATrackPressChangesNothingUntilTheRelease", 50,
                   [](SliderTest& t) {
                     t.Press(20);
                     t.Drag(150);
                     EXPECT_EQ(t.slider->Value(), 50);
                     t.Release(20);
                   },
                   40, 1},
        SliderCase{"AKnobPressWithoutMovement", 50,
                   [](SliderTest& t) {
                     t.Press(110);
                     t.Release(110);
                   },
                   50, 0},
        SliderCase{"ADragWithoutHorizontalMovement", 50,
                   [](SliderTest& t) {
                     t.Press(110, 5);
                     t.Drag(110, 15);
                     t.Release(110, 15);
                   },
                   50, 0},
        // The whole width maps onto the range: x 55 of 220 is 25.
        SliderCase{"ADragFollowsThePointerOverTheWholeWidth", 50,
                   [](SliderTest& t) {
                     t.Press(110);
                     t.Drag(55);
                     t.Release(55);
                   },
                   25, 1},
        SliderCase{"BeyondTheTwentyPointBandTheDragStops", 50,
                   [](SliderTest& t) {
                     t.Press(110);
                     t.Drag(kSlider.width + 20);  // within the band: clamped at the end
                     EXPECT_EQ(t.slider->Value(), 100);
                     t.Drag(kSlider.width + 21);
                     t.Drag(-21);
                     EXPECT_EQ(t.slider->Value(), 100);
                     t.Drag(-20);
                     t.Release(0);  // a knob press: the release itself changes nothing
                   },
                   0, 2},
        SliderCase{"WheelUpOne", 50, [](SliderTest& t) { fw::testing::Scroll(*t.slider, 0, 1); }, 51, 1},
        SliderCase{"WheelDownTwo", 50, [](SliderTest& t) { fw::testing::Scroll(*t.slider, 0, -2); }, 48, 1},
        SliderCase{"TheWheelStepsBySmallSteps", 50,
                   [](SliderTest& t) {
                     t.slider->SetValueStepSmall(5.9);  // a whole number: 5
                     fw::testing::Scroll(*t.slider, 0, -2);
                   },
                   40, 1},
        SliderCase{"DisabledTakesNothing", 50,
                   [](SliderTest& t) {
                     t.slider->SetEnabled(false);
                     t.Key("\x1d");
                     t.Key(" ");
                     fw::testing::Click(*t.slider, 20, 10);
                     t.Press(110);
                     t.Drag(10);
                     t.Release(10);
                   },
                   50, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, RangeEndsAndTheSmallStepAreWholeNumbers) {
  slider->SetMinimum(2.7);
  slider->SetMaximum(-2.5);
  slider->SetValueStepSmall(1.9);
  slider->SetValueStepLarge(2.5);
  EXPECT_EQ(slider->Minimum(), 2);
  EXPECT_EQ(slider->Maximum(), -2);
  EXPECT_EQ(slider->ValueStepSmall(), 1);
  EXPECT_EQ(slider->ValueStepLarge(), 2.5);
  slider->SetValue(7);  // crossed range: the minimum
  EXPECT_EQ(slider->Value(), 2);
}

// The knob's centre stands at H / 2 + (W - H) x the value's place in the range.
TEST_F(SliderTest, TheKnobStandsWhereTheRangePutsIt) {
  Show();
  const int y = kSlider.top + kSlider.height / 2;
  for (double v : {0.0, 25.0, 100.0}) {
    slider->SetValue(v);
    const int centre = kSlider.left + 10 + static_cast<int>(2 * v);
    EXPECT_EQ(Hex(At(centre, y)), Hex(OmbrixSlider::kKnob)) << v;
    EXPECT_GT(controls_env::Coverage(At(centre + 8, y), OmbrixSlider::kKnob, OmbrixSlider::kKnobOutline), 0.9) << v;
  }
  slider->SetEnabled(false);
  EXPECT_EQ(Hex(At(kSlider.Right() - 10, y)), Hex(OmbrixSlider::kKnobDisabled));
}

// The colour of a gradient of stops spread evenly, at the centre of column x
// of a picture `width` pixels wide.
fw::Color GradientAt(const std::vector<fw::Color>& stops, int x, int width) {
  const double p = (x + 0.5) / width * static_cast<double>(stops.size() - 1);
  const size_t i = std::min(stops.size() - 2, static_cast<size_t>(p));
  const double f = p - static_cast<double>(i);
  auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * f)); };
  return {mix(stops[i].red, stops[i + 1].red), mix(stops[i].green, stops[i + 1].green),
          mix(stops[i].blue, stops[i + 1].blue), 0};
}

void ExpectNear(fw::Color got, fw::Color want, const std::string& where) {
  EXPECT_LE(std::abs(got.red - want.red) + std::abs(got.green - want.green) + std::abs(got.blue - want.blue), 3)
      << where << ": " << Hex(got) << " for " << Hex(want);
}

TEST_F(SliderTest, ColorValueIsTheGradientAtTheValuesPlaceInTheRange) {
  EXPECT_EQ(Hex(slider->ColorValue()), "#FEFEFE");  // never painted
  const std::vector<fw::Color> stops{fw::ColorFromHex(0x276EBE), fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0xFBB058)};
  slider->ColorStops = stops;
  slider->SetMinimum(50);
  slider->SetMaximum(150);
  Show();
  const int w = kSlider.width;
  struct Probe {
    double value;
    int column;
  } probes[] = {{50, 0}, {100, w / 2}, {150, w - 1}};
  for (const Probe& p : probes) {
    slider->SetValue(p.value);
    (void)Render();
    ExpectNear(slider->ColorValue(), GradientAt(stops, p.column, w), "value " + std::to_string(p.value));
  }
  // A maximum below the value: the value stays until set, the knob is drawn
  // past the end and the colour is the last column's.
  slider->SetMaximum(120);
  (void)Render();
  EXPECT_EQ(slider->Value(), 150);
  ExpectNear(slider->ColorValue(), GradientAt(stops, w - 1, w), "past the maximum");
}

TEST_F(SliderTest, OneStopOrNoneColoursTheWholeTrack) {
  Show();
  const int trackY = kSlider.top + kSlider.height / 2;
  slider->SetValue(80);  // the knob off the probes' way
  EXPECT_EQ(Hex(At(kSlider.left + 40, trackY)), "#FCDFE4");
  EXPECT_EQ(Hex(slider->ColorValue()), "#FCDFE4");
  slider->ColorStops = {fw::ColorFromHex(0x3366CC)};
  EXPECT_EQ(Hex(At(kSlider.left + 40, trackY)), "#3366CC");
  EXPECT_EQ(Hex(slider->ColorValue()), "#3366CC");
}

TEST_F(SliderTest, AnEmptyRangePutsTheKnobAtTheLeftAndReadsTheFirstColumn) {
  slider->ColorStops = {fw::ColorFromHex(0x010101), fw::ColorFromHex(0xFEFEFE)};
  slider->SetMinimum(50);
  slider->SetMaximum(50);
  slider->SetValue(70);
  EXPECT_EQ(slider->Value(), 50);
  Show();
  EXPECT_EQ(Hex(At(kSlider.left + 10, kSlider.top + 10)), Hex(OmbrixSlider::kKnob));
  ExpectNear(slider->ColorValue(), fw::ColorFromHex(0x010101), "column 0");
  // Nothing to drag across.
  Press(10);
  Drag(150);
  Release(150);
  EXPECT_EQ(slider->Value(), 50);
}

// A window that sets up its slider's handlers before it opens, as the
// tuning screen does.
class TuningWindow : public OmbrixWindow {
 public:
  TuningWindow() {
    SetBounds(fw::Rect{0, 0, 300, 100});
    slider = &Add<OmbrixSlider>("slider", 40, 40, 220, 20);
    slider->onOpening = [this] {
      log.push_back("opening");
      slider->ColorStops.push_back(fw::ColorFromHex(0x010101));
    };
    slider->onDoublePressed = [this](int, int) { log.push_back("double"); };
    slider->onClosing = [this] { log.push_back("closing"); };
  }
  OmbrixSlider* slider;
  std::vector<std::string> log;
};

TEST_F(SliderTest, OpeningClosingAndDoublePressReachItsUsers) {
  auto tuning = fw::NewWindow<TuningWindow>();
  toolkit_env::ShowAndSettle(*tuning);
  fw::testing::DoubleClick(*tuning->slider, 200, 10);
  EXPECT_EQ(tuning->slider->ColorStops.size(), 1u);
  tuning->Close();
  fw::testing::ProcessEvents();
  EXPECT_EQ(tuning->log, (std::vector<std::string>{"opening", "double", "closing"}));
}

}  // namespace
}  // namespace TavrelUI
