// Walks through the classic wizard's pages as a user meets them, the
// application started as the program starts it on the virtual hardware:
// a new display's information edited on the way to its calibration, the
// expert console starting a full calibration, and the new display checked
// and then recalibrated from its recalibration page. The page order is
// read from the sheet's status-bar log; the measuring windows run on the
// driven clock.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "classic_road.h"
#include "classicmeasuring/CalibrateDialog.h"
#include "classicmeasuring/ValidateDialog.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/Utils.h"
#include "settingsdialogs/ManufDialog.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/TGT_AmbientAnalysis.h"
#include "wizardpages/TGT_DisplayTechnology.h"
#include "wizardpages/TGT_ExpertCalibrationSettings.h"
#include "wizardpages/TGT_IdentifyControls.h"
#include "wizardpages/TGT_MakeModel.h"
#include "wizardpages/TGT_Monitor.h"
#include "wizardpages/TGT_MonitorType.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardpages/TGT_VorpinSummary.h"

namespace {

using classic_road::ClassicRoad;
using plugins::LumtraProperty;

// two-displays.json: display 1, never calibrated, and the colorimeter's
// serial.
constexpr uint32_t kNewDisplay = 1;
const char* const kSensor = "00000002";

int RowWith(const fw::PopupMenu& menu, const std::string& text) {
  for (int i = 0; i < menu.RowCount(); ++i)
    if (menu.RowText(i).find(text) != std::string::npos) return i;
  std::string rows;
  for (int i = 0; i < menu.RowCount(); ++i) rows += " \"" + menu.RowText(i) + "\"";
  ADD_FAILURE() << "no row with " << text << " among" << rows;
  return 0;
}

// The target colour temperature in a profile's private calibration block
// ('QRPt', 8152 bytes): its field at byte 6524, in the byte order of the
// machine that wrote it (this one). 0 when the profile holds no block.
int64_t ProfileTargetKelvin(const std::string& path) {
  cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
  if (!profile) return 0;
  const auto tag = static_cast<cmsTagSignature>(0x51525074);
  std::vector<uint8_t> block(static_cast<size_t>(cmsReadRawTag(profile, tag, nullptr, 0)));
  int32_t kelvin = 0;
  constexpr size_t kTargetKelvin = 6524;
  if (block.size() >= kTargetKelvin + 4 &&
      cmsReadRawTag(profile, tag, block.data(), static_cast<cmsUInt32Number>(block.size())) == block.size())
    std::memcpy(&kelvin, block.data() + kTargetKelvin, sizeof kelvin);
  cmsCloseProfile(profile);
  return kelvin;
}

class ClassicWalksTest : public ClassicRoad {
 protected:
  std::string Description() const override { return "two-displays.json"; }

  // On the sensor page the user puts the colorimeter on the display's
  // middle, where the measuring windows show their patches.
  void PlaceTheSensor(uint32_t display) {
    sim::DisplayState state;
    ASSERT_TRUE(sim::GetDisplayState(display, &state));
    const sim::DisplayDesc* desc = sim::FindDisplay(display);
    ASSERT_NE(desc, nullptr);
    ASSERT_TRUE(sim::MoveColorimeter(kSensor, display, desc->bounds.width / 2.0, desc->bounds.height / 2.0));
  }

  // The record of the calibration as a later run reads it: some days old.
  void CalibratedDaysAgo(const std::string& when) {
    DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", when);
    ASSERT_TRUE(DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma));
  }

  // In a later run, from the first page through the display selection
  // (display 1) and the information pages of the display, each as
  // proposed, to the workflow selection.
  void ToTheWorkflow() {
    StartApplication();
    TakePages();
    ShowWizard();
    ASSERT_EQ(Page(), 54);
    NextTo(12);
    NextTo(53);
    ChooseTheNewDisplay();
    NextTo(25);
    NextTo(51);
    NextTo(15);
    NextTo(52);
    NextTo(4);
  }

