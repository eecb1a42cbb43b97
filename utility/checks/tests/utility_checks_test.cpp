// The recalibration reminder, the certification check and the status
// explanation on virtual displays with their records and profiles in the
// sandbox's folders, on the driven clock in a fixed time zone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/T3U_Prefs.h"
#include "quadrel/quadrel.h"
#include "test_world/lock_holder.h"
#include "test_world/world.h"
#include "utility/AlertDialog.h"
#include "utility/ButtonPushTimer.h"
#include "utility/CertificationTimer.h"
#include "utility/RecalReminderTimer.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace {

namespace G = utility::Globals;
namespace T = fw::testing;
using utility::CertificationTimer;
using utility::RecalReminderTimer;
using utility::UtilityApp;

// fw::AllowEventsFor counts in ticks, so every duration in seconds is multiplied by this.
constexpr int64_t kTicksPerSecond = 60;
constexpr int64_t kDay = 86400;
// The 66 years from 1904 to 1970 hold 17 leap days: 24107 days of 86400 seconds.
constexpr int64_t k1904To1970 = 2082844800;

// `count` displays side by side, "Desk 1" ... ; with `reversed` the same
// displays (the same EDIDs) listed and numbered the other way round.
std::string Displays(int count, bool reversed = false) {
  std::string json = R"({"displays": [)";
  for (int i = 0; i < count; ++i) {
    // Only the identity turns round, not the place: with two displays reversed, the first entry
    // keeps id 1 and connector SIM-1 but carries serial 3002 and the name "Desk 2".
    const int n = reversed ? count - i : i + 1;
    if (i) json += ",";
    json += R"({"id": )" + std::to_string(i + 1) + R"(, "connector": "SIM-)" + std::to_string(i + 1) +
            R"(", "bounds": {"x": )" + std::to_string(i * 1920) +
            R"(, "y": 0, "width": 1920, "height": 1080}, "capacity": 256, "edid": {"vendor": "TVR", "product": 4097, "serial": )" +
            std::to_string(3000 + n) + R"(, "name": "Desk )" + std::to_string(n) + R"("}})";
  }
  return json + "]}";
}

// A local date and time `seconds` (since 1904, local time) in SQL form.
std::string LocalText(int64_t seconds) {
  // The seconds already are local wall-clock time, so they are broken down with gmtime_r;
  // localtime_r would apply the zone's offset a second time.
  const time_t wall = static_cast<time_t>(seconds - k1904To1970);
  std::tm broken{};
  gmtime_r(&wall, &broken);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken);
  return text;
}
int64_t Now1904() { return fw::SecondsSince1904(fw::Now()); }
// Fractions of a day are allowed and cut to whole seconds: Ago(10.5) lies 907200 seconds back.
std::string Ago(double days) { return LocalText(Now1904() - static_cast<int64_t>(days * kDay)); }

// Timers that fall due within the span fire on the way, so a single call can cover many passes.
void Advance(int64_t seconds) { fw::AllowEventsFor(seconds * kTicksPerSecond); }

// XDG_DATA_HOME must be set by the time this is called, because a std::string cannot be built from
// a null pointer.
std::string ProfileFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/icc"; }

