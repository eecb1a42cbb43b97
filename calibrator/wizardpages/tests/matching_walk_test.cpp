// The matching track of the classic wizard end to end, in the real wizard
// window on three virtual displays: from page 4's matching card through the
// choice of displays, their brightness (the virtual colorimeter moved onto
// each), the room light, the common settings and the saved target, to the
// calibration and profile of each matched display and the wizard's end.
// Offscreen, on the driven clock: the measuring windows are answered as a
// user answers them, on timers of that clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "classicmeasuring/CalibrateDialog.h"
#include "colorsync/folders.h"
#include "engine/CoreSampleDialog.h"
#include "fw/events.h"
#include "fw/timer.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/AppDialog.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "proofcore/ProofPane.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"
#include "simpanel/SimPanel.h"
#include "wizard_env.h"
#include "wizardpages/CAL_MeasureBrightness.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/CAL_SaveTarget.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardpages/TGT_Corvasync.h"
#include "wizardpages/TGT_CorvasyncSettings.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;

constexpr const char* kColorimeter = "00000005";

// The three displays of three-displays.json (peaks 180.7, 152.2 and 200) in
// a dim room of 20 lux, with an H colorimeter: with it the calibration
// window leads the user to set each display's white to the common target
// (an X colorimeter gets the grey-only calibration, which leaves the white
// where the display has it).
constexpr const char* kDimRoom = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 4101, "serial": 3001, "name": "Tavrel Sim A" },
    "model": { "black": 0.2, "peak": 180.7, "response": { "gamma": 2.2 } } },
  { "id": 2, "connector": "SIM-2", "bounds": { "x": 1920, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 4102, "serial": 3002, "name": "Tavrel Sim B" },
    "model": { "black": 0.2, "peak": 152.2, "response": { "gamma": 2.2 } } },
  { "id": 3, "connector": "SIM-3", "bounds": { "x": 3840, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 4103, "serial": 3003, "name": "Tavrel Sim C" },
    "model": { "black": 0.25, "peak": 200, "response": { "gamma": 2.2 } } } ],
  "colorimeters": [ { "kind": "H", "serial": "00000005", "display": 1 } ],
  "room": { "lux": 20 } })";

// The shell of the main window: the colorimeter check opens gSensor as the
// application does, or is the application's own check when `app` is set;
// the wizard's end is counted.
class WalkShell : public wizard_test::RecordingShell {
 public:
  bool SensorIsSelected(bool showErrors, bool, int64_t port) override {
    if (app) return app->SensorIsSelected(showErrors, port);
    Globals::gSensor.Initialize(2, port);
    return Globals::gSensor.DeviceIsPresent();
  }
  App* app = nullptr;
};

