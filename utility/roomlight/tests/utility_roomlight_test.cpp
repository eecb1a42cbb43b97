// The room-light job, room-light switching and the manual room-light reading
// on a virtual display whose profiles of a room-light set were saved by the
// calibration library, read by the virtual colorimeter under the sim's room
// light on the driven clock; and the profile naming tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "colorsync/profile_name.h"
#include "colorsync/vcgt.h"
#include "displayinfo/DisplayIdentification.h"
#include "displays/displays.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/T3U_Prefs.h"
#include "quadrel/quadrel.h"
#include "sim/usb_device.h"
#include "test_world/lock_holder.h"
#include "test_world/world.h"
#include "utility/AlertDialog.h"
#include "utility/AmbientLightTimer.h"
#include "utility/JobGate.h"
#include "utility/MonitorMonitors.h"
#include "utility/TextFills.h"
#include "colorsync/profile_name.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace {

namespace G = utility::Globals;
using utility::AmbientLightTimer;
using utility::UtilityApp;

// fw::AllowEventsFor counts in ticks, so RunUntil multiplies by this. On the same scale the job's
// 8 ticks between two readings are about 0.13 s, which is why each pass starts slightly later than
// a whole minute after the one before.
constexpr int64_t kTicksPerSecond = 60;

// One display, the virtual colorimeter of `kind`, and the room light of
// `room` (a JSON object).
std::string OneDisplay(const std::string& kind, const std::string& room) {
  // The room object is spliced in without quotes, so `room` must be complete JSON, braces
  // included; `kind` lands inside quotes and is given bare.
  return R"({"displays": [{"id": 1, "connector": "SIM-1", "bounds": {"x": 0, "y": 0, "width": 1920, "height": 1080},
     "capacity": 256, "edid": {"vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24"}}],
   "colorimeters": [{"kind": ")" +
         kind + R"(", "serial": "00000001", "display": 1}], "room": )" + room + "}";
}

// 20 lux, then 2 from 201 s, then 80 from 601 s.
const std::string kSchedule =
    R"({"schedule": [{"at": 0, "lux": 20}, {"at": 200, "lux": 20}, {"at": 201, "lux": 2}, {"at": 600, "lux": 2},
                    {"at": 601, "lux": 80}]})";

// XDG_DATA_HOME must be set by the time of a call, since building a std::string from getenv's null
// result is undefined.
std::string ProfileFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/icc"; }

// The 'vcgt' of x^gamma on each channel, 256 16-bit entries.
std::vector<uint8_t> GammaTable(double gamma) {
  // The 18 bytes here are followed by 3 × 256 × 2 = 1536 bytes of entries, one channel after the
  // other, which makes a tag of 1554 bytes.
  std::vector<uint8_t> tag = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 2};
  for (int channel = 0; channel < 3; ++channel)
    for (int i = 0; i < 256; ++i) {
      // Scales to the full 16-bit range and stores the high byte first. With gamma 1.0, entry 128
      // is 128 / 255 × 65535 = 32896, stored as 0x80 0x80, and entry 255 is 65535.
      const auto v = static_cast<uint16_t>(std::lround(std::pow(i / 255.0, gamma) * 65535.0));
      tag.push_back(static_cast<uint8_t>(v >> 8));
      tag.push_back(static_cast<uint8_t>(v & 0xFF));
    }
  return tag;
}

// A member of a set as the calibration library saves it, its table made its
// own (x^gamma) so that the assigned member can be told from the others.
std::string SaveMember(const plugins::Lumtra& display, const std::string& name, double gamma) {
  // EXPECT is used here because the function returns a value and gtest's ASSERT macros need a void
  // function. The file is saved first and then reopened to replace its table, so callers must
  // assign the profile only after this returns if the display is to get the replaced table.
  EXPECT_EQ(plugins::SaveProfileToDisk(display, name, "", 1, false), 0) << name;
  const std::string path = ProfileFolder() + "/" + name + ".icc";
  colorsync::Profile profile;
  EXPECT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk) << path;
  profile.SetTag(colorsync::kVideoCardGammaTag, GammaTable(gamma));
  EXPECT_EQ(profile.WriteFile(path), colorsync::Status::kOk) << path;
  return path;
}

// A printer profile (CMYK): no display takes it.
std::string SaveCMYK(const std::string& name) {
  // The file has to exist under the member's name: the switching pass leaves out a missing member
  // without a word, and only an existing one gets as far as quadrel::SetProfile, where the refusal
  // happens.
  colorsync::Profile profile;
  colorsync::Header header;
  header.profileVersion = 0x02400000;
  header.profileClass = colorsync::MakeSignature("prtr");
  header.dataColorSpace = colorsync::MakeSignature("CMYK");
  header.connectionSpace = colorsync::MakeSignature("Lab ");
  header.fileSignature = colorsync::kFileSignature;
  profile.SetHeader(header);
  const std::string path = ProfileFolder() + "/" + name + ".icc";
  EXPECT_EQ(profile.WriteFile(path), colorsync::Status::kOk);
  return path;
}

// The display's table and the profile's curves, sampled alike, agree.
void ExpectTableOf(uint32_t display, const std::string& path) {
  // A failing ASSERT leaves only this helper, and the calling test goes on. The table is read back
  // from the display itself, so this checks what was loaded and not merely which path was
  // assigned.
  colorsync::Profile profile;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk);
  colorsync::VideoCardGamma vcgt;
  ASSERT_EQ(colorsync::DecodeVideoCardGamma(*profile.Tag(colorsync::kVideoCardGammaTag), &vcgt),
            colorsync::Status::kOk);
  std::vector<float> r(256), g(256), b(256), er, eg, eb;
  uint32_t count = 0;
  displays::GetTransferByTable(display, 256, r.data(), g.data(), b.data(), &count);
  ASSERT_EQ(count, 256u);
  vcgt.Sample(256, &er, &eg, &eb);
  // Steps of 15 take in both ends, 0 and 255. The tolerance is far below the distance between the
  // members' curves: at entry 120 the gammas 1.0, 1.6 and 2.2 give about 0.47, 0.30 and 0.19. Red
  // is enough, since GammaTable writes the same curve for the three channels.
  for (int i = 0; i < 256; i += 15) EXPECT_NEAR(r[i], er[i], 2e-3) << display << " at " << i;
}

// The next alert is answered with OK; its text goes to `shown`, and `look`
// (when set) sees the application object while the alert is open.
void AnswerAlert(std::vector<std::string>& shown, std::function<void()> look = {}) {
  // Must be queued before the call that opens the alert, because that call waits for the answer.
  // `shown` is held by reference and has to outlive the step, while `look` is copied. `look` runs
  // before the click, when the alert is still open; a window of another type makes the cast throw.
  fw::testing::QueueModalStep([&shown, look](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    shown.push_back(alert.AlertText.Text());
    if (look) look();
    fw::testing::Click(alert.OKButton);
  });
}

