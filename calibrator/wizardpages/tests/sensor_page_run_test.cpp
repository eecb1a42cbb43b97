// Leaving the sensor placement page with Next: which runs the track starts
// (a stand-in answers for the measuring windows, a headless grey run
// measures where a calibration must exist, real windows are cancelled),
// the record stamps, the missed brightness target, the one-click save with
// its report to a local server, and the ways a run ends without
// completing. Offscreen, on the driven clock, with the application object
// running.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "classicmeasuring/ClassicMeasuringWindows.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "engine/CodeListTask.h"
#include "engine/HeadlessHost.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/http.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "online_test/LocalHTTPServer.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "reportlocal/ShareInfoLocal.h"
#include "settings/Settings.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "test_world/world.h"
#include "wizard_env.h"
#include "wizardframe/PageState.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/RegisterPages.h"

namespace {

namespace fs = std::filesystem;
using plugins::LumtraProperty;
using wizard_test::WizardTest;

constexpr int64_t kPageBefore = 18;
constexpr int64_t kGreySolver = 1;  // the tracker's grey calibration
constexpr const char* kGreyList = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33";

// Lets `seconds` pass on the driven clock, as a measuring run does.
void Pass(int64_t seconds) {
  const int64_t end = fw::Microseconds() + seconds * 1'000'000;
  while (fw::Microseconds() < end) fw::AllowEventsFor(60);
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The number of entries of a profile's red tone curve ('curv'): 1 for a
// single gamma value; 0 when the file has no such curve.
uint32_t RedCurveEntries(const std::string& icc) {
  if (icc.size() < 132) return 0;
  const uint32_t tags = BigEndian32(icc, 128);
  for (uint32_t i = 0; i < tags && 144 + 12 * i <= icc.size(); ++i) {
    const size_t entry = 132 + 12 * i;
    if (icc.compare(entry, 4, "rTRC") != 0) continue;
    const size_t at = BigEndian32(icc, entry + 4);
    if (at + 12 > icc.size() || icc.compare(at, 4, "curv") != 0) return 0;
    return BigEndian32(icc, at + 8);
  }
  return 0;
}

class SensorPageRun : public WizardTest {
 protected:
  bool Translations() const override { return true; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    mainApp_ = std::make_unique<App>();
    mainApp_->IndexBacklightPopupsInit();
    SetRunningShell(&shell_);
    Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "Preferences.xml");
    Globals::OpenSensor(3);
    Globals::gSensor.Initialize(0, 0);
    ASSERT_TRUE(Globals::gSensor.DeviceIsPresent());
    folder_ = world().Folder();
    // The display's record: an LCD with RGB gain controls.
    Globals::gGamma.Set(LumtraProperty::mHasRGBSliders, 1);
    Open();
    // Back on the wizard window goes back as the real window's does.
    wizard_->back.onAction = [this] { sheet().CurrentPage()->WP_Back(); };
    sheet().SetValue(kPageBefore);
    sheet().PushReturn(kPageBefore);
    sheet().SetValue(1);
    page_ = dynamic_cast<CAL_PlaceSensor*>(sheet().CurrentPage());
    ASSERT_NE(page_, nullptr);
    page_->OnSetActive();
  }
  void TearDown() override {
    CAL_PlaceSensor::startRun = nullptr;
    fw::testing::ProcessEvents();
    Globals::gT3U_Prefs.reset();
    SetRunningApp(&app_);
    mainApp_.reset();
    WizardTest::TearDown();
  }

  WizardSheet& sheet() { return wizard_->sheet; }
  const plugins::Lumtra& gamma() const { return Globals::gGamma; }

  // Stands in for the measuring windows: each run is recorded with its
  // arguments and answers `status`; `during` runs inside it (the time a
  // run takes, the white it reached).
  void StandIn(int64_t status = 1, std::function<void()> during = {}) {
    CAL_PlaceSensor::startRun = [this, status, during](const std::string& run, int64_t a, int64_t b) {
      runs_.push_back(run + " " + std::to_string(a) + " " + std::to_string(b));
      if (during) during();
      return status;
    };
  }
  // The next measuring window is cancelled by the user as it opens.
  void CancelWindow() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto* window = dynamic_cast<CoreSampleDialog*>(&w);
      ASSERT_NE(window, nullptr) << w.Title();
      windows_.push_back(w.Title());
      window->OnCancel();
    });
  }
  // Keeps the text of the next error window and closes it.
  void ExpectError() {
    test_world::AnswerErrorWindow([this](DisplayErrorDial& d) { errors_.push_back(d.msg.Text() + " | " + d.what.Text()); });
  }
  // Keeps the text of the next OK box and presses OK.
  void ExpectNotice() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      notices_.push_back(box.m_Message().Text());
      EXPECT_FALSE(box.m_Cancel().Visible());
      fw::testing::Click(box.m_OK());
    });
  }
  int Power(const std::string& kind) const { return static_cast<int>(world_->Entries(kind).size()); }
  void ExpectAwakeBalanced() const {
    EXPECT_GE(Power("keep-awake"), 1);
    EXPECT_EQ(Power("keep-awake"), Power("keep-awake-end"));
  }
  std::string RecordFile() const {
    const std::string folder = DisplayInfo::RecordFolder("Morvaleen", "Tavrel X2").Path();
    const std::vector<std::string> names = test_world::FileNames(folder);
    return names.empty() ? std::string() : folder + "/" + names[0];
  }
  std::string ProfileFolder() const { return folder_ + "/data/icc"; }
  std::string AssignedProfile() const {
    std::string path;
    gamma().GetProfilePath(path);
    return path;
  }
  // A one-click run that asks for no name, the record's proposal `name`.
  void OneClick(const std::string& name) {
    mainApp_->fTapwiseCalibrationDisplayName = "Tavrel Sim 24";
    mainApp_->fTapwiseCalibrationPromptForName = false;
    shell_.tapwise = true;
    shell_.promptForName = false;
    DisplayInfo::SetValue(gamma(), "ProfileName", name);
  }

  std::unique_ptr<App> mainApp_;
  CAL_PlaceSensor* page_ = nullptr;
  std::string folder_;
  std::vector<std::string> runs_, windows_, errors_, notices_;
};

