// The check summary page (29) in the sheet with the real pages and routing:
// the judgement of its three rows and their marks and texts, the row layout
// by the display's brightness control, Recalibrate's way to page 47, and
// when the display record's "LastCalibrated" is renewed (once per completed
// check, never on a failed row or a second showing). The check itself is a
// stand-in run of page 1 that leaves the readings on the display object.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "sim/sim.h"
#include "proofer/CAL_BeforeAfter.h"
#include "test_world/world.h"
#include "wizard_env.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardpages/TGT_VorpinSummary.h"

namespace {

using wizard_test::WizardTest;

enum class Mark { None, Pass, Fail };
const char* Name(Mark m) { return m == Mark::None ? "none" : m == Mark::Pass ? "pass" : "fail"; }

// The mark a flag shows, told by its picture.
Mark MarkOf(const fw::Canvas& flag) {
  const fw::Picture picture = flag.Backdrop();
  if (!picture) return Mark::None;
  const fw::Color c = picture.Pixel(picture.Width() / 5, picture.Height() / 2);
  return c.red > c.green ? Mark::Fail : Mark::Pass;
}

// The sim clock with a wall time that moves with it from a fixed start, so
// that a later showing has a later time.
class SteppedWallClock : public fw::ClockSource {
 public:
  int64_t NowMicroseconds() override { return std::llround(sim::Now() * 1e6); }
  double WallSeconds() override { return 1.8e9 + sim::Now(); }
  bool Driven() const override { return true; }
  void AdvanceTo(int64_t microseconds) override {
    const int64_t now = NowMicroseconds();
    if (microseconds > now) sim::Advance(static_cast<double>(microseconds - now) / 1e6);
  }
};

// What a check leaves on the display object and the targets it is held to.
struct Scene {
  double targetGamma = 2.2;
  double measuredGamma = 2.2;
  double targetX = 0.3127, targetY = 0.3290;
  double measuredX = 0.3127, measuredY = 0.3290;
  bool nativeWhite = false;
  int64_t luminanceMode = 1;
  int64_t monitorType = 1;  // a CRT: a passing brightness shows its mark
  double targetLuminance = 120;
  double measuredLuminance = 120;
  // The grey ramp's shares of the white, at even steps; empty: 16 steps of
  // the measured gamma.
  std::vector<double> rampShares;
};

void Apply(const Scene& s) {
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetTargetGamma(s.targetGamma);
  if (s.nativeWhite) {
    g.SetTargetWhitePoint(int64_t{-1});
  } else {
    g.SetTargetWhitePoint(plugins::XYZColor{s.targetX / s.targetY, 1, (1 - s.targetX - s.targetY) / s.targetY});
  }
  g.Set(plugins::LumtraProperty::mLuminanceMode, s.luminanceMode);
  g.SetMonitorType(s.monitorType);
  g.SetTargetFileWhiteLuminance(-1);
  g.SetUserWhiteLuminance(s.targetLuminance);
  const double L = s.measuredLuminance;
  const double X = L * s.measuredX / s.measuredY, Z = L * (1 - s.measuredX - s.measuredY) / s.measuredY;
  g.SetCorrectedWhite(plugins::XYZColor{X, L, Z});
  // The grey ramp after the correction: black, then 16 even steps of the
  // measured gamma up to the white.
  g.SetCorrectedBlack(plugins::XYZColor{0, 0, 0});
  std::array<plugins::XYZColor, 32> ramp{};
  const int steps = s.rampShares.empty() ? 16 : static_cast<int>(s.rampShares.size());
  for (int k = 0; k < steps; ++k) {
    const double f = s.rampShares.empty() ? std::pow(static_cast<double>(k + 1) / steps, s.measuredGamma)
                                          : s.rampShares[static_cast<size_t>(k)];
    ramp[static_cast<size_t>(k)] = plugins::XYZColor{X * f, L * f, Z * f};
  }
  g.SetCorrected(steps, ramp.data());
}

Scene With(const std::function<void(Scene&)>& change) {
  Scene s;
  change(s);
  return s;
}

class CheckSummaryPage : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    fw::SetClockSource(std::make_shared<SteppedWallClock>());
    mainApp_ = std::make_unique<App>();
    mainApp_->IndexBacklightPopupsInit();
    Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "Preferences.xml");
    Globals::OpenSensor(3);
    wizardpages::RegisterPages();
    icc_test::Install(icc_test::NamedDisplayProfile("Studio"), Globals::gGamma.GetMonitorHandle(), "Studio.icc");
    DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
    WizardProofer::ApplicationHost().jumpIntoTavrelProof = [] {};
    // The check run: completed, its readings those of the scene.
    CAL_PlaceSensor::startRun = [this](const std::string& run, int64_t, int64_t) -> int64_t {
      runs.push_back(run);
      Apply(scene);
      return 1;
    };
    Open();
    wizard_->next.onAction = [this] { sheet().CurrentPage()->WP_Next(); };
    wizard_->back.onAction = [this] { sheet().CurrentPage()->WP_Back(); };
    wizard_->Show();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    CAL_PlaceSensor::startRun = nullptr;
    WizardProofer::ApplicationHost() = ProoferHost{};
    if (wizard_) wizard_->Close();
    wizard_.reset();
    mainApp_.reset();
    Globals::gT3U_Prefs.reset();
    WizardTest::TearDown();
    fw::SetClockSource(nullptr);
  }

  WizardSheet& sheet() { return wizard_->sheet; }
  TGT_VorpinSummary& page() { return dynamic_cast<TGT_VorpinSummary&>(*sheet().mPage[29]); }

  // Page 29 shown as the frame shows it, after a check (`fresh`, as the
  // check run marks it) or without one.
  TGT_VorpinSummary& Show(const Scene& s, bool fresh = false) {
    Apply(s);
    TGT_VorpinSummary::mFreshCheck = fresh;
    sheet().SetValue(29);
    page().OnSetActive();
    return page();
  }

  // A check on the check track: page 1's Next runs it and leads to 29.
  TGT_VorpinSummary& Check(const Scene& s) {
    scene = s;
    WizardSheetShared::mTrack = 5;
    sheet().SetValue(1);
    sheet().CurrentPage()->OnSetActive();
    fw::testing::Click(wizard_->next);
    EXPECT_EQ(sheet().CurrentIndex(), 29);
    return page();
  }

  std::string RecordFile() const {
    const std::string folder =
        DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
    for (const std::string& name : test_world::FileNames(folder))
      if (DisplayInfo::IsRecordFileName(name)) return test_world::ReadText(folder + "/" + name);
    return "";
  }

  std::unique_ptr<App> mainApp_;
  Scene scene;
  std::vector<std::string> runs;
};