// Has to match, character for character, the text DoRefreshRLSDisplays adds to the status log,
// with the user name as the prefix and the extension kept on the profile name.
std::string Line(const std::string& user, const std::string& profile) {
  return "(" + user + "): Switched to profile " + profile + " for Room Light Switching.";
}
// The number is fixed at -1 because the switching pass has just a yes or no from
// quadrel::SetProfile and writes -1 for each refusal.
std::string Refusal(const std::string& user, const std::string& profile) {
  return "(" + user + "): Failed to switch to profile " + profile + " for Room Light Switching, err = -1";
}
const char* const kSkipLine = "Colorimeter busy in another application: operation skipped";

// The shared fixture: a simulated world, a preference file of its own and an application object
// registered as the running one. Tests that need another room or more displays derive from it and
// pass their description to the constructor, which keeps it until SetUp builds the world.
class RoomLight : public ::testing::Test {
 protected:
  explicit RoomLight(std::string description = OneDisplay("H", kSchedule)) : description_(std::move(description)) {}

  void SetUp() override {
    // The world comes first, since the tracker, the displays and the profile folder used further
    // down depend on it.
    world_.emplace(test_world::Options{
        .description = description_, .plugins = true, .tracker = true});
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    // The jobs and menu commands take their turn through this semaphore, so it has to exist before
    // the first timer fires.
    G::gSemaphore = std::make_unique<fw::Semaphore>();
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName,
                                                        "roomlight-test.plist");
    ::Globals::gT3U_Prefs->SetValue("MeasureAmbient", "1", true);
    // Created after the preferences, which hold "MeasureAmbient" at 1: with a value below 1, the
    // Start in StartUtility would stop the job instead of arming it.
    app_.emplace();
    // Quit requests are collected here instead of ending the test process; tests that expect the
    // utility to survive check that the list stays empty.
    app_->fQuitter = [this](int code) { quits_.push_back(code); };
    app_->fPSN = static_cast<int64_t>(getpid());
    app_->fCurrentAmbientAverageVal = -1;
    SetRunningApp(&*app_);
    for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = ::Globals::gGammaTracker.GetNextGammaObject(d))
      displays_.push_back(d);
    // Starts the displays from identity tables, so that a curve found later comes from a profile
    // the test assigned.
    displays::RestoreIdentityTables();
  }
  void TearDown() override {
    // A test may leave the process hidden; it is shown again here so that the next test does not
    // start hidden.
    if (fw::Application* app = fw::Application::Current()) app->ShowAll();
    // The running-application pointer is cleared before the object is destroyed, so nothing can
    // reach it through Current() in between. The world goes last, mirroring SetUp.
    SetRunningApp(nullptr);
    app_.reset();
    ::Globals::gGammaTracker = {};
    ::Globals::gT3U_Prefs.reset();
    G::gSemaphore.reset();
    world_.reset();
  }

  // Start-up's part: the first display check, the job armed for 60 s.
  void StartUtility() {
    // The display check runs once before the job is armed, and may install a new display list.
    // Tests that need a user name therefore ask the global tracker after this call rather than the
    // handles collected in SetUp.
    app_->fMonitorMonitors = std::make_unique<utility::MonitorMonitors>();
    app_->fMonitorMonitors->MonitorMonitorsEvent();
    app_->fTimerAmbientLight = std::make_unique<AmbientLightTimer>();
    // An explicit 60000 ms is used as it stands. Later passes use Start(-1), which gives the same
    // minute here because "MeasureAmbient" is 1.
    app_->fTimerAmbientLight->Start(60000);
    // Drops what start-up wrote to the log, so the first TakeEntries of a test returns only what
    // the test caused.
    TakeEntries();
  }
  // The display's set: "<base>_low", "_med", "_high" (each when asked),
  // with distinct tables; `current` assigned.
  struct Set {
    std::string low, med, high;
  };
  Set SaveSet(const plugins::Lumtra& display, const std::string& base, bool withHigh = true) {
    // Three clearly different gammas let ExpectTableOf tell which member was loaded. Without the
    // high member its path stays empty.
    Set set;
    set.low = SaveMember(display, base + "_low", 1.0);
    set.med = SaveMember(display, base + "_med", 1.6);
    if (withHigh) set.high = SaveMember(display, base + "_high", 2.2);
    return set;
  }
  static uint32_t Id(const plugins::Lumtra& display) { return display.GetMonitorHandle(); }
  static std::string UserName(const plugins::Lumtra& display) {
    // Uses the same call as the switching pass, so the expected log prefix cannot drift away from
    // the real one.
    std::string name, user;
    uint32_t id = 0;
    DisplayIdentification::GetDisplayNameAndIDConvoluted(display, name, user, id);
    return user;
  }
  // The status log's entries since the last call, without time stamps.
  std::vector<std::string> TakeEntries() {
    // seen_ remembers how far the log was read, so successive calls return disjoint stretches.
    // Each log line must end with a line feed, because the next start is taken as one past it. The
    // text after the first " - " is the entry; a line without that separator is returned whole,
    // and empty ones are dropped.
    std::vector<std::string> entries;
    while (seen_ < app_->fStatusLog.size()) {
      const size_t end = app_->fStatusLog.find('\n', seen_);
      const std::string line = app_->fStatusLog.substr(seen_, end - seen_);
      const size_t dash = line.find(" - ");
      const std::string entry = dash == std::string::npos ? line : line.substr(dash + 3);
      if (!entry.empty()) entries.push_back(entry);
      seen_ = end + 1;
    }
    return entries;
  }
  static void RunUntil(int64_t seconds) {
    // The target is an absolute time on the driven clock, not a duration: at 59 s, RunUntil(70)
    // runs 11 × 60 = 660 ticks. A time already reached runs nothing. The current time is cut to
    // whole seconds, so the end can lie up to a second late, and the tests keep their times well
    // away from the passes.
    const int64_t now = fw::Microseconds() / 1000000;
    if (seconds > now) fw::AllowEventsFor((seconds - now) * kTicksPerSecond);
  }
  std::vector<int64_t> Readings() const {
    const auto& v = app_->fTimerAmbientLight->fAmbientVals;
    return {v.begin(), v.end()};
  }

  std::string description_;
  std::optional<test_world::World> world_;
  std::optional<UtilityApp> app_;
  std::vector<plugins::Lumtra> displays_;
  std::vector<int> quits_;
  size_t seen_ = 0;
};

