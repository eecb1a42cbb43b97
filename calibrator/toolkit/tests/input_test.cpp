// The input rules of the push button, the glowing controls and the link,
// through Qt's real mouse and key path: where a press counts, what a release
// away from the control does, double clicks, disabled controls, the cursor,
// and the push button's keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/cursor.h"
#include "fw/ui_testing.h"
#include "graffiti/colors.h"
#include "toolkit/button.h"
#include "toolkit/help_button.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/link.h"

namespace TavrelUI {
namespace {

using fw::MouseCursor;

struct Point {
  int x = 0, y = 0;
};

// What a test sees of one control: its events, and where to point at it.
struct Placed {
  fw::Control* control = nullptr;
  std::function<void()> press;  // Press()
  Point content;            // on the caption or icon
  std::optional<Point> beside;  // inside the control, outside its clickable region
  int pressed = 0, entered = 0, exited = 0;
};

enum class Kind { PushButton, HelpButton, ButtonWithIcon, IconButton, Link };

struct KindCase {
  const char* name;
  Kind kind;
  bool releaseAwayPresses;  // a press on it released away from it raises Pressed
  bool hasEnterExit;        // it raises MouseEnter and MouseExit
  bool handOnEntry;         // entering the enabled control shows the pointing hand at once
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

constexpr int kLeft = 40, kTop = 40;

class Input : public controls_env::ControlsTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Place(GetParam().kind);
    Show();
  }

  template <class T>
  T& Add(int width, int height) {
    auto& c = window->Add<T>("control", kLeft, kTop, width, height);
    placed.control = &c;
    placed.press = [&c] { c.Press(); };
    c.onPressed = [this] { ++placed.pressed; };
    c.onMouseEnter = [this] { ++placed.entered; };
    c.onMouseExit = [this] { ++placed.exited; };
    return c;
  }

  void Place(Kind kind) {
    const fw::Picture icon = controls_env::Solid(18, 18, fw::ColorFromHex(0x000000));
    switch (kind) {
      case Kind::PushButton:
        Add<OmbrixButton>(140, 38).SetText("Next");
        placed.content = {70, 19};
        break;
      case Kind::HelpButton: {
        auto& help = Add<OmbrixButtonHelp>(100, 38);
        help.SetIcon(icon);
        help.SetText("Help");
        placed.content = {10, 19};  // on the icon
        placed.beside = {95, 19};   // right of the caption and its 8 points
        break;
      }
      case Kind::ButtonWithIcon: {
        auto& button = Add<OmbrixButtonWithIcon>(140, 38);
        button.SetIcon(icon);
        button.SetText("Save");
        placed.content = {130, 19};
        break;
      }
      case Kind::IconButton:
        Add<OmbrixButtonIcon>(38, 38).SetIcon(icon);
        placed.content = {19, 19};
        break;
      case Kind::Link:
        Add<OmbrixLink>(200, 24).SetText("Learn more");
        placed.content = {5, 12};
        placed.beside = {190, 12};
        break;
    }
  }

  fw::Control& Control() { return *placed.control; }
  void ClickAt(Point p) { fw::testing::Click(Control(), p.x, p.y); }
  void Leave() { fw::testing::MoveMouse(*window, 560, 360); }

