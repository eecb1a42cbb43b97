#include "setup_env.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "sysinfo/sysinfo.h"

namespace setup_env {

namespace fs = std::filesystem;

namespace {

const std::string kOneDisplay = Description({{1, "DEL", "", "", 0, 0, 1920, 1080}});

std::string StartDescription() {
  const std::string path = (fs::temp_directory_path() / ("setup-start-" + std::to_string(getpid()) + ".json")).string();
  std::ofstream(path) << kOneDisplay;
  return path;
}

// The description the test program starts on and returns to after each test.
std::string gStartPath;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    path_ = gStartPath = StartDescription();
    setenv("TAVREL_SIMULATION", path_.c_str(), 1);
    sim::Reset();
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::StopApplication();
    fs::remove(path_);
  }

 private:
  std::string path_;
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      continue;
    }
    out.push_back(c);
  }
  return out + "\"";
}

// A base block in hex with the vendor code, product and serial and no text
// descriptor at all: a monitor without a name.
std::string EdidWithoutName(const std::string& vendor, int product, int serial) {
  uint8_t e[128] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  const int code = ((vendor[0] - 'A' + 1) << 10) | ((vendor[1] - 'A' + 1) << 5) | (vendor[2] - 'A' + 1);
  e[8] = static_cast<uint8_t>(code >> 8);
  e[9] = static_cast<uint8_t>(code & 0xFF);
  e[10] = static_cast<uint8_t>(product & 0xFF);
  e[11] = static_cast<uint8_t>(product >> 8);
  e[12] = static_cast<uint8_t>(serial & 0xFF);
  e[18] = 1;
  e[19] = 4;
  int sum = 0;
  for (int i = 0; i < 127; ++i) sum += e[i];
  e[127] = static_cast<uint8_t>((256 - sum % 256) % 256);
  std::string hex;
  char buf[3];
  for (uint8_t b : e) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    hex += buf;
  }
  return hex;
}

}  // namespace

std::string Description(const std::vector<Screen>& screens) {
  std::string out = "{\"displays\": [";
  for (size_t i = 0; i < screens.size(); ++i) {
    const Screen& s = screens[i];
    if (i) out += ",";
    out += "{\"id\": " + std::to_string(s.id) + ", \"connector\": \"SIM-" + std::to_string(s.id) + "\"";
    if (i == 0) out += ", \"main\": true";
    if (!s.screenName.empty()) out += ", \"name\": " + Quoted(s.screenName);
    out += ", \"bounds\": {\"x\": " + std::to_string(s.x) + ", \"y\": " + std::to_string(s.y) +
           ", \"width\": " + std::to_string(s.width) + ", \"height\": " + std::to_string(s.height) + "}";
    if (s.edidName.empty()) {
      out += ", \"edid\": \"" + EdidWithoutName(s.vendor, 100 + s.id, s.id) + "\"";
    } else {
      out += ", \"edid\": {\"vendor\": " + Quoted(s.vendor) + ", \"product\": " + std::to_string(100 + s.id) +
             ", \"serial\": " + std::to_string(s.id) + ", \"name\": " + Quoted(s.edidName) + "}";
    }
    out += ", \"model\": {\"black\": 0.3, \"peak\": 180, \"response\": {\"gamma\": 2.2}}}";
  }
  return out + "]}";
}

void SetupTest::SetUp() {
  static int run = 0;
  dir_ = (fs::temp_directory_path() / ("setup-test-" + std::to_string(getpid()) + "-" + std::to_string(run++)))
             .string();
  fs::remove_all(dir_);
  fs::create_directories(dir_ + "/machine/proc/sys/kernel");
  setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
  sysinfo::SetRootForTesting(dir_ + "/machine");
  std::ofstream(dir_ + "/machine/proc/sys/kernel/hostname") << "studio\n";
  std::ofstream(dir_ + "/machine/proc/sys/kernel/arch") << "x86_64\n";
  SetModelIdentifier("Tavrel Test Machine");
  services_ = fw::ScriptedServices::Install();
  try {
    plugins::LoadLibraries();
  } catch (const plugins::PluginError& e) {
    FAIL() << e.what();
  }
  DisplayInfo::ClearStore();
  UseDisplays({{1, "DEL", "", "", 0, 0, 1920, 1080}});
}

void SetupTest::TearDown() {
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "a window was shown that no test step answered";
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker();
  DisplayInfo::ClearStore();
  fw::ScriptedServices::Uninstall();
  sysinfo::SetRootForTesting("");
  setenv("TAVREL_SIMULATION", gStartPath.c_str(), 1);
  sim::Reset();
  displays::SetBackendForTesting(nullptr);
  fs::remove_all(dir_);
}

void SetupTest::UseDisplays(const std::vector<Screen>& screens) {
  static int n = 0;
  const std::string path = dir_ + "/description-" + std::to_string(n++) + ".json";
  std::ofstream(path) << Description(screens);
  setenv("TAVREL_SIMULATION", path.c_str(), 1);
  sim::Reset();
  displays::SetBackendForTesting(nullptr);
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  DisplayInfo::ClearStore();
  for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = Globals::gGammaTracker.GetNextGammaObject(d))
    DisplayInfo::UpdateRecord(d);
  Globals::gGamma = Globals::gGammaTracker.GetFirstGammaObject();
  Globals::gGammaTracker.SetCurrentGammaObject(0);
}

void SetupTest::SetModelIdentifier(const std::string& model) const {
  fs::create_directories(dir_ + "/machine/sys/class/dmi/id");
  std::ofstream(dir_ + "/machine/sys/class/dmi/id/product_name") << model << "\n";
}

plugins::Lumtra SetupTest::Display(int position) const {
  plugins::Lumtra gamma = Globals::gGammaTracker.GetFirstGammaObject();
  for (int i = 0; i < position && !gamma.IsNil(); ++i) gamma = Globals::gGammaTracker.GetNextGammaObject(gamma);
  return gamma;
}

std::vector<std::string> SetupTest::TakeMessages() {
  std::vector<std::string> out;
  const auto& transcript = services_->Transcript();
  for (size_t i = seen_; i < transcript.size(); ++i)
    if (transcript[i].kind == "message") out.push_back(transcript[i].text);
  seen_ = transcript.size();
  return out;
}

std::string SetupTest::RecordFolderPath() const { return dir_ + "/config/Morvaleen/Tavrel X2/DisplayInformation"; }

}  // namespace setup_env
