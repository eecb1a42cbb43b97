#include "records_env.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "displays/displays.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "sysinfo/sysinfo.h"

namespace records_test {

namespace fs = std::filesystem;

namespace {

// One application for the test program, made on the ready two-display
// description so that its offscreen screens are virtual ones; windows the
// records show (the error display) need it.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("TAVREL_SIMULATION", TwoDisplaysDescription().c_str(), 1);
    sim::Reset();
    fw::testing::StartApplication();
  }
  void TearDown() override { fw::testing::StopApplication(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

bool FakeApp::GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const {
  number = dynamic_cast<const fw::RuntimeException*>(&error) ? 1 : 2;
  name = "Kind" + std::to_string(number);
  return false;
}

std::string TwoDisplaysDescription() {
  return std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/two-displays.json";
}

std::string RecordFile(const std::string& fields) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DisplayInformation DisplayName=\"x\"><Record "
         "DateTime=\"d t\">" +
         fields + "</Record></DisplayInformation>";
}

void RecordsTest::SetUp() {
  static int run = 0;
  dir_ = (fs::temp_directory_path() / ("records-test-" + std::to_string(getpid()) + "-" + std::to_string(run++)))
             .string();
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
  sysinfo::SetRootForTesting(dir_ + "/machine");
  PutSystemFile("proc/sys/kernel/hostname", "studio\n");
  PutSystemFile("proc/sys/kernel/arch", "x86_64\n");
  PutSystemFile("sys/class/dmi/id/product_name", "Tavrel Test Machine\n");
  services_ = fw::ScriptedServices::Install();
  SetRunningApp(&app_);
  setenv("TAVREL_SIMULATION", TwoDisplaysDescription().c_str(), 1);
  sim::Reset();
  displays::SetBackendForTesting(nullptr);
  try {
    plugins::LoadLibraries();
  } catch (const plugins::PluginError& e) {
    FAIL() << e.what();
  }
  DisplayInfo::ClearStore();
}

void RecordsTest::TearDown() {
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "a window was shown that no test step answered";
  ShutDown();
  DisplayInfo::ClearStore();
  SetRunningApp(nullptr);
  fw::ScriptedServices::Uninstall();
  sysinfo::SetRootForTesting("");
  sim::Reset();
  displays::SetBackendForTesting(nullptr);
  fs::remove_all(dir_);
}

void RecordsTest::UseDisplays(const std::string& description) {
  std::string path = description;
  if (!description.empty() && description[0] == '{') {
    static int n = 0;
    path = dir_ + "/description-" + std::to_string(n++) + ".json";
    std::ofstream(path) << description;
  }
  setenv("TAVREL_SIMULATION", path.c_str(), 1);
  sim::Reset();
  displays::SetBackendForTesting(nullptr);
  NewTracker();
}

void RecordsTest::NewTracker() {
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
}

void RecordsTest::StartUp() {
  Globals::LoadPreferences();
  ASSERT_TRUE(Globals::Constructor());
}

void RecordsTest::ShutDown() {
  Globals::gRBA.reset();
  Globals::Destructor();
  Globals::gGamma = plugins::Lumtra();
  Globals::gNewPrefs.reset();
}

plugins::Lumtra RecordsTest::Display(int position) const {
  plugins::Lumtra gamma = Globals::gGammaTracker.GetFirstGammaObject();
  for (int i = 0; i < position && !gamma.IsNil(); ++i) gamma = Globals::gGammaTracker.GetNextGammaObject(gamma);
  return gamma;
}

std::string RecordsTest::RecordFolderPath() const {
  return dir_ + "/config/Morvaleen/Tavrel X2/DisplayInformation";
}

std::vector<std::string> RecordsTest::FileNames() const {
  std::vector<std::string> names;
  for (const fw::FolderItem& f : fw::FolderItem(RecordFolderPath()).Children()) names.push_back(f.Name());
  return names;
}

std::string RecordsTest::FileText(const std::string& name) const {
  return fw::ReadFile(RecordFolderPath() + "/" + name).value_or("<no file>");
}

void RecordsTest::PutFile(const std::string& name, const std::string& text) const {
  fs::create_directories(RecordFolderPath());
  std::ofstream(RecordFolderPath() + "/" + name, std::ios::binary) << text;
}

void RecordsTest::PutSystemFile(const std::string& path, const std::string& text) const {
  const fs::path p = fs::path(dir_) / "machine" / path;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::vector<RecordsTest::Shown> RecordsTest::TakeMessages() {
  std::vector<Shown> out;
  const auto& transcript = services_->Transcript();
  for (size_t i = seen_; i < transcript.size(); ++i) {
    if (transcript[i].kind != "message") continue;
    Shown s{transcript[i].text, ""};
    for (const std::string& d : transcript[i].details)
      if (d.rfind("title: ", 0) == 0) s.title = d.substr(7);
    out.push_back(s);
  }
  seen_ = transcript.size();
  return out;
}

}  // namespace records_test
