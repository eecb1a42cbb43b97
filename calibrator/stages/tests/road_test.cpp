// The whole road of a calibration through the main window, as a user walks
// it with clicks and keys: the start-up checklist, the welcome and workflow
// choices, display setup, the calibration settings, the measuring windows
// on the virtual display and colorimeter (driven clock), saving the profile,
// and the results. What the road leaves behind is checked in the files and
// on the virtual display.
//
// Set TAVREL_ROAD_GRABS to a folder to have a picture of each step written
// there.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "colour/conversions.h"
#include "dialogs/OKCancelDialog.h"
#include "displaysetup/displaySetupChooser.h"
#include "displaysetup/displaySetupControls.h"
#include "displaysetup/modalDisplayChange.h"
#include "displaysetup/modalLCDRGBWarning.h"
#include "displaysetup/modalResetKelvin.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "icc/ICCSupport.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "grey_judge.h"
#include "mainwindow/ombrixMainWindow.h"
#include "measuring/calibrationBrightnessContainer.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "measuring/ombrixPreCalDialog.h"
#include "measuring/precalibrationTargetContainer.h"
#include "measuring_env.h"
#include "sim/sim.h"
#include "simpanel/SimPanel.h"
#include "stages/modals.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "stages/stageDisplaySetup.h"
#include "stages/stageOverview.h"
#include "stages/stageSaveProfile.h"
#include "stages/stages.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "toolkit/window.h"

namespace {

using measuring_test::MeasuringTest;
using measuring_test::QuitCountingApp;

class RoadTest : public MeasuringTest {
 protected:
  void SetUp() override {
    // The one-display world, whose display has colour-temperature presets
    // and starts on its cool one.
    engine_test::World world;
    world.controls = R"("controls": { "brightness": 100, "contrast": 100, "gains": [100, 100, 100], "preset": "9300K" },
                        "presets": { "6500K": { "white": [0.3127, 0.3290] }, "9300K": { "white": [0.2848, 0.2932] } })";
    StartWorld(world);
    // As on any installed system, the display has a profile before its
    // first calibration.
    ASSERT_EQ(Save("Factory"), 0);
    ASSERT_EQ(AssignedProfile(), folder_ + "/data/icc/Factory.icc");
  }
  void TearDown() override {
    window.reset();
    fw::testing::CloseAllWindows();
    MeasuringTest::TearDown();
  }

  // Seconds since 1970 of the wall clock (not of the driven clock).
  static double WallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  // The user takes a moment before a click: the framework's loop runs for a
  // little real time as it does between a user's clicks in the application.
  static void UserPause() {
    const double from = WallNow();
    fw::RunModalLoop([from] { return WallNow() - from > 0.3; });
  }

  // Lets the driven clock run past a slide of the main window.
  static void PastTheSlide() { Wait((ombrixMainWindow::kSlideMilliseconds + 150) * 60 / 1000); }
  // Lets the driven clock run past a sheet's slide in or out.
  static void PastTheSheet() { Wait(90); }

  // A click on a tile of a panel selector, in its middle.
  static void ClickTile(TavrelUI::OmbrixPanelSelector& selector, int index) {
    ASSERT_LE(index, selector.LastItemIndex());
    const auto& bounds = selector.ItemAt(index)->Bounds();
    ASSERT_TRUE(bounds.has_value());
    fw::testing::Click(selector, static_cast<int>(bounds->left + bounds->width / 2),
                       static_cast<int>(bounds->top + bounds->height / 2));
    fw::testing::ProcessEvents();
  }

  void Next() {
    ASSERT_TRUE(window->nextButton().Enabled());
    measuring_test::PressAsUser(window->nextButton());
    fw::testing::ProcessEvents();
    PastTheSlide();
  }

  // Opens a pop-up menu with a click and clicks the row whose text begins
  // with `text`.
  static void Choose(TavrelUI::OmbrixPopupMenu& menu, const std::string& text) {
    Wait(15);  // past the pause after a menu closed
    int row = -1;
    for (int i = 0; i <= menu.LastItemIndex() && row < 0; ++i)
      if (menu.ItemAt(i)->Text().rfind(text, 0) == 0) row = i;
    ASSERT_GE(row, 0) << "no entry " << text;
    fw::testing::Click(menu);
    Wait(15);
    ASSERT_TRUE(menu.IsMenuOpen());
    fw::testing::Click(*menu.MenuListbox(), 40, row * TavrelUI::OmbrixPopupMenu::kRowHeight + 16);
    fw::testing::ProcessEvents();
    ASSERT_EQ(menu.SelectedItem(), menu.ItemAt(row)) << text;
  }

  // Where a picture of a step goes; "" when none is wanted.
  static std::string GrabPath(const std::string& name) {
    const char* folder = std::getenv("TAVREL_ROAD_GRABS");
    return folder && *folder ? std::string(folder) + "/" + name + ".png" : std::string();
  }
  void Grab(const std::string& name) {
    for (const auto& e : fw::testing::TakeModalErrors()) ADD_FAILURE() << name << ": " << e;
    if (const std::string path = GrabPath(name); !path.empty()) fw::testing::GrabToPNG(*window, path);
  }

  // The number a text begins with after its label ("Target: 120 cd/m2"), or 0.
  static double FirstNumber(const std::string& text) {
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? 0 : std::strtod(text.c_str() + at, nullptr);
  }

