// The display configuration watcher on virtual displays that are attached,
// removed, resized and moved while the utility runs, on the sim's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "colorsync/device_profiles.h"
#include "colorsync/icc.h"
#include "displayinfo/DisplayIdentification.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/ManufacturerNames.h"
#include "displays/displays.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "sim/sim.h"
#include "test_world/world.h"
#include "utility/MonitorMonitors.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace {

namespace G = utility::Globals;
using utility::MonitorConfig;
using utility::MonitorMonitors;
using utility::UtilityApp;

// AllowEventsFor counts in ticks, so one second of sim time is 60 of them.
constexpr int64_t kTicksPerSecond = 60;

// Two displays, a third attached at 90 s and removed at 200 s, display 2
// resized at 300 s and display 1 moved at 400 s.
constexpr const char* kChanging = R"({
  "displays": [
    {"id": 1, "connector": "SIM-1", "bounds": {"x": 0, "y": 0, "width": 2560, "height": 1440},
     "edid": {"vendor": "TVR", "product": 4097, "serial": 2001, "name": "Tavrel Sim 27"}},
    {"id": 2, "connector": "SIM-2", "main": true, "bounds": {"x": -1512, "y": 200, "width": 1512, "height": 982},
     "edid": {"vendor": "TVR", "product": 8193, "serial": 2002, "name": "Tavrel Panel"}},
    {"id": 3, "connector": "SIM-3", "attached": false, "bounds": {"x": 2560, "y": -300, "width": 1920, "height": 1080},
     "edid": {"vendor": "TVR", "product": 4098, "serial": 2003, "name": "Tavrel Sim 24"}}
  ],
  "events": [
    {"at": 90, "display": 3, "action": "attach"},
    {"at": 200, "display": 3, "action": "remove"},
    {"at": 300, "display": 2, "action": "resize", "bounds": {"x": -1728, "y": 200, "width": 1728, "height": 1117}},
    {"at": 400, "display": 1, "action": "resize", "bounds": {"x": 100, "y": 0, "width": 2560, "height": 1440}}
  ]
})";

// Fixture for a watcher on the changing displays above. Nothing is watched until a test calls
// StartWatching, so a test can prepare displays and profiles first. In the default form, without
// records, the tests expect DI:-1 in the log.
class Watcher : public ::testing::Test {
 protected:
  // With `records`, a record for each display (built from a first list).
  explicit Watcher(bool records = false)
      : world_({.description = kChanging, .plugins = true, .tracker = records, .records = records}) {}
  void SetUp() override {
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    G::gSemaphore = std::make_unique<fw::Semaphore>();
    ::Globals::gGammaTracker = {};
    // Static, so a value left by an earlier test would carry over into this one.
    utility::LUTLoadTimer::firstTime = true;
    // Periodic loading on, so that every change re-arms the reload.
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName,
                                                        "watcher-test.plist");
    ::Globals::gT3U_Prefs->SetValue("LoadLookUpTables", "60", true);
    app_.emplace();
    app_->fQuitter = [](int) {};
    SetRunningApp(&*app_);
    utility::SetStartupTrace([this](const std::string& step) {
      trace_.push_back({fw::Microseconds() / 1000000, step});
    });
  }
  // The trace callback holds this and the registration points into app_, so both are cleared
  // before the application is destroyed; the list, the preferences and the semaphore go after it.
  void TearDown() override {
    utility::SetStartupTrace(nullptr);
    SetRunningApp(nullptr);
    app_.reset();
    ::Globals::gGammaTracker = {};
    ::Globals::gT3U_Prefs.reset();
    G::gSemaphore.reset();
  }
  // The status log's entries since the last call, without their time stamps
  // and without the empty lines that frame a reload of the tables.
  std::vector<std::string> TakeEntries() {
    std::vector<std::string> entries;
    while (seen_ < app_->fStatusLog.size()) {
      // Relies on each log line ending in a line feed; seen_ then moves to the character after it.
      const size_t end = app_->fStatusLog.find('\n', seen_);
      const std::string line = app_->fStatusLog.substr(seen_, end - seen_);
      // Only the first " - " is cut at, so one inside the entry's own text would survive; the "--
      // " of the entries does not match it.
      const size_t dash = line.find(" - ");
      const std::string entry = dash == std::string::npos ? line : line.substr(dash + 3);
      if (!entry.empty()) entries.push_back(entry);
      seen_ = end + 1;
    }
    return entries;
  }
  // Runs the event loop until `seconds` of sim time.
  static void RunUntil(int64_t seconds) {
    // Whole seconds are cut off, so the end can lie almost a second late: at 12.7 s, RunUntil(14)
    // runs 120 ticks and stops near 14.7 s. A time already reached runs nothing.
    const int64_t now = fw::Microseconds() / 1000000;
    if (seconds > now) fw::AllowEventsFor((seconds - now) * kTicksPerSecond);
  }
  // Start-up's part: the first pass at once, the next check after 20 s.
  void StartWatching() {
    // The order counts. The pass arms the timer with 60000 ms, so the 20 s must be set after it,
    // and the reload timer is created last, so the first pass finds none and arms no reload.
    app_->fMonitorMonitors = std::make_unique<MonitorMonitors>();
    app_->fMonitorMonitors->MonitorMonitorsEvent();
    app_->fMonitorMonitors->Start(20000);
    app_->fTimerLUTLoad = std::make_unique<utility::LUTLoadTimer>();
  }

  test_world::World world_;
  std::optional<UtilityApp> app_;
  size_t seen_ = 0;
  struct Step {
    int64_t at;
    std::string what;
  };
  std::vector<Step> trace_;
};

