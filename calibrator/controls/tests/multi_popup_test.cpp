// The multi-level pop-up with the scripted menu: its submenus built afresh
// at every opening from the attached pop-ups, the selected row checked, a
// pick raising Change with the source pop-up and row, the caption row; and
// the help variant's hover rows.
#include "controls/MultiPopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/InteractiveHelp.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

// An empty class, enough to give the help hooks a page whose address can be compared. It stands
// outside the unnamed namespace, where it would be a different type from the one the hooks use.
class WizardPage {};

namespace {

// Two source pop-ups of three rows each and the combined control that lists them. The help variant
// is used so that one window serves both the menu tests and the hover test.
class CurveWindow : public fw::Window {
 public:
  CurveWindow() {
    SetBounds({100, 100, 400, 200});
    gamma = &Add<fw::PopupMenu>("gamma", 20, 120, 150, 24);
    nonGamma = &Add<fw::PopupMenu>("nonGamma", 200, 120, 150, 24);
    gamma->AddRows("1.8\r2.2\r2.4");
    nonGamma->AddRows("sRGB\rL*\rRec. 709");
    gamma->SetListIndex(1);
    nonGamma->SetListIndex(0);
    combined = &Add<HelpMultiPopupMenu>("combined", 20, 20, 200, 24);
    combined->AddMenu(*gamma, "Gamma");
    combined->AddMenu(*nonGamma, "Non-Gamma");
    combined->SetCaption("2.2");
  }
  fw::PopupMenu* gamma;
  fw::PopupMenu* nonGamma;
  HelpMultiPopupMenu* combined;
};

// Member order matters: the window is made after the world and combined is bound from the window.
// The destructor body closes the window while the world still exists.
struct Fixture {
  test_world::World world;
  std::shared_ptr<CurveWindow> w = fw::NewWindow<CurveWindow>();
  MultiPopupMenu& combined = *w->combined;
  Fixture() {
    w->Show();
    fw::testing::ProcessEvents();
  }
  ~Fixture() { w->Close(); }
  // Reads one submenu of the menu last built, with a checked row marked by a trailing star.
  std::vector<std::string> Rows(int submenu) const {
    std::vector<std::string> rows;
    const fw::MenuItem sub = combined.ShownMenu().Item(submenu);
    for (int r = 0; r < sub.Count(); ++r) rows.push_back(sub.Item(r).Text() + (sub.Item(r).Checked() ? " *" : ""));
    return rows;
  }
  // One entry for each contextual menu opened, taken from the world's transcript.
  std::vector<fw::TranscriptEntry> Menus() const { return world.Entries("menu"); }
};

TEST(MultiPopupTest, EveryOpeningListsTheAttachedPopupsAsTheyAreNowWithTheSelectionChecked) {
  Fixture f;
  // No answer is queued, so the menu is built and recorded but nothing is picked.
  fw::testing::Click(f.combined);
  ASSERT_EQ(f.combined.ShownMenu().Count(), 2);
  EXPECT_EQ(f.combined.ShownMenu().Item(0).Text(), "Gamma");
  EXPECT_EQ(f.combined.ShownMenu().Item(1).Text(), "Non-Gamma");
  EXPECT_EQ(f.Rows(0), (std::vector<std::string>{"1.8", "2.2 *", "2.4"}));
  EXPECT_EQ(f.Rows(1), (std::vector<std::string>{"sRGB *", "L*", "Rec. 709"}));
  // At the control's bottom-left corner, on the desktop.
  ASSERT_EQ(f.Menus().size(), 1u);
  EXPECT_EQ(f.Menus()[0].details[0], "at: " + std::to_string(f.combined.DesktopLeft()) + "," +
                                         std::to_string(f.combined.DesktopTop() + f.combined.Height()));
  // The sources change without the combined control being told; the next click must still list the
  // new row.
  f.w->nonGamma->AddRow("Custom");
  f.w->nonGamma->SetListIndex(3);
  f.w->gamma->SetVisible(false);
  fw::testing::Click(f.combined);
  EXPECT_EQ(f.Rows(0), (std::vector<std::string>{"1.8", "2.2", "2.4"}));  // a hidden source shows no check
  EXPECT_EQ(f.Rows(1), (std::vector<std::string>{"sRGB", "L*", "Rec. 709", "Custom *"}));
}

TEST(MultiPopupTest, PickingARowRaisesChangeWithItsPopupAndLeavesTheCaption) {
  Fixture f;
  fw::PopupMenu* picked = nullptr;
  int row = -1, changes = 0;
  f.combined.onChange = [&](fw::PopupMenu& menu, int index) {
    picked = &menu;
    row = index;
    ++changes;
  };
  // Answers with the item's name: submenu 1, row 2, which is "Rec. 709". Its tag is 5, after the
  // three rows of the first menu.
  f.world.Services().QueueDialogAnswer("Menu1Row2");
  fw::testing::Click(f.combined);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picked, f.w->nonGamma);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(f.combined.Text(), "2.2");
  // The pick is only reported; the source keeps its own selection.
  EXPECT_EQ(f.w->nonGamma->ListIndex(), 0);
  // The checked row raises Change too; a dismissed menu raises nothing.
  f.world.Services().QueueDialogAnswer("Menu0Row1");
  fw::testing::Click(f.combined);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(picked, f.w->gamma);
  // The queue is empty again, so this menu comes back without a choice.
  fw::testing::Click(f.combined);
  EXPECT_EQ(changes, 2);
}