class MatchingWalkTest : public WizardTest {
 protected:
  std::string Description() const override { return kDimRoom; }
  void SetUp() override {
    WizardTest::SetUp();
    mainApp_ = std::make_unique<App>();
    mainApp_->IndexBacklightPopupsInit();
    SetRunningShell(&shell_);
    Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "Preferences.xml");
    Globals::gSensor = plugins::Vomerix::New("CTavrelH");
    Globals::gSensor.Initialize(0, 0);
    ASSERT_TRUE(Globals::gSensor.DeviceIsPresent());
    for (const plugins::Lumtra& d : Displays()) {
      // Known LCDs with a backlight control and no gain controls: no
      // display-information pages, no pre-calibration, the white set by
      // the backlight.
      Globals::gGamma = d;
      wizard_test::MakeDisplayKnown();
      d.Set(LumtraProperty::mHasRGBSliders, 0);
      d.Set(LumtraProperty::mHasBacklight, 1);
    }
    Globals::gGammaTracker.SetCurrentGammaObject(0);
    Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
    // The one-time notices are taken as seen.
    for (const char* key : {"dontShowAgain_CorvasyncMeasureLuminance", "dontShowAgain_AdjustBrightness",
                            "dontShowAgain_CorvasyncCalibrateAll", "dontShowAgain_WaitToAdjustBrightness"})
      Globals::gNewPrefs->SetValue(key, true);
    TGT_AmbientMeasurement::gMeasured = false;
    mainApp_->fPrecalContMeas = false;  // a reading for each press on Update
  }
  void TearDown() override {
    presser_.reset();
    if (wizardWindow_) wizardWindow_->Close();
    wizardWindow_.reset();
    fw::testing::ProcessEvents();
    TGT_AmbientMeasurement::gMeasured = false;
    Globals::gSensor = plugins::Vomerix();
    Globals::gT3U_Prefs.reset();
    SetRunningApp(&app_);
    mainApp_.reset();
    WizardTest::TearDown();
  }

  static std::vector<plugins::Lumtra> Displays() {
    std::vector<plugins::Lumtra> all;
    for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = Globals::gGammaTracker.GetNextGammaObject(d))
      all.push_back(d);
    return all;
  }
  // The calibration object of a display now (a run may replace it).
  static plugins::Lumtra Display(uint32_t id) {
    for (const plugins::Lumtra& d : Displays())
      if (d.GetMonitorHandle() == id) return d;
    ADD_FAILURE() << "no display " << id;
    return {};
  }
  static std::string ProfileFolder() { return colorsync::ProfileFolder(colorsync::Domain::kUser); }
  static void Choose(fw::PopupMenu& list, const std::string& text) {
    for (int i = 0; i < list.RowCount(); ++i)
      if (list.RowText(i).find(text) != std::string::npos) return list.SetListIndex(i);
    ADD_FAILURE() << "no row " << text;
  }
  WizardSheet& sheet() { return wizardWindow_->PagePanel1(); }
  template <class Page>
  Page& Current() {
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << "page " << sheet().CurrentIndex();
    return *page;
  }
  void Next() { fw::testing::Click(wizardWindow_->NextButton()); }
  // The user puts the colorimeter on the middle of the current display.
  static void PutColorimeterOnCurrentDisplay() {
    ASSERT_TRUE(sim::MoveColorimeter(kColorimeter, Globals::gGamma.GetMonitorHandle(), 960, 540));
  }
  // The next measuring window is answered as a user answers it: Continue
  // whenever it waits, Finish once it completed. Where the calibration
  // window asks for the brightness, the user turns the display's brightness
  // control until a reading lies within 2 % of the target.
  void AnswerMeasuringWindow() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto* window = dynamic_cast<CoreSampleDialog*>(&w);
      ASSERT_NE(window, nullptr) << w.Title();
      ++windows_;
      const uint32_t display = Globals::gGamma.GetMonitorHandle();
      presser_ = std::make_unique<fw::Timer>();
      presser_->SetPeriod(100);
      presser_->SetActionHandler([this, weak = w.weak_from_this(), window, display, read = false](fw::Timer& t) mutable {
        if (weak.expired() || window->IsClosed()) {
          t.SetMode(fw::Timer::kModeOff);
          return;
        }
        if (window->Ended()) {
          window->m_Cancel->Press();  // Finish
          return;
        }
        if (window->TimerRunning()) return;
        auto* calibration = dynamic_cast<CalibrateDialog*>(window);
        if (calibration && calibration->m_BarDisplay().Visible() && calibration->ID_Update().Visible()) {
          const CBarDisplay& bar = calibration->m_BarDisplay();
          if (!read) {
            read = true;
            calibration->ID_Update().Press();
            return;
          }
          if (std::fabs(bar.mCurVal - bar.GetTgt()) > 0.02 * bar.GetTgt() && bar.mCurVal > 0) {
            sim::DisplayState state;
            ASSERT_TRUE(sim::GetDisplayState(display, &state));
            state.controls.brightness *= bar.GetTgt() / bar.mCurVal;
            ASSERT_TRUE(sim::SetControls(display, state.controls));
            ++brightnessTurns_;
            calibration->ID_Update().Press();
            return;
          }
        }
        if (window->m_OK && window->m_OK->Visible() && window->m_OK->Enabled()) {
          read = false;
          window->OnOK();
        }
      });
      presser_->SetMode(fw::Timer::kModeMultiple);
    });
  }

  // The wizard opened on page 4; `pages` logs the page each Next leads to
  // from then on (-1: the end).
  void OpenOnTheCards(std::vector<int64_t>& pages) {
    wizardWindow_ = AppDialog::Instance();
    sheet().OnUpdateStatusBar = [&pages](int64_t page) { pages.push_back(page); };
    wizardWindow_->Show();
    sheet().CurrentPage()->WP_Go(4);
    pages.clear();
  }
  // From page 4's matching card with the left and the right display chosen
  // to page 34, both measured where the user put the colorimeter; the
  // wizard stands centred on the display being measured.
  void MeasureLeftAndRight() {
    const uint32_t left = Displays()[0].GetMonitorHandle(), right = Displays()[2].GetMonitorHandle();
    fw::testing::Click(Current<INF_SelectInterface>().m_WhatNext2);
    Next();
    ASSERT_EQ(sheet().CurrentIndex(), 49);
    EXPECT_EQ(WizardSheet::mTrack, 1);
    fw::testing::Click(Current<TGT_Corvasync>().Selected(1), 8, 10);
    Next();
    for (const uint32_t display : {left, right}) {
      SCOPED_TRACE(display);
      ASSERT_EQ(sheet().CurrentIndex(), 35);
      ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), display);
      sim::DisplayState state;
      ASSERT_TRUE(sim::GetDisplayState(display, &state));
      const fw::Rect frame = wizardWindow_->Bounds();
      EXPECT_NEAR(frame.left + frame.width / 2, state.bounds.x + state.bounds.width / 2, 1);
      EXPECT_FALSE(wizardWindow_->NextButton().Enabled());
      PutColorimeterOnCurrentDisplay();
      AnswerMeasuringWindow();
      fw::testing::Click(Current<CAL_MeasureBrightness>().MeasureButton);
    }
    ASSERT_EQ(sheet().CurrentIndex(), 34);
    EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), left) << "the main display again";
  }
  // 41: gamma 2.4, 6500 K and the proposed brightness, the lower of the
  // room's 180 and the dimmer display's floored maximum; then 43: the
  // target saved under the proposed name; on to page 1.
  void SettleTheTarget() {
    auto& settings = Current<TGT_CorvasyncSettings>();
    Choose(settings.m_ListGamma, "2.4");
    Choose(settings.m_ListWhitePoint, "6500");
    EXPECT_DOUBLE_EQ(settings.mLowestMax, 180);
    Next();
    ASSERT_EQ(sheet().CurrentIndex(), 43);
    auto& save = Current<CAL_SaveTarget>();
    EXPECT_FALSE(wizardWindow_->NextButton().Enabled());
    fw::testing::Click(save.TargetSaveControl1.SaveButton);
    const fw::FolderItem target = App::TargetsFolder().Child("CorvasyncTarget.tgt");
    EXPECT_TRUE(target.Exists());
    EXPECT_NE(save.TargetCreatedControl1.m_Path.Text().find(target.Path()), std::string::npos);
    Next();
  }

  // From page 1 after the saved target: 1 then 2 for each matched display
  // (its calibration, its profile saved through the page's panel), the
  // before-and-after page one sample picture per Next, the overview, the
  // end. Each matched display has its new profile assigned, on the common
  // gamma and white point; the middle display is left out.
  void CalibrateLeftAndRightToTheEnd(const std::vector<int64_t>& pages, const std::vector<std::string>& profilesBefore) {
    const uint32_t left = Displays()[0].GetMonitorHandle(), right = Displays()[2].GetMonitorHandle();
    for (const uint32_t display : {left, right}) {
      SCOPED_TRACE(display);
      ASSERT_EQ(sheet().CurrentIndex(), 1);
      ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), display);
      PutColorimeterOnCurrentDisplay();
      AnswerMeasuringWindow();
      Next();
      ASSERT_EQ(sheet().CurrentIndex(), 2) << "the calibration completed";
      auto& name = Current<CAL_ProfileName>();
      name.ProfileSaveControl1.m_ProfileName.SetText(display == left ? "Walk Left" : "Walk Right");
      fw::testing::Click(name.ProfileSaveControl1.SaveButton);
      EXPECT_TRUE(wizardWindow_->NextButton().Enabled()) << "saved";
      Next();
    }
    ASSERT_EQ(sheet().CurrentIndex(), 0);
    EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), left);
    for (int i = 0; i <= proofcore::kSampleCount && sheet().CurrentIndex() == 0; ++i) Next();
    ASSERT_EQ(sheet().CurrentIndex(), 23);
    Next();
    EXPECT_EQ(shell_.quits, 1);
    EXPECT_EQ(pages, (std::vector<int64_t>{49, 35, 35, 34, 41, 43, 1, 2, 1, 2, 0, 23, -1}));
    EXPECT_EQ(windows_, 4) << "two brightness runs, two calibrations";
    EXPECT_GT(brightnessTurns_, 0) << "the brighter display was turned down to the common target";
    std::vector<std::string> added;
    for (const std::string& f : test_world::FileNames(ProfileFolder()))
      if (std::find(profilesBefore.begin(), profilesBefore.end(), f) == profilesBefore.end()) added.push_back(f);
    EXPECT_EQ(added, (std::vector<std::string>{"Walk Left.icc", "Walk Right.icc"}));
    for (const auto& [display, file] : {std::pair{left, "Walk Left.icc"}, std::pair{right, "Walk Right.icc"}}) {
      SCOPED_TRACE(file);
      std::string assigned;
      Display(display).GetProfilePath(assigned);
      EXPECT_EQ(assigned, ProfileFolder() + "/" + file);
      EXPECT_DOUBLE_EQ(Display(display).GetTargetGamma(), 2.4);
      EXPECT_EQ(Display(display).GetTargetKelvin(), 6500);
    }
    EXPECT_DOUBLE_EQ(Display(left).GetTargetWhiteLuminance(), Display(right).GetTargetWhiteLuminance());
  }

  WalkShell shell_;
  std::unique_ptr<App> mainApp_;
  std::shared_ptr<AppDialog> wizardWindow_;
  std::unique_ptr<fw::Timer> presser_;
  int windows_ = 0, brightnessTurns_ = 0;
};