TEST_F(CheckSummaryPage, EachRowIsJudgedByTheSharedRules) {
  struct Case {
    const char* name;
    Scene scene;
    const char* gammaCurrent;  // "" skips
    const char* brightnessCurrent;
    const char* brightnessTarget;
    Mark gamma, white, brightness;
  };
  const std::vector<Case> cases = {
      {"gamma 1.9 against 2.2 fails", With([](Scene& s) { s.measuredGamma = 1.9; }), "1.9", "", "", Mark::Fail,
       Mark::Pass, Mark::Pass},
      {"gamma 2.3 against 2.2 passes, shown as the target", With([](Scene& s) { s.measuredGamma = 2.3; }), "2.2", "",
       "", Mark::Pass, Mark::Pass, Mark::Pass},
      // The page compares the doubles as they are: 2.2 - 2.0 lies just past
      // 0.2 in binary. The ramp's first two inner steps are exact squares, so
      // the fit is exactly 2.0 (the third is off a little: a perfect fit
      // counts as none).
      {"gamma exactly 2.0 against 2.2 fails, shown as measured",
       With([](Scene& s) { s.rampShares = {0.0625, 0.25, 0.5626, 1}; }), "2.0", "", "", Mark::Fail, Mark::Pass,
       Mark::Pass},
      {"white 0.01 off in x passes", With([](Scene& s) { s.measuredX = 0.3227; }), "", "", "", Mark::Pass, Mark::Pass,
       Mark::Pass},
      {"white 0.03 off in x fails", With([](Scene& s) { s.measuredX = 0.3427; }), "", "", "", Mark::Pass, Mark::Fail,
       Mark::Pass},
      {"a native white gets no mark", With([](Scene& s) {
         s.nativeWhite = true;
         s.measuredX = 0.36;
       }),
       "", "", "", Mark::Pass, Mark::None, Mark::Pass},
      {"132 against 120 passes", With([](Scene& s) { s.measuredLuminance = 132; }), "", "132.0", "120.0", Mark::Pass,
       Mark::Pass, Mark::Pass},
      {"133 against 120 fails", With([](Scene& s) { s.measuredLuminance = 133; }), "", "133.0", "120.0", Mark::Pass,
       Mark::Pass, Mark::Fail},
      {"the visual mode gets no mark", With([](Scene& s) {
         s.luminanceMode = 0;
         s.measuredLuminance = 200;
       }),
       "", "200.0", "200.0", Mark::Pass, Mark::Pass, Mark::None},
      {"a passing LCD gets no mark", With([](Scene& s) {
         s.monitorType = 0;
         s.measuredLuminance = 125;
       }),
       "", "125.0", "120.0", Mark::Pass, Mark::Pass, Mark::None},
      {"no reading and no target fail", With([](Scene& s) {
         s.targetLuminance = -1;
         s.measuredLuminance = -1;
       }),
       "", "na", "na", Mark::Pass, Mark::Pass, Mark::Fail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGT_VorpinSummary& p = Show(c.scene);
    if (*c.gammaCurrent) {
      EXPECT_EQ(p.m_currGamma.Text(), c.gammaCurrent);
    }
    EXPECT_EQ(p.m_targGamma.Text(), "2.2");
    if (*c.brightnessCurrent) {
      EXPECT_EQ(p.m_currBrightness.Text(), c.brightnessCurrent);
    }
    if (*c.brightnessTarget) {
      EXPECT_EQ(p.m_targBrightness.Text(), c.brightnessTarget);
    }
    EXPECT_STREQ(Name(MarkOf(*p.m_Acceptable[0])), Name(c.gamma));
    EXPECT_STREQ(Name(MarkOf(*p.m_Acceptable[1])), Name(c.white));
    EXPECT_STREQ(Name(MarkOf(*p.m_Acceptable[2])), Name(c.brightness));
  }
  // The white-point texts: x and y, two blanks between them.
  TGT_VorpinSummary& p = Show(With([](Scene& s) { s.measuredX = 0.3150; }));
  EXPECT_EQ(p.m_targWhitepoint.Text(), "0.313  0.329");
  EXPECT_EQ(p.m_currWhitepoint.Text(), "0.315  0.329");
  // The visual mode hid the target brightness for good.
  EXPECT_FALSE(p.m_targBrightness.Visible());
}

TEST_F(CheckSummaryPage, TheRowsAreLaidOutByTheBrightnessControl) {
  for (const int64_t control : {1, 0, 1}) {
    SCOPED_TRACE(control);
    Globals::gGamma.Set(plugins::LumtraProperty::mHasBrightness, control);
    TGT_VorpinSummary& p = Show(Scene{});
    EXPECT_EQ(p.RectangleBrightness.Visible(), control == 1);
    EXPECT_EQ(p.m_currBrightness.IsShown(), control == 1);
    EXPECT_EQ(p.RectangleGamma.Top(), 252);
    EXPECT_EQ(p.RectangleGamma.Height(), control == 1 ? 80 : 120);
    EXPECT_EQ(p.RectangleWhitepoint.Height(), control == 1 ? 80 : 120);
    EXPECT_EQ(p.RectangleWhitepoint.Top(), control == 1 ? 331 : 370);
    // The row's texts and mark move with it.
    EXPECT_EQ(p.LabelWhitepoint.Top() - p.RectangleWhitepoint.Top(), 29);
    EXPECT_EQ(p.m_Acceptable[1]->Top() - p.RectangleWhitepoint.Top(), 18);
  }
}

// The marks are members of the page's class by row; one made without an
// index is member 0 with the marks' form.
TEST_F(CheckSummaryPage, MarksAreThePagesClassAndOneWithoutIndexIsMemberZero) {
  using Mark = class TGT_VorpinSummary::m_Acceptable;
  TGT_VorpinSummary& p = Show(Scene{});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Find<Mark>("m_Acceptable", i), p.m_Acceptable[i]) << i;
  auto& mark = p.Add<Mark>("m_Acceptable", 185, 348, 44, 44);
  EXPECT_EQ(mark.Index(), 0);
  EXPECT_TRUE(mark.Transparent());
  EXPECT_FALSE(mark.AllowFocus());
}