// --- switching on the job's readings --------------------------------------------------

TEST_F(RoomLight, TheJobAssignsTheMemberForTheRoomLightAndFollowsItsChanges) {
  // Starts on "_low" although 20 lux calls for "_med", so the first pass has something to change.
  // Passes follow about every 60 s, and each checkpoint below lies between two of them.
  const Set set = SaveSet(displays_[0], "Desk");
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[0]), set.low));
  StartUtility();
  const std::string user = UserName(::Globals::gGammaTracker.GetFirstGammaObject());

  // One second before the first pass: arming alone must not take a reading.
  RunUntil(59);
  EXPECT_EQ(Readings(), (std::vector<int64_t>{-1, -1, -1, -1, -1}));
  RunUntil(70);  // the first pass, at 20 lux
  EXPECT_EQ(Readings(), (std::vector<int64_t>{20, -1, -1, -1, -1}));
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.med);
  ExpectTableOf(Id(displays_[0]), set.med);
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{Line(user, "Desk_med.icc")});
  EXPECT_TRUE(app_->fIsInRLSSet);
  EXPECT_EQ(app_->fCurrentAmbientAverageVal, 20);
  EXPECT_EQ(app_->fMenuIconAmbient, 0);
  // No calibration level is stored, so the newest reading serves as the reference. With a single
  // reading it equals the average, both words are Medium and no warning arises.
  EXPECT_EQ(app_->fStatusAmbient,
            utility::ReplaceAll(utility::ReplaceAll(UtilityStringsCHANGED::IDS_AmbientStatus3(), "#1", "Medium"),
                                "#2", "Medium") +
                "\n\n");
  EXPECT_TRUE(app_->fTimerAmbientLight->Running());

  // Nothing more while the level stays.
  RunUntil(190);
  // Two more passes at 20 lux find "_med" already assigned; the evaluation returns false for a
  // member that fits, and nothing is logged.
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{});
  // 2 lux from 201 s: the average falls to the low band at the fifth reading.
  RunUntil(280);
  // The pass near 240 s stores a 3: (20 + 20 + 20 + 3) / 4 = 15.75, cut to 15, which is still
  // above 13 and keeps "_med".
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{});
  // The next 3 brings the sum to 66 over five readings, 13.2, cut to 13. That is the last level of
  // the low band, so this pass switches.
  RunUntil(340);
  EXPECT_EQ(Readings()[0], 3);  // the H kind rounds up
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.low);
  ExpectTableOf(Id(displays_[0]), set.low);
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{Line(user, "Desk_low.icc")});
  // 80 lux from 601 s: medium again, then high.
  RunUntil(800);
  // By then the five slots hold only 3s. The first 80 gives (80 + 4 × 3) / 5 = 18, which is
  // medium, and the second gives (160 + 9) / 5 = 33, which is high. The average thus passes
  // through the middle member instead of jumping.
  EXPECT_EQ(TakeEntries(), (std::vector<std::string>{Line(user, "Desk_med.icc"), Line(user, "Desk_high.icc")}));
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.high);
  ExpectTableOf(Id(displays_[0]), set.high);
  EXPECT_TRUE(quits_.empty());
}

TEST_F(RoomLight, AMissingMemberSwitchesNothingAndSaysNothing) {
  // 20 lux wants "_med"; the set has no "_med" beside the current "_low".
  const std::string low = SaveMember(displays_[0], "Desk_low", 1.0);
  SaveMember(displays_[0], "Desk_high", 2.2);
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[0]), low));
  StartUtility();
  RunUntil(70);
  // The reading itself succeeds; what stops the switch is the check that the sibling file exists,
  // and that path leaves no log line.
  EXPECT_EQ(Readings()[0], 20);
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), low);
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{});
  // The flag tells that the current profile's name belongs to a set. It is raised before the
  // sibling is looked for, so a missing member does not lower it.
  EXPECT_TRUE(app_->fIsInRLSSet);
}

TEST_F(RoomLight, ADisplayWithoutAProfileIsSkippedSilently) {
  ASSERT_EQ(quadrel::GetProfilePath(Id(displays_[0])), "");
  StartUtility();
  app_->fCurrentAmbientAverageVal = 20;
  // Set to true beforehand so that the false below proves the pass got beyond its early returns:
  // it clears the flag just before it walks the displays.
  app_->fIsInRLSSet = true;
  app_->DoRefreshRLSDisplays(false);
  EXPECT_FALSE(app_->fIsInRLSSet);
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{});
  // No message may appear either: asking the calibration library for a profile the display does
  // not have would open its error window, so the pass has to skip the display earlier.
  EXPECT_EQ(world_->TakeMessages(), std::vector<std::string>{});
}

class RoomLightBright : public RoomLight {
 protected:
  RoomLightBright() : RoomLight(OneDisplay("H", R"({"lux": 80})")) {}
};

TEST_F(RoomLightBright, AMemberTheDisplayRefusesGivesTheRefusalLine) {
  // At 80 lux the first reading alone makes the average 80, so the pass wants "_high" at once, and
  // that is the file the display cannot take.
  const std::string med = SaveMember(displays_[0], "Desk_med", 1.6);
  SaveCMYK("Desk_high");
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[0]), med));
  StartUtility();
  const std::string user = UserName(::Globals::gGammaTracker.GetFirstGammaObject());
  RunUntil(70);
  EXPECT_EQ(Readings()[0], 80);
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{Refusal(user, "Desk_high.icc")});
  // A refused assignment must leave both the path and the loaded table as they were.
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), med);
  ExpectTableOf(Id(displays_[0]), med);
}

class RoomLightTwoDisplays : public RoomLight {
 protected:
  RoomLightTwoDisplays()
      : RoomLight(R"({"displays": [
          {"id": 1, "connector": "SIM-1", "bounds": {"x": 0, "y": 0, "width": 1920, "height": 1080}, "capacity": 256,
           "edid": {"vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24"}},
          {"id": 2, "connector": "SIM-2", "bounds": {"x": 1920, "y": 0, "width": 1920, "height": 1080}, "capacity": 256,
           "edid": {"vendor": "TVR", "product": 4098, "serial": 1002, "name": "Tavrel Sim 27"}}],
         "colorimeters": [{"kind": "H", "serial": "00000001", "display": 1}], "room": {"lux": 80}})") {}
};