TEST_F(MatchingWalkTest, TwoDisplaysMatchedFromTheCardToTheEnd) {
  ASSERT_EQ(Displays().size(), 3u);
  const uint32_t left = Displays()[0].GetMonitorHandle(), middle = Displays()[1].GetMonitorHandle(),
                 right = Displays()[2].GetMonitorHandle();
  const double middleWhite = Displays()[1].GetTargetWhiteLuminance();
  const double middleGamma = Displays()[1].GetTargetGamma();
  std::string middleProfile;
  Displays()[1].GetProfilePath(middleProfile);
  const std::vector<std::string> profilesBefore = test_world::FileNames(ProfileFolder());

  std::vector<int64_t> pages;
  OpenOnTheCards(pages);
  MeasureLeftAndRight();
  if (HasFatalFailure()) return;
  EXPECT_NEAR(Display(left).GetCorrectedWhiteLuminance(), 180.7, 3.6);
  EXPECT_NEAR(Display(right).GetCorrectedWhiteLuminance(), 200, 4);
  EXPECT_DOUBLE_EQ(Display(middle).GetCorrectedWhiteLuminance(), -1);

  // 34: the room light where the colorimeter lies: 20 lux, "Medium".
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 41);
  EXPECT_EQ(TGT_AmbientMeasurement::gWhiteLevelRecommendation, 180);
  SettleTheTarget();
  if (HasFatalFailure()) return;

  CalibrateLeftAndRightToTheEnd(pages, profilesBefore);
  if (HasFatalFailure()) return;
  for (const uint32_t display : {left, right}) {
    SCOPED_TRACE(display);
    EXPECT_DOUBLE_EQ(Display(display).GetTargetWhiteLuminance(), 180);
    EXPECT_NEAR(Display(display).GetCorrectedWhiteLuminance(), 180, 180 * 0.04);
  }
  std::string profile;
  Display(middle).GetProfilePath(profile);
  EXPECT_EQ(profile, middleProfile);
  EXPECT_DOUBLE_EQ(Display(middle).GetTargetWhiteLuminance(), middleWhite);
  EXPECT_DOUBLE_EQ(Display(middle).GetTargetGamma(), middleGamma);
  EXPECT_EQ(Globals::gNewPrefs->GetValue("otherTarget"), App::TargetsFolder().Child("CorvasyncTarget.tgt").Path());
}

