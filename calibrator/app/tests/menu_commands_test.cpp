// The main window's menu commands that the application answers: one tool
// window of each kind, and the launch item's lock test as the window asks it.

#include <gtest/gtest.h>

#include "fw/ui_testing.h"
#include "mainwindow/MainWindowShell.h"
#include "shell_env.h"

namespace {

using shell_test::LockHolder;
using shell_test::ShellTest;

using MenuCommandsTest = ShellTest;

TEST_F(MenuCommandsTest, AToolChosenTwiceKeepsOneWindow) {
  const struct {
    void (App::*command)();
    const char* name;
    const char* title;
  } tools[] = {{&App::DoMenuItemCurves, "Curves", "Curves"},
               {&App::DoMenuItemInformation, "Information", "Information"},
               {&App::DoMenuItemColorimeter, "Colorimeter", "Colorimeter"},
               {&App::DoMenuItemHistory, "History", "Tavrel History"},
               {&App::DoMenuItemEditCurves, "EditCurves", "Edit Curve"}};
  for (const auto& tool : tools) {
    SCOPED_TRACE(tool.name);
    EXPECT_EQ(app_.ToolWindow(tool.name), nullptr);
    (app_.*tool.command)();
    fw::Window* first = app_.ToolWindow(tool.name);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->Title(), tool.title);
    (app_.*tool.command)();
    EXPECT_EQ(app_.ToolWindow(tool.name), first) << "the open window comes forward";
    // Closed, the next choice makes a new one.
    first->Close();
    fw::testing::ProcessEvents();
    EXPECT_EQ(app_.ToolWindow(tool.name), nullptr);
    (app_.*tool.command)();
    EXPECT_NE(app_.ToolWindow(tool.name), nullptr);
  }
}

TEST_F(MenuCommandsTest, TheLaunchItemsTestSeesTheUtilitysLock) {
  MainWindowShell& shell = app_;
  EXPECT_FALSE(shell.IsUtilityRunning());
  {
    LockHolder utility("Tavrel3Utility");
    ASSERT_TRUE(utility.Holds());
    EXPECT_TRUE(shell.IsUtilityRunning());
    utility.Release();
    EXPECT_FALSE(shell.IsUtilityRunning());
  }
}

}  // namespace