  // On the display selection page: display 1, and OK when the page asks
  // before it moves the wizard window onto it.
  void ChooseTheNewDisplay() {
    fw::PopupMenu& displays = On<TGT_Monitor>().m_selectMonitorControl.m_Monitor;
    const int row = RowWith(displays, "Tavrel Sim 27-");
    if (displays.ListIndex() == row) return;
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto* box = dynamic_cast<OKCancelDialog*>(&w);
      ASSERT_NE(box, nullptr) << w.Title();
      questions_.push_back(box->m_Message().Text());
      fw::testing::Click(box->m_OK());
    });
    fw::testing::ChooseRow(displays, row);
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    EXPECT_EQ(displays.ListIndex(), row);
    EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), kNewDisplay);
  }

  // The measuring run that the sensor page's Next starts, to the profile
  // name page, the profile saved under `name`. The calibration window's
  // `questions` (the instructions for the display's brightness control and
  // the notices of its run) are read and answered OK, their texts kept.
  void CalibrateAndSave(const std::string& name, int questions) {
    PlaceTheSensor(kNewDisplay);
    questions_.clear();
    fw::testing::QueueModalStep(MeasureToFinish<CalibrateDialog>);
    for (int i = 0; i < questions; ++i)
      fw::testing::QueueModalStep([this](fw::Window& w) {
        auto* box = dynamic_cast<OKCancelDialog*>(&w);
        ASSERT_NE(box, nullptr) << w.Title();
        questions_.push_back(box->m_Message().Text());
        fw::testing::Click(box->m_OK());
      });
    NextTo(2);
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    ASSERT_EQ(questions_.size(), static_cast<size_t>(questions));
    if (questions > 0) {
      EXPECT_EQ(questions_[0].rfind("The screen brightness will be measured continously", 0), 0u) << questions_[0];
    }
    SaveProfileAs(name);
    EXPECT_EQ(AssignedProfile(kNewDisplay), ProfileFolder() + "/" + name + ".icc");
  }

  // From the saved profile through the before-and-after page and the
  // overview to the quit.
  void OnToTheQuit() {
    NextTo(0);
    NextTo(23);
    EXPECT_EQ(wizard().NextButton().Caption(), "Quit");
    Next();
    EXPECT_EQ(app_->quitCodes, std::vector<int>{0}) << "the application quits";
  }

  // Walk A: the checklist's four boxes ticked, display 1 chosen, its kind
  // "Desktop", its make and model as its EDID names them, its brightness
  // control, its "Standard LED" backlight; the assistant's settings as
  // proposed; the calibration, the profile saved, the quit.
  void NewDisplayWalk() {
    ShowWizard();
    ASSERT_EQ(Page(), 54);
    NextTo(12);
    auto& checklist = On<INF_Introduction>();
    for (int b = 0; b < 4; ++b) {
      fw::CheckBox& box = checklist.CheckBox1(b);
      ASSERT_TRUE(box.IsShown()) << b;
      if (!box.Value()) fw::testing::Click(box);
    }
    NextTo(53);
    ChooseTheNewDisplay();
    NextTo(25);
    fw::testing::Click(On<TGT_MonitorType>().m_monitorTypeRect0, 600, 20);  // "Desktop"
    NextTo(51);
    // The model is the EDID's name; its maker is not in the list: "Other...",
    // and the user types it.
    auto& make = On<TGT_MakeModel>();
    EXPECT_EQ(make.ModelField.Text(), "TVR Tavrel Sim 27");
    fw::testing::QueueModalStep([](fw::Window& w) {
      auto* prompt = dynamic_cast<ManufDialog*>(&w);
      ASSERT_NE(prompt, nullptr) << w.Title();
      prompt->m_Value().SetText("Tavrel");
      fw::testing::Click(prompt->PB_OK1());
    });
    // The list is longer than the opened pop-up shows: the row is chosen
    // as the list's selection.
    make.ManufPopup.SetListIndex(RowWith(make.ManufPopup, "Other"));
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    EXPECT_EQ(make.ManufPopup.Text(), "Tavrel");
    NextTo(15);
    auto& controls = On<TGT_IdentifyControls>();
    for (int64_t row = 0; row < 5; ++row) {
      fw::CheckBox& box = controls.m_ControlType(row);
      if (box.Value() != (row == 1)) fw::testing::Click(box);  // the brightness alone
    }
    NextTo(52);
    auto& technology = On<TGT_DisplayTechnology>();
    fw::testing::ChooseRow(technology.BacklightPopup, RowWith(technology.BacklightPopup, "Standard LED"));
    NextTo(4);
    NextTo(47);
    // A full calibration: the room light measured and analysed first.
    NextTo(34);
    NextTo(18);
    NextTo(1);
    CalibrateAndSave("New Walk", 1);
    if (HasFatalFailure()) return;
    OnToTheQuit();
  }

  std::vector<std::string> questions_;
};

TEST_F(ClassicWalksTest, ANewDisplaysInformationIsEditedOnTheWayToItsCalibration) {
  NewDisplayWalk();
  if (HasFatalFailure()) return;
  EXPECT_EQ(TakePages(), (std::vector<int64_t>{12, 53, 25, 51, 15, 52, 4, 47, 34, 18, 1, 2, 0, 23, -1}));
  const plugins::Lumtra& display = Globals::gGamma;
  EXPECT_EQ(display.GetMonitorHandle(), kNewDisplay);
  EXPECT_EQ(DisplayInfo::GetValue(display, "Manufacturer"), "Tavrel");
  EXPECT_EQ(DisplayInfo::GetValue(display, "Model"), "TVR Tavrel Sim 27");
  EXPECT_EQ(DisplayInfo::GetValue(display, "Backlight"), "1");
  EXPECT_EQ(display.Get(LumtraProperty::mHasBacklight), 1);
  EXPECT_EQ(DisplayInfo::GetValue(display, "HasBacklight"), "1");
  EXPECT_EQ(DisplayInfo::GetValue(display, "HasKelvinPresets"), "0");
  EXPECT_EQ(DisplayInfo::GetValue(display, "NewMonitorList"), "0");
}