// The second click of a double-click on Next, or a Back, that comes while
// the room light is read (the page waits a moment between its two
// readings) is not taken: the wizard goes on to the matching settings once,
// neither past them nor back.
TEST_F(MatchingWalkTest, AClickDuringTheRoomLightReadingIsNotTaken) {
  std::vector<int64_t> pages;
  OpenOnTheCards(pages);
  MeasureLeftAndRight();
  if (HasFatalFailure()) return;
  const std::vector<int64_t> stack = sheet().ReturnStack();
  wizardWindow_->BackButton().SetVisible(true);
  struct Case {
    const char* name;
    bool next;
  };
  for (const Case c : {Case{"Next", true}, Case{"Back", false}}) {
    SCOPED_TRACE(c.name);
    pages.clear();
    bool clicked = false;
    // The second click comes with the next events the wizard lets run.
    fw::CallLater(0, [this, &clicked, next = c.next] {
      clicked = sheet().CurrentIndex() == 34;
      fw::testing::Click(next ? wizardWindow_->NextButton() : wizardWindow_->BackButton());
    });
    wizardWindow_->NextButton().Press();
    fw::testing::ProcessEvents();
    EXPECT_TRUE(clicked) << "the click came during the reading";
    EXPECT_EQ(sheet().CurrentIndex(), 41);
    EXPECT_EQ(pages, (std::vector<int64_t>{41}));
    std::vector<int64_t> expected = stack;
    expected.push_back(34);
    EXPECT_EQ(sheet().ReturnStack(), expected);
    // Back to the room light for the next case.
    sheet().CurrentPage()->WP_Back();
    ASSERT_EQ(sheet().CurrentIndex(), 34);
  }
}

