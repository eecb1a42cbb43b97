// The push button's look: its state table probed in whole-window renders
// reached through the real mouse path, and its one-line centred caption.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "graffiti/colors.h"
#include "toolkit/button.h"

namespace TavrelUI {
namespace {

using controls_env::Farthest;
using toolkit_env::Hex;
using Types = OmbrixButton::Types;

// The states the look test puts a button into before it compares pixels with the table. Disabled
// is set by a call, Hover by moving the mouse over the button, and Pressed by that same move
// followed by a press, so a pressed button is a hovered one too.
enum class State { Normal, Hover, Pressed, Disabled };

// One row of the table: a type and a state, and the colours expected from them. An empty outline
// is itself an expectation, namely that the edge shows the fill.
struct LookCase {
  const char* name;
  Types type;
  State state;
  fw::Color fill, caption;
  std::optional<fw::Color> outline;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

constexpr fw::Rect kButton{40, 30, 140, 38};

class ButtonLook : public controls_env::ControlsTest, public ::testing::WithParamInterface<LookCase> {};

// No glyph position is needed to find the caption's colour. The fill is read near the corner, and
// the inner pixel farthest from it is taken as the caption, since antialiased edges lie somewhere
// between the two.
TEST_P(ButtonLook, FillCaptionAndOutlineFollowTheStateTable) {
  const LookCase& c = GetParam();
  auto& button = window->Add<OmbrixButton>("button", kButton.left, kButton.top, kButton.width, kButton.height);
  button.SetType(c.type);
  Show();
  // The state is changed after Show, so the button has to redraw itself from its normal look.
  if (c.state == State::Disabled) button.SetEnabled(false);
  if (c.state == State::Hover || c.state == State::Pressed) fw::testing::MouseMoveTo(button, 4, 4);
  if (c.state == State::Pressed) fw::testing::MousePress(button, 4, 4);

  const fw::Picture picture = Render();
  const fw::Color fill = picture.Pixel(kButton.left + 4, kButton.top + 4);
  EXPECT_EQ(Hex(fill), Hex(c.fill));
  // Leaves out a border of two points, giving {42, 32, 136, 34}. Otherwise the outline could be
  // picked as the farthest colour and pass for the caption.
  const fw::Rect inner{kButton.left + 2, kButton.top + 2, kButton.width - 4, kButton.height - 4};
  EXPECT_EQ(Hex(Farthest(picture, inner, fill)), Hex(c.caption));
  if (c.outline) {
    EXPECT_EQ(Hex(picture.Pixel(kButton.left, kButton.top + 19)), Hex(*c.outline));
    // Right() and Bottom() are one past the last pixel: the button's last column is 40 + 140 - 1 =
    // 179.
    EXPECT_EQ(Hex(picture.Pixel(kButton.Right() - 1, kButton.top + 19)), Hex(*c.outline));
    EXPECT_EQ(Hex(picture.Pixel(kButton.left + 70, kButton.Bottom() - 1)), Hex(*c.outline));
  } else {
    EXPECT_EQ(Hex(picture.Pixel(kButton.left, kButton.top + 19)), Hex(c.fill)) << "no outline";
  }
  // Ends the press the test began, so the mouse isn't left held down for the next case.
  if (c.state == State::Pressed) fw::testing::MouseRelease(button, 4, 4);
}

constexpr fw::Color kRed = fw::ColorFromHex(0xD7172F), kGrey = fw::ColorFromHex(0x97999B),
                    kWhite = fw::ColorFromHex(0xFEFEFE), kDisabledFill = fw::ColorFromHex(0x53565A),
                    kDisabledCaption = fw::ColorFromHex(0xC8C9C7);
// The pressed fills are derived from the normal ones with Darken, so a change to a base colour
// carries over to its pressed case without a new literal.
const fw::Color kRedPressed = graffiti::GraffitiColors::Darken(kRed, 10);
const fw::Color kGreyPressed = graffiti::GraffitiColors::Darken(kGrey, 10);
const fw::Color kWhitePressed = graffiti::GraffitiColors::Darken(kWhite, 10);

// In the outlined type the state moves the fill while caption and outline stay red, until
// disabling turns both grey. Its hover fill is a single level per channel from its normal one
// (0xFF against 0xFE), which only the exact comparison can tell apart. The names become part of
// the test names, so they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonLook,
    ::testing::Values(
        LookCase{"red_normal", Types::RedFill, State::Normal, kRed, kWhite, {}},
        LookCase{"red_hover", Types::RedFill, State::Hover, fw::ColorFromHex(0xF03048), kWhite, {}},
        LookCase{"red_pressed", Types::RedFill, State::Pressed, kRedPressed, kWhite, {}},
        LookCase{"red_disabled", Types::RedFill, State::Disabled, kDisabledFill, kDisabledCaption, {}},
        LookCase{"grey_normal", Types::GreyFill, State::Normal, kGrey, kWhite, {}},
        LookCase{"grey_hover", Types::GreyFill, State::Hover, fw::ColorFromHex(0xB0B2B4), kWhite, {}},
        LookCase{"grey_pressed", Types::GreyFill, State::Pressed, kGreyPressed, kWhite, {}},
        LookCase{"grey_disabled", Types::GreyFill, State::Disabled, kDisabledFill, kDisabledCaption, {}},
        LookCase{"outlined_normal", Types::Outlined, State::Normal, kWhite, kRed, kRed},
        LookCase{"outlined_hover", Types::Outlined, State::Hover, fw::ColorFromHex(0xFFFFFF), kRed, kRed},
        LookCase{"outlined_pressed", Types::Outlined, State::Pressed, kWhitePressed, kRed, kRed},
        LookCase{"outlined_disabled", Types::Outlined, State::Disabled, kWhite, kDisabledCaption,
                 kDisabledCaption}),
    [](const auto& info) { return std::string(info.param.name); });

class ButtonCaption : public controls_env::ControlsTest {
 protected:
  // Without a text SetText isn't called at all, which leaves the caption a new button starts with;
  // an empty string would be assigned like any other.
  OmbrixButton& Place(const std::optional<std::string>& text) {
    auto& button = window->Add<OmbrixButton>("button", kButton.left, kButton.top, kButton.width, kButton.height);
    if (text) button.SetText(*text);
    Show();
    return button;
  }
  // Looks for caption ink in a single row across the button's width. A row with none is recognised
  // by a negative `first`.
  controls_env::Ink Row(const fw::Picture& picture, int y) const {
    return controls_env::RowInk(picture, y, kButton.left, kButton.Right(), kRed, kWhite);
  }
  // The caption's ink over all rows of the button.
  controls_env::Ink Columns(const fw::Picture& picture) const {
    return controls_env::ColumnsWithInk(picture, kButton, kRed, kWhite);
  }
};

TEST_F(ButtonCaption, ANewButtonSaysUntitledInRedCentred) {
  auto& button = Place(std::nullopt);
  EXPECT_EQ(button.Text(), "Untitled");
  EXPECT_EQ(button.Type(), Types::RedFill);
  EXPECT_FALSE(button.IsPulsing());
  const auto ink = Columns(Render());
  // Stops here if no caption was found, as the middle worked out from a negative column would mean
  // nothing.
  ASSERT_GE(ink.first, 0);
  // `last` is the last column with ink, so one is added to get the right edge. Ink from 80 to 139
  // gives (80 + 139 + 1) / 2 = 110, exactly the button's middle at 40 + 70.
  const double middle = (ink.first + ink.last + 1) / 2.0;
  EXPECT_NEAR(middle, kButton.left + kButton.width / 2.0, 2.0);
}

TEST_F(ButtonCaption, ALongCaptionIsCentredOnOneLineAndCutAtBothEdges) {
  Place("Calibrate another display with these settings");
  const fw::Picture picture = Render();
  const auto ink = Columns(picture);
  // The ink must begin by column 43 and reach at least column 176. The few columns of slack allow
  // for a gap between letters falling on the cut.
  EXPECT_LE(ink.first, kButton.left + 3) << "runs out at the left edge";
  EXPECT_GE(ink.last, kButton.Right() - 4) << "and at the right edge";
  // All of it on one line around the middle (a wrapped caption would reach
  // the top and bottom rows), and nothing of it beside the button.
  for (int y : {kButton.top + 2, kButton.top + 6, kButton.Bottom() - 6, kButton.Bottom() - 2})
    EXPECT_LT(Row(picture, y).first, 0) << "ink in row " << y;
  // Looks two columns past the last one of the button, where just the window's background may be.
  // The limit of half coverage tolerates small deviations but not a letter running on.
  for (int y = kButton.top; y < kButton.Bottom(); ++y) {
    const fw::Color outside = picture.Pixel(kButton.Right() + 1, y);
    EXPECT_LT(controls_env::Coverage(outside, fw::ColorFromHex(0xF5F5F5), kWhite), 0.5) << "row " << y;
  }
}

}  // namespace
}  // namespace TavrelUI
