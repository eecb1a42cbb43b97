// The three classic menu bars: the set "programMode" chooses, every menu and
// item with its name, caption, shortcut and kind, and what a chosen item
// reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/menu.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "periphery/ClassicMenuBar.h"
#include "prefs/XmlPreferences.h"
#include "test_world/world.h"

namespace {

using Kind = fw::MenuItem::Kind;

// One expected menu item. The kind stands last and defaults to Ordinary, so the tables below spell
// it out only for items of the application, preferences or quit kind.
struct Item {
  std::string name, caption, shortcut;
  Kind kind = Kind::Ordinary;
};
struct Menu {
  std::string name, caption;
  std::vector<Item> items;
};

// A separator is told by its caption "-" alone: its kind stays Ordinary, and the test expects the
// same of the real item. The name is a parameter because separators are looked up by name like
// other items.
Item Separator(const std::string& name) { return {name, "-", ""}; }

// Shared by all three sets. It and the single items below must be defined before the sets:
// constants of one file are initialised from top to bottom, and the sets copy them.
const Menu kHelp{"MenuHelp",
                 "Help",
                 {{"MenuItemHelp", "Help", ""},
                  {"MenuItemWhatsNew", "What's New...", ""},
                  {"MenuItemVideoHelp", "Learn More About Tavrel5", ""},
                  {"MenuItemAbout", "About", "", Kind::Application},
                  {"MenuItemSoftwareUpdate", "Software Update...", "", Kind::Application}}};
const Item kPreferences{"MenuItemPreferences", "Preferences...", "Cmd+,", Kind::Preferences};
const Item kRenameDisplay{"MenuItemRenameDisplay", "Rename Display...", ""};
const Item kQuit{"FileQuit", "Quit", "Cmd+Q", Kind::Quit};

// The order of menus and items is part of the expectation, since the test compares them position
// by position.
const std::vector<Menu> kLarge{
    {"FileMenu",
     "File",
     {{"MenuItemSaveTargetAs", "Save Target As...", "Cmd+S"}, Separator("UntitledSeparator5"), kPreferences,
      kRenameDisplay, Separator("UntitledItem"), kQuit}},
    {"MenuTools",
     "Tools",
     {{"MenuItemCurves", "Curves", ""},
      {"MenuItemInformation", "Information", ""},
      {"MenuItemColorimeter", "Colorimeter", ""},
      {"MenuItemHistory", "History", ""},
      Separator("UntitledSeparator0"),
      {"MenuItemEditCurves", "Edit Curves", ""}}},
    kHelp};
const std::vector<Menu> kMedium{
    {"FileMenu", "File", {kPreferences, kRenameDisplay, Separator("UntitledSeparator"), kQuit}}, kHelp};
// The small set has no File menu and no Quit item; Preferences and Rename Display stand under Go
// instead.
const std::vector<Menu> kSmall{
    {"MenuGo",
     "Go",
     {{"MenuItemGoFullCalibration", "Full Calibration...", ""}, Separator("UntitledSeparator3"), kPreferences,
      kRenameDisplay}},
    kHelp};

class MenuBarsTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json", .prefs = true}; }
  // The mode is stored as text and read back as an integer, so a case such as "2" also passes
  // through the preferences' conversion before it chooses a bar.
  static fw::MenuItem BarOfMode(const std::string& programMode) {
    Globals::gNewPrefs->SetValue("programMode", programMode, true);
    return ClassicMenuBarFor(Globals::gNewPrefs->GetValueInteger("programMode"));
  }
};

