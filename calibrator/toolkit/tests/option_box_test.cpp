// The option box: the order of ValueChanged events in a group, the arrow
// keys' focus moves, the user's toggle through the real event path, and the
// box's geometry and disabled look at scale factors 1, 1.5 and 2.
#include "toolkit/option_box.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "toolkit/containers.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;
using Types = OmbrixOptionBox::Types;

// Three boxes a, b, c in a row; every ValueChanged appends the box's name
// to `log`.
class BoxWindow : public OmbrixWindow {
 public:
  // The boxes stand at tops 20, 50 and 80, each 22 high, with their left edge at 20. The drawing
  // tests count on these places when they probe window pixels such as (20 + x, 50 + y). Each
  // handler captures its index by value, so it still names its own box after the loop. Names are
  // joined by single spaces, which makes "b a" an exact record of who reported first.
  BoxWindow() {
    SetBounds(fw::Rect{40, 40, 400, 200});
    for (int i = 0; i < 3; ++i) {
      boxes[i] = &Add<OmbrixOptionBox>(std::string(1, static_cast<char>('a' + i)), 20, 20 + 30 * i, 200, 22);
      boxes[i]->onValueChanged = [this, i] { log += (log.empty() ? "" : " ") + boxes[i]->Name(); };
    }
  }
  // One digit for each box in the order a, b, c, the same form as the `initial` and `values`
  // strings of the cases: "110" means a and b are checked.
  std::string Values() const {
    std::string v;
    for (auto* b : boxes) v += b->Value() ? '1' : '0';
    return v;
  }
  std::array<OmbrixOptionBox*, 3> boxes{};
  std::string log;
};

class OptionBox : public toolkit_env::ToolkitTest {
 protected:
  // The window is shown and settled before each test body, because the clicks, the focus moves and
  // the pixel probes all work on a window that is up.
  void SetUp() override {
    ToolkitTest::SetUp();
    window = fw::NewWindow<BoxWindow>();
    toolkit_env::ShowAndSettle(*window);
  }
  std::shared_ptr<BoxWindow> window;
};