// The last known configuration starts empty, so both displays count as arrivals and the line about
// a changed configuration is missing.
TEST_F(Watcher, FirstPassLogsEveryDisplayAsAppearedAndInstallsTheList) {
  StartWatching();
  EXPECT_EQ(TakeEntries(), (std::vector<std::string>{
                               "Monitor Appeared-- Tavrel Panel-1 ( 200, -1512, 1512, 982) 8 DI:-1",
                               "Monitor Appeared-- Tavrel Sim 27-2 ( 0, 0, 2560, 1440) 8 DI:-1",
                           }));
  ASSERT_FALSE(::Globals::gGammaTracker.IsNil());
  EXPECT_EQ(::Globals::gGammaTracker.GetCount(), 2);
  EXPECT_EQ(app_->fMonitorMonitors->Period(), 20000);
  EXPECT_TRUE(app_->fMonitorMonitors->Running());
}

// Runs the whole timeline of kChanging. The attachment and the removal change the count, the
// resize leaves it equal and goes through the size comparison, and the move changes neither a size
// nor a name, so the last case expects no line.
TEST_F(Watcher, EachChangeIsLoggedWithinAMinuteAndAMoveIsNone) {
  StartWatching();
  TakeEntries();
  const struct {
    int64_t event;
    std::vector<std::string> lines;
    int64_t displays;
  } cases[] = {
      {90,
       {"Monitor Configuration Changed", "Monitor Appeared-- Tavrel Sim 24-3 ( -300, 2560, 1920, 1080) 8 DI:-1"},
       3},
      {200,
       {"Monitor Configuration Changed", "Monitor Disappeared-- Tavrel Sim 24-3 ( -300, 2560, 1920, 1080) 8 DI:-1"},
       2},
      {300,
       {"Monitor Configuration Changed", "Monitor Changed Size-- Tavrel Panel-1 ( 200, -1728, 1728, 1117) 8 DI:-1"},
       2},
      {400, {}, 2},
  };
  for (const auto& c : cases) {
    // One period of 60 s plus a second: by then a check has run after the event even if only the
    // timer noticed it. The stops are at 151, 261, 361 and 461 s.
    RunUntil(c.event + 61);
    EXPECT_EQ(TakeEntries(), c.lines) << "after the event at " << c.event << " s";
    EXPECT_EQ(::Globals::gGammaTracker.GetCount(), c.displays) << c.event;
  }
  // Each change armed the reload for 15 s with the screen-change flag, and
  // the reload ran (it clears the flag).
  int64_t rearms = 0;
  // The comparison adds 1 for a matching step and 0 otherwise; the move at 400 s adds none because
  // its check finds no change.
  for (const Step& step : trace_) rearms += step.what == "DoRefreshRLSDisplays false";
  EXPECT_EQ(rearms, 4);  // the first pass and the three changes
  EXPECT_FALSE(app_->fChangedScreenParameters);
  EXPECT_TRUE(app_->fMonitorMonitors->Running());
  EXPECT_EQ(app_->fMonitorMonitors->Period(), 60000);
}

TEST_F(Watcher, AChangeArmsTheReloadForFifteenSeconds) {
  StartWatching();
  ASSERT_TRUE(sim::AttachDisplay(3));
  // Called directly, so the 15 s start at a known time and not at the next timer check.
  app_->fMonitorMonitors->MonitorMonitorsEvent();
  EXPECT_TRUE(app_->fChangedScreenParameters);
  EXPECT_TRUE(app_->fTimerLUTLoad->Running());
  EXPECT_EQ(app_->fTimerLUTLoad->Period(), 15000);
  const int64_t changed = fw::Microseconds() / 1000000;
  RunUntil(changed + 14);
  EXPECT_TRUE(app_->fChangedScreenParameters);
  RunUntil(changed + 16);
  EXPECT_FALSE(app_->fChangedScreenParameters);
}

