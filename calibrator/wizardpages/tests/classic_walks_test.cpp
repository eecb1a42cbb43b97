// Walks through the classic wizard's pages as a user meets them: the real
// pages, Next and Back as the wizard window's buttons do them, the page
// order taken from the sheet's status updates. The measuring runs of the
// sensor page are stood in for (they are recorded with the target in force
// when they start); everything else runs on the virtual hardware.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "colorsync/folders.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "globals/RB_Access.h"
#include "prefs/T3U_Prefs.h"
#include "wizard_env.h"
#include "wizardframe/PageState.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/TGT_DisplayTechnology.h"
#include "wizardpages/TGT_IdentifyControls.h"
#include "wizardpages/TGT_MakeModel.h"
#include "wizardpages/TGT_Monitor.h"
#include "wizardpages/TGT_MonitorType.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_ExpertCalibrationSettings.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardtargets/Popups.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;

int RowStarting(const fw::PopupMenu& menu, const std::string& start) {
  for (int i = 0; i < menu.RowCount(); ++i)
    if (menu.RowText(i).rfind(start, 0) == 0) return i;
  ADD_FAILURE() << "no row " << start;
  return -1;
}

class ClassicWalksTest : public WizardTest {
 protected:
  // Tests named "...NewDisplay..." run on two displays.
  std::string Description() const override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return name.find("NewDisplay") != std::string::npos ? "two-displays.json" : "one-display.json";
  }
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
    Popups::gammaFirstAddition = Popups::whitePointFirstAddition = Popups::luminanceFirstAddition = true;
    // A display calibrated before, gamma 2.2 and 6500 K.
    wizard_test::MakeDisplayKnown();
    DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
    Globals::gGamma.SetTargetGammaExt(2.2);
    Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
    Globals::gGamma.SetTargetName("Untitled.tgt");
    // A run measures the display's primaries and white, from which its
    // profile is made.
    CAL_PlaceSensor::startRun = [this](const std::string& run, int64_t, int64_t) {
      const plugins::Lumtra& g = Globals::gGamma;
      runs_.push_back(run + " " + std::to_string(g.GetTargetKelvin()) + "K");
      g.SetPhosphors({41.2, 21.3, 1.9}, {35.76, 71.52, 11.9}, {18.05, 7.22, 95.05});
      g.SetUncorrectedWhite({95.05, 100, 108.9});
      return int64_t{1};
    };
    Open();
    wizard_->next.onAction = [this] { sheet().CurrentPage()->WP_Next(); };
    wizard_->back.onAction = [this] { sheet().CurrentPage()->WP_Back(); };
    sheet().OnUpdateStatusBar = [this](int64_t page) { pages_.push_back(page); };
    wizard_->Show();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    CAL_PlaceSensor::startRun = nullptr;
    if (wizard_) wizard_->Close();
    wizard_.reset();
    Globals::gT3U_Prefs.reset();
    SetRunningApp(&app_);
    mainApp_.reset();
    WizardTest::TearDown();
  }
  WizardSheet& sheet() { return wizard_->sheet; }
  template <class P>
  P& Start(int64_t index) {
    sheet().SetValue(index);
    auto* page = dynamic_cast<P*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr);
    page->OnSetActive();
    return *page;
  }
  template <class P>
  P& Current() {
    auto* page = dynamic_cast<P*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << sheet().CurrentIndex();
    return *page;
  }
  void Next() { fw::testing::Click(wizard_->next); }
  // Keeps the texts of the error windows and alerts that come next.
  void AnswerWindows(int count = 3) {
    for (int i = 0; i < count; ++i)
      fw::testing::QueueModalStep([this](fw::Window& w) {
        if (auto* error = dynamic_cast<DisplayErrorDial*>(&w)) {
          errors_.push_back(error->msg.Text() + " | " + error->where.Text() + " | " + error->what.Text());
          fw::testing::Click(error->PB_OK1);
        } else {
          errors_.push_back("window " + w.Title());
          w.Close();
        }
      });
  }
  // Saves the profile on page 2 under the name: the file is written and
  // assigned to the display, and the record stamped.
  void SaveProfile(const std::string& name) {
    auto& page = Current<CAL_ProfileName>();
    // The libraries report the save's errors through the application's
    // callback object, as in the application.
    Globals::gRBA.Register(RB_Access::New());
    const std::string before = DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated");
    page.ProfileSaveControl1.m_ProfileName.SetText(name);
    AnswerWindows();
    fw::testing::Click(page.ProfileSaveControl1.SaveButton);
    for (auto& e : errors_) ADD_FAILURE() << e;
    fw::testing::DropModalSteps();
    EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
    const std::string path = colorsync::ProfileFolder(colorsync::Domain::kUser) + "/" + name + ".icc";
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    std::string assigned;
    Globals::gGamma.GetProfilePath(assigned);
    EXPECT_EQ(assigned, path);
    EXPECT_NE(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), before);
    EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "ProfileName"), name + ".icc");
  }

  std::unique_ptr<App> mainApp_;
  std::vector<int64_t> pages_;
  std::vector<std::string> runs_;
  std::vector<std::string> errors_;
};

