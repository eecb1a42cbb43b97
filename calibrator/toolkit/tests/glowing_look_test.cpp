// The one colour of the help button, icon button and button with icon in
// each state, with and without a custom colour, and their closing while
// pulsing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "toolkit/help_button.h"
#include "toolkit/icon_buttons.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

enum class Kind { HelpButton, IconButton, ButtonWithIcon };
// DisabledHover is kept apart from Disabled to show that the pointer changes nothing on a disabled
// control.
enum class State { Normal, Hover, Disabled, DisabledHover };

struct ColourCase {
  const char* name;
  Kind kind;
  State state;
  // The help button's branch never reads this, and its rows in the table leave it false.
  bool custom;  // HasCustomColor / HasForegroundColor with #2060C0
  fw::Color expected;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

constexpr int kLeft = 40, kTop = 40;
constexpr fw::Color kCustom = fw::ColorFromHex(0x2060C0);

class GlowingColour : public controls_env::ControlsTest, public ::testing::WithParamInterface<ColourCase> {};

// Builds the control of the case, brings it into its state and reads one pixel in the middle of
// the icon. The icon is solid, so that pixel holds the state colour without smoothing from an
// edge.
TEST_P(GlowingColour, TheIconShowsTheStateColour) {
  const ColourCase& c = GetParam();
  const fw::Picture icon = controls_env::Solid(18, 18, fw::ColorFromHex(0x000000));
  // The common base lets the steps after the switch set the icon and the enabled state in one
  // place for all kinds.
  GlowingControl* control = nullptr;
  int iconX = 0;  // a point inside the drawn icon, in the control
  switch (c.kind) {
    case Kind::HelpButton: {
      auto& help = window->Add<OmbrixButtonHelp>("control", kLeft, kTop, 100, 38);
      help.SetText("Help");
      control = &help;
      // The icon's box starts at 4 and is 18 wide, so its middle is 4 + 9 = 13.
      iconX = 13;
      break;
    }
    case Kind::IconButton: {
      auto& button = window->Add<OmbrixButtonIcon>("control", kLeft, kTop, 38, 38);
      if (c.custom) {
        button.SetForegroundColor(kCustom);
        button.SetHasForegroundColor(true);
      }
      control = &button;
      // Half of the 38-point width, as the icon is centred.
      iconX = 19;
      break;
    }
    case Kind::ButtonWithIcon: {
      auto& button = window->Add<OmbrixButtonWithIcon>("control", kLeft, kTop, 100, 38);
      button.SetText("Save");
      if (c.custom) {
        button.SetTextColor(kCustom);
        button.SetHasCustomColor(true);
      }
      control = &button;
      iconX = 100 - 9;  // flush right
      break;
    }
  }
  control->SetIcon(icon);
  Show();
  // Disabled before the pointer arrives, so the DisabledHover case tests a control that is entered
  // while already disabled. In the plain Disabled case the pointer stays in the window corner
  // where Show left it.
  if (c.state == State::Disabled || c.state == State::DisabledHover) control->SetEnabled(false);
  // The pointer goes to the very point that is read next, 19 being half of the height of 38.
  if (c.state == State::Hover || c.state == State::DisabledHover) fw::testing::MouseMoveTo(*control, iconX, 19);
  // Compared as text, so a failure shows both colours in a readable form.
  EXPECT_EQ(Hex(At(kLeft + iconX, kTop + 19)), Hex(c.expected));
}

constexpr fw::Color kRed = fw::ColorFromHex(0xD7172F), kDark = fw::ColorFromHex(0xA61321),
                    kGrey = fw::ColorFromHex(0x53565A);

// Without a custom colour the three kinds share one scheme: red, darker under the pointer, grey
// when disabled, with grey winning over the pointer. A custom colour replaces all of it, so the
// custom rows expect kCustom under the pointer and when disabled too.
INSTANTIATE_TEST_SUITE_P(
    Table, GlowingColour,
    ::testing::Values(ColourCase{"help_normal", Kind::HelpButton, State::Normal, false, kRed},
                      ColourCase{"help_hover", Kind::HelpButton, State::Hover, false, kDark},
                      ColourCase{"help_disabled", Kind::HelpButton, State::Disabled, false, kGrey},
                      ColourCase{"help_disabled_under_the_pointer", Kind::HelpButton, State::DisabledHover, false,
                                 kGrey},
                      ColourCase{"icon_button_normal", Kind::IconButton, State::Normal, false, kRed},
                      ColourCase{"icon_button_hover", Kind::IconButton, State::Hover, false, kDark},
                      ColourCase{"icon_button_disabled", Kind::IconButton, State::Disabled, false, kGrey},
                      ColourCase{"icon_button_custom_normal", Kind::IconButton, State::Normal, true, kCustom},
                      ColourCase{"icon_button_custom_hover", Kind::IconButton, State::Hover, true, kCustom},
                      ColourCase{"icon_button_custom_disabled", Kind::IconButton, State::Disabled, true, kCustom},
                      ColourCase{"with_icon_normal", Kind::ButtonWithIcon, State::Normal, false, kRed},
                      ColourCase{"with_icon_hover", Kind::ButtonWithIcon, State::Hover, false, kDark},
                      ColourCase{"with_icon_disabled", Kind::ButtonWithIcon, State::Disabled, false, kGrey},
                      ColourCase{"with_icon_custom_hover", Kind::ButtonWithIcon, State::Hover, true, kCustom},
                      ColourCase{"with_icon_custom_disabled", Kind::ButtonWithIcon, State::Disabled, true,
                                 kCustom}),
    [](const auto& info) { return std::string(info.param.name); });

class GlowingLife : public controls_env::ControlsTest {};

TEST_F(GlowingLife, NothingIsDrawnWithoutCaptionAndIcon) {
  window->Add<OmbrixButtonWithIcon>("with", kLeft, kTop, 100, 38);
  window->Add<OmbrixButtonIcon>("icon", kLeft, kTop + 50, 38, 38);
  Show();
  const fw::Picture picture = Render();
  // These rows run through the middle of each control: 19 in the first, and 50 + 19 = 69 in the
  // second. The sum has to be exactly 0, so even a faint trace of red fails.
  for (int y : {kTop + 19, kTop + 69})
    EXPECT_EQ(controls_env::RowInk(picture, y, kLeft, kLeft + 100, fw::ColorFromHex(0xF5F5F5), kRed).length, 0);
}

// Starts both pulses, closes the window in the middle of them and checks what each control
// reported at that moment.
TEST_F(GlowingLife, ClosingWhilePulsingRaisesClosingFirstAndStopsThePulse) {
  auto& help = window->Add<OmbrixButtonHelp>("help", kLeft, kTop, 100, 38);
  help.SetIcon(controls_env::Solid(18, 18, fw::ColorFromHex(0x000000)));
  help.SetText("Help");
  auto& button = window->Add<OmbrixButtonWithIcon>("with", kLeft, kTop + 50, 100, 38);
  button.SetText("Save");
  Show();
  std::vector<std::string> closed;
  // The text records whether the pulse was still on when the event came, so a pulse stopped before
  // the event would leave out ", pulsing".
  help.onClosing = [&] { closed.push_back(help.IsPulsing() ? "help, pulsing" : "help"); };
  button.onClosing = [&] { closed.push_back(button.IsPulsing() ? "with icon, pulsing" : "with icon"); };
  help.SetIsPulsing(true);
  button.SetIsPulsing(true);
  // Some of the pulse has to run first, so that the window closes with it under way.
  RunFor(300);
  window->Close();
  // Time goes on well after the closing, so anything still running has the chance to act.
  RunFor(2000);
  // An exact list: one closing for each control, in the order they were added, and no second one
  // during the two seconds.
  EXPECT_EQ(closed, (std::vector<std::string>{"help, pulsing", "with icon, pulsing"}));
}

}  // namespace
}  // namespace TavrelUI
