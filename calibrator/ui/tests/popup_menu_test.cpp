// The pop-up menu: its closed look, opening on a press and release through
// the real event path, choosing a row, closing on losing the activation and
// the 100 ms in which presses are refused, separators, and its own rules
// for removing items.
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/menu.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "controls_env.h"
#include "menu_env.h"

namespace TavrelUI {
namespace {

using controls_env::ColumnsWithInk;
using controls_env::Farthest;
using toolkit_env::Hex;
using Item = OmbrixPopupMenu::Item;

// The sum of the three channel differences, so 0 means equal colours. The limit of 9 used for the
// chevron is a total, for instance 3 in each channel.
int Distance(fw::Color a, fw::Color b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

class PopupMenuTest : public menu_env::MenuTest {
 protected:
  // The base set-up runs first because the menu is taken from Menus(). The four items get the
  // indices 0 "Native", 1 "D50", 2 "-" and 3 "D65", which the tests use as plain numbers. With the
  // window at (100, 100) the open list is expected at (150, 180).
  void SetUp() override {
    MenuTest::SetUp();
    menu = Menus().menu;
    for (const char* text : {"Native", "D50", "-", "D65"}) menu->AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
    ShowAt({100, 100, 600, 400});
  }
  // A press and release on the control, then the slide.
  void Open() {
    // The slide runs on the driven clock, so without RunFor the list would still have height 0 and
    // a row click could not land. After 200 ms the tests expect the full height.
    fw::testing::Click(*menu);
    RunFor(200);
  }
  // A click on a row of the open list.
  void ClickRow(int row) {
    // Rows are 32 high, so the 16 aims at the middle of the row: row 3 is clicked at y = 3 * 32 +
    // 16 = 112. This holds while the list is scrolled to its top.
    fw::testing::Click(*menu->MenuListbox(), 40, row * OmbrixPopupMenu::kRowHeight + 16);
    fw::testing::ProcessEvents();
  }
  std::vector<std::string>& Log() { return Menus().log; }

  OmbrixPopupMenu* menu = nullptr;
};

TEST_F(PopupMenuTest, APressAndReleaseOpensTheListOfAllItemsUnderTheControl) {
  // Setting the selection raises a change event unless the menu is locked. The lock keeps this
  // preparation out of the log, which must still be empty at the end.
  menu->SetLockUpdate(true);
  menu->SetSelectedItem(menu->ItemAt(1));
  menu->SetLockUpdate(false);
  Open();
  EXPECT_TRUE(menu->IsMenuOpen());
  GraffitiMenuWindow& box = *menu->MenuWindow();
  EXPECT_TRUE(box.Visible());
  EXPECT_TRUE(box.Active());
  // The separator takes a full row, so four items give 4 * 32 = 128 points, at the control's own
  // width of 200.
  EXPECT_EQ(box.Bounds(), (fw::Rect{150, 180, 200, 4 * 32}));
  OmbrixListbox& list = *menu->MenuListbox();
  ASSERT_EQ(list.RowCount(), 4);
  EXPECT_EQ(list.Cell(2, 0), "-");
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.Width(), 200);
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// The open menu's window has no menu bar of its own: Ctrl+Q there runs the
// application's Quit (once) instead of reaching the menu as a plain "q".
TEST_F(PopupMenuTest, CtrlQInTheOpenMenuRunsTheApplicationsQuit) {
  fw::Application& app = *fw::Application::Current();
  fw::MenuItem bar("TestMenuBar"), file("FileMenu", "File");
  file.Append(fw::MenuItem("FileQuit", "Quit", "Cmd+Q", fw::MenuItem::Kind::Quit));
  bar.Append(file);
  app.SetMenuBar(bar);
  int quits = 0;
  // The application's handler is registered under the item's name with "_Action" appended, while
  // the window's handler in the next test uses the bare item name.
  app.AddMenuHandler("FileQuit_Action", [&] {
    ++quits;
    return true;
  });
  Open();
  ASSERT_TRUE(menu->IsMenuOpen());
  fw::testing::PressKey(*menu->MenuWindow(), "q", true);
  EXPECT_EQ(quits, 1);
  // The application outlives this test and the handler holds a reference to the local counter, so
  // both handler and bar are taken away again. The next test requires an application without a
  // bar.
  app.RemoveMenuHandler("FileQuit_Action");
  app.SetMenuBar(fw::MenuItem());
}

// As in the program: the application has no bar, the window holding the
// menu has one. Ctrl+Q in the open menu runs that window's Quit.
TEST_F(PopupMenuTest, CtrlQInTheOpenMenuRunsTheQuitOfTheWindowBehindIt) {
  // With a bar on the application, its Quit could answer the key instead, and the count would not
  // show that the window's bar was used.
  ASSERT_TRUE(fw::Application::Current()->MenuBar().IsNil());
  fw::MenuItem bar("TestMenuBar"), file("FileMenu", "File");
  file.Append(fw::MenuItem("FileQuit", "Quit", "Cmd+Q", fw::MenuItem::Kind::Quit));
  bar.Append(file);
  window->SetMenuBar(bar);
  int quits = 0;
  window->AddMenuHandler("FileQuit", [&] {
    ++quits;
    return true;
  });
  Open();
  ASSERT_TRUE(menu->IsMenuOpen());
  fw::testing::PressKey(*menu->MenuWindow(), "q", true);
  EXPECT_EQ(quits, 1);
}

TEST_F(PopupMenuTest, ARowClickChoosesItsItemOnceAndClosesTheMenu) {
  Open();
  ClickRow(3);
  // Comparing the whole log, not just its last entry, is what shows the event was raised exactly
  // once.
  EXPECT_EQ(Log(), std::vector<std::string>{"changed D65"});
  EXPECT_EQ(menu->SelectedItem(), menu->ItemAt(3));
  EXPECT_FALSE(menu->MenuWindow()->Visible());
  // Height 0 is where the next slide starts, so closing has to bring it back there as well as hide
  // the window.
  EXPECT_EQ(menu->MenuWindow()->Height(), 0);
}

TEST_F(PopupMenuTest, AClickOnTheSelectedRowClosesTheMenuAndChangesNothing) {
  menu->SetLockUpdate(true);
  menu->SetSelectedItem(menu->ItemAt(3));
  menu->SetLockUpdate(false);
  Open();
  ClickRow(3);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_EQ(menu->SelectedItem(), menu->ItemAt(3));
  EXPECT_FALSE(menu->MenuWindow()->Visible());
  // Another row is chosen as ever.
  RunFor(200);
  // The 200 ms before this have outlasted the 100 ms in which presses are refused after a close.
  // Without them the click inside Open would be ignored.
  Open();
  ClickRow(1);
  EXPECT_EQ(Log(), std::vector<std::string>{"changed D50"});
}

TEST_F(PopupMenuTest, AskedToAClickOnTheSelectedRowChoosesItAgain) {
  // This switch turns round the rule of the preceding test: the selected row raises its change
  // event again although the selection stays the same.
  menu->SetChoosesSelectedRowAgain(true);
  menu->SetLockUpdate(true);
  menu->SetSelectedItem(menu->ItemAt(3));
  menu->SetLockUpdate(false);
  Open();
  ClickRow(3);
  EXPECT_EQ(Log(), std::vector<std::string>{"changed D65"});
  EXPECT_EQ(menu->SelectedItem(), menu->ItemAt(3));
  EXPECT_FALSE(menu->MenuWindow()->Visible());
}

TEST_F(PopupMenuTest, UnderLockUpdateARowClickOnlyClosesTheMenu) {
  Open();
  // The lock is set after Open because opening switches it off. Set earlier, it would be gone by
  // the time the row is clicked, and the click would choose D50.
  menu->SetLockUpdate(true);
  ClickRow(1);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_EQ(menu->SelectedItem(), nullptr);
  EXPECT_FALSE(menu->MenuWindow()->Visible());
}

TEST_F(PopupMenuTest, OpeningLeavesLockUpdateOffAlsoWhenItWasOn) {
  menu->SetLockUpdate(true);
  Open();
  ASSERT_TRUE(menu->IsMenuOpen());
  // A lock left on from before would make the row click below close the menu without choosing
  // anything.
  EXPECT_FALSE(menu->LockUpdate());
  ClickRow(1);
  EXPECT_EQ(Log(), std::vector<std::string>{"changed D50"});
  EXPECT_EQ(menu->SelectedItem(), menu->ItemAt(1));
}

// Hiding the window and ending the open state are two steps. IsMenuOpen stays true for 100 ms
// after the window is gone, and presses in that time are refused; otherwise the press that closed
// the menu would open it again. Here the window hides at 0 ms, a click at 80 ms is refused, and at
// 110 ms the state is closed. The refused click does not restart the delay, since only 30 ms have
// passed since it.
TEST_F(PopupMenuTest, AClickOnTheControlWhileOpenClosesItAndOneAfter100MsOpensItAgain) {
  Open();
  // A click elsewhere on a desktop takes the activation first.
  fw::testing::Deactivate(*menu->MenuWindow());
  fw::testing::Click(*menu);
  fw::testing::ProcessEvents();
  EXPECT_FALSE(menu->MenuWindow()->Visible());
  EXPECT_TRUE(menu->IsMenuOpen());
  RunFor(OmbrixPopupMenu::kReopenDelayMilliseconds - 20);
  fw::testing::Click(*menu);
  fw::testing::ProcessEvents();
  EXPECT_FALSE(menu->MenuWindow()->Visible());
  RunFor(30);
  EXPECT_FALSE(menu->IsMenuOpen());
  Open();
  EXPECT_TRUE(menu->MenuWindow()->Visible());
  EXPECT_TRUE(menu->IsMenuOpen());
}

TEST_F(PopupMenuTest, LosingTheActivationHidesTheMenuWithItsHeightBackAtZero) {
  Open();
  fw::testing::Deactivate(*menu->MenuWindow());
  fw::testing::ProcessEvents();
  EXPECT_FALSE(menu->MenuWindow()->Visible());
  EXPECT_EQ(menu->MenuWindow()->Height(), 0);
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(PopupMenuTest, ASeparatorRowCannotBeChosen) {
  Open();
  ClickRow(2);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_TRUE(menu->MenuWindow()->Visible());
  // The list does not even mark the separator: its index stays at -1, and the menu remains open
  // for another try.
  EXPECT_EQ(menu->MenuListbox()->ListIndex(), -1);
}

TEST_F(PopupMenuTest, AnEmptyMenuNeverOpens) {
  menu->RemoveAll();
  fw::testing::Click(*menu);
  RunFor(200);
  EXPECT_FALSE(menu->IsMenuOpen());
  // The menu's window can be asked for although the menu has not been opened, so a caller must
  // look at Visible, not at whether a window exists.
  EXPECT_FALSE(menu->MenuWindow()->Visible());
}

TEST_F(PopupMenuTest, ADisabledControlCannotBeOpened) {
  menu->SetEnabled(false);
  fw::testing::Click(*menu);
  RunFor(200);
  EXPECT_FALSE(menu->IsMenuOpen());
}

TEST_F(PopupMenuTest, SettingTheSelectionRaisesEveryTimeUnlessLocked) {
  const Item d50 = menu->ItemAt(1);
  menu->SetSelectedItem(d50);
  menu->SetSelectedItem(d50);
  menu->SetLockUpdate(true);
  menu->SetSelectedItem(menu->ItemAt(0));
  // Setting D50 twice gives two entries, as equal values are not filtered out. The third call,
  // under the lock, moves the selection to "Native" but adds none.
  EXPECT_EQ(Log(), (std::vector<std::string>{"changed D50", "changed D50"}));
  EXPECT_EQ(menu->SelectedItem(), menu->ItemAt(0));
}

// The lock covers just the preparation and is off again when the removal runs, so an event raised
// by the removal would show. The log is not cleared between the cases and must stay empty through
// both.
TEST_F(PopupMenuTest, RemovingTheSelectedItemSelectsNothingWithoutAnEvent) {
  struct Case {
    const char* what;
    std::function<void()> remove;
  };
  const Case cases[] = {
      {"RemoveItem", [&] { menu->RemoveItem(1); }},
      {"RemoveAll", [&] { menu->RemoveAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases start from the same two items, whatever the set-up or the case before left in the
    // list.
    menu->RemoveAll();
    for (const char* text : {"Native", "D50"}) menu->AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
    menu->SetLockUpdate(true);
    menu->SetSelectedItem(menu->ItemAt(1));
    menu->SetLockUpdate(false);
    menu->SetUnselectedText("Choose");
    c.remove();
    EXPECT_EQ(menu->SelectedItem(), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{});
  }
  // Removing another item keeps the selection; out of range removes nothing.
  for (const char* text : {"Native", "D50"}) menu->AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
  menu->SetLockUpdate(true);
  menu->SetSelectedItem(menu->ItemAt(0));
  // With two items, 5 and -1 are out of range and change nothing. Index 1 then removes D50,
  // leaving one item, so the last index is 0.
  menu->RemoveItem(5);
  menu->RemoveItem(-1);
  menu->RemoveItem(1);
  EXPECT_EQ(menu->LastItemIndex(), 0);
  EXPECT_EQ(menu->SelectedItem(), menu->ItemAt(0));
}

// Positions outside the list are moved to its nearest end and null items are ignored. Traced: "-";
// then -3 puts "first" in front; 9 puts "last" at the end; the separator at 1 gives first, -, -,
// last. Index 4 is one past the end and yields null.
TEST_F(PopupMenuTest, ItemListRulesForSeparatorsAndIndices) {
  menu->RemoveAll();
  menu->AddSeparator();
  menu->AddItemAt(-3, std::make_shared<OmbrixPopupMenuItem>("first"));
  menu->AddItemAt(9, std::make_shared<OmbrixPopupMenuItem>("last"));
  menu->AddSeparatorAt(1);
  menu->AddItem(nullptr);
  menu->AddItemAt(0, nullptr);
  std::vector<std::string> texts;
  for (int i = 0; i <= menu->LastItemIndex(); ++i) texts.push_back(menu->ItemAt(i)->Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "-", "-", "last"}));
  EXPECT_EQ(menu->IndexOf(nullptr), -1);
  EXPECT_EQ(menu->ItemAt(4), nullptr);
  EXPECT_EQ(menu->ItemAt(0)->Parent(), menu);
}

TEST_F(PopupMenuTest, KeysAreReportedOnTheirRelease) {
  std::vector<std::string> keys;
  menu->onKeyPressed = [&](const std::string& key) { keys.push_back(key); };
  // The key is sent to the window and reaches the control through the focus, so the control must
  // first be allowed to take it.
  menu->SetAllowFocus(true);
  menu->SetFocus();
  fw::testing::ProcessEvents();
  fw::testing::PressKey(*window, "x");
  EXPECT_EQ(keys, std::vector<std::string>{"x"});
}

// --- the closed look ---------------------------------------------------------------------

// A change of the window's scale factor redraws the closed control; the
// window that places it does not hear of it.
class RescaledMenu : public controls_env::Counted<OmbrixPopupMenu> {
 public:
  // Calls the control's event directly, so the test needs no display with another scale.
  void ScaleFactorChanged() { Event_ScaleFactorChanged(); }
};

TEST_F(PopupMenuTest, AScaleChangeRedrawsTheControlAndStaysWithIt) {
  auto& rescaled = window->Add<RescaledMenu>("rescaled", 10, 300, 200, 32);
  bool heard = false;
  rescaled.onScaleFactorChanged = [&heard] { heard = true; };
  RunFor(100);
  // The count is read after 100 ms so that the first paint of the new control is not taken for the
  // redraw.
  const int before = rescaled.paints;
  rescaled.ScaleFactorChanged();
  RunFor(100);
  EXPECT_GT(rescaled.paints, before);
  EXPECT_FALSE(heard);
}

class PopupMenuLook : public PopupMenuTest {
 protected:
  // Draws the control by itself into a picture of its own size, so pixel positions are relative to
  // the control and its place in the window does not matter.
  fw::Picture Shot() const {
    fw::Picture picture = window->BitmapForCaching(200, 30);
    menu->DrawInto(picture.GetGraphics(), 0, 0);
    return picture;
  }
  // The chevron starts at x = 179, which is the limit the label's ink must stay left of.
  static constexpr double kChevronLeft = 200 - 21;
};

TEST_F(PopupMenuLook, FillChevronLabelAndOutlineInBothStates) {
  struct Case {
    bool enabled;
    fw::Color fill, outline;
  };
  const Case cases[] = {{true, fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0x97999B)},
                        {false, fw::ColorFromHex(0xC8C9C7), fw::ColorFromHex(0x53565A)}};
  menu->SetLockUpdate(true);
  menu->SetSelectedItem(menu->ItemAt(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enabled);
    menu->SetEnabled(c.enabled);
    const fw::Picture shot = Shot();
    // The label ends before x = 60, so at x = 100 there is bare fill at y 4 and outline at y 0.
    EXPECT_EQ(Hex(shot.Pixel(100, 4)), Hex(c.fill));
    EXPECT_EQ(Hex(shot.Pixel(100, 0)), Hex(c.outline));
    EXPECT_EQ(Hex(shot.Pixel(0, 15)), Hex(c.outline));
    // The chevron's point, 5.5 below its ends, in #97999B in both states.
    const fw::Rect tip{static_cast<int>(kChevronLeft) + 4, 16, 3, 3};
    // Edges are blended with the fill, so the test takes the pixel least like the fill in a 3 x 3
    // area and allows a small difference.
    EXPECT_LE(Distance(Farthest(shot, tip, c.fill), OmbrixPopupMenu::kChevron), 9);
    // The label from x 10, in #53565A.
    const auto ink = ColumnsWithInk(shot, fw::Rect{1, 2, static_cast<int>(kChevronLeft) - 1, 26}, c.fill,
                                    OmbrixPopupMenu::kLabel);
    EXPECT_GE(ink.first, 10);
    EXPECT_LE(ink.first, 12);
    EXPECT_LT(ink.last, 60);
  }
}

TEST_F(PopupMenuLook, ALongLabelEndsBeforeTheChevronAndASeparatorShowsItsDash) {
  menu->SetLockUpdate(true);
  menu->ItemAt(0)->SetText("A display name that is far too long for the box");
  menu->SetSelectedItem(menu->ItemAt(0));
  const fw::Color fill = OmbrixPopupMenu::kFill;
  // Rows above the chevron: the letters' upper parts.
  const auto ink = ColumnsWithInk(Shot(), fw::Rect{1, 2, 198, 10}, fill, OmbrixPopupMenu::kLabel);
  // The two bounds together show that the label is shortened, not dropped: its ink reaches past
  // 150 yet ends before 179.
  EXPECT_GT(ink.last, 150);
  EXPECT_LT(ink.last, kChevronLeft);

  menu->SetSelectedItem(menu->ItemAt(2));  // the separator
  const auto dash = ColumnsWithInk(Shot(), fw::Rect{1, 2, 100, 26}, fill, OmbrixPopupMenu::kLabel);
  EXPECT_GE(dash.first, 10);
  EXPECT_LT(dash.last, 20);

  menu->SetSelectedItem(nullptr);
  menu->SetUnselectedText("");
  const auto none = ColumnsWithInk(Shot(), fw::Rect{1, 2, 160, 26}, fill, OmbrixPopupMenu::kLabel);
  // A first column of -1 means no ink was found. The area ends at x = 161, so the chevron cannot
  // be counted as text.
  EXPECT_EQ(none.first, -1);
}

}  // namespace
}  // namespace TavrelUI