TEST_F(CheckSummaryPage, RecalibrateLeadsToAFullCalibrationOnPage47WithAnEmptyStack) {
  Check(Scene{});
  sheet().PushReturn(12);
  fw::testing::Click(page().RecalibrateButton);
  EXPECT_EQ(sheet().CurrentIndex(), 47);
  EXPECT_TRUE(sheet().ReturnStack().empty());
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  EXPECT_FALSE(Globals::gFullCalibration);
  auto& settings = dynamic_cast<TGT_RecalibrationSettings&>(*sheet().mPage[47]);
  EXPECT_TRUE(settings.m_CalButton[2]->Value());
  EXPECT_FALSE(settings.m_CalButton[1]->Value());
  // Leaving page 47 forward asks for the full calibration.
  fw::testing::Click(wizard_->next);
  EXPECT_TRUE(Globals::gFullCalibration);
  // A later showing of 29 forgets the press: its Next leads to page 0.
  Check(Scene{});
  EXPECT_FALSE(TGT_VorpinSummary::mRecalibrate);
  fw::testing::Click(wizard_->next);
  EXPECT_EQ(sheet().CurrentIndex(), 0);
}

TEST_F(CheckSummaryPage, APassingCheckStampsTheRecordOnceDeliberately) {
  const std::string checkTime = fw::SQLDateTime(fw::Now());
  TGT_VorpinSummary& p = Check(Scene{});
  EXPECT_EQ(runs, std::vector<std::string>{"Validate"});
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), checkTime);
  const std::string written = RecordFile();
  EXPECT_NE(written.find("<LastCalibrated>" + checkTime + "</LastCalibrated>"), std::string::npos);
  // The label of the stamping showing still has the date before.
  fw::Date before;
  ASSERT_TRUE(fw::ParseSQLDateTime("2026-11-30 09:15:00", before));
  EXPECT_EQ(p.LastCalibrationDateLabel.Text(), "Last Calibration Date: " + fw::ShortDate(before));
  EXPECT_EQ(p.ProfileNameLabel.Text(), "Profile Name: Studio.icc");
  EXPECT_TRUE(wizard_->next.HasFocus());

  // Next to page 0, Back to 29 a minute later: judged again, not stamped.
  fw::testing::Click(wizard_->next);
  ASSERT_EQ(sheet().CurrentIndex(), 0);
  fw::Clock().AdvanceTo(fw::Microseconds() + 60'000'000);
  sheet().CurrentPage()->WP_Back();
  ASSERT_EQ(sheet().CurrentIndex(), 29);
  EXPECT_STREQ(Name(MarkOf(*p.m_Acceptable[0])), "pass");
  EXPECT_EQ(RecordFile(), written);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), checkTime);
}

