// The main window's menu bar: menus, items, captions and shortcuts; the
// hidden File menu's shortcut; the application menu; the launch item's
// state; the commands; the title.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/ui_testing.h"
#include "main_window_env.h"
#include "prefs/Utils.h"

namespace main_window_test {
namespace {

// The shell of these tests records the menu commands too.
class MenuShell : public RecordingShell {
 public:
  void SaveTarget() override { calls.push_back("SaveTarget"); }
  void ShowPreferencesDialog() override { calls.push_back("ShowPreferencesDialog"); }
  // Unlike the base class, this does not set quitting, so the window can go on taking commands
  // after Quit was chosen.
  void DoQuit(int code) override { calls.push_back("DoQuit " + std::to_string(code)); }
  void DoMenuItemCurves() override { calls.push_back("Curves"); }
  void DoMenuItemInformation() override { calls.push_back("Information"); }
  void DoMenuItemColorimeter() override { calls.push_back("Colorimeter"); }
  void DoMenuItemHistory() override { calls.push_back("History"); }
  void DoMenuItemEditCurves() override { calls.push_back("EditCurves"); }
  void DoMenuItemLaunchUtility() override { calls.push_back("LaunchUtility"); }
  void DoMenuItemSoftwareUpdate() override { calls.push_back("SoftwareUpdate"); }
  // Logs whether the check was asked for: the menu item passes true and gives "WhatsNew 1".
  void DoWhatsNewCheck(bool asked) override { calls.push_back(std::string("WhatsNew ") + (asked ? "1" : "0")); }
  void ShowAbout() override { calls.push_back("About"); }
  bool IsUtilityRunning() override { return utilityRunning; }
  // The answer to IsUtilityRunning. Changing it has no effect on the menu item until the menu is
  // next opened.
  bool utilityRunning = false;
};

// Runs the window against menuShell instead of the inherited shell, so these tests must read
// menuShell.calls; shell.calls stays without the window's commands.
class MenuBar : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Must follow the base SetUp, which registers its own shell and would otherwise replace this
    // one. The base TearDown unregisters whichever is set.
    SetRunningShell(&menuShell);
  }
  // Reading the titles counts as opening the menu, so it also refreshes the launch item's state.
  std::vector<std::string> Titles(const std::string& menu) { return fw::testing::MenuItemTitles(*window, menu); }
  // The addresses the window asked to open, in the order of the requests; other kinds of
  // transcript entries are passed over.
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& e : services->Transcript())
      if (e.kind == "url") urls.push_back(e.text);
    return urls;
  }
  MenuShell menuShell;
};

