// The world's steps, in the order the application's start-up takes them, and
// its end in the reverse order.
#include "test_world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/json.h"
#include "fw/localize.h"
#include "fw/ui_testing.h"
#include "fw/variant.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/XmlPreferences.h"
#include "sysinfo/sysinfo.h"

namespace test_world {
namespace {

// The test program's application lives until the program's tests end; Qt
// then lets its fonts go. A program without tests (a benchmark, a tool)
// keeps it to the process's end, as fw's applications do: Qt's application
// object cannot be taken down while the process exits.
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { fw::testing::StopApplication(); }
};

// Initialised before main, so the environment is registered by the time the tests start; gtest
// owns the object and deletes it.
[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
  return true;
}();

bool InTest() { return ::testing::UnitTest::GetInstance()->current_test_info() != nullptr; }

constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The worlds alive, in the order they were made.
std::vector<World*>& Live() {
  static std::vector<World*> live;
  return live;
}

}  // namespace

World* World::Current() { return Live().empty() ? nullptr : Live().back(); }

// The parameter is moved from first, so the sandbox reads options_, which is declared before
// sandbox_ and therefore already filled.
World::World(Options options) : options_(std::move(options)), sandbox_(options_.description) {
  Live().push_back(this);
  Options& o = options_;
  // Options that need others switch them on, and tracker is settled first because plugins depends
  // on it: firstDisplay alone gives tracker, which then gives plugins.
  o.tracker = o.tracker || o.records || o.firstDisplay;
  o.plugins = o.plugins || o.tracker || !o.sensor.empty() || o.startUp;
  if (sandbox_.Folder().empty()) {
    ok_ = false;
    return;
  }
  Start();
}

// The body runs before the members are destroyed, so End still has the sandbox's folder. The world
// leaves the list only after End, which counts the list to tell whether it is the outermost.
World::~World() {
  std::vector<World*>& live = Live();
  const auto self = std::find(live.begin(), live.end(), this);
  if (self != live.end() && self + 1 != live.end()) {
    // A younger world is in use (a fixture made its world again before this
    // one ended): it ends what this one set, with its own.
    World& younger = **(self + 1);
    Options& y = younger.options_;
    // Handed on are steps that End takes only by option. The clock, the plugin globals and
    // gNewPrefs need no flag here, since the outermost world resets them whatever its options.
    y.application = y.application || options_.application;
    y.services = y.services || options_.services;
    y.machine = y.machine || options_.machine;
    y.records = y.records || options_.records;
    y.runningApp = y.runningApp || options_.runningApp || options_.app;
    if (options_.translations) {
      y.translations = true;
      // The older world saved the variables before either changed them. If LANG was "de", it saved
      // "de" and unset it, so a younger world with translations found LANG unset; its own list
      // would lose "de".
      younger.language_ = language_;
    }
  } else {
    End();
  }
  if (self != live.end()) live.erase(self);
}

// Records the failure but stops nobody: the lambda confines the return inside FAIL(), so a caller
// has to return by itself or look at ok_.
void World::Fail(const std::string& what) {
  ok_ = false;
  if (InTest()) {
    [&] { FAIL() << what; }();
  } else {
    std::fprintf(stderr, "test world: %s\n", what.c_str());
  }
}