  // The user turns the display's brightness control by a factor: on the
  // virtual hardware's panel when it is open, else straight on the display;
  // or its contrast control, when the run asks for that one.
  void TurnBrightness(uint32_t display, double factor, bool contrast = false) {
    if (contrast) {
      sim::DisplayState state;
      ASSERT_TRUE(sim::GetDisplayState(display, &state));
      state.controls.contrast = std::clamp(state.controls.contrast * factor, 1.0, 100.0);
      ASSERT_TRUE(sim::SetControls(display, state.controls));
      return;
    }
    if (panel) {
      const int value = static_cast<int>(std::lround(panel->Brightness.Value() * factor));
      panel->Brightness.SetValue(value == panel->Brightness.Value() ? value + (factor > 1 ? 1 : -1) : value);
      ++panelTurns;
      return;
    }
    sim::DisplayState state;
    ASSERT_TRUE(sim::GetDisplayState(display, &state));
    state.controls.brightness = std::clamp(state.controls.brightness * factor, 1.0, 100.0);
    ASSERT_TRUE(sim::SetControls(display, state.controls));
  }

  template <class W>
  std::shared_ptr<W> Opened() const {
    fw::Application* application = fw::Application::Current();
    for (int i = 0; application && i < application->WindowCount(); ++i)
      if (auto* typed = dynamic_cast<W*>(application->WindowAt(i)); typed && !typed->IsClosed())
        return std::static_pointer_cast<W>(typed->shared_from_this());
    return nullptr;
  }

  // --- the steps of the road ---------------------------------------------------------------

  // The main window opens on a first start with the checklist; Continue.
  void OpenPastTheChecklist() {
    window = fw::NewWindow<ombrixMainWindow>();
    window->Show();
    fw::testing::ProcessEvents();
    PastTheSlide();
    ASSERT_NE(window->modalStartup, nullptr) << "a first start shows the checklist";
    Grab("01-checklist");
    auto* checklist = dynamic_cast<modalStartup*>(window->modalStartup->container());
    ASSERT_NE(checklist, nullptr);
    PastTheSheet();
    measuring_test::PressAsUser(checklist->confirmButton());
    PastTheSheet();
    EXPECT_EQ(window->modalStartup, nullptr);
  }

  // Welcome: calibrate; workflow: step by step.
  void WelcomeAndWorkflow() {
    ASSERT_EQ(window->currentStage(), window->stack[0]);
    ClickTile(window->stepWelcome().routeSelector(), 0);
    Grab("02-welcome");
    Next();
    ASSERT_EQ(window->currentStage(), window->workflowStage);
    ClickTile(window->workflowStage->workflowSelector(), 0);
    Grab("03-workflow");
    Next();
  }

  // Display setup: a desktop display with the given controls checked.
  void DisplaySetup(std::initializer_list<TavrelUI::OmbrixOptionBox* (*)(displaySetupControls&)> boxes) {
    ASSERT_EQ(window->currentStage(), window->displaySetupStage);
    stageDisplaySetup& setup = *window->displaySetupStage;
    fw::testing::Click(setup.display().optionType(0));
    for (auto box : boxes) {
      TavrelUI::OmbrixOptionBox& option = *box(setup.identifyControls());
      if (!option.Value()) fw::testing::Click(option);
      fw::testing::ProcessEvents();
      EXPECT_TRUE(option.Value());
    }
  }