  Placed placed;
};

TEST_P(Input, AClickOnItPressesIt) {
  ClickAt(placed.content);
  EXPECT_EQ(placed.pressed, 1);
}

TEST_P(Input, AReleaseAwayFromItPressesOnlyTheButtonsWithIcons) {
  fw::testing::MousePress(Control(), placed.content.x, placed.content.y);
  fw::testing::MouseMoveTo(Control(), -30, 200);
  fw::testing::MouseRelease(Control(), -30, 200);
  EXPECT_EQ(placed.pressed, GetParam().releaseAwayPresses ? 1 : 0);
}

// The controls whose clickable region is smaller than their rectangle.
class RegionInput : public Input {};

TEST_P(RegionInput, APressBesideTheClickableRegionIsNotTaken) {
  ASSERT_TRUE(placed.beside.has_value());
  ClickAt(*placed.beside);
  fw::testing::MousePress(Control(), placed.beside->x, placed.beside->y);
  fw::testing::MouseMoveTo(Control(), placed.content.x, placed.content.y);
  fw::testing::MouseRelease(Control(), placed.content.x, placed.content.y);
  EXPECT_EQ(placed.pressed, 0);
  // Released beside it, a press on the region raises nothing either.
  fw::testing::MousePress(Control(), placed.content.x, placed.content.y);
  fw::testing::MouseMoveTo(Control(), placed.beside->x, placed.beside->y);
  fw::testing::MouseRelease(Control(), placed.beside->x, placed.beside->y);
  EXPECT_EQ(placed.pressed, 0);
}

TEST_P(Input, ADoubleClickPressesTwice) {
  fw::testing::DoubleClick(Control(), placed.content.x, placed.content.y);
  EXPECT_EQ(placed.pressed, 2);
}

TEST_P(Input, EnteringAndLeavingSetTheCursorAndRaiseTheEvents) {
  const Point entry = placed.beside.value_or(placed.content);
  fw::testing::MouseMoveTo(Control(), entry.x, entry.y);
  EXPECT_EQ(Control().Cursor(), GetParam().handOnEntry ? MouseCursor::FingerPointer : MouseCursor::Standard);
  fw::testing::MouseMoveTo(Control(), placed.content.x, placed.content.y);
  EXPECT_EQ(Control().Cursor(), MouseCursor::FingerPointer);
  if (placed.beside) {
    fw::testing::MouseMoveTo(Control(), placed.beside->x, placed.beside->y);
    EXPECT_EQ(Control().Cursor(), MouseCursor::FingerPointer) << "the hand stays while the pointer is over it";
  }
  Leave();
  EXPECT_EQ(Control().Cursor(), MouseCursor::Arrow);
  const int events = GetParam().hasEnterExit ? 1 : 0;
  EXPECT_EQ(placed.entered, events);
  EXPECT_EQ(placed.exited, events);
}

TEST_P(Input, ADisabledControlTakesNoClickAndKeepsTheCursorButPressStillRaises) {
  Control().SetEnabled(false);
  fw::testing::MouseMoveTo(Control(), placed.content.x, placed.content.y);
  EXPECT_EQ(Control().Cursor(), MouseCursor::Standard);
  EXPECT_EQ(placed.entered, 0);
  ClickAt(placed.content);
  EXPECT_EQ(placed.pressed, 0);
  Leave();
  EXPECT_EQ(Control().Cursor(), MouseCursor::Arrow);
  EXPECT_EQ(placed.exited, GetParam().hasEnterExit ? 1 : 0);
  placed.press();
  EXPECT_EQ(placed.pressed, 1);
}

TEST_P(Input, PressRaisesPressedAtOnce) {
  placed.press();
  placed.press();
  EXPECT_EQ(placed.pressed, 2);
}

const KindCase kHelpButton{"help_button", Kind::HelpButton, false, true, true};
const KindCase kLink{"link", Kind::Link, false, false, false};

INSTANTIATE_TEST_SUITE_P(Controls, Input,
                         ::testing::Values(KindCase{"push_button", Kind::PushButton, false, true, true}, kHelpButton,
                                           KindCase{"button_with_icon", Kind::ButtonWithIcon, true, true, true},
                                           KindCase{"icon_button", Kind::IconButton, true, true, true}, kLink),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Controls, RegionInput, ::testing::Values(kHelpButton, kLink),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the push button's own rules -----------------------------------------------------------

class PushButtonInput : public controls_env::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    button = &window->Add<OmbrixButton>("button", kLeft, kTop, 140, 38);
    button->onPressed = [this] { ++pressed; };
    Show();
  }
  fw::Color Fill() { return At(kLeft + 4, kTop + 4); }
  OmbrixButton* button = nullptr;
  int pressed = 0;
};