struct OrderCase {
  const char* name;
  Types type;
  std::array<const char*, 3> groups;
  const char* initial;  // values of a, b, c
  const char* locked;   // LockUpdate of a, b, c
  const char* log;      // after a click on a
  const char* values;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure, instead of the bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class OptionBoxOrder : public OptionBox, public ::testing::WithParamInterface<OrderCase> {};

// Sets up type, group, value and lock for each box, then clicks a once. The values have to come
// after type and group, so that they are assigned under the rules the case is about. Each initial
// string checks at most one box of a group of named boxes, so the setup itself unchecks nothing.
TEST_P(OptionBoxOrder, AClickOnTheFirstBox) {
  const OrderCase& c = GetParam();
  for (int i = 0; i < 3; ++i) {
    auto* box = window->boxes[i];
    box->SetType(c.type);
    box->SetGroupName(c.groups[i]);
    box->SetValue(c.initial[i] == '1');
    box->SetLockUpdate(c.locked[i] == '1');
  }
  // The assignments above may have reported too; only what the click causes is compared.
  window->log.clear();
  // Column 100 lies well right of the 22 point square, so the click lands on the label's side of
  // the box, which toggles it as well. Row 11 is the middle of the 22 rows.
  fw::testing::Click(*window->boxes[0], 100, 11);
  EXPECT_EQ(window->log, c.log);
  EXPECT_EQ(window->Values(), c.values);
}

// Example, "other_group_untouched": a and c share G, b is in H, and b and c start checked. The
// click unchecks c, then checks a, giving the log "c a" and the values "110". A locked box still
// changes its value and only its report is missing: with a locked the log is "b", with b locked it
// is "a", and both end at "100". A shared group makes checkboxes exclusive too, but a checked
// checkbox can be clicked off, which a checked radio box cannot. An empty group name groups
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionBoxOrder,
    ::testing::Values(
        // The sibling that was checked reports first, the third stays silent;
        // group names compare without regard to case.
        OrderCase{"sibling_first", Types::Radio, {"Main", "main", "MAIN"}, "010", "000", "b a", "100"},
        OrderCase{"case_beyond_ascii", Types::Radio, {"Écran", "écran", "ÉCRAN"}, "001", "000", "c a", "100"},
        OrderCase{"checked_radio_stays", Types::Radio, {"G", "G", "G"}, "100", "000", "", "100"},
        OrderCase{"checked_checkbox_unchecks", Types::Checkbox, {"G", "G", "G"}, "100", "000", "a", "000"},
        OrderCase{"locked_box", Types::Radio, {"G", "G", "G"}, "010", "100", "b", "100"},
        OrderCase{"locked_sibling", Types::Radio, {"G", "G", "G"}, "010", "010", "a", "100"},
        OrderCase{"radio_without_group", Types::Radio, {"", "", ""}, "010", "000", "a", "110"},
        OrderCase{"radio_alone_in_group", Types::Radio, {"G", "H", "K"}, "011", "000", "a", "111"},
        OrderCase{"checkboxes_share_group", Types::Checkbox, {"G", "G", "G"}, "001", "000", "c a", "100"},
        OrderCase{"other_group_untouched", Types::Radio, {"G", "H", "G"}, "011", "000", "c a", "110"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three paths must stay silent on a checked box: assigning the value it has, changing its type,
// and clicking it once it is a radio box.
TEST_F(OptionBox, SettingTheCurrentValueDoesNothing) {
  auto* a = window->boxes[0];
  a->SetValue(true);
  window->log.clear();
  a->SetValue(true);
  a->SetType(Types::Radio);
  fw::testing::Click(*a);
  EXPECT_EQ(window->log, "");
}

// A group is bounded by the parent as well as by the name. Three boxes named into "compare" are
// checked together, one in each panel and one in the window, and a click in the first panel may
// uncheck only its own sibling.
TEST_F(OptionBox, TwoContainersKeepTwoGroups) {
  std::array<OmbrixOptionBox*, 4> boxes{};
  for (int p = 0; p < 2; ++p) {
    auto& panel = window->Add<OmbrixContainer>("panel", 230, 20 + 80 * p, 160, 70);
    for (int i = 0; i < 2; ++i) {
      auto& box = panel.Add<OmbrixOptionBox>("box", 0, 30 * i, 160, 22);
      box.SetType(Types::Radio);
      box.SetGroupName("compare");
      // Indices 0 and 1 are the first panel's boxes, 2 and 3 the second panel's.
      boxes[2 * p + i] = &box;
    }
  }
  // The window's own boxes share the name too.
  window->boxes[0]->SetGroupName("compare");
  window->boxes[0]->SetValue(true);
  boxes[0]->SetValue(true);
  boxes[2]->SetValue(true);
  // The panels were added after the window had been shown, so it is settled again before the click
  // needs their places.
  toolkit_env::ShowAndSettle(*window);
  fw::testing::Click(*boxes[1]);
  EXPECT_FALSE(boxes[0]->Value());
  EXPECT_TRUE(boxes[1]->Value());
  EXPECT_TRUE(boxes[2]->Value()) << "the other container's group";
  EXPECT_TRUE(window->boxes[0]->Value()) << "the window's group";
}

TEST_F(OptionBox, PressOnTheBoxReleaseOutsideStillToggles) {
  auto* a = window->boxes[0];
  fw::testing::MousePress(*a, 5, 11);
  // The point is relative to box a, 200 by 22 in size, so (350, 150) is outside it in both
  // directions while still inside the window. The single "a" in the log shows that the press and
  // the release together make one change.
  fw::testing::MouseRelease(*a, 350, 150);
  EXPECT_TRUE(a->Value());
  EXPECT_EQ(window->log, "a");
}

// Calls the box's own handlers, as they would run if input reached a
// disabled box.
class ProbedBox : public OmbrixOptionBox {
 public:
  void Release() { Event_MouseUp(5, 5); }
  bool Press() { return Event_MouseDown(5, 5); }
  bool KeyDown(const std::string& key) { return Event_KeyDown(key); }
  void KeyUp(const std::string& key) { Event_KeyUp(key); }
};

// Neither a mouse nor a key pair may toggle the disabled box, and its down handlers answer false,
// meaning the input was not taken. Enabling it then shows that the same calls do work. Return is
// refused even while Space is down, and does not spoil the toggle that Space brings.
TEST_F(OptionBox, ADisabledBoxIgnoresInputThatReachesIt) {
  auto& box = window->Add<ProbedBox>("probed", 230, 20, 150, 22);
  box.SetEnabled(false);
  EXPECT_FALSE(box.Press());
  box.Release();
  EXPECT_FALSE(box.KeyDown(" "));
  box.KeyUp(" ");
  EXPECT_FALSE(box.Value());
  box.SetEnabled(true);
  EXPECT_TRUE(box.KeyDown(" "));
  EXPECT_FALSE(box.KeyDown("\r"));
  box.KeyUp(" ");
  EXPECT_TRUE(box.Value());
}

// `from` and `focusAfter` are indices into the window's boxes. Equal numbers mean that the key
// must leave the focus where it is.
struct ArrowCase {
  const char* name;
  int from;
  const char* key;
  int focusAfter;
  const char* neighbour;  // the middle box: "" as the others, "disabled", "hidden", "checkbox"
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class OptionBoxArrows : public OptionBox, public ::testing::WithParamInterface<ArrowCase> {};

// Moving the focus must neither check the box it reaches nor report anything, so the values stay
// "100" in every case, with a as the checked box.
TEST_P(OptionBoxArrows, MoveTheFocusOnly) {
  const ArrowCase& c = GetParam();
  for (auto* box : window->boxes) {
    box->SetType(Types::Radio);
    box->SetGroupName("DisplayType");
  }
  window->boxes[0]->SetValue(true);
  // The middle box is the neighbour of both ends, so changing it alone serves cases that start at
  // either side. It is changed after the group is set up, and a stays checked.
  auto* middle = window->boxes[1];
  if (std::string(c.neighbour) == "disabled") middle->SetEnabled(false);
  if (std::string(c.neighbour) == "hidden") middle->SetVisible(false);
  if (std::string(c.neighbour) == "checkbox") middle->SetType(Types::Checkbox);
  window->log.clear();
  window->boxes[c.from]->SetFocus();
  fw::testing::ProcessEvents();
  // Without this check, the cases that expect no move could be judged from a wrong starting point.
  ASSERT_TRUE(window->boxes[c.from]->HasFocus());
  fw::testing::PressKey(*window, c.key);
  fw::testing::ProcessEvents();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(window->boxes[i]->HasFocus(), i == c.focusAfter) << "box " << i;
  EXPECT_EQ(window->log, "");
  EXPECT_EQ(window->Values(), "100");
}

// Left and up go one box back, right and down one forward, without wrapping: "first_left" stays at
// 0 and "last_right" at 2. In "onto_hidden" the focus stays on 2 and does not skip to 0. A
// checkbox in the same group is still a stop for the arrows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionBoxArrows,
    ::testing::Values(ArrowCase{"first_left", 0, "\x1c", 0, ""}, ArrowCase{"first_up", 0, "\x1e", 0, ""},
                      ArrowCase{"first_right", 0, "\x1d", 1, ""}, ArrowCase{"middle_down", 1, "\x1f", 2, ""},
                      ArrowCase{"last_right", 2, "\x1d", 2, ""}, ArrowCase{"last_down", 2, "\x1f", 2, ""},
                      ArrowCase{"last_up", 2, "\x1e", 1, ""}, ArrowCase{"onto_other_type", 0, "\x1d", 1, "checkbox"},
                      // The disabled or hidden neighbour is asked and cannot take
                      // the focus; the box after it is not.
                      ArrowCase{"onto_disabled", 0, "\x1d", 0, "disabled"},
                      ArrowCase{"onto_hidden", 2, "\x1c", 2, "hidden"}),
    [](const auto& info) { return std::string(info.param.name); });

// The box keeps its default type here, which allows unchecking. The second Space therefore clears
// it, and both changes are reported.
TEST_F(OptionBox, SpaceTogglesTheFocusedBox) {
  auto* b = window->boxes[1];
  b->SetFocus();
  fw::testing::ProcessEvents();
  fw::testing::PressKey(*window, " ");
  EXPECT_TRUE(b->Value());
  fw::testing::PressKey(*window, " ");
  EXPECT_FALSE(b->Value());
  EXPECT_EQ(window->log, "b b");
}

// --- drawing ---------------------------------------------------------------------------

struct ScaleCase {
  // `windowLeft` puts the window on the display that has the wanted scale, and `box` is the
  // expected side of the square in points.
  const char* name;
  int windowLeft;
  double scale;
  double box;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class OptionBoxGeometry : public OptionBox, public ::testing::WithParamInterface<ScaleCase> {};

// The control drawn on its own (transparency 0 is opaque): along the middle
// row the opaque box, then a transparent gap up to the label's first ink.
TEST_P(OptionBoxGeometry, BoxSizeAndLabelPlace) {
  const ScaleCase& c = GetParam();
  window->SetLeft(c.windowLeft);
  toolkit_env::ShowAndSettle(*window);
  // Stops here if the move did not bring the window to the intended display, as every measurement
  // below divides by this scale.
  ASSERT_DOUBLE_EQ(window->ScaleFactor(), c.scale);
  auto* a = window->boxes[0];
  // Without its own background the control leaves the gap between box and label transparent, and
  // the scan depends on finding that gap.
  a->SetTransparent(true);
  a->SetText("Hello");
  fw::testing::ProcessEvents();
  fw::Picture picture = window->BitmapForCaching(a->Width(), a->Height());
  a->DrawInto(picture.GetGraphics(), 0, 0);
  const int row = picture.Height() / 2;
  // Counts the opaque pixels from the left edge. A pixel at the square's soft edge belongs to the
  // box when it is more than about half covered.
  int boxEnd = 0;
  while (boxEnd < picture.Width() && picture.Pixel(boxEnd, row).alpha < 128) ++boxEnd;
  const double boxPoints = boxEnd / c.scale;
  // The full width stands for "no ink found". It also ends the outer loop as soon as a column with
  // ink is met, and it fails the upper bound below if the label was not drawn.
  int labelInk = picture.Width();
  for (int x = boxEnd; x < picture.Width() && labelInk == picture.Width(); ++x)
    for (int y = 0; y < picture.Height(); ++y)
      if (picture.Pixel(x, y).alpha < 128) {
        labelInk = x;
        break;
      }
  // At scale 1.5 the expected 21 points are 31.5 pixels, so an end at pixel 31 (20.67 points) or
  // 32 (21.33) passes.
  EXPECT_NEAR(boxPoints, c.box, 0.5);
  // The label starts 4 points after the box. The extra 1.5 points leave room for the blank left of
  // the first letter: at scale 1 the ink may begin from 26 to 27.5.
  EXPECT_GE(labelInk / c.scale, c.box + 4 - 0.01);
  EXPECT_LE(labelInk / c.scale, c.box + 4 + 1.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionBoxGeometry,
                         ::testing::Values(ScaleCase{"scale_1", 40, 1, 22}, ScaleCase{"scale_1_5", 2600, 1.5, 21},
                                           ScaleCase{"scale_2", 1320, 2, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

// Disabling greys the fill but not the mark. The radio box is the second one, at top 50, so its
// dot is probed at (11, 11) of that box and its fill at (11, 3), above the dot.
TEST_F(OptionBox, DisabledCheckedMarksStayLight) {
  auto* check = window->boxes[0];
  auto* radio = window->boxes[1];
  radio->SetType(Types::Radio);
  for (auto* box : {check, radio}) {
    box->SetValue(true);
    box->SetEnabled(false);
  }
  fw::testing::ProcessEvents();
  // The check mark's long stroke passes (12.8, 11) of the box.
  bool markLight = false;
  // Searches a 3 by 3 patch, because smoothing at the stroke's edge could tint any single pixel;
  // one pixel in the full mark colour is enough.
  for (int x = 12; x <= 14; ++x)
    for (int y = 10; y <= 12; ++y)
      if (Hex(fw::testing::PixelAt(*window, 20 + x, 20 + y)) == "#FEFEFE") markLight = true;
  EXPECT_TRUE(markLight);
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 20 + 3, 20 + 4)), "#C8C9C7") << "disabled fill";
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 20 + 11, 50 + 11)), "#FEFEFE") << "the radio's dot";
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 20 + 11, 50 + 3)), "#C8C9C7");
}

// The point (3, 4) lies near the square's corner, clear of the check mark, so it shows the fill in
// both states.
TEST_F(OptionBox, CheckedAndUncheckedFills) {
  auto* a = window->boxes[0];
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 20 + 3, 20 + 4)), "#FEFEFE");
  a->SetValue(true);
  fw::testing::ProcessEvents();
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 20 + 3, 20 + 4)), "#D7172F");
}

}  // namespace
}  // namespace TavrelUI