TEST_F(RoomLightTwoDisplays, EachDisplaysLineTellsItsOwnResult) {
  ASSERT_EQ(displays_.size(), 2u);
  // The left display's "_high" is refused while the right one's is good, so the test shows that
  // one failure neither ends the loop nor leaks into the next display's line.
  const std::string first = SaveMember(displays_[0], "Left_med", 1.6);
  SaveCMYK("Left_high");
  const Set second = SaveSet(displays_[1], "Right");
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[0]), first));
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[1]), second.med));
  StartUtility();
  std::vector<std::string> users;
  // Read after start-up, from the tracker then in force, and in the order in which the switching
  // pass walks the displays; the expected lines depend on that order.
  for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = ::Globals::gGammaTracker.GetNextGammaObject(d))
    users.push_back(UserName(d));
  ASSERT_EQ(users.size(), 2u);
  RunUntil(70);
  EXPECT_EQ(TakeEntries(),
            (std::vector<std::string>{Refusal(users[0], "Left_high.icc"), Line(users[1], "Right_high.icc")}));
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), first);
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[1])), second.high);
  ExpectTableOf(Id(displays_[1]), second.high);
}

// --- the decision, the levels and the status text ------------------------------------------

TEST_F(RoomLight, TheDecisionForALevelAndAName) {
  // The cases sit on both sides of each switching bound, 13 and 14, 30 and 31. Very low and
  // moderately low share "_low", high and very high share "_high", hence 0 and 500. "Desk_MED"
  // shows that case is ignored in the suffix and the new one is lower case. A member that already
  // fits, or a level of -1, returns false yet still marks the set.
  struct Case {
    int64_t level;
    const char* name;
    bool result;
    const char* newName;
    bool inSet;
  } cases[] = {
      {13, "Desk_med", true, "Desk_low", true},   {14, "Desk_low", true, "Desk_med", true},
      {30, "Desk_high", true, "Desk_med", true},  {31, "Desk_med", true, "Desk_high", true},
      {500, "Desk_low", true, "Desk_high", true}, {0, "Desk_med", true, "Desk_low", true},
      {40, "Desk_MED", true, "Desk_high", true},  {31, "Desk_high", false, "", true},
      {20, "Desk", false, "", false},             {-1, "Desk_low", false, "", true},
      {-1, "Desk", false, "", false},
  };
  for (const Case& c : cases) {
    app_->fCurrentAmbientAverageVal = c.level;
    app_->fIsInRLSSet = false;
    // The earlier text must be gone even when the call returns false, so a caller cannot mistake
    // it for a new name.
    std::string newName = "stale";
    EXPECT_EQ(app_->DoEvalRoomLightSwitching(c.name, newName), c.result) << c.name << " " << c.level;
    EXPECT_EQ(newName, c.newName) << c.name << " " << c.level;
    EXPECT_EQ(app_->fIsInRLSSet, c.inSet) << c.name << " " << c.level;
  }
}

TEST_F(RoomLight, NoPassWhileAnotherProgramHasTheDisplays) {
  const Set set = SaveSet(displays_[0], "Desk");
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[0]), set.low));
  // A level that calls for "_med" is set by hand, so each of the three passes below would switch
  // if nothing held it back.
  app_->fCurrentAmbientAverageVal = 20;
  app_->fIsInRLSSet = false;
  app_->fDoingProfileManagement = true;
  app_->DoRefreshRLSDisplays(false);
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.low);
  EXPECT_FALSE(app_->fIsInRLSSet);
  {
    test_world::LockHolder main("Tavrel3");
    ASSERT_TRUE(main.Holds());
    // Lifted only while the lock is held, so this second pass is stopped by the running main
    // application alone.
    app_->fDoingProfileManagement = false;
    app_->DoRefreshRLSDisplays(false);
    EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.low);
  }
  // The same call with both obstacles gone now switches, which shows that they, and not the setup,
  // held the first two back.
  app_->DoRefreshRLSDisplays(false);
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.med);
  EXPECT_TRUE(app_->fIsInRLSSet);
}

TEST(AmbientLevels, TheAverageAndTheLevelWords) {
  // 5 and 6 give 5.5, cut to 5. Of the six readings 1, 2, 3, 4, 5 and 100 the first drops out,
  // leaving 114 / 5 = 22.8, so 22. 12.9 is already cut to 12 when stored. NAN and INFINITY are
  // refused, so the 7 stands alone.
  struct Average {
    std::vector<double> readings;  // oldest first
    int64_t average;
  } averages[] = {
      {{10, 20}, 15}, {{5, 6}, 5}, {{}, -1}, {{12.9}, 12}, {{1, 2, 3, 4, 5, 100}, 22}, {{7, NAN, INFINITY}, 7},
  };
  for (const Average& a : averages) {
    AmbientLightTimer timer;
    for (double y : a.readings) timer.StoreValue(plugins::XYZColor{0, y, 0});
    EXPECT_EQ(timer.GetAverageLevel(), a.average) << a.readings.size();
  }
  AmbientLightTimer timer;
  EXPECT_FALSE(timer.StoreValue(plugins::XYZColor{0, NAN, 0}));
  // A refused reading must not shift the slots either: the newest one is still empty.
  EXPECT_EQ(timer.fAmbientVals[0], -1);

  // Each bound belongs to the lower word, and anything above it to the next: 13 is Moderately Low,
  // 13.5 already Medium. Just -1 exactly means no measurement, while 0 is a real level.
  const std::pair<float, const char*> words[] = {
      {3, "Very Low"}, {0, "Very Low"}, {4, "Moderately Low"}, {13, "Moderately Low"}, {13.5f, "Medium"},
      {14, "Medium"}, {30, "Medium"}, {31, "High"}, {65, "High"}, {66, "Very High"},
      {-1, "(Waiting For Measurements)"},
  };
  for (const auto& [level, word] : words) {
    std::string got;
    EXPECT_EQ(AmbientLightTimer::GetLightLevelString(level, got), std::string("Room Light Level: ") + word) << level;
    EXPECT_EQ(got, word) << level;
  }
}

TEST(AmbientLevels, TheThresholdsAreTheMainApplications) {
  // Written as literals on purpose: the level cases in these tests rest on 3, 13, 30 and 65, and a
  // moved threshold shows up here first. All four are exact as floats, so comparing for equality
  // is fine.
  EXPECT_EQ(UtilityApp::AmbientVeryLowLevel(), 3.0f);
  EXPECT_EQ(UtilityApp::AmbientModeratelyLowLevel(), 13.0f);
  EXPECT_EQ(UtilityApp::AmbientMediumLevel(), 30.0f);
  EXPECT_EQ(UtilityApp::AmbientHighLevel(), 65.0f);
}

