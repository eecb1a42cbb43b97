// Menus: dispatch of a chosen item by its name (front window, then the
// application's "_Action" handler), auto-enable, the application menu that
// leads every bar, per-window bars, shortcuts, contextual menus and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/events.h"
#include "fw/menu.h"
#include "fw/services.h"
#include "fw/window.h"
#include "ui_env.h"
#include "test_world/temp_path.h"

namespace {

using fw::MenuItem;
using fw::testing::ProcessEvents;

// The large classic bar's shape: File (with preferences and quit items),
// Tools, and Help with application-menu items.
MenuItem MakeBar() {
  // The first argument is the name that handlers and FindItem use, the second the text on screen.
  // Tests must pass "MenuItemCurves" to choose an item but "Tools" to read a menu's titles.
  MenuItem bar("MenuBar");
  MenuItem file("FileMenu", "File");
  file.Append(MenuItem("MenuItemSaveTargetAs", "Save Target As...", "Cmd+S"));
  file.Append(MenuItem("UntitledSeparator5", "-"));
  // The Kind, not the position, decides which items go to the application menu. Preferences and
  // Quit leave File and the two Application items leave Help, so File shows only its first item
  // and the separator.
  file.Append(MenuItem("MenuItemPreferences", "Preferences...", "Cmd+,", MenuItem::Kind::Preferences));
  file.Append(MenuItem("FileQuit", "Quit", "Cmd+Q", MenuItem::Kind::Quit));
  MenuItem tools("MenuTools", "Tools");
  tools.Append(MenuItem("MenuItemCurves", "Curves"));
  tools.Append(MenuItem("MenuItemHistory", "History"));
  MenuItem help("MenuHelp", "Help");
  help.Append(MenuItem("MenuItemHelp", "Help"));
  help.Append(MenuItem("MenuItemAbout", "About", "", MenuItem::Kind::Application));
  help.Append(MenuItem("MenuItemSoftwareUpdate", "Software Update...", "", MenuItem::Kind::Application));
  bar.Append(file);
  bar.Append(tools);
  bar.Append(help);
  return bar;
}

// A window that handles just one item of the bar, MenuItemCurves, and records what reaches it.
// Every other item chosen on it has to go on to the application, unless a test adds a handler.
class Doc : public fw::Window {
 public:
  Doc() {
    SetTitle("Doc");
    SetBounds({100, 100, 400, 300});
    // The result tells the dispatcher whether the item was taken: true ends the dispatch, false
    // sends the item on to the application's handler. The log entry is made in both cases, so a
    // refused item still shows up here.
    AddMenuHandler("MenuItemCurves", [this] {
      log.push_back("window curves");
      return takeCurves;
    });
  }
  bool takeCurves = true;
  std::vector<std::string> log;
  int enables = 0;
  std::vector<std::string> selections;

 protected:
  void Event_EnableMenuItems() override { ++enables; }
  void Event_MenuBarSelected() override { selections.push_back("selected"); }
};

// Installs the classic bar and four application handlers, which write to the fixture's own log.
// Comparing that log with a window's log shows who handled an item and in what order.
class MenusTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    app = fw::Application::Current();
    bar = MakeBar();
    app->SetMenuBar(bar);
    // MenuItemHistory and MenuItemHelp are left out on purpose of the tests that need items
    // without a handler. Each lambda copies the pointer, not the text, which works because it
    // points to a string literal that outlives the loop.
    for (const char* item : {"MenuItemCurves", "MenuItemSaveTargetAs", "FileQuit", "MenuItemAbout"})
      app->AddMenuHandler(std::string(item) + "_Action", [this, item] {
        log.push_back(std::string("app ") + item);
        return true;
      });
  }
  // The handlers capture this fixture while the application object lives on into the next test, so
  // they must be removed here or they would write to a destroyed log. A test that adds another
  // handler has to remove it itself.
  void TearDown() override {
    for (const char* item : {"MenuItemCurves", "MenuItemSaveTargetAs", "FileQuit", "MenuItemAbout"})
      app->RemoveMenuHandler(std::string(item) + "_Action");
    // A nil item takes the application's bar away.
    app->SetMenuBar(MenuItem());
    UiTest::TearDown();
  }
  fw::Application* app;
  MenuItem bar;
  std::vector<std::string> log;
};

