// The test world: what each test gets of its own, what a failed test leaves,
// what fails a test at its end, and what the start-up steps set and clear.
#include "test_world/world.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fw/application.h"
#include "fw/ui_testing.h"
#include "globals/ErrorDisplay.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"
#include "sim_testing/program.h"
#include "test_world/captured_stream.h"

namespace {

namespace fs = std::filesystem;

// What the child program said of its worlds: folder, config, data, runtime.
struct Told {
  std::string folder, config, data, runtime;
};
std::vector<Told> WorldsTold(const std::string& out) {
  std::vector<Told> worlds;
  for (const std::string& line : sim_testing::Lines(out)) {
    std::istringstream words(line);
    std::string word;
    Told t;
    if (words >> word && word == "world" && words >> t.folder >> t.config >> t.data >> t.runtime)
      worlds.push_back(t);
  }
  return worlds;
}

// The folders the child's failed tests kept, as it named them.
std::vector<std::string> KeptFolders(const std::string& err) {
  std::vector<std::string> kept;
  const std::string mark = ": the world is kept in ";
  for (const std::string& line : sim_testing::Lines(err))
    if (const size_t at = line.find(mark); at != std::string::npos) kept.push_back(line.substr(at + mark.size()));
  return kept;
}

// The suite's short folder of the worlds' runtime folders.
std::string RuntimeRoot() {
  const char* root = std::getenv("TAVREL_TEST_RUNTIME_ROOT");
  return root ? root : "<unset>";
}

sim_testing::ProgramResult RunChild(const std::string& filter) {
  return sim_testing::RunProgram(TEST_WORLD_CHILD, {"--gtest_filter=" + filter});
}

TEST(World, TwoTestsOfOneProgramGetFoldersOfTheirOwn) {
  const sim_testing::ProgramResult run = RunChild("Child.FirstTellsItsWorld:Child.SecondTellsItsWorld");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::vector<Told> worlds = WorldsTold(run.out);
  ASSERT_EQ(worlds.size(), 2u) << run.out;
  EXPECT_NE(worlds[0].folder, worlds[1].folder);
  std::set<std::string> paths;
  for (const Told& w : worlds) {
    EXPECT_EQ(w.config, w.folder + "/config");
    EXPECT_EQ(w.data, w.folder + "/data");
    // In the suite's short folder, whatever the world's folder is called.
    EXPECT_EQ(fs::path(w.runtime).parent_path().string(), RuntimeRoot());
    paths.insert({w.config, w.data, w.runtime});
    // Both passed: nothing of their worlds is left.
    EXPECT_FALSE(fs::exists(w.folder)) << w.folder;
    EXPECT_FALSE(fs::exists(w.runtime)) << w.runtime;
  }
  EXPECT_EQ(paths.size(), 6u);
}

TEST(World, FailedTestKeepsItsFolderAndNamesIt) {
  const sim_testing::ProgramResult run = RunChild("Child.FailsWithAFileInItsFolder");
  EXPECT_NE(run.status, 0);
  const std::vector<Told> worlds = WorldsTold(run.out);
  ASSERT_EQ(worlds.size(), 1u) << run.out;
  const std::string folder = worlds[0].folder;
  EXPECT_NE(run.err.find("Child.FailsWithAFileInItsFolder: the world is kept in " + folder), std::string::npos)
      << run.err;
  EXPECT_EQ(KeptFolders(run.err), std::vector<std::string>{folder});
  EXPECT_EQ(test_world::ReadText(folder + "/config/left.txt"), "what the failed test left");
  // Its runtime folder is kept with it, and goes with it.
  EXPECT_TRUE(fs::equivalent(folder + "/run", worlds[0].runtime));
  EXPECT_TRUE(sim_testing::RemoveTree(folder));
  EXPECT_FALSE(fs::exists(worlds[0].runtime)) << worlds[0].runtime;
}

// A program's socket in a world's runtime folder, also in the one a test
// makes for a program it starts, fits a socket's path under a temporary
// folder of 200 characters and a long test name.
TEST(World, ASocketFitsInTheRuntimeFolderUnderALongTemporaryFolder) {
  const std::string before = fs::temp_directory_path().string();
  std::string longFolder = before + "/a-temporary-folder-of-a-usual-length";
  while (longFolder.size() < 200) longFolder += "-x";
  fs::create_directories(longFolder);
  ASSERT_EQ(setenv("TMPDIR", longFolder.c_str(), 1), 0);
  std::vector<std::string> runtimes;
  {
    sim_testing::Sandbox box;
    runtimes.push_back(box.RuntimeFolder());
    std::string child;
    for (const std::string& entry : sim_testing::WorldEnvironment(box.Folder() + "/child", ""))
      if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) child = entry.substr(16);
    runtimes.push_back(child);
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), box.RuntimeFolder());
    for (const std::string& runtime : runtimes) {
      SCOPED_TRACE(runtime);
      ASSERT_FALSE(runtime.empty());
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = runtime + "/TavrelEngage.url";
      ASSERT_LT(path.size(), sizeof address.sun_path);
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
      close(fd);
    }
    // The world's own folder names them.
    EXPECT_TRUE(fs::equivalent(box.Folder() + "/run", runtimes[0]));
    EXPECT_TRUE(fs::equivalent(box.Folder() + "/child/run", runtimes[1]));
  }
  setenv("TMPDIR", before.c_str(), 1);
  for (const std::string& runtime : runtimes) EXPECT_FALSE(fs::exists(runtime)) << runtime;
  EXPECT_TRUE(sim_testing::RemoveTree(longFolder));
}