// Each case at its own time: the room light steps from case to case.
class RoomLightSteps : public RoomLight {
 protected:
  // Each level is listed at the start and the end of its stretch, so only the one-second steps lie
  // between two levels. The test's times, 100 to 520 s, fall outside those steps.
  RoomLightSteps()
      : RoomLight(OneDisplay("H", R"({"schedule": [{"at": 0, "lux": 20}, {"at": 150, "lux": 20},
          {"at": 151, "lux": 10}, {"at": 250, "lux": 10}, {"at": 251, "lux": 40}, {"at": 450, "lux": 40},
          {"at": 451, "lux": 20}]})")) {}
};

TEST_F(RoomLightSteps, ReadingsAndTheCalibrationLevelChooseTheStatusTextAndTheIcon) {
  // The job is never started here, so a pass happens only when the loop calls it. Without a
  // display monitor object the switching pass leaves out its display check.
  app_->fTimerAmbientLight = std::make_unique<AmbientLightTimer>();
  // With "12.50" stored the reference is Moderately Low: 20 lux then warns, 10 lux does not. With
  // "0", or a text that is no number, the newest reading is the reference: 40 on top of 10 and 10
  // averages 20, Medium against High. Belonging to a set changes the text from 2 to 1 or from 4 to
  // 3, but the icon stays 2 as long as the words differ.
  struct Case {
    int64_t at;
    std::vector<int64_t> older;  // newest first, before the reading
    const char* ambientLevel;
    bool inSet;
    int text;  // IDS_AmbientStatus1 ... 4
    const char *first, *second;
    int64_t icon;
  } cases[] = {
      {100, {}, "12.50", false, 2, "Medium", "Moderately Low", 2},
      {120, {}, "12.50", true, 1, "Medium", "Moderately Low", 2},
      {200, {}, "12.50", false, 1, "Moderately Low", "Moderately Low", 0},
      {300, {10, 10}, "0", false, 4, "Medium", "High", 2},
      {320, {10, 10}, "0", true, 3, "Medium", "High", 2},
      {500, {}, "0", false, 3, "Medium", "Medium", 0},
      {520, {}, "-###", false, 3, "Medium", "Medium", 0},
  };
  const std::string texts[] = {UtilityStringsCHANGED::IDS_AmbientStatus1(), UtilityStringsCHANGED::IDS_AmbientStatus2(),
                               UtilityStringsCHANGED::IDS_AmbientStatus3(), UtilityStringsCHANGED::IDS_AmbientStatus4()};
  for (const Case& c : cases) {
    RunUntil(c.at);
    AmbientLightTimer& job = *app_->fTimerAmbientLight;
    job.ClearMeasurements();
    // Filled directly, newest first; the pass below then pushes its own reading in front of them.
    for (size_t i = 0; i < c.older.size(); ++i) job.fAmbientVals[i] = c.older[i];
    ::Globals::gT3U_Prefs->SetValue("AmbientLevel", c.ambientLevel, true);
    // Must be set before the pass: the status text uses the flag first, and the switching pass
    // afterwards clears it.
    app_->fIsInRLSSet = c.inSet;
    // A value the job does not write, so the expected icon can only come from this pass.
    app_->fMenuIconAmbient = -5;
    job.AmbientLightTimerEvent();
    // The pass re-armed itself for a minute; stopping it keeps an unplanned pass from running on
    // the way to the next case's time.
    job.Stop();
    const std::string expected =
        utility::ReplaceAll(utility::ReplaceAll(texts[c.text - 1], "#1", c.first), "#2", c.second) + "\n\n";
    EXPECT_EQ(app_->fStatusAmbient, expected) << c.at;
    EXPECT_EQ(app_->fMenuIconAmbient, c.icon) << c.at;
  }
}

// --- the colorimeter gone, busy, and the job switched off -----------------------------------

TEST_F(RoomLight, UnpluggedTheJobIsSuspendedAndResumesWhenPluggedInAgain) {
  StartUtility();
  RunUntil(70);
  EXPECT_EQ(Readings()[0], 20);
  const std::vector<std::shared_ptr<sim::UsbDevice>> devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  // From here a pass finds no device. That counts as failed, not skipped, so the status and the
  // icon change, while the stored readings stay.
  sim::UnplugUsbDevice(devices[0]);
  RunUntil(130);
  EXPECT_EQ(app_->fMenuIconAmbient, 1);
  EXPECT_EQ(app_->fStatusAmbient, UtilityStringsCHANGED::IDS_AmbientMonitoringSuspended1() + "\n\n");
  EXPECT_EQ(Readings(), (std::vector<int64_t>{20, -1, -1, -1, -1}));
  EXPECT_TRUE(app_->fTimerAmbientLight->Running());
  sim::PlugUsbDevice(devices[0]);
  RunUntil(190);
  // Three passes but two readings: the failed one in between left no empty or false value behind.
  EXPECT_EQ(Readings(), (std::vector<int64_t>{20, 20, -1, -1, -1}));
  EXPECT_EQ(app_->fMenuIconAmbient, 0);
  // The colorimeter lock has to be given back after a failed pass just as after a good one.
  EXPECT_FALSE(app_->fMutexBusyEntered);
}

TEST_F(RoomLight, TheLockHeldElsewhereSkipsTheReadingAndTheUtilityGoesOn) {
  StartUtility();
  RunUntil(70);
  // Kept for comparison: a skipped pass must leave the status of the last good one in place,
  // unlike an unplugged colorimeter, which replaces it.
  const std::string status = app_->fStatusAmbient;
  ASSERT_FALSE(status.empty());
  {
    test_world::LockHolder other(UtilityApp::kBusyLock);
    ASSERT_TRUE(other.Holds());
    RunUntil(130);
    EXPECT_EQ(TakeEntries(), std::vector<std::string>{kSkipLine});
    EXPECT_EQ(app_->fStatusAmbient, status);
    // Nothing was measured, yet the job is armed again, so it picks up by itself once the lock is
    // free.
    EXPECT_EQ(Readings(), (std::vector<int64_t>{20, -1, -1, -1, -1}));
    EXPECT_TRUE(app_->fTimerAmbientLight->Running());
  }
  RunUntil(190);
  EXPECT_EQ(Readings(), (std::vector<int64_t>{20, 20, -1, -1, -1}));
  EXPECT_TRUE(quits_.empty());
}