void World::Start() {
  const Options& o = options_;
  if (!o.description.empty()) displays::SetBackendForTesting(nullptr);
  if (o.machine) {
    sysinfo::SetRootForTesting(Folder() + "/machine");
    PutSystemFile("proc/sys/kernel/hostname", "studio\n");
    PutSystemFile("proc/sys/kernel/arch", "x86_64\n");
    PutSystemFile("sys/class/dmi/id/product_name", "Tavrel Test Machine\n");
  }
  // An application left by an earlier world is used again, and this world's applicationName then
  // has no effect.
  if (o.application && !fw::Application::Current()) fw::testing::StartApplication(o.applicationName);
  if (o.drivenClock) fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  if (o.services) services_ = fw::ScriptedServices::Install();
  if (o.translations) {
    for (const char* name : kLanguageVariables) {
      const char* old = std::getenv(name);
      // Copied before unsetenv, which may invalidate the pointer. A variable that was not set is
      // kept as nullopt, so that End unsets it again instead of setting it to an empty text.
      language_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    std::filesystem::create_directories(Folder() + "/translations");
    fw::SetTranslationsFolder(Folder() + "/translations");
  }
  if (o.app || o.runningApp) SetRunningApp(o.app ? o.app : &app_);
  if (o.application) fw::testing::ProcessEvents();
  // With startUp, the start-up below makes the preferences itself.
  if (o.prefs && !o.startUp)
    Globals::gNewPrefs = std::make_shared<XmlPreferences>("Morvaleen", "Tavrel X2", "Preferences.xml");
  if (o.plugins) {
    try {
      plugins::LoadLibraries();
    } catch (const plugins::PluginError& e) {
      Fail(e.what());
      return;
    }
  }
  // The whole start-up takes precedence over tracker: NewTracker, and with it the records and the
  // choice of the first display, is not run here.
  if (o.startUp) {
    Globals::LoadPreferences();
    if (!Globals::Constructor()) {
      Fail("the application's start-up of the plugin objects stopped");
      return;
    }
  } else if (o.tracker) {
    NewTracker();
    if (!ok_) return;
  }
  if (!o.sensor.empty()) {
    Globals::gSensor = plugins::Vomerix::New(o.sensor);
    Globals::gSensorSerial = "";
  }
}

// Also called again when the description changes, so gGamma is emptied before the list is
// replaced. A list without a current display ends in Fail, and Start sees that through ok_.
void World::NewTracker() {
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  if (options_.records) {
    DisplayInfo::ClearStore();
    for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = Globals::gGammaTracker.GetNextGammaObject(d))
      DisplayInfo::UpdateRecord(d);
  }
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  if (options_.firstDisplay) {
    Globals::gGammaTracker.SetCurrentGammaObject(0);
    Globals::RefreshGammaObject();
  }
  if (Globals::gGamma.IsNil()) Fail("the display list has no current display");
}

std::string World::UseDescription(const std::string& description) {
  const std::string path = sandbox_.UseDescription(description);
  displays::SetBackendForTesting(nullptr);
  // The libraries may have failed to load although the options ask for a list; then there is
  // nothing to rebuild it with.
  if (options_.tracker && plugins::LibrariesLoaded()) NewTracker();
  return path;
}

std::vector<std::string> World::TakeFaults() {
  std::vector<std::string> faults;
  if (!fw::Application::Current()) return faults;
  faults = fw::testing::TakeModalErrors();
  // The count is of steps still queued: two left over give one fault, "2 queued modal step(s)
  // found no window", and zero gives none.
  if (const size_t unused = fw::testing::DropModalSteps())
    faults.push_back(std::to_string(unused) + " queued modal step(s) found no window");
  for (const std::string& e : fw::testing::TakeUnhandledExceptions())
    faults.push_back("an exception reached the application: " + e);
  return faults;
}