TEST_F(MenusTest, AChosenItemReachesTheFrontWindowsHandlerThenTheApplications) {
  auto doc = fw::NewWindow<Doc>();
  doc->Show();
  ProcessEvents();
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*doc, "MenuItemCurves"));
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*doc, "MenuItemSaveTargetAs"));
  doc->takeCurves = false;  // the window passes it on
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*doc, "MenuItemCurves"));
  // The window is asked first both times, so it logs two entries, although it took only the first.
  // The application sees Curves once, after the refusal, and Save Target As directly because the
  // window has no handler for it.
  EXPECT_EQ(doc->log, (std::vector<std::string>{"window curves", "window curves"}));
  EXPECT_EQ(log, (std::vector<std::string>{"app MenuItemSaveTargetAs", "app MenuItemCurves"}));
  EXPECT_FALSE(app->ChooseMenuItem("MenuItemHelp"));  // nobody handles it
}

TEST_F(MenusTest, ItemsWithoutAReachableHandlerAreDisabledBeforeTheMenuShows) {
  auto doc = fw::NewWindow<Doc>();
  doc->Show();
  ProcessEvents();
  // Preparation writes the enabled state into the items themselves. Since bar is a handle to the
  // same items the application was given, the results can be read from it below.
  app->PrepareMenuBar(bar);
  EXPECT_TRUE(bar.FindItem("MenuItemCurves").Enabled());
  EXPECT_TRUE(bar.FindItem("MenuItemSaveTargetAs").Enabled());
  EXPECT_FALSE(bar.FindItem("MenuItemHistory").Enabled());
  EXPECT_FALSE(bar.FindItem("MenuItemHelp").Enabled());
  // Preparing the bar also runs the front window's Event_EnableMenuItems. The count is only
  // checked to be above zero, because other steps may prepare the bar too.
  EXPECT_GT(doc->enables, 0);
  EXPECT_FALSE(fw::testing::ChooseMenuItem(*doc, "MenuItemHistory"));  // disabled: no choice
  // An item that is not auto-enabled keeps what code set.
  bar.FindItem("MenuItemHelp").SetAutoEnabled(false);
  // With auto-enable off, the next preparation leaves this flag alone even though MenuItemHelp has
  // no handler. With it on, the item would be disabled again, as it was above.
  bar.FindItem("MenuItemHelp").SetEnabled(true);
  app->PrepareMenuBar(bar);
  EXPECT_TRUE(bar.FindItem("MenuItemHelp").Enabled());
  // A handler added later is reached at the next preparation.
  app->AddMenuHandler("MenuItemHistory_Action", [] { return true; });
  // No explicit PrepareMenuBar call is needed here: choosing an item prepares the bar first, and
  // that enables History now that it has a handler.
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*doc, "MenuItemHistory"));
  app->RemoveMenuHandler("MenuItemHistory_Action");
}