// A display profile with a private block of `version` made to `target`
// (none for a negative version), its header of `iccVersion` and with tone
// curves (`curves`), which the calibration library's target object needs to
// read it.
std::string WriteProfile(const std::string& name, int version, const std::string& target,
                         uint32_t iccVersion = 0x02400000, bool curves = true) {
  colorsync::Profile profile;
  colorsync::Header header;
  // The major version sits in the top byte and the minor one in the next half byte: 0x02400000 is
  // ICC 2.4 and 0x01000000 is 1.0.
  header.profileVersion = iccVersion;
  header.profileClass = colorsync::kDisplayClass;
  header.dataColorSpace = colorsync::MakeSignature("RGB ");
  header.connectionSpace = colorsync::MakeSignature("XYZ ");
  header.fileSignature = colorsync::kFileSignature;
  profile.SetHeader(header);
  std::vector<uint8_t> vcgt = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 2};
  for (int channel = 0; channel < 3; ++channel) vcgt.insert(vcgt.end(), {0x00, 0x00, 0xFF, 0xFF});
  profile.SetTag(colorsync::kVideoCardGammaTag, vcgt);
  if (curves) {
    // One entry: gamma 2.2 in 8.8 fixed point.
    const std::vector<uint8_t> curve = {'c', 'u', 'r', 'v', 0, 0, 0, 0, 0, 0, 0, 1, 0x02, 0x33};
    for (const colorsync::Signature tag :
         {colorsync::MakeSignature("rTRC"), colorsync::MakeSignature("gTRC"), colorsync::MakeSignature("bTRC")})
      profile.SetTag(tag, curve);
  }
  // A negative version leaves the tag out altogether, which differs from version 0, where a block
  // is written.
  if (version >= 0) {
    std::vector<uint8_t> block(8152, 0);
    block[0] = 'Q', block[1] = 'R', block[2] = 'P', block[3] = 't';
    // The version is stored in a single byte, so only values up to 255 come through unchanged.
    block[11] = static_cast<uint8_t>(version);
    // The block was zero-filled, so the bytes after the name stay zero. The name has to fit the
    // 784 bytes between offset 7368 and the end at 8152.
    std::copy(target.begin(), target.end(), block.begin() + 7368);
    profile.SetTag(colorsync::MakeSignature("QRPt"), block);
  }
  std::filesystem::create_directories(ProfileFolder());
  const std::string path = ProfileFolder() + "/" + name + ".icc";
  EXPECT_EQ(profile.WriteFile(path), colorsync::Status::kOk);
  return path;
}

// The next alert is answered with OK; its text goes to `shown`.
void AnswerAlert(std::vector<std::string>& shown) {
  // One queued step answers one alert, so it has to be queued before the call that opens the
  // alert. The step keeps a reference to `shown`, which therefore must outlive it, and the cast to
  // a reference throws if another kind of window comes up.
  T::QueueModalStep([&shown](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    shown.push_back(alert.AlertText.Text());
    T::Click(alert.OKButton);
  });
}

// Base of all the fixtures here: a fresh world, preferences object and UtilityApp for each test,
// with the driven clock that Advance moves. Derived fixtures choose the displays and the zone
// through the constructor and fill in the records in their own SetUp.
class Checks : public ::testing::Test {
 protected:
  explicit Checks(std::string description = Displays(2), const char* zone = "UTC")
      : description_(std::move(description)), zone_(zone) {}

  void SetUp() override {
    // Set before the world and the app are built, so that every local date made or read from here
    // on uses this zone; tzset makes the C library take it over.
    setenv("TZ", zone_, 1);
    tzset();
    world_.emplace(test_world::Options{.description = description_, .drivenClock = true, .plugins = true,
                                       .tracker = true, .records = true});
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    G::gSemaphore = std::make_unique<fw::Semaphore>();
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName,
                                                        "checks-test.plist");
    app_.emplace();
    // Quit requests are collected instead of being carried out, so a test can check that none was
    // made.
    app_->fQuitter = [this](int code) { quits_.push_back(code); };
    app_->fPSN = static_cast<int64_t>(getpid());
    // Every test therefore begins with cold displays; one that wants the warm-up over advances the
    // clock by 1800 seconds first.
    app_->fStartTime = fw::Now();
    SetRunningApp(&*app_);
    app_->SetMainAppName();
    // The database is filed under gMainAppName, so it can only be written after SetMainAppName has
    // run.
    DisplayInfo::WriteDatabase("Morvaleen", G::gMainAppName);
    Bind();
  }
  void TearDown() override {
    // A step left in the queue means that an alert the test prepared for never appeared, which
    // fails the test here.
    EXPECT_EQ(T::DropModalSteps(), 0u);
    if (fw::Application* app = fw::Application::Current()) app->ShowAll();
    // The running app is unset before the object goes away, and the tracker and the preferences
    // are released while the world they were made in still exists.
    SetRunningApp(nullptr);
    app_.reset();
    ::Globals::gGammaTracker = {};
    ::Globals::gT3U_Prefs.reset();
    G::gSemaphore.reset();
    world_.reset();
    // The environment belongs to the whole process, so the zone is put back before the next test
    // runs.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // The display objects of the list, in list order.
  void Bind() {
    // Indexes into `displays_` are positions in the tracker's list. After the list changes this
    // must run again, and the same index may then mean another display.
    displays_.clear();
    for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = ::Globals::gGammaTracker.GetNextGammaObject(d))
      displays_.push_back(d);
  }
  // A record value, written where the utility reads the records.
  void Record(size_t display, const std::string& key, const std::string& value) {
    // The value is set on the object and then written out, because a pass updates the display
    // objects before it looks at them.
    DisplayInfo::SetValue(displays_[display], key, value);
    DisplayInfo::WriteRecord("Morvaleen", G::gMainAppName, displays_[display]);
  }
  std::string Name(size_t display) const { return DisplayInfo::GetValue(displays_[display], "DisplayNameUser", ""); }
  void Pref(const std::string& key, const std::string& value) { ::Globals::gT3U_Prefs->SetValue(key, value, true); }

  std::string description_;
  const char* zone_;
  // Declared before the app, so the world is destroyed after it even if TearDown did not get that
  // far.
  std::optional<test_world::World> world_;
  std::optional<UtilityApp> app_;
  std::vector<plugins::Lumtra> displays_;
  std::vector<int> quits_;
};