// Holds the job slot while a display is attached, so the change is seen but cannot be installed.
// The old list, configuration and log have to stay as they were, and the change must be found
// again, and logged once, after the slot is free.
TEST_F(Watcher, ABusySemaphoreKeepsNothingReArmsAndTheNextCheckFindsTheChange) {
  StartWatching();
  TakeEntries();
  const plugins::LumtraTracker before = ::Globals::gGammaTracker;
  ASSERT_TRUE(sim::AttachDisplay(3));
  {
    utility::JobSlot held = utility::JobSlot::TryTake();
    ASSERT_TRUE(held.Taken());
    // Stopped first, so that a running timer afterwards shows that the pass armed it.
    app_->fMonitorMonitors->Stop();
    app_->fMonitorMonitors->MonitorMonitorsEvent();
    EXPECT_TRUE(::Globals::gGammaTracker == before);
    EXPECT_TRUE(TakeEntries().empty());
    EXPECT_TRUE(app_->fMonitorMonitors->Running());
    EXPECT_EQ(app_->fMonitorMonitors->Period(), 60000);
    EXPECT_EQ(app_->fMonitorMonitors->LastKnownConfig().Count(), 2u);
    // No count can be -5, so the value shows that a busy slot leaves the caller's count untouched.
    int64_t count = -5;
    EXPECT_FALSE(app_->fMonitorMonitors->MonitorMonitorsUpdate(count));
    EXPECT_EQ(count, -5);
  }
  const int64_t now = fw::Microseconds() / 1000000;
  // The held slot went out of scope with the block above, so the check due within 60 s can take
  // it.
  RunUntil(now + 61);
  EXPECT_EQ(TakeEntries(), (std::vector<std::string>{
                               "Monitor Configuration Changed",
                               "Monitor Appeared-- Tavrel Sim 24-3 ( -300, 2560, 1920, 1080) 8 DI:-1",
                           }));
  EXPECT_EQ(::Globals::gGammaTracker.GetCount(), 3);
}

