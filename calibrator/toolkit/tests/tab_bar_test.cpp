// The tab bar: the tabs' layout and colours, captions cut to their box,
// selection by click, double press and code through the real event path,
// and the item list's rules.
#include "toolkit/tab_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;
using Item = OmbrixTabBar::Item;

constexpr fw::Rect kBar{20, 20, 193, 38};

// Counts its paints.
class CountingBar : public OmbrixTabBar {
 public:
  int paints = 0;

 protected:
  // The base method must still be called, or the bar would draw nothing and the colour probes
  // would fail.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override {
    ++paints;
    OmbrixTabBar::Event_Paint(g, areas);
  }
};

// The handler is attached before any tab exists, so `changes` counts from the start; tests that
// select a tab while preparing set it back to 0.
class BarWindow : public OmbrixWindow {
 public:
  BarWindow() {
    SetBounds(fw::Rect{40, 40, 260, 100});
    bar = &Add<CountingBar>("bar", kBar.left, kBar.top, kBar.width, kBar.height);
    bar->onSelectionChanged = [this] { ++changes; };
  }
  CountingBar* bar = nullptr;
  int changes = 0;
};

// Each test starts with two enabled tabs, none selected, in a window already shown and settled.
// The fixture shares ownership of the tabs, so a test can still ask a tab about its parent after
// the bar has dropped it.
class TabBar : public toolkit_env::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    window = fw::NewWindow<BarWindow>();
    bar = window->bar;
    proof = std::make_shared<OmbrixTabBarItem>("Proof");
    tune = std::make_shared<OmbrixTabBarItem>("Tune");
    bar->AddItem(proof);
    bar->AddItem(tune);
    toolkit_env::ShowAndSettle(*window);
  }
  fw::Picture Render() {
    fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
    window->DrawInto(picture.GetGraphics(), 0, 0);
    return picture;
  }
  // Takes bar coordinates and adds the bar's place in the window: (5, 5) reads the picture at (25,
  // 25).
  std::string At(const fw::Picture& shown, int x, int y) { return Hex(shown.Pixel(kBar.left + x, kBar.top + y)); }
  std::shared_ptr<BarWindow> window;
  CountingBar* bar = nullptr;
  Item proof, tune;
};

TEST_F(TabBar, TwoTabsIn193Points) {
  // Bounds may be empty, so this must stop the test before the values are dereferenced.
  ASSERT_TRUE(proof->Bounds() && tune->Bounds());
  // Each tab is 193 / 2 = 96.5 wide, and the second starts one point early, at 95.5, so that the
  // outlines overlap. It ends at 95.5 + 96.5 = 192, which leaves column 192 to the window's
  // background.
  EXPECT_EQ(*proof->Bounds(), (ItemBounds{0, 0, 96.5, 38}));
  EXPECT_EQ(*tune->Bounds(), (ItemBounds{95.5, 0, 96.5, 38}));
  const fw::Picture shown = Render();
  EXPECT_EQ(At(shown, 192, 10), "#F5F5F5") << "the last point stays empty";
  EXPECT_EQ(At(shown, 191, 10), "#D7172F") << "the second tab's outline";
  EXPECT_EQ(At(shown, 0, 10), "#D7172F");
  EXPECT_EQ(At(shown, 5, 5), "#FEFEFE");
}

TEST_F(TabBar, CaptionsWiderThanTheirBoxEndInAnEllipsis) {
  proof->SetText("Proofing with the current display profile");
  fw::testing::ProcessEvents();
  const fw::Picture shown = Render();
  // The scan stays inside the first tab's outline, whose green of 0x17 would pass for ink; the
  // fill's 0xFE does not. The last inked column must be near the right end of the caption box but
  // not beyond it.
  int lastInk = -1;
  for (int x = 1; x < 95; ++x)
    for (int y = 1; y < 37; ++y)
      if (shown.Pixel(kBar.left + x, kBar.top + y).green < 200) lastInk = x;
  // The caption box is 88.5 points wide, from 4 to 92.5.
  EXPECT_GT(lastInk, 80);
  EXPECT_LT(lastInk, 93);
}