// --- the recalibration reminder -----------------------------------------------------------

class Reminder : public Checks {
 protected:
  using Checks::Checks;
  void SetUp() override {
    Checks::SetUp();
    // Only the first display takes part at the outset; tests that need more of them switch the
    // others on.
    for (size_t i = 0; i < displays_.size(); ++i) Record(i, "UseThisDisplay", i == 0 ? "1" : "0");
    timer_ = std::make_unique<RecalReminderTimer>();
  }
  // The expected text of one display: its name line, a single finding and the empty line that
  // closes the block.
  std::string Block(size_t display, const std::string& line) const {
    return "** " + Name(display) + " ** \n* " + line + "\n\n";
  }
  std::string Warning(size_t display) const {
    return UtilityStrings::kWarningRecalPeriod() + " (" + Name(display) + ")";
  }
  std::unique_ptr<RecalReminderTimer> timer_;
};

// The cases sit around the limit of one whole day. 30 days back leaves 0 and 29 days and one hour
// leaves 23 hours, both due; 29 days back leaves exactly 1 and is not. That exact case needs the
// driven clock to stand still between building the table and running the pass.
TEST_F(Reminder, TheDaysLeftTheBlockTheIconAndTheAlert) {
  struct Case {
    std::string lastCalibrated;
    const char* recalDays;
    std::string line;  // "" for no block
    bool due;
  } cases[] = {
      {Ago(31), "30", UtilityStrings::kWarningRecalPeriod(), true},
      {Ago(30), "30", UtilityStrings::kWarningRecalPeriod(), true},
      {Ago(29 + 1.0 / 24), "30", UtilityStrings::kWarningRecalPeriod(), true},
      {Ago(29), "30", "1 " + UtilityStrings::IDS_DaysToGo(), false},
      {Ago(10.5), "30", "19 " + UtilityStrings::IDS_DaysToGo(), false},
      {"", "30", UtilityStrings::IDS_NeverCalibrated(), false},
      {"-1", "30", UtilityStrings::IDS_NeverCalibrated(), false},
      {"not a date", "30", UtilityStrings::IDS_NeverCalibrated(), false},
      {Ago(31), "0", "", false},
  };
  for (const Case& c : cases) {
    Record(0, "LastCalibrated", c.lastCalibrated);
    Pref("RecalDays", c.recalDays);
    // Without this the second due case would fall within a day of the first warning and stay
    // silent.
    timer_->fLastAlertTime.clear();
    std::vector<std::string> shown;
    // A step is queued only where an alert is expected; in the other cases it would be left over
    // and trip the check in TearDown.
    if (c.due) AnswerAlert(shown);
    timer_->RecalReminderTimerEvent(false);
    EXPECT_EQ(app_->fStatusCalibration, c.line.empty() ? "" : Block(0, c.line)) << c.lastCalibrated;
    EXPECT_EQ(app_->fMenuIconRecal, c.due ? 2 : 0) << c.lastCalibrated;
    EXPECT_EQ(shown, c.due ? std::vector<std::string>{Warning(0)} : std::vector<std::string>{}) << c.lastCalibrated;
    EXPECT_EQ(timer_->fLastAlertTime.size(), c.due ? 1u : 0u);
  }
  // A pass without restart leaves the timer alone.
  EXPECT_EQ(timer_->Mode(), fw::Timer::kModeOff);
}

