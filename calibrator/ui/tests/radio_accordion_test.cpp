// The radio accordion: the stacking of its items (heights, spacing and
// tightening), clicks through the real event path and the slide on the
// driven clock, re-targeting mid-slide, the clicks that do nothing, its
// colours enabled and disabled, and the item list's rules.
#include "ui/radio_accordion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/exceptions.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/window.h"

namespace TavrelUI {
namespace {

using controls_env::Farthest;
using toolkit_env::Hex;
using Item = OmbrixRadioAccordion::Item;

// The width also sets the wrapping: descriptions are measured at 400 - 26 = 374 points.
constexpr fw::Rect kBox{20, 10, 400, 370};
const char* const kDescription = "A description of one line";

class AccordionTest : public controls_env::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    accordion = &window->Add<OmbrixRadioAccordion>("accordion", kBox.left, kBox.top, kBox.width, kBox.height);
    // The handler logs the title of the item selected at that moment, so a log entry also shows
    // that the selection had changed before the event was raised.
    accordion->onSelectionChanged = [this] { log.push_back(Title(accordion->SelectedItem())); };
    Show();
  }
  static std::string Title(const Item& item) { return item ? item->Title() : "none"; }
  // The returned pointer keeps the item alive for the test, which can still question it after the
  // accordion has dropped it.
  Item Add(const std::string& title, const std::string& subtitle, const std::string& description = kDescription) {
    auto item = std::make_shared<OmbrixRadioAccordionItem>(title, subtitle, description);
    accordion->AddItem(item);
    return item;
  }
  // Drawing is what records the items' bounds. Paint therefore has to run after a change of items,
  // spacing or selection, and during a slide, before Top or ClickTitle is used; otherwise they
  // work with the positions of the last picture.
  void Paint() {
    window->Refresh(true);
    fw::testing::ProcessEvents();
  }
  // Needs an item that has been painted, as the bounds are read without a check.
  double Top(const Item& item) const { return item->Bounds()->top; }
  // A click on the item's title row, or at a point of the accordion.
  void ClickTitle(const Item& item) { Click(30, static_cast<int>(Top(item)) + 11); }
  // The point is relative to the accordion. ClickTitle adds 11 to the item's top, the middle of a
  // title row 22 high.
  void Click(int x, int y) {
    fw::testing::Click(*accordion, x, y);
    fw::testing::ProcessEvents();
  }
  // The height of the wrapped description block.
  double DescriptionHeight() const {
    // The text is drawn into a scratch picture just to learn how far down it reaches. Font, size,
    // width and line spacing must match what the accordion itself uses, or the expected tops of
    // expanded items will be off.
    fw::Picture scratch = window->BitmapForCaching(10, 10);
    fw::Graphics& g = scratch.GetGraphics();
    g.SetFontName("Helvetica-Light");
    g.SetFontSize(14);
    return GraphicsMethods::drawTextBlock(g, kDescription, 0, 0, kBox.width - 26, 4, fw::TextAlignment::Left).y;
  }

  OmbrixRadioAccordion* accordion = nullptr;
  std::vector<std::string> log;
};

// A host that fills its accordion in the opening, as the backlight panel does.
class Host : public OmbrixWindow {
 public:
  // Both handlers are set in the constructor, before the opening runs, so the selection made while
  // filling the list is already counted as the first change.
  Host() {
    accordion = &Add<OmbrixRadioAccordion>("accordionSelector", 10, 10, 300, 200);
    accordion->onOpening = [this] {
      accordion->AddItem(std::make_shared<OmbrixRadioAccordionItem>("One", "", ""));
      accordion->AddItem(std::make_shared<OmbrixRadioAccordionItem>("Two", "", ""));
      accordion->SetSelectedItem(accordion->ItemAt(1));
    };
    accordion->onSelectionChanged = [this] { ++changes; };
  }
  OmbrixRadioAccordion* accordion;
  int changes = 0;
};

TEST_F(AccordionTest, TheHostFillsTheListInTheOpeningAndCanClickAtOnce) {
  auto host = fw::NewWindow<Host>();
  // The list is filled as soon as NewWindow returns, before the window is shown.
  EXPECT_EQ(host->accordion->LastItemIndex(), 1);
  EXPECT_EQ(host->changes, 1);
  host->SetBounds(fw::Rect{650, 50, 320, 220});
  toolkit_env::ShowAndSettle(*host);
  fw::testing::Click(*host->accordion, 30, 11);
  // A clicked item is selected at the end of the 500 ms slide, so the count reaches 2 only after
  // that.
  RunFor(600);
  EXPECT_EQ(host->changes, 2);
  EXPECT_EQ(host->accordion->SelectedItem(), host->accordion->ItemAt(0));
  host->Close();
}