void World::End() {
  const Options& o = options_;
  // A world inside another (a tool's page) ends what its options set; the
  // outermost one also what the program shares: the windows, the checks
  // and the clock.
  const bool outermost = Live().size() == 1;
  // The windows are closed before the faults are collected, so that what closing them brings up is
  // reported too.
  if (outermost && o.application && fw::Application::Current()) {
    fw::testing::CloseAllWindows();
    for (const std::string& f : TakeFaults()) {
      ok_ = false;
      if (InTest()) {
        // Non-fatal, so each fault is reported and the rest of the clean-up still runs.
        ADD_FAILURE() << f;
      } else {
        std::fprintf(stderr, "test world: %s\n", f.c_str());
      }
    }
  }
  // Every global the start-up or the test set, in the order quitting
  // releases them.
  if (outermost || o.plugins) {
    if (Globals::gRBA) Globals::gRBA.reset();
    Globals::Destructor();
    Globals::gGamma = plugins::Lumtra();
    Globals::gNewPrefs.reset();
    Globals::gSensorSerial = "";
    Globals::gExactSensor = 0;
    Globals::gRealCRT = 0;
  }
  // Needed for an inner world with prefs but no plugins, which skips the block above; after that
  // block it changes nothing.
  if (o.prefs) Globals::gNewPrefs.reset();
  if (o.records) DisplayInfo::ClearStore();
  if (o.app || o.runningApp) SetRunningApp(nullptr);
  if (o.services) fw::ScriptedServices::Uninstall();
  if (outermost || o.drivenClock) fw::SetClockSource(nullptr);
  if (o.translations) {
    for (const auto& [name, value] : language_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    fw::SetTranslationsFolder("");
  }
  if (o.machine) sysinfo::SetRootForTesting("");
}

std::vector<std::string> World::Messages() const {
  std::vector<std::string> out;
  if (!services_) return out;
  for (const fw::TranscriptEntry& e : services_->Transcript())
    if (e.kind == "message") out.push_back(e.text);
  return out;
}

std::vector<std::string> World::TakeMessages() {
  std::vector<std::string> out;
  if (!services_) return out;
  const auto& transcript = services_->Transcript();
  // seenMessages_ is a position in the whole transcript, not a count of messages. With the entries
  // url, message, message, the first call returns two texts and stores 3, and the next call starts
  // at entry 3.
  for (size_t i = seenMessages_; i < transcript.size(); ++i)
    if (transcript[i].kind == "message") out.push_back(transcript[i].text);
  seenMessages_ = transcript.size();
  return out;
}

std::vector<fw::TranscriptEntry> World::Entries(const std::string& kind) const {
  std::vector<fw::TranscriptEntry> out;
  if (!services_) return out;
  for (const fw::TranscriptEntry& e : services_->Transcript())
    if (e.kind == kind) out.push_back(e);
  return out;
}

void World::UseTranslations(const std::string& language, const std::map<std::string, std::string>& texts) {
  fw::JSONItem json;
  for (const auto& [key, text] : texts) json.SetValue(key, fw::Variant(text));
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // ReloadTranslations runs. The folder exists only with the translations option.
  std::ofstream(Folder() + "/translations/" + language + ".json") << json.ToString();
  setenv("LANGUAGE", language.c_str(), 1);
  fw::ReloadTranslations();
}

// The prefix must match the root that Start gives sysinfo: "proc/sys/kernel/hostname" lands in
// machine/proc/sys/kernel/hostname below the world's folder.
void World::PutSystemFile(const std::string& path, const std::string& text) const {
  sandbox_.Put("machine/" + path, text);
}

// Only queues the step: `read` runs later, when a modal window opens, so whatever it captures by
// reference must live until then. It may be empty; then the button is just clicked.
void AnswerErrorWindow(std::function<void(DisplayErrorDial&)> read) {
  fw::testing::QueueModalStep([read = std::move(read)](fw::Window& w) {
    // The cast to a reference throws std::bad_cast when another kind of window opens, before
    // anything is read or clicked.
    auto& dialog = dynamic_cast<DisplayErrorDial&>(w);
    if (read) read(dialog);
    fw::testing::Click(dialog.PB_OK1);
  });
}

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms do not throw on a file system error: a folder that cannot be opened gives
  // no names, and an error midway ends the list with those found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // When the file could not be opened, nothing is inserted and the result is "", the same as for
  // an empty file.
  s << in.rdbuf();
  return s.str();
}

std::string Description(double scale) {
  char text[1200];
  // The JSON is itself the format string, so a literal percent sign in it must be doubled. %g
  // writes 2.0 as 2 and 1.5 as 1.5. Text beyond 1199 characters would be cut off and leave broken
  // JSON, so the buffer has to grow with it.
  std::snprintf(text, sizeof text, R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
    "scale": %g, "capacity": 256,
    "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24", "widthCm": 53, "heightCm": 30 },
    "model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
               "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 2.2 },
               "noise": { "sigma": 0.001, "seed": 7 } } } ],
  "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ],
  "room": { "lux": 120 } })",
                scale);
  return text;
}

}  // namespace test_world