TEST_F(CheckSummaryPage, ADriftedDisplayFailsAndLeavesTheRecordAsItWas) {
  const std::string before = RecordFile();
  ASSERT_NE(before, "");
  TGT_VorpinSummary& p = Show(With([](Scene& s) { s.measuredGamma = 2.5; }), true);
  EXPECT_STREQ(Name(MarkOf(*p.m_Acceptable[0])), "fail");
  EXPECT_EQ(p.m_currGamma.Text(), "2.5");
  EXPECT_EQ(RecordFile(), before);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), "2026-11-30 09:15:00");
  // The check is used up: a passing showing after it writes nothing.
  EXPECT_FALSE(TGT_VorpinSummary::mFreshCheck);
  Show(Scene{});
  EXPECT_EQ(RecordFile(), before);
  // A failed brightness counts also while its row is hidden.
  Globals::gGamma.Set(plugins::LumtraProperty::mHasBrightness, 0);
  Show(With([](Scene& s) { s.measuredLuminance = 150; }), true);
  EXPECT_EQ(RecordFile(), before);
}

TEST_F(CheckSummaryPage, AnUnwritableRecordIsReportedOnceAndNextKeepsTheFocus) {
  const fw::FolderItem folder = DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
  folder.DeleteTree();
  { std::ofstream(folder.Path()) << "not a folder"; }
  const size_t before = world().Messages().size();
  Show(Scene{}, true);
  EXPECT_EQ(world().Messages().size(), before + 1);
  EXPECT_TRUE(wizard_->next.HasFocus());
  fw::testing::Click(wizard_->next);
  EXPECT_EQ(sheet().CurrentIndex(), 0);
  std::filesystem::remove(folder.Path());
}