TEST_F(Reminder, EventsRunBetweenTheDisplaysOfAPass) {
  Record(1, "UseThisDisplay", "1");
  Record(0, "LastCalibrated", Ago(3.5));
  Record(1, "LastCalibrated", Ago(5.5));
  Pref("RecalDays", "30");
  // A call waiting when the pass begins runs after the first display's
  // block, before the second's.
  std::vector<std::string> seen;
  fw::CallLater(0, [&] { seen.push_back(app_->fStatusCalibration); });
  // Each display's turn ends with fw::DoEvents, so the waiting call runs when only the first block
  // is there. The counts are cut down: 26.5 days left give 26, and 24.5 give 24.
  timer_->RecalReminderTimerEvent(false);
  EXPECT_EQ(seen, std::vector<std::string>{Block(0, "26 " + UtilityStrings::IDS_DaysToGo())});
  EXPECT_EQ(app_->fStatusCalibration,
            Block(0, "26 " + UtilityStrings::IDS_DaysToGo()) + Block(1, "24 " + UtilityStrings::IDS_DaysToGo()));
}

TEST_F(Reminder, TheAlertClosesItselfAndComesAgainADayLaterOnly) {
  app_->fTimerDialogButtonPush = std::make_unique<utility::ButtonPushTimer>();
  Pref("DismissDialogs", "5");
  Record(0, "LastCalibrated", Ago(40));
  bool upBefore = false, goneAfter = false;
  T::QueueModalStep([&](fw::Window& w) {
    // The dismissal is set to 5 seconds, or 300 ticks. The window is looked at after 294 ticks and
    // again after 306, just before and just after that moment.
    fw::AllowEventsFor(5 * kTicksPerSecond - 6);
    upBefore = w.Visible();
    fw::AllowEventsFor(12);
    goneAfter = !w.Visible();
    // Keeps the test from hanging in the modal loop if the alert has not closed by itself; the
    // expectation below then reports it.
    if (!goneAfter) T::Click(static_cast<utility::AlertDialog&>(w).OKButton);
  });
  timer_->Start(40000);
  Advance(41);
  EXPECT_TRUE(upBefore);
  EXPECT_TRUE(goneAfter);
  // Overdue: every minute again, without a second alert the same day.
  EXPECT_EQ(timer_->Period(), 60000);
  EXPECT_EQ(timer_->Mode(), fw::Timer::kModeSingle);
  // The passes go on every minute, but 23 hours stay below the 86400 seconds between warnings. No
  // answer is queued, since no alert may come up.
  Advance(23 * 3600);
  EXPECT_EQ(T::DropModalSteps(), 0u);
  EXPECT_EQ(app_->fMenuIconRecal, 2);
  std::vector<std::string> shown;
  AnswerAlert(shown);
  // Together with the 23 hours this makes 86460 seconds, just enough for one of the minute passes
  // to find the day exceeded.
  Advance(3600 + 60);
  EXPECT_EQ(shown, std::vector<std::string>{Warning(0)});
  // Recalibrated: the next pass clears the warning and the timer goes back
  // to its hours.
  Record(0, "LastCalibrated", Ago(0));
  // The timer still runs at the overdue pace of 60 seconds, so 61 are sure to contain a pass that
  // sees the new date.
  Advance(61);
  // A minute of the 30 days has gone: 29 whole days are left.
  EXPECT_EQ(app_->fStatusCalibration, Block(0, "29 " + UtilityStrings::IDS_DaysToGo()));
  EXPECT_EQ(app_->fMenuIconRecal, 0);
  EXPECT_TRUE(timer_->fLastAlertTime.empty());
  EXPECT_EQ(timer_->Period(), 3600 * 1000);
  // "CheckRecalibration" 0 stops the reminder.
  Pref("CheckRecalibration", "0");
  // An explicit delay does not override the preference: with 0 hours the timer is stopped,
  // whatever delay is passed.
  timer_->Start(40000);
  EXPECT_EQ(timer_->Mode(), fw::Timer::kModeOff);
}