  // Calibration settings: a full calibration to 6500 K, 120 cd/m2 (or the
  // brightness entry given), gamma 2.2 (picked, or left as the pop-up shows
  // it), room light off; then Next.
  void Settings(bool pickGamma = true, const std::string& brightness = "120") {
    ASSERT_EQ(window->currentStage(), window->stack[3]);
    auto& settingsStage = dynamic_cast<stageCalibrationSettings&>(*window->stack[3]);
    calibrationSettingsChooser& panel = settingsStage.calibrationSettings();
    Choose(settingsStage.valueType(), "Mandix");
    Choose(*panel.menuWhitePoint, "6500K");
    Choose(*panel.menuBrightness, brightness);
    if (pickGamma) Choose(*panel.menuGammaCurve, "Gamma 2.2");
    ASSERT_NE(panel.menuGammaCurve->SelectedItem(), nullptr);
    EXPECT_EQ(panel.menuGammaCurve->SelectedItem()->Text(), "Gamma 2.2 (Recommended)");
    fw::testing::Click(*panel.valueRoomLight(2));  // Off
    fw::testing::ProcessEvents();
    EXPECT_EQ(Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight), 0) << "room light off";
    EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 6500);
    EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.2);
    Grab("05-settings");
    measuring_test::PressAsUser(window->nextButton());
    PastTheSheet();
  }

  // Display setup on two displays: the display chosen in its menu (the
  // question sheet answered OK when it asks), a desktop display.
  void ChooseDisplay(uint32_t display) {
    ASSERT_EQ(window->currentStage(), window->displaySetupStage);
    displaySetupChooser& chooser = window->displaySetupStage->display();
    std::string name;
    for (int i = 0; i <= chooser.menuDisplay().LastItemIndex(); ++i)
      if (DisplayMenuItem::TagOf(chooser.menuDisplay().ItemAt(i)).GetMonitorHandle() == display)
        name = chooser.menuDisplay().ItemAt(i)->Text();
    ASSERT_FALSE(name.empty()) << "no entry for display " << display;
    Choose(chooser.menuDisplay(), name);
    PastTheSheet();
    if (chooser.modalSwitch) {
      auto& question = dynamic_cast<modalDisplayChange&>(*chooser.modalSwitch->container());
      measuring_test::PressAsUser(question.buttonOK());
      PastTheSheet();
    }
    ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), display);
  }

  // A description of platform/sim/descriptions as the world, every display
  // given a profile first, as on any installed system ("Factory" on the
  // current one, "Factory 2" and so on on the others): the settings stage of a
  // display without one stops at its profile-name message.
  void StartDescribedWorld(const std::string& name) {
    StartWorld(measuring_test::Description(name));
    const plugins::Lumtra current = Globals::gGamma;
    int others = 1;
    for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i) {
      Globals::gGamma = Globals::gGammaTracker.GetGammaObject(i);
      const std::string profile = Globals::gGamma == current ? "Factory" : "Factory " + std::to_string(++others);
      EXPECT_EQ(Save(profile), 0) << profile;
    }
    Globals::gGamma = current;
  }

  // A person opens the virtual hardware's panel and ticks "Follow the
  // patch" on it.
  static void FollowThePatchOnThePanel() {
    std::shared_ptr<SimPanel> opened = fw::NewWindow<SimPanel>();
    opened->ShowWithoutActivating();
    fw::testing::Click(opened->FollowPatch);
    fw::testing::ProcessEvents();
    opened->Close();
    ASSERT_TRUE(sim::Colorimeters().at(0).followsPatch);
  }

  // The display has presets: the sheet asks for the one of the target white,
  // and the user sets it on the display before OK.
  void SetThePresetAsked(uint32_t display) {
    ASSERT_NE(window->modalKelvinReset, nullptr);
    auto& preset = dynamic_cast<modalResetKelvin&>(*window->modalKelvinReset->container());
    Grab("06-preset");
    sim::DisplayState state;
    ASSERT_TRUE(sim::GetDisplayState(display, &state));
    state.controls.preset = "6500K";
    ASSERT_TRUE(sim::SetControls(display, state.controls));
    measuring_test::PressAsUser(preset.buttonOK());
    PastTheSheet();
  }

  // The calibration window runs to its end on the driven clock: Continue at
  // the placement and at each pause; at the brightness step the user turns
  // the display's brightness until the current value matches the target.
  // Finish, and the main window is back on the save stage.
  void Measure(uint32_t display) {
    auto w = Opened<ombrixCalibrateDialog>();
    ASSERT_NE(w, nullptr) << "the calibration window is open";
    EXPECT_FALSE(window->Visible()) << "hidden while measuring";
    bool paused = false;
    for (int i = 0; i < 3000 && !w->isComplete && !w->IsClosed(); ++i) {
      calibrationBrightnessContainer& brightness = w->targetContainerInstance();
      if (brightness.Visible()) {
        if (!sawBrightness && !GrabPath("07-brightness").empty()) fw::testing::GrabToPNG(*w, GrabPath("07-brightness"));
        sawBrightness = true;
        const double target = FirstNumber(brightness.TargetText()), current = FirstNumber(brightness.CurrentText());
        if (target > 0 && current > 0 && std::abs(current / target - 1) > 0.015) {
          const bool contrast =
              w->progressContainerInstance().ContentText().find("Contrast control") != std::string::npos;
          TurnBrightness(display, target / current, contrast);
          Wait(120);  // a reading or two later
          continue;
        }
        if (brightness.CanUpdate()) measuring_test::PressAsUser(brightness.buttonUpdate);
      } else if (w->progressContainerInstance().CanContinue()) {
        // At the placement picture the user takes a moment, while the
        // keep-awake nudge is due: the virtual hardware's clock runs on.
        if (!paused) UserPause();
        paused = true;
        measuring_test::PressAsUser(w->progressContainerInstance().buttonContinue());
      }
      Wait(6);
    }
    ASSERT_TRUE(w->isComplete) << w->CalibrateClassName() << ": " << w->progressContainerInstance().HeaderText() << " / "
                               << w->progressContainerInstance().ContentText();
    measuring_test::PressAsUser(w->progressContainerInstance().buttonContinue());  // Finish
    PastTheSlide();
    EXPECT_TRUE(window->Visible());
    ASSERT_EQ(window->currentStage(), window->saveStage);
  }

  // Save: the name typed over the proposal, reminders often; the notice.
  void SaveAs(const std::string& name) {
    stageSaveProfile& save = *window->saveStage;
    fw::testing::Click(save.valueName());
    fw::testing::PressKey(*window, "A", true);
    fw::testing::Type(*window, name);
    ASSERT_EQ(save.valueName().Text(), name);
    ClickTile(save.reminderSelector(), 1);
    EXPECT_EQ(save.reminderSelector().SelectedItem(), save.reminderSelector().ItemAt(1)) << "Often";
    Wait(40);  // past the frame's move to the chosen tile
    Grab("08-save");
    measuring_test::PressAsUser(save.buttonSave());
    PastTheSheet();
    ASSERT_NE(save.modalControl, nullptr) << "the profile-saved sheet";
    auto& saved = dynamic_cast<modalProfileSaved&>(*save.modalControl->container());
    Grab("09-saved");
    measuring_test::PressAsUser(saved.buttonOK());
    PastTheSheet();
    EXPECT_TRUE(window->nextButton().Enabled());
  }

  // The display shows the profile's curves, and white on it measures the
  // targets.
  void ExpectTheDisplayCalibrated(uint32_t display, double luminance) {
    std::vector<uint32_t> red, green, blue;
    int64_t size = 0, count = 0;
    ASSERT_EQ(ICCSupport::GetVCGT(display, "vcgt", red, green, blue, size, count), 0);
    sim::DisplayState after;
    ASSERT_TRUE(sim::GetDisplayState(display, &after));
    ASSERT_EQ(static_cast<size_t>(count), after.green.size());
    const double top = size == 2 ? 65535.0 : 255.0;
    for (size_t i = 0; i < after.green.size(); ++i) {
      ASSERT_NEAR(red[i] / top, after.red[i], 1.0 / top) << i;
      ASSERT_NEAR(green[i] / top, after.green[i], 1.0 / top) << i;
      ASSERT_NEAR(blue[i] / top, after.blue[i], 1.0 / top) << i;
    }
    sim::SetScreenSampler([](uint32_t, double, double) { return sim::Rgb8{255, 255, 255}; });
    const sim::Xyz white = sim::MeasureAt(display, 960, 540);
    sim::SetScreenSampler(nullptr);
    EXPECT_NEAR(white.Y, luminance, luminance * 0.04) << "cd/m2";
    EXPECT_NEAR(ColorSpaces::XYZ2KelvinValue(::XYZColor{white.X, white.Y, white.Z}), 6500, 100) << "K";
  }

  // The dates the run stored are the wall clock's, between `from` and `to`
  // (a minute of leeway; the history keeps minutes): the record's, the
  // history's last record and the profile's creation date.
  void ExpectTheDatesOfToday(double from, double to, const std::string& profile) {
    fw::Date calibrated;
    ASSERT_TRUE(fw::ParseSQLDateTime(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), calibrated));
    EXPECT_GE(calibrated.secondsSince1970, from - 60);
    EXPECT_LE(calibrated.secondsSince1970, to + 60);

    std::string history;
    for (const std::string& name : engine_test::Names(HistoryFolder())) history = engine_test::Read(HistoryFolder() + "/" + name);
    const size_t at = history.rfind("<Record DateTime=\"");
    ASSERT_NE(at, std::string::npos) << history;
    const std::string stamp = history.substr(at + 18, history.find('"', at + 18) - at - 18);
    bool within = false;
    for (double t = from - 60; t <= to + 60 && !within; t += 1)
      within = stamp == fw::ShortDate(fw::Date{t}) + " " + fw::ShortTime(fw::Date{t});
    EXPECT_TRUE(within) << stamp << " is not of today's run";

    // The ICC header's date and time (bytes 24 to 35, six big-endian
    // numbers), which the calibration library stamps in local time.
    const std::string bytes = engine_test::Read(profile);
    ASSERT_GE(bytes.size(), 36u);
    auto number = [&](size_t i) {
      return (static_cast<unsigned char>(bytes[24 + 2 * i]) << 8) | static_cast<unsigned char>(bytes[25 + 2 * i]);
    };
    std::tm made{};
    made.tm_year = number(0) - 1900, made.tm_mon = number(1) - 1, made.tm_mday = number(2);
    made.tm_hour = number(3), made.tm_min = number(4), made.tm_sec = number(5), made.tm_isdst = -1;
    const double created = static_cast<double>(std::mktime(&made));
    EXPECT_GE(created, from - 60) << number(0) << "-" << number(1) << "-" << number(2);
    EXPECT_LE(created, to + 60) << number(0) << "-" << number(1) << "-" << number(2);
  }

  // The display object's three target curves at 256 inputs; none without.
  static std::vector<std::vector<double>> TargetCurves() {
    std::vector<std::vector<double>> curves(3);
    for (int64_t c = 0; c < 3; ++c)
      if (!Globals::gGamma.GetTarget(c, 256, curves[static_cast<size_t>(c)])) return {};
    return curves;
  }

  void CalibrateFollowingThePatch(const std::string& description, uint32_t display, double peak);

  // The display's table is the one kept earlier, entry by entry.
  static void ExpectTheTable(uint32_t display, const sim::DisplayState& kept) {
    sim::DisplayState now;
    ASSERT_TRUE(sim::GetDisplayState(display, &now));
    ASSERT_EQ(now.green.size(), kept.green.size());
    for (size_t i = 0; i < now.green.size(); ++i) {
      ASSERT_NEAR(now.red[i], kept.red[i], 1e-6) << i;
      ASSERT_NEAR(now.green[i], kept.green[i], 1e-6) << i;
      ASSERT_NEAR(now.blue[i], kept.blue[i], 1e-6) << i;
    }
  }

  // The display was calibrated before: its profile's table, which is not
  // the linear one, is on it, and it is the current display.
  void CalibratedBefore(uint32_t display, sim::DisplayState& calibrated) {
    for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i)
      if (Globals::gGammaTracker.GetGammaObject(i).GetMonitorHandle() == display) Globals::gGammaTracker.SetCurrentGammaObject(i);
    Globals::RefreshGammaObject();
    ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), display);
    ASSERT_TRUE(sim::MoveColorimeter("00000002", display, 1280, 720));
    MakeGreySolver();
    Globals::gGamma.SetTargetGammaExt(1.8);
    ASSERT_EQ(RunList(engine_test::kGreyList), kRunCompleted);
    ASSERT_EQ(Save("Calibrated"), 0);
    ASSERT_EQ(grey_judge::LoadProfileTable(display, AssignedProfile()), "");
    ASSERT_TRUE(sim::GetDisplayState(display, &calibrated));
    ASSERT_GT(std::abs(calibrated.green[128] - kLinearMiddle), 0.005) << "the profile's table is not the linear one";
  }

  // The calibration window, placed, measures the display a while on the
  // run's own linear table; the display is unplugged. The run ends at once
  // with the message that says so, and the settings stage, shown again for
  // the display that is gone, cannot name its profile either.
  void UnplugDuringTheRun(uint32_t display) {
    auto w = Opened<ombrixCalibrateDialog>();
    ASSERT_NE(w, nullptr) << "the calibration window is open";
    for (int i = 0; i < 600 && !w->IsClosed(); ++i) {
      if (w->progressContainerInstance().CanContinue())
        measuring_test::PressAsUser(w->progressContainerInstance().buttonContinue());
      sim::DisplayState now;
      ASSERT_TRUE(sim::GetDisplayState(display, &now));
      if (std::abs(now.green[128] - kLinearMiddle) < 1e-3) break;
      Wait(6);
    }
    ASSERT_FALSE(w->IsClosed());
    ExpectErrorWindow(2);
    ASSERT_TRUE(sim::RemoveDisplay(display));
    for (int i = 0; i < 100 && !w->IsClosed(); ++i) Wait(6);
    PastTheSlide();
    EXPECT_TRUE(w->IsClosed());
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "The display being measured was disconnected. The measurement has stopped.");
    EXPECT_EQ(errors[1].rfind(Vask3_10_Strings::IDS_CMS_ErrGetMonitorProfile(), 0), 0u) << errors[1];
  }
  // The middle entry of a linear table.
  static constexpr float kLinearMiddle = 128.0f / 255;

  std::shared_ptr<ombrixMainWindow> window;
  bool sawBrightness = false;
  std::shared_ptr<SimPanel> panel;  // the virtual hardware's panel, when a test opens it
  int panelTurns = 0;
};