TEST_F(RoomLight, ADisabledJobMeasuresNothingButReArms) {
  StartUtility();
  app_->fTimerAmbientLight->Disable();
  app_->fStatusAmbient = "kept";
  // Long enough for two passes. Both find the job disabled, keep the status text and arm the timer
  // again, so Enable() alone is enough to resume measuring.
  RunUntil(130);
  EXPECT_EQ(Readings(), (std::vector<int64_t>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(app_->fStatusAmbient, "kept");
  EXPECT_TRUE(app_->fTimerAmbientLight->Running());
  // "MeasureAmbient" below 1: the next Start stops the job.
  ::Globals::gT3U_Prefs->SetValue("MeasureAmbient", "0", true);
  app_->fTimerAmbientLight->Start(-1);
  EXPECT_FALSE(app_->fTimerAmbientLight->Running());
}

// --- the manual reading --------------------------------------------------------------------

TEST_F(RoomLight, TheManualReadingTellsTheLevelAndSwitchesAtOnce) {
  const Set set = SaveSet(displays_[0], "Desk");
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[0]), set.high));
  StartUtility();
  // Old readings that would hide the new one: if they were kept, (20 + 4 × 90) / 5 = 76 would
  // still call for "_high" and nothing would switch.
  app_->fTimerAmbientLight->fAmbientVals = {90, 90, 90, 90, 90};
  std::vector<std::string> shown;
  std::vector<int64_t> during;
  bool visible = false, lockFree = false;
  // Captures the state while the alert is open, since afterwards the job's own pass adds a reading
  // and hides the order of events.
  AnswerAlert(shown, [&] {
    during = Readings();
    visible = UtilityApp::IsMyProcessVisible();
    lockFree = !app_->fMutexBusyEntered;
  });
  app_->TakeManualMeasurement();
  EXPECT_EQ(shown, std::vector<std::string>{"Current Room Light Level: Medium"});
  // The old readings are cleared and the new one stored before the alert opens, so a level shown
  // to the user is already the one the job works with.
  EXPECT_EQ(during, (std::vector<int64_t>{20, -1, -1, -1, -1}));
  EXPECT_TRUE(visible);
  // The lock must be free while the alert waits, otherwise other programs would be kept from the
  // colorimeter until the user answers.
  EXPECT_TRUE(lockFree);
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.med);
  ExpectTableOf(Id(displays_[0]), set.med);
  // Exactly one line: the manual reading switches to "_med", and the job pass that follows reads
  // 20 again and finds the right member in place.
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{Line(UserName(::Globals::gGammaTracker.GetFirstGammaObject()),
                                                         "Desk_med.icc")});
  // The job ran once: a further reading, its status, re-armed; enabled again.
  EXPECT_EQ(Readings(), (std::vector<int64_t>{20, 20, -1, -1, -1}));
  EXPECT_TRUE(app_->fTimerAmbientLight->fEnabled);
  EXPECT_TRUE(app_->fTimerAmbientLight->Running());
  EXPECT_FALSE(app_->fMutexBusyEntered);
  EXPECT_TRUE(UtilityApp::IsMyProcessVisible());
}

TEST_F(RoomLight, TheManualReadingLeavesAHiddenUtilityHiddenAndADisabledJobDisabled) {
  StartUtility();
  // Hidden on purpose: the manual reading has to bring the utility forward for its alert and
  // restore the hidden state afterwards.
  app_->DoSetVisibility(false);
  ASSERT_FALSE(UtilityApp::IsMyProcessVisible());
  app_->fTimerAmbientLight->Disable();
  std::vector<std::string> shown;
  bool visible = false;
  AnswerAlert(shown, [&] { visible = UtilityApp::IsMyProcessVisible(); });
  app_->TakeManualMeasurement();
  EXPECT_EQ(shown, std::vector<std::string>{"Current Room Light Level: Medium"});
  EXPECT_TRUE(visible);
  EXPECT_FALSE(UtilityApp::IsMyProcessVisible());
  EXPECT_FALSE(app_->fTimerAmbientLight->fEnabled);
  // One reading, not two: the job pass at the end of the manual reading respects the disabled flag
  // and only re-arms the timer.
  EXPECT_EQ(Readings(), (std::vector<int64_t>{20, -1, -1, -1, -1}));
  EXPECT_TRUE(app_->fTimerAmbientLight->Running());
}

TEST_F(RoomLight, TheManualReadingWithoutAColorimeterOrWithTheLockBusy) {
  StartUtility();
  // A recognisable old reading: only a successful manual reading may clear the list, so the 7 has
  // to survive each failure below.
  app_->fTimerAmbientLight->fAmbientVals = {7, -1, -1, -1, -1};
  const std::vector<std::shared_ptr<sim::UsbDevice>> devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  sim::UnplugUsbDevice(devices[0]);
  std::vector<std::string> shown;
  AnswerAlert(shown);
  app_->TakeManualMeasurement();
  EXPECT_EQ(shown, std::vector<std::string>{UtilityStrings::kSensorNotFound()});
  EXPECT_EQ(Readings(), (std::vector<int64_t>{7, -1, -1, -1, -1}));
  EXPECT_FALSE(app_->IsSensorAvailable());
  // Both the failed reading and the failed sensor test took the lock and must have given it back,
  // or the checks further down would find it busy.
  EXPECT_FALSE(app_->fMutexBusyEntered);
  sim::PlugUsbDevice(devices[0]);
  EXPECT_TRUE(app_->IsSensorAvailable());

  // The lock held by another program: the busy text, nothing measured, no quit.
  {
    test_world::LockHolder other(UtilityApp::kBusyLock);
    ASSERT_TRUE(other.Holds());
    shown.clear();
    AnswerAlert(shown);
    app_->TakeManualMeasurement();
    EXPECT_EQ(shown, std::vector<std::string>{UtilityStringsCHANGED::kSensorBusy()});
    EXPECT_EQ(Readings(), (std::vector<int64_t>{7, -1, -1, -1, -1}));
    // The job is disabled before the lock is tried, so a refused lock has to switch it on again;
    // otherwise one busy moment would end the measuring.
    EXPECT_TRUE(app_->fTimerAmbientLight->fEnabled);
    EXPECT_FALSE(app_->IsSensorAvailable());
  }
  // Held by this utility itself: the busy text too.
  ASSERT_TRUE(app_->DoMutexSetBusy());
  // Here the utility's own flag is already set, so the reading is refused before the job is
  // disabled or the lock is tried a second time.
  shown.clear();
  AnswerAlert(shown);
  app_->TakeManualMeasurement();
  EXPECT_EQ(shown, std::vector<std::string>{UtilityStringsCHANGED::kSensorBusy()});
  app_->DoMutexClearBusy();
  EXPECT_TRUE(quits_.empty());
  // While the main application runs the sensor is not asked.
  test_world::LockHolder main("Tavrel3");
  ASSERT_TRUE(main.Holds());
  EXPECT_FALSE(app_->IsSensorAvailable());
}

