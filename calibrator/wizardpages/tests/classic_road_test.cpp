// The classic wizard walked as a user walks it, with clicks only, on the
// virtual hardware, the application started as the program starts it:
// a calibration from the first page to the saved and assigned profile and
// the quit, and after it, in a second run, a check of that calibration to
// its summary. The pages met are read from the sheet's status-bar log; the
// measuring windows run on the driven clock, a scripted user turning the
// display's gains and setting its preset where the windows ask for it.
//
// Set TAVREL_CLASSIC_ROAD_GRABS to a folder to have a picture of each page
// written there.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "classic_road.h"
#include "classicmeasuring/CalibrateDialog.h"
#include "classicmeasuring/PreCalDialog.h"
#include "classicmeasuring/ValidateDialog.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "prefs/Utils.h"
#include "sim/sim.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/TGT_AdvancedCalibrationSettings5.h"
#include "wizardpages/TGT_DisplayTechnology.h"
#include "wizardpages/TGT_IdentifyControls.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardpages/TGT_VorpinSummary.h"

namespace {

using classic_road::ClassicRoad;
namespace fs = std::filesystem;

constexpr uint32_t kDisplay = 1;

std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ClassicRoadTest : public ClassicRoad {
 protected:
  // From the first page to the settings page: the checklist with its four
  // boxes ticked, then the display information: its kind (an LCD, as the
  // page proposes), its make and model (not in the list), its controls
  // (presets and RGB gains, whose warning the user confirms), its
  // technology; the workflow (the assistant, as proposed).
  void ToTheSettings(bool firstRun) {
    ShowWizard();
    ASSERT_EQ(Page(), 54);
    Grab(std::to_string(++grabs_) + "-page-54");
    // The calibrate card is chosen as the page opens.
    NextTo(12);
    // A display never calibrated shows the checklist's four boxes: all
    // ticked. A calibrated one shows none.
    auto& checklist = On<INF_Introduction>();
    for (int b = 0; b < 4; ++b) {
      fw::CheckBox& box = checklist.CheckBox1(b);
      ASSERT_EQ(box.IsShown(), firstRun) << b;
      if (box.IsShown() && !box.Value()) fw::testing::Click(box);
      ASSERT_EQ(box.Value(), firstRun) << b;
    }
    NextTo(25);
    NextTo(51);
    NextTo(15);
    auto& controls = On<TGT_IdentifyControls>();
    for (fw::CheckBox* box : {&controls.m_ControlType2, &controls.m_ControlType4}) {
      if (!box->Value()) fw::testing::Click(*box);
    }
    // Leaving with the RGB gains ticked, the page warns of them: OK.
    fw::testing::QueueModalStep([](fw::Window& w) {
      auto* box = dynamic_cast<OKCancelDialog*>(&w);
      ASSERT_NE(box, nullptr);
      fw::testing::Click(box->m_OK());
    });
    NextTo(52);
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    // A CCFL backlight: "General", which the colorimeter reads in mode 0.
    auto& technology = On<TGT_DisplayTechnology>();
    fw::testing::ChooseRow(technology.BacklightPopup, 2);
    ASSERT_EQ(technology.BacklightPopup.Text(), "General");
    modesBefore_ = ColorimeterModes().size();
    NextTo(4);
    NextTo(47);
  }

  // Walk 1: the calibration, from the first page to the quit.
  void Calibrate() {
    ToTheSettings(true);
    if (HasFatalFailure()) return;
    // A full calibration with the advanced settings.
    auto& settings = On<TGT_RecalibrationSettings>();
    fw::testing::Click(*settings.m_CalButton[2]);
    fw::testing::Click(settings.ActionButton);
    fw::testing::ProcessEvents();
    ASSERT_EQ(Page(), 22);
    Grab(std::to_string(++grabs_) + "-page-22");
    auto& advanced = On<TGT_AdvancedCalibrationSettings5>();
    fw::testing::ChooseRow(advanced.m_List2(), 0);
    EXPECT_EQ(advanced.m_List2().Text().rfind("Better", 0), 0u);
    EXPECT_EQ(Globals::gGamma.Get(plugins::LumtraProperty::mGrayBalanced), 2);
    // The preset page: the user sets the display's 6500K preset.
    NextTo(5);
    EXPECT_TRUE(Globals::gFullCalibration);
    SetControls(kDisplay, [](sim::Controls& c) { c.preset = "6500K"; });
    NextTo(1);
    // Next measures: the pre-calibration window, then the calibration
    // window, then the profile name page.
    fw::testing::QueueModalStep(AdjustTheGains);
    fw::testing::QueueModalStep(MeasureToFinish<CalibrateDialog>);
    NextTo(2);
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    SaveProfileAs("Walk One");
    Grab(std::to_string(++grabs_) + "-page-2-saved");
    NextTo(0);
    NextTo(23);
    // The overview graphs the new profile.
    EXPECT_NE(classic_road::FindShown<fw::BevelButton>(*sheet().CurrentPage(),
                                                     [](fw::BevelButton& b) { return b.Caption() == "Walk One"; }),
              nullptr);
    EXPECT_EQ(wizard().NextButton().Caption(), "Quit");
    Next();
    EXPECT_EQ(app_->quitCodes, std::vector<int>{0}) << "the application quits";
  }

  size_t modesBefore_ = 0;
};

TEST_F(ClassicRoadTest, ACalibrationFromTheFirstPageToTheSavedProfile) {
  const std::vector<std::string> before = Files(ProfileFolder());
  ASSERT_EQ(before.size(), 1u) << "the factory profile";
  Calibrate();
  if (HasFatalFailure()) return;
  // -1: the end of the walk, Next on the overview.
  EXPECT_EQ(TakePages(), (std::vector<int64_t>{12, 25, 51, 15, 52, 4, 47, 22, 5, 1, 2, 0, 23, -1}));

  // Every reading after the technology page was asked in its mode.
  const std::vector<int> modes = ColorimeterModes();
  ASSERT_GT(modes.size(), modesBefore_);
  EXPECT_EQ(std::count(modes.begin() + static_cast<std::ptrdiff_t>(modesBefore_), modes.end(), 0),
            static_cast<std::ptrdiff_t>(modes.size() - modesBefore_));
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "Backlight"), "0");

  // Exactly one new profile, assigned to the display, whole for lcms2.
  std::vector<std::string> after = Files(ProfileFolder());
  ASSERT_EQ(after.size(), 2u);
  after.erase(std::remove(after.begin(), after.end(), before[0]), after.end());
  const std::string profile = after[0];
  EXPECT_EQ(fs::path(profile).filename(), "Walk One.icc");
  EXPECT_EQ(AssignedProfile(kDisplay), profile);
  cmsHPROFILE parsed = cmsOpenProfileFromFile(profile.c_str(), "r");
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(cmsGetDeviceClass(parsed), cmsSigDisplayClass);
  cmsCloseProfile(parsed);

  // The display's table is the profile's vcgt.
  std::vector<uint32_t> red, green, blue;
  int64_t size = 0, count = 0;
  ASSERT_EQ(ICCSupport::GetVCGT(kDisplay, "vcgt", red, green, blue, size, count), 0);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &state));
  ASSERT_EQ(static_cast<size_t>(count), state.green.size());
  const double top = size == 2 ? 65535.0 : 255.0;
  for (size_t i = 0; i < state.green.size(); ++i) {
    ASSERT_NEAR(red[i] / top, state.red[i], 1.0 / top) << i;
    ASSERT_NEAR(green[i] / top, state.green[i], 1.0 / top) << i;
    ASSERT_NEAR(blue[i] / top, state.blue[i], 1.0 / top) << i;
  }

  // The record.
  const plugins::Lumtra& display = Globals::gGamma;
  EXPECT_EQ(DisplayInfo::GetValue(display, "FirstCal", ""), "0");
  EXPECT_EQ(DisplayInfo::GetValue(display, "NewMonitorList", ""), "0");
  fw::Date stamp;
  EXPECT_TRUE(fw::ParseSQLDateTime(DisplayInfo::GetValue(display, "LastCalibrated", ""), stamp));

  // Nothing half-written is left behind.
  for (const std::string& folder : {ProfileFolder(), ConfigFolder()})
    for (const std::string& file : Files(folder)) {
      const std::string name = fs::path(file).filename().string();
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << file;
      EXPECT_NE(name.back(), '~') << file;
    }
}

