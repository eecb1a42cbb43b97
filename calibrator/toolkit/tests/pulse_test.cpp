// The pulses on the driven clock: the push button's colour and the glow of
// the help button, icon button and button with icon follow their easings
// step by step over 2.5 s; stopping paints plain within one animator step and
// leaves nothing running; reduce motion; hover during a pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "graffiti/animator.h"
#include "graffiti/colors.h"
#include "toolkit/button.h"
#include "toolkit/help_button.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/masked_paint.h"

namespace TavrelUI {
namespace {

using controls_env::Counted;
using graffiti::Easings;
using graffiti::GraffitiAnimator;
using graffiti::GraffitiColors::Brighten;
using toolkit_env::Hex;

// The value a pulse shows after the animator's step at `ms` (a multiple of
// its 17 ms step) since it started: each half ends at the first step at or
// after its length, and the next half starts there.
double PulseValue(int64_t ms, double peak, int64_t length, int easingIn, int easingOut) {
  if (ms <= 0) return 0;
  const int64_t step = GraffitiAnimator::kStepMilliseconds;
  const int64_t half = (length + step - 1) / step * step;
  const int64_t k = (ms + half - 1) / half - 1;
  const double t = std::min(1.0, static_cast<double>(ms - k * half) / static_cast<double>(length));
  return k % 2 == 0 ? Easings::Apply(easingIn, 0, peak, t) : Easings::Apply(easingOut, peak, 0, t);
}

int ButtonAmount(int64_t ms) {
  return static_cast<int>(PulseValue(ms, 35, 1000, Easings::easeCubicOut, Easings::easeCubicOut));
}
int GlowAmount(int64_t ms) {
  return static_cast<int>(PulseValue(ms, 10, 750, Easings::easeQuadIn, Easings::easeQuadOut));
}

// Step times across 2.5 s: the start, rising, the peak, falling, the rest and
// rising again.
constexpr int64_t kButtonSamples[] = {0, 170, 510, 1003, 1513, 2006, 2499};
constexpr int64_t kGlowSamples[] = {0, 374, 510, 765, 1139, 1530, 2499};

class PulseTest : public controls_env::ControlsTest {
 protected:
  // Runs to `ms` after the pulse started, a few ms past the step there.
  void RunTo(int64_t ms) { RunFor(start + ms + 5 - Now()); }
  int64_t start = 0;
};

// --- the push button -------------------------------------------------------------------------

constexpr fw::Rect kButton{40, 40, 140, 38};

struct ButtonCase {
  const char* name;
  OmbrixButton::Types type;
  bool enabled;
  fw::Color base;
  fw::Color peak;  // Brighten by 35, each channel limited to 255
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// A push button on the window; its type and state are set before it shows.
class ButtonPulseTest : public PulseTest {
 protected:
  void Place(OmbrixButton::Types type = OmbrixButton::Types::RedFill, bool enabled = true) {
    button = &window->Add<Counted<OmbrixButton>>("button", kButton.left, kButton.top, kButton.width, kButton.height);
    button->SetType(type);
    button->SetEnabled(enabled);
    Show();
  }
  void StartPulse() {
    start = Now();
    button->SetIsPulsing(true);
  }
  fw::Color Fill() { return At(kButton.left + 4, kButton.top + 4); }
  Counted<OmbrixButton>* button = nullptr;
};

class ButtonPulse : public ButtonPulseTest, public ::testing::WithParamInterface<ButtonCase> {
 protected:
  void SetUp() override {
    ButtonPulseTest::SetUp();
    Place(GetParam().type, GetParam().enabled);
  }
};

TEST_P(ButtonPulse, TheFillFollowsTheCubicEasingUpAndDownFromItsBase) {
  StartPulse();
  for (int64_t ms : kButtonSamples) {
    RunTo(ms);
    EXPECT_EQ(Hex(Fill()), Hex(Brighten(GetParam().base, ButtonAmount(ms)))) << "at " << ms << " ms";
    if (ms == 1003) {
      EXPECT_EQ(Hex(Fill()), Hex(GetParam().peak)) << "the peak";
    }
  }
  EXPECT_TRUE(button->IsPulsing());
}

TEST_P(ButtonPulse, StoppingPaintsPlainWithinOneStepAndLeavesNothingRunning) {
  StartPulse();
  RunTo(510);
  button->SetIsPulsing(false);
  const int before = button->paints;
  RunFor(17);
  EXPECT_GT(button->paints, before) << "the stopping step redraws";
  EXPECT_EQ(Hex(Fill()), Hex(GetParam().base)) << "the look of its type and state";
  const int settled = button->paints;
  RunFor(2500);
  EXPECT_EQ(button->paints, settled) << "nothing animates any more";
}

INSTANTIATE_TEST_SUITE_P(
    Types, ButtonPulse,
    ::testing::Values(ButtonCase{"red", OmbrixButton::Types::RedFill, true, OmbrixButton::kRed,
                                 fw::ColorFromHex(0xFF7088)},
                      ButtonCase{"grey", OmbrixButton::Types::GreyFill, true, OmbrixButton::kGrey,
                                 fw::ColorFromHex(0xF0F2F4)},
                      ButtonCase{"red_disabled_at_start", OmbrixButton::Types::RedFill, false,
                                 OmbrixButton::kDisabledFill, fw::ColorFromHex(0xACAFB3)}),
    [](const auto& info) { return std::string(info.param.name); });

class PushButtonPulse : public ButtonPulseTest {
 protected:
  void SetUp() override {
    ButtonPulseTest::SetUp();
    Place();
  }
};

TEST_F(PushButtonPulse, HoverShowsTheHoverColourAndLeavingResumesThePhase) {
  StartPulse();
  RunTo(510);
  fw::testing::MouseMoveTo(*button, 4, 4);
  EXPECT_EQ(Hex(Fill()), "#F03048");
  RunTo(850);
  EXPECT_EQ(Hex(Fill()), "#F03048");
  fw::testing::MoveMouse(*window, 560, 360);
  EXPECT_EQ(Hex(Fill()), Hex(Brighten(OmbrixButton::kRed, ButtonAmount(850))));
}

TEST_F(PushButtonPulse, ChangingTheTypeKeepsTheBaseColourUntilTheNextStart) {
  StartPulse();
  RunTo(510);
  button->SetType(OmbrixButton::Types::GreyFill);
  button->SetEnabled(false);
  RunTo(1003);
  EXPECT_EQ(Hex(Fill()), "#FF7088");
  button->SetIsPulsing(false);
  button->SetEnabled(true);
  RunFor(100);
  StartPulse();
  RunTo(1003);
  EXPECT_EQ(Hex(Fill()), "#F0F2F4");
}

TEST_F(PushButtonPulse, AnOutlinedButtonPulsesItsCaptionAndOutline) {
  button->SetType(OmbrixButton::Types::Outlined);  // before the pulse starts: its base is red
  StartPulse();
  RunTo(1003);
  const fw::Picture picture = Render();
  EXPECT_EQ(Hex(picture.Pixel(kButton.left + 4, kButton.top + 4)), "#FEFEFE");
  EXPECT_EQ(Hex(picture.Pixel(kButton.left, kButton.top + 19)), "#FF7088");
  const fw::Rect inner{kButton.left + 2, kButton.top + 2, kButton.width - 4, kButton.height - 4};
  EXPECT_EQ(Hex(controls_env::Farthest(picture, inner, fw::ColorFromHex(0xFEFEFE))), "#FF7088");
}

TEST_F(PushButtonPulse, UnderReduceMotionEveryWriteStoresFalse) {
  StartPulse();
  RunTo(510);
  services->reduceMotion = true;
  button->SetIsPulsing(true);
  EXPECT_FALSE(button->IsPulsing());
  RunFor(100);
  const int settled = button->paints;
  RunFor(2000);
  EXPECT_EQ(button->paints, settled) << "the running pulse stopped";
  EXPECT_EQ(Hex(Fill()), "#D7172F");
}

// --- the glowing controls ----------------------------------------------------------------------

enum class Glowing { HelpButton, IconButton, ButtonWithIcon };

struct GlowCase {
  const char* name;
  Glowing kind;
};
void PrintTo(const GlowCase& c, std::ostream* os) { *os << c.name; }

constexpr fw::Rect kGlowing{40, 40, 100, 38};
constexpr fw::Color kBackground = fw::ColorFromHex(0xF5F5F5);

class GlowPulse : public PulseTest, public ::testing::WithParamInterface<GlowCase> {
 protected:
  void SetUp() override {
    PulseTest::SetUp();
    icon = controls_env::Solid(20, 10, fw::ColorFromHex(0x000000));
    switch (GetParam().kind) {
      case Glowing::HelpButton: {
        auto& help = Place<OmbrixButtonHelp>();
        help.SetText("Help");
        // The icon, fitted into 18 x 18 points at x 4: 18 x 9 at y 14.5; the
        // probe is a point above it.
        probe = {13, 13};
        break;
      }
      case Glowing::IconButton:
        Place<OmbrixButtonIcon>();
        // Fitted into 100 x 38: 76 x 38 from x 12; the probe is the pixel
        // left of it.
        probe = {11, 19};
        break;
      case Glowing::ButtonWithIcon: {
        auto& button = Place<OmbrixButtonWithIcon>();
        button.SetAlignment(fw::TextAlignment::Left);
        // Icon only: 18 x 9 at x 8, y 14.5.
        probe = {17, 13};
        break;
      }
    }
    Show();
  }
  template <class T>
  T& Place() {
    auto& c = window->Add<Counted<T>>("glowing", kGlowing.left, kGlowing.top, kGlowing.width, kGlowing.height);
    c.SetIcon(icon);
    control = &c;
    paints = [&c] { return c.paints; };
    return c;
  }
  // How far the glow covers the probe a few points outside the icon.
  double Glow() {
    return controls_env::Coverage(At(kGlowing.left + probe.x, kGlowing.top + probe.y), kBackground,
                                  GlowingControl::kRed);
  }
  void StartPulse() {
    start = Now();
    control->SetIsPulsing(true);
  }
  fw::Picture icon;
  GlowingControl* control = nullptr;
  std::function<int()> paints;
  struct {
    int x, y;
  } probe{};
};

TEST_P(GlowPulse, TheGlowSwellsAndFadesWithTheQuadraticEasings) {
  StartPulse();
  double last = -1;
  for (int64_t ms : kGlowSamples) {
    RunTo(ms);
    const double glow = Glow();
    if (GlowAmount(ms) == 0) {
      EXPECT_LT(glow, 0.005) << "no glow at " << ms << " ms";
    } else {
      EXPECT_GT(glow, 0.02) << "a glow at " << ms << " ms";
    }
    if (ms == 765) {
      EXPECT_GT(glow, last) << "widest at the peak";
    }
    last = glow;
  }
  EXPECT_TRUE(control->IsPulsing());
}

TEST_P(GlowPulse, StoppingPaintsPlainWithinOneStepAndLeavesNothingRunning) {
  StartPulse();
  RunTo(765);
  control->SetIsPulsing(false);
  const int before = paints();
  RunFor(17);
  EXPECT_GT(paints(), before) << "the stopping step redraws";
  EXPECT_LT(Glow(), 0.005);
  RunFor(100);
  const int settled = paints();
  RunFor(2500);
  EXPECT_EQ(paints(), settled) << "nothing animates any more";
}

TEST_P(GlowPulse, UnderReduceMotionAWriteChangesNothing) {
  services->reduceMotion = true;
  control->SetIsPulsing(true);
  EXPECT_FALSE(control->IsPulsing());
  const int settled = paints();
  RunFor(1000);
  EXPECT_EQ(paints(), settled);
  // A glow already running goes on when a write is ignored.
  services->reduceMotion = false;
  StartPulse();
  RunTo(374);
  services->reduceMotion = true;
  control->SetIsPulsing(false);
  EXPECT_TRUE(control->IsPulsing());
  RunTo(765);
  EXPECT_GT(Glow(), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Controls, GlowPulse,
                         ::testing::Values(GlowCase{"help_button", Glowing::HelpButton},
                                           GlowCase{"icon_button", Glowing::IconButton},
                                           GlowCase{"button_with_icon", Glowing::ButtonWithIcon}),
                         [](const auto& info) { return std::string(info.param.name); });

// The glow's blur itself, against the same mask painted with each blur: the
// icon button's render matches the blur the easing gives at each step, and
// not its neighbours.
class GlowBlur : public PulseTest {};

TEST_F(GlowBlur, TheBlurIsTheEasedValueWithoutItsFraction) {
  constexpr fw::Rect kIconButton{40, 40, 40, 40};
  auto& button = window->Add<OmbrixButtonIcon>("icon", kIconButton.left, kIconButton.top, kIconButton.width,
                                               kIconButton.height);
  const fw::Picture icon = controls_env::Solid(20, 10, fw::ColorFromHex(0x000000));  // drawn 40 x 20 at y 10
  button.SetIcon(icon);
  Show();
  const FittedPicture fitted = FitPicture(icon, 40, 40, 1);
  auto reference = [&](int blur) {
    fw::Picture picture = fw::Picture::ForScale(40, 40, 1);
    fw::Graphics& g = picture.GetGraphics();
    g.SetDrawingColor(kBackground);
    g.FillRectangle(0, 0, 40, 40);
    PaintThroughMask(g, *window, GlowingControl::kRed, blur,
                     [&](fw::Graphics& mask) { DrawFitted(mask, fitted, 0, 10); });
    return picture;
  };
  // Summed difference of the column above the icon, in a window render (at
  // the button's place) or a reference (at its origin), from a reference.
  auto distance = [&](const fw::Picture& picture, const fw::Picture& ref) {
    const bool render = picture.Width() > ref.Width();
    const int left = render ? kIconButton.left : 0, top = render ? kIconButton.top : 0;
    int sum = 0;
    for (int y = 0; y < 10; ++y) sum += std::abs(picture.Pixel(left + 20, top + y).green - ref.Pixel(20, y).green);
    return sum;
  };
  start = Now();
  button.SetIsPulsing(true);
  int telling = 0;  // comparisons where a neighbouring blur looks different
  for (int64_t ms : kGlowSamples) {
    RunTo(ms);
    const fw::Picture render = Render();
    const int blur = GlowAmount(ms);
    const fw::Picture expected = reference(blur);
    const int exact = distance(render, expected);
    EXPECT_LE(exact, 3) << "at " << ms << " ms, blur " << blur;
    for (int other : {blur - 1, blur + 1}) {
      if (other < 0 || other > 10) continue;
      const fw::Picture neighbour = reference(other);
      if (distance(expected, neighbour) <= 6) continue;
      ++telling;
      EXPECT_GT(distance(render, neighbour), exact) << "at " << ms << " ms, blur " << other;
    }
  }
  EXPECT_GE(telling, 6);
}

}  // namespace
}  // namespace TavrelUI