TEST_F(MenusTest, EveryBarStartsWithTheApplicationMenuHoldingItsKindsOfItems) {
  auto doc = fw::NewWindow<Doc>();
  doc->Show();
  ProcessEvents();
  EXPECT_EQ(fw::testing::MenuBarTitles(*doc), (std::vector<std::string>{app->Name(), "File", "Tools", "Help"}));
  // The order goes by kind, not by place in the bar: the Application items from Help, the last
  // menu, come before Preferences and Quit from File, the first one.
  EXPECT_EQ(fw::testing::MenuItemTitles(*doc, app->Name()),
            (std::vector<std::string>{"About", "Software Update...", "Preferences...", "Quit"}));
  // The separator stays behind although both items that followed it have moved away.
  EXPECT_EQ(fw::testing::MenuItemTitles(*doc, "File"), (std::vector<std::string>{"Save Target As...", "-"}));
  EXPECT_EQ(fw::testing::MenuItemTitles(*doc, "Help"), std::vector<std::string>{"Help"});
  const test_world::TempPath grab("fw-menubar.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*doc, grab));
}

// A menu that holds nothing but a quit item would be left empty by the
// move: it keeps the item, and the bar needs no application menu.
TEST_F(MenusTest, AMenuHoldingOnlyQuitKeepsItAndItIsChosenThere) {
  MenuItem only("Only");
  MenuItem file("FileMenu", "File");
  file.Append(MenuItem("FileQuit", "Quit", "", MenuItem::Kind::Quit));
  only.Append(file);
  auto doc = fw::NewWindow<Doc>();
  doc->SetMenuBar(only);
  doc->Show();
  ProcessEvents();
  EXPECT_EQ(fw::testing::MenuBarTitles(*doc), std::vector<std::string>{"File"});
  EXPECT_EQ(fw::testing::MenuItemTitles(*doc, "File"), std::vector<std::string>{"Quit"});
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*doc, "FileQuit"));
  // The item stayed in File, yet it is dispatched like any other: the window has no handler, so
  // the application's "FileQuit_Action" runs.
  EXPECT_EQ(log, std::vector<std::string>{"app FileQuit"});
  // A second shown item leaves the menu something: the quit item moves.
  file.Insert(0, MenuItem("MenuItemSaveTargetAs", "Save Target As..."));
  // The inserted item is already in the tree, as only holds a handle to the same File menu. Taking
  // the bar away and giving it back makes the window build its bar from the changed items.
  doc->SetMenuBar(MenuItem());
  doc->SetMenuBar(only);
  ProcessEvents();
  EXPECT_EQ(fw::testing::MenuBarTitles(*doc), (std::vector<std::string>{app->Name(), "File"}));
  EXPECT_EQ(fw::testing::MenuItemTitles(*doc, app->Name()), std::vector<std::string>{"Quit"});
  EXPECT_EQ(fw::testing::MenuItemTitles(*doc, "File"), std::vector<std::string>{"Save Target As..."});
}

TEST_F(MenusTest, AWindowMayHaveItsOwnBarAndADialogShowsOneWhenItAsks) {
  MenuItem own("Own");
  MenuItem go("MenuGo", "Go");
  go.Append(MenuItem("MenuItemGoFullCalibration", "Full Calibration..."));
  own.Append(go);
  auto doc = fw::NewWindow<Doc>();
  doc->SetMenuBar(own);
  // The lambda refers to the local doc instead of copying it. A copied shared_ptr kept in the
  // window's own handler would form a cycle, and the window would never be freed.
  doc->AddMenuHandler("MenuItemGoFullCalibration", [&] {
    doc->log.push_back("go");
    return true;
  });
  doc->Show();
  // This window gets no bar of its own, so it shows the application's. That proves that the bar
  // set on doc stays with doc.
  auto other = fw::NewWindow<Doc>();
  other->SetBounds({300, 100, 200, 100});
  other->Show();
  // Dialogs: a movable modal one that asks for the bar shows the
  // application's, one that does not and a plain box show none.
  struct Dialog {
    fw::WindowKind kind;
    bool asks;
    // The titles expected in the dialog's bar. An empty list means no bar at all, which the loop
    // below also checks as a height of 0.
    std::vector<std::string> titles;
  } dialogs[] = {
      {fw::WindowKind::MovableModal, true, {app->Name(), "File", "Tools", "Help"}},
      {fw::WindowKind::MovableModal, false, {}},
      {fw::WindowKind::PlainBox, true, {}},
  };
  // Holds the dialogs in the order of the table, so that shown[i] can be checked against
  // dialogs[i]. The later checks on shown[0] and shown[1] also rely on that order.
  std::vector<std::shared_ptr<Doc>> shown;
  for (const Dialog& d : dialogs) {
    auto dialog = fw::NewWindow<Doc>();
    dialog->SetKind(d.kind);
    dialog->SetMenuBarVisible(d.asks);
    dialog->Show();
    shown.push_back(dialog);
  }
  ProcessEvents();
  // Nothing to move there: no application menu.
  EXPECT_EQ(fw::testing::MenuBarTitles(*doc), std::vector<std::string>{"Go"});
  EXPECT_EQ(fw::testing::MenuBarTitles(*other), (std::vector<std::string>{app->Name(), "File", "Tools", "Help"}));
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(fw::testing::MenuBarTitles(*shown[i]), dialogs[i].titles) << i;
    EXPECT_EQ(shown[i]->MenuBarHeight() > 0, !dialogs[i].titles.empty()) << i;
    // The content keeps its bounds, the bar above it.
    EXPECT_EQ(shown[i]->Bounds(), (fw::Rect{100, 100, 400, 300})) << i;
  }
  // Asked for later, the bar comes; given up, it goes.
  shown[1]->SetMenuBarVisible(true);
  EXPECT_GT(shown[1]->MenuBarHeight(), 0);
  shown[0]->SetMenuBarVisible(false);
  EXPECT_EQ(shown[0]->MenuBarHeight(), 0);
  // The dialogs, two of them movable modal, are closed before an item is chosen on doc, so no
  // modal window is open at that point.
  for (auto& d : shown) d->Close();
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*doc, "MenuItemGoFullCalibration"));
  EXPECT_EQ(doc->log, std::vector<std::string>{"go"});
  // The content area keeps its bounds; the bar lies above it.
  EXPECT_EQ(doc->Bounds(), (fw::Rect{100, 100, 400, 300}));
}

