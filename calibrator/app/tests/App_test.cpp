/*
 * Checks the application object's registration, help folder, beep and quit code. The tests share
 * one App built on first use, so state set in it carries over from test to test. Scripted
 * services, application folders and the framework's run are put back by the test that set them.
 */
#include "app/App.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "fw/services.h"
#include "fw/ui_testing.h"
#include "test_world/temp_path.h"

namespace {

App& TheApp() {
  static App app;
  return app;
}

TEST(App, IsTheApplicationObjectOfTheSharedModules) {
  App& app = TheApp();
  EXPECT_EQ(&RunningApp(), static_cast<AppInterface*>(&app));
  EXPECT_EQ(app.MainAppWindow(), nullptr);
  ASSERT_NE(app.Logger, nullptr);
  EXPECT_EQ(app.Logger->SaveType, 2);
  EXPECT_EQ(app.Logger->FilePath, std::nullopt);
  EXPECT_EQ(app.Logger->ToString(), "");
}

TEST(App, HelpFolderInTheInstalledData) {
  App& app = TheApp();
  // Holds only while FoldersInit has not yet run on the shared App.
  EXPECT_EQ(app.HelpFolder(), std::nullopt);
  const test_world::TempFolder folder("app-test");
  const std::string& data = folder.path();
  fw::SetApplicationFolders("", data);
  app.FoldersInit();
  ASSERT_TRUE(app.HelpFolder());
  EXPECT_EQ(app.HelpFolder()->Path(), data + "/Support/Help Files");
  fw::SetApplicationFolders("", "");
}

TEST(App, DoBeepSoundsTheAlertOnce) {
  auto services = fw::ScriptedServices::Install();
  TheApp().DoBeep();
  ASSERT_EQ(services->Transcript().size(), 1u);
  EXPECT_EQ(services->Transcript()[0].kind, "beep");
  fw::ScriptedServices::Uninstall();
}

TEST(App, QuitEndsTheRunWithItsExitCode) {
  fw::Application& application = fw::testing::StartApplication();
  TheApp().Quit(1);
  // Quit came before Run, so the exit code must be kept until the run returns it.
  EXPECT_EQ(application.Run(), 1);
  fw::testing::StopApplication();
}

}  // namespace