// MonitorMonitorsUpdate installs and logs like a timer pass but starts neither timer; both are
// stopped beforehand, so a stray start would show.
TEST_F(Watcher, TheProfileManagersCheckLeavesTimerAndReloadAlone) {
  StartWatching();
  TakeEntries();
  app_->fMonitorMonitors->Stop();
  int64_t count = 0;
  EXPECT_FALSE(app_->fMonitorMonitors->MonitorMonitorsUpdate(count));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(sim::AttachDisplay(3));
  EXPECT_TRUE(app_->fMonitorMonitors->MonitorMonitorsUpdate(count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(TakeEntries().size(), 2u);
  EXPECT_FALSE(app_->fMonitorMonitors->Running());
  EXPECT_FALSE(app_->fTimerLUTLoad->Running());
  EXPECT_EQ(::Globals::gGammaTracker.GetCount(), 3);
}

// --- the change log on configurations made by hand ---------------------------------

MonitorConfig Config(const std::vector<std::pair<std::string, STRUCTs::MyRect>>& displays) {
  MonitorConfig config;
  for (const auto& [name, rect] : displays) config.Set(name, rect);
  return config;
}

class ChangeLog : public Watcher {};

TEST_F(ChangeLog, TheDispatcherAndItsWritersTable) {
  // The values are left, top, right, bottom: c{2560, 0, 4480, 1080} is 4480 - 2560 = 1920 wide,
  // and its entry, with top first, reads ( 0, 2560, 1920, 1080).
  const STRUCTs::MyRect a{0, 0, 2560, 1440}, b{-1920, -1080, 0, 0}, c{2560, 0, 4480, 1080};
  // The cases fix which writer runs and what it leaves out. A growing count logs arrivals alone,
  // so A's departure is absent; with equal counts each index gives one entry, so B for A at index
  // 0 logs only the departure, while in ExchangedAtOtherPositions C arrives at index 0 and B
  // leaves at index 1.
  const struct {
    const char* name;
    MonitorConfig now, before;
    std::vector<std::string> lines;
  } cases[] = {
      {"BothEmpty", {}, {}, {}},
      {"Unplugged", Config({{"A", a}}), Config({{"A", a}, {"B", b}}),
       {"Monitor Disappeared-- B ( -1080, -1920, 1920, 1080) -1 DI:-1"}},
      {"CountsDifferOneDirectionOnly", Config({{"B", b}, {"C", c}}), Config({{"A", a}}),
       {"Monitor Appeared-- B ( -1080, -1920, 1920, 1080) -1 DI:-1",
        "Monitor Appeared-- C ( 0, 2560, 1920, 1080) -1 DI:-1"}},
      {"ExchangedAtTheSamePosition", Config({{"B", b}}), Config({{"A", a}}),
       {"Monitor Disappeared-- A ( 0, 0, 2560, 1440) -1 DI:-1"}},
      {"ExchangedAtOtherPositions", Config({{"C", c}, {"A", a}}), Config({{"A", a}, {"B", b}}),
       {"Monitor Appeared-- C ( 0, 2560, 1920, 1080) -1 DI:-1",
        "Monitor Disappeared-- B ( -1080, -1920, 1920, 1080) -1 DI:-1"}},
      {"Resized", Config({{"A", {0, 0, 1920, 1080}}}), Config({{"A", a}}),
       {"Monitor Changed Size-- A ( 0, 0, 1920, 1080) -1 DI:-1"}},
      {"NameWithLineEnds", Config({{"Evil\nName\r\x01", a}}), {},
       {"Monitor Appeared-- EvilName ( 0, 0, 2560, 1440) -1 DI:-1"}},
  };
  for (const auto& t : cases) {
    // Nil lists make each lookup give -1, which is the depth and the DI in the expected lines. The
    // line about a changed configuration comes from ProcessChange and does not appear here.
    MonitorMonitors::LogMonitorConfigChange(t.now, t.before, {}, {});
    EXPECT_EQ(TakeEntries(), t.lines) << t.name;
  }
}

TEST_F(ChangeLog, SameNameMakesOneEntryTheLaterWinsAndNamesIgnoreCase) {
  MonitorConfig config = Config({{"Tavrel Sim", {0, 0, 10, 10}}, {"other", {}}, {"TAVREL SIM", {5, 5, 25, 45}}});
  ASSERT_EQ(config.Count(), 2u);
  EXPECT_EQ(config.Key(0), "Tavrel Sim");
  // ToText ends in bottom 45 and right 25, which are edges and not the size of 20 by 40.
  EXPECT_EQ(config.Bounds(0).ToText(), "5, 5, 45, 25");
  EXPECT_TRUE(config.Has("tavrel sim"));
}

TEST_F(ChangeLog, DepthAndRecordIndexComeFromTheFirstMatchingDisplay) {
  StartWatching();
  const plugins::LumtraTracker list = ::Globals::gGammaTracker;
  // The main display comes first in the list, so the second object is display 1, whose bounds are
  // those of sim below.
  plugins::Lumtra second = list.GetNextGammaObject(list.GetFirstGammaObject());
  second.Set(plugins::LumtraProperty::mDI_Index, 7);
  // Edges again: right 0 minus left -1512 gives the width 1512, and bottom 1182 minus top 200 the
  // height 982. A lookup needs top, left, width and height all to match.
  const RectObject panel = STRUCTs::MyRect{-1512, 200, 0, 1182};
  const RectObject sim = STRUCTs::MyRect{0, 0, 2560, 1440};
  EXPECT_EQ(MonitorMonitors::GetDepth(panel, list), 8);  // the library's depth
  EXPECT_EQ(MonitorMonitors::GetDI_Index(panel, list), -1);
  EXPECT_EQ(MonitorMonitors::GetDI_Index(sim, list), 7);
  EXPECT_EQ(MonitorMonitors::GetDepth(STRUCTs::MyRect{1, 2, 3, 4}, list), -1);
  // The bounds fit a display, but a nil list is answered with -1 before any is looked at.
  EXPECT_EQ(MonitorMonitors::GetDI_Index(sim, {}), -1);
}

// --- display names and the one-click hand-off ------------------------------------

// A display profile; with `gamma`, its 'vcgt' gives every channel that
// formula (0 to 1), so that its table is not the linear one.
std::string WriteProfile(const std::string& path, std::optional<double> gamma = std::nullopt) {
  colorsync::Profile profile;
  colorsync::Header header;
  header.profileVersion = 0x02400000;
  header.profileClass = colorsync::kDisplayClass;
  header.dataColorSpace = colorsync::MakeSignature("RGB ");
  header.connectionSpace = colorsync::MakeSignature("XYZ ");
  header.fileSignature = colorsync::kFileSignature;
  profile.SetHeader(header);
  if (gamma) {
    // Twelve opening bytes, then three values of four bytes for each of three channels: 12 + 9 * 4
    // = 48 bytes in all.
    std::vector<uint8_t> tag{'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 1};
    const auto put = [&tag](double value) {
      // Fixed point with 16 fraction bits, rounded: 0.8 * 65536 + 0.5 = 52429.3 becomes 52429, or
      // 0x0000CCCD, and goes out high byte first as 00 00 CC CD. The value must not be negative,
      // because the cast is to an unsigned type.
      const uint32_t fixed = static_cast<uint32_t>(value * 65536.0 + 0.5);
      for (int shift = 24; shift >= 0; shift -= 8) tag.push_back(static_cast<uint8_t>(fixed >> shift));
    };
    for (int c = 0; c < 3; ++c) {
      put(*gamma);
      put(0.0);
      put(1.0);
    }
    profile.SetTag(colorsync::kVideoCardGammaTag, tag);
  }
  // An EXPECT, because the ASSERT macros return without a value and this function has to return
  // the path.
  EXPECT_EQ(profile.WriteFile(path), colorsync::Status::kOk);
  return path;
}

// Two displays with records in the main application's folder, the utility
// knowing the main application at <sandbox>/bin/TavrelX2.
class Naming : public ::testing::Test {
 protected:
  void SetUp() override {
    G::gMainAppName = "TavrelApplication";
    DisplayInfo::WriteDatabase("Morvaleen", "TavrelApplication");
    for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = ::Globals::gGammaTracker.GetNextGammaObject(d))
      displays_.push_back(d);
    ASSERT_EQ(displays_.size(), 2u);
    G::gMainApp = fw::FolderItem(world_.Folder() + "/bin/TavrelX2");
    app_.emplace();
    app_->fQuitter = [](int) {};
    // The command blocks as start-up sets them.
    app_->fFirstTapwiseCommand = 2500;
    // Entry i of a list has the command first + i: 2501 is the second calibration entry, 2600 the
    // first recalibration entry.
    app_->fFirstTapwiseRecalCommand = 2600;
    SetRunningApp(&*app_);
  }
  void TearDown() override {
    SetRunningApp(nullptr);
    app_.reset();
    G::gMainApp.reset();
    G::gMainAppName.clear();
  }
  std::string RequestPath(const char* file) const { return UtilityApp::PreferencesFolder().Child(file).Path(); }
  // Changes the values in memory and then writes the record out. A lastCalibrated of "-1" makes a
  // display count as uncalibrated, a date as calibrated.
  void Rename(size_t display, const std::string& userName, const std::string& lastCalibrated) {
    DisplayInfo::UpdateGammaObjects(::Globals::gGammaTracker, G::gMainAppName);
    DisplayInfo::SetValue(displays_[display], "DisplayNameUser", userName);
    DisplayInfo::SetValue(displays_[display], "LastCalibrated", lastCalibrated);
    DisplayInfo::WriteRecord("Morvaleen", "TavrelApplication", displays_[display]);
  }

  test_world::World world_{{.description = "two-displays.json", .drivenClock = true, .tracker = true, .records = true}};
  std::optional<UtilityApp> app_;
  std::vector<plugins::Lumtra> displays_;
};

// The generic display names are the utility's own texts, not the shared
// ones; the manufacturer names are the shared table's.
TEST(UtilityAppNames, ItsOwnGenericNamesAndTheVendorTable) {
  test_world::World world({.translations = true});
  world.UseTranslations("fr", {{"UtilityApp.IDS_PnPMonitor", "Moniteur Plug and Play"},
                               {"Vask3_10_Strings.IDS_PnPMonitor", "Moniteur PnP"}});
  // Each key has its own French text, so the table shows which one the utility reads. A trailing
  // number and the case of the letters do not matter here, and the English text matches under a
  // French translation too.
  const struct {
    const char* name;
    bool generic;
  } cases[] = {{"Moniteur Plug and Play 2", true}, {"Moniteur PnP", false}, {"generic pnp monitor-3", true},
               {"Maker M27", false}};
  for (const auto& c : cases) EXPECT_EQ(UtilityApp::DisplayNameHasGenericPNP(c.name), c.generic) << c.name;
  EXPECT_TRUE(ManufacturerNames::DisplayNameHasGenericPNP("Moniteur PnP")) << "the shared texts differ";
  // A vendor number that is known decides over the three letters; with number 0 the letters
  // decide, here in lower case.
  EXPECT_EQ(UtilityApp::GetManufacturerName(0x10AC, "APP"), "Dell");
  EXPECT_EQ(UtilityApp::GetManufacturerName(0, "lgd"), "LG");
}

// One call removes one kind of character and returns true if it did, so a name with both needs two
// calls; the third returns false and leaves the name alone.
TEST_F(Naming, StripIllegalCharsTakesSlashesFirstThenColons) {
  std::string name = "Office/Left:1";
  EXPECT_TRUE(app_->DoStripIllegalChars(name));
  EXPECT_EQ(name, "OfficeLeft:1");
  EXPECT_TRUE(app_->DoStripIllegalChars(name));
  EXPECT_EQ(name, "OfficeLeft1");
  EXPECT_FALSE(app_->DoStripIllegalChars(name));
  EXPECT_EQ(name, "OfficeLeft1");
  EXPECT_FALSE(app_->DoFixNameForChar(name, "#"));
  EXPECT_EQ(name, "OfficeLeft1");
}

TEST_F(Naming, TheDisplayOfAProfileFile) {
  const std::string path = WriteProfile(world_.Folder() + "/second.icc");
  ASSERT_EQ(colorsync::AssignProfile(displays_[1].GetMonitorHandle(), path), colorsync::Status::kOk);
  std::string name = "keep", user = "keep";
  uint32_t id = 99;
  std::string expectedName, expectedUser;
  uint32_t expectedID = 0;
  DisplayInfo::UpdateGammaObjects(::Globals::gGammaTracker, G::gMainAppName);
  DisplayIdentification::GetDisplayNameAndIDConvoluted(displays_[1], expectedName, expectedUser, expectedID);
  app_->DoGetThisDisplayInfo("title", fw::FolderItem(path), name, user, id);
  EXPECT_EQ(name, expectedName);
  EXPECT_EQ(user, expectedUser);
  EXPECT_EQ(id, displays_[1].GetMonitorHandle());

  // A file no display uses: the caller's values stay.
  name = user = "keep";
  id = 99;
  app_->DoGetThisDisplayInfo("title", fw::FolderItem(world_.Folder() + "/other.icc"), name, user, id);
  EXPECT_EQ(name, "keep");
  EXPECT_EQ(user, "keep");
  EXPECT_EQ(id, 99u);

  // No display list: the "(-1)" texts, the id untouched.
  ::Globals::gGammaTracker = {};
  // With a nil list the texts are replaced, unlike for the unused file above, while id still holds
  // the 99 set there.
  app_->DoGetThisDisplayInfo("title", fw::FolderItem(path), name, user, id);
  EXPECT_EQ(name, "Unknown displayName (-1)");
  EXPECT_EQ(user, "Unknown displayNameUser (-1)");
  EXPECT_EQ(id, 99u);
}

TEST_F(Naming, EligibleDisplaysAndTheirCalibratedFlags) {
  Rename(0, "Left", "-1");
  Rename(1, "Right", "2024-03-14");
  app_->DoGetTapwiseDisplayInfo();
  EXPECT_EQ(app_->fTapwiseNames, (std::vector<std::string>{"Left", "Right"}));
  EXPECT_EQ(app_->fTapwiseIsCalibrated, (std::vector<bool>{false, true}));
  // A display that takes no part in calibration gets no entry.
  DisplayInfo::SetValue(displays_[0], "UseThisDisplay", "0");
  DisplayInfo::WriteRecord("Morvaleen", "TavrelApplication", displays_[0]);
  // Emptied by hand, so what the second call leaves can only come from that call.
  app_->fTapwiseNames.clear();
  app_->fTapwiseIsCalibrated.clear();
  app_->DoGetTapwiseDisplayInfo();
  EXPECT_EQ(app_->fTapwiseNames, (std::vector<std::string>{"Right"}));
}

TEST_F(Naming, OneClickWritesTheChosenEntrysNameAndLaunchesTheMainApplication) {
  Rename(0, "Left", "-1");
  Rename(1, "Calibrate Studio...\nX\r", "2024-03-14");
  app_->DoGetTapwiseDisplayInfo();
  ASSERT_EQ(app_->fTapwiseNames.size(), 2u);
  const std::string calibration = RequestPath(UtilityApp::kTapwiseCalibrationFile);
  const std::string recal = RequestPath(UtilityApp::kTapwiseRecalFile);
  // Both files start with old requests, so the test can tell a replaced file from one left alone.
  fw::WriteFileAtomically(calibration, "1\nOld\nTrue\n");
  fw::WriteFileAtomically(recal, "1\nOther kind\nTrue\n");
  // 2501 - 2500 = 1 picks the second entry, and only the calibration file may change.
  app_->DoTapwiseCalibration(2501);
  // The name as listed, its line ends dropped; no byte-order mark.
  EXPECT_EQ(test_world::ReadText(calibration), "1\nCalibrate Studio...X\nTrue\n");
  EXPECT_EQ(test_world::ReadText(recal), "1\nOther kind\nTrue\n");
  const auto launches = world_.Entries("launch");
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].text, world_.Folder() + "/bin/TavrelX2");
  EXPECT_TRUE(launches[0].details.empty());

  // 2600 - 2600 = 0 picks the first entry, whose name is written although the display counts as
  // uncalibrated.
  app_->DoTapwiseRecalibration(2600);
  EXPECT_EQ(test_world::ReadText(recal), "1\nLeft\nTrue\n");
  EXPECT_EQ(world_.Entries("launch").size(), 2u);
}