// The local report server, the report service pointed at it.
class ReportServer {
 public:
  explicit ReportServer(const std::string& folder) {
    server_.Script("/shareinfo/", online_test::Answer{200, ""});
    std::ofstream(folder + "/settings.json") << R"({"reportService": ")" << server_.Base() << R"("})";
    settings::UseFile(folder + "/settings.json");
    fw::AllowPlainHTTP(server_.Base());
    ShareInfoLocal::Install();
    ShareInfo::Storage().mXmlFilename.clear();
  }
  ~ReportServer() {
    ShareInfo::CleanUpThreads();
    ShareInfo::SetLocalParts(nullptr);
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
  }
  size_t Posts() {
    fw::RunModalLoop([] {
      for (const auto& u : ShareInfo::Storage().mRunningUploads)
        if (u->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
    return server_.Requests().size();
  }

 private:
  online_test::LocalHTTPServer server_;
};

// ---------------------------------------------------------------- the normal track

TEST_F(SensorPageRun, ACalibrationPreCalibratesThenCalibratesAndLeavesTheProfileUnsaved) {
  ASSERT_EQ(gamma().Get(LumtraProperty::mHasRGBSliders), 1);
  ASSERT_EQ(gamma().GetTargetKelvin(), 6500);
  DisplayInfo::SetValue(gamma(), "FirstCal", "1");
  CAL_ProfileName::isProfileSaved[gamma().GetMonitorHandle()] = true;
  const std::vector<std::string> before = test_world::FileNames(ProfileFolder());
  StandIn();
  EXPECT_TRUE(page_->OnKillActive());
  EXPECT_EQ(runs_, (std::vector<std::string>{"PreCalibrate 0 0", "CalibrateOnly 1 0"}));
  EXPECT_EQ(page_->mCalStat, 1);
  EXPECT_EQ(DisplayInfo::GetValue(gamma(), "FirstCal"), "0");
  EXPECT_FALSE(CAL_ProfileName::isProfileSaved.at(gamma().GetMonitorHandle()));
  EXPECT_EQ(sheet().CurrentIndex(), 1) << "no Back after a completed run";
  EXPECT_FALSE(page_->Message1().Visible());
  EXPECT_EQ(test_world::FileNames(ProfileFolder()), before) << "page 2 saves, not this one";
  ExpectAwakeBalanced();
}

TEST_F(SensorPageRun, ANativeWhiteOrNoGainControlsGetNoPreCalibration) {
  StandIn();
  gamma().SetTargetWhitePoint(-1);
  ASSERT_EQ(gamma().GetTargetKelvin(), -1);
  EXPECT_TRUE(page_->OnKillActive());
  gamma().SetTargetWhitePoint(6500);
  gamma().Set(LumtraProperty::mHasRGBSliders, 0);
  EXPECT_TRUE(page_->OnKillActive());
  EXPECT_EQ(runs_, (std::vector<std::string>{"CalibrateOnly 1 0", "CalibrateOnly 1 0"}));
  EXPECT_EQ(page_->mCalStat, 1);
}

TEST_F(SensorPageRun, TheTargetGammaChoosesTheToneCurvesOfTheOneClickProfile) {
  // A plain gamma: one gamma value per channel; none (-1 or 0): the
  // calibration's corrected curves.
  const struct {
    double gamma;
    bool single;
    const char* run;
  } kRows[] = {{2.2, true, "CalibrateOnly 1 0"}, {0, false, "CalibrateAndProfile 0 1"},
               {-1, false, "CalibrateAndProfile 0 1"}};
  // The run measures a grey calibration headless on the virtual display,
  // so that the display object has corrected curves to save.
  Globals::gGammaTracker.ReplaceCurrent(kGreySolver);
  Globals::RefreshGammaObject();
  StandIn(1, [] {
    CodeListTask task(CodeListTask::ParseCodes(kGreyList));
    HeadlessHost host(HeadlessHost::Form::kClassic);
    host.Bind(task, 0);
    for (bool ended = host.Run(); !ended;) ended = host.Continue();
    ASSERT_EQ(host.Result(), 1);
  });
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.gamma);
    gamma().SetTargetWhitePoint(-1);
    gamma().SetTargetGamma(row.gamma);
    ASSERT_EQ(gamma().GetTargetGamma(), row.gamma);
    const std::string name = "Gamma " + fw::Format(row.gamma, "0.0");
    OneClick(name);
    runs_.clear();
    EXPECT_TRUE(page_->OnKillActive());
    EXPECT_EQ(runs_, std::vector<std::string>{row.run});
    const std::string icc = test_world::ReadText(ProfileFolder() + "/" + name + ".icc");
    ASSERT_FALSE(icc.empty());
    const uint32_t entries = RedCurveEntries(icc);
    EXPECT_EQ(entries == 1, row.single) << entries;
    EXPECT_GT(entries, 0u);
  }
}

// ---------------------------------------------------------------- runs that do not complete

TEST_F(SensorPageRun, ARunThatDoesNotCompleteGoesBackAndChangesNothing) {
  DisplayInfo::SetValue(gamma(), "FirstCal", "1");
  OneClick("Never");
  struct Case {
    const char* name;
    int64_t track;
    bool unplug;
  };
  for (const Case c : {Case{"cancelled", 0, false}, Case{"matching, cancelled", 1, false},
                       Case{"no colorimeter", 0, true}, Case{"matching, no colorimeter", 1, true}}) {
    SCOPED_TRACE(c.name);
    WizardSheetShared::mTrack = c.track;
    gamma().Set(LumtraProperty::mHasBrightness, 1);
    if (c.unplug) {
      Globals::gSensor.Release();
      for (const auto& device : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(device);
      // The colorimeter check tells the user, offers the preferences, tells again.
      ExpectError();
      fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::CloseAsUser(w); });
      ExpectError();
    } else {
      CancelWindow();
    }
    CAL_ProfileName::isProfileSaved[gamma().GetMonitorHandle()] = true;
    const size_t awake = world_->Entries("keep-awake").size();
    EXPECT_TRUE(page_->OnKillActive());
    EXPECT_NE(page_->mCalStat, 1);
    EXPECT_EQ(sheet().CurrentIndex(), kPageBefore);
    EXPECT_EQ(DisplayInfo::GetValue(gamma(), "FirstCal"), "1");
    EXPECT_TRUE(CAL_ProfileName::isProfileSaved.at(gamma().GetMonitorHandle()));
    EXPECT_EQ(gamma().Get(LumtraProperty::mHasBrightness), 1);
    EXPECT_TRUE(test_world::FileNames(ProfileFolder()).empty() ||
                !fs::exists(ProfileFolder() + "/Never.icc"));
    EXPECT_GT(world_->Entries("keep-awake").size(), awake);
    EXPECT_EQ(Power("keep-awake"), Power("keep-awake-end"));
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    // Back to page 1 for the next case.
    sheet().PushReturn(kPageBefore);
    sheet().SetValue(1);
  }
}