TavrelUI::OmbrixOptionBox* Brightness(displaySetupControls& c) { return &c.optionBrightness(); }
TavrelUI::OmbrixOptionBox* Kelvin(displaySetupControls& c) { return &c.optionKelvin(); }
TavrelUI::OmbrixOptionBox* RGB(displaySetupControls& c) { return &c.optionRGB(); }

TEST_F(RoadTest, FromTheChecklistToAnAssignedProfile) {
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  OpenPastTheChecklist();
  WelcomeAndWorkflow();
  DisplaySetup({Brightness, Kelvin});
  Grab("04-display-setup");
  Next();
  Settings();
  SetThePresetAsked(display);

  // The brightness instructions are read and confirmed.
  std::string instructions;
  fw::testing::QueueModalStep([&instructions](fw::Window& w) {
    auto& box = dynamic_cast<OKCancelDialog&>(w);
    instructions = box.m_Message().Text();
    fw::testing::Click(box.m_OK());
  });
  const double measuring = WallNow();
  Measure(display);
  EXPECT_NE(instructions.find("Adjust the brightness control"), std::string::npos) << instructions;
  EXPECT_TRUE(sawBrightness) << "the run asked for the brightness";
  SaveAs("Studio Main");
  const double saved = WallNow();

  // Verify, then the results.
  Next();
  ASSERT_EQ(window->currentStage(), window->viewProfileStage);
  Grab("10-verify");
  Next();
  ASSERT_EQ(window->currentStage(), window->stack.back());
  Grab("11-results");
  // The results table holds the calibrated display's values: every cell
  // written, the measured ones with a number ("na" is none).
  auto& results = dynamic_cast<stageOverview&>(*window->stack.back()).profileInformation();
  for (const auto& row : overviewInformation::Controls()) {
    if (row.kind != overviewInformation::Kind::kValue && row.kind != overviewInformation::Kind::kSingleValue) continue;
    const auto* cell = dynamic_cast<fw::Label*>(results.ControlNamed(row.name, row.index));
    ASSERT_NE(cell, nullptr) << row.name;
    EXPECT_NE(cell->Text(), "0.370") << row.name << " " << row.index;
  }
  for (const fw::Label* cell :
       {static_cast<fw::Label*>(&results.valueBrightnessUncalibratedAt(1)), static_cast<fw::Label*>(&results.valueBrightnessCalibratedAt(1)),
        static_cast<fw::Label*>(&results.valueWhitePointCalibratedAt(0)), static_cast<fw::Label*>(&results.valueWhitePointCalibratedAt(1)),
        static_cast<fw::Label*>(&results.valuePrimariesUncalibratedAt(0)), static_cast<fw::Label*>(&results.valueGammaCalibrated())})
    EXPECT_NE(cell->Text(), "na") << cell->Name() << " " << cell->Index();
  // The comparison draws the profile just saved, with its coverage of sRGB.
  auto& compare = dynamic_cast<stageOverview&>(*window->stack.back()).profileCompare();
  ASSERT_NE(compare.valueProfileOne().SelectedItem(), nullptr);
  EXPECT_EQ(compare.valueProfileOne().SelectedItem()->Text(), "Studio Main");
  EXPECT_TRUE(compare.labelAdobeRGBAt(0).Visible());
  EXPECT_NE(compare.labelAdobeRGBAt(0).Text().find("% of sRGB"), std::string::npos) << compare.labelAdobeRGBAt(0).Text();

  // The profile is saved, assigned and loaded; the record and the utility's
  // file hold the run.
  const std::string profile = folder_ + "/data/icc/Studio Main.icc";
  ASSERT_TRUE(std::filesystem::exists(profile));
  EXPECT_EQ(AssignedProfile(), profile);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "ProfileName"), "Studio Main.icc");
  const std::string calibrated = DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated");
  EXPECT_FALSE(calibrated.empty());
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastVorpin"), calibrated);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Mandix");
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("RecalDays"), "7");
  EXPECT_FALSE(Globals::gT3U_Prefs->GetValue("AmbientLevel").empty());
  ExpectTheDisplayCalibrated(display, 120);
  // However far the virtual hardware's clock ran while measuring, the dates
  // stored are today's.
  ExpectTheDatesOfToday(measuring, saved, profile);

  // Quit leaves the profile assigned.
  measuring_test::PressAsUser(window->nextButton());
  fw::testing::ProcessEvents();
  EXPECT_EQ(AssignedProfile(), profile);
}

