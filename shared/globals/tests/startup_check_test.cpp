// startup-check as a process: on the ready two-display description, without
// a display, and with plugin libraries that do not load or lack a
// declaration.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fw/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out, err;
};

class StartupCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("startup-check-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("LD_LIBRARY_PATH");
    unsetenv("TAVREL_SIMULATION");
    fs::remove_all(dir_);
  }

  ToolRun StartupCheck(const std::string& description) {
    setenv("TAVREL_SIMULATION", description.c_str(), 1);
    const std::string outPath = (dir_ / "out").string(), errPath = (dir_ / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(STARTUP_CHECK), nullptr};
    pid_t pid = 0;
    ToolRun run;
    if (posix_spawn(&pid, STARTUP_CHECK, &actions, nullptr, argv, environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = fw::ReadFile(outPath).value_or("");
    run.err = fw::ReadFile(errPath).value_or("");
    return run;
  }

  // A plugin folder of its own: the plugin runtime, which takes the plugin
  // libraries from its own folder, with the given libraries beside it.
  void UsePluginFolder(const std::vector<std::pair<std::string, std::string>>& libraries) {
    fs::path folder = dir_ / "lib" / "tavrel";
    fs::create_directories(folder);
    fs::copy_file(fs::path(STARTUP_CHECK).parent_path() / "../lib/tavrel/libtavrelplugin.so",
                  folder / "libtavrelplugin.so");
    for (const auto& [name, source] : libraries) {
      if (source.rfind("garbage", 0) == 0) {
        std::ofstream(folder / name) << "not a shared object";
      } else {
        fs::copy_file(source, folder / name);
      }
    }
    setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
  }

  static std::string TwoDisplays() {
    return std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/two-displays.json";
  }
  static std::string Library(const std::string& name) {
    return (fs::path(STARTUP_CHECK).parent_path() / "../lib/tavrel" / name).lexically_normal().string();
  }

  fs::path dir_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(StartupCheckTest, ReadyTwoDisplayDescription) {
  ToolRun run = StartupCheck(TwoDisplays());
  ASSERT_EQ(run.status, 0) << run.err;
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
  std::ofstream(dir_ / "none.json") << R"({"displays": [{"id": 1, "attached": false,
                                          "bounds": {"width": 800, "height": 600}}]})";
  ToolRun run = StartupCheck((dir_ / "none.json").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "No monitors found -- exiting application\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(StartupCheckTest, LibrariesThatDoNotServe) {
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
    fs::remove_all(dir_ / "lib");
    UsePluginFolder(c.libraries);
    ToolRun run = StartupCheck(TwoDisplays());
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
