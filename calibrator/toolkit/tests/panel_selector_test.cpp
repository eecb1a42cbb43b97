// The panel selector: the tile strip's layout, the item list, clicks and
// double presses through the real event path, the frame's slide on the
// driven clock (probed on screen), and the tiles' look.
#include "toolkit/panel_selector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "graffiti/animator.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;
using Item = OmbrixPanelSelector::Item;

// The width suits 20 point gaps: two tiles of 578 or four of 279 fill 1176 exactly. Three tiles
// come to 378.67 each, at 0, 398.67 and 797.33, which is why tests with three tiles compare with a
// tolerance.
constexpr fw::Rect kSelector{12, 10, 1176, 300};

class SelectorWindow : public OmbrixWindow {
 public:
  // The time is stamped before `onChange` runs, so a hook already sees the count and the time of
  // its own change. `RunUntilAfterChange` measures from this stamp.
  SelectorWindow() {
    SetBounds(fw::Rect{20, 20, 1200, 330});
    selector = &Add<OmbrixPanelSelector>("selector", kSelector.left, kSelector.top, kSelector.width, kSelector.height);
    selector->onSelectionChanged = [this] {
      ++changes;
      changedAt = fw::Microseconds();
      if (onChange) onChange();
    };
  }
  // An optional hook for a test that has to look at the selector from inside the event.
  std::function<void()> onChange;
  OmbrixPanelSelector* selector = nullptr;
  int changes = 0;
  int64_t changedAt = 0;
};

fw::Picture Solid(int width, int height, fw::Color color) {
  fw::Picture p = fw::Picture::ForScale(width, height, 1);
  p.GetGraphics().SetDrawingColor(color);
  p.GetGraphics().FillRectangle(0, 0, width, height);
  return p;
}

// A tile with a title only: an empty picture and no description.
Item Tile(const std::string& title, bool disabled = false) {
  return std::make_shared<OmbrixPanelSelectorItem>(fw::Picture(), title, "", disabled);
}

class PanelSelector : public toolkit_env::ToolkitTest {
 protected:
  // The driven clock goes in before the window is made, so that the window, its selector and the
  // animation are timed by it from the start.
  void SetUp() override {
    ToolkitTest::SetUp();
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
    window = fw::NewWindow<SelectorWindow>();
    selector = window->selector;
  }
  // Showing comes after the adding, because a tile has no bounds until it is laid out, and
  // `ClickTile` reads them without a check.
  void AddTiles(int n) {
    for (int i = 0; i < n; ++i) selector->AddItem(Tile("Tile " + std::to_string(i)));
    toolkit_env::ShowAndSettle(*window);
  }
  void RunFor(int64_t ms) { fw::Thread::Sleep(ms); }
  // Runs until `ms` after the last SelectionChanged.
  void RunUntilAfterChange(int64_t ms) {
    // The stamp is in microseconds. The rest is rounded up to whole milliseconds, so the run never
    // stops short: 1500 microseconds left become 2 ms. A time already past does nothing, and
    // successive calls with 275 and 550 count from the same change, not from each other.
    const int64_t due = window->changedAt + ms * 1000;
    if (fw::Microseconds() < due) fw::Thread::Sleep((due - fw::Microseconds() + 999) / 1000);
  }
  // The window as it shows now (at scale 1: a pixel is a point).
  fw::Picture Render() {
    fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
    window->DrawInto(picture.GetGraphics(), 0, 0);
    return picture;
  }
  // The left edge of the red frame on screen, in the selector's points; -1
  // when no frame shows. Probed along a row above the tiles' content.
  double FrameLeft() {
    // Both the tile fill #FEFEFE and the ground #F5F5F5 fail the test for green, while a red pixel
    // blended at the frame's edge can still pass. The result is a whole pixel, hence the
    // tolerances of 1 to 1.5 where it is compared with computed places.
    const fw::Picture shown = Render();
    for (int x = 0; x < kSelector.width; ++x) {
      const fw::Color c = shown.Pixel(kSelector.left + x, kSelector.top + 5);
      if (c.red > 150 && c.green < 180 && c.red - c.green > 60) return x;
    }
    return -1;
  }
  // Aims at row 150, half the selector's height, and by default 40 points into the tile. The tile
  // must have been laid out.
  void ClickTile(int index, int dx = 40) {
    fw::testing::Click(*selector, static_cast<int>(selector->ItemAt(index)->Bounds()->left) + dx, 150);
  }
  std::shared_ptr<SelectorWindow> window;
  OmbrixPanelSelector* selector = nullptr;
};

