// The help viewer's window showing a page found in the help folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fw/application.h"
#include "fw/controls.h"
#include "fw/window.h"
#include "globals/HelpPages.h"
#include "startup_env.h"

namespace {

using startup_test::StartupTest;

TEST_F(StartupTest, HelpPageShowsInTheViewerWindow) {
  std::filesystem::create_directories(dir_ + "/Help Files/ENU");
  std::ofstream(dir_ + "/Help Files/ENU/HLP_Preferences.htm") << "<html><body>Preferences help</body></html>";
  // DisplayHelpFile gets just a file name and finds it under app_.help, here in the ENU subfolder,
  // so this must be set before the call.
  app_.help = fw::FolderItem(dir_ + "/Help Files");
  Utils::DisplayHelpFile("HLP_Preferences.htm");
  fw::Window* front = fw::Application::Current()->FrontWindow();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->Title(), "HLP_Preferences.htm");
  auto* viewer = front->Find<fw::HTMLViewer>("viewer");
  ASSERT_NE(viewer, nullptr);
  // The expected text is the page body without its tags, so a window with the right title but no
  // loaded page still fails.
  EXPECT_EQ(viewer->Text(), "Preferences help");
  EXPECT_TRUE(Messages().empty());

  // A second page goes to the same window.
  std::ofstream(dir_ + "/Help Files/ENU/INF_Welcome.htm") << "<html><body>Welcome</body></html>";
  Utils::DisplayHelpFile("INF_Welcome.htm");
  EXPECT_EQ(fw::Application::Current()->FrontWindow(), front);
  // viewer is the pointer found before the second call, so this also requires the window to keep
  // its control and load the new page into it.
  EXPECT_EQ(viewer->Text(), "Welcome");
}

}  // namespace