// Walk B: the expert console chosen on the interface page, a full
// calibration to 5800 K started from it.
TEST_F(ClassicWalksTest, TheExpertConsoleStartsAFullCalibrationToItsWhitePoint) {
  auto& choice = Start<INF_SelectInterface>(4);
  fw::testing::Click(choice.m_WhatNext1);
  Next();
  auto& expert = Current<TGT_ExpertCalibrationSettings>();
  fw::testing::ChooseRow(expert.ActionPopup(), RowStarting(expert.ActionPopup(), "Mandix"));
  fw::testing::ChooseRow(expert.WhitepointPopup(), RowStarting(expert.WhitepointPopup(), "5800K"));
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5800);
  Next();
  EXPECT_TRUE(Globals::gFullCalibration);
  ASSERT_EQ(sheet().CurrentIndex(), 1);
  Next();
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].rfind("Calibrate", 0), 0u) << runs_[0];
  EXPECT_TRUE(runs_[0].ends_with(" 5800K")) << runs_[0];
  EXPECT_EQ(pages_, (std::vector<int64_t>{24, 1, 2}));
  ASSERT_EQ(sheet().CurrentIndex(), 2);
  SaveProfile("Expert Walk");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Mandix");
}

// Walk C, its first half: a check from the recalibration page's "Vorpin";
// then "Sutrel" starts a recalibration.
TEST_F(ClassicWalksTest, TheRecalibrationPageStartsACheckAndThenARecalibration) {
  Start<TGT_RecalibrationSettings>(47);
  TGT_RecalibrationSettingsShared::SetRadio(1);  // "Vorpin"
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 1);
  EXPECT_EQ(WizardSheet::mTrack, 5);
  Next();
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].rfind("Validate", 0), 0u) << runs_[0];

  runs_.clear();
  pages_.clear();
  WizardSheet::mTrack = 0;
  Start<TGT_RecalibrationSettings>(47);
  TGT_RecalibrationSettingsShared::SetRadio(0);  // "Sutrel"
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 1);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Sutrel");
  EXPECT_FALSE(Globals::gFullCalibration);
  Next();
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].rfind("Validate", 0), std::string::npos) << runs_[0];
  EXPECT_EQ(pages_, (std::vector<int64_t>{1, 2}));
  ASSERT_EQ(sheet().CurrentIndex(), 2);
  SaveProfile("Recalibrated");
}

// Walk A: a new display, its information edited page by page on the way to
// its calibration.
TEST_F(ClassicWalksTest, ANewDisplaysInformationIsEditedOnTheWayToItsCalibration) {
  const plugins::Lumtra first = Globals::gGammaTracker.GetGammaObject(0);
  DisplayInfo::SetValue(first, "NewMonitorList", "1");
  DisplayInfo::SetValue(first, "DisplayNameUser", "-1");
  DisplayInfo::SetValue(first, "LastCalibrated", "");
  first.SetMonitorType(-1);
  Globals::gGamma = first;
  auto& welcome = Start<INF_Introduction>(12);
  for (int i = 0; i < 4; ++i) welcome.CheckBox1(i).SetValue(true);  // the four boxes of a first run
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 53);
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 25) << "display chosen";
  auto& kind = Current<TGT_MonitorType>();
  fw::testing::Click(kind.m_monitorTypeRect0, 600, 20);  // "Desktop"
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 51);
  auto& make = Current<TGT_MakeModel>();
  if (make.ManufPopup.ListIndex() == TGT_MakeModel::kPlaceholderRow) make.ManufPopup.SetListIndex(12);
  if (make.ModelField.Text().empty()) make.ModelField.SetText("Sim 27");
  const std::string maker = make.ManufPopup.Text(), model = make.ModelField.Text();
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 15);
  auto& controls = Current<TGT_IdentifyControls>();
  if (!controls.m_ControlType1.Value()) fw::testing::Click(controls.m_ControlType1);  // the backlight
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 52);
  auto& technology = Current<TGT_DisplayTechnology>();
  fw::testing::ChooseRow(technology.BacklightPopup, RowStarting(technology.BacklightPopup, "Standard LED"));
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 4);  // the information done, the way to calibrate
  fw::testing::Click(Current<INF_SelectInterface>().m_WhatNext0);
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 47);  // the wizard's settings
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 1);
  Next();
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].rfind("Calibrate", 0), 0u) << runs_[0];
  EXPECT_EQ(pages_, (std::vector<int64_t>{53, 25, 51, 15, 52, 4, 47, 1, 2}));
  SaveProfile("New Walk");
  Next();
  EXPECT_EQ(sheet().CurrentIndex(), 0);  // on to the before-and-after page
  EXPECT_EQ(DisplayInfo::GetValue(first, "Manufacturer"), maker);
  EXPECT_EQ(DisplayInfo::GetValue(first, "Model"), model);
  EXPECT_EQ(DisplayInfo::GetValue(first, "Backlight"), "1");
  // The controls ticked on page 15: the backlight, and no presets.
  EXPECT_EQ(first.Get(LumtraProperty::mHasBacklight), 1);
  EXPECT_EQ(DisplayInfo::GetValue(first, "HasBacklight"), "1");
  EXPECT_EQ(DisplayInfo::GetValue(first, "HasKelvinPresets"), "0");
  EXPECT_EQ(DisplayInfo::GetValue(first, "NewMonitorList"), "0");
}

}  // namespace