TEST(World, ErrorWindowThatNoStepAnsweredFailsTheTest) {
  const sim_testing::ProgramResult run = RunChild("Child.LeavesAnErrorWindow");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("a modal window opened with no step queued"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[  FAILED  ] Child.LeavesAnErrorWindow"), std::string::npos) << run.out;
  const std::vector<std::string> kept = KeptFolders(run.err);
  ASSERT_EQ(kept.size(), 1u) << run.err;
  EXPECT_TRUE(sim_testing::RemoveTree(kept[0]));
}

TEST(World, ErrorWindowAnsweredByAStepPasses) {
  test_world::World world({.description = "one-display.json", .tracker = true});
  std::string shown;
  test_world::AnswerErrorWindow([&](DisplayErrorDial& d) { shown = d.msg.Text(); });
  Utils::DisplayStrError("The step reads this", 0, "", "", false);
  EXPECT_EQ(shown, "The step reads this");
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST(World, WithoutLibrariesNoPluginStarts) {
  const sim_testing::ProgramResult run = RunChild("Child.StartsNoPluginWithoutLibraries");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

// The description as a ready file or as JSON text, and the variables put
// back at the end.
TEST(World, DescriptionAsFileOrTextAndVariablesPutBack) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string configBefore = before ? before : "<unset>";
  std::string folder;
  {
    test_world::World world({.description = "two-displays.json", .application = false});
    folder = world.Folder();
    EXPECT_EQ(std::string(std::getenv("TAVREL_SIMULATION")), sim_testing::DescriptionFile("two-displays.json"));
    EXPECT_EQ(sim::AttachedDisplays().size(), 2u);
    const std::string text = R"({ "displays": [ { "id": 7, "bounds": { "width": 640, "height": 480 } } ] })";
    EXPECT_EQ(world.UseDescription(text), folder + "/description.json");
    EXPECT_EQ(sim::AttachedDisplays(), std::vector<uint32_t>{7});
    EXPECT_TRUE(fs::is_directory(folder + "/run"));
    EXPECT_EQ(fs::status(folder + "/run").permissions() & fs::perms::all, fs::perms::owner_all);
  }
  EXPECT_FALSE(fs::exists(folder));
  const char* after = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(after ? std::string(after) : "<unset>", configBefore);
  EXPECT_EQ(std::getenv("TAVREL_SIMULATION"), nullptr);
  EXPECT_FALSE(sim::Enabled());
}

// Every folder of the user that a program or a library it loads writes to
// on its own (the home's dot-files, the caches, the state) is the world's,
// for this process and for the programs the test starts there, and the
// variables are put back at the end.
TEST(World, TheUsersFoldersAreTheWorldsForTheTestAndItsPrograms) {
  const std::pair<const char*, const char*> folders[] = {
      {"HOME", "home"},         {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
      {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"},  {"XDG_RUNTIME_DIR", "run"}};
  std::vector<std::optional<std::string>> before;
  for (const auto& [name, sub] : folders) {
    const char* value = std::getenv(name);
    before.push_back(value ? std::optional<std::string>(value) : std::nullopt);
  }
  {
    test_world::World world({.application = false});
    const std::vector<std::string> programs = sim_testing::WorldEnvironment(world.Folder(), "");
    for (const auto& [name, sub] : folders) {
      SCOPED_TRACE(name);
      // The runtime folder is where the world's "run" leads (a short folder
      // of the build's own under ctest, for the sockets' sake).
      const std::string expected = std::string(name) == "XDG_RUNTIME_DIR" ? world.sandbox().RuntimeFolder()
                                                                          : world.Folder() + "/" + sub;
      if (std::string(name) == "XDG_RUNTIME_DIR") {
        EXPECT_TRUE(fs::equivalent(world.Folder() + "/run", expected));
      }
      const char* value = std::getenv(name);
      EXPECT_EQ(value ? std::string(value) : "<unset>", expected);
      EXPECT_EQ(std::count(programs.begin(), programs.end(), std::string(name) + "=" + expected), 1);
      EXPECT_EQ(std::count_if(programs.begin(), programs.end(),
                              [&](const std::string& e) { return e.starts_with(std::string(name) + "="); }),
                1);
    }
    EXPECT_TRUE(fs::is_directory(world.Folder() + "/home"));
  }
  for (size_t i = 0; i < std::size(folders); ++i) {
    const char* value = std::getenv(folders[i].first);
    EXPECT_EQ(value ? std::optional<std::string>(value) : std::nullopt, before[i]) << folders[i].first;
  }
}

// A program of the world reaches the session bus the test gave this process
// (its own), and without one no bus at all.
TEST(World, AProgramsSessionBusIsTheTestsOwnOrNone) {
  const char* kept = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> before = kept ? std::optional<std::string>(kept) : std::nullopt;
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, sim_testing::kNoSessionBus},
      {"", sim_testing::kNoSessionBus},
      {"unix:path=/run/a-tests-own-bus", "unix:path=/run/a-tests-own-bus"}};
  test_world::World world({.application = false});
  for (const auto& [given, reached] : cases) {
    SCOPED_TRACE(given.value_or("<unset>"));
    given ? setenv("DBUS_SESSION_BUS_ADDRESS", given->c_str(), 1) : unsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::vector<std::string> buses;
    for (const std::string& e : sim_testing::WorldEnvironment(world.Folder(), ""))
      if (e.starts_with("DBUS_SESSION_BUS_ADDRESS=")) buses.push_back(e);
    EXPECT_EQ(buses, std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + reached});
  }
  before ? setenv("DBUS_SESSION_BUS_ADDRESS", before->c_str(), 1) : unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// What the test's process prints is caught in the temporary folder, in a
// file no name leads to, and the stream is the process's again afterwards.
TEST(World, ACapturedStreamGoesToAnUnnamedFileOfTheTemporaryFolder) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    SCOPED_TRACE(fd);
    const std::string before = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
    fd == STDOUT_FILENO ? test_world::CaptureStdout() : test_world::CaptureStderr();
    const std::string held = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
    std::fprintf(fd == STDOUT_FILENO ? stdout : stderr, "printed ");
    (fd == STDOUT_FILENO ? std::cout : std::cerr) << "and streamed\n";
    const std::string caught =
        fd == STDOUT_FILENO ? test_world::GetCapturedStdout() : test_world::GetCapturedStderr();
    EXPECT_EQ(caught, "printed and streamed\n");
    EXPECT_TRUE(held.starts_with((fs::temp_directory_path() / "tavrel-captured-").string())) << held;
    EXPECT_TRUE(held.ends_with(" (deleted)")) << held;
    EXPECT_EQ(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string(), before);
  }
}

// A fixture that makes its world again (SetUp called a second time) makes
// the new world before the old one ends: the new one is the current world,
// and its end puts back what there was before both.
TEST(World, AWorldMadeAgainBeforeTheOldOneEndsPutsBackTheFirstState) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string configBefore = before ? before : "<unset>";
  auto first = std::make_unique<test_world::World>(
      test_world::Options{.description = "one-display.json", .application = false, .translations = true});
  auto second = std::make_unique<test_world::World>(
      test_world::Options{.description = "two-displays.json", .application = false});
  EXPECT_EQ(test_world::World::Current(), second.get());
  first.reset();
  EXPECT_EQ(test_world::World::Current(), second.get());
  EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")), second->Folder() + "/config");
  EXPECT_EQ(sim::AttachedDisplays().size(), 2u);
  second.reset();
  EXPECT_EQ(test_world::World::Current(), nullptr);
  const char* after = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(after ? std::string(after) : "<unset>", configBefore);
  EXPECT_EQ(std::getenv("TAVREL_SIMULATION"), nullptr);
  EXPECT_FALSE(sim::Enabled());
}