// Compares two views of one menu bar: first the titles as shown, then the items as the window
// holds them. They differ, because the File menu is hidden while About, Software Update,
// Preferences and Quit appear under the application's name.
TEST_F(MenuBar, MenusItemsCaptionsAndShortcutsInOrder) {
  Open();
  // The first menu's title is taken from the running application, so the test does not depend on
  // what the test program is called.
  const std::string app = fw::Application::Current()->Name();
  EXPECT_EQ(fw::testing::MenuBarTitles(*window), (std::vector<std::string>{app, "Tools", "Help"}));
  EXPECT_EQ(Titles(app), (std::vector<std::string>{"About Tavrel X2", "Software Update...", "Preferences...", "Quit"}));
  EXPECT_EQ(Titles("Tools"), (std::vector<std::string>{"Curves", "Information", "Colorimeter", "History", "-",
                                                       "Edit Curves", "-", "Launch TavrelUtility"}));
  EXPECT_EQ(Titles("Help"), (std::vector<std::string>{"What's New...", "Learn More About Tavrel X2", "User Guide"}));

  const fw::MenuItem bar = window->MenuBar();
  // Compared by identity, so the field and the window's bar cannot be two equal menus.
  ASSERT_TRUE(bar.SameObject(window->fMenuBar));
  std::vector<std::string> names;
  for (int i = 0; i < bar.Count(); ++i) names.push_back(bar.Item(i).Name());
  // The items as held: the hidden File menu is still first, and the application menu has no entry
  // of its own.
  EXPECT_EQ(names, (std::vector<std::string>{"MenuFile", "Tools", "Help"}));
  const fw::MenuItem file = bar.Item(0);
  EXPECT_FALSE(file.Visible());
  struct Item {
    const char* name;
    const char* shortcut;
    fw::MenuItem::Kind kind;
  };
  // The kinds Preferences and Quit mark the two items that also appear in the application menu.
  // The separator counts as an ordinary item without a shortcut.
  const Item fileItems[] = {{"MenuItemSaveTargetAs", "Cmd+S", fw::MenuItem::Kind::Ordinary},
                            {"fileSep1", "", fw::MenuItem::Kind::Ordinary},
                            {"MenuItemPreferences", "Cmd+,", fw::MenuItem::Kind::Preferences},
                            {"MenuItemQuit", "Cmd+Q", fw::MenuItem::Kind::Quit}};
  // Asserted because the loop reads four items by index.
  ASSERT_EQ(file.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(file.Item(i).Name(), fileItems[i].name);
    EXPECT_EQ(file.Item(i).Shortcut(), fileItems[i].shortcut);
    EXPECT_EQ(file.Item(i).ItemKind(), fileItems[i].kind);
  }
  // Five items are held here while three titles are shown under Help: About and Software Update
  // are displayed in the application menu.
  std::vector<std::string> help;
  for (int i = 0; i < bar.Item(2).Count(); ++i) help.push_back(bar.Item(2).Item(i).Name());
  EXPECT_EQ(help, (std::vector<std::string>{"MenuItemWhatsNew", "MenuItemLearnMore", "MenuItemUserGuide",
                                            "MenuItemAbout", "MenuItemSoftwareUpdate"}));
  // Separators count as items: Curves 0, Information 1, Colorimeter 2, History 3, separator 4,
  // Edit Curves 5, separator 6, Launch 7.
  EXPECT_TRUE(window->mLaunchUtilityMenuItem.SameObject(bar.Item(1).Item(7)));
}

// Hiding the menu must not switch off its keys. The log is not cleared between the presses, so the
// second comparison still begins with SaveTarget.
TEST_F(MenuBar, TheHiddenFileMenuKeepsItsShortcuts) {
  Open();
  fw::testing::PressKey(*window, "s", true);
  EXPECT_EQ(menuShell.calls, std::vector<std::string>{"SaveTarget"});
  fw::testing::PressKey(*window, ",", true);
  fw::testing::PressKey(*window, "q", true);
  EXPECT_EQ(menuShell.calls, (std::vector<std::string>{"SaveTarget", "ShowPreferencesDialog", "DoQuit 0"}));
}

// Pairs each item's internal name with the one log entry it must cause. Items are looked up by
// name and not by caption, so this holds wherever an item is displayed.
TEST_F(MenuBar, EveryCommandReachesItsOperation) {
  Open();
  const std::pair<const char*, const char*> items[] = {
      {"MenuItemCurves", "Curves"},       {"MenuItemInformation", "Information"},
      {"MenuItemColorimeter", "Colorimeter"}, {"MenuItemHistory", "History"},
      {"MenuItemEditCurves", "EditCurves"}, {"MenuItemLaunchUtility", "LaunchUtility"},
      {"MenuItemWhatsNew", "WhatsNew 1"}, {"MenuItemAbout", "About"},
      {"MenuItemSoftwareUpdate", "SoftwareUpdate"}, {"MenuItemPreferences", "ShowPreferencesDialog"},
      {"MenuItemQuit", "DoQuit 0"},
  };
  for (const auto& [item, call] : items) {
    // Cleared for each item, so a command that also triggered another operation would show up as
    // an extra entry.
    menuShell.calls.clear();
    EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, item)) << item;
    EXPECT_EQ(menuShell.calls, std::vector<std::string>{call}) << item;
  }
  // Called directly instead of being chosen; its return value is checked here, and the hidden-menu
  // test covers its shell call.
  EXPECT_TRUE(window->_MenuItemSaveTargetAs_Action());
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "MenuItemLearnMore"));
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "MenuItemUserGuide"));
  const std::string link = ombrixMainWindow::HelpLink();
  // The exact list also proves that none of the commands before these two opened an address. The
  // user guide's address is the help link with "-userguide" added.
  EXPECT_EQ(Urls(), (std::vector<std::string>{link, link + "-userguide"}));
}

