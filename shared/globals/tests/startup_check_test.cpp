// startup-check as a process: on the ready two-display description, without
// a display, and with plugin libraries that do not load or lack a
// declaration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"

namespace {

namespace fs = std::filesystem;

using ToolRun = sim_testing::ProgramResult;

// Runs the built startup-check as a child process, so a test sees only its exit status and its two
// output streams. Each test gets its own sandbox folder. UsePluginFolder, where used, must come
// before StartupCheck, because it prepares the environment for the child's library search.
class StartupCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_ = std::make_unique<sim_testing::Sandbox>();
    dir_ = sandbox_->Folder();
  }
  void TearDown() override {
    // UsePluginFolder changes this process's own environment; left set, the variable would send
    // later tests in the same process to this test's folder.
    unsetenv("LD_LIBRARY_PATH");
    sandbox_.reset();
  }

  ToolRun StartupCheck(const std::string& description) {
    return sim_testing::RunProgram(STARTUP_CHECK, {}, sim_testing::WorldEnvironment(dir_.string(), description));
  }

  // A plugin folder of its own: the plugin runtime, which takes the plugin
  // libraries from its own folder, with the given libraries beside it.
  void UsePluginFolder(const std::vector<std::pair<std::string, std::string>>& libraries) {
    fs::path folder = dir_ / "lib" / "tavrel";
    fs::create_directories(folder);
    // copy_file throws when the target exists, so the folder must not already hold these libraries
    // when UsePluginFolder is called.
    fs::copy_file(fs::path(STARTUP_CHECK).parent_path() / "../lib/tavrel/libtavrelplugin.so",
                  folder / "libtavrelplugin.so");
    for (const auto& [name, source] : libraries) {
      // A source that begins with "garbage" is a marker, not a path: a text file is written under
      // the library's name, so the file is found but cannot be loaded.
      if (source.rfind("garbage", 0) == 0) {
        std::ofstream(folder / name) << "not a shared object";
      } else {
        fs::copy_file(source, folder / name);
      }
    }
    // The dynamic loader reads this variable when a process starts, so it serves the child and not
    // the running test. The 1 replaces the value of an earlier case.
    setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
  }

  static std::string TwoDisplays() { return sim_testing::DescriptionFile("two-displays.json"); }
  static std::string Library(const std::string& name) {
    // Resolves ".." in the text alone, without touching the disk: /b/bin/../lib/tavrel/x.so
    // becomes /b/lib/tavrel/x.so.
    return (fs::path(STARTUP_CHECK).parent_path() / "../lib/tavrel" / name).lexically_normal().string();
  }

  std::unique_ptr<sim_testing::Sandbox> sandbox_;
  fs::path dir_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(StartupCheckTest, ReadyTwoDisplayDescription) {
  ToolRun run = StartupCheck(TwoDisplays());
  ASSERT_EQ(run.status, 0) << run.err;
  // Each text is looked for anywhere in the output, so neither the order of the lines nor extra
  // lines matter.
  for (const char* line : {"callback object: RB_Access registered with both libraries",
                           "displays: 2, current index 0, display id 2", "colorimeter object: CTavrelH",
                           "colorimeter: version \"sw 1.0/hw H100\", serial \"00000002\"", "gExactSensor: 2",
                           "main preferences: exactSensor 2, hasHighBrightness True",
                           "utility preferences: exactSensor 2, hasHighBrightness True",
                           "profile copyright: (c) 2026 Morvaleen (Tavrel X2 6.5-0)",
                           "released: colorimeter object, utility preferences, display list"}) {
    EXPECT_TRUE(Contains(run.out, line)) << line << "\n" << run.out;
  }
}

TEST_F(StartupCheckTest, NoDisplay) {
  // The display is listed but not attached, so it does not count as a monitor. The temporary
  // stream closes at the end of the statement, so the file is complete before the child reads it.
  std::ofstream(dir_ / "none.json") << R"({"displays": [{"id": 1, "attached": false,
                                          "bounds": {"width": 800, "height": 600}}]})";
  ToolRun run = StartupCheck((dir_ / "none.json").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "No monitors found -- exiting application\n");
  // startup-check prints its first line only after Globals::Constructor has returned true, so a
  // refused start leaves standard output empty.
  EXPECT_EQ(run.out, "");
}

TEST_F(StartupCheckTest, LibrariesThatDoNotServe) {
  // The cases get one step further each time: no library, a libLumtra.so that does not load, a
  // good one without libVomerix.so, then both present with the second lacking a declaration.
  struct Case {
    std::vector<std::pair<std::string, std::string>> libraries;
    std::string message;
  } cases[] = {
      {{}, "The plugin library libLumtra.so was not found in "},
      {{{"libLumtra.so", "garbage"}}, "libLumtra.so"},
      {{{"libLumtra.so", Library("libLumtra.so")}}, "The plugin library libVomerix.so was not found in "},
      {{{"libLumtra.so", Library("libLumtra.so")}, {"libVomerix.so", TEST_PLUGIN}},
       "A plugin library lacks a declaration: no global method \"RBA_SetObject_Vomerix( obj As Object )\""},
  };
  for (const Case& c : cases) {
    // The third and fourth cases both copy libLumtra.so; without this removal the second copy
    // would throw, and leftovers would alter a case.
    fs::remove_all(dir_ / "lib");
    UsePluginFolder(c.libraries);
    ToolRun run = StartupCheck(TwoDisplays());
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