// The calibration of the second matched display cancelled by the user
// leaves the matching's main display current, as a brightness run that does
// not complete does: the wizard gives way to the main window, which must not
// take the cancelled display for the one being worked on.
TEST_F(MatchingWalkTest, ACancelledCalibrationLeavesTheMainDisplayCurrent) {
  const uint32_t left = Displays()[0].GetMonitorHandle(), right = Displays()[2].GetMonitorHandle();
  std::vector<int64_t> pages;
  OpenOnTheCards(pages);
  MeasureLeftAndRight();
  if (HasFatalFailure()) return;
  Next();
  SettleTheTarget();
  if (HasFatalFailure()) return;
  ASSERT_EQ(sheet().CurrentIndex(), 1);
  ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), left);
  PutColorimeterOnCurrentDisplay();
  AnswerMeasuringWindow();
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 2);
  auto& name = Current<CAL_ProfileName>();
  name.ProfileSaveControl1.m_ProfileName.SetText("Walk Left");
  fw::testing::Click(name.ProfileSaveControl1.SaveButton);
  Next();

  ASSERT_EQ(sheet().CurrentIndex(), 1);
  ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), right);
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto* window = dynamic_cast<CoreSampleDialog*>(&w);
    ASSERT_NE(window, nullptr) << w.Title();
    window->OnCancel();
  });
  Next();
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_TRUE(wizardWindow_->IsClosed());
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), left);
  EXPECT_EQ(Globals::gGammaTracker.GetCurrentGammaIndex(), 0);
  EXPECT_EQ(pages, (std::vector<int64_t>{49, 35, 35, 34, 41, 43, 1, 2, 1})) << "nothing after the cancelled run";
}

// The track on three-displays.json itself, the description the docs give
// for matching three displays, with the application's own colorimeter
// check before each measurement: a colorimeter the application cannot
// drive would stop the walk at "Please select your sensor" (an unanswered
// message box). The room is the description's (80 lux): the common white
// is the room's proposal, at most the dimmer display's 180.
class DescribedMatchingWalkTest : public MatchingWalkTest {
 protected:
  std::string Description() const override { return sim_testing::DescriptionText("three-displays.json"); }
  void SetUp() override {
    MatchingWalkTest::SetUp();
    shell_.app = mainApp_.get();
  }
};

TEST_F(DescribedMatchingWalkTest, TheOuterDisplaysAreMatchedWithTheDescribedColorimeter) {
  ASSERT_EQ(Displays().size(), 3u);
  ASSERT_EQ(sim::Colorimeters().at(0).kind, "H");
  const std::vector<std::string> profilesBefore = test_world::FileNames(ProfileFolder());
  std::vector<int64_t> pages;
  OpenOnTheCards(pages);
  MeasureLeftAndRight();
  if (HasFatalFailure()) return;
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 41);
  SettleTheTarget();
  if (HasFatalFailure()) return;
  CalibrateLeftAndRightToTheEnd(pages, profilesBefore);
  if (HasFatalFailure()) return;
  const double common = Display(Displays()[0].GetMonitorHandle()).GetTargetWhiteLuminance();
  EXPECT_LE(common, 180);
  for (const plugins::Lumtra& d : {Displays()[0], Displays()[2]})
    EXPECT_NEAR(d.GetCorrectedWhiteLuminance(), common, common * 0.04) << d.GetMonitorHandle();
}

