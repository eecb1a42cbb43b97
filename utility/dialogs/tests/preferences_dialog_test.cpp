// The utility's preferences dialog: what each control shows for a stored
// text and writes back, Cancel, OK and the close box, the jobs re-armed by
// OK on the driven clock, a key another process writes while the dialog is
// open, and the dialog's layout. The preference file is the utility's real
// one in the world's XDG folders; the dialog runs modally through
// UtilityApp::DoPrefs and queued steps that press its tabs and buttons.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/form_table.h"
#include "fw/screens.h"
#include "fw/timer.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/Preferences.h"
#include "prefs/T3U_Prefs.h"
#include "test_world/world.h"
#include "texts/STRs.h"
#include "utility/AmbientLightTimer.h"
#include "utility/CertificationTimer.h"
#include "utility/PreferencesDialog.h"
#include "utility/RecalReminderTimer.h"
#include "utility/UtilityApp.h"

namespace {

using utility::PreferencesDialog;
using utility::UtilityApp;
namespace T = fw::testing;

// Turns the jobs' delays into ticks of fw::Ticks(): 12 seconds are 720 ticks.
constexpr int64_t kTicksPerSecond = 60;

// The keys OK writes, whether or not the file held them before. Shown must know each of them: a
// key it does not recognise falls through to the start-up choice.
const std::vector<std::string> kTenKeys = {"DismissDialogs",     "NotificationsOnStartup", "MeasureAmbient",
                                           "LoadLookUpTables",   "CheckCertification",     "CertifyVorpin",
                                           "CertifyMandix",      "CheckRecalibration",     "RecalDays",
                                           "StartupDialogs"};

// Counts a timer's firings and keeps the tick of the first.
struct Firings : fw::ActionNotificationReceiver {
  int count = 0;
  int64_t firstTick = -1;
  void PerformAction() override {
    // The count is compared before it is raised, so only the first firing records its tick.
    // firstTick stays -1 if the timer never fires.
    if (count++ == 0) firstTick = fw::Ticks();
  }
};

// Inside this fixture and its tests the plain name Preferences means the fixture; the preference
// store has to be written ::Preferences.
class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
    SetRunningApp(&app_);
    // Quit requests are collected here instead of ending the test process, and TearDown expects
    // that there were none.
    app_.fQuitter = [this](int code) { quits_.push_back(code); };
    app_.fPSN = 1;
    app_.fTimerAmbientLight = std::make_unique<utility::AmbientLightTimer>();
    app_.fTimerCertification = std::make_unique<utility::CertificationTimer>();
    app_.fTimerRecalReminder = std::make_unique<utility::RecalReminderTimer>();
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName,
                                                        STRs::IDS_PrefsFileName());
  }
  // The windows are closed while the app is still registered as the running one; the shared store
  // is dropped after both.
  void TearDown() override {
    T::CloseAllWindows();
    SetRunningApp(nullptr);
    ::Globals::gT3U_Prefs.reset();
    EXPECT_TRUE(quits_.empty());
  }

  static fw::FolderItem File() { return UtilityApp::PreferencesFolder().Child(STRs::IDS_PrefsFileName()); }
  // Reads in binary mode so that two results can be compared byte for byte. A file that cannot be
  // opened gives an empty string.
  static std::string Bytes() {
    std::ifstream in(File().Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Replaces the file by one holding exactly these keys.
  static void WriteOnly(const std::map<std::string, std::string>& keys) {
    // Without the delete, keys stored earlier in the same test would survive, such as the ten that
    // a first OK has written.
    File().Delete();
    ::Preferences file(File());
    for (const auto& [key, value] : keys) file.SetValue(key, value, true);
  }
  // The text the file holds under the key ("" when it has none); only reads.
  static std::string Stored(const std::string& key) {
    ::Preferences file(File(), ::Preferences::DeferOpen{});
    // The store is new on each call, so the answer comes from the file and not from the store the
    // app keeps in Globals.
    return file.GetValue(key);
  }
  // Runs the dialog as the status menu's command does, `step` inside its
  // modal run.
  void Run(std::function<void(PreferencesDialog&)> step) {
    // The step is queued first because DoPrefs does not return until the modal run is over. Each
    // step therefore has to close the dialog itself, with OK, Cancel, a key or the close box. The
    // cast to a reference throws if the modal window is of another class.
    T::QueueModalStep([step](fw::Window& w) { step(dynamic_cast<PreferencesDialog&>(w)); });
    app_.DoPrefs();
    // A step still queued here would mean that the modal run never took it, and the checks inside
    // it would have been passed over in silence.
    EXPECT_EQ(T::DropModalSteps(), 0u);
    EXPECT_TRUE(T::TakeModalErrors().empty());
  }
  void PressOK() {
    Run([](PreferencesDialog& d) { T::Click(d.OKButton); });
  }

  // Declared ahead of app_, so the world is set up before the app is constructed and is torn down
  // after it.
  test_world::World world_{{.description = "one-display.json", .drivenClock = true}};
  UtilityApp app_;
  std::vector<int> quits_;
};

// What the dialog shows for a key: a pop-up's row, the selected start-up
// member's label, the box as "ticked" or "unticked".
std::string Shown(PreferencesDialog& d, const std::string& key) {
  // The map holds addresses inside the dialog it is given, so it is built anew for each call and
  // must not be kept beyond that dialog.
  const std::map<std::string, fw::PopupMenu*> popups = {
      {"DismissDialogs", &d.mDismissDialogs},         {"MeasureAmbient", &d.mAmbientPeriod},
      {"LoadLookUpTables", &d.mLUTLoadPeriod},        {"CheckCertification", &d.mCertificationPeriod},
      {"CertifyVorpin", &d.mCertifiedVorpin},         {"CertifyMandix", &d.mCertifiedMandix},
      {"CheckRecalibration", &d.mRecalibrationPeriod}, {"RecalDays", &d.mRecalibrationNotification}};
  if (auto it = popups.find(key); it != popups.end()) return it->second->Text();
  if (key == "NotificationsOnStartup") return d.ShowNotificationsBox.Value() ? "ticked" : "unticked";
  // In the order of the member indices, which is not the order of the labels' numbers: member 0
  // goes with StaticText17, 1 with StaticText15 and 2 with StaticText16.
  const fw::Label* labels[] = {&d.StaticText17, &d.StaticText15, &d.StaticText16};
  std::string selected;
  for (int i = 0; i < 3; ++i) {
    // Selected labels are joined, so two members selected at once would give "Never+Always" and
    // fail the comparison instead of passing for one of them. With none selected the result is
    // empty.
    if (d.StartupDialogs(i).Value()) selected += (selected.empty() ? "" : "+") + labels[i]->Text();
  }
  return selected;
}

// --- loading and storing -----------------------------------------------------------------

struct LoadStoreCase {
  // One round trip: name becomes the test's suffix and must be unique, text is what the file holds
  // under key beforehand, shown is what the dialog must display, and stored is what the file must
  // hold after OK.
  std::string name, key, text, shown, stored;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// A failure then names the key and its text instead of dumping the struct's bytes.
void PrintTo(const LoadStoreCase& c, std::ostream* os) { *os << c.key << " \"" << c.text << "\""; }

class PreferencesLoadStore : public Preferences, public ::testing::WithParamInterface<LoadStoreCase> {};

TEST_P(PreferencesLoadStore, TheStoredTextShowsAsItsRowAndOKWritesTheRowsValue) {
  const LoadStoreCase& c = GetParam();
  WriteOnly({{c.key, c.text}});
  std::string shown;
  // The displayed text is copied out inside the modal step, before the click on OK closes the
  // dialog, and compared afterwards.
  Run([&](PreferencesDialog& d) {
    shown = Shown(d, c.key);
    T::Click(d.OKButton);
  });
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(Stored(c.key), c.stored);
}

// A number between two rows takes the next row up, and OK writes that row's value: 45 seconds show
// as "1 Minute" and become 60. A number above the last row takes the last, so 100000 becomes
// 28800, which is 8 times 3600. Words and negative numbers give "Never" and 0. The unit depends on
// the key: 200 under CheckCertification is hours and goes up to 336, 14 days of 24 hours.
// LoadLookUpTables is rewritten although its tab is hidden, and the start-up text stored differs
// from the label shown.
INSTANTIATE_TEST_SUITE_P(
    Preferences, PreferencesLoadStore,
    ::testing::Values(LoadStoreCase{"DismissBetweenRows", "DismissDialogs", "45", "1 Minute", "60"},
                      LoadStoreCase{"DismissAboveTheLast", "DismissDialogs", "100000", "8 Hours", "28800"},
                      LoadStoreCase{"DismissFraction", "DismissDialogs", "29.9", "30 Seconds", "30"},
                      LoadStoreCase{"DismissExact", "DismissDialogs", "7200", "2 Hours", "7200"},
                      LoadStoreCase{"DismissWord", "DismissDialogs", "abc", "Never", "0"},
                      LoadStoreCase{"DismissNegative", "DismissDialogs", "-5", "Never", "0"},
                      LoadStoreCase{"ReminderBetweenRows", "RecalDays", "60", "6 Months", "180"},
                      LoadStoreCase{"ReminderExact", "RecalDays", "7", "1 Week", "7"},
                      LoadStoreCase{"FullCalibrationYear", "CertifyMandix", "365", "1 Year", "360"},
                      LoadStoreCase{"CheckWeeks", "CheckCertification", "200", "2 Weeks", "336"},
                      LoadStoreCase{"RoomLightNever", "MeasureAmbient", "0", "Never", "0"},
                      LoadStoreCase{"HiddenVideoCardPage", "LoadLookUpTables", "3", "5 Minutes", "5"},
                      LoadStoreCase{"StartupOther", "StartupDialogs", "xyz", "Only on error", "OnlyOnError"},
                      LoadStoreCase{"StartupNever", "StartupDialogs", "Never", "Never", "Never"},
                      LoadStoreCase{"NotificationsCapitals", "NotificationsOnStartup", "TRUE", "ticked", "True"},
                      LoadStoreCase{"NotificationsOther", "NotificationsOnStartup", "yes", "unticked", "False"}),
    [](const ::testing::TestParamInfo<LoadStoreCase>& info) { return info.param.name; });

TEST_F(Preferences, AFileWithoutTheKeysShowsAndWritesTheStoresDefaults) {
  // The foreign key gives a file that exists but holds none of the ten. Finding it again at the
  // end shows that OK sets its own keys and leaves the others in place.
  WriteOnly({{"Foreign", "kept"}});
  std::map<std::string, std::string> shown;
  Run([&](PreferencesDialog& d) {
    for (const std::string& key : kTenKeys) shown[key] = Shown(d, key);
    T::Click(d.OKButton);
  });
  const std::map<std::string, std::string> expectShown = {
      {"DismissDialogs", "30 Seconds"}, {"NotificationsOnStartup", "ticked"}, {"MeasureAmbient", "10 Minutes"},
      {"LoadLookUpTables", "1 Minute"}, {"CheckCertification", "1 Hour"},     {"CertifyVorpin", "1 Week"},
      {"CertifyMandix", "6 Months"},    {"CheckRecalibration", "1 Hour"},     {"RecalDays", "1 Month"},
      {"StartupDialogs", "Always"}};
  EXPECT_EQ(shown, expectShown);
  // The same "1" means different spans, as the rows above show: a minute for LoadLookUpTables, an
  // hour for the two checks. A month counts as 30 days, so "6 Months" is stored as 180.
  const std::map<std::string, std::string> expectStored = {
      {"DismissDialogs", "30"}, {"NotificationsOnStartup", "True"}, {"MeasureAmbient", "10"},
      {"LoadLookUpTables", "1"}, {"CheckCertification", "1"},       {"CertifyVorpin", "7"},
      {"CertifyMandix", "180"}, {"CheckRecalibration", "1"},        {"RecalDays", "30"},
      {"StartupDialogs", "Always"}};
  std::map<std::string, std::string> stored;
  for (const std::string& key : kTenKeys) stored[key] = Stored(key);
  EXPECT_EQ(stored, expectStored);
  EXPECT_EQ(Stored("Foreign"), "kept");
}

TEST_F(Preferences, ChosenRowsTickedBoxesAndClickedLabelsAreStoredAndShownAtTheNextOpening) {
  Run([](PreferencesDialog& d) {
    // Rows count from 0, which is "Never". Row 10 here is "2 Hours", stored as 7200 seconds.
    T::ChooseRow(d.mDismissDialogs, 10);
    T::Click(d.TabButton4);
    // Pages count from 0 and the hidden third tab keeps its place, so TabButton4 leads to page 3
    // and TabButton5 to page 4.
    EXPECT_EQ(d.PagePanel1.Value(), 3);
    T::ChooseRow(d.mCertifiedMandix, 2);
    T::Click(d.TabButton5);
    EXPECT_EQ(d.PagePanel1.Value(), 4);
    T::ChooseRow(d.mRecalibrationNotification, 4);
    T::Click(d.TabButton1);
    T::Click(d.ShowNotificationsText);  // the caption turns the box over
    EXPECT_FALSE(d.ShowNotificationsBox.Value());
    // The start-up page has no tab; its labels select their members.
    d.PagePanel1.SetValue(5);
    T::Click(d.StaticText17);
    EXPECT_TRUE(d.StartupDialogs(0).Value());
    // Member 1, "Always", was selected by default, so this checks that choosing one member clears
    // the other.
    EXPECT_FALSE(d.StartupDialogs(1).Value());
    T::Click(d.OKButton);
  });
  EXPECT_EQ(Stored("DismissDialogs"), "7200");
  EXPECT_EQ(Stored("CertifyMandix"), "7");
  EXPECT_EQ(Stored("RecalDays"), "180");
  EXPECT_EQ(Stored("NotificationsOnStartup"), "False");
  EXPECT_EQ(Stored("StartupDialogs"), "Never");
  // A second dialog has to take these values from the store, which shows that the written texts
  // lead back to the same rows. Escape closes it without writing.
  Run([](PreferencesDialog& d) {
    EXPECT_EQ(d.mDismissDialogs.Text(), "2 Hours");
    EXPECT_EQ(d.mCertifiedMandix.Text(), "1 Week");
    EXPECT_FALSE(d.ShowNotificationsBox.Value());
    EXPECT_TRUE(d.StartupDialogs(0).Value());
    T::PressKey(d, "\x1b");
  });
}

// The set's members are of the dialog's class; one made at run time is
// member 0 with the dialog's Open handler, which shows the stored choice.
TEST_F(Preferences, AStartupMemberMadeAtRunTimeIsMemberZeroWithTheDialogsHandlers) {
  WriteOnly({{"StartupDialogs", "Never"}});
  Run([](PreferencesDialog& d) {
    using Member = class PreferencesDialog::StartupDialogs;
    // The alias needs the word class because the dialog also has a member called StartupDialogs,
    // which hides the type in ordinary lookup.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Find<Member>("StartupDialogs", i), &d.StartupDialogs(i)) << i;
    auto& member = d.Add<Member>("StartupDialogs", 30, 30, 20, 20, d);
    EXPECT_EQ(member.Index(), 0);
    // Both handlers must be set before one is called below. A failed ASSERT leaves this lambda
    // only, so the Escape at its end is then not reached.
    ASSERT_TRUE(member.onOpening && member.onClosing);
    // Called by hand, the handler must select this member: the file holds "Never", and index 0
    // stands for that choice.
    member.onOpening();
    EXPECT_TRUE(member.Value());
    T::PressKey(d, "\x1b");
  });
}

// --- Cancel, OK and the close box ---------------------------------------------------------

TEST_F(Preferences, CancelAndEscapeLeaveTheFileByteIdenticalAndTouchNoJob) {
  // 45 is a text that OK would rewrite as 60, so even an OK with nothing changed would alter the
  // bytes. Both ways of cancelling are held against this one copy.
  WriteOnly({{"DismissDialogs", "45"}, {"MeasureAmbient", "5"}});
  // These texts and the icon value 2 are markers: OK would turn them into empty strings and 0, so
  // finding them unchanged shows that no job was reset.
  app_.fStatusAmbient = "ambient";
  app_.fStatusCertified = "certified";
  app_.fStatusCalibration = "calibration";
  app_.DoSetMenuIcon(2, 2, 2, 2);
  const std::string before = Bytes();
  Run([](PreferencesDialog& d) {
    T::ChooseRow(d.mDismissDialogs, 3);
    T::Click(d.TabButton2);
    T::ChooseRow(d.mAmbientPeriod, 0);
    T::Click(d.CancelButton);
  });
  // The first run drops changed rows through Cancel, this one leaves an untouched dialog through
  // Escape.
  Run([](PreferencesDialog& d) { T::PressKey(d, "\x1b"); });
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(app_.fTimerAmbientLight->Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(app_.fTimerCertification->Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(app_.fTimerRecalReminder->Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(app_.fStatusAmbient, "ambient");
  EXPECT_EQ(app_.fStatusCertified, "certified");
  EXPECT_EQ(app_.fStatusCalibration, "calibration");
  EXPECT_EQ(app_.fMenuIconAmbient, 2);
  EXPECT_EQ(app_.fMenuIconCertified, 2);
  EXPECT_EQ(app_.fMenuIconRecal, 2);
}

TEST_F(Preferences, ReturnAndTheCloseBoxStoreAsOKDoes) {
  WriteOnly({{"DismissDialogs", "45"}});
  Run([](PreferencesDialog& d) { T::PressKey(d, "\r"); });
  EXPECT_EQ(Stored("DismissDialogs"), "60");
  // Starts the file afresh, so the close box cannot pass on what Return stored just before. Only
  // two keys are given; the other eight must come from the defaults.
  WriteOnly({{"DismissDialogs", "100000"}, {"RecalDays", "60"}});
  app_.fStatusAmbient = "ambient";
  app_.DoSetMenuIcon(2, 2, 2, 2);
  Run([](PreferencesDialog& d) { T::CloseAsUser(d); });
  std::map<std::string, std::string> stored;
  for (const std::string& key : kTenKeys) stored[key] = Stored(key);
  EXPECT_EQ(stored["DismissDialogs"], "28800");
  EXPECT_EQ(stored["RecalDays"], "180");
  EXPECT_EQ(stored["StartupDialogs"], "Always");
  EXPECT_EQ(stored["NotificationsOnStartup"], "True");
  // The lookups above use operator[], which would add a misspelt key to the map, so the size of
  // ten also confirms their spelling.
  EXPECT_EQ(stored.size(), 10u);
  for (const auto& [key, value] : stored) EXPECT_FALSE(value.empty()) << key;
  EXPECT_EQ(app_.fTimerAmbientLight->Mode(), fw::Timer::kModeSingle);
  // Milliseconds: the room light job is due once, 16 seconds after the dialog has stored.
  EXPECT_EQ(app_.fTimerAmbientLight->Period(), 16000);
  EXPECT_EQ(app_.fStatusAmbient, "");
  EXPECT_EQ(app_.fMenuIconAmbient, 0);
  EXPECT_EQ(app_.fMenuIconLUT, 2);
}

// --- the jobs ---------------------------------------------------------------------------------

TEST_F(Preferences, OKRunsTheReminderTwelveTheCertificationFourteenAndTheRoomLightSixteenSecondsLater) {
  Firings ambient, certification, reminder;
  app_.fTimerAmbientLight->AddActionNotificationReceiver(&ambient);
  app_.fTimerCertification->AddActionNotificationReceiver(&certification);
  app_.fTimerRecalReminder->AddActionNotificationReceiver(&reminder);
  app_.fStatusAmbient = "ambient";
  app_.fStatusCertified = "certified";
  app_.fStatusCalibration = "calibration";
  // The look-up table icon gets 1 while the others get 2. OK must set those to 0 and leave this
  // one, so the 1 has to be there afterwards.
  app_.DoSetMenuIcon(2, 1, 2, 2);
  int64_t closedAt = 0;
  Run([&](PreferencesDialog& d) {
    T::Click(d.OKButton);
    // Taken straight after the click, inside the modal run, so that the delays are measured from
    // the moment OK re-armed the timers.
    closedAt = fw::Ticks();
  });
  EXPECT_EQ(app_.fStatusAmbient, "");
  EXPECT_EQ(app_.fStatusCertified, "");
  EXPECT_EQ(app_.fStatusCalibration, "");
  EXPECT_EQ(app_.fMenuIconAmbient, 0);
  EXPECT_EQ(app_.fMenuIconCertified, 0);
  EXPECT_EQ(app_.fMenuIconRecal, 0);
  EXPECT_EQ(app_.fMenuIconLUT, 1);  // kept
  struct Due {
    const char* job;
    Firings* firings;
    int64_t seconds;
  };
  // The jobs stand in the order they fall due, because the clock only moves forward: each round
  // ends about 6 ticks after its job's time, well ahead of the next one two seconds later.
  for (const Due& due : {Due{"reminder", &reminder, 12}, Due{"certification", &certification, 14},
                         Due{"room light", &ambient, 16}}) {
    // Stops 6 ticks short of the due time, where the job must not have run, then goes 12 ticks on.
    // For the reminder that is tick 714 and then tick 726 after closing, around the due tick 720.
    // Subtracting the present tick keeps small overruns from adding up over the rounds.
    fw::AllowEventsFor(closedAt + due.seconds * kTicksPerSecond - 6 - fw::Ticks());
    EXPECT_EQ(due.firings->count, 0) << due.job;
    fw::AllowEventsFor(12);
    EXPECT_EQ(due.firings->count, 1) << due.job;
    EXPECT_NEAR(due.firings->firstTick - closedAt, due.seconds * kTicksPerSecond, 2) << due.job;
  }
  // The receivers are locals of this test, while the timers belong to the fixture and live on, so
  // they must be taken off before the function returns.
  app_.fTimerAmbientLight->RemoveActionNotificationReceiver(&ambient);
  app_.fTimerCertification->RemoveActionNotificationReceiver(&certification);
  app_.fTimerRecalReminder->RemoveActionNotificationReceiver(&reminder);
}

TEST_F(Preferences, NeverStopsTheRoomLightAndTheChecksAndStillResetsTheirStatus) {
  // Both timers are running beforehand, so finding them off afterwards shows that OK stopped them
  // and not merely that nobody started them.
  app_.fTimerAmbientLight->Start(5000);
  app_.fTimerCertification->Start(5000);
  app_.fStatusAmbient = "ambient";
  app_.DoSetMenuIcon(2, -1, -1, 2);
  Run([](PreferencesDialog& d) {
    T::Click(d.TabButton2);
    T::ChooseRow(d.mAmbientPeriod, 0);
    T::Click(d.TabButton4);
    T::ChooseRow(d.mCertificationPeriod, 0);
    T::Click(d.OKButton);
  });
  EXPECT_EQ(Stored("MeasureAmbient"), "0");
  EXPECT_EQ(Stored("CheckCertification"), "0");
  EXPECT_EQ(app_.fTimerAmbientLight->Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(app_.fTimerCertification->Mode(), fw::Timer::kModeOff);
  // The recalibration check was not set to "Never" and keeps its default of one hour, so its timer
  // is armed as usual.
  EXPECT_EQ(app_.fTimerRecalReminder->Mode(), fw::Timer::kModeSingle);
  EXPECT_EQ(app_.fStatusAmbient, "");
  EXPECT_EQ(app_.fMenuIconAmbient, 0);
  EXPECT_EQ(app_.fMenuIconCertified, 0);
}

TEST_F(Preferences, WithoutAReminderTimerOKStillResetsTheReminderStatus) {
  // The app's pointer is now null, so OK has no timer to arm here but must still clear the
  // reminder's text and icon.
  app_.fTimerRecalReminder.reset();
  app_.fStatusCalibration = "calibration";
  app_.DoSetMenuIcon(-1, -1, 2, -1);
  PressOK();
  EXPECT_EQ(app_.fStatusCalibration, "");
  EXPECT_EQ(app_.fMenuIconRecal, 0);
}

// --- another program writing the shared file ---------------------------------------------

TEST_F(Preferences, AKeyAnotherProcessWritesWhileTheDialogIsOpenSurvivesOKUnlessItIsOneOfTheTen) {
  // The file has no RecalDays when the dialog opens, so the dialog shows the default, "1 Month".
  // That is why OK later replaces the child's 14 with 30.
  Run([&](PreferencesDialog& d) {
    const pid_t child = fork();
    if (child == 0) {
      // The other program: its own store on the same file.
      ::Preferences other(File(), ::Preferences::DeferOpen{});
      other.SetValue("WrittenMeanwhile", "by the child", true);
      other.SetValue("RecalDays", "14", true);
      // The child is a copy of the whole test process. Leaving through _exit keeps it from running
      // on into the dialog and the remaining tests, and from running exit handlers or flushing
      // buffers it shares with the parent.
      _exit(0);
    }
    // If fork fails, child is -1 and waitpid returns -1 as well, so the first check passes. The
    // starting value of -1 does not count as a normal exit and fails the second.
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Confirms that the child's key is in the file before OK is pressed; waiting for the child
    // first has fixed the order of the two writes.
    ASSERT_EQ(Stored("WrittenMeanwhile"), "by the child");
    T::Click(d.OKButton);
  });
  EXPECT_EQ(Stored("WrittenMeanwhile"), "by the child");
  // The dialog's own key is overwritten by what it showed.
  EXPECT_EQ(Stored("RecalDays"), "30");
}

// --- the layout ----------------------------------------------------------------------------

TEST_F(Preferences, BeforeItOpensTheDialogIsDarkWithGreyLabelsAndNothingChosen) {
  // The dialog is built but never shown, so its opening has not run. What is checked here is the
  // designed state, before stored values and the light colours are applied.
  auto d = std::make_shared<PreferencesDialog>();
  EXPECT_EQ(d->Title(), " ");
  EXPECT_TRUE(d->HasBackgroundColor());
  EXPECT_EQ(d->BackgroundColor().Light(), (fw::Color{47, 47, 47, 0}));
  EXPECT_EQ(d->StaticText7.TextColor(), std::optional<fw::Color>(fw::Color{154, 154, 154, 0}));
  EXPECT_FALSE(d->Visible());
  for (fw::PopupMenu* menu : {&d->mDismissDialogs, &d->mAmbientPeriod, &d->mLUTLoadPeriod,
                              &d->mCertificationPeriod, &d->mCertifiedVorpin, &d->mCertifiedMandix,
                              &d->mRecalibrationPeriod, &d->mRecalibrationNotification}) {
    EXPECT_EQ(menu->ListIndex(), 0) << menu->Name();
    EXPECT_EQ(menu->Text(), "Never") << menu->Name();
  }
  const std::vector<int> rows = {d->mDismissDialogs.RowCount(),      d->mAmbientPeriod.RowCount(),
                                 d->mLUTLoadPeriod.RowCount(),       d->mCertificationPeriod.RowCount(),
                                 d->mCertifiedVorpin.RowCount(),     d->mCertifiedMandix.RowCount(),
                                 d->mRecalibrationPeriod.RowCount(), d->mRecalibrationNotification.RowCount()};
  // In the order of the list above. The two check periods share a count of 14 and the two
  // certification ages a count of 9.
  EXPECT_EQ(rows, (std::vector<int>{13, 6, 6, 14, 9, 9, 14, 5}));
  EXPECT_EQ(d->mRecalibrationNotification.RowText(4), "6 Months");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(d->StartupDialogs(i).Value());
  EXPECT_FALSE(d->ShowNotificationsBox.Value());
  // The set has members 0 to 2, so 3 is the first index past its end.
  EXPECT_THROW(d->StartupDialogs(3), fw::OutOfBoundsException);
}

TEST_F(Preferences, TheTabOfThePageShownHasABoldCaption) {
  Run([](PreferencesDialog& d) {
    const std::vector<fw::PushButton*> tabs = {&d.TabButton1, &d.TabButton2, &d.TabButton4, &d.TabButton5};
    // Compares addresses, so the one tab given must be bold and each of the others must not be.
    auto expectShown = [&](const fw::PushButton* shown) {
      for (const fw::PushButton* tab : tabs) EXPECT_EQ(tab->Bold(), tab == shown) << tab->Caption();
    };
    expectShown(tabs[0]);  // the opening's page
    // Starts on a tab other than the one already showing, so each press really changes the page,
    // and comes back to the first at the end.
    for (fw::PushButton* pressed : {tabs[2], tabs[1], tabs[3], tabs[0]}) {
      T::Click(*pressed);
      expectShown(pressed);
    }
    T::Click(d.CancelButton);
  });
}

TEST_F(Preferences, TheOpenedDialogsTabsPageAreaAndButtonsStandWhereTheyShould) {
  Run([](PreferencesDialog& d) {
    EXPECT_EQ(d.Width(), 870);
    EXPECT_EQ(d.Height(), 300);
    EXPECT_EQ(d.Kind(), fw::WindowKind::MovableModal);
    EXPECT_TRUE(d.HasCloseButton());
    EXPECT_FALSE(d.Resizable());
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves open
    // the text that follows it.
    EXPECT_EQ(d.Title().rfind("TavrelUtility ", 0), 0u);
    const fw::Rect screen = fw::Screens().front().bounds;
    // Centred across the screen, but with only a quarter of the spare height above. On a screen of
    // 1920 by 1080 at the origin that gives left 525 and top 195.
    EXPECT_EQ(d.Left(), screen.left + (screen.width - 870) / 2);
    EXPECT_EQ(d.Top(), screen.top + (screen.height - 300) / 4);

    const fw::Rect page{17, 40, 835, 209};
    EXPECT_EQ(d.RoundRectangle1.Bounds(), page);
    EXPECT_EQ(d.PagePanel1.Bounds(), page);
    // The visible row, edge to edge with the one-point overlap, on the
    // page area's top edge, from its left edge.
    const std::vector<fw::PushButton*> row = {&d.TabButton1, &d.TabButton2, &d.TabButton4, &d.TabButton5};
    const std::vector<std::string> captions = {"General", "Room Light", "Certification", "Recalibration"};
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_TRUE(row[i]->Visible()) << captions[i];
      EXPECT_EQ(row[i]->Caption(), captions[i]);
      // Tabs are 140 wide but only 139 apart. The third, with i at 2, starts at 17 + 278 = 295,
      // and all have their top at 40 - 22 = 18 so that they end on the page's upper edge.
      EXPECT_EQ(row[i]->Bounds(), (fw::Rect{page.left + static_cast<int>(i) * 139, page.top - 22, 140, 22}))
          << captions[i];
    }
    EXPECT_FALSE(d.TabButton3.Visible());
    EXPECT_FALSE(d.TabButton6.Visible());

    EXPECT_EQ(d.OKButton.Width(), 88);
    EXPECT_EQ(d.OKButton.Height(), 20);
    EXPECT_EQ(d.CancelButton.Width(), 88);
    EXPECT_EQ(d.CancelButton.Height(), 20);
    // The page area ends at 17 + 835 = 852, and the OK button is aligned to that edge. Its top
    // must lie below the page's bottom at 249.
    EXPECT_EQ(d.OKButton.Bounds().Right(), page.Right());
    EXPECT_LT(d.CancelButton.Bounds().Right(), d.OKButton.Left());
    EXPECT_EQ(d.CancelButton.Top(), d.OKButton.Top());
    EXPECT_GT(d.OKButton.Top(), page.Bottom());
    EXPECT_LE(d.OKButton.Bounds().Bottom(), 300);
    EXPECT_TRUE(d.OKButton.Default());
    EXPECT_TRUE(d.CancelButton.Cancel());

    // Each pop-up, 154 wide, stands below its label, indented from it.
    const std::vector<std::pair<fw::Label*, fw::PopupMenu*>> pairs = {
        {&d.StaticText7, &d.mDismissDialogs},      {&d.StaticText3, &d.mAmbientPeriod},
        {&d.StaticText2, &d.mLUTLoadPeriod},       {&d.StaticText8, &d.mCertificationPeriod},
        {&d.StaticText6, &d.mCertifiedVorpin},     {&d.StaticText5, &d.mCertifiedMandix},
        {&d.StaticText1, &d.mRecalibrationPeriod}, {&d.StaticText9, &d.mRecalibrationNotification}};
    // The pairs come from different pages, yet their labels share one left edge, so the text does
    // not jump sideways when the page changes.
    for (const auto& [label, menu] : pairs) {
      EXPECT_EQ(menu->Width(), 154) << menu->Name();
      EXPECT_GE(menu->Top(), label->Bounds().Bottom()) << menu->Name();
      EXPECT_GT(menu->Left(), label->Left()) << menu->Name();
      EXPECT_EQ(label->Left(), d.StaticText7.Left()) << label->Name();
      EXPECT_LE(menu->Bounds().Bottom(), page.Bottom()) << menu->Name();
    }
    EXPECT_EQ(d.StaticText7.Width(), 415);
    EXPECT_EQ(d.ShowNotificationsBox.Top(), d.StaticText7.Top());
    EXPECT_GE(d.ShowNotificationsBox.Left(), d.StaticText7.Bounds().Right());
    EXPECT_EQ(d.ShowNotificationsText.Left(), d.ShowNotificationsBox.Bounds().Right() + 2);

    // Opened: the light background painted, the labels black.
    EXPECT_FALSE(d.HasBackgroundColor());
    // The background property is off by now, so this colour has to come from painting. The point
    // at 5, 290 lies outside the page area, to the left of it and below.
    EXPECT_EQ(T::PixelAt(d, 5, 290), ClassicColours::kBack);
    EXPECT_EQ(T::PixelAt(d, 400, 230), ClassicColours::kBack);  // inside the page area
    EXPECT_EQ(d.StaticText7.TextColor(), std::optional<fw::Color>(fw::Color{0, 0, 0, 0}));
    EXPECT_EQ(d.StaticText16.TextColor(), std::optional<fw::Color>(fw::Color{0, 0, 0, 0}));

    // The start-up page: the framed group in the rectangle colour, the
    // members from top to bottom "Never", "Always", "Only on error".
    d.PagePanel1.SetValue(5);
    EXPECT_EQ(d.WellRect11.Width(), 296);
    EXPECT_EQ(d.WellRect11.Height(), 93);
    // The page has to be switched first, or the group would not be drawn. The point is 16 in from
    // the right edge and halfway down, clear of the frame.
    EXPECT_EQ(T::PixelAt(d, d.WellRect11.Left() + 280, d.WellRect11.Top() + 46), ClassicColours::kRect);
    const fw::Label* labels[] = {&d.StaticText17, &d.StaticText15, &d.StaticText16};
    const char* texts[] = {"Never", "Always", "Only on error"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d.StartupDialogs(i).Index(), i);
      EXPECT_EQ(d.StartupDialogs(i).Name(), "StartupDialogs");
      EXPECT_EQ(labels[i]->Text(), texts[i]);
      EXPECT_EQ(labels[i]->Top(), d.StartupDialogs(i).Top());
      EXPECT_GT(labels[i]->Left(), d.StartupDialogs(i).Left());
      if (i > 0) {
        EXPECT_GT(d.StartupDialogs(i).Top(), d.StartupDialogs(i - 1).Top());
      }
      // Tests only the upper left corner of each member against the frame.
      EXPECT_TRUE(d.WellRect11.Bounds().Contains(d.StartupDialogs(i).Left(), d.StartupDialogs(i).Top()));
    }
    T::PressKey(d, "\x1b");
  });
}

TEST_F(Preferences, TheLogoFollowsTheCurrentPage) {
  Run([](PreferencesDialog& d) {
    // TabButton1 comes last so that the loop ends on page 0, which the checks after it rely on.
    for (fw::PushButton* tab : {&d.TabButton2, &d.TabButton4, &d.TabButton5, &d.TabButton1}) {
      T::Click(*tab);
      EXPECT_EQ(d.Logo.PanelIndex(), d.PagePanel1.Value()) << tab->Caption();
      EXPECT_TRUE(d.Logo.IsShown());
    }
    EXPECT_EQ(d.PagePanel1.Value(), 0);
    // Controls of a page that is not current must not count as shown, while those of the current
    // page must.
    EXPECT_FALSE(d.mAmbientPeriod.IsShown());
    EXPECT_TRUE(d.mDismissDialogs.IsShown());
    T::Click(d.CancelButton);
  });
}

// --- the form table --------------------------------------------------------------------

// The utility's form classes build themselves through their form steps, in
// their class's order (fw/form.h).
class EveryForm : public Preferences, public ::testing::WithParamInterface<fw::testing::FormCase> {};

TEST_P(EveryForm, BuildsThroughItsFormStepsInTheirOrder) {
  const fw::testing::FormCase& c = GetParam();
  // build returns the steps the form went through, and they must equal the expected list in
  // content and in order.
  EXPECT_EQ(c.build(), c.steps) << c.form;
}

// Another form class is covered by adding a row with its name and its expected steps. The name
// must differ from the others, since it goes into the test's name.
const fw::testing::FormCase kRows[] = {
    fw::testing::FormRow<PreferencesDialog>("PreferencesDialog", fw::testing::kLayoutAndControls),
};
INSTANTIATE_TEST_SUITE_P(Utility, EveryForm, ::testing::ValuesIn(kRows), fw::testing::RowName);

}  // namespace
