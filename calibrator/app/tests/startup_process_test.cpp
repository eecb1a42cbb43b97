// The built program TavrelX2 as a process on the virtual displays (offscreen,
// a fresh configuration, runtime and data folder each): the runs that end by
// themselves (a second copy, a one-click request for a display that is not
// there, a request that cannot be read) with their exit codes, what they
// showed (the description's transcript), what they left on disk, and the
// single-instance lock free afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fw/thread.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One world for one run of the program: a sandbox of the test's own (this
// process takes its locks in the same runtime folder) whose description the
// program reads.
class ProgramRun {
 public:
  ProgramRun() : dir_(sandbox_.Folder()) {
    for (const char* sub : {"config", "data"}) fs::create_directories(dir_ / sub);
    // No server address: nothing the program does can leave the machine.
    sandbox_.Put("settings.json", R"({"updateServer": "", "reportService": ""})");
    sandbox_.Put("description.json", R"({ "displays": [
      { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
        "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } },
      { "id": 2, "connector": "SIM-2", "bounds": { "x": 1920, "y": 0, "width": 1280, "height": 800 },
        "edid": { "vendor": "TVR", "product": 102, "serial": 2, "name": "Sim 2" } } ],
      "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ],
      "settings": ")" + (dir_ / "settings.json").string() +
                                         R"(", "dialogs": { "transcript": ")" +
                                         (dir_ / "transcript.jsonl").string() + R"(" } })");
  }

  fs::path Config() const { return dir_ / "config"; }
  fs::path AppFolder() const { return Config() / "Morvaleen" / "Tavrel X2"; }
  fs::path UtilityFolder() const { return Config() / "Morvaleen" / "TavrelUtility"; }
  std::string Transcript() const { return ReadText(dir_ / "transcript.jsonl"); }

  // The main preference file with these keys, as a previous run left it.
  void WritePreferences(const std::vector<std::pair<std::string, std::string>>& values) const {
    fs::create_directories(AppFolder());
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences>\n";
    for (const auto& [key, value] : values) xml += "<" + key + ">" + value + "</" + key + ">\n";
    std::ofstream(AppFolder() / "Preferences.xml") << xml << "</Preferences>\n";
  }

  // Runs the program in this world; its exit code (-1 when it had to be
  // stopped after a minute of real time).
  int Run() const {
    return sim_testing::RunProgram(TAVRELX2_PROGRAM, {},
                                   sim_testing::WorldEnvironment(dir_.string(), (dir_ / "description.json").string()),
                                   60)
        .status;
  }

  // Whether this process can take the single-instance lock of the world.
  bool LockIsFree() const {
    fw::NamedLock lock("Tavrel3");
    return lock.TryEnter();
  }

  // Holds the world's single-instance lock while it lives.
  std::unique_ptr<fw::NamedLock> HoldLock() const {
    auto lock = std::make_unique<fw::NamedLock>("Tavrel3");
    EXPECT_TRUE(lock->TryEnter());
    return lock;
  }

 private:
  sim_testing::Sandbox sandbox_;
  fs::path dir_;
};

const std::vector<std::pair<std::string, std::string>> kAnswered = {
    {"firstRun", "False"}, {"SU_Check", "False"}, {"shareInformation", "True"}, {"startupCounter", "4"}};

TEST(TavrelX2Program, ASecondCopyTellsTheUserAndLeavesEverythingAsItWas) {
  ProgramRun world;
  world.WritePreferences(kAnswered);
  const std::string before = ReadText(world.AppFolder() / "Preferences.xml");
  fs::create_directories(world.UtilityFolder());
  std::ofstream(world.UtilityFolder() / "tapwisecalibration.txt") << "1\nSim 2\nTrue\n";
  {
    auto held = world.HoldLock();
    EXPECT_EQ(world.Run(), 1);
  }
  EXPECT_NE(world.Transcript().find("The application is already running in another window"), std::string::npos)
      << world.Transcript();
  EXPECT_EQ(ReadText(world.AppFolder() / "Preferences.xml"), before);
  EXPECT_TRUE(fs::exists(world.UtilityFolder() / "tapwisecalibration.txt"));
  EXPECT_FALSE(fs::exists(world.AppFolder() / "DisplayInformation"));
}

TEST(TavrelX2Program, AOneClickRequestForAnAbsentDisplayEndsWithoutCalibrating) {
  ProgramRun world;
  world.WritePreferences(kAnswered);
  fs::create_directories(world.UtilityFolder());
  std::ofstream(world.UtilityFolder() / "tapwiserecal.txt") << "1\nBoardroom Projector\nTrue\n";
  EXPECT_EQ(world.Run(), 1);
  EXPECT_NE(world.Transcript().find("Boardroom Projector"), std::string::npos) << world.Transcript();
  EXPECT_FALSE(fs::exists(world.UtilityFolder() / "tapwiserecal.txt"));
  EXPECT_NE(ReadText(world.AppFolder() / "Preferences.xml").find("<startupCounter>5</startupCounter>"),
            std::string::npos);
  EXPECT_TRUE(world.LockIsFree());
}

TEST(TavrelX2Program, ARequestThatCannotBeReadIsShownAndEndsTheRun) {
  ProgramRun world;
  world.WritePreferences(kAnswered);
  fs::create_directories(world.UtilityFolder());
  fs::create_symlink(world.Config() / "nowhere", world.UtilityFolder() / "tapwisecalibration.txt");
  EXPECT_EQ(world.Run(), 1);
  const std::string transcript = world.Transcript();
  EXPECT_NE(transcript.find("App.UnhandledException\\nIOException\\nError = 0\\nMessage = the one-click request"),
            std::string::npos)
      << transcript;
  EXPECT_FALSE(fs::is_symlink(world.UtilityFolder() / "tapwisecalibration.txt"));
  EXPECT_TRUE(world.LockIsFree());
}

}  // namespace