TEST_F(SensorPageRun, AShortcutJumpMeasuresNothing) {
  sheet().shortcutChanged = true;
  StandIn();
  EXPECT_TRUE(page_->OnKillActive());
  sheet().shortcutChanged = false;
  EXPECT_TRUE(runs_.empty());
  EXPECT_FALSE(page_->Message1().Visible());
  EXPECT_EQ(page_->mTimer, nullptr);
  EXPECT_EQ(Power("keep-awake"), 0);
  EXPECT_EQ(sheet().CurrentIndex(), 1);
}

// ---------------------------------------------------------------- the one-click save

TEST_F(SensorPageRun, AOneClickRunSavesAssignsStampsReportsAndQuits) {
  ReportServer server(folder_);
  Globals::gNewPrefs->SetValue("shareInformation", true);
  gamma().SetTargetWhitePoint(-1);
  OneClick("Office Left");
  DisplayInfo::SetValue(gamma(), "LastMandix", "");
  // Through the wizard's Next, as the user leaves the page; the run takes
  // a while.
  StandIn(1, [] { Pass(90); });
  const fw::Date start = fw::Now();
  page_->WP_Next();
  EXPECT_EQ(runs_, std::vector<std::string>{"CalibrateOnly 1 0"});
  const std::string path = ProfileFolder() + "/Office Left.icc";
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(AssignedProfile(), path);
  const std::string stamp = fw::SQLDateTime(start);
  for (const char* key : {"LastCalibrated", "LastVorpin", "LastMandix"})
    EXPECT_EQ(DisplayInfo::GetValue(gamma(), key), stamp) << key;
  const std::string record = test_world::ReadText(RecordFile());
  EXPECT_NE(record.find(stamp), std::string::npos) << "the record is written";
  EXPECT_EQ(server.Posts(), 1u);
  EXPECT_EQ(shell_.quits, 1) << "the wizard ends the one-click run after the page";
  EXPECT_TRUE(errors_.empty());
  ExpectAwakeBalanced();
}