TEST_F(Reminder, TheWarningStateFollowsTheDisplayWhenTheListIsReordered) {
  Record(1, "UseThisDisplay", "1");
  Record(0, "LastCalibrated", Ago(40));
  Record(1, "LastCalibrated", Ago(5));
  const std::string first = displays_[0].GetDeviceUUIDString();
  std::vector<std::string> shown;
  AnswerAlert(shown);
  timer_->RecalReminderTimerEvent(false);
  EXPECT_EQ(shown, std::vector<std::string>{Warning(0)});

  // The same two displays come back in the opposite order. The one warned above now has index 1
  // and is recognised by its UUID, which the assertion below confirms.
  world_->UseDescription(Displays(2, true));
  app_->SetMainAppName();
  Bind();
  ASSERT_EQ(displays_[1].GetDeviceUUIDString(), first);
  for (size_t i = 0; i < 2; ++i) {
    Record(i, "UseThisDisplay", "1");
    // Both are now 10 days overdue, so the only thing that can tell them apart is the warning
    // entry kept under the UUID.
    Record(i, "LastCalibrated", Ago(40));
  }
  shown.clear();
  AnswerAlert(shown);
  timer_->RecalReminderTimerEvent(false);
  // Only the display never warned is warned now.
  EXPECT_EQ(shown, std::vector<std::string>{Warning(0)});
  EXPECT_NE(displays_[0].GetDeviceUUIDString(), first);
  // The earlier entry was kept and the new one added beside it.
  EXPECT_EQ(timer_->fLastAlertTime.size(), 2u);
}

class ManyDisplays : public Reminder {
 protected:
  ManyDisplays() : Reminder(Displays(17)) {}
};

TEST_F(ManyDisplays, SeventeenDisplaysEachGetTheirAlert) {
  ASSERT_EQ(displays_.size(), 17u);
  std::vector<std::string> shown, expected;
  for (size_t i = 0; i < displays_.size(); ++i) {
    Record(i, "UseThisDisplay", "1");
    Record(i, "LastCalibrated", Ago(40));
    // One answer for each display; the steps are used up in order, so `shown` ends up in list
    // order and can be compared as a whole.
    AnswerAlert(shown);
  }
  for (size_t i = 0; i < displays_.size(); ++i) expected.push_back(Warning(i));
  timer_->RecalReminderTimerEvent(false);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(timer_->fLastAlertTime.size(), 17u);
  timer_->RecalReminderTimerEvent(false);  // within the day: no alert
  EXPECT_EQ(shown.size(), 17u);
}

// --- the certification check --------------------------------------------------------------

class Certification : public Checks {
 protected:
  using Checks::Checks;
  // Starts from a state in which the first display passes everything but the warm-up, so each test
  // has to spoil only what it examines. The other displays are calibrated but not marked and must
  // not show up in the text.
  void SetUp() override {
    Checks::SetUp();
    for (size_t i = 0; i < displays_.size(); ++i) {
      Record(i, "UseThisDisplay", "1");
      Record(i, "CertifyThisDisplay", i == 0 ? "1" : "0");
      Record(i, "CertificationTarget", "Studio D65");
      Record(i, "LastVorpin", Ago(1));
      Record(i, "LastMandix", Ago(10));
    }
    // When this assertion fails, GoogleTest skips the test body, which would otherwise use a timer
    // that was never created.
    ASSERT_TRUE(quadrel::SetProfile(displays_[0].GetMonitorHandle(), WriteProfile("Certified", 5, "Studio D65")));
    timer_ = std::make_unique<CertificationTimer>();
  }
  std::string Block(const std::vector<std::string>& lines) const {
    std::string text = "** " + Name(0) + " ** \n";
    for (const std::string& line : lines) text += "* " + line + "\n";
    return text + "\n";
  }
  std::unique_ptr<CertificationTimer> timer_;
};

