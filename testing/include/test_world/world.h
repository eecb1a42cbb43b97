// The world a test, benchmark or gallery tool runs in, built in one line:
//
//   test_world::World world({.description = "one-display.json", .tracker = true});
//
// Always: a sandbox (sim_testing/sandbox.h: a folder of its own holding the
// XDG and runtime folders, the description, a file of
// platform/sim/descriptions or JSON text, taken into use; kept when the test
// failed). By default also the program's offscreen application (made once;
// a test program stops it when its tests end) and scripted services; a
// test that needs less turns them off. More is asked for by options, taken
// in the order of the application's start-up: the driven clock, a machine
// under sysinfo's test root, English with a translations folder, the running
// application object, the plugin libraries, the display list (gGamma its
// current display), the records, the preference file, gSensor, or the whole
// start-up (Globals::LoadPreferences and Globals::Constructor). What a
// module's world adds of its own comes after (its shell, its answers).
//
// At the end the windows are closed, and a modal window no step answered, a
// step no window used or an exception that reached the application fails
// the test (outside a test: printed, ok() false); the globals, services,
// clock, language and machine are returned. A world inside another (a
// gallery page's) ends only what its own options set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/files.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "sim_testing/sandbox.h"

class DisplayErrorDial;

namespace test_world {

// An application object for tests: a help folder the test sets, the wizard
// window it names, the exit code of the last Quit, the beeps counted, and
// the program icon the test sets.
class TestApp : public AppInterface {
 public:
  std::optional<fw::FolderItem> help;
  fw::Picture icon;
  fw::Window* wizard = nullptr;
  std::optional<int> quitCode;
  int beeps = 0;
  std::optional<fw::FolderItem> HelpFolder() const override { return help; }
  fw::Window* MainAppWindow() const override { return wizard; }
  void Quit(int exitCode) override { quitCode = exitCode; }
  void DoBeep() override { ++beeps; }
  fw::Picture GetTavrelIcon() const override { return icon; }
};

struct Options {
  // The virtual hardware: a file name of platform/sim/descriptions, a path,
  // JSON text, or "" for the description TAVREL_SIMULATION names already.
  std::string description = "";
  bool application = true;  // the program's offscreen application
  std::string applicationName = "tavrel-test";
  bool services = true;       // fw's scripted services, installed afresh
  bool drivenClock = false;   // fw's driven clock from 0
  // sysinfo's test root below the folder ("machine"): host "studio",
  // processor x86_64, model "Tavrel Test Machine".
  bool machine = false;
  // English (LANGUAGE and the locale variables unset) with the
  // translations folder <folder>/translations, which UseTranslations fills.
  bool translations = false;
  // The running application object: this one, or with runningApp the
  // world's TestApp.
  AppInterface* app = nullptr;
  bool runningApp = false;
  bool plugins = false;  // libLumtra.so and libVomerix.so, as the applications load them
  bool tracker = false;  // the display list; gGamma its current display
  bool records = false;  // the store forgotten, a display record written for each display
  bool firstDisplay = false;  // then the first display chosen (SetCurrentGammaObject(0))
  bool prefs = false;    // gNewPrefs: the main application's preference file
  std::string sensor = "";  // gSensor: a colorimeter object of this class ("CTavrelH")
  bool startUp = false;  // the main application's start-up of the plugin objects
};

class World {
 public:
  explicit World(Options options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The innermost world alive (nullptr when there is none): what a module's
  // helpers work on.
  static World* Current();

  // False when a step failed (the libraries, the start-up): the test has
  // failed already; a tool stops.
  bool ok() const { return ok_; }
  const Options& options() const { return options_; }
  sim_testing::Sandbox& sandbox() { return sandbox_; }
  const std::string& Folder() const { return sandbox_.Folder(); }

  // Takes another description into use (as the sandbox does), chooses the
  // display services' backend afresh and, in a world with a display list,
  // builds the list (and the records) anew. Returns the description's path.
  std::string UseDescription(const std::string& description);

  // The scripted services (valid with the services option).
  fw::ScriptedServices& Services() const { return *services_; }
  const std::shared_ptr<fw::ScriptedServices>& ServicesPointer() const { return services_; }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const;
  // The same, only those shown since the last call.
  std::vector<std::string> TakeMessages();
  // The transcript entries of one kind ("keep-awake", "url", ...).
  std::vector<fw::TranscriptEntry> Entries(const std::string& kind) const;

  // The world's application object (the running one with runningApp).
  TestApp& app() { return app_; }
  const TestApp& app() const { return app_; }

  // Writes a translation file (key -> text) and runs in that language from
  // now on; the world's end returns to English. Needs the translations option.
  void UseTranslations(const std::string& language, const std::map<std::string, std::string>& texts);

  // Writes a file below sysinfo's test root (the machine option).
  void PutSystemFile(const std::string& path, const std::string& text) const;

  // The faults so far that the end would report (modal windows no step
  // answered, steps no window used, exceptions that reached the
  // application), taken: for a tool that sets its exit status by them.
  std::vector<std::string> TakeFaults();

  // Builds the display list of the current displays in gGammaTracker
  // (gGamma its current display), with the records and the first display
  // chosen as the options say.
  void NewTracker();

 private:
  void Start();
  void End();
  void Fail(const std::string& what);

  Options options_;
  sim_testing::Sandbox sandbox_;
  std::shared_ptr<fw::ScriptedServices> services_;
  TestApp app_;
  bool ok_ = true;
  size_t seenMessages_ = 0;
  std::vector<std::pair<std::string, std::optional<std::string>>> language_;
};

// A gtest fixture holding a world of these options.
class WorldTest : public ::testing::Test {
 protected:
  virtual Options WorldOptions() const { return {}; }
  void SetUp() override { world_ = std::make_unique<World>(WorldOptions()); }
  void TearDown() override { world_.reset(); }
  World& world() { return *world_; }

  std::unique_ptr<World> world_;
};

// The next modal window is taken for the error window: `read` sees it, then
// its OK button is clicked.
void AnswerErrorWindow(std::function<void(DisplayErrorDial&)> read);

// The names in a folder, sorted (none for a folder that does not exist).
std::vector<std::string> FileNames(const std::string& folder);
// A description of one display of 1920 × 1080 points at this backing scale
// (an sRGB model, gamma 2.2), with a colorimeter on it.
std::string Description(double scale);
// A whole file as bytes in a string ("" when it cannot be read).
std::string ReadText(const std::string& path);

}  // namespace test_world