// The application's start-up sets the globals as the application has them;
// the world's end clears every one.
TEST(World, StartUpSetsTheGlobalsAndTheEndClearsThem) {
  {
    test_world::World world({.description = "one-display.json", .runningApp = true, .startUp = true});
    ASSERT_TRUE(world.ok());
    EXPECT_FALSE(Globals::gGammaTracker.IsNil());
    EXPECT_FALSE(Globals::gGamma.IsNil());
    EXPECT_FALSE(Globals::gSensor.IsNil());
    ASSERT_NE(Globals::gNewPrefs, nullptr);
    EXPECT_TRUE(fs::exists(world.Folder() + "/config/Morvaleen/Tavrel X2/Preferences.xml"));
    EXPECT_TRUE(HasRunningApp());
  }
  EXPECT_TRUE(Globals::gGammaTracker.IsNil());
  EXPECT_TRUE(Globals::gGamma.IsNil());
  EXPECT_TRUE(Globals::gSensor.IsNil());
  EXPECT_EQ(Globals::gNewPrefs, nullptr);
  EXPECT_FALSE(HasRunningApp());
}

// The display list alone, the first display chosen, and a colorimeter
// object of a class.
TEST(World, DisplayListAndColorimeterObjectOnRequest) {
  test_world::World world({.description = "two-displays.json", .firstDisplay = true, .sensor = "CTavrelH"});
  ASSERT_TRUE(world.ok());
  EXPECT_EQ(Globals::gGammaTracker.GetCount(), 2);
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Globals::gGammaTracker.GetFirstGammaObject().GetMonitorHandle());
  EXPECT_FALSE(Globals::gSensor.IsNil());
  EXPECT_EQ(Globals::gNewPrefs, nullptr);  // no preference file unless asked for
}

}  // namespace
