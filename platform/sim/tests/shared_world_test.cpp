// The session's shared world: two programs of one desktop session on one
// virtual world (this test's process and the world probe).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "sim/usb_device.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"

namespace {

constexpr const char* kSerial = "00000007";  // the colorimeter of analysis.json
constexpr uint32_t kDisplay = 1;

class SharedWorldTest : public ::testing::Test {
 protected:
  // This process joins the session's world the way the suite's programs
  // do: from the environment, once the sim starts afresh.
  void SetUp() override {
    box_.ShareWorld();
    JoinAgain();
  }
  void TearDown() override { sim::Reset(); }

  void JoinAgain() {
    sim::Reset();
    sim::SetScreenSampler([](uint32_t, double, double) { return sim::Rgb8{128, 128, 128}; });
    ASSERT_TRUE(sim::Enabled());
  }

  sim_testing::ProgramResult Probe(const std::vector<std::string>& args) {
    return sim_testing::RunProgram(WORLD_PROBE, args,
                                   sim_testing::WorldEnvironment(box_.Folder(), box_.DescriptionPath()));
  }
  double ProbeMeasures() {
    const sim_testing::ProgramResult r = Probe({"measure", kSerial});
    EXPECT_EQ(r.status, 0) << r.err;
    return std::atof(r.out.c_str());
  }

  // What this process's colorimeter reads of the grey patch.
  static double Measured() {
    for (const sim::ColorimeterState& c : sim::Colorimeters()) {
      if (c.serial == kSerial) return sim::MeasureAt(c.display, c.x, c.y).Y;
    }
    ADD_FAILURE() << "no colorimeter " << kSerial;
    return 0;
  }
  // What the display gives for a flat table at this level.
  static double Expected(double level) {
    const sim::DisplayDesc* d = sim::FindDisplay(kDisplay);
    sim::DisplayState s;
    EXPECT_TRUE(d && sim::GetDisplayState(kDisplay, &s));
    return d ? sim::ModelOutput(*d, s.controls, {level, level, level}).Y : 0;
  }
  static void LoadFlat(float level) {
    const std::vector<float> flat(sim::FindDisplay(kDisplay)->capacity, level);
    ASSERT_TRUE(sim::SetTable(kDisplay, flat, flat, flat));
  }

  // A copy of its own, which a test may change.
  sim_testing::Sandbox box_{sim_testing::DescriptionText("analysis.json")};
};

TEST_F(SharedWorldTest, ATableLoadedByOneIsMeasuredByTheOther) {
  ASSERT_TRUE(sim::SharesWorld());
  const double native = Measured();
  ASSERT_EQ(Probe({"table", "1", "0.25"}).status, 0);
  EXPECT_NEAR(Measured(), Expected(0.25), 1e-6);
  EXPECT_GT(native, Expected(0.25) * 2);

  LoadFlat(0.75f);
  EXPECT_NEAR(ProbeMeasures(), Expected(0.75), 1e-4);
}

TEST_F(SharedWorldTest, AColorimeterUnpluggedInOneIsGoneInTheOther) {
  const std::vector<std::shared_ptr<sim::UsbDevice>> before = sim::ConnectedUsbDevices();
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(Probe({"unplug", kSerial}).status, 0);
  EXPECT_TRUE(sim::ConnectedUsbDevices().empty());
  EXPECT_FALSE(before[0]->connected());
  uint8_t data[8] = {};
  EXPECT_EQ(before[0]->Control(usb::SetupPacket{0xC0, 0, 0, 0, 8}, data, 100), usb::kUsbErrorNoDevice);
  EXPECT_EQ(Probe({"devices"}).out, "0\n");

  ASSERT_TRUE(sim::PlugColorimeter(kSerial, true));
  EXPECT_EQ(sim::ConnectedUsbDevices().size(), 1u);
  EXPECT_EQ(Probe({"devices"}).out, "1\n");
}

TEST_F(SharedWorldTest, AProgramThatDiesLeavesTheWorldUsable) {
  ASSERT_EQ(Probe({"table", "1", "0.25"}).status, 0);
  // Dies holding the lock, its new world half written.
  EXPECT_EQ(Probe({"die-changing"}).status, -1);
  EXPECT_NEAR(Measured(), Expected(0.25), 1e-6);
  LoadFlat(0.5f);
  EXPECT_NEAR(ProbeMeasures(), Expected(0.5), 1e-4);
  EXPECT_EQ(Probe({"unplug", kSerial}).status, 0);
  EXPECT_TRUE(sim::ConnectedUsbDevices().empty());
}

TEST_F(SharedWorldTest, TheWorldIsClearedWhenTheLastProgramEnds) {
  LoadFlat(0.25f);
  ASSERT_TRUE(sim::MoveColorimeter(kSerial, kDisplay, 10, 10));
  JoinAgain();  // this process leaves, the last one to, and comes back
  EXPECT_NEAR(Measured(), Expected(128 / 255.0), 1e-4);
  EXPECT_NEAR(ProbeMeasures(), Expected(128 / 255.0), 1e-4);
  EXPECT_NE(sim::Colorimeters()[0].x, 10);
}

TEST_F(SharedWorldTest, TheWorldOfTheLastProgramThatDiedIsCleared) {
  const double grey = Expected(128 / 255.0);
  sim::Reset();  // this process leaves, and stays out
  EXPECT_EQ(Probe({"table", "1", "0.25"}).status, 0);
  // The last one dies: the next program finds a new world.
  ASSERT_EQ(Probe({"die-changing"}).status, -1);
  EXPECT_NEAR(ProbeMeasures(), grey, 1e-4);
}

TEST_F(SharedWorldTest, AChangedDescriptionStartsANewWorld) {
  LoadFlat(0.25f);
  EXPECT_NEAR(ProbeMeasures(), Expected(0.25), 1e-4);
  std::ofstream(box_.DescriptionPath(), std::ios::app) << "\n";
  EXPECT_NEAR(ProbeMeasures(), Expected(128 / 255.0), 1e-4);
  // This process goes on with the world it has.
  EXPECT_NEAR(Measured(), Expected(0.25), 1e-6);
}

TEST_F(SharedWorldTest, TheComputerSleepsAndWakesForEveryProgram) {
  std::mutex mutex;
  std::vector<bool> heard;  // true: it went to sleep
  const int token = sim::AddSleepListener([&](bool asleep) {
    std::lock_guard<std::mutex> lock(mutex);
    heard.push_back(asleep);
  });
  auto heardSoFar = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return heard;
  };
  ASSERT_EQ(Probe({"sleep"}).status, 0);
  EXPECT_TRUE(sim::Asleep());
  EXPECT_EQ(Measured(), 0) << "the displays are dark";
  ASSERT_EQ(Probe({"wake"}).status, 0);
  EXPECT_FALSE(sim::Asleep());
  EXPECT_GT(Measured(), 0);
  // This program hears of both, in order (on its watcher thread, or here).
  for (int i = 0; i < 2000 && heardSoFar().size() < 2; ++i) {
    sim::Advance(0);
    std::this_thread::yield();
  }
  EXPECT_EQ(heardSoFar(), (std::vector<bool>{true, false}));
  sim::RemoveSleepListener(token);
}