// The same track on two-displays.json, whose colorimeter lies on the
// built-in panel: the user puts it on each display in turn by dragging it
// on the virtual hardware's panel, and both displays are matched.
class PanelMatchingWalkTest : public MatchingWalkTest {
 protected:
  std::string Description() const override { return sim_testing::DescriptionText("two-displays.json"); }
  // The colorimeter dragged on the panel onto the middle of the display
  // being measured; the panel then put out of the way.
  void DragColorimeterOntoCurrentDisplay() {
    const uint32_t display = Globals::gGamma.GetMonitorHandle();
    if (!panel_) panel_ = fw::NewWindow<SimPanel>();
    panel_->Show();
    const fw::Rect from = panel_->DeskRect(sim::Colorimeters().at(0).display), to = panel_->DeskRect(display);
    fw::testing::MousePress(panel_->Desk, from.left + from.width / 2, from.top + from.height / 2);
    fw::testing::MouseMoveTo(panel_->Desk, to.left + to.width / 2, to.top + to.height / 2);
    fw::testing::MouseRelease(panel_->Desk, to.left + to.width / 2, to.top + to.height / 2);
    panel_->Hide();
    ASSERT_EQ(sim::Colorimeters().at(0).display, display);
    wizardWindow_->Show();
  }
  void TearDown() override {
    if (panel_) panel_->Close();
    panel_.reset();
    MatchingWalkTest::TearDown();
  }
  std::shared_ptr<SimPanel> panel_;
};

TEST_F(PanelMatchingWalkTest, BothDisplaysMatchedWithTheColorimeterMovedOnThePanel) {
  ASSERT_EQ(Displays().size(), 2u);
  const std::vector<std::string> profilesBefore = test_world::FileNames(ProfileFolder());
  wizardWindow_ = AppDialog::Instance();
  std::vector<int64_t> pages;
  sheet().OnUpdateStatusBar = [&pages](int64_t page) { pages.push_back(page); };
  wizardWindow_->Show();
  sheet().CurrentPage()->WP_Go(4);
  pages.clear();

  fw::testing::Click(Current<INF_SelectInterface>().m_WhatNext2);
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 49);
  Next();  // both displays, as ticked

  std::vector<uint32_t> measured;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(sheet().CurrentIndex(), 35);
    measured.push_back(Globals::gGamma.GetMonitorHandle());
    DragColorimeterOntoCurrentDisplay();
    AnswerMeasuringWindow();
    fw::testing::Click(Current<CAL_MeasureBrightness>().MeasureButton);
  }
  std::sort(measured.begin(), measured.end());
  EXPECT_EQ(measured, (std::vector<uint32_t>{1, 2}));
  ASSERT_EQ(sheet().CurrentIndex(), 34);
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 41);
  auto& settings = Current<TGT_CorvasyncSettings>();
  Choose(settings.m_ListGamma, "2.4");
  Choose(settings.m_ListWhitePoint, "6500");
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 43);
  fw::testing::Click(Current<CAL_SaveTarget>().TargetSaveControl1.SaveButton);
  Next();

  for (const char* name : {"Panel One", "Panel Two"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(sheet().CurrentIndex(), 1);
    DragColorimeterOntoCurrentDisplay();
    AnswerMeasuringWindow();
    Next();
    ASSERT_EQ(sheet().CurrentIndex(), 2) << "the calibration completed";
    auto& save = Current<CAL_ProfileName>();
    save.ProfileSaveControl1.m_ProfileName.SetText(name);
    fw::testing::Click(save.ProfileSaveControl1.SaveButton);
    Next();
  }
  ASSERT_EQ(sheet().CurrentIndex(), 0);
  for (int i = 0; i <= proofcore::kSampleCount && sheet().CurrentIndex() == 0; ++i) Next();
  ASSERT_EQ(sheet().CurrentIndex(), 23);
  Next();
  EXPECT_EQ(shell_.quits, 1);
  EXPECT_EQ(pages, (std::vector<int64_t>{49, 35, 35, 34, 41, 43, 1, 2, 1, 2, 0, 23, -1}));
  std::vector<std::string> added;
  for (const std::string& f : test_world::FileNames(ProfileFolder()))
    if (std::find(profilesBefore.begin(), profilesBefore.end(), f) == profilesBefore.end()) added.push_back(f);
  EXPECT_EQ(added, (std::vector<std::string>{"Panel One.icc", "Panel Two.icc"}));
}

}  // namespace