TEST_F(MenusTest, AShortcutChoosesItsItemThroughTheKeyboard) {
  auto doc = fw::NewWindow<Doc>();
  doc->Show();
  ProcessEvents();
  // The key with its modifier flag set matches the item's "Cmd+S". Doc has no handler for that
  // item, so the application's handler logs it.
  fw::testing::PressKey(*doc, "s", true);
  EXPECT_EQ(log, std::vector<std::string>{"app MenuItemSaveTargetAs"});
}

TEST_F(MenusTest, AHiddenMenuShowsNothingButKeepsItsShortcuts) {
  // Hidden before the window is made, so the first bar is built without File. Preferences and Quit
  // still appear in the application menu, although the menu they come from is hidden.
  bar.FindItem("FileMenu").SetVisible(false);
  auto doc = fw::NewWindow<Doc>();
  doc->Show();
  ProcessEvents();
  EXPECT_EQ(fw::testing::MenuBarTitles(*doc), (std::vector<std::string>{app->Name(), "Tools", "Help"}));
  EXPECT_EQ(fw::testing::MenuItemTitles(*doc, app->Name()),
            (std::vector<std::string>{"About", "Software Update...", "Preferences...", "Quit"}));
  // Choosing by name goes through the menus on show, so an item of a hidden menu cannot be chosen.
  // The key press that follows reaches the same item.
  EXPECT_FALSE(fw::testing::ChooseMenuItem(*doc, "MenuItemSaveTargetAs"));
  fw::testing::PressKey(*doc, "s", true);
  EXPECT_EQ(log, std::vector<std::string>{"app MenuItemSaveTargetAs"});
  // Showing the menu again builds the bar anew; the shortcut is held once.
  bar.FindItem("FileMenu").SetVisible(true);
  // Giving the window the bar and taking it away again makes it return to the application's bar,
  // built afresh. The log then has one entry from before and one from now; a shortcut left over
  // from the old bar would upset that count.
  doc->SetMenuBar(bar);
  doc->SetMenuBar(fw::MenuItem());
  ProcessEvents();
  fw::testing::PressKey(*doc, "s", true);
  EXPECT_EQ(log, (std::vector<std::string>{"app MenuItemSaveTargetAs", "app MenuItemSaveTargetAs"}));
}

TEST_F(MenusTest, MenuBarSelectedComesBeforeAMenuOpensAndBeforeAShortcutRuns) {
  auto doc = fw::NewWindow<Doc>();
  doc->Show();
  ProcessEvents();
  // Showing the window may already have recorded a selection, so the list is emptied to count just
  // the next step.
  doc->selections.clear();
  // Called for its effect: reading the titles opens the menu, which has to send one selection
  // event. The titles themselves are ignored.
  fw::testing::MenuItemTitles(*doc, "Tools");
  EXPECT_EQ(doc->selections, std::vector<std::string>{"selected"});
  doc->selections.clear();
  log.clear();
  // The preparation of the shortcut disables an item whose handler is gone.
  fw::testing::PressKey(*doc, "s", true);
  EXPECT_EQ(doc->selections, std::vector<std::string>{"selected"});
  EXPECT_EQ(log, std::vector<std::string>{"app MenuItemSaveTargetAs"});
  // TearDown removes this same name again, so removing a handler that is no longer there has to be
  // accepted.
  app->RemoveMenuHandler("MenuItemSaveTargetAs_Action");
  log.clear();
  fw::testing::PressKey(*doc, "s", true);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(bar.FindItem("MenuItemSaveTargetAs").Enabled());
}