// When the address cannot be opened the command still counts as handled, hence the two true
// results; the user gets the address as text instead.
TEST_F(MenuBar, WithoutABrowserTheHelpItemsGiveTheAddressInAMessageBox) {
  Open();
  services->urlOpens = false;
  // Drops whatever the opening recorded, so the messages collected below come from the two
  // commands.
  services->ClearTranscript();
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "MenuItemLearnMore"));
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "MenuItemUserGuide"));
  std::vector<std::string> told;
  for (const auto& e : services->Transcript())
    if (e.kind == "message") told.push_back(e.text + " " + e.details.front());
  const std::string link = ombrixMainWindow::HelpLink();
  // The message's text and its first detail joined by a space, as the loop above builds them; the
  // address follows the line break.
  const std::string box = "No web browser could be opened. explanation: The address is:\n";
  EXPECT_EQ(told, (std::vector<std::string>{box + link, box + link + "-userguide"}));
}

TEST_F(MenuBar, TheLaunchItemFollowsTheUtilityAtEachOpening) {
  Open();
  menuShell.utilityRunning = true;
  // Choosing opens the menu first, which finds the utility running and disables the item, so the
  // choice fails.
  EXPECT_FALSE(fw::testing::ChooseMenuItem(*window, "MenuItemLaunchUtility"));
  EXPECT_FALSE(window->mLaunchUtilityMenuItem.Enabled());
  menuShell.utilityRunning = false;
  EXPECT_FALSE(window->mLaunchUtilityMenuItem.Enabled()) << "only the next opening looks again";
  // Called for its side effect: the returned titles are dropped, but the opening enables the item
  // again.
  Titles("Tools");
  EXPECT_TRUE(window->mLaunchUtilityMenuItem.Enabled());
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "MenuItemLaunchUtility"));
}

TEST_F(MenuBar, TheLearnMoreTextAndTheTitle) {
  Open();
  EXPECT_EQ(window->Title(), ombrixMainWindow::TitleText());
  // A search by rfind limited to position 0 is a prefix test; the rest of the title may vary.
  EXPECT_EQ(window->Title().rfind("Tavrel X2 ", 0), 0u) << window->Title();
  window->stepTo(1);
  // Longer than a slide, so the title is compared after the move has completed as well.
  RunFor(600);
  EXPECT_EQ(window->Title(), ombrixMainWindow::TitleText()) << "set once";
}

// Needs no open window, as the functions are static. "A.B.app" loses its ending and its inner dot
// and becomes "AB".
TEST_F(MenuBar, TitleAndAboutCaptionOfOtherNames) {
  EXPECT_EQ(ombrixMainWindow::TitleFor(Utils::DeriveApplicationName("A.B.app", false), "6.5"), "AB 6.5");
  EXPECT_EQ(ombrixMainWindow::AboutText(Utils::DeriveApplicationName("A.B.app", false)), "About AB");
  // The title turns the name's TavrelX into the spaced product name, and two spaces stand before
  // the version. The About caption below keeps the name as given.
  EXPECT_EQ(ombrixMainWindow::TitleFor("My TavrelX", "6.5"), "My Tavrel X2  6.5");
  EXPECT_EQ(ombrixMainWindow::AboutText("My TavrelX"), "About My TavrelX");
}

// A text without the old name comes back unchanged; with two occurrences both must be replaced,
// not just the first.
TEST_F(MenuBar, LearnMoreReplacesEveryTavrel5) {
  EXPECT_EQ(ombrixMainWindow::LearnMoreText("Mehr erfahren"), "Mehr erfahren");
  EXPECT_EQ(ombrixMainWindow::LearnMoreText("Tavrel5 und Tavrel5"), "Tavrel X2 und Tavrel X2");
}

TEST_F(MenuBar, TheLogoLiesOnLightGrey) {
  Open();
  // One pixel inside the logo's top left corner, at (33, 27), where the ground behind the drawing
  // shows.
  EXPECT_EQ(Hex(At(window->imageProductLogo().Left() + 1, window->imageProductLogo().Top() + 1)), "#F5F5F5");
}

}  // namespace
}  // namespace main_window_test