// The first pass comes at 50 seconds, with 1750 left, and reports 29 minutes; the second at 110,
// with 1690 left, reports 28. The pass at 1790 seconds still finds the displays cold, and the one
// at 1850 is the first with real results and returns to the hourly period.
TEST_F(Certification, WarmingUpThenTheRealResults) {
  timer_->Start(50000);
  Advance(51);
  EXPECT_EQ(app_->fStatusCertified,
            Block({UtilityStrings::IDS_CERTNotWarmedUp() + " [29 " + UtilityStrings::IDS_MinutesRemaining() + "]"}));
  EXPECT_EQ(app_->fMenuIconCertified, 2);
  EXPECT_EQ(timer_->Period(), 60000);
  Advance(60);
  EXPECT_NE(app_->fStatusCertified.find("[28 "), std::string::npos) << app_->fStatusCertified;
  Advance(1800);
  EXPECT_EQ(app_->fStatusCertified, Block({UtilityStrings::IDS_CERTPassedAllTests()}));
  EXPECT_EQ(app_->fMenuIconCertified, 0);
  EXPECT_EQ(timer_->Period(), 3600 * 1000);
  EXPECT_TRUE(quits_.empty());
}

TEST_F(Certification, EachFailingTestGivesItsLine) {
  // Exactly 1800 seconds count as warm, so no warm-up line mixes with the results below.
  Advance(1800);
  const std::string notCertified = UtilityStrings::IDS_CERTProfileNotFromCertifiedTarget();
  const std::string notMorvaleen = UtilityStrings::IDS_CERTNotAMorvaleenCreatedProfile();
  const std::string passed = UtilityStrings::IDS_CERTPassedAllTests();
  struct Case {
    const char* what;
    int version;  // −2: no profile file assigned that reads
    const char* target;
    bool withDates;
    std::vector<std::string> lines;
    uint32_t iccVersion = 0x02400000;
    bool curves = true;
  } cases[] = {
      {"other target", 5, "Office", true,
       {notCertified + " [" + UtilityStrings::IDS_Profile() + "=Office, " + UtilityStrings::IDS_Certified() +
        "=Studio D65]"}},
      {"letter case", 5, "STUDIO d65", true, {UtilityStrings::IDS_CERTPassedAllTests()}},
      {"old block", 2, "Studio D65", true, {UtilityStrings::IDS_CERTNotAMorvaleenCreatedProfile()}},
      {"no block", -1, "", true, {UtilityStrings::IDS_CERTNotAMorvaleenCreatedProfile()}},
      {"old block, other target", 2, "Office", true, {notMorvaleen}},
      // What the target object cannot open or read passes both profile tests.
      {"unreadable, no dates", -2, "", false,
       {UtilityStrings::IDS_CERTProfileHasNotBeenVorpin(), UtilityStrings::IDS_CERTProfileHasNotBeenMandix()}},
      {"old block of an ICC version 1 header", 1, "Office", true, {passed}, 0x01000000},
      {"old block without tone curves", 1, "Office", true, {passed}, 0x02400000, false},
  };
  for (const Case& c : cases) {
    // The file is named after the version alone, so cases with equal versions overwrite one
    // another's profile; each is written and assigned anew before its pass. Version −2 starts as a
    // good profile with block version 5 and is spoiled further down.
    const std::string path = WriteProfile(std::string("p") + std::to_string(c.version), c.version < -1 ? 5 : c.version,
                                          c.target, c.iccVersion, c.curves);
    ASSERT_TRUE(quadrel::SetProfile(displays_[0].GetMonitorHandle(), path));
    // Cut short after it was assigned: it no longer reads.
    if (c.version == -2) std::filesystem::resize_file(path, 100);
    Record(0, "LastVorpin", c.withDates ? Ago(1) : "");
    Record(0, "LastMandix", c.withDates ? Ago(10) : "");
    timer_->CertificationTimerEvent(false);
    EXPECT_EQ(app_->fStatusCertified, Block(c.lines)) << c.what;
    // Reads the first expected line, so no case may have an empty list; a display that passes has
    // the "passed" line.
    EXPECT_EQ(app_->fMenuIconCertified, c.lines[0] == UtilityStrings::IDS_CERTPassedAllTests() ? 0 : 2) << c.what;
  }
  EXPECT_EQ(timer_->Mode(), fw::Timer::kModeOff);
}

