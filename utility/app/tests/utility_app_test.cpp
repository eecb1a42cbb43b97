// The utility's application core: the version text, stage names and user
// name, the search for the main application, the lock tests against another
// process, the visibility flag, and the fixed pieces (menu bar, file types,
// pictures, click, text and picture operations).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/controls.h"
#include "fw/files.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "prefs/Utils.h"
#include "sysinfo/sysinfo.h"
#include "texts/STRs.h"
#include "test_world/world.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityApplication.h"
#include "utility/UtilityResources.h"

namespace {

using utility::UtilityApp;
namespace G = utility::Globals;

TEST(UtilityVersion, TemplatesRevisionsAndTheControlKey) {
  struct Case {
    const char* templ;
    int revision;
    bool control;
    const char* text;
  };
  const Case cases[] = {
      {"@@ Version ##", 0, false, "Version 3.5"},
      {"@@ Version ##", 2, false, "Version 3.5.2"},
      {"@@ Version ##", 0, true, "Version 3.5-12"},
      {"@@ Version ##", 2, true, "Version 3.5.2-12"},
      {"------- OSX version, build", 0, false, "------- OSX version, build 3.5"},
      {"------- OSX version, build", 2, true, "------- OSX version, build 3.5.2-12"},
      {"## beta", 2, false, "3.5 beta.2"},  // the endings go to the end, not to "##"
      {"@@ build", 0, false, "@@ build 3.5"},  // "@@" goes only with "##"
      {"  ##  ", 0, false, "3.5"},
      {"", 0, false, "3.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UtilityApp::GetVersionString(c.templ, 3, 5, c.revision, 12, c.control), c.text)
        << c.templ << " " << c.revision << " " << c.control;
}

TEST(UtilityVersion, TheProgramsVersionWithTheControlKeyOfTheInputState) {
  test_world::World world({.application = false});
  UtilityApp app;
  EXPECT_EQ(app.GetVersionString("@@ Version ##"), "Version 6.5");
  world.Services().modifiers.control = true;  // the Command key adds nothing
  EXPECT_EQ(app.GetVersionString("@@ Version ##"), "Version 6.5");
  world.Services().modifiers.meta = true;  // the Control key
  EXPECT_EQ(app.GetVersionString("@@ Version ##"), "Version 6.5-0");
}

TEST(UtilityIdentity, StageNamesAndTheUsersShortName) {
  struct Stage {
    int code;
    const char *shortName, *longName;
  };
  for (const Stage& s : {Stage{0, "d", "Dev"}, Stage{1, "a", "Alpha"}, Stage{2, "b", "Beta"}, Stage{3, "", ""},
                         Stage{7, "keep", "kept"}}) {
    std::string shortName = "keep", longName = "kept";
    UtilityApp::GetStageStrings(s.code, shortName, longName);
    EXPECT_EQ(shortName, s.shortName) << s.code;
    EXPECT_EQ(longName, s.longName) << s.code;
  }
  const char* home = std::getenv("HOME");
  const std::string saved = home ? home : "";
  struct Home {
    const char *home, *user;
  };
  for (const Home& h : {Home{"/Users/ann", "ann"}, Home{"/home/abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
                        Home{"/home/ann/", ""}, Home{"", ""}, Home{"plain", "plain"},
                        // 21 characters of two bytes each: the first 20 characters.
                        Home{"/home/\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9x",
                             "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"}}) {
    setenv("HOME", h.home, 1);
    EXPECT_EQ(UtilityApp::GetOSUserName(), h.user) << h.home;
  }
  setenv("HOME", saved.c_str(), 1);
}

TEST(UtilityIdentity, TheArchitectureNoteFollowsTheProcessor) {
  // Machines described below a fixture root, read as the real system is.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("utility-arch-" + std::to_string(getpid()));
  struct Machine {
    const char* arch;
    std::string compatible;
    const char* title;
  };
  for (const Machine& m :
       {Machine{"x86_64", "", "TavrelUtility Debug: Intel 64-bit native"},
        Machine{"aarch64", std::string("apple,j293\0apple,arm-platform\0", 30), "TavrelUtility Debug: ARM 64-bit native"},
        Machine{"aarch64", std::string("qcom,sc8280xp\0", 14), "TavrelUtility Debug: Intel 64-bit native"}}) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "proc/sys/kernel");
    std::ofstream(root / "proc/sys/kernel/arch") << m.arch << "\n";
    if (!m.compatible.empty()) {
      std::filesystem::create_directories(root / "proc/device-tree");
      std::ofstream(root / "proc/device-tree/compatible", std::ios::binary) << m.compatible;
    }
    sysinfo::SetRootForTesting(root.string());
    std::string title = "TavrelUtility";
    UtilityApp::AddArchitectureToTitle(title);
    EXPECT_EQ(title, m.title) << m.arch << " " << m.compatible.size();
  }
  sysinfo::SetRootForTesting("");
  std::filesystem::remove_all(root);
}

class MainApplicationSearch : public ::testing::Test {
 protected:
  void TearDown() override { fw::SetApplicationFolders("", ""); }
  // A program folder holding these files (a name ending in "/" is a folder).
  std::string Folder(const std::string& name, std::initializer_list<const char*> files) {
    const std::string dir = world.Folder() + "/" + name;
    fw::FolderItem(dir).CreateFolder();
    for (const char* f : files) {
      const std::string path = dir + "/" + f;
      if (path.back() == '/')
        fw::FolderItem(path.substr(0, path.size() - 1)).CreateFolder();
      else
        std::ofstream(path) << "#!/bin/sh\n";
    }
    return dir;
  }
  test_world::World world{{.application = false}};
};

TEST_F(MainApplicationSearch, TheCurrentMainApplicationThenItsPredecessorThenNone) {
  struct Case {
    std::initializer_list<const char*> files;
    const char* program;  // nullptr: none found
    const char* name;
  };
  const Case cases[] = {
      {{"TavrelX2", "Tavrel", "TavrelUtility"}, "TavrelX2", "Tavrel X2"},
      {{"TavrelX2", "TavrelUtility"}, "TavrelX2", "Tavrel X2"},
      {{"Tavrel", "TavrelUtility"}, "Tavrel", "Tavrel"},
      {{"TavrelUtility"}, nullptr, "TavrelApplication"},
      {{"TavrelX2/", "TavrelUtility"}, nullptr, "TavrelApplication"},  // a folder is no program
      {{"Tavrel X2", "Tavrel X2.app"}, nullptr, "TavrelApplication"},  // names are file names, not bundles
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = Folder("bin" + std::to_string(++n), c.files);
    fw::SetApplicationFolders(dir, dir);
    UtilityApp app;
    ASSERT_TRUE(app.fAppFolder);
    EXPECT_EQ(app.fAppFolder->Path(), dir);
    G::gMainApp = fw::FolderItem("/stale");
    app.SetMainAppName();
    if (c.program) {
      ASSERT_TRUE(G::gMainApp) << n;
      EXPECT_EQ(G::gMainApp->Path(), dir + "/" + c.program);
    } else {
      EXPECT_FALSE(G::gMainApp) << n;
    }
    EXPECT_EQ(G::gMainAppName, c.name) << n;
    EXPECT_EQ(G::gLaunchAppName, "Tavrel X2") << n;
  }
  // No program folder: nothing found.
  UtilityApp app;
  app.fAppFolder = fw::FolderItem(world.Folder() + "/missing");
  app.SetMainAppName();
  EXPECT_FALSE(G::gMainApp);
  EXPECT_EQ(G::gMainAppName, "TavrelApplication");
  app.fAppFolder.reset();
  app.SetMainAppName();
  EXPECT_EQ(G::gMainAppName, "TavrelApplication");
}

// The bundle names are translatable texts: one that is a path names no
// program, also when a program lies where the path leads.
TEST(MainApplicationSearchTranslated, ABundleNameThatIsAPathFindsNothing) {
  test_world::World world({.application = false, .translations = true});
  const std::string bin = world.Folder() + "/bin", other = world.Folder() + "/other";
  fw::FolderItem(bin).CreateFolder();
  fw::FolderItem(other).CreateFolder();
  fw::FolderItem(bin + "/other").CreateFolder();
  for (const std::string& program : {other + "/TavrelX2", bin + "/other/TavrelX2", world.Folder() + "/TavrelX2"})
    std::ofstream(program) << "#!/bin/sh\n";
  world.UseTranslations("fr", {{"STRs.kAppX2Name", "../other/TavrelX2.app"}, {"STRs.kAppPelkName", "..app"}});
  ASSERT_EQ(STRs::kAppX2Name(), "../other/TavrelX2.app");
  fw::SetApplicationFolders(bin, bin);
  UtilityApp app;
  app.SetMainAppName();
  EXPECT_FALSE(G::gMainApp);
  EXPECT_EQ(G::gMainAppName, "TavrelApplication");
  fw::SetApplicationFolders("", "");
}

TEST(UtilityIdentity, TheApplicationsNameIsTheBuildIdentitysNotTheExecutablesFile) {
  EXPECT_EQ(Utils::GetApplicationName(false), "TavrelUtility");
}

// A child process that takes the lock and holds it until killed; it writes
// '1' once it has it.
pid_t HoldInChild(const std::string& name, int* readyFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    fw::NamedLock lock(name);
    char ok = lock.TryEnter() ? '1' : '0';
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(fds[1]);
  *readyFd = fds[0];
  return pid;
}

TEST(UtilityLockTests, TheMainApplicationRunsWhileAnotherProcessHoldsItsLock) {
  test_world::World world({.application = false});
  EXPECT_FALSE(UtilityApp::VaskIsRunning());
  EXPECT_FALSE(UtilityApp::PXRIsRunning());
  {
    fw::NamedLock free("Tavrel3");  // the test gave it back: it is free
    EXPECT_TRUE(free.TryEnter());
  }
  int ready = -1;
  const pid_t child = HoldInChild("Tavrel3", &ready);
  ASSERT_GT(child, 0);
  char ok = 0;
  ASSERT_EQ(read(ready, &ok, 1), 1);
  close(ready);
  ASSERT_EQ(ok, '1');

  UtilityApp app;
  app.SaveVaskStatus(false);
  EXPECT_TRUE(UtilityApp::VaskIsRunning());
  EXPECT_TRUE(UtilityApp::VaskIsRunning());
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere("Tavrel3"));  // still the child's
  EXPECT_FALSE(UtilityApp::PXRIsRunning());
  bool running = false;
  EXPECT_TRUE(app.VaskStatusChanged(running));
  EXPECT_TRUE(running);
  EXPECT_FALSE(app.fSavedVaskStatus);  // the saved state stays

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(UtilityApp::VaskIsRunning());
  EXPECT_FALSE(app.VaskStatusChanged(running));
  EXPECT_FALSE(running);
}

TEST(UtilityVisibility, FollowsTheApplicationsHideAndShow) {
  test_world::World world;
  fw::Application* app = fw::Application::Current();
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(UtilityApp::IsMyProcessVisible());
  app->HideAll();
  EXPECT_FALSE(UtilityApp::IsMyProcessVisible());
  app->ShowAll();
  EXPECT_TRUE(UtilityApp::IsMyProcessVisible());
}

TEST(UtilityResources, TheMenuBarHoldsFileAndQuitOnly) {
  test_world::World world({.application = false});
  const fw::MenuItem bar = utility::Menu();
  ASSERT_EQ(bar.Count(), 1);
  const fw::MenuItem file = bar.Item(0);
  EXPECT_EQ(file.Name(), "FileMenu");
  EXPECT_EQ(file.Text(), "File");
  EXPECT_TRUE(file.AutoEnabled());
  ASSERT_EQ(file.Count(), 1);
  const fw::MenuItem quit = file.Item(0);
  EXPECT_EQ(quit.Name(), "FileQuit");
  EXPECT_EQ(quit.Text(), "Quit");
  EXPECT_EQ(quit.ItemKind(), fw::MenuItem::Kind::Quit);
  EXPECT_EQ(quit.Shortcut(), "");
  EXPECT_TRUE(quit.AutoEnabled());
  EXPECT_TRUE(utility::Menu().SameObject(bar));  // one instance
}

TEST(UtilityResources, TheProgramInstallsTheMenuBarAtStart) {
  test_world::World world({.application = false});
  utility::UtilityApplication application;
  EXPECT_TRUE(application.MenuBar().SameObject(utility::Menu()));
}

// A window that shows the bar offers File > Quit, enabled; choosing it quits
// without the status menu's confirmation.
TEST(UtilityResources, FileQuitIsShownEnabledAndQuits) {
  test_world::World world({.application = false});
  utility::UtilityApplication application;
  std::vector<int> quits;
  application.app().fQuitter = [&](int code) { quits.push_back(code); };
  auto window = fw::NewWindow<fw::Window>();
  window->SetMenuBarVisible(true);
  window->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(fw::testing::MenuBarTitles(*window), std::vector<std::string>{"File"});
  EXPECT_EQ(fw::testing::MenuItemTitles(*window, "File"), std::vector<std::string>{"Quit"});
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*window, "FileQuit")) << "enabled";
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_TRUE(application.app().fQuitting);
  window->Close();
}

