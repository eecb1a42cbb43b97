// The tests that world_test.cpp runs in a program of their own, to see from
// outside what a world leaves behind: its folder and paths, a failed test's
// folder, an error window nobody answered, a world without the libraries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "test_world/world.h"

namespace {

// "world <folder> <config> <data> <runtime>" on the standard output.
void Tell(const test_world::World& world) {
  std::printf("world %s %s %s %s\n", world.Folder().c_str(), std::getenv("XDG_CONFIG_HOME"),
              std::getenv("XDG_DATA_HOME"), std::getenv("XDG_RUNTIME_DIR"));
  std::fflush(stdout);
}

TEST(Child, FirstTellsItsWorld) {
  test_world::World world({.description = "one-display.json", .application = false});
  Tell(world);
}

TEST(Child, SecondTellsItsWorld) {
  test_world::World world({.description = "one-display.json", .application = false});
  Tell(world);
}

TEST(Child, FailsWithAFileInItsFolder) {
  test_world::World world({.description = "one-display.json", .application = false});
  world.sandbox().Put("config/left.txt", "what the failed test left");
  Tell(world);
  ADD_FAILURE() << "the failure this test is for";
}

TEST(Child, LeavesAnErrorWindow) {
  test_world::World world({.description = "one-display.json", .tracker = true});
  Utils::DisplayStrError("Nobody answers this", 0, "", "", false);
}

TEST(Child, StartsNoPluginWithoutLibraries) {
  test_world::World world({.description = "one-display.json"});
  EXPECT_FALSE(plugins::LibrariesLoaded());
  EXPECT_TRUE(Globals::gGammaTracker.IsNil());
  // Neither library is even mapped into the process.
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  EXPECT_EQ(text.str().find("libLumtra.so"), std::string::npos);
  EXPECT_EQ(text.str().find("libVomerix.so"), std::string::npos);
}

}  // namespace