// The settings left as they show the gamma ("Gamma 2.2 (Recommended)" on a
// display never calibrated): the run calibrates to the target curve a pick
// of that entry builds, and the saved profile gives the display that gamma.
// The brightness step done on the virtual hardware's panel: its brightness
// slider turned until the step takes the reading as within its tolerance.
TEST_F(RoadTest, ThePanelsBrightnessSliderEndsTheBrightnessStep) {
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  panel = fw::NewWindow<SimPanel>();
  panel->ShowWithoutActivating();
  OpenPastTheChecklist();
  WelcomeAndWorkflow();
  DisplaySetup({Brightness, Kelvin});
  Next();
  Settings();
  SetThePresetAsked(display);
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::Click(dynamic_cast<OKCancelDialog&>(w).m_OK()); });
  Measure(display);
  EXPECT_TRUE(sawBrightness);
  EXPECT_GT(panelTurns, 0);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(display, &state));
  EXPECT_EQ(state.controls.brightness, panel->Brightness.Value());
  EXPECT_LT(state.controls.brightness, 100);
  panel->Close();
}

TEST_F(RoadTest, AGammaLeftAsShownIsTheGammaThePickGives) {
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  OpenPastTheChecklist();
  WelcomeAndWorkflow();
  DisplaySetup({Brightness, Kelvin});
  Next();
  Settings(/*pickGamma=*/false);
  SetThePresetAsked(display);
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::Click(dynamic_cast<OKCancelDialog&>(w).m_OK()); });
  Measure(display);
  const std::vector<std::vector<double>> run = TargetCurves();
  ASSERT_EQ(run.size(), 3u) << "the run had target curves";
  SaveAs("Shown Gamma");

  // What a pick of the shown entry writes, on the same display object.
  calibrationSettingsChooser& panel = dynamic_cast<stageCalibrationSettings&>(*window->stack[3]).calibrationSettings();
  const auto shown = panel.menuGammaCurve->SelectedItem();
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->Tag().GetType() == fw::Variant::Type::Double) << shown->Text();
  panel.gGammaObjectSet(shown->Tag().DoubleValue());
  const std::vector<std::vector<double>> picked = TargetCurves();
  ASSERT_EQ(picked.size(), 3u);
  for (size_t c = 0; c < 3; ++c)
    for (size_t i = 0; i < picked[c].size(); ++i) ASSERT_DOUBLE_EQ(run[c][i], picked[c][i]) << "channel " << c << " at " << i;

  // Judged from outside: the saved profile's table on the display, a grey
  // ramp read with the colorimeter.
  const std::string profile = folder_ + "/data/icc/Shown Gamma.icc";
  ASSERT_EQ(grey_judge::LoadProfileTable(display, profile), "");
  plugins::XYZColor white;
  Globals::gGamma.GetTargetWhitePoint(white);
  const std::optional<grey_figures::Figures> judged = grey_judge::JudgeGrey(display, white, 2.2);
  ASSERT_TRUE(judged.has_value());
  EXPECT_NEAR(judged->gamma, 2.2, 0.02);
  EXPECT_LE(judged->lightnessMean, 0.2);
}