TEST_F(SensorPageRun, AFailedOneClickSaveIsShownOnceStampsNothingAndStillReports) {
  ReportServer server(folder_);
  Globals::gNewPrefs->SetValue("shareInformation", true);
  gamma().SetTargetWhitePoint(-1);
  OneClick("Office");
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", gamma());
  const std::string record = test_world::ReadText(RecordFile());
  const std::string lastCalibrated = DisplayInfo::GetValue(gamma(), "LastCalibrated");
  // The profile folder cannot be made: the data home is a file.
  { std::ofstream(folder_ + "/plain") << "in the way"; }
  const std::string dataHome = getenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", (folder_ + "/plain").c_str(), 1);
  StandIn();
  ExpectError();
  EXPECT_TRUE(page_->OnKillActive());
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Sorry, there was a problem creating the profile."), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("8989 (0x231D)"), std::string::npos) << errors_[0];
  EXPECT_EQ(DisplayInfo::GetValue(gamma(), "LastCalibrated"), lastCalibrated);
  EXPECT_EQ(test_world::ReadText(RecordFile()), record);
  EXPECT_EQ(server.Posts(), 1u);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  // The calibration itself completed: it is still marked for saving.
  EXPECT_FALSE(CAL_ProfileName::isProfileSaved.at(gamma().GetMonitorHandle()));
}