// Walk B: the display of walk A, calibrated; in a later run the expert
// console chosen on the workflow page starts a full calibration to 5800 K.
TEST_F(ClassicWalksTest, TheExpertConsoleStartsAFullCalibrationToItsWhitePoint) {
  NewDisplayWalk();
  if (HasFatalFailure()) return;
  ToTheWorkflow();
  if (HasFatalFailure()) return;
  fw::testing::Click(On<INF_SelectInterface>().m_WhatNext1);
  NextTo(24);
  auto& expert = On<TGT_ExpertCalibrationSettings>();
  fw::testing::ChooseRow(expert.ActionPopup(), RowWith(expert.ActionPopup(), "Mandix"));
  fw::testing::ChooseRow(expert.WhitepointPopup(), RowWith(expert.WhitepointPopup(), "5800K"));
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5800);
  // A full calibration: the room light measured and analysed first.
  NextTo(34);
  EXPECT_TRUE(Globals::gFullCalibration);
  NextTo(18);
  // The analysis recommends another target: the user keeps the chosen one.
  fw::testing::Click(On<TGT_AmbientAnalysis>().m_ChangeSettings(0));
  NextTo(1);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5800);
  // The run ends below the brightness that walk A's run set as the target:
  // the window says that it lowers the target.
  CalibrateAndSave("Expert Walk", 2);
  if (HasFatalFailure()) return;
  EXPECT_EQ(questions_[1].rfind("The calibrated brightness does not match the target", 0), 0u) << questions_[1];
  OnToTheQuit();
  EXPECT_EQ(TakePages(), (std::vector<int64_t>{12, 53, 25, 51, 15, 52, 4, 24, 34, 18, 1, 2, 0, 23, -1}));
  const std::string profile = ProfileFolder() + "/Expert Walk.icc";
  EXPECT_EQ(ProfileTargetKelvin(profile), 5800);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Mandix");
}

// Walk C: the display of walk A, in a later run, checked from its
// recalibration page's "Vorpin": the check passes and renews the date
// once; in the run after, "Sutrel" recalibrates it to a new profile.
TEST_F(ClassicWalksTest, TheNewDisplayIsCheckedAndThenRecalibrated) {
  NewDisplayWalk();
  if (HasFatalFailure()) return;
  const std::string calibrated = "2026-12-01 10:00:00";
  CalibratedDaysAgo(calibrated);
  ToTheWorkflow();
  if (HasFatalFailure()) return;
  NextTo(47);
  auto& settings = On<TGT_RecalibrationSettings>();
  ASSERT_TRUE(settings.m_CalButton[1]->Enabled());
  fw::testing::Click(*settings.m_CalButton[1]);  // "Vorpin"
  NextTo(1);
  PlaceTheSensor(kNewDisplay);
  fw::testing::QueueModalStep(MeasureToFinish<ValidateDialog>);
  NextTo(29);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  auto& summary = On<TGT_VorpinSummary>();
  for (int row = 0; row < 3; ++row) {
    const fw::Picture mark = summary.m_Acceptable[static_cast<size_t>(row)]->Backdrop();
    if (!mark) continue;  // a row the check does not judge
    const auto pixel = mark.Pixel(mark.Width() / 5, mark.Height() / 2);
    EXPECT_GT(pixel.green, pixel.red) << "row " << row << " passes";
  }
  EXPECT_TRUE(summary.m_Acceptable[0]->Backdrop()) << "the white point is judged";
  EXPECT_EQ(summary.ProfileNameLabel.Text(), "Profile Name: New Walk.icc");
  const std::string renewed = DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated", "");
  EXPECT_NE(renewed, calibrated);
  fw::Date stamp;
  EXPECT_TRUE(fw::ParseSQLDateTime(renewed, stamp)) << renewed;
  OnToTheQuit();
  EXPECT_EQ(TakePages(), (std::vector<int64_t>{12, 53, 25, 51, 15, 52, 4, 47, 1, 29, 0, 23, -1}));
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated", ""), renewed) << "renewed once";

  // The run after: "Sutrel", a recalibration to a new profile, the room
  // light measured again on the way.
  ToTheWorkflow();
  if (HasFatalFailure()) return;
  NextTo(47);
  fw::testing::Click(*On<TGT_RecalibrationSettings>().m_CalButton[0]);  // "Sutrel"
  NextTo(34);
  NextTo(18);
  NextTo(1);
  EXPECT_FALSE(Globals::gFullCalibration);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Sutrel");
  CalibrateAndSave("Recalibrated", 1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(TakePages(), (std::vector<int64_t>{12, 53, 25, 51, 15, 52, 4, 47, 34, 18, 1, 2}));
}

}  // namespace