TEST_F(RoomLight, TheManualReadingDoesNothingWhileAnotherJobHoldsTheSemaphore) {
  const Set set = SaveSet(displays_[0], "Desk");
  ASSERT_TRUE(quadrel::SetProfile(Id(displays_[0]), set.high));
  StartUtility();
  // Stands for another job in progress. While the slot is taken the gate returns false without
  // running the command, so the lambda is never entered and no alert step needs to be queued.
  utility::JobSlot held = utility::JobSlot::TryTake();
  ASSERT_TRUE(held.Taken());
  EXPECT_FALSE(utility::RunCommandGate(2369, [&] { app_->TakeManualMeasurement(); }));
  EXPECT_EQ(Readings(), (std::vector<int64_t>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(quadrel::GetProfilePath(Id(displays_[0])), set.high);
  EXPECT_EQ(TakeEntries(), std::vector<std::string>{});
  EXPECT_EQ(world_->TakeMessages(), std::vector<std::string>{});
}

// --- naming and identifying profiles ----------------------------------------------------

// A display profile with the description `description` (text description)
// and, when `version` is not negative, a private block of that version.
colorsync::Profile NamedDisplayProfile(const std::string& description, int version) {
  // Builds the profile in memory with only what the naming and version tests need. Tone curves are
  // left out, so a test that wants the target object to read the file has to add them.
  colorsync::Profile profile;
  colorsync::Header header;
  header.profileVersion = 0x02400000;
  header.profileClass = colorsync::kDisplayClass;
  header.dataColorSpace = colorsync::MakeSignature("RGB ");
  header.connectionSpace = colorsync::MakeSignature("XYZ ");
  header.fileSignature = colorsync::kFileSignature;
  profile.SetHeader(header);
  // The count includes the terminating zero and is kept in one byte here, so descriptions may have
  // at most 254 characters.
  std::vector<uint8_t> desc = {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(description.size() + 1)};
  desc.insert(desc.end(), description.begin(), description.end());
  // One byte for the terminating zero and 78 more zeros to complete the tag.
  desc.resize(desc.size() + 1 + 78, 0);
  profile.SetTag(colorsync::MakeSignature("desc"), desc);
  profile.SetTag(colorsync::kVideoCardGammaTag, GammaTable(1.0));
  // A version of 0 still writes a block; only a negative one leaves it out, so the two cases can
  // be told apart.
  if (version >= 0) {
    std::vector<uint8_t> block(64, 0);
    block[0] = 'Q', block[1] = 'R', block[2] = 'P', block[3] = 't';
    block[11] = static_cast<uint8_t>(version);
    profile.SetTag(colorsync::MakeSignature("QRPt"), block);
  }
  return profile;
}

TEST_F(RoomLight, TheNameAProfileIsShownBy) {
  const std::string folder = world_->Folder();
  // Only a name of exactly six parts counts as dated: "Office-2019-01-02-10-30.icc" splits into
  // six and gives "Office", while two or seven parts fall back to the description. So does a file
  // that was never written, because its existence is checked first, and so does any call that asks
  // for the description alone.
  struct Case {
    const char* file;  // "" for a profile made in memory
    bool write, descriptionOnly;
    const char* name;
  } cases[] = {
      {"Office-2019-01-02-10-30.icc", true, false, "Office"},
      {"Office-2019.icc", true, false, "Office desk"},
      {"Office-2019-01-02-10-30.icc", true, true, "Office desk"},
      {"Gone-2019-01-02-10-30.icc", false, false, "Office desk"},
      {"", false, false, "Office desk"},
      {"a-b-c-d-e-f-g.icc", true, false, "Office desk"},
  };
  for (const Case& c : cases) {
    UtilityApp::NamedProfile named{NamedDisplayProfile("Office desk", 3), ""};
    if (*c.file) named.path = folder + "/" + c.file;
    if (c.write) {
      ASSERT_EQ(named.profile.WriteFile(named.path), colorsync::Status::kOk);
    }
    EXPECT_EQ(UtilityApp::GetNameFromDesc(&named, c.descriptionOnly), c.name) << c.file;
  }
  EXPECT_EQ(UtilityApp::GetNameFromDesc(nullptr, false), "");
  // A multi-localised description names the profile too.
  UtilityApp::NamedProfile v4{NamedDisplayProfile("x", -1), ""};
  const std::u16string text = u"Büro";
  // The text starts right after these 28 bytes, which is the offset the last one states. "Büro" is
  // four UTF-16 units, so the length is 8 bytes.
  std::vector<uint8_t> mluc = {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12,
                               'e', 'n', 'U', 'S', 0, 0, 0, static_cast<uint8_t>(text.size() * 2), 0, 0, 0, 28};
  for (char16_t unit : text) mluc.push_back(static_cast<uint8_t>(unit >> 8)), mluc.push_back(static_cast<uint8_t>(unit));
  v4.profile.SetTag(colorsync::MakeSignature("desc"), mluc);
  EXPECT_EQ(UtilityApp::GetNameFromDesc(&v4, false), "Büro");
  // A description whose count runs past its tag gives what is there.
  UtilityApp::NamedProfile broken{NamedDisplayProfile("x", -1), ""};
  // The count claims 256 characters, but only two follow; reading has to stop at the end of the
  // tag.
  broken.profile.SetTag(colorsync::MakeSignature("desc"), {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 1, 0, 'A', 'B'});
  EXPECT_EQ(UtilityApp::GetNameFromDesc(&broken, false), "AB");
  // A description of millions of characters, or of line breaks, names the
  // profile on one line of a few hundred characters.
  const std::string mark = "\xEF\xBF\xBD", ellipsis = "\xE2\x80\xA6";
  // The long text is 16,777,216 units and is cut to the bound with an ellipsis added. Line breaks,
  // and the direction marks that could reorder the text around the name, each become one
  // replacement character, so the name stays on one line and reads as written.
  const struct {
    std::u16string text;
    std::string name;
  } bounded[] = {
      {std::u16string(16u << 20, u'A'), std::string(colorsync::kMostNameCharacters, 'A') + ellipsis},
      {u"two\nlines\u2028end", "two" + mark + "lines" + mark + "end"},
      {u"\u202Eevil name\u2066", mark + "evil name" + mark},
  };
  for (const auto& b : bounded) {
    UtilityApp::NamedProfile named{NamedDisplayProfile("x", -1), ""};
    // Reuses the 28 leading bytes of the earlier tag and rewrites only the length, bytes 20 to 23,
    // high byte first: 33,554,432 bytes become 02 00 00 00.
    std::vector<uint8_t> tag(mluc.begin(), mluc.begin() + 28);
    const uint32_t bytes = static_cast<uint32_t>(b.text.size() * 2);
    for (int i = 0; i < 4; ++i) tag[20 + i] = static_cast<uint8_t>(bytes >> (24 - 8 * i));
    for (char16_t unit : b.text) tag.push_back(static_cast<uint8_t>(unit >> 8)), tag.push_back(static_cast<uint8_t>(unit));
    named.profile.SetTag(colorsync::MakeSignature("desc"), tag);
    EXPECT_EQ(UtilityApp::GetNameFromDesc(&named, false), b.name);
  }
  // A description that gives no name (an empty text, a count of 0, other
  // data, a record past the bound, a record of one byte): the file's name
  // without its extension, after the six parts' rule; the description alone
  // when only it is asked for; nothing for a profile of no file.
  const std::vector<uint8_t> nameless[] = {
      {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0},
      {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 'H', 'i', 0},
      {'X', 'Y', 'Z', ' ', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
      {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 'e', 'n', 'U', 'S', 0, 0, 0, 2, 0, 0x10, 0, 0, 0, 'A'},
      {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 'e', 'n', 'U', 'S', 0, 0, 0, 1, 0, 0, 0, 28, 0, 'A'},
  };
  for (const std::vector<uint8_t>& tag : nameless) {
    UtilityApp::NamedProfile named{NamedDisplayProfile("x", -1), folder + "/No name.icc"};
    named.profile.SetTag(colorsync::MakeSignature("desc"), tag);
    // Makes sure the description really gives nothing; otherwise the file-name checks below would
    // not test the fallback.
    ASSERT_EQ(UtilityApp::ProfileDescription(named.profile), "");
    ASSERT_EQ(named.profile.WriteFile(named.path), colorsync::Status::kOk);
    EXPECT_EQ(UtilityApp::GetNameFromDesc(&named, false), "No name");
    EXPECT_EQ(UtilityApp::GetNameFromDesc(&named, true), "");
    // The six-part rule comes before the description and before the plain file name, so "N" is
    // returned, not the whole name.
    named.path = folder + "/N-B-C-D-E-F.icc";
    ASSERT_EQ(named.profile.WriteFile(named.path), colorsync::Status::kOk);
    EXPECT_EQ(UtilityApp::GetNameFromDesc(&named, false), "N");
    named.path.clear();
    EXPECT_EQ(UtilityApp::GetNameFromDesc(&named, false), "");
  }
}

TEST(ProfileNames, TheRoomLightNamesOfASet) {
  struct Case {
    const char* name;
    bool result, low, med, high;
    const char* base;
  } cases[] = {
      {"Office_low", true, true, false, false, "Office"},   {"Office_HIGH", true, false, false, true, "Office"},
      {"Office_Med", true, false, true, false, "Office"},   {"_med", true, false, true, false, ""},
      {"Office_lowx", false, false, false, false, "kept"},  {"low", false, false, false, false, "kept"},
      {"Büro_high", true, false, false, true, "Büro"},      {"", false, false, false, false, "kept"},
  };
  for (const Case& c : cases) {
    // The flags start as true and the base as "kept", so the checks show both that the flags are
    // written for each name and that the base is left alone when the name belongs to no set.
    // "_med" counts with an empty base; "low" without the underscore does not.
    bool low = true, med = true, high = true;
    std::string base = "kept";
    EXPECT_EQ(UtilityApp::IsRLSProfileName(c.name, low, med, high, base), c.result) << c.name;
    EXPECT_EQ(std::make_tuple(low, med, high), std::make_tuple(c.low, c.med, c.high)) << c.name;
    EXPECT_EQ(base, c.base) << c.name;
  }
}

// The profile as the calibration library's target object reads it: header
// version 2 or more, the private block, and the three tone curves.
TEST_F(RoomLight, WhetherADisplaysProfileIsAnOlderOneOfThisSystem) {
  const uint32_t id = Id(displays_[0]);
  const std::string folder = ProfileFolder();
  // No member is saved by the calibration library in this test, so the folder has to be made
  // before the first file is written.
  std::filesystem::create_directories(folder);
  // A curve of one entry: gamma 2.2 in 8.8 fixed point.
  const std::vector<uint8_t> curve = {'c', 'u', 'r', 'v', 0, 0, 0, 0, 0, 0, 0, 1, 0x02, 0x33};
  // A result of -1 needs a file that reads and a version of at most 2. A readable profile without
  // a private block counts as older too. Missing tone curves or an ICC version 1 header make the
  // reading fail, and then the answer is 0 whatever the block says.
  struct Case {
    const char* what;
    int version;  // −1: no private block
    bool curves;
    uint32_t iccVersion;
    int64_t result;
  } cases[] = {
      {"none", -1, true, 0x02400000, -1}, {"v0", 0, true, 0x02400000, -1},
      {"v1", 1, true, 0x02400000, -1},    {"v2", 2, true, 0x02400000, -1},
      {"v3", 3, true, 0x02400000, 0},     {"v1 without tone curves", 1, false, 0x02400000, 0},
      {"none without tone curves", -1, false, 0x04300000, 0},
      {"v1 of an ICC version 1 header", 1, true, 0x01000000, 0},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "/" + c.what + ".icc";
    colorsync::Profile profile = NamedDisplayProfile(c.what, c.version);
    // The header is changed in a copy and has to be set again to take effect.
    colorsync::Header header = profile.header();
    header.profileVersion = c.iccVersion;
    profile.SetHeader(header);
    if (c.curves)
      for (const colorsync::Signature tag :
           {colorsync::MakeSignature("rTRC"), colorsync::MakeSignature("gTRC"), colorsync::MakeSignature("bTRC")})
        profile.SetTag(tag, curve);
    ASSERT_EQ(profile.WriteFile(path), colorsync::Status::kOk) << c.what;
    // The display accepts even the profiles the target object cannot read, so a 0 in those cases
    // comes from the reading and not from a missing assignment.
    ASSERT_TRUE(quadrel::SetProfile(id, path)) << c.what;
    EXPECT_EQ(UtilityApp::IsMorvaleenProfile(displays_[0]), c.result) << c.what;
  }
  // The assigned file cut short afterwards does not read.
  const std::string path = folder + "/v1.icc";
  // Assigned while still whole, then overwritten in place, so the display goes on pointing at the
  // damaged file. The 100 bytes kept are fewer than an ICC header's 128.
  ASSERT_TRUE(quadrel::SetProfile(id, path));
  const std::vector<uint8_t> bytes = NamedDisplayProfile("v1", 1).Serialize();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), 100);
  EXPECT_EQ(UtilityApp::IsMorvaleenProfile(displays_[0]), 0);
  // A nil display has no profile path to ask for and gives 0 as well.
  EXPECT_EQ(UtilityApp::IsMorvaleenProfile(plugins::Lumtra()), 0);
}

}  // namespace