TEST_F(SensorPageRun, AFailureTheLibraryReportsItselfGetsNoSecondBox) {
  gamma().SetTargetWhitePoint(-1);
  OneClick("Office");
  // A folder stands where the profile's file belongs: the library's own
  // failure, which it reports through its error callback.
  fs::create_directories(ProfileFolder() + "/Office.icc");
  StandIn();
  // No error window is expected of the page: one would find no answer and
  // fail the test.
  EXPECT_TRUE(page_->OnKillActive());
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(fs::is_directory(ProfileFolder() + "/Office.icc"));
  EXPECT_TRUE(DisplayInfo::GetValue(gamma(), "LastCalibrated").empty()) << "a failure is no save";
}

TEST_F(SensorPageRun, ARunThatThrowsStillLetsTheDisplaySleepAndGivesTheBrightnessBack) {
  WizardSheetShared::mTrack = 1;
  gamma().Set(LumtraProperty::mHasBrightness, 1);
  CAL_PlaceSensor::startRun = [this](const std::string&, int64_t, int64_t) -> int64_t {
    EXPECT_EQ(gamma().Get(LumtraProperty::mHasBrightness), 0) << "hidden from the run";
    throw std::runtime_error("the colorimeter went away");
  };
  EXPECT_THROW(page_->OnKillActive(), std::runtime_error);
  EXPECT_EQ(gamma().Get(LumtraProperty::mHasBrightness), 1);
  ExpectAwakeBalanced();
}

TEST_F(SensorPageRun, TheOneClickSaveKeepsLettersBeyondAscii) {
  gamma().SetTargetWhitePoint(-1);
  OneClick("B\xC3\xBCro");
  StandIn();
  EXPECT_TRUE(page_->OnKillActive());
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(AssignedProfile(), ProfileFolder() + "/B\xC3\xBCro.icc");
}

// A one-click recalibration that turns out to be a full one (none on
// record) leaves the record saying so, as the profile name page's save
// does; a recalibration that stays one keeps the mode the settings page
// stored.
TEST_F(SensorPageRun, AOneClickSaveAfterAFullCalibrationRecordsItsMode) {
  const struct {
    const char* lastMandix;
    const char* mode;
  } kRows[] = {{"", "Mandix"}, {"recent", "Sutrel"}};
  gamma().SetTargetWhitePoint(-1);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.lastMandix);
    OneClick("Office");
    const std::string recent = fw::SQLDateTime(fw::Now());
    DisplayInfo::SetValue(gamma(), "LastMandix", *row.lastMandix ? recent : "");
    DisplayInfo::SetValue(gamma(), "CalibrationMode", "Sutrel");
    Globals::gFullCalibration = false;
    StandIn();
    EXPECT_TRUE(page_->OnKillActive());
    EXPECT_EQ(DisplayInfo::GetValue(gamma(), "CalibrationMode"), row.mode);
    EXPECT_FALSE(Globals::gFullCalibration);
  }
}