TEST_F(Naming, NoMainApplicationOrAnIdOutsideTheBlockWritesAndLaunchesNothing) {
  app_->DoGetTapwiseDisplayInfo();
  ASSERT_EQ(app_->fTapwiseNames.size(), 2u);
  const std::string calibration = RequestPath(UtilityApp::kTapwiseCalibrationFile);
  // Two entries make 2500 and 2501 the valid commands: 2499 lies below, 2502 is one past the end,
  // and 2600 belongs to the other block.
  for (int64_t command : {2499, 2502, 2600}) app_->DoTapwiseCalibration(command);
  app_->DoTapwiseRecalibration(2599);
  G::gMainApp.reset();
  // A valid command this time, so it is the absent main application that stops it.
  app_->DoTapwiseCalibration(2500);
  EXPECT_FALSE(fw::FolderItem(calibration).Exists());
  EXPECT_FALSE(fw::FolderItem(RequestPath(UtilityApp::kTapwiseRecalFile)).Exists());
  EXPECT_TRUE(world_.Entries("launch").empty());
}

// A request that cannot be written (a folder holding a file where it
// belongs, which the superuser cannot replace either) is told in a box
// naming it, and nothing is launched; the utility goes on.
TEST_F(Naming, ARequestThatCannotBeWrittenIsToldAndLaunchesNothing) {
  app_->DoGetTapwiseDisplayInfo();
  ASSERT_EQ(app_->fTapwiseNames.size(), 2u);
  const std::string calibration = RequestPath(UtilityApp::kTapwiseCalibrationFile);
  ASSERT_TRUE(fw::FolderItem(calibration).CreateFolders());
  fw::WriteFileAtomically(calibration + "/inside", "x");
  app_->DoTapwiseCalibration(2500);
  const auto messages = world_.Entries("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("TavrelUtility could not hand the calibration to the main application: ", 0), 0u)
      << messages[0].text;
  EXPECT_NE(messages[0].text.find(calibration), std::string::npos) << messages[0].text;
  EXPECT_TRUE(world_.Entries("launch").empty());
  EXPECT_TRUE(fw::FolderItem(calibration).IsFolder());
}

// The reload after a change loads the calibrated displays' tables and says
// it was for a display change.
class ReloadAfterChange : public Watcher {
 protected:
  ReloadAfterChange() : Watcher(true) {}
  void SetUp() override {
    // The records as the main application writes them, from the world's list;
    // the watcher then builds its own.
    G::gMainAppName = "TavrelApplication";
    DisplayInfo::WriteDatabase("Morvaleen", "TavrelApplication");
    // Comes after WriteDatabase, because it empties the global list that the records are written
    // from.
    Watcher::SetUp();
    for (uint32_t id : {1u, 2u}) {
      const std::string path = WriteProfile(world_.Folder() + "/display-" + std::to_string(id) + ".icc");
      ASSERT_EQ(colorsync::AssignProfile(id, path), colorsync::Status::kOk);
    }
  }
  void TearDown() override {
    G::gMainAppName.clear();
    Watcher::TearDown();
  }
};

TEST_F(ReloadAfterChange, FifteenSecondsLaterWithTheScreenChangeCaption) {
  StartWatching();
  std::vector<std::string> names;
  for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = ::Globals::gGammaTracker.GetNextGammaObject(d))
    names.push_back(DisplayInfo::GetValue(d, "DisplayNameUser", ""));
  ASSERT_EQ(names.size(), 2u);
  ASSERT_FALSE(names[0].empty());
  TakeEntries();
  // Here the rectangle is x, y, width, height, as in the scenario, and not the four edges of
  // MyRect.
  ASSERT_TRUE(sim::ResizeDisplay(2, {-1728, 200, 1728, 1117}));
  app_->fMonitorMonitors->MonitorMonitorsEvent();
  EXPECT_EQ(TakeEntries().size(), 2u);  // configuration changed, changed size
  const int64_t changed = fw::Microseconds() / 1000000;
  RunUntil(changed + 14);
  EXPECT_TRUE(TakeEntries().empty());
  RunUntil(changed + 16);
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    expected.push_back(UtilityStringsCHANGED::IDS_ScreenConfigurationChange() + " " + name + " " +
                       UtilityStringsCHANGED::IDS_FromProfile());
    expected.push_back(UtilityStrings::IDS_ProfileLoaded());
  }
  EXPECT_EQ(TakeEntries(), expected);
  EXPECT_FALSE(app_->fChangedScreenParameters);
}

}  // namespace