TEST_F(RoadTest, WithRGBSlidersThePreCalibrationBringsTheWhiteFirst) {
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  // The display's white is off: its gains are turned down.
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(display, &state));
  state.controls.gains = {100, 92, 84};
  state.controls.preset = "";
  ASSERT_TRUE(sim::SetControls(display, state.controls));
  Globals::gNewPrefs->SetValue("showRGBSliders", true);  // as in the preferences

  OpenPastTheChecklist();
  WelcomeAndWorkflow();
  DisplaySetup({Brightness, RGB});
  // The warning about RGB controls, confirmed.
  displaySetupControls& controls = window->displaySetupStage->identifyControls();
  ASSERT_NE(controls.modalControlLCDWarning, nullptr);
  PastTheSheet();
  auto& warning = dynamic_cast<modalLCDRGBWarning&>(*controls.modalControlLCDWarning->container());
  measuring_test::PressAsUser(warning.buttonOK());
  PastTheSheet();
  Grab("04-display-setup-rgb");
  Next();
  Settings();

  // The pre-calibration window: the user turns the gains until the white is
  // within the tolerance, then continues.
  auto pre = Opened<ombrixPreCalDialog>();
  ASSERT_NE(pre, nullptr) << "the pre-calibration window is open";
  measuring_test::PressAsUser(pre->progressContainerInstance().buttonContinue());  // placed
  for (int i = 0; i < 200 && pre->TimerRunning() && !pre->targetContainerInstance().Visible(); ++i) Wait(6);
  ASSERT_TRUE(pre->targetContainerInstance().Visible()) << "adjusting";
  for (int i = 0; i < 40 && pre->targetContainerInstance().mWithinTolerance != 1; ++i) {
    ASSERT_TRUE(sim::GetDisplayState(display, &state));
    for (double& gain : state.controls.gains) gain = std::min(100.0, gain + (100 - gain) * 0.5 + 0.5);
    ASSERT_TRUE(sim::SetControls(display, state.controls));
    Wait(120);
  }
  ASSERT_EQ(pre->targetContainerInstance().mWithinTolerance, 1) << pre->targetContainerInstance().DifferenceColor();
  if (!GrabPath("07-precal").empty()) fw::testing::GrabToPNG(*pre, GrabPath("07-precal"));
  measuring_test::PressAsUser(pre->progressContainerInstance().buttonContinue());
  fw::testing::ProcessEvents();
  EXPECT_TRUE(pre->isComplete);

  // The calibration follows at once, the colorimeter being in place.
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::Click(dynamic_cast<OKCancelDialog&>(w).m_OK()); });
  Measure(display);
  EXPECT_TRUE(sawBrightness);
  SaveAs("Studio RGB");
  const std::string profile = folder_ + "/data/icc/Studio RGB.icc";
  ASSERT_TRUE(std::filesystem::exists(profile));
  EXPECT_EQ(AssignedProfile(), profile);
  ExpectTheDisplayCalibrated(display, 120);
}


