#include "main_window_env.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fw/clock.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "periphery/PXR_Timer.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"
#include "stages/stages.h"

namespace main_window_test {
namespace {

constexpr const char* kDescription = R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
                  "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } } ]
})";

}  // namespace

const char* const kThreeDisplays = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
      "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1280, "y": 0, "width": 1920, "height": 1080 },
      "edid": { "vendor": "TVR", "product": 4098, "serial": 1002, "name": "Tavrel Sim 27" } },
    { "id": 3, "connector": "SIM-3", "bounds": { "x": 3200, "y": 0, "width": 1600, "height": 900 },
      "edid": { "vendor": "TVR", "product": 4099, "serial": 1003, "name": "Tavrel Sim 21" } } ]
})";

namespace {

class Environment : public ::testing::Environment {
 public:
  void TearDown() override { fw::testing::StopApplication(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

const char* const kStageTexts[8] = {"Welcome",     "Workflow", "Setup",  "Settings",
                                    "Calibration", "Save",     "Verify", "Results"};

bool RecordingShell::SensorIsSelected(bool showErrors, bool second, int64_t port) {
  calls.push_back("SensorIsSelected " + std::to_string(showErrors) + " " + std::to_string(second) + " " +
                  std::to_string(port));
  return sensorReady;
}

bool RecordingShell::SensorSupportsMonitor() {
  calls.push_back("SensorSupportsMonitor");
  return supportsMonitor;
}

void RecordingShell::DoShowProjectorCalibrationInstructions() { calls.push_back("projector instructions"); }

void RecordingShell::DoQuit(int exitCode) {
  calls.push_back("DoQuit " + std::to_string(exitCode));
  quitting = true;
}

void RecordingShell::DoViewSoftProof(bool) {
  calls.push_back("soft proof");
  if (whileSoftProofShown) whileSoftProofShown();
}

AppDialog* RecordingShell::NewClassicWizard() {
  wizard = AppDialog::Instance();
  return wizard.get();
}

void RecordingShell::ClassicWizardClosed(AppDialog& closed) {
  calls.push_back("wizard closed");
  if (wizard.get() == &closed) wizard.reset();
  wizardExists = false;
  if (mainWindow) mainWindow->Show();
}

void RecordingShell::GoDisplayAnalysis(fw::Window& window) { PXR_Timer::New(window)->GoDisplayAnalysis(); }

const char* MainWindowTest::Description() const { return kDescription; }

void MainWindowTest::SetUp() {
  static int run = 0;
  folder_ = (std::filesystem::temp_directory_path() /
             ("mainwindow-test-" + std::to_string(getpid()) + "-" + std::to_string(run++)))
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
  services = fw::ScriptedServices::Install().get();
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  ASSERT_NO_THROW(plugins::LoadLibraries());
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  ASSERT_FALSE(Globals::gGamma.IsNil());
  Globals::gNewPrefs = std::make_shared<XmlPreferences>("Morvaleen", "Tavrel X2", "Preferences.xml");
  SetRunningShell(&shell);
  // No measuring application runs here: the calibrating stage opens no
  // measuring window when shown (its own tests run it on the engine world).
  stageCalibrating::runWithoutMeasuring = [](stageCalibrating&) {};
}

void MainWindowTest::TearDown() {
  shell.wizard.reset();
  shell.mainWindow = nullptr;
  window.reset();
  fw::testing::CloseAllWindows();
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
  SetRunningShell(nullptr);
  stageCalibrating::runWithoutMeasuring = nullptr;
  Globals::gNewPrefs.reset();
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker();
  fw::ScriptedServices::Uninstall();
  fw::SetClockSource(nullptr);
  sim::Reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void MainWindowTest::Open(bool withStartup) {
  if (!withStartup) Globals::gNewPrefs->SetValue("startupDontShowAgain", true);
  window = fw::NewWindow<ombrixMainWindow>();
  shell.mainWindow = window.get();
  window->Show();
  fw::testing::ProcessEvents();
}

void MainWindowTest::RunFor(int64_t ms) { fw::Thread::Sleep(ms); }

fw::Picture MainWindowTest::Render() {
  fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(picture.GetGraphics(), 0, 0);
  return picture;
}

int MainWindowTest::CurrentIndex() const {
  for (size_t i = 0; i < window->stack.size(); ++i)
    if (window->stack[i] == window->currentStage()) return static_cast<int>(i);
  return -1;
}

void MainWindowTest::WalkTo(int index) {
  window->bypassLUTsReset = true;
  window->stepTo(index);
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
}

std::string Hex(fw::Color c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.red, c.green, c.blue);
  return s;
}

}  // namespace main_window_test