TEST_F(ClassicRoadTest, ACheckAfterTheCalibrationPassesAndRenewsTheDateOnce) {
  Calibrate();
  if (HasFatalFailure()) return;
  // The calibration was some days ago: its date stands in the record the
  // next run reads.
  const std::string calibrated = "2026-12-01 10:00:00";
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", calibrated);
  ASSERT_TRUE(DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma));
  StartApplication();
  TakePages();
  ToTheSettings(false);
  if (HasFatalFailure()) return;
  // "Vorpin": the check, then the sensor placement, whose Next measures.
  auto& settings = On<TGT_RecalibrationSettings>();
  ASSERT_TRUE(settings.m_CalButton[1]->Enabled());
  fw::testing::Click(*settings.m_CalButton[1]);
  NextTo(1);
  const double before = fw::WallSeconds();
  fw::testing::QueueModalStep(MeasureToFinish<ValidateDialog>);
  NextTo(29);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  auto& summary = On<TGT_VorpinSummary>();
  for (int row = 0; row < 3; ++row) {
    const fw::Picture mark = summary.m_Acceptable[static_cast<size_t>(row)]->Backdrop();
    // Every judged row passes; on this display without a brightness
    // control the brightness, set by eye, is not judged.
    if (row == 2) {
      EXPECT_FALSE(mark) << row;
    } else {
      EXPECT_TRUE(mark && mark.Pixel(mark.Width() / 5, mark.Height() / 2).green >
                              mark.Pixel(mark.Width() / 5, mark.Height() / 2).red)
          << row;
    }
  }
  EXPECT_NE(summary.LastCalibrationDateLabel.Text().find("Last Calibration Date: "), std::string::npos);
  EXPECT_EQ(summary.ProfileNameLabel.Text(), "Profile Name: Walk One.icc");
  // The date is renewed to the check's time.
  const std::string renewed = DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated", "");
  fw::Date stamp;
  ASSERT_TRUE(fw::ParseSQLDateTime(renewed, stamp)) << renewed;
  EXPECT_GE(stamp.secondsSince1970, before - 1);
  EXPECT_LE(stamp.secondsSince1970, fw::WallSeconds() + 1);
  NextTo(0);
  // Back to the summary: judged again, the date left as it is.
  ASSERT_TRUE(wizard().BackButton().IsShown());
  Back();
  ASSERT_EQ(Page(), 29);
  NextTo(0);
  NextTo(23);
  Next();
  EXPECT_EQ(app_->quitCodes, std::vector<int>{0});
  EXPECT_EQ(TakePages(), (std::vector<int64_t>{12, 25, 51, 15, 52, 4, 47, 1, 29, 0, 29, 0, 23, -1}));
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated", ""), renewed);
}

}  // namespace