TEST(MultiPopupTest, SetCaptionShowsOneSelectedRowAndAReleaseOutsideOpensNothing) {
  Fixture f;
  int changes = 0;
  f.combined.onChange = [&](fw::PopupMenu&, int) { ++changes; };
  f.combined.SetCaption("Untitled");
  EXPECT_EQ(f.combined.RowCount(), 1);
  EXPECT_EQ(f.combined.ListIndex(), 0);
  EXPECT_EQ(f.combined.Text(), "Untitled");
  // Selecting the caption row must not reach the two-argument handler, which is for picks from the
  // attached menus.
  EXPECT_EQ(changes, 0);
  fw::testing::MousePress(f.combined, 10, 10);
  // The control is 24 high, so y 100 lies below it. The release returns before a menu is built,
  // which is why ShownMenu is still nil.
  fw::testing::MouseRelease(f.combined, 10, 100);
  EXPECT_TRUE(f.Menus().empty());
  EXPECT_TRUE(f.combined.ShownMenu().IsNil());
}

// Runs all four pairings of owner handler and wizard page: help depends on the page alone, the
// owner's handler on being set alone.
TEST(HoverHelpControlsTest, TheMultiPopupTellsTheHelpOnlyWithAWizardAndThenTheOwner) {
  WizardPage page;
  for (bool ownerHandles : {false, true}) {
    for (bool wizard : {false, true}) {
      SCOPED_TRACE(std::string(ownerHandles ? "handled" : "unhandled") + (wizard ? " with wizard" : " without wizard"));
      Fixture f;
      int help = 0, enters = 0;
      // This hook outlives each fixture and captures locals by reference, so it has to be cleared
      // before the test returns.
      InteractiveHelp::onControlHelp = [&](WizardPage* p, const std::string& name, bool) {
        EXPECT_EQ(p, &page);
        EXPECT_EQ(name, "combined");
        ++help;
      };
      if (wizard) InteractiveHelp::currentWizardPage = [&] { return &page; };
      else InteractiveHelp::currentWizardPage = nullptr;
      if (ownerHandles) f.combined.onMouseEnter = [&] { ++enters; };
      // Starts outside the combined control, which spans x 20 to 220 and y 20 to 44, so the next
      // move counts as entering it.
      fw::testing::MoveMouse(*f.w, 390, 190);
      fw::testing::MoveMouse(*f.w, 60, 30);
      EXPECT_EQ(help, wizard ? 1 : 0);
      EXPECT_EQ(enters, ownerHandles ? 1 : 0);
    }
  }
  InteractiveHelp::onControlHelp = nullptr;
  InteractiveHelp::currentWizardPage = nullptr;
}

}  // namespace