TEST(UtilityResources, TheProfileFileTypes) {
  const auto all = utility::FileTypeProfiles::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &utility::FileTypeProfiles::ICCProfile());
  const FileType& icc = *all[0];
  const FileType& icm = *all[1];
  EXPECT_EQ(icc.Name, "ICC Profile");
  EXPECT_EQ(icc.Extensions, ".icc");
  EXPECT_EQ(icc.MacType, "prof");
  EXPECT_EQ(icc.MacCreator, "sync");
  EXPECT_EQ(icc.Conformance, ", public.data");
  EXPECT_EQ(icm.Name, "ICM Profile");
  EXPECT_EQ(icm.Extensions, ".icm");
  EXPECT_EQ(icm.MacType, "");
  EXPECT_TRUE(icm.Imported);
  EXPECT_TRUE(icc.Accepts("Studio.ICC"));
  EXPECT_FALSE(icm.Accepts("Studio.icc"));
}

TEST(UtilityResources, PicturesAreFoundByNameAndLookedForAgainWhileMissing) {
  test_world::World world({.application = false});
  const std::string empty = world.Folder() + "/no-resources";
  fw::FolderItem(empty).CreateFolder();
  fw::SetApplicationFolders(empty, empty);
  EXPECT_TRUE(utility::Tavrel5UtilityIcon().IsNil());
  fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
  EXPECT_FALSE(utility::Tavrel5UtilityIcon().IsNil());
  EXPECT_TRUE(utility::Tavrel5UtilityIcon().SameObject(utility::Tavrel5UtilityIcon()));
  for (const fw::Picture& p : {utility::TavrelXTrayIconOK(), utility::TavrelXTrayIconDisconnected(),
                               utility::TavrelXTrayIconWarning()}) {
    ASSERT_FALSE(p.IsNil());
    const auto reps = p.Representations();
    ASSERT_EQ(reps.size(), 2u);  // 1x and 2x
    EXPECT_EQ(reps[0].Width(), 22);
    EXPECT_EQ(reps[1].Width(), 44);
  }
  ASSERT_FALSE(utility::TX2UtilitySplash().IsNil());
  EXPECT_EQ(utility::TX2UtilitySplash().Width(), 694);
  EXPECT_EQ(utility::TX2UtilitySplash().Height(), 232);
  const std::optional<fw::FolderItem> sound = utility::click();
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Name(), "click.wav");
  fw::SetApplicationFolders("", "");
}