TEST_F(SensorPageRun, TheOneClickNameNeverLeavesTheProfileFolder) {
  const struct {
    const char* proposed;
    const char* displayName;
    const char* file;  // "" for the failure path
  } kRows[] = {{"a/b", "Tavrel Sim 24", "ab.icc"},
               {"..", "Tavrel Sim 24", "Tavrel Sim 24.icc"},
               {"\x01x", "Tavrel Sim 24", "x.icc"},
               {"", "", ""}};
  gamma().SetTargetWhitePoint(-1);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.proposed);
    OneClick(row.proposed);
    DisplayInfo::SetValue(gamma(), "DisplayNameUser", row.displayName);
    ASSERT_EQ(DisplayInfo::GetValue(gamma(), "DisplayNameUser"), row.displayName);
    ASSERT_EQ(DisplayInfo::GetValue(gamma(), "ProfileName"), row.proposed);
    const std::string lastCalibrated = DisplayInfo::GetValue(gamma(), "LastCalibrated");
    errors_.clear();
    StandIn();
    if (*row.file == '\0') ExpectError();
    EXPECT_TRUE(page_->OnKillActive());
    if (*row.file != '\0') {
      EXPECT_TRUE(fs::exists(ProfileFolder() + "/" + row.file));
      EXPECT_EQ(AssignedProfile(), ProfileFolder() + "/" + row.file);
    } else {
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find("-1"), std::string::npos) << errors_[0];
      EXPECT_EQ(DisplayInfo::GetValue(gamma(), "LastCalibrated"), lastCalibrated);
    }
    for (const auto& e : fs::recursive_directory_iterator(folder_)) {
      if (e.path().extension() == ".icc") {
        EXPECT_EQ(e.path().parent_path().string(), ProfileFolder()) << e.path();
      }
    }
  }
}

// ---------------------------------------------------------------- the check track

TEST_F(SensorPageRun, ACompletedCheckStampsItsEndAndHandsOverTheRoomLight) {
  WizardSheetShared::mTrack = 5;
  Globals::gT3U_Prefs->SetValue("AmbientLevel", std::string("unset"), true);
  StandIn(1, [] { Pass(60); });
  const fw::Date start = fw::Now();
  EXPECT_TRUE(page_->OnKillActive());
  const fw::Date end = fw::Now();
  EXPECT_EQ(runs_, std::vector<std::string>{"Validate 1 0"});
  EXPECT_EQ(page_->mCalStat, 1);
  fw::Date stamped;
  ASSERT_TRUE(fw::ParseSQLDateTime(DisplayInfo::GetValue(gamma(), "LastVorpin"), stamped));
  // The time when the check ended, not when it began.
  EXPECT_GT(end.secondsSince1970 - start.secondsSince1970, 2.0);
  EXPECT_GE(stamped.secondsSince1970, std::floor(end.secondsSince1970) - 1);
  EXPECT_NE(test_world::ReadText(RecordFile()).find(DisplayInfo::GetValue(gamma(), "LastVorpin")),
            std::string::npos);
  EXPECT_NE(Globals::gT3U_Prefs->GetValue("AmbientLevel"), "unset");
  EXPECT_EQ(sheet().CurrentIndex(), 1);
}

TEST_F(SensorPageRun, AFailedCheckLeavesTheRecordAsItWas) {
  WizardSheetShared::mTrack = 5;
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", gamma());
  const std::string record = test_world::ReadText(RecordFile());
  const std::string lastVorpin = DisplayInfo::GetValue(gamma(), "LastVorpin");
  // The check is cancelled.
  StandIn(2);
  EXPECT_TRUE(page_->OnKillActive());
  EXPECT_EQ(runs_, std::vector<std::string>{"Validate 1 0"});
  EXPECT_EQ(page_->mCalStat, 2);
  EXPECT_EQ(DisplayInfo::GetValue(gamma(), "LastVorpin"), lastVorpin);
  EXPECT_EQ(test_world::ReadText(RecordFile()), record);
  EXPECT_EQ(sheet().CurrentIndex(), kPageBefore);
}