struct ColourCase {
  const char* name;
  bool barEnabled, tabEnabled, selected;
  const char* fill;
  const char* line;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class TabBarColours : public TabBar, public ::testing::WithParamInterface<ColourCase> {};

// (5, 5) lies in the first tab's fill, (0, 5) on its left outline and (5, 0) on its top outline.
TEST_P(TabBarColours, FillAndLine) {
  const ColourCase& c = GetParam();
  bar->SetEnabled(c.barEnabled);
  proof->SetEnabled(c.tabEnabled);
  if (c.selected) bar->SetSelectedItem(proof);
  fw::testing::ProcessEvents();
  const fw::Picture shown = Render();
  EXPECT_EQ(At(shown, 5, 5), c.fill);
  EXPECT_EQ(At(shown, 0, 5), c.line);
  EXPECT_EQ(At(shown, 5, 0), c.line);
}

// Being disabled outweighs being selected, and a disabled bar colours its tabs as if each were
// disabled itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabBarColours,
    ::testing::Values(ColourCase{"plain", true, true, false, "#FEFEFE", "#D7172F"},
                      ColourCase{"selected", true, true, true, "#FCDFE4", "#A61321"},
                      ColourCase{"disabled_tab", true, false, false, "#E3E3E3", "#53565A"},
                      ColourCase{"disabled_selected_tab", true, false, true, "#E3E3E3", "#53565A"},
                      ColourCase{"disabled_bar_selected", false, true, true, "#E3E3E3", "#53565A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a click, an assignment raises even when the tab is already selected, and clearing the
// selection raises too.
TEST_F(TabBar, EveryAssignmentInCodeRaises) {
  bar->SetSelectedItem(proof);
  bar->SetSelectedItem(proof);
  bar->SetSelectedItem(nullptr);
  EXPECT_EQ(window->changes, 3);
  EXPECT_EQ(bar->SelectedItem(), nullptr);
}

TEST_F(TabBar, ClicksAndDoublePresses) {
  bar->SetSelectedItem(proof);
  // The assignment above has raised once, so the count starts again here.
  window->changes = 0;
  fw::testing::MoveMouse(*window, kBar.left + 40, kBar.top + 19);
  fw::testing::Click(*bar, 40, 19);
  EXPECT_EQ(window->changes, 0) << "the selected tab";
  fw::testing::MoveMouse(*window, kBar.left + 140, kBar.top + 19);
  EXPECT_EQ(bar->Cursor(), fw::MouseCursor::FingerPointer);
  fw::testing::Click(*bar, 140, 19);
  EXPECT_EQ(window->changes, 1);
  EXPECT_EQ(bar->SelectedItem(), tune);
  fw::testing::DoubleClick(*bar, 140, 19);
  // The tab was selected already, so the clicks within the double press add nothing; the double
  // press itself raises exactly once, 1 + 1 = 2.
  EXPECT_EQ(window->changes, 2) << "a double press on the selected tab";
  EXPECT_EQ(bar->SelectedItem(), tune);
}

TEST_F(TabBar, ADisabledTabCannotBeChosen) {
  proof->SetEnabled(false);
  bar->SetSelectedItem(tune);
  window->changes = 0;
  // The pointer crosses the enabled, selected tab before it stops on the disabled one. If the bar
  // still took the first for the tab under the pointer, the double press would raise.
  fw::testing::MoveMouse(*window, kBar.left + 140, kBar.top + 19);
  fw::testing::MoveMouse(*window, kBar.left + 40, kBar.top + 19);
  fw::testing::Click(*bar, 40, 19);
  fw::testing::DoubleClick(*bar, 40, 19);
  EXPECT_EQ(window->changes, 0);
  EXPECT_EQ(bar->SelectedItem(), tune);
}

TEST_F(TabBar, AddItemAtClampsItsIndex) {
  auto tab = [](const char* text) { return std::make_shared<OmbrixTabBarItem>(text); };
  Item middle = tab("middle"), first = tab("first"), last = tab("last");
  // From Proof, Tune: index 1 puts "middle" between them, -1 counts as 0, and 5 with four tabs
  // present counts as the end. The null item is not added, so five tabs remain and the last index
  // is 4.
  bar->AddItemAt(1, middle);
  bar->AddItemAt(-1, first);
  bar->AddItemAt(5, last);
  bar->AddItemAt(0, nullptr);
  ASSERT_EQ(bar->LastItemIndex(), 4);
  std::vector<std::string> texts;
  for (int i = 0; i <= bar->LastItemIndex(); ++i) texts.push_back(bar->ItemAt(i)->Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "Proof", "middle", "Tune", "last"}));
  EXPECT_EQ(middle->Parent(), bar);
}

TEST_F(TabBar, RemovingTheSelectedTabDrawsNoneSelected) {
  bar->SetSelectedItem(tune);
  bar->RemoveAt(1);
  fw::testing::ProcessEvents();
  // Removal does not clear the selection: the bar still returns the removed tab, though no
  // remaining tab is drawn as selected.
  EXPECT_EQ(bar->SelectedItem(), tune);
  EXPECT_EQ(tune->Parent(), nullptr);
  const fw::Picture shown = Render();
  EXPECT_EQ(At(shown, 5, 5), "#FEFEFE");
  EXPECT_EQ(At(shown, 150, 5), "#FEFEFE") << "the one tab fills the bar";
}

TEST_F(TabBar, RemoveAllOnAnEmptyBarRequestsNoRedraw) {
  bar->RemoveAll();
  fw::testing::ProcessEvents();
  EXPECT_EQ(bar->LastItemIndex(), -1);
  EXPECT_EQ(proof->Parent(), nullptr);
  // The count is taken after the events are processed, so the redraw for the first RemoveAll is
  // already in it and only the second call can change it.
  const int paints = bar->paints;
  bar->RemoveAll();
  fw::testing::ProcessEvents();
  EXPECT_EQ(bar->paints, paints);
  EXPECT_EQ(At(Render(), 5, 5), "#F5F5F5") << "an empty bar draws nothing";
}

}  // namespace
}  // namespace TavrelUI