TEST_F(Certification, TheIntervalsInWholeDaysAndOnlyMarkedDisplays) {
  Advance(1800);
  // The first two cases are one second apart for the 7 days: 604800 seconds pass and 604801 fail.
  // The last one shows that a preference which is no number counts as 0 and switches the test off,
  // while an empty date is overdue.
  struct Case {
    std::string lastVorpin, lastMandix;
    const char *vorpinDays, *mandixDays;
    bool vorpinLine, mandixLine;
  } cases[] = {
      {Ago(7) , Ago(180), "7", "180", false, false},
      {LocalText(Now1904() - 7 * kDay - 1), Ago(181), "7", "180", true, true},
      {Ago(30), Ago(400), "0", "0", false, false},
      {Ago(30), "", "abc", "180", false, true},
  };
  for (const Case& c : cases) {
    Record(0, "LastVorpin", c.lastVorpin);
    Record(0, "LastMandix", c.lastMandix);
    Pref("CertifyVorpin", c.vorpinDays);
    Pref("CertifyMandix", c.mandixDays);
    std::vector<std::string> lines;
    if (c.vorpinLine) lines.push_back(UtilityStrings::IDS_CERTProfileHasNotBeenVorpin());
    if (c.mandixLine) lines.push_back(UtilityStrings::IDS_CERTProfileHasNotBeenMandix());
    if (lines.empty()) lines.push_back(UtilityStrings::IDS_CERTPassedAllTests());
    timer_->CertificationTimerEvent(false);
    EXPECT_EQ(app_->fStatusCertified, Block(lines)) << c.lastVorpin << " " << c.lastMandix;
  }
  // No display marked: no block, level 0, the hours' period even while warm-up.
  Record(0, "CertifyThisDisplay", "0");
  timer_->CertificationTimerEvent(true);
  EXPECT_EQ(app_->fStatusCertified, "");
  EXPECT_EQ(app_->fMenuIconCertified, 0);
  EXPECT_EQ(timer_->Period(), 3600 * 1000);
}

// Central European time: summer time from 2024-03-31 02:00.
class CertificationAcrossSummerTime : public Certification {
 protected:
  // In a POSIX zone string the sign is reversed, so CET-1 lies one hour ahead of UTC. The rules
  // name the last Sunday of March and, at 3 o'clock, the last Sunday of October.
  CertificationAcrossSummerTime() : Certification(Displays(2), "CET-1CEST,M3.5.0,M10.5.0/3") {}
};

TEST_F(CertificationAcrossSummerTime, DaysAreCountedInLocalWallClockSeconds) {
  Pref("CertifyVorpin", "7");
  // Seen on the wall clock, the three cases lie 604799, 604800 and 604801 seconds after this
  // moment, so only the last is overdue. In elapsed time the middle one is just 601200 seconds,
  // because the clocks went forward in between.
  Record(0, "LastVorpin", "2024-03-30 10:00:00");
  struct Case {
    const char* now;  // local
    bool overdue;
  } cases[] = {{"2024-04-06 09:59:59", false}, {"2024-04-06 10:00:00", false}, {"2024-04-06 10:00:01", true}};
  for (const Case& c : cases) {
    fw::Date now;
    ASSERT_TRUE(fw::ParseSQLDateTime(c.now, now));
    // The date is parsed in the local zone first, and the clock is then set to that instant, so
    // now reads as the wall-clock time in the table.
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, now.secondsSince1970));
    app_->fStartTime = fw::Date{now.secondsSince1970 - 3600};
    EXPECT_EQ(CertificationTimer::HasBeenVorpin(displays_[0]), c.overdue ? -1 : 0) << c.now;
  }
  // Only 6 days and 23 hours of real time lie between the last two.
}

