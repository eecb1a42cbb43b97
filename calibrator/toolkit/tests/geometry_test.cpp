// Where the icon controls put their pictures and the button with icon its
// caption: one table of fitted, centred and aligned placements measured in
// whole-window renders, and the representation chosen at scale 2; and what
// the drawn controls do when the window's scale factor changes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "toolkit/breadcrumb.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/help_button.h"
#include "toolkit/icon.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/link.h"
#include "toolkit/modal.h"
#include "toolkit/option_box.h"
#include "toolkit/panel_selector.h"
#include "toolkit/progress_bar.h"
#include "toolkit/separator.h"
#include "toolkit/slider.h"
#include "toolkit/switch.h"
#include "toolkit/tab_bar.h"

namespace TavrelUI {
namespace {

using controls_env::ColumnInk;
using controls_env::RowInk;

// Selects the control class a table row builds and, with it, the ink to look for: the three
// buttons draw the picture's shape in their own red, while the plain icon keeps the picture's
// black.
enum class Kind { IconButton, ButtonWithIcon, HelpButton, Icon };

// Fractions are needed here: a fitted picture can be 4.5 points wide or start at 14.5.
struct Box {
  double x, y, width, height;
};

struct PlaceCase {
  // Also ends the name of the generated test, so it has to be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  Kind kind;
  int width, height;          // the control, in points
  int iconWidth, iconHeight;  // the picture, in pixels at scale 1
  // Read only for ButtonWithIcon; the other kinds leave it at kDefault.
  fw::TextAlignment alignment;
  Box drawn;  // where the picture lands, in the control's points
};
// gtest finds this overload by argument lookup and prints the name when a case fails, instead of
// the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

constexpr int kLeft = 40, kTop = 40;
// The window's own colour, against which ink is measured. If the window were painted differently,
// even its empty pixels would count as partly covered.
constexpr fw::Color kGround = fw::ColorFromHex(0xF5F5F5);
constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);

class Placement : public controls_env::ControlsTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, ThePictureIsFittedAndPlaced) {
  const PlaceCase& c = GetParam();
  // The picture is black on purpose: red ink in the render then proves that a button recoloured
  // it.
  const fw::Picture icon = controls_env::Solid(c.iconWidth, c.iconHeight, kBlack);
  fw::Color ink = GlowingControl::kRed;
  switch (c.kind) {
    case Kind::IconButton:
      window->Add<OmbrixButtonIcon>("control", kLeft, kTop, c.width, c.height).SetIcon(icon);
      break;
    case Kind::ButtonWithIcon: {
      auto& button = window->Add<OmbrixButtonWithIcon>("control", kLeft, kTop, c.width, c.height);
      button.SetIcon(icon);
      button.SetAlignment(c.alignment);
      break;
    }
    case Kind::HelpButton: {
      auto& help = window->Add<OmbrixButtonHelp>("control", kLeft, kTop, c.width, c.height);
      help.SetIcon(icon);
      help.SetText("Help");
      break;
    }
    case Kind::Icon:
      window->Add<OmbrixIcon>("control", kLeft, kTop, c.width, c.height).SetIcon(icon);
      ink = kBlack;
      break;
  }
  // The control is complete before the window is shown, so the first paint already has its picture
  // and alignment.
  Show();
  const fw::Picture picture = Render();
  // Measured through the middle of where the picture should be, within a
  // few points around it (the help button's caption follows its icon).
  const int row = kTop + static_cast<int>(c.drawn.y + c.drawn.height / 2);
  const int column = kLeft + static_cast<int>(c.drawn.x + c.drawn.width / 2);
  // Three points of margin let a misplaced picture show up, but never beyond the control itself.
  // For the help icon, at 4 and 18 wide, the row is read from 41 up to 65, which keeps most of the
  // caption out of the sum.
  const int from = kLeft + std::max(0, static_cast<int>(c.drawn.x) - 3);
  const int to = kLeft + std::min(c.width, static_cast<int>(c.drawn.x + c.drawn.width) + 3);
  const auto across = RowInk(picture, row, from, to, kGround, ink);
  const auto down = ColumnInk(picture, column, kTop, kTop + c.height, kGround, ink);
  // The length sums partial coverage, so a width of 4.5 can be checked although no single pixel
  // edge lies there. The tolerance leaves room for smoothing at the edges.
  EXPECT_NEAR(across.length, c.drawn.width, 0.35);
  EXPECT_NEAR(down.length, c.drawn.height, 0.35);
  // `first` is a whole pixel covered by more than half, so it can lie half a pixel from a
  // fractional start. The help icon starts at 14.5 and the first row that counts may be 15, which
  // is why the limit is just over 0.5.
  EXPECT_NEAR(across.first - kLeft, c.drawn.x, 0.51);
  EXPECT_NEAR(down.first - kTop, c.drawn.y, 0.51);
  // Nothing else on its row (the help button's caption aside).
  if (c.kind != Kind::HelpButton) {
    // The whole width of the control is read this time, so a second copy of the picture or a stray
    // mark outside the narrow span would make the sum too long.
    EXPECT_NEAR(RowInk(picture, row, kLeft, kLeft + c.width, kGround, ink).length, c.drawn.width, 0.35);
  }
}

