/*
 * Builds the surroundings each main window test runs in and takes them down again. SetUp makes a
 * simulated world and registers a recording shell, Open then creates and shows the window, and the
 * helpers move its clock, draw it and walk it between stages. The window's calls to the shell end
 * up as strings in a log, while the shell's public flags supply the answers, so a test sets flags
 * before acting and compares the log afterwards. The world must exist before the window and
 * outlive it.
 */
#include "main_window_env.h"

#include <cstdio>

#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "periphery/PXR_Timer.h"
#include "prefs/XmlPreferences.h"
#include "stages/stages.h"

namespace main_window_test {
namespace {

// The single display's 1280 by 800 is what the window's centred bounds in the frame test are
// worked out from.
constexpr const char* kDescription = R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
                  "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } } ]
})";

}  // namespace

// Each display begins where the one before ends: 0 + 1280 = 1280, then 1280 + 1920 = 3200. Product
// and serial numbers differ, so the displays can be told apart.
const char* const kThreeDisplays = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
      "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1280, "y": 0, "width": 1920, "height": 1080 },
      "edid": { "vendor": "TVR", "product": 4098, "serial": 1002, "name": "Tavrel Sim 27" } },
    { "id": 3, "connector": "SIM-3", "bounds": { "x": 3200, "y": 0, "width": 1600, "height": 900 },
      "edid": { "vendor": "TVR", "product": 4099, "serial": 1003, "name": "Tavrel Sim 21" } } ]
})";

// The order must match the window's stack, as tests use one index for both.
const char* const kStageTexts[8] = {"Welcome",     "Workflow", "Setup",  "Settings",
                                    "Calibration", "Save",     "Verify", "Results"};

// Booleans are logged as 1 or 0, so a call with true, false and port 0 reads "SensorIsSelected 1 0
// 0", the exact text the move tests compare.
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

// Nothing ends here; the flag just makes IsQuitting answer true from now on.
void RecordingShell::DoQuit(int exitCode) {
  calls.push_back("DoQuit " + std::to_string(exitCode));
  quitting = true;
}

void RecordingShell::DoViewSoftProof(bool) {
  calls.push_back("soft proof");
  // The check is needed because calling an empty std::function throws.
  if (whileSoftProofShown) whileSoftProofShown();
}

// The member shares ownership, so the raw pointer handed out stays valid at least until wizard is
// reset. The wizardExists flag is not touched here; it is set through SetClassicWizardExists.
AppDialog* RecordingShell::NewClassicWizard() {
  wizard = AppDialog::Instance();
  return wizard.get();
}

void RecordingShell::ClassicWizardClosed(AppDialog& closed) {
  calls.push_back("wizard closed");
  // Drops the wizard if it is the one that closed. This may be the last reference, so closed must
  // not be used after this line.
  if (wizard.get() == &closed) wizard.reset();
  wizardExists = false;
  if (mainWindow) mainWindow->Show();
}

void RecordingShell::GoDisplayAnalysis(fw::Window& window) { PXR_Timer::New(window)->GoDisplayAnalysis(); }

const char* MainWindowTest::Description() const { return kDescription; }

// Description is virtual, so a fixture that overrides it alone gets other displays with the same
// clock and preferences.
test_world::Options MainWindowTest::WorldOptions() const {
  return {.description = Description(), .drivenClock = true, .tracker = true, .prefs = true};
}

void MainWindowTest::SetUp() {
  world_ = std::make_unique<test_world::World>(WorldOptions());
  folder_ = world_->Folder();
  // Borrowed from the world, so valid until TearDown resets it.
  services = &world_->Services();
  SetRunningShell(&shell);
  // No measuring application runs here: the calibrating stage opens no
  // measuring window when shown (its own tests run it on the engine world).
  stageCalibrating::runWithoutMeasuring = [](stageCalibrating&) {};
}

// The order matters: the wizard and the window go before the world they were made in, the shell's
// raw pointer is cleared before its window is released, and the shell stays registered until both
// are gone.
void MainWindowTest::TearDown() {
  shell.wizard.reset();
  shell.mainWindow = nullptr;
  window.reset();
  world_.reset();
  SetRunningShell(nullptr);
  stageCalibrating::runWithoutMeasuring = nullptr;
}

void MainWindowTest::Open(bool withStartup) {
  // Written before the window is made, because its opening decides about the sheet. The value
  // stays stored, so a later Open(true) in the same test would still find it.
  if (!withStartup) Globals::gNewPrefs->SetValue("startupDontShowAgain", true);
  window = fw::NewWindow<ombrixMainWindow>();
  shell.mainWindow = window.get();
  window->Show();
  fw::testing::ProcessEvents();
}

void MainWindowTest::RunFor(int64_t ms) { fw::Thread::Sleep(ms); }

// Draws afresh at each call; a test that probes several points should keep one picture, as At
// renders once per pixel.
fw::Picture MainWindowTest::Render() {
  fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(picture.GetGraphics(), 0, 0);
  return picture;
}

int MainWindowTest::CurrentIndex() const {
  for (size_t i = 0; i < window->stack.size(); ++i)
    if (window->stack[i] == window->currentStage()) return static_cast<int>(i);
  // The current stage is null or not in the list.
  return -1;
}

void MainWindowTest::WalkTo(int index) {
  // Lets the walk leave the save stage without stopping at its sheet. The slide's completion on
  // the save stage clears the flag; after other walks a test should not count on it being false.
  window->bypassLUTsReset = true;
  window->stepTo(index);
  // The extra 100 ms carries the clock past the last animator step, so the completion has run too.
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
}

std::string Hex(fw::Color c) {
  // Room for the sign, six digits and the terminating null; a component of 5 is padded to "05".
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.red, c.green, c.blue);
  return s;
}

}  // namespace main_window_test