// With "Follow the patch" ticked on the panel the colorimeter goes onto the
// calibration window's patch for each reading, never onto the window's own
// progress panel over it: the run reads the display's own white and black
// and ends with a saved profile, on the one display and on each of two.
void RoadTest::CalibrateFollowingThePatch(const std::string& description, uint32_t display, double peak) {
  StartDescribedWorld(description);
  FollowThePatchOnThePanel();
  OpenPastTheChecklist();
  WelcomeAndWorkflow();
  if (fw::ScreenCount() > 1) ChooseDisplay(display);
  DisplaySetup({});
  // The brightness instructions, confirmed when they come. Another window
  // (a message) fails the road and is closed, so the road goes on to its
  // end.
  for (int i = 0; i < 2; ++i)
    fw::testing::QueueModalStep([](fw::Window& w) {
      if (auto* box = dynamic_cast<OKCancelDialog*>(&w)) return fw::testing::Click(box->m_OK());
      ADD_FAILURE() << "unexpected window: " << w.Title()
                    << (dynamic_cast<DisplayErrorDial*>(&w) ? ": " + dynamic_cast<DisplayErrorDial&>(w).msg.Text() : "");
      w.Close();
    });
  Next();
  Settings();
  if (window->modalKelvinReset) SetThePresetAsked(display);
  // The first white the run reads, before the brightness is turned.
  std::optional<double> white;
  auto w = Opened<ombrixCalibrateDialog>();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->mSampler, nullptr);
  w->mSampler->mReadingObserver = [&white](const CoreSample::Reading& r) {
    if (r.code == 19 && !white) white = r.xyz.Y;
  };
  Measure(display);
  fw::testing::DropModalSteps();
  if (HasFatalFailure()) return;
  EXPECT_EQ(sim::Colorimeters().at(0).display, display);
  ASSERT_TRUE(white.has_value());
  EXPECT_NEAR(*white, peak, peak * 0.01);
  SaveAs("Followed");
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/data/icc/Followed.icc"));
  EXPECT_EQ(AssignedProfile(), folder_ + "/data/icc/Followed.icc");
}

TEST_F(RoadTest, FollowingThePatchCalibratesTheOneDisplay) { CalibrateFollowingThePatch("one-display.json", 1, 160); }
TEST_F(RoadTest, FollowingThePatchCalibratesTheLargerOfTwoDisplays) {
  CalibrateFollowingThePatch("two-displays.json", 1, 180);
}
TEST_F(RoadTest, FollowingThePatchCalibratesTheBuiltInPanelOfTwoDisplays) {
  CalibrateFollowingThePatch("two-displays.json", 2, 250);
}