// --- the status explanation ----------------------------------------------------------------

class Explanation : public Checks {
 protected:
  void SetUp() override {
    Checks::SetUp();
    // StatusExplanation only asks whether a main application is set, so any existing folder will
    // do.
    G::gMainApp = fw::FolderItem(world_->Folder());
  }
  void TearDown() override {
    // Cleared first, as it refers to a folder of the world that the base class takes down.
    G::gMainApp.reset();
    Checks::TearDown();
  }
};

TEST_F(Explanation, TheSectionsInTheirOrder) {
  Advance(1800);
  for (size_t i = 0; i < displays_.size(); ++i) {
    // The second display is marked for certification but takes no part in calibration, so neither
    // section may mention it.
    Record(i, "UseThisDisplay", i == 0 ? "1" : "0");
    Record(i, "CertifyThisDisplay", "1");
    Record(i, "LastCalibrated", Ago(10.5));
  }
  app_->fTimerCertification = std::make_unique<CertificationTimer>();
  app_->fTimerRecalReminder = std::make_unique<RecalReminderTimer>();
  app_->fStatusAmbient = "Ambient text.\n\n";
  app_->fStatusLog = "1/1/24 9:00 AM - one\n";
  const std::string name = Name(0);
  // The display's profile is none the target object reads: it passes the
  // profile tests.
  const std::string expected =
      "Certification:  \n** " + name + " ** \n* " + UtilityStrings::IDS_CERTProfileHasNotBeenVorpin() + "\n* " +
      UtilityStrings::IDS_CERTProfileHasNotBeenMandix() +
      "\n\n" + "Calibration:  \n** " + name + " ** \n* 19 " + UtilityStrings::IDS_DaysToGo() + "\n\n" +
      "Room Light:  \nAmbient text.\n\n" + "Log Information:  \n1/1/24 9:00 AM - one\n";
  EXPECT_EQ(app_->StatusExplanation(), expected);
  // Shown with OK only; the checks were not re-armed.
  std::vector<std::string> shown;
  T::QueueModalStep([&](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    shown.push_back(alert.AlertText.Text());
    EXPECT_FALSE(alert.CancelButton.Visible());
    T::Click(alert.OKButton);
  });
  // The explanation is built a second time and must come out the same: each pass clears its own
  // section before filling it, so nothing piles up.
  app_->DoStatus();
  EXPECT_EQ(shown, std::vector<std::string>{expected});
  EXPECT_EQ(app_->fTimerCertification->Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(app_->fTimerRecalReminder->Mode(), fw::Timer::kModeOff);
}

TEST_F(Explanation, SuspendedNotFoundAndEmpty) {
  // No timers were created and every section is empty, which leaves only the all-is-well text.
  EXPECT_EQ(app_->StatusExplanation(), UtilityStrings::IDS_AllIsWell());
  app_->fStatusLog = "1/1/24 9:00 AM - one\n";
  EXPECT_EQ(app_->StatusExplanation(), "Log Information:  \n1/1/24 9:00 AM - one\n");
  G::gMainApp.reset();
  EXPECT_EQ(app_->StatusExplanation(), "Unable to find main application\n\nLog Information:  \n1/1/24 9:00 AM - one\n");
  // While this object holds the lock, the main program counts as running. The explanation then
  // ends after the suspended line, so the log text set above is left out; the lock lasts until the
  // end of the test.
  test_world::LockHolder main("Tavrel3");
  ASSERT_TRUE(main.Holds());
  EXPECT_EQ(app_->StatusExplanation(),
            "Unable to find main application\n\n" + UtilityStrings::IDS_UtilitySuspended() + "\n\n");
  G::gMainApp = fw::FolderItem(world_->Folder());
  EXPECT_EQ(app_->StatusExplanation(), UtilityStrings::IDS_UtilitySuspended() + "\n\n");
}

}  // namespace