TEST_F(MenuBarsTest, TheProgramModeChoosesTheSetAndEveryItemIsAsDesigned) {
  struct Case {
    const char* programMode;
    const char* barName;
    const std::vector<Menu>* menus;
  };
  // The row "7" pins the fallback: a mode outside 0 to 2 gives the small set, just as "0" does.
  for (const Case& c : {Case{"2", "MenuBarLargeDunmor", &kLarge}, Case{"1", "MenuBarMediumMacDunmor", &kMedium},
                        Case{"0", "MenuBarSmallMacDunmor", &kSmall}, Case{"7", "MenuBarSmallMacDunmor", &kSmall}}) {
    SCOPED_TRACE(c.programMode);
    const fw::MenuItem bar = BarOfMode(c.programMode);
    EXPECT_EQ(bar.Name(), c.barName);
    // Has to stop the test on a mismatch: the loop runs to the bar's count but indexes the
    // expected menus, so a longer bar would read past their end.
    ASSERT_EQ(bar.Count(), static_cast<int>(c.menus->size()));
    for (int m = 0; m < bar.Count(); ++m) {
      const Menu& want = (*c.menus)[m];
      const fw::MenuItem menu = bar.Item(m);
      SCOPED_TRACE(want.name);
      EXPECT_EQ(menu.Name(), want.name);
      EXPECT_EQ(menu.Text(), want.caption);
      EXPECT_EQ(menu.Shortcut(), "");
      EXPECT_TRUE(menu.AutoEnabled());
      EXPECT_TRUE(menu.Visible());
      // Guards the inner loop in the same way, for the expected items.
      ASSERT_EQ(menu.Count(), static_cast<int>(want.items.size()));
      for (int i = 0; i < menu.Count(); ++i) {
        const Item& w = want.items[i];
        const fw::MenuItem item = menu.Item(i);
        SCOPED_TRACE(w.name);
        EXPECT_EQ(item.Name(), w.name);
        EXPECT_EQ(item.Text(), w.caption);
        EXPECT_EQ(item.Shortcut(), w.shortcut);
        EXPECT_EQ(item.ItemKind(), w.kind);
        EXPECT_TRUE(item.AutoEnabled());
        EXPECT_TRUE(item.Visible());
        // SameObject asks for the very item at this position, so names must be unique within a
        // bar, separators included. Two items of one name could not both pass.
        EXPECT_TRUE(bar.FindItem(w.name).SameObject(item)) << "found by its name";
      }
    }
    // Only the large set has a Tools menu for the launch-utility item.
    EXPECT_EQ(bar.Child("MenuTools").IsNil(), std::string(c.programMode) != "2");
  }
}

TEST_F(MenuBarsTest, AChosenItemReachesTheFrontWindowsHandlerElseTheApplications) {
  fw::Application* application = fw::Application::Current();
  ASSERT_NE(application, nullptr);
  std::vector<std::string> calls;
  // Registered under the item's name with "_Action" added, while the window's handler further down
  // uses the bare name. Both answer the same item.
  application->AddMenuHandler("MenuItemInformation_Action", [&calls] {
    calls.push_back("application");
    return true;
  });
  // Mode 2 is needed because the Information and History items exist only in the large set.
  const fw::MenuItem bar = BarOfMode("2");
  auto window = fw::NewWindow<fw::Window>();
  window->SetMenuBar(bar);
  window->Show();
  fw::testing::ProcessEvents();

  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "MenuItemInformation"));
  EXPECT_EQ(calls, std::vector<std::string>{"application"});

  // The application's handler stays registered, so the next choice shows precedence: the list
  // grows by "window" alone, which means the application was not asked as well.
  window->AddMenuHandler("MenuItemInformation", [&calls] {
    calls.push_back("window");
    return true;
  });
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "MenuItemInformation"));
  EXPECT_EQ(calls, (std::vector<std::string>{"application", "window"}));

  // An item no handler answers is disabled, and cannot be chosen.
  application->PrepareMenuBar(bar);
  EXPECT_TRUE(bar.FindItem("MenuItemInformation").Enabled());
  EXPECT_FALSE(bar.FindItem("MenuItemHistory").Enabled());
  EXPECT_FALSE(fw::testing::ChooseMenuItem(*window, "MenuItemHistory"));
  // Still the two earlier calls, so the refused History item ran neither handler.
  EXPECT_EQ(calls.size(), 2u);
  // The handler holds a reference to the local list of calls, so it must be gone from the
  // application before this test returns.
  application->RemoveMenuHandler("MenuItemInformation_Action");
}

}  // namespace