// The eased frame position `ms` into a slide; at the last animator step
// before then for a slide whose steps started with it.
double Eased(double from, double to, int64_t ms, int64_t length = 550, bool atStep = true) {
  // Integer division cuts the time down to the last full step: for steps of 17 ms, 275 becomes 16
  // * 17 = 272. With `atStep` false the exact time is used, for slides that begin between two
  // steps.
  const int64_t step =
      atStep ? ms / graffiti::GraffitiAnimator::kStepMilliseconds * graffiti::GraffitiAnimator::kStepMilliseconds : ms;
  return graffiti::Easings::Apply(graffiti::Easings::easeCubicOut, from, to, static_cast<double>(step) / length);
}

// The width and the left edges are in the selector's own points, not the window's.
struct LayoutCase {
  const char* name;
  int tiles;
  double width;
  std::vector<double> lefts;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class PanelSelectorLayout : public PanelSelector, public ::testing::WithParamInterface<LayoutCase> {};

// Nothing is selected, so no frame covers the tile corner probed at (3, 3). Ten points left of a
// tile is the middle of the 20 point gap, where the window's ground must show.
TEST_P(PanelSelectorLayout, TilesOfOneWidthWithGaps) {
  const LayoutCase& c = GetParam();
  AddTiles(c.tiles);
  for (int i = 0; i < c.tiles; ++i) {
    auto bounds = selector->ItemAt(i)->Bounds();
    ASSERT_TRUE(bounds) << i;
    EXPECT_DOUBLE_EQ(bounds->left, c.lefts[i]) << i;
    EXPECT_DOUBLE_EQ(bounds->width, c.width) << i;
    EXPECT_EQ(Hex(fw::testing::PixelAt(*window, kSelector.left + static_cast<int>(c.lefts[i]) + 3, kSelector.top + 3)),
              "#FEFEFE");
    if (i > 0) {
      EXPECT_EQ(Hex(fw::testing::PixelAt(*window, kSelector.left + static_cast<int>(c.lefts[i]) - 10, kSelector.top + 3)),
                "#F5F5F5")
          << "the gap before tile " << i;
    }
  }
}

// The width is what the gaps leave, shared evenly: (1176 - 3 * 20) / 4 = 279 for four tiles, so
// each starts 299 after the one before.
INSTANTIATE_TEST_SUITE_P(Cases, PanelSelectorLayout,
                         ::testing::Values(LayoutCase{"two", 2, 578, {0, 598}},
                                           LayoutCase{"four", 4, 279, {0, 299, 598, 897}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last index is -1 with no tiles, and the ground colour shows through where tiles would be.
TEST_F(PanelSelector, AnEmptySelectorDrawsNothing) {
  toolkit_env::ShowAndSettle(*window);
  EXPECT_EQ(selector->LastItemIndex(), -1);
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, kSelector.left + 100, kSelector.top + 100)), "#F5F5F5");
}

// Null tiles are ignored. Insert positions are clamped, so -3 goes to the front and 99 to the end,
// giving front, A, B, back. Positions outside the list are ignored on removal and give null on
// reading. A tile has the selector as its parent exactly while it is in the list, also when
// `RemoveAll` takes it out.
TEST_F(PanelSelector, TheItemList) {
  Item a = Tile("A"), b = Tile("B"), front = Tile("front"), back = Tile("back");
  selector->AddItem(nullptr);
  selector->AddItemAt(0, nullptr);
  EXPECT_EQ(selector->LastItemIndex(), -1);
  selector->AddItem(a);
  selector->AddItem(b);
  selector->AddItemAt(-3, front);
  selector->AddItemAt(99, back);
  ASSERT_EQ(selector->LastItemIndex(), 3);
  EXPECT_EQ(selector->ItemAt(0), front);
  EXPECT_EQ(selector->ItemAt(3), back);
  EXPECT_EQ(selector->IndexOf(a), 1);
  EXPECT_EQ(selector->IndexOf(Tile("stranger")), -1);
  EXPECT_EQ(selector->IndexOf(nullptr), -1);
  EXPECT_EQ(selector->ItemAt(-1), nullptr);
  EXPECT_EQ(selector->ItemAt(4), nullptr);
  EXPECT_EQ(a->Parent(), selector);
  selector->RemoveAt(4);
  selector->RemoveAt(-1);
  EXPECT_EQ(selector->LastItemIndex(), 3);
  selector->RemoveItem(a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(selector->IndexOf(b), 1);
  selector->RemoveAll();
  EXPECT_EQ(selector->LastItemIndex(), -1);
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(PanelSelector, ClicksInAGapOrOnADisabledTileChangeNothing) {
  selector->AddItem(Tile("A"));
  selector->AddItem(Tile("B", true));
  toolkit_env::ShowAndSettle(*window);
  // With two tiles the gap runs from 578 to 598, so 588 is its middle.
  fw::testing::Click(*selector, 588, 150);
  ClickTile(1);
  EXPECT_EQ(window->changes, 0);
  EXPECT_EQ(selector->SelectedItem(), nullptr);
  // These positions are in the window, hence the selector's offset: 700 is inside the disabled
  // second tile, 588 in the gap again.
  fw::testing::MoveMouse(*window, kSelector.left + 700, kSelector.top + 150);
  EXPECT_EQ(selector->Cursor(), fw::MouseCursor::FingerPointer) << "a disabled tile shows the hand too";
  fw::testing::MoveMouse(*window, kSelector.left + 588, kSelector.top + 150);
  EXPECT_EQ(selector->Cursor(), fw::MouseCursor::Arrow);
}

// The event comes before the slide, so at the click the selection is already the new tile while
// the frame still stands at 0. The stamp of that event therefore serves as the slide's start.
TEST_F(PanelSelector, AClickSlidesTheFrameOnTheCubicCurve) {
  AddTiles(2);
  selector->SetSelectedItem(selector->ItemAt(0));
  EXPECT_EQ(window->changes, 1);
  EXPECT_EQ(FrameLeft(), 0) << "the first selection does not slide";
  ClickTile(1);
  EXPECT_EQ(window->changes, 2);
  EXPECT_EQ(selector->SelectedItem(), selector->ItemAt(1)) << "selected before the slide";
  EXPECT_EQ(FrameLeft(), 0);
  RunUntilAfterChange(275);
  // Half the time covers about seven eighths of the way on a cubic ease-out, roughly 523 of 598.
  // The check against 100 shows plainly that the frame has left its start.
  EXPECT_NEAR(FrameLeft(), Eased(0, 598, 275), 1.5);
  EXPECT_GT(FrameLeft(), 100);
  RunUntilAfterChange(550);
  EXPECT_NEAR(FrameLeft(), Eased(0, 598, 550), 1.5);
  // At 550 ms the last step may still be a little short of the end, so the exact place is asked
  // for only later. The end of the slide reports no further change.
  RunUntilAfterChange(700);
  EXPECT_EQ(FrameLeft(), 598);
  EXPECT_EQ(window->changes, 2);
}

// Redirects a running slide from the last tile (797.33) to the middle one (398.67). The new slide
// must start where the frame stands, not at either tile's edge.
TEST_F(PanelSelector, AThirdClickMidSlideStartsFromTheFramesPlace) {
  AddTiles(3);
  const double middle = selector->ItemAt(1)->Bounds()->left, last = selector->ItemAt(2)->Bounds()->left;
  selector->SetSelectedItem(selector->ItemAt(0));
  ClickTile(2);
  RunUntilAfterChange(275);
  // Handlers already see the new selection, while the frame still stands
  // where the slide had brought it.
  double reached = -1;
  window->onChange = [&] { reached = FrameLeft(); };
  ClickTile(1);
  // The hook refers to locals of this test, and the window outlives them, so it is taken off right
  // after the one click it is for.
  window->onChange = nullptr;
  EXPECT_NEAR(reached, Eased(0, last, 275), 20);
  // The animator's steps keep their rhythm from the first slide, so the new
  // slide's steps fall anywhere within 17 ms of its start.
  for (int64_t ms : {20, 275}) {
    // The frame moves left here, so a later time means a smaller number. The place one step
    // earlier is the upper bound and the place at `ms` the lower: with steps of 17 ms, the check
    // at 20 ms accepts what the curve gives from 4 to 20 ms.
    RunUntilAfterChange(ms);
    const double stepBefore = Eased(reached, middle, ms - graffiti::GraffitiAnimator::kStepMilliseconds + 1, 550, false);
    const double now = Eased(reached, middle, ms, 550, false);
    EXPECT_LE(FrameLeft(), stepBefore + 1.5) << ms << " ms: from where the frame stood";
    EXPECT_GE(FrameLeft(), now - 1.5) << ms << " ms";
  }
  RunUntilAfterChange(700);
  EXPECT_NEAR(FrameLeft(), middle, 1);
}

// The setting acts on a window that had been made before it was switched on. The frame still waits
// for a step, so it is at 0 right after the click and at its end within 20 ms.
TEST_F(PanelSelector, ReducedMotionJumpsOnTheNextStep) {
  auto services = fw::ScriptedServices::Install();
  services->reduceMotion = true;
  AddTiles(2);
  selector->SetSelectedItem(selector->ItemAt(0));
  ClickTile(1);
  EXPECT_EQ(FrameLeft(), 0);
  RunUntilAfterChange(20);
  EXPECT_EQ(FrameLeft(), 598);
}

// Under the lock the assignment and both releases are silent, and only the double press reports,
// which makes 1. Unlocked, the same gesture adds 3 although the tile is already selected, so
// releasing on the selected tile reports again.
TEST_F(PanelSelector, LockUpdateSilencesAssignmentsButNotADoublePress) {
  AddTiles(2);
  selector->SetLockUpdate(true);
  selector->SetSelectedItem(selector->ItemAt(0));
  EXPECT_EQ(window->changes, 0);
  fw::testing::DoubleClick(*selector, 640, 150);
  EXPECT_EQ(window->changes, 1);
  EXPECT_EQ(selector->SelectedItem(), selector->ItemAt(1));
  selector->SetLockUpdate(false);
  fw::testing::DoubleClick(*selector, 640, 150);
  EXPECT_EQ(window->changes, 4) << "the two releases and the double press";
}

// The selection does not depend on the list: the removed tile loses its parent but stays selected.
// The frame keeps its place at 598, even though only one tile is left to lay out.
TEST_F(PanelSelector, RemovingTheSelectedTileKeepsSelectionAndFrame) {
  AddTiles(2);
  Item second = selector->ItemAt(1);
  selector->SetSelectedItem(second);
  fw::testing::ProcessEvents();
  selector->RemoveAt(1);
  fw::testing::ProcessEvents();
  EXPECT_EQ(selector->SelectedItem(), second);
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(FrameLeft(), 598);
}

// Assigning no tile, or one not laid out yet, in the middle of a slide:
// the slide stops, the frame hides or waits for the tile's layout.
TEST_F(PanelSelector, AssignmentsWithoutAnEndDuringASlide) {
  AddTiles(2);
  selector->SetSelectedItem(selector->ItemAt(0));
  ClickTile(1);
  RunUntilAfterChange(100);
  // Waiting past the slide's full length shows that no leftover step brings the hidden frame back.
  selector->SetSelectedItem(nullptr);
  RunUntilAfterChange(700);
  EXPECT_EQ(FrameLeft(), -1);

  selector->SetSelectedItem(selector->ItemAt(0));
  ClickTile(1);
  RunUntilAfterChange(100);
  Item fresh = Tile("fresh");
  // The new tile has no bounds when it is selected. It gets them during the run that follows, and
  // the frame has to end at its left edge, by then the third of three tiles.
  selector->AddItem(fresh);
  selector->SetSelectedItem(fresh);
  RunUntilAfterChange(700);
  ASSERT_TRUE(fresh->Bounds());
  EXPECT_NEAR(FrameLeft(), fresh->Bounds()->left, 1);
}

// The clock does not run between the assignments, so the slides to the last and to the middle tile
// share one start time. The later one must win: the frame ends at 398.67, not at 797.33.
TEST_F(PanelSelector, TwoSlidesInOneMicrosecondStayApart) {
  AddTiles(3);
  selector->SetSelectedItem(selector->ItemAt(0));
  selector->SetSelectedItem(selector->ItemAt(2));
  selector->SetSelectedItem(selector->ItemAt(1));
  RunUntilAfterChange(700);
  EXPECT_NEAR(FrameLeft(), selector->ItemAt(1)->Bounds()->left, 1);
}

// The rows of a tile column, from `fromRow` down, holding ink darker than
// the tile's fill.
std::pair<int, int> InkRows(const fw::Picture& shown, int x0, int x1, int fromRow = 0) {
  int first = -1, last = -1;
  for (int y = fromRow; y < kSelector.height; ++y)
    for (int x = x0; x < x1; ++x) {
      const fw::Color c = shown.Pixel(kSelector.left + x, kSelector.top + y);
      if (c.red < 200) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  return {first, last};
}

TEST_F(PanelSelector, ContentBlocksAreCentred) {
  selector->AddItem(Tile("Calibrate"));
  fw::Picture picture = Solid(100, 60, fw::ColorFromHex(0x2040C0));
  selector->AddItem(std::make_shared<OmbrixPanelSelectorItem>(picture, "Soft proof", "Proof on this display", false));
  toolkit_env::ShowAndSettle(*window);

  const fw::Picture shown = Render();
  auto [top, bottom] = InkRows(shown, 0, 578);
  ASSERT_GE(top, 0);
  // The middle of the ink need not be the middle of the line, as letters fill it unevenly, hence
  // the 3 points of tolerance.
  EXPECT_NEAR((top + bottom) / 2.0, kSelector.height / 2.0, 3) << "the title alone";

  // The line heights are measured with the fonts the tile is expected to use, so the test holds no
  // fixed text heights.
  fw::Picture scratch = fw::Picture::ForScale(10, 10, 1);
  fw::Graphics& g = scratch.GetGraphics();
  g.SetFontName("Helvetica");
  g.SetFontSize(18);
  const double title = std::ceil(g.TextHeight());
  g.SetFontName("Helvetica-Light");
  g.SetFontSize(14);
  const double description = std::ceil(g.TextHeight());
  // From the top: the picture, 20 points, the title, 10 points, the description. If the lines were
  // 22 and 17 high, the block would be 129 and the picture would start at row ceil(85.5) = 86.
  const double block = 60 + 20 + title + 10 + description;
  const int pictureTop = static_cast<int>(std::ceil((kSelector.height - block) / 2));
  const int pictureLeft = 598 + (578 - 100) / 2;
  auto at = [&](int x, int y) { return Hex(shown.Pixel(kSelector.left + x, kSelector.top + y)); };
  // Points just inside two opposite corners and just outside two edges show that the picture is
  // drawn at its own 100 by 60 size and centred across the tile.
  EXPECT_EQ(at(pictureLeft + 1, pictureTop + 1), "#2040C0");
  EXPECT_EQ(at(pictureLeft + 98, pictureTop + 58), "#2040C0");
  EXPECT_EQ(at(pictureLeft - 2, pictureTop + 30), "#FEFEFE");
  EXPECT_EQ(at(pictureLeft + 50, pictureTop - 2), "#FEFEFE");
  // Starts below the picture, whose dark blue would otherwise count as ink.
  auto [textTop, textBottom] = InkRows(shown, 598, 598 + 578, pictureTop + 61);
  EXPECT_GE(textTop, pictureTop + 60 + 20 - 1) << "20 points below the picture";
  EXPECT_LE(textBottom, pictureTop + block + 1);
}

TEST_F(PanelSelector, ADisabledTilesPictureIsLighter) {
  fw::Picture picture = Solid(100, 60, fw::ColorFromHex(0x2040C0));
  selector->AddItem(std::make_shared<OmbrixPanelSelectorItem>(picture, "On", "", false));
  selector->AddItem(std::make_shared<OmbrixPanelSelectorItem>(picture, "Off", "", true));
  toolkit_env::ShowAndSettle(*window);
  // The title below the picture pushes the picture above the tile's centre, so the probe is 20
  // points above the middle row. Column 289 is half of the 578 wide tile.
  const int y = kSelector.top + 150 - 20;
  const fw::Color on = fw::testing::PixelAt(*window, kSelector.left + 289, y);
  const fw::Color off = fw::testing::PixelAt(*window, kSelector.left + 598 + 289, y);
  EXPECT_EQ(Hex(on), "#2040C0");
  // Red starts at 32 and green at 64, so both have room to rise by 100. Blue is already at 192 and
  // could not, so it only must not fall.
  EXPECT_GT(off.red, on.red + 100);
  EXPECT_GT(off.green, on.green + 100);
  EXPECT_GE(off.blue, on.blue);
}

}  // namespace
}  // namespace TavrelUI