TEST_F(SharedWorldTest, WhatAUserChangesIsWrittenToTheWorldsTranscript) {
  ASSERT_EQ(Probe({"unplug", kSerial}).status, 0);
  sim::Controls dimmed;
  dimmed.brightness = 64;
  ASSERT_TRUE(sim::SetControls(kDisplay, dimmed));
  sim::SetRoomLux(450);
  std::ifstream in(box_.RuntimeFolder() + "/tavrel-sim/transcript");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"details":"","kind":"sim","text":"colorimeter 00000007 unplugged"})",
                       R"({"details":"","kind":"sim","text":"display 1: brightness 64, contrast 100, gains 100 100 100, preset \"\""})",
                       R"({"details":"","kind":"sim","text":"room light 450 lux"})"}));
}

TEST(PrivateWorldTest, ATestsProgramsKeepWorldsOfTheirOwn) {
  sim_testing::Sandbox box("analysis.json");
  const std::vector<std::string> env = sim_testing::WorldEnvironment(box.Folder(), box.DescriptionPath());
  const sim_testing::ProgramResult r = sim_testing::RunProgram(WORLD_PROBE, {"devices"}, env);
  EXPECT_EQ(r.status, 3) << r.err;
}

// The session's world is kept only in a private folder of this user's own
// (mode 0700) named from the root; any other runtime folder leaves each program a world of its
// own and writes nothing there.
TEST(RuntimeFolderTest, OnlyTheUsersOwnFolderFromTheRootHoldsTheWorld) {
  sim_testing::Sandbox box("analysis.json");
  box.ShareWorld();
  namespace fs = std::filesystem;
  const std::string other = box.Folder() + "/other", file = box.Folder() + "/file", own = box.Folder() + "/own",
                    rel = box.Folder() + "/rel";
  const std::string open = box.Folder() + "/open";
  for (const std::string& f : {other, own, rel, open}) fs::create_directories(f);
  fs::permissions(own, fs::perms::owner_all);
  fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  box.Put("file", "");
  struct Case {
    std::string what, value, folder;  // folder: where the world would be made
    int status;                       // the probe's: 0 shared, 3 its own
  };
  std::vector<Case> cases = {
      {"the user's own private folder", own, own, 0},
      {"the user's own folder others may read", open, open, 3},
      {"a folder named from the current folder", fs::relative(rel).string(), rel, 3},
      {"a file", file, file, 3},
      // As long as the kernel lets one variable be.
      {"a name longer than any path", "/" + std::string((128 << 10) - 64, 'r'), "", 3},
  };
  // Only a process that may give a folder away can make another user's.
  if (chown(other.c_str(), 65534, 65534) == 0) cases.push_back({"another user's folder", other, other, 3});
  else std::fprintf(stderr, "note: no folder of another user can be made here\n");
  for (const Case& c : cases) {
    std::vector<std::string> env = sim_testing::WorldEnvironment(box.Folder(), box.DescriptionPath());
    for (std::string& e : env)
      if (e.rfind("XDG_RUNTIME_DIR=", 0) == 0) e = "XDG_RUNTIME_DIR=" + c.value;
    const sim_testing::ProgramResult r = sim_testing::RunProgram(WORLD_PROBE, {"devices"}, env);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    if (c.status != 0 && !c.folder.empty()) {
      EXPECT_FALSE(fs::exists(c.folder + "/tavrel-sim")) << c.what;
    }
  }
}

}  // namespace