TEST_F(PushButtonInput, AReleaseAwayLeavesThePressSoTheButtonShowsPressedWhenThePointerComesBack) {
  fw::testing::MousePress(*button, 70, 19);
  EXPECT_EQ(toolkit_env::Hex(Fill()), toolkit_env::Hex(graffiti::GraffitiColors::Darken(OmbrixButton::kRed, 10)));
  fw::testing::MouseMoveTo(*button, 70, 200);
  EXPECT_EQ(toolkit_env::Hex(Fill()), "#D7172F") << "drawn like idle while the pointer is away";
  fw::testing::MouseRelease(*button, 70, 200);
  EXPECT_EQ(pressed, 0);
  fw::testing::MouseMoveTo(*button, 70, 19);
  EXPECT_EQ(toolkit_env::Hex(Fill()), toolkit_env::Hex(graffiti::GraffitiColors::Darken(OmbrixButton::kRed, 10)));
  fw::testing::Click(*button, 70, 19);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(toolkit_env::Hex(Fill()), "#F03048") << "hover once the click is over";
}

// A dialog over the window (a file dialog's Save) that a press of Return
// closes: the key's release then comes to the window under it, whose focused
// button never had that key pressed and is not pressed by it.
TEST_F(PushButtonInput, TheReleaseOfTheReturnThatClosedADialogAboveDoesNotPressTheFocusedButton) {
  button->SetFocus();
  const fw::testing::ClosedByReturn dialog = fw::testing::CloseADialogByReturnOver(*button);
  EXPECT_EQ(dialog.accepted, 1);
  EXPECT_FALSE(dialog.stillShown);
  EXPECT_EQ(pressed, 0) << "the release pressed the button under the dialog";
  // A Return of its own still presses it.
  fw::testing::PressKey(*window, "\r");
  EXPECT_EQ(pressed, 1);
}

// A window that records the keys that reach it.
class KeyWindow : public OmbrixWindow {
 public:
  std::vector<std::string> keys;

 protected:
  bool Event_KeyDown(const std::string& key) override {
    keys.push_back(key);
    return true;
  }
};

struct KeyCase {
  const char* name;
  std::string key;
  bool taken;    // used by the button on key down
  bool presses;  // raises Pressed on key up
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ButtonKeys : public PushButtonInput, public ::testing::WithParamInterface<KeyCase> {
 protected:
  std::shared_ptr<OmbrixWindow> MakeWindow() override { return fw::NewWindow<KeyWindow>(); }
  std::vector<std::string>& Keys() { return static_cast<KeyWindow&>(*window).keys; }
};

TEST_P(ButtonKeys, ReturnAndSpaceAreTakenAndPressOnKeyUpKeypadEnterOnlyPresses) {
  const KeyCase& c = GetParam();
  button->SetFocus();
  fw::testing::PressKey(*window, c.key);
  EXPECT_EQ(Keys().empty(), c.taken) << "reached the window: " << ::testing::PrintToString(Keys());
  EXPECT_EQ(pressed, c.presses ? 1 : 0);
}

TEST_P(ButtonKeys, ADisabledButtonTakesNoKey) {
  button->SetFocus();
  button->SetEnabled(false);
  fw::testing::PressKey(*window, GetParam().key);
  EXPECT_EQ(pressed, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonKeys,
                         ::testing::Values(KeyCase{"return_13", "\r", true, true}, KeyCase{"space_32", " ", true, true},
                                           KeyCase{"keypad_enter_3", "\x03", false, true},
                                           KeyCase{"escape_27", "\x1b", false, false},
                                           KeyCase{"letter", "a", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other controls take no keys at all.
class OtherKeys : public controls_env::ControlsTest {
 protected:
  std::shared_ptr<OmbrixWindow> MakeWindow() override { return fw::NewWindow<KeyWindow>(); }
};

TEST_F(OtherKeys, TheHelpButtonAndTheLinkIgnoreReturnAndSpace) {
  auto& help = window->Add<OmbrixButtonHelp>("help", 40, 40, 100, 38);
  help.SetIcon(controls_env::Solid(18, 18, fw::ColorFromHex(0x000000)));
  help.SetText("Help");
  auto& link = window->Add<OmbrixLink>("link", 40, 100, 200, 24);
  int pressed = 0;
  help.onPressed = link.onPressed = [&] { ++pressed; };
  Show();
  for (fw::Control* c : std::vector<fw::Control*>{&help, &link}) {
    c->SetFocus();
    fw::testing::PressKey(*window, "\r");
    fw::testing::PressKey(*window, " ");
  }
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(static_cast<KeyWindow&>(*window).keys.size(), 4u) << "each key went on to the window";
}

}  // namespace
}  // namespace TavrelUI