// The tops of three items (with, without, with a subtitle; the first one
// selected or none), for a tightening.
struct Stack {
  const char* what;
  // Points taken off the normal spacing of 5, so 5 makes items touch and 8 gives a spacing of -3.
  int64_t tighten;
  bool firstSelected;
};

class AccordionStack : public AccordionTest, public ::testing::WithParamInterface<Stack> {};

// A collapsed item is 48 high with a subtitle and 24 without; an expanded one is 50 plus its
// description. With no tightening and nothing selected the tops are 0, 48 + 5 = 53 and 53 + 24 + 5
// = 82. Tightened by 8 they are 0, 45 and 45 + 24 - 3 = 66.
TEST_P(AccordionStack, ItemsStackFromTheTopAtTheirHeightsAndTheSpacing) {
  const Stack& p = GetParam();
  Item a = Add("Alpha", "first subtitle"), b = Add("Beta", ""), c = Add("Gamma", "third subtitle");
  accordion->SetTighterSpacing(p.tighten);
  // Selecting by code opens the item without a slide, so a single Paint afterwards shows the final
  // heights.
  if (p.firstSelected) accordion->SetSelectedItem(a);
  Paint();
  const double spacing = 5 - static_cast<double>(p.tighten);
  const double first = p.firstSelected ? 50 + DescriptionHeight() : 48;
  EXPECT_EQ(Top(a), 0);
  EXPECT_EQ(Top(b), first + spacing);
  EXPECT_EQ(Top(c), first + spacing + 24 + spacing);
  EXPECT_EQ(a->Bounds()->height, 22);
  EXPECT_EQ(a->Bounds()->width, kBox.width);
  EXPECT_EQ(a->SubtitleBounds()->height, 46);
  EXPECT_FALSE(b->SubtitleBounds().has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, AccordionStack,
                         ::testing::Values(Stack{"collapsed", 0, false}, Stack{"touching", 5, false},
                                           Stack{"overlapping", 8, false}, Stack{"expanded", 0, true},
                                           Stack{"expanded_touching", 5, true}),
                         [](const ::testing::TestParamInfo<Stack>& info) { return std::string(info.param.what); });

TEST_F(AccordionTest, AClickSlidesFor500MsThenSelects) {
  Item a = Add("Alpha", "one"), b = Add("Beta", "two");
  accordion->SetSelectedItem(a);
  // Drops the "Alpha" entry that setting the selection has just raised, so the log holds what the
  // click causes.
  log.clear();
  Paint();
  const double expandedA = Top(b);
  ClickTitle(b);
  // During the slide the clicked item is merely pending. The selection and its event follow at the
  // end, which is why the log is still empty at 250 ms.
  EXPECT_EQ(accordion->PendingItem(), b);
  RunFor(250);
  EXPECT_EQ(log, std::vector<std::string>{});
  Paint();
  // Halfway both are open in part: a shorter than expanded, b taller than collapsed.
  EXPECT_LT(Top(b), expandedA);
  EXPECT_GT(Top(b), 48 + 5);
  RunFor(250 + 17);
  EXPECT_EQ(log, std::vector<std::string>{"Beta"});
  EXPECT_EQ(accordion->SelectedItem(), b);
  EXPECT_EQ(accordion->PendingItem(), nullptr);
  Paint();
  // The first item has collapsed to 48, and the spacing of 5 puts the second at 53.
  EXPECT_EQ(Top(b), 48 + 5);
}

TEST_F(AccordionTest, AClickMidSlideRetargetsAndEndsWhenTheFirstWould) {
  Item a = Add("Alpha", "one"), b = Add("Beta", "two"), c = Add("Gamma", "three");
  accordion->SetSelectedItem(a);
  log.clear();
  Paint();
  const int64_t start = Now();
  ClickTitle(b);
  RunFor(200);
  Paint();
  // The Paint before this is needed because the slide has moved the third item since the last
  // recorded picture.
  ClickTitle(c);
  EXPECT_EQ(accordion->PendingItem(), c);
  while (log.empty() && Now() - start < 1000) RunFor(17);
  EXPECT_EQ(log, std::vector<std::string>{"Gamma"});
  // The slide keeps its first deadline, give or take the 17 ms steps of the loop: it must end
  // between 483 and 534 ms. A new 500 ms counted from the second click at 200 ms would end at
  // about 700.
  EXPECT_LE(Now() - start, 500 + 2 * 17);
  EXPECT_GE(Now() - start, 500 - 17);
}

TEST_F(AccordionTest, ClicksOutsideTheTitleRowsOfOtherEnabledItemsDoNothing) {
  Item a = Add("Alpha", "one"), b = Add("Beta", "two"), off = Add("Off", "three");
  off->SetEnabled(false);
  accordion->SetSelectedItem(a);
  log.clear();
  Paint();
  struct Case {
    const char* what;
    int x, y;
  };
  // The first item is expanded from the top: its title row ends at 22, y 35 lies in its subtitle
  // and y 56 in its description, which begins at 50. Two points above the second item is inside
  // the spacing of 5.
  const Case cases[] = {
      {"the selected item", 30, 11},
      {"a disabled item", 30, static_cast<int>(Top(off)) + 11},
      {"a subtitle", 30, 35},
      {"a description", 40, 56},
      {"the spacing", 30, static_cast<int>(Top(b)) - 2},
      {"below every item", 30, kBox.height - 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(c.x, c.y);
    // Waiting longer than a whole slide makes sure that a click wrongly accepted would have
    // reached the log.
    RunFor(600);
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(accordion->SelectedItem(), a);
    EXPECT_EQ(accordion->PendingItem(), nullptr);
  }
}

TEST_F(AccordionTest, WhereTitleRowsOverlapTheEarlierItemWins) {
  Item a = Add("Alpha", ""), b = Add("Beta", "");
  accordion->SetTighterSpacing(8);  // b's title row starts 21 below a's
  Paint();
  // The first item is 24 high and the spacing is 5 - 8 = -3, which gives 21. If the tops were
  // different, the click at y 22 would not test the overlap.
  ASSERT_EQ(Top(b), 21);
  Click(30, 22);  // in both rows
  EXPECT_EQ(accordion->PendingItem(), a);
}

TEST_F(AccordionTest, AnItemWithoutSubtitleSlidesFromItsTitleRow) {
  Item a = Add("Alpha", "one"), b = Add("Beta", "was a subtitle"), c = Add("Gamma", "");
  accordion->SetSelectedItem(a);
  Paint();
  b->SetSubtitle("");  // the last picture recorded b's subtitle row
  Paint();
  ClickTitle(b);
  Paint();  // the slide has begun, not yet moved
  // The slide must start from the item's present height of 24, plus 5 spacing, not from the 48 it
  // had while it still had a subtitle.
  EXPECT_EQ(Top(c) - Top(b), 24 + 5);
}

TEST_F(AccordionTest, UnderReducedMotionTheFirstStepSelects) {
  services->reduceMotion = true;
  Item a = Add("Alpha", "one"), b = Add("Beta", "two");
  Paint();
  ClickTitle(b);
  // One step of 17 ms replaces the 500 ms slide, but the selection still comes from the clock and
  // not from the click itself.
  RunFor(17);
  EXPECT_EQ(log, std::vector<std::string>{"Beta"});
}

TEST_F(AccordionTest, SettingTheSelectionRaisesEveryTimeWithoutASlide) {
  Item a = Add("Alpha", "one");
  accordion->SetSelectedItem(a);
  accordion->SetSelectedItem(a);
  auto stranger = std::make_shared<OmbrixRadioAccordionItem>("Stranger", "", "");
  // An item that was never added to the list is accepted as the selection too, and raises the
  // event like the others.
  accordion->SetSelectedItem(stranger);
  EXPECT_EQ(log, (std::vector<std::string>{"Alpha", "Alpha", "Stranger"}));
  EXPECT_EQ(accordion->PendingItem(), nullptr);
}

TEST_F(AccordionTest, ItemListRules) {
  Item a = Add("Alpha", ""), b = Add("Beta", "");
  // A missing item is refused inside the list and ignored past its end.
  for (const int index : {-1, 0, 1}) EXPECT_THROW(accordion->AddItemAt(index, nullptr), fw::NilObjectException) << index;
  accordion->AddItemAt(2, nullptr);
  EXPECT_EQ(accordion->LastItemIndex(), 1);
  // A negative index counts as the front, so "Zero" becomes item 0 and the others move down.
  accordion->AddItemAt(-4, std::make_shared<OmbrixRadioAccordionItem>("Zero", "", ""));
  EXPECT_EQ(accordion->LastItemIndex(), 2);
  EXPECT_EQ(accordion->ItemAt(0)->Title(), "Zero");
  accordion->SetSelectedItem(b);
  log.clear();
  // Emptying the list leaves the selection alone, unlike the pop-up menu, which then selects
  // nothing. The removed item loses its parent, and its draw returns false from then on.
  accordion->RemoveAll();
  EXPECT_EQ(accordion->SelectedItem(), b);
  EXPECT_EQ(accordion->IndexOf(b), -1);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_FALSE(b->draw());
  EXPECT_EQ(log, std::vector<std::string>{});
}

// --- colours -----------------------------------------------------------------------------

class AccordionLook : public AccordionTest {
 protected:
  // The item's title row as the window shows it.
  fw::Picture Row(const Item& item) {
    // Painting comes first because Top depends on it. The row is then copied out of the whole
    // window's picture at the accordion's offset plus the item's top, so pixels in the result
    // count from the row's own corner.
    Paint();
    fw::Picture whole = Render();
    fw::Picture row = window->BitmapForCaching(kBox.width, 22);
    row.GetGraphics().DrawPicture(whole, 0, 0, kBox.width, 22, kBox.left, kBox.top + Top(item), kBox.width, 22);
    return row;
  }
  static constexpr fw::Color kGround = fw::ColorFromHex(0xF5F5F5);
};

// At y 11 the mark is probed twice: x 3 lies in its ring of fill and x 11 at the dot. An
// unselected item has no dot, so x 11 shows its fill there.
TEST_F(AccordionLook, MarksAndTitlesEnabledAndDisabled) {
  Item on = Add("Selected", "sub", ""), off = Add("Other", "sub", "");
  accordion->SetSelectedItem(on);
  struct Case {
    const char* what;
    bool accordionEnabled;
    fw::Color selectedFill, otherFill, title;
  };
  const Case cases[] = {
      {"enabled", true, fw::ColorFromHex(0xD7172F), fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0x010101)},
      {"disabled", false, fw::ColorFromHex(0xC8C9C7), fw::ColorFromHex(0xC8C9C7), fw::ColorFromHex(0x53565A)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    accordion->SetEnabled(c.accordionEnabled);
    const fw::Picture selected = Row(on), other = Row(off);
    EXPECT_EQ(Hex(selected.Pixel(3, 11)), Hex(c.selectedFill));  // inside the mark, outside the dot
    EXPECT_EQ(Hex(selected.Pixel(11, 11)), "#FEFEFE");            // the dot
    EXPECT_EQ(Hex(other.Pixel(11, 11)), Hex(c.otherFill));
    // Letters are blended at their edges, so the pixel farthest from the ground colour is taken as
    // the true text colour.
    EXPECT_EQ(Hex(Farthest(selected, fw::Rect{26, 2, 80, 18}, kGround)), Hex(c.title));
  }
}

TEST_F(AccordionLook, ADisabledItemIsGreyAndTheDetailFollowsTheWholeTitle) {
  Item on = Add("Selected", ""), off = Add("Off", "");
  off->SetEnabled(false);
  off->SetDetail("(detail)");
  // Code may select a disabled item although a click on it is refused. The accordion stays enabled
  // here, so the grey comes from the item alone.
  accordion->SetSelectedItem(off);
  const fw::Picture row = Row(off);
  EXPECT_EQ(Hex(row.Pixel(3, 11)), "#C8C9C7");
  EXPECT_EQ(Hex(row.Pixel(11, 11)), "#FEFEFE");
  EXPECT_EQ(Hex(Farthest(row, fw::Rect{26, 2, 120, 18}, kGround)), "#53565A");
  const double detailX = 26 + controls_env::HelveticaWidth("Off", 14, true) + 4;
  // The search begins 2 points left of the expected place, inside the gap of 4 after the title. A
  // title running on or a detail drawn too early would thus give a first column that is too small.
  const auto ink = controls_env::ColumnsWithInk(row, fw::Rect{static_cast<int>(detailX) - 2, 2, 100, 18}, kGround,
                                                fw::ColorFromHex(0x53565A));
  EXPECT_GE(ink.first, static_cast<int>(std::floor(detailX)));
  EXPECT_LE(ink.first, static_cast<int>(detailX) + 3);
}

}  // namespace
}  // namespace TavrelUI
