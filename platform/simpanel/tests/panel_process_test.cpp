// The built panel tavrel-sim-panel as a process on a private X server, in a
// world it shares (as beside the suite's programs): the end of the session
// quits it in order, and the last program of the world removes the world's
// file while an earlier one leaves it to the others.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "sim_testing/xvfb.h"

namespace {

namespace fs = std::filesystem;

class PanelProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
  }

  fs::path WorldFile() const { return fs::path(box_.RuntimeFolder()) / "tavrel-sim" / "world.json"; }

  // The panel on the server, in the runtime folder's shared world; no
  // session bus (libdbus would look for one through the X server).
  std::unique_ptr<sim_testing::RunningProgram> Start() const {
    std::vector<std::string> env = sim_testing::WorldEnvironment(box_.Folder(), box_.DescriptionPath());
    std::erase_if(env, [](const std::string& e) {
      return e.starts_with("QT_QPA_PLATFORM=") || e.starts_with("TAVREL_SIM_WORLD=") || e.starts_with("DISPLAY=") ||
             e.starts_with("DBUS_SESSION_BUS_ADDRESS=");
    });
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("DISPLAY=" + server_.Display());
    env.push_back("TAVREL_SIM_WORLD=shared");
    env.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + sim_testing::kNoSessionBus);
    return std::make_unique<sim_testing::RunningProgram>(PANEL_PROGRAM, std::vector<std::string>{}, env);
  }

  // Whether `count` panels show their windows: each one has its signal
  // handler in place by then.
  bool Shown(size_t count) const {
    return sim_testing::WithinRealTime(120, [&] {
      size_t shown = 0;
      for (const sim_testing::ClientWindow& w : sim_testing::ShownClientWindows(server_.Display()))
        shown += w.title == "Virtual hardware";
      return shown == count;
    });
  }

  sim_testing::XvfbServer server_;
  sim_testing::Sandbox box_{"two-displays.json"};
};

TEST_F(PanelProcessTest, TheEndOfTheSessionQuitsItWithStatusZeroAndTheLastProgramRemovesTheWorld) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    std::unique_ptr<sim_testing::RunningProgram> panel = Start();
    ASSERT_TRUE(panel->Started());
    if (!Shown(1)) {
      ADD_FAILURE() << "the panel's window did not show";
      continue;
    }
    EXPECT_TRUE(fs::exists(WorldFile()));
    const sim_testing::ProgramResult result = panel->End(60, signal);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::exists(WorldFile()));
    // The next row starts on a server without the window.
    EXPECT_TRUE(Shown(0));
  }
}

TEST_F(PanelProcessTest, APanelThatIsNotTheLastLeavesTheWorldToTheOthers) {
  std::unique_ptr<sim_testing::RunningProgram> first = Start();
  ASSERT_TRUE(Shown(1));
  std::unique_ptr<sim_testing::RunningProgram> second = Start();
  ASSERT_TRUE(Shown(2));
  const sim_testing::ProgramResult one = first->End(60, SIGTERM);
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_TRUE(fs::exists(WorldFile()));
  const sim_testing::ProgramResult two = second->End(60, SIGHUP);
  EXPECT_EQ(two.status, 0) << two.err;
  EXPECT_FALSE(fs::exists(WorldFile()));
}

}  // namespace