constexpr auto kDefault = fw::TextAlignment::Default;

// The expected boxes follow from keeping the picture's proportions. 100 x 50 in 40 x 40 shrinks by
// 0.4 to 40 x 20 and is centred at y = (40 - 20) / 2 = 10; 10 x 10 in 30 x 20 doubles to 20 x 20
// at x = 5. In the button with icon, 10 x 40 fits a height of 18 by 0.45, so it is 4.5 wide. Flush
// right is 200 - 18 = 182, and the centred case is (200 - 18) / 2 = 91 plus 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        PlaceCase{"icon_button_square_icon_in_40x20", Kind::IconButton, 40, 20, 16, 16, kDefault, {10, 0, 20, 20}},
        PlaceCase{"icon_button_16px_enlarged_to_32pt", Kind::IconButton, 32, 32, 16, 16, kDefault, {0, 0, 32, 32}},
        PlaceCase{"with_icon_tall_narrow_10x40", Kind::ButtonWithIcon, 100, 38, 10, 40, fw::TextAlignment::Left,
                  {8, 10, 4.5, 18}},
        PlaceCase{"with_icon_only_left", Kind::ButtonWithIcon, 200, 38, 18, 18, fw::TextAlignment::Left,
                  {8, 10, 18, 18}},
        PlaceCase{"with_icon_only_default_flush_right", Kind::ButtonWithIcon, 200, 38, 18, 18, kDefault,
                  {182, 10, 18, 18}},
        PlaceCase{"with_icon_only_right", Kind::ButtonWithIcon, 200, 38, 18, 18, fw::TextAlignment::Right,
                  {182, 10, 18, 18}},
        PlaceCase{"with_icon_only_centre_4pt_right_of_centred", Kind::ButtonWithIcon, 200, 38, 18, 18,
                  fw::TextAlignment::Center, {95, 10, 18, 18}},
        PlaceCase{"help_icon_in_18pt_box_at_4", Kind::HelpButton, 100, 38, 36, 18, kDefault, {4, 14.5, 18, 9}},
        PlaceCase{"icon_100x50_in_40x40", Kind::Icon, 40, 40, 100, 50, kDefault, {0, 10, 40, 20}},
        PlaceCase{"icon_10x10_enlarged_in_30x20", Kind::Icon, 30, 20, 10, 10, kDefault, {5, 0, 20, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the caption of the button with icon ------------------------------------------------------

struct CaptionCase {
  const char* name;
  fw::TextAlignment alignment;
  double start;  // where the caption starts, as a fraction of the room it leaves (0 left, 1 right)
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class CaptionPlacement : public controls_env::ControlsTest, public ::testing::WithParamInterface<CaptionCase> {};

// No icon is set, so the caption is the only ink in the control and its outer columns tell where
// the text was put.
TEST_P(CaptionPlacement, ACaptionAloneIsAligned) {
  constexpr int kWidth = 200, kHeight = 38;
  auto& button = window->Add<OmbrixButtonWithIcon>("control", kLeft, kTop, kWidth, kHeight);
  button.SetText("Save");
  button.SetAlignment(GetParam().alignment);
  Show();
  // Has to use the font, size and weight the button draws with; otherwise the expected start and
  // end would both drift.
  const double captionWidth = controls_env::HelveticaWidth("Save", 12, true);
  // With a caption 30 wide the room is 170, so the starts would be 0, 85 and 170 for the fractions
  // 0, 0.5 and 1.
  const double x = GetParam().start * (kWidth - captionWidth);

  // ColumnsWithInk takes pixels, and the points given here match them because the window stands on
  // the first display, at scale 1.
  const auto ink = controls_env::ColumnsWithInk(Render(), fw::Rect{kLeft, kTop, kWidth, kHeight}, kGround,
                                                GlowingControl::kRed);
  const int first = ink.first, last = ink.last;
  // Without any ink `first` is -1 and the comparisons below would mean nothing, so the test stops
  // here.
  ASSERT_GE(first, 0);
  // The ink lies within the caption's advance, less its side bearings.
  EXPECT_GE(first - kLeft, x - 0.5);
  // The glyph may begin a little inside its advance, so the slack is larger inwards (2.5) than
  // outwards (0.5). The right edge below mirrors this.
  EXPECT_LE(first - kLeft, x + 2.5);
  // `last` is the index of a pixel, so its right edge is one further on.
  EXPECT_LE(last - kLeft + 1, x + captionWidth + 0.5);
  EXPECT_GE(last - kLeft + 1, x + captionWidth - 2.5);
}

INSTANTIATE_TEST_SUITE_P(Alignments, CaptionPlacement,
                         ::testing::Values(CaptionCase{"default_flush_right", fw::TextAlignment::Default, 1},
                                           CaptionCase{"left", fw::TextAlignment::Left, 0},
                                           CaptionCase{"centre", fw::TextAlignment::Center, 0.5},
                                           CaptionCase{"right", fw::TextAlignment::Right, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the representation for the display's scale -----------------------------------------------

// A picture of 16 x 16 points: all black at 1x; at 2x only its left half is
// black, the rest transparent. The icon carries its colours instead: red at
// 1x, green at 2x.
fw::Picture HalfAtTwice(fw::Color one, fw::Color two, bool halfAtTwo) {
  // Drawing takes points here, so a fill 8 wide covers 16 of the 32 pixel columns and leaves the
  // right half transparent.
  fw::Picture twice = fw::Picture::ForScale(16, 16, 2);
  twice.GetGraphics().SetDrawingColor(two);
  twice.GetGraphics().FillRectangle(0, 0, halfAtTwo ? 8 : 16, 16);
  // One picture now carries both sizes, and since they differ in colour or shape, a render tells
  // which of them was used.
  return fw::Picture::FromRepresentations({controls_env::Solid(16, 16, one), twice});
}

struct ScaleCase {
  const char* name;
  int windowLeft;  // on the first display (scale 1) or the second (scale 2)
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class Representation : public controls_env::ControlsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Representation, TheOneForTheWindowsScaleIsDrawn) {
  // Moved before the controls are added and shown, so they are painted at the scale of the display
  // the case names.
  window->SetBounds(fw::Rect{GetParam().windowLeft, 0, 400, 200});
  const bool twice = window->ScaleFactor() == 2;
  // Checks the set-up, not the toolkit: if the displays were laid out differently, the colours
  // below would be judged for the wrong scale.
  ASSERT_EQ(window->ScaleFactor(), GetParam().windowLeft > 1280 ? 2.0 : 1.0);
  window->Add<OmbrixButtonIcon>("button", kLeft, kTop, 16, 16).SetIcon(HalfAtTwice(kBlack, kBlack, true));
  window->Add<OmbrixIcon>("icon", kLeft + 40, kTop, 16, 16)
      .SetIcon(HalfAtTwice(fw::ColorFromHex(0xFF0000), fw::ColorFromHex(0x00FF00), false));
  Show();
  const fw::Picture picture = Render();
  const double s = picture.ScaleFactor();
  // Turns points into pixels of the one render, so the same positions serve both scales: x = 44
  // reads column 44 at scale 1 and 88 at scale 2.
  auto px = [&](double x, double y) { return picture.Pixel(static_cast<int>(x * s), static_cast<int>(y * s)); };
  // Four points in lies in the left half, which is filled at both scales, so the button's red is
  // expected either way.
  EXPECT_EQ(toolkit_env::Hex(px(kLeft + 4, kTop + 8)), "#D7172F");
  // Twelve points in lies in the right half, which is empty only at 2x: seeing the ground there
  // means the 2x picture was drawn, not the 1x one enlarged.
  EXPECT_EQ(toolkit_env::Hex(px(kLeft + 12, kTop + 8)), twice ? "#F5F5F5" : "#D7172F");
  // The icon starts 40 points further right, so 48 is its middle.
  EXPECT_EQ(toolkit_env::Hex(px(kLeft + 48, kTop + 8)), twice ? "#00FF00" : "#FF0000");
}

INSTANTIATE_TEST_SUITE_P(Scales, Representation,
                         ::testing::Values(ScaleCase{"scale_1", 100}, ScaleCase{"scale_2", 1400}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window tells its controls of a new scale factor (fw raises it on a
// move to a display of another scale). Every drawn control of the toolkit,
// the panel, the stage and the modal sheet answer with a redraw and keep the
// event from the window that places them; a plain canvas, which redraws by
// itself on no such event, shows that nothing else paints meanwhile.
template <class Control>
class Rescaled : public controls_env::Counted<Control> {
 public:
  using controls_env::Counted<Control>::Counted;
  // Opens the event to the tests, which cannot call it on the control from outside. `this->` is
  // needed because the base depends on the template parameter.
  void ScaleFactorChanged() { this->Event_ScaleFactorChanged(); }
};

// Unlike Rescaled this has no count of its own; the test counts the container's paints in its
// onPaint handler.
template <class Container>
class RescaledContainer : public Container {
 public:
  void ScaleFactorChanged() { this->Event_ScaleFactorChanged(); }
};

class ScaleChange : public controls_env::ControlsTest {
 protected:
  struct Answer {
    // A drawn control should end with redrawn true and heard false; the plain canvas should give
    // the reverse.
    bool redrawn = false, heard = false;
  };
  // Tells a control of the change and lets the redraws it asked for happen.
  template <class Control>
  static Answer Tell(Rescaled<Control>& control) {
    Answer answer;
    control.onScaleFactorChanged = [&answer] { answer.heard = true; };
    // Taken just before the event, so paints from showing the window or from earlier controls do
    // not count.
    const int before = control.paints;
    control.ScaleFactorChanged();
    // A redraw is asked for, not done at once; driven time has to pass before the paint arrives
    // and can be counted.
    RunFor(100);
    answer.redrawn = control.paints > before;
    return answer;
  }
  // `paints` is a reference because the onPaint handler raises the caller's counter while RunFor
  // runs; a copy would stay at its old value and the result would always be false.
  template <class Container>
  static bool Redraws(RescaledContainer<Container>& container, int& paints) {
    const int before = paints;
    container.ScaleFactorChanged();
    RunFor(100);
    return paints > before;
  }
};

// Puts one of each control in a single window, lets the first paints pass, then tells them one at
// a time, so a paint counted in a control's turn follows from its own event.
TEST_F(ScaleChange, RedrawsEveryDrawnControlAndKeepsTheEventFromTheWindow) {
  const fw::Picture icon = controls_env::Solid(16, 16, kBlack);
  auto& button = window->Add<Rescaled<OmbrixButton>>("button", kLeft, kTop, 84, 38);
  auto& link = window->Add<Rescaled<OmbrixLink>>("link", kLeft + 100, kTop, 100, 20);
  auto& toggle = window->Add<Rescaled<OmbrixSwitch>>("switch", kLeft + 220, kTop, 60, 28);
  auto& iconButton = window->Add<Rescaled<OmbrixButtonIcon>>("iconButton", kLeft, kTop + 40, 16, 16);
  auto& withIcon = window->Add<Rescaled<OmbrixButtonWithIcon>>("withIcon", kLeft + 40, kTop + 40, 120, 30);
  auto& help = window->Add<Rescaled<OmbrixButtonHelp>>("help", kLeft + 180, kTop + 40, 100, 38);
  auto& picture = window->Add<Rescaled<OmbrixIcon>>("icon", kLeft + 300, kTop, 16, 16);
  auto& slider = window->Add<Rescaled<OmbrixSlider>>("slider", kLeft, kTop + 90, 200, 24);
  auto& rule = window->Add<Rescaled<OmbrixSeparator>>("separator", kLeft + 220, kTop + 90, 100, 3);
  auto& bar = window->Add<Rescaled<OmbrixProgressBar>>("progress", kLeft, kTop + 120, 200, 12);
  auto& crumb = window->Add<Rescaled<OmbrixBreadcrumb>>("breadcrumb", kLeft, kTop + 140, 300, 38);
  auto& box = window->Add<Rescaled<OmbrixOptionBox>>("optionBox", kLeft, kTop + 190, 200, 22);
  auto& tiles = window->Add<Rescaled<OmbrixPanelSelector>>("tiles", kLeft, kTop + 220, 200, 60);
  auto& tabs = window->Add<Rescaled<OmbrixTabBar>>("tabs", kLeft + 220, kTop + 220, 193, 38);
  auto& sheet = window->Add<Rescaled<OmbrixModal>>("sheet", kLeft + 320, kTop + 90, 100, 100,
                                                   std::make_unique<OmbrixModalContainer>());
  auto& plain = window->Add<Rescaled<fw::Canvas>>("plain", kLeft + 440, kTop, 20, 20);
  auto& panel = window->Add<RescaledContainer<OmbrixContainer>>("panel", kLeft + 320, kTop + 220, 80, 60);
  auto& stage = window->Add<RescaledContainer<OmbrixStageContainer>>("stage", kLeft + 420, kTop + 220, 80, 60);
  // Declared outside the handlers, which capture them by reference, and alive until the last
  // Redraws has read them.
  int panelPaints = 0, stagePaints = 0;
  panel.onPaint = [&](fw::Graphics&) { ++panelPaints; };
  stage.onPaint = [&](fw::Graphics&, const std::vector<fw::Rect>&) { ++stagePaints; };
  // These three share the base GlowingControl and take the icon through it; OmbrixIcon is not in
  // the list and gets its picture separately below.
  for (GlowingControl* glowing : std::initializer_list<GlowingControl*>{&iconButton, &withIcon, &help})
    glowing->SetIcon(icon);
  help.SetText("Help");
  picture.SetIcon(icon);
  Show();
  // Lets the paints caused by showing the window finish, so they do not pass for an answer to the
  // first event.
  RunFor(100);

  // The entries of a braced list are evaluated from left to right, so the fifteen Tell calls run
  // in this order, each with its own 100 ms, before any result is checked.
  const struct {
    const char* name;
    Answer answer;
  } kAnswers[] = {
      {"push button", Tell(button)},   {"link", Tell(link)},
      {"switch", Tell(toggle)},        {"icon button", Tell(iconButton)},
      {"button with icon", Tell(withIcon)}, {"help button", Tell(help)},
      {"icon", Tell(picture)},         {"slider", Tell(slider)},
      {"separator", Tell(rule)},       {"progress bar", Tell(bar)},
      {"breadcrumb", Tell(crumb)},     {"option box", Tell(box)},
      {"panel selector", Tell(tiles)}, {"tab bar", Tell(tabs)},
      {"modal sheet", Tell(sheet)},
  };
  for (const auto& a : kAnswers) {
    // EXPECT with the name attached, so one failing control neither hides the others nor goes
    // unnamed.
    EXPECT_TRUE(a.answer.redrawn) << a.name;
    EXPECT_FALSE(a.answer.heard) << a.name << ": the window heard the canvas's event";
  }
  EXPECT_TRUE(Redraws(panel, panelPaints)) << "panel";
  EXPECT_TRUE(Redraws(stage, stagePaints)) << "stage";
  // The counter-check for the loop above. An unmoved count shows that 100 ms alone brings no
  // paint, and a heard event shows that the handler does fire when a control passes it on.
  const Answer canvas = Tell(plain);
  EXPECT_FALSE(canvas.redrawn) << "nothing else paints the controls meanwhile";
  EXPECT_TRUE(canvas.heard) << "a plain canvas hands the event to the window";
}

// The window becoming active or inactive is told to its canvases too; the
// buttons, links and selectors take it and pass it on to nobody.
template <class Control>
class Activated : public Control {
 public:
  // Whether the window that places the control heard of it.
  bool Heard() {
    // One flag serves both events, so the result is true if either of them gets through.
    bool heard = false;
    this->onActivated = [&heard] { heard = true; };
    this->onDeactivated = [&heard] { heard = true; };
    this->Event_Activated();
    this->Event_Deactivated();
    // The handlers refer to a local variable and the control lives on in the window, so they are
    // cleared before that variable goes away.
    this->onActivated = nullptr;
    this->onDeactivated = nullptr;
    return heard;
  }
};

// The controls may share one place, as the window is never shown here and the events are raised
// directly on each.
TEST_F(ScaleChange, TheWindowsActivationStaysWithTheButtonsLinksAndSelectors) {
  const struct {
    const char* name;
    bool heard;
  } kControls[] = {
      {"push button", window->Add<Activated<OmbrixButton>>("button", kLeft, kTop, 84, 38).Heard()},
      {"link", window->Add<Activated<OmbrixLink>>("link", kLeft, kTop, 84, 20).Heard()},
      {"help button", window->Add<Activated<OmbrixButtonHelp>>("help", kLeft, kTop, 100, 38).Heard()},
      {"icon button", window->Add<Activated<OmbrixButtonIcon>>("iconButton", kLeft, kTop, 16, 16).Heard()},
      {"button with icon", window->Add<Activated<OmbrixButtonWithIcon>>("withIcon", kLeft, kTop, 99, 30).Heard()},
      {"option box", window->Add<Activated<OmbrixOptionBox>>("box", kLeft, kTop, 100, 22).Heard()},
      {"panel selector", window->Add<Activated<OmbrixPanelSelector>>("tiles", kLeft, kTop, 200, 60).Heard()},
      {"tab bar", window->Add<Activated<OmbrixTabBar>>("tabs", kLeft, kTop, 193, 38).Heard()},
  };
  for (const auto& c : kControls) EXPECT_FALSE(c.heard) << c.name;
  // Without this case the checks above would also pass if the handlers never fired at all.
  EXPECT_TRUE(window->Add<Activated<fw::Canvas>>("plain", kLeft, kTop, 20, 20).Heard())
      << "a plain canvas hands it to the window";
}

// --- the icon's background and its redraws ----------------------------------------------------

// A window that places an icon and handles its opening and mouse events.
class IconWindow : public OmbrixWindow {
 public:
  // The handlers are attached in the constructor, before the window can be shown, so the opening
  // event is recorded as well.
  IconWindow() {
    icon = &Add<controls_env::Counted<OmbrixIcon>>("icon", kLeft, kTop, 40, 40);
    icon->onOpening = [this] { events.push_back("opening"); };
    icon->onMouseDown = [this](int x, int y) {
      events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
      return true;
    };
    icon->onMouseUp = [this](int, int) { events.push_back("up"); };
  }
  controls_env::Counted<OmbrixIcon>* icon = nullptr;
  // All handlers append to this one list, so it keeps the order between different events and not
  // only their number.
  std::vector<std::string> events;
};

class IconControl : public controls_env::ControlsTest {
 protected:
  // ControlsTest::SetUp calls this, so `window` really is an IconWindow and the casts in this
  // fixture and its tests hold.
  std::shared_ptr<OmbrixWindow> MakeWindow() override { return fw::NewWindow<IconWindow>(); }
  void SetUp() override {
    ControlsTest::SetUp();
    // Only valid after the base SetUp, which makes the window; the pointer refers to the control
    // the window placed.
    icon = static_cast<IconWindow&>(*window).icon;
    Show();
  }
  controls_env::Counted<OmbrixIcon>* icon = nullptr;
};

TEST_F(IconControl, ItsOpeningAndMouseEventsStayWithTheWindowThatPlacesIt) {
  // The position is in the icon's own points, which is why the handler reports 5,6 and not 45,46.
  // The opening entry comes first because SetUp has already shown the window.
  fw::testing::Click(*icon, 5, 6);
  EXPECT_EQ(static_cast<IconWindow&>(*window).events, (std::vector<std::string>{"opening", "down 5,6", "up"}));
}

TEST_F(IconControl, WithoutAPictureOnlyTheBackgroundIsFilledAndOnlyWhenItIsOn) {
  // Twenty points in is the middle of the 40 x 40 icon.
  EXPECT_EQ(toolkit_env::Hex(At(kLeft + 20, kTop + 20)), "#F5F5F5");
  const int before = icon->paints;
  icon->SetBackgroundColor(fw::ColorFromHex(0x2040C0));
  // Gives a redraw the time to arrive; an unchanged count straight after the setter would prove
  // nothing.
  RunFor(20);
  EXPECT_EQ(icon->paints, before) << "no redraw while the background is off";
  EXPECT_EQ(toolkit_env::Hex(At(kLeft + 20, kTop + 20)), "#F5F5F5");
  // The colour set earlier has been kept and appears once the background is switched on.
  icon->SetHasBackgroundColor(true);
  RunFor(20);
  EXPECT_GT(icon->paints, before);
  EXPECT_EQ(toolkit_env::Hex(At(kLeft + 20, kTop + 20)), "#2040C0");
}

TEST_F(IconControl, APictureWithoutPixelsDrawsNothingOverTheBackground) {
  icon->SetHasBackgroundColor(true);
  icon->SetBackgroundColor(fw::ColorFromHex(0x2040C0));
  // A size of 0 x 0 has no proportions to fit, so this is the edge case for the scaling of the
  // picture.
  icon->SetIcon(fw::Picture(0, 0));
  RunFor(20);
  EXPECT_EQ(toolkit_env::Hex(At(kLeft + 20, kTop + 20)), "#2040C0");
  // A right colour is not enough: an error raised while painting would be listed here, and the
  // test wants that list empty.
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
}

}  // namespace
}  // namespace TavrelUI
