#include "history_env.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "prefs/Utils.h"
#include "sim/sim.h"


namespace history_test {
namespace {

std::string Description() {
  return std::string(R"({
    "displays": [ { "id": 1, "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
                    "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } } ],
    "colorimeters": [ { "kind": "H", "serial": ")") +
         kSensorSerial + R"(", "display": 1 } ] })";
}

// One application for the test program; its modal windows (the error
// window) are answered by queued steps.
class Environment : public ::testing::Environment {
 public:
  void TearDown() override { fw::testing::StopApplication(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

void HistoryTest::SetUp() {
  static int run = 0;
  folder_ = (std::filesystem::temp_directory_path() /
             ("history-test-" + std::to_string(getpid()) + "-" + std::to_string(run++)))
                .string();
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ + "/description.json") << Description();
  setenv("TAVREL_SIMULATION", (folder_ + "/description.json").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
  sim::Reset();
  sim::UseDescriptionFile(folder_ + "/description.json");
  fw::testing::StartApplication();
  services_ = fw::ScriptedServices::Install();
  ASSERT_NO_THROW(plugins::LoadLibraries());
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  ASSERT_FALSE(Globals::gGamma.IsNil());
  Globals::gSensor = plugins::Vomerix::New("CTavrelH");
  Globals::gSensorSerial = "";
  for (int i = 0; i < 33; ++i) ramp_.push_back(Colour(i));
}

void HistoryTest::TearDown() {
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  Globals::gSensor = plugins::Vomerix();
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker();
  Globals::gSensorSerial = "";
  fw::ScriptedServices::Uninstall();
  sim::Reset();
  std::error_code ec;
  std::filesystem::permissions(HistoryFolderPath(), std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(folder_, ec);
}

std::string HistoryTest::HistoryFolderPath() const {
  return folder_ + "/config/Morvaleen/Tavrel X2/" + DisplayHistory::HistoryFolderName();
}

std::string HistoryTest::HistoryFilePath() const {
  return HistoryFolderPath() + "/" + DisplayHistory::HistoryFileName(Utils::GetComputerName(), kDisplayName);
}

std::vector<std::string> HistoryTest::Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void HistoryTest::ExpectErrorWindow() {
  fw::testing::QueueModalStep([errors = errors_](fw::Window& w) {
    auto& dialog = dynamic_cast<DisplayErrorDial&>(w);
    errors->push_back(dialog.msg.Text());
    fw::testing::Click(dialog.PB_OK1);
  });
}

std::vector<std::string> HistoryTest::TakeErrors() {
  std::vector<std::string> out = std::move(*errors_);
  errors_->clear();
  return out;
}

plugins::XYZColor HistoryTest::Colour(int i) { return {0.5 + i, 1.0 + 2 * i, 0.1 + 3 * i}; }

void HistoryTest::WriteGreyRecord(int64_t process) {
  DisplayHistory::WriteFile(process, Colour(100), Colour(101), Colour(102), Colour(103), Colour(104), 0, ramp_, 0,
                            ramp_, 0, ramp_, 15, ramp_);
}

}  // namespace history_test