TEST_F(MenusTest, AContextualMenuAnswersTheChosenItem) {
  auto scripted = fw::ScriptedServices::Install();
  MenuItem menu("Context");
  menu.Append(MenuItem("Copy", "Copy"));
  menu.Append(MenuItem("Paste", "Paste"));
  // One answer is queued for two calls. The first popup takes "Paste" and returns that item; the
  // second finds the queue empty and returns a nil item, as when a user dismisses the menu.
  scripted->QueueDialogAnswer("Paste");
  EXPECT_EQ(app->PopUpContextualMenu(menu, 120, 340).Name(), "Paste");
  EXPECT_TRUE(app->PopUpContextualMenu(menu, 0, 0).IsNil());  // nothing chosen
  EXPECT_EQ(scripted->Transcript().front().details.front(), "at: 120,340");
}

TEST_F(MenusTest, MenuBarVisibilityIsRecorded) {
  EXPECT_TRUE(app->MenuBarVisible());
  app->SetMenuBarVisible(false);
  EXPECT_FALSE(app->MenuBarVisible());
  // The application is shared by the tests, so the flag is put back for those that follow.
  app->SetMenuBarVisible(true);
}

TEST_F(MenusTest, MenuItemsAreSharedHandlesAndRefuseBadIndexes) {
  // Child returns a handle, not a copy. What is appended through tools is therefore found by
  // searching from bar.
  MenuItem tools = bar.Child("MenuTools");
  tools.Append(MenuItem("UntitledSeparator", "-"));
  tools.Append(MenuItem("MenuItem_LaunchUtility", "Launch TavrelUtility"));
  EXPECT_EQ(bar.FindItem("MenuItem_LaunchUtility").Text(), "Launch TavrelUtility");
  EXPECT_TRUE(bar.FindItem("UntitledSeparator").IsSeparator());
  // Tools now has four items, at indexes 0 to 3, so 9 is outside for reading and, beyond the end
  // position 4, for inserting as well.
  EXPECT_THROW(tools.Item(9), fw::OutOfBoundsException);
  EXPECT_THROW(tools.Insert(9, MenuItem("x")), fw::OutOfBoundsException);
  // On a nil item IsNil can be asked but Name throws. Looking up an unknown child gives such a nil
  // item instead of throwing, so callers must test the result.
  EXPECT_THROW(MenuItem().Name(), fw::NilObjectException);
  EXPECT_TRUE(bar.Child("NoSuchMenu").IsNil());
}

// Returning true from Event_CancelClosing stops the closing. This window objects only while the
// application is quitting and refuse is set; an ordinary Close goes through.
class Reluctant : public fw::Window {
 public:
  bool refuse = true;
  int closings = 0;

 protected:
  bool Event_CancelClosing(bool quitting) override { return quitting && refuse; }
  void Event_Closing() override { ++closings; }
};

// Last in this file: quitting is for good.
TEST_F(MenusTest, QuitAsksTheWindowsThenClosesThemAndRecordsTheExitCode) {
  auto w = fw::NewWindow<Reluctant>();
  w->Show();
  app->Quit(3);
  ProcessEvents();
  EXPECT_FALSE(app->HasQuit());  // the window refused
  // A refusal has to clear the quitting state as well, or the application would stay half way out
  // and the second Quit could not start afresh.
  EXPECT_FALSE(app->Quitting());
  EXPECT_TRUE(w->Visible());
  w->refuse = false;
  app->Quit(4);
  ProcessEvents();
  EXPECT_TRUE(app->HasQuit());
  // The code is that of the quit that went through, 4, not the 3 of the refused one. The single
  // closing shows that the refused attempt never got as far as Event_Closing.
  EXPECT_EQ(app->ExitCode(), 4);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(w->closings, 1);
}

}  // namespace