namespace {

// The main or the analysis application (its lock) measured display 1 (its
// linear table on it) and the display went away meanwhile; the application
// ended after the display came back, or while it was gone and the display
// came back a second later, before the watcher looked. Either way the
// display has its profile's table within moments, not only at the reload
// after a change it never saw.
class ReturnWhileTheMainApplicationRuns : public ReloadAfterChange,
                                          public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

// Two locks times two orders of events make four tests, named for example
// Tavrel3PXRBackAfterTheEnd.
INSTANTIATE_TEST_SUITE_P(ReloadAfterChange, ReturnWhileTheMainApplicationRuns,
                         ::testing::Combine(::testing::Values("Tavrel3", "Tavrel3PXR"), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "BackBeforeTheEnd" : "BackAfterTheEnd");
                         });

TEST_P(ReturnWhileTheMainApplicationRuns, TheDisplayGetsItsProfilesTableOnceItAndTheEndHaveCome) {
  const auto [lock, backBeforeTheEnd] = GetParam();
  ASSERT_EQ(colorsync::AssignProfile(1, WriteProfile(world_.Folder() + "/calibrated.icc", 0.8)), colorsync::Status::kOk);
  StartWatching();
  plugins::Lumtra display1;
  for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = ::Globals::gGammaTracker.GetNextGammaObject(d))
    if (d.GetMonitorHandle() == 1) display1 = d;
  ASSERT_FALSE(display1.IsNil());
  // Puts the profile's table on display 1 so that it can be read back as the reference for the
  // end.
  ASSERT_EQ(plugins::LoadLUTFromProfile(display1), 0);
  sim::DisplayState profile;
  ASSERT_TRUE(sim::GetDisplayState(1, &profile));
  std::vector<float> linear(profile.red.size());
  // Entry i is i / (n - 1): with 256 entries, entry 128 is 128 / 255, about 0.502, while 0.502 to
  // the power 0.8 is about 0.576, far more than 0.005 away.
  for (size_t i = 0; i < linear.size(); ++i) linear[i] = static_cast<float>(i) / static_cast<float>(linear.size() - 1);
  ASSERT_GT(std::abs(profile.green[128] - linear[128]), 0.005) << "the profile's table is not the linear one";

  {
    // Holding the lock makes Idle true, so the watcher notes the removal but keeps the old list
    // and loads nothing.
    fw::NamedLock mainApplication(lock);
    ASSERT_TRUE(mainApplication.TryEnter());
    ASSERT_TRUE(UtilityApp::VaskIsRunning() || UtilityApp::PXRIsRunning());
    ASSERT_TRUE(sim::SetTable(1, linear, linear, linear));
    ASSERT_TRUE(sim::RemoveDisplay(1));
    RunUntil(fw::Microseconds() / 1000000 + 1);
    // Back before the lock is freed, the display leaves the configuration as last known, so only
    // its id in fGoneMeanwhile tells that it was away.
    if (backBeforeTheEnd) {
      ASSERT_TRUE(sim::AttachDisplay(1));
      RunUntil(fw::Microseconds() / 1000000 + 1);
    }
    mainApplication.Leave();
  }
  ASSERT_FALSE(UtilityApp::VaskIsRunning() || UtilityApp::PXRIsRunning());
  if (!backBeforeTheEnd) {
    // A check can run in this second and install a list without display 1; its id stays noted,
    // because LoadReturnedDisplays takes off only attached displays.
    RunUntil(fw::Microseconds() / 1000000 + 1);
    ASSERT_TRUE(sim::AttachDisplay(1));
  }
  // Well before the 15 s reload after a change.
  RunUntil(fw::Microseconds() / 1000000 + 4);
  // The 2 s idle check fits into the 4 s just run and the 15 s reload does not, so the restored
  // table has to come from LoadReturnedDisplays.
  sim::DisplayState now;
  ASSERT_TRUE(sim::GetDisplayState(1, &now));
  for (size_t i = 0; i < now.green.size(); ++i) {
    ASSERT_NEAR(now.red[i], profile.red[i], 1e-6) << i;
    ASSERT_NEAR(now.green[i], profile.green[i], 1e-6) << i;
    ASSERT_NEAR(now.blue[i], profile.blue[i], 1e-6) << i;
  }
}

}  // namespace