TEST(UtilityResources, TextOperationsAndThePictureBlock) {
  test_world::World world;
  fw::Label label;
  label.SetText("* one\r* two");
  utility::ReplaceBullets(label);
  EXPECT_EQ(label.Text(), "\u2022 one\r\u2022 two");
  label.SetText("no bullets");
  utility::ReplaceBullets(label);
  EXPECT_EQ(label.Text(), "no bullets");

  const std::string text = "a\nb\nc";
  EXPECT_EQ(utility::ReplaceLineFeeds(text), "a\x01" "b\x01" "c");
  EXPECT_EQ(utility::RestoreLineFeeds(utility::ReplaceLineFeeds(text)), text);
  EXPECT_EQ(utility::RestoreLineFeeds("x\x01y"), "x\ny");  // a code 1 of its own does not come back

  struct Sizes {
    int w1, h1, w2, h2;
    size_t bytes;
  };
  for (const Sizes& s : {Sizes{10, 4, 6, 8, 96}, Sizes{6, 8, 10, 4, 96}, Sizes{3, 3, 3, 3, 36}, Sizes{5, 5, 0, 5, 0}}) {
    fw::Picture first(s.w1, s.h1, 24), second(s.w2, s.h2, 24);
    const int w = std::min(s.w1, s.w2);
    for (int y = 0; y < std::min(s.h1, s.h2); ++y)
      for (int x = 0; x < w; ++x) {
        first.SetPixel(x, y, fw::RGB(x * 20, y * 30, 7));
        second.SetPixel(x, y, fw::RGB(1, 2, 3));  // never read
      }
    const std::vector<uint8_t> block = utility::MakePictureBlock(first, second);
    ASSERT_EQ(block.size(), s.bytes);
    for (size_t i = 0; i < block.size(); i += 4) {
      const int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
      EXPECT_EQ(block[i], x * 20);
      EXPECT_EQ(block[i + 1], y * 30);
      EXPECT_EQ(block[i + 2], 7);
      EXPECT_EQ(block[i + 3], 255);
    }
  }
}

}  // namespace