// The colorimeter left on the other display reads no white: the run stops
// with the lens-cap message (the sanity check, which closes the calibration
// window first). The main window comes back on the stage it left, the
// display gets its profile's table again, and the message is shown once.
TEST_F(RoadTest, AColorimeterOnTheOtherDisplayEndsTheRunOnTheMainWindowWithTheProfilesTable) {
  StartWorld(measuring_test::Description("two-displays.json"));
  const uint32_t display = 2;
  ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), display);
  // The display was calibrated before: its profile's table is not linear.
  ASSERT_EQ(RunList(engine_test::kGreyList), kRunCompleted);
  ASSERT_EQ(Save("Calibrated"), 0);
  const std::string profile = folder_ + "/data/icc/Calibrated.icc";
  ASSERT_EQ(AssignedProfile(), profile);
  ASSERT_EQ(grey_judge::LoadProfileTable(display, profile), "");
  sim::DisplayState calibrated;
  ASSERT_TRUE(sim::GetDisplayState(display, &calibrated));
  ASSERT_GT(std::abs(calibrated.red[128] - calibrated.blue[128]), 0.005) << "the profile's table is its own";

  ASSERT_TRUE(sim::MoveColorimeter("00000002", 1, 1280, 720));
  OpenPastTheChecklist();
  WelcomeAndWorkflow();
  DisplaySetup({});
  Next();
  Settings();
  ombrixMainWindow::Stage* settings = window->stack[3];  // the stage the run leaves
  auto w = Opened<ombrixCalibrateDialog>();
  ASSERT_NE(w, nullptr);
  ExpectErrorWindow();
  for (int i = 0; i < 600 && !w->IsClosed(); ++i) {
    if (w->progressContainerInstance().CanContinue())
      measuring_test::PressAsUser(w->progressContainerInstance().buttonContinue());
    Wait(6);
  }
  PastTheSlide();
  EXPECT_TRUE(w->IsClosed());
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(Vask3_10_StringsCHANGED::IDS_MeasurementInvalid(), 0), 0u) << errors[0];
  EXPECT_TRUE(window->Visible()) << "the main window is back";
  EXPECT_EQ(window->currentStage(), settings);
  ExpectTheTable(display, calibrated);
}

// The display being calibrated is unplugged while the calibration window
// measures it: the run ends at once with the message that says so, and the
// main window comes back on the stage it left. Plugged in again, the
// display gets its profile's table back, as at start-up, not the linear
// table of the run.
TEST_F(RoadTest, ADisplayUnpluggedDuringTheRunEndsItAndGetsItsProfilesTableWhenItComesBack) {
  StartDescribedWorld("two-displays.json");
  app_->WatchDisplays();  // as the application's start-up does
  const uint32_t display = 1;
  const int64_t mainIndex = Globals::gGammaTracker.GetCurrentGammaIndex();
  sim::DisplayState calibrated;
  CalibratedBefore(display, calibrated);
  if (HasFatalFailure()) return;
  Globals::gGammaTracker.SetCurrentGammaObject(mainIndex);
  Globals::RefreshGammaObject();

  OpenPastTheChecklist();
  WelcomeAndWorkflow();
  ChooseDisplay(display);
  DisplaySetup({});
  Next();
  Settings();
  ombrixMainWindow::Stage* settings = window->stack[3];
  UnplugDuringTheRun(display);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(window->Visible()) << "the main window is back";
  EXPECT_EQ(window->currentStage(), settings);

  ASSERT_TRUE(sim::AttachDisplay(display));
  fw::testing::ProcessEvents();
  ExpectTheTable(display, calibrated);
}

// A one-click recalibration of a display that is unplugged while it is
// measured ends as the whole road does: the run stops with the message that
// says so, the program stays, its main window shown on the stage before the
// run, and the display plugged in again gets its profile's table, not the
// linear table of the run.
TEST_F(RoadTest, AOneClickRecalibrationWhoseDisplayIsUnpluggedStaysAndGivesItsProfilesTableBack) {
  StartDescribedWorld("two-displays.json");
  const uint32_t display = 1;
  sim::DisplayState calibrated;
  CalibratedBefore(display, calibrated);
  if (HasFatalFailure()) return;

  // The tray utility's request: recalibrate the display by its name. The
  // application starts on it, its main window not shown, straight into the
  // calibration.
  app_.reset();
  auto made = std::make_unique<QuitCountingApp>();
  QuitCountingApp& app = *made;
  app_ = std::move(made);
  app.fTapwiseCalibrationDisplayName = DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", "");
  ASSERT_FALSE(app.fTapwiseCalibrationDisplayName.empty());
  app.fTapwiseRecal = true;
  ASSERT_TRUE(app.Startup_TapwiseDisplay());
  app.WatchDisplays();
  window = fw::NewWindow<ombrixMainWindow>();
  window->JumpIntoCalibration();
  PastTheSlide();
  UnplugDuringTheRun(display);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.quits.empty() && !app.IsQuitting()) << "the program quit";
  EXPECT_TRUE(window->Visible()) << "the main window is shown";
  ASSERT_EQ(window->currentStage(), window->stack[3]) << "the stage before the run";
  auto& settings = dynamic_cast<stageCalibrationSettings&>(*window->stack[3]);
  EXPECT_NE(settings.valueType().SelectedItem(), nullptr) << "the settings stage is filled in";
  Grab("one-click-back");

  ASSERT_TRUE(sim::AttachDisplay(display));
  fw::testing::ProcessEvents();
  ExpectTheTable(display, calibrated);
}

}  // namespace
