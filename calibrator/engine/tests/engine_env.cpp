#include "engine_env.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fw/clock.h"
#include "fw/ui_testing.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "icc/ICCSupport.h"
#include "prefs/XmlPreferences.h"

namespace engine_test {
namespace {

constexpr int64_t kGreySolver = 1;  // LumtraTracker.kGTCalG

// One application for the test program, made on the default world so that
// its offscreen screen is the virtual display.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string folder = std::filesystem::temp_directory_path() / ("engine-env-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/description.json") << World().Description();
    sim::UseDescriptionFile(folder + "/description.json");
    fw::testing::StartApplication();
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { fw::testing::StopApplication(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

std::string World::Description() const {
  return R"({ "displays": [ { "id": 1, "connector": "SIM-1",
      "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 }, "capacity": )" + std::to_string(capacity) + R"(,
      "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24", "widthCm": 53, "heightCm": 30 },
      )" + model + ", " + controls + R"( } ],
    "colorimeters": [ )" + colorimeter + R"( ], "room": { "lux": 120 } )" + extra + " }";
}

void EngineTest::SetUp() { StartWorld(World()); }

void EngineTest::StartWorld(const World& world) { StartWorld(world.Description()); }

void EngineTest::StartWorld(const std::string& description) {
  static int run = 0;
  if (!folder_.empty()) TearDown();
  folder_ = std::filesystem::temp_directory_path() /
            ("engine-test-" + std::to_string(getpid()) + "-" + std::to_string(run++));
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ + "/description.json") << description;
  setenv("TAVREL_SIMULATION", (folder_ + "/description.json").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
  sim::Reset();
  sim::UseDescriptionFile(folder_ + "/description.json");
  fw::SetClockSource(nullptr);  // the sim clock of this world
  services_ = fw::ScriptedServices::Install();
  app_ = std::make_unique<App>();
  Globals::LoadPreferences();
  ASSERT_TRUE(Globals::Constructor());
  Globals::OpenSensor(3);
  Globals::gSensor.Initialize(0, 0);
  ASSERT_TRUE(Globals::gSensor.DeviceIsPresent());
  MakeGreySolver();
}

void EngineTest::MakeGreySolver() {
  Globals::gGammaTracker.ReplaceCurrent(kGreySolver);
  Globals::RefreshGammaObject();
}

void EngineTest::TearDown() {
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  Globals::Destructor();
  Globals::gGamma = plugins::Lumtra();
  Globals::gRBA.reset();
  Globals::gNewPrefs.reset();
  Globals::gSensorSerial = "";
  Globals::gRealCRT = 0;
  app_.reset();
  fw::ScriptedServices::Uninstall();
  sim::Reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  folder_.clear();
}

int64_t EngineTest::RunList(HeadlessHost& host, CodeListTask& task) {
  host.Bind(task, 0);
  for (bool ended = host.Run(); !ended;) ended = host.Continue();
  return host.Result();
}

int64_t EngineTest::RunList(const std::string& codes, HeadlessHost::Form form) {
  CodeListTask task(CodeListTask::ParseCodes(codes));
  HeadlessHost host(form);
  return RunList(host, task);
}

void EngineTest::ExpectErrorWindow(int count) {
  for (int i = 0; i < count; ++i) {
    fw::testing::QueueModalStep([errors = errors_](fw::Window& w) {
      auto& dialog = dynamic_cast<DisplayErrorDial&>(w);
      errors->push_back(dialog.msg.Text() + (dialog.what.Text().empty() ? "" : " | " + dialog.what.Text()));
      fw::testing::Click(dialog.PB_OK1);
    });
  }
}

std::vector<std::string> EngineTest::TakeErrors() {
  std::vector<std::string> out = std::move(*errors_);
  errors_->clear();
  return out;
}

void EngineTest::ExpectQuestion(const std::string& answer) {
  fw::testing::QueueModalStep([questions = questions_, answer](fw::Window& w) {
    auto& box = dynamic_cast<OKCancelDialog&>(w);
    questions->push_back(box.m_Message.Text());
    fw::PushButton& button = box.m_OK.Caption() == answer ? box.m_OK : box.m_Cancel;
    EXPECT_EQ(button.Caption(), answer);
    fw::testing::Click(button);
  });
}

std::vector<std::string> EngineTest::TakeQuestions() {
  std::vector<std::string> out = std::move(*questions_);
  questions_->clear();
  return out;
}

std::vector<std::string> EngineTest::Messages() const {
  std::vector<std::string> out;
  for (const auto& e : services_->Transcript())
    if (e.kind == "message") out.push_back(e.text);
  return out;
}

int64_t EngineTest::Save(const std::string& name) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const std::vector<uint8_t> tag = ICCSupport::MV02_Write1(gamma);
  const std::string payload = tag.size() > 8 ? std::string(tag.begin() + 8, tag.end()) : std::string();
  const double targetGamma = gamma.GetTargetGamma();
  return plugins::SaveProfileToDisk(gamma, name, payload, targetGamma == -1 || targetGamma == 0 ? 0 : 1, true);
}

std::string EngineTest::AssignedProfile() const {
  std::string path;
  Globals::gGamma.GetProfilePath(path);
  return path;
}

std::vector<std::string> EngineTest::ProfileFiles() const { return Names(folder_ + "/data/icc"); }

std::string EngineTest::HistoryFolder() const {
  return folder_ + "/config/Morvaleen/Tavrel X2/" + DisplayHistory::HistoryFolderName();
}

std::string EngineTest::RecordFolder() const { return DisplayInfo::RecordFolder("Morvaleen", "Tavrel X2").Path(); }

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace engine_test