TEST_F(SensorPageRun, AProjectorsCheckHandsNoRoomLightOver) {
  WizardSheetShared::mTrack = 5;
  gamma().SetMonitorType(2);
  Globals::gT3U_Prefs->SetValue("AmbientLevel", std::string("unset"), true);
  StandIn();
  EXPECT_TRUE(page_->OnKillActive());
  EXPECT_EQ(page_->mCalStat, 1);
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("AmbientLevel"), "unset");
  EXPECT_FALSE(DisplayInfo::GetValue(gamma(), "LastVorpin").empty());
}

// ---------------------------------------------------------------- brightness and the due rule

TEST_F(SensorPageRun, AMissedBrightnessTargetIsLoweredToTheReading) {
  // The calibration ends on the white the display peaks at, about
  // 88.6 cd/m² (its contrast turned down), as the colorimeter reads it.
  sim::Controls controls;
  controls.contrast = 88.6 / 160 * 100;
  ASSERT_TRUE(sim::SetControls(1, controls));
  StandIn(1, [controls] {
    const sim::Xyz white = sim::ModelOutput(*sim::FindDisplay(1), controls, {1, 1, 1});
    Globals::gGamma.SetCorrectedWhite(plugins::XYZColor{white.X, white.Y, white.Z});
  });
  gamma().SetTargetWhitePoint(-1);
  gamma().Set(LumtraProperty::mLuminanceMode, 1);
  // 100 is missed by more than a tenth; 95 is not (the tenth's own edge is
  // the rule's, BrightnessNotice).
  const struct {
    double target;
    const char* notice;
    double after;
  } kRows[] = {{100, "adjusted from 100.0 to 88.0.", 88}, {95, "", 95}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.target);
    notices_.clear();
    gamma().SetUserWhiteLuminance(row.target);
    ASSERT_EQ(gamma().GetTargetWhiteLuminance(), row.target);
    if (*row.notice) ExpectNotice();
    EXPECT_TRUE(page_->OnKillActive());
    plugins::XYZColor white{};
    gamma().GetCorrectedWhite(white);
    EXPECT_NEAR(white.Y, 88.6, 0.5);
    ASSERT_EQ(notices_.size(), *row.notice ? 1u : 0u) << white.Y;
    if (*row.notice) {
      EXPECT_NE(notices_[0].find(row.notice), std::string::npos) << notices_[0];
    }
    EXPECT_EQ(gamma().GetTargetWhiteLuminance(), row.after);
  }
}

TEST_F(SensorPageRun, TheFullCalibrationFlagFollowsTheDueRule) {
  // From the next whole second: the page's start time, taken a moment
  // later, lies no further from the stamp than the days themselves.
  const double now = std::ceil(fw::Now().secondsSince1970);
  auto daysAgo = [&](double days) {
    fw::Date d = fw::Now();
    d.secondsSince1970 = now - days * 86400;
    return fw::SQLDateTime(d);
  };
  const struct {
    std::string lastMandix;
    std::string certify;
    bool due;
  } kRows[] = {{daysAgo(181), "", true},  {daysAgo(180), "", false}, {daysAgo(31), "30", true},
               {daysAgo(29), "30", false}, {"garbage", "", true},     {"", "", true}};
  gamma().SetTargetWhitePoint(-1);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.lastMandix + " / " + row.certify);
    Globals::gFullCalibration = false;
    DisplayInfo::SetValue(gamma(), "LastMandix", row.lastMandix);
    Globals::gT3U_Prefs->SetValue("CertifyMandix", row.certify, true);
    // The rule is settled before the run: a cancelled run shows it too.
    StandIn(2);
    EXPECT_TRUE(page_->OnKillActive());
    EXPECT_EQ(Globals::gFullCalibration, row.due);
    sheet().PushReturn(kPageBefore);
    sheet().SetValue(1);
  }
}

}  // namespace