TEST_F(CheckSummaryPage, NextClearsTheColorimetersAttachedFlagAndTheOtherButtonsDoNothing) {
  ASSERT_FALSE(Globals::gSensor.IsNil());
  TGT_VorpinSummary& p = Show(Scene{});
  Globals::gSensor.SetAttached(1);
  for (const auto type : {Enums::ButtonClickType::Back, Enums::ButtonClickType::Help, Enums::ButtonClickType::Action}) {
    bool handled = false;
    p.OnButtonClick(handled, type);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(Globals::gSensor.Attached());
  }
  fw::testing::Click(wizard_->next);
  EXPECT_EQ(sheet().CurrentIndex(), 0);
  EXPECT_FALSE(Globals::gSensor.Attached());
  // Recalibrate's Next clears it too.
  Show(Scene{});
  Globals::gSensor.SetAttached(1);
  fw::testing::Click(p.RecalibrateButton);
  EXPECT_FALSE(Globals::gSensor.Attached());
}

TEST_F(CheckSummaryPage, TheProfileIsNamedWithItsExtensionsDot) {
  // The file name as installed, and the profile line it gives: a name whose
  // file type is no profile's has an empty extension, shown as the dot.
  const std::pair<std::string, std::string> cases[] = {
      {"Office Display.ICM", "Profile Name: Office Display.ICM"},
      {"Studio 2.2.icc", "Profile Name: Studio 2.2.icc"},
      {"Studio.prf", "Profile Name: Studio.prf."},
      {"Studio", "Profile Name: Studio."},
  };
  for (const auto& [file, shown] : cases) {
    icc_test::Install(icc_test::NamedDisplayProfile("Studio"), Globals::gGamma.GetMonitorHandle(), file);
    EXPECT_EQ(Show(Scene{}).ProfileNameLabel.Text(), shown) << file;
  }
}

TEST_F(CheckSummaryPage, ADisplayNeverStampedShowsUncalibrated) {
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "");
  EXPECT_EQ(Show(Scene{}).LastCalibrationDateLabel.Text(), "Last Calibration Date: Uncalibrated");
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "not a date");
  EXPECT_EQ(Show(Scene{}).LastCalibrationDateLabel.Text(), "Last Calibration Date: Uncalibrated");
}

}  // namespace
