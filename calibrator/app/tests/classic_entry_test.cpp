// The classic measurement entry points on the virtual display and
// colorimeter, offscreen: the colorimeter check, the profiling run with its
// name prompt and save, the check run's closing message or results window,
// keep-awake around the runs, and the menu commands' answers and tool
// windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "classicmeasuring/ClassicMeasuringWindows.h"
#include "prefs/Utils.h"
#include "curves/Curves.h"
#include "dialogs/TextPromptWindowModal.h"
#include "engine_env.h"
#include "fw/application.h"
#include "fw/controls.h"
#include "fw/timer.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/usb_device.h"

namespace {

using engine_test::EngineTest;

class ClassicEntryTest : public EngineTest {
 protected:
  void TearDown() override {
    for (fw::Window** global :
         {&Globals::gCurves, &Globals::gCurvesEdit, &Globals::gInfo, &Globals::gColorimeter, &Globals::gHistory})
      if (*global) (*global)->Close();
    EngineTest::TearDown();
  }

  // Presses Continue on the measuring window whenever the run waits for
  // the user, until the window closes; a check or profiling window that
  // stays open at its end is closed with Finish.
  void ContinueWhenWaiting() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto* window = dynamic_cast<CoreSampleDialog*>(&w);
      ASSERT_NE(window, nullptr) << w.Title();
      windowTitles_.push_back(w.Title());
      presser_ = std::make_unique<fw::Timer>();
      presser_->SetPeriod(100);
      presser_->SetActionHandler([window](fw::Timer& t) {
        if (window->IsClosed() || window->Ended()) {
          auto* check = dynamic_cast<ValidateDialog*>(window);
          if (!window->IsClosed() && check && check->IsCompleted()) check->ID_Cancel().Press();
          auto* profile = dynamic_cast<ProfileDialog*>(window);
          if (!window->IsClosed() && profile && profile->IsCompleted()) profile->ID_Cancel().Press();
          t.SetMode(fw::Timer::kModeOff);
          return;
        }
        if (!window->TimerRunning() && window->m_OK->Enabled()) window->OnOK();
      });
      presser_->SetMode(fw::Timer::kModeMultiple);
    });
  }
  // Answers the name prompt with the text typed (replacing the offer), or
  // cancels it.
  void AnswerPrompt(const std::string& typed, bool cancel = false) {
    fw::testing::QueueModalStep([this, typed, cancel](fw::Window& w) {
      auto& p = dynamic_cast<TextPromptWindowModal&>(w);
      prompts_.push_back(p.Title() + " | " + p.PromptText().Text());
      p.ProfileNameText().SetText(typed);
      fw::testing::Click(cancel ? p.CancelButton() : p.OKButton());
    });
  }
  std::vector<std::string> ProfileFilesNamed(const std::string& stem) const {
    std::vector<std::string> out;
    for (const std::string& f : ProfileFiles())
      if (f.rfind(stem, 0) == 0) out.push_back(f);
    return out;
  }
  // The history records written so far, as their XML texts.
  std::vector<std::string> HistoryTexts() const {
    std::vector<std::string> out;
    for (const std::string& name : engine_test::Names(HistoryFolder())) {
      const std::string text = engine_test::Read(HistoryFolder() + "/" + name);
      for (size_t at = text.find("<Record"); at != std::string::npos; at = text.find("<Record", at + 1))
        out.push_back(text.substr(at, text.find("</Record>", at) - at));
    }
    return out;
  }
  int KeepAwake(const std::string& kind) const {
    int n = 0;
    for (const auto& e : services_->Transcript()) n += e.kind == kind;
    return n;
  }

  std::unique_ptr<fw::Timer> presser_;
  std::vector<std::string> windowTitles_, prompts_;
};

TEST_F(ClassicEntryTest, WithoutAColorimeterNoWindowOpens) {
  // The colorimeter is unplugged.
  Globals::gSensor.Release();
  for (const auto& device : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(device);
  struct Case {
    const char* name;
    int64_t (*run)(App&);
    int64_t expected;
  };
  const Case cases[] = {
      {"CalibrateOnly", [](App& a) { return a.CalibrateOnly(1, 0); }, 2},
      {"CalibrateAndProfile", [](App& a) { return a.CalibrateAndProfile(0, 1); }, 2},
      {"PreCalibrate", [](App& a) { return a.PreCalibrate(); }, 2},
      {"Profile", [](App& a) { return a.Profile(); }, 0},
      {"Validate", [](App& a) { return a.Validate(1, true); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The check tells the user, offers the preferences, tells again.
    ExpectErrorWindow();
    fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::CloseAsUser(w); });
    ExpectErrorWindow();
    EXPECT_EQ(c.run(*app_), c.expected);
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    EXPECT_EQ(KeepAwake("keep-awake"), 0);
  }
}

TEST_F(ClassicEntryTest, ProfilingSavesTheNamedProfileWithoutAssigningIt) {
  // A profile assigned beforehand stays the display's profile.
  ASSERT_EQ(Save("Before"), 0);
  const std::string assigned = AssignedProfile();
  ASSERT_NE(assigned.find("Before"), std::string::npos);
  ContinueWhenWaiting();
  AnswerPrompt("Office");
  ExpectErrorWindow();
  EXPECT_EQ(app_->Profile(), kRunCompleted);
  // The profiling window, titled with the application's name.
  EXPECT_EQ(windowTitles_, std::vector<std::string>{Utils::GetApplicationName(false)});
  EXPECT_EQ(prompts_, std::vector<std::string>{"Save As... | Save Display Profile:"});
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Profiling is successful"});
  EXPECT_EQ(ProfileFilesNamed("Office").size(), 1u);
  EXPECT_EQ(AssignedProfile(), assigned);
  // One history record of profiling (process 3) with the 16-step ramp.
  const std::vector<std::string> history = HistoryTexts();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_NE(history[0].find("<Process>3</Process>"), std::string::npos) << history[0].substr(0, 400);
  EXPECT_NE(history[0].find("<WhiCount>16</WhiCount>"), std::string::npos);
  // The display was kept awake for the run, and released.
  EXPECT_EQ(KeepAwake("keep-awake"), 1);
  EXPECT_EQ(KeepAwake("keep-awake-end"), 1);
}

TEST_F(ClassicEntryTest, ACancelledNamePromptSavesNothingAndSaysNothing) {
  ContinueWhenWaiting();
  AnswerPrompt("Office", true);
  EXPECT_EQ(app_->Profile(), kRunCompleted);
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_TRUE(ProfileFilesNamed("Office").empty());
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(ClassicEntryTest, TheNameCannotLeaveTheProfileFolder) {
  // "../x" loses its separator; "." is refused and asked for again.
  ContinueWhenWaiting();
  AnswerPrompt(".");
  ExpectErrorWindow();
  AnswerPrompt("../x");
  ExpectErrorWindow();
  EXPECT_EQ(app_->Profile(), kRunCompleted);
  EXPECT_EQ(prompts_.size(), 2u);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Please enter a name for the display profile.");
  EXPECT_EQ(errors[1], "Profiling is successful");
  EXPECT_EQ(ProfileFilesNamed("..x").size(), 1u);
  EXPECT_TRUE(engine_test::Names(folder_ + "/config/x.icc").empty());
}

TEST_F(ClassicEntryTest, AFailedSaveIsNeverASuccess) {
  // The profile folder cannot be made: a file stands in its place.
  std::filesystem::remove_all(folder_ + "/data/icc");
  std::filesystem::create_directories(folder_ + "/data");
  { std::ofstream(folder_ + "/data/icc") << "in the way"; }
  ContinueWhenWaiting();
  AnswerPrompt("Office");
  ExpectErrorWindow();
  EXPECT_EQ(app_->Profile(), kEngineFailed);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Profiling is NOT successful"});
}

TEST_F(ClassicEntryTest, TheCheckEndsWithItsMessageOrTheResultsWindow) {
  // Native white: the message.
  Globals::gGamma.SetTargetWhitePoint(-1);
  ContinueWhenWaiting();
  ExpectErrorWindow();
  EXPECT_EQ(app_->Validate(1, true), kRunCompleted);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Validation complete"});
  EXPECT_EQ(app_->fValidationResults, nullptr);
  const std::vector<std::string> history = HistoryTexts();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_NE(history[0].find("<Process>4</Process>"), std::string::npos);
  EXPECT_NE(history[0].find("<WhiCount>8</WhiCount>"), std::string::npos);
  // A colour temperature: the results window, not waited for.
  Globals::gGamma.SetTargetWhitePoint(6500);
  ContinueWhenWaiting();
  EXPECT_EQ(app_->Validate(1, true), kRunCompleted);
  EXPECT_TRUE(TakeErrors().empty());
  ASSERT_NE(app_->fValidationResults, nullptr);
  EXPECT_TRUE(app_->fValidationResults->Visible());
  app_->fValidationResults->Close();
}

// The series the curves viewer plots now, held, so that a redraw, which
// makes them anew, gives others.
std::vector<std::shared_ptr<DataSet>> Plotted(Curves& curves) { return curves.m_GraphView().getSets(); }

TEST_F(ClassicEntryTest, OpenToolWindowsAreBroughtUpToDateAfterARun) {
  auto window = fw::NewWindow<Curves>();
  Globals::gCurves = window.get();
  Curves& curves = *window;
  const std::vector<std::shared_ptr<DataSet>> before = Plotted(curves);
  ASSERT_EQ(before.size(), 12u);
  ContinueWhenWaiting();
  EXPECT_EQ(app_->Validate(1, false), kRunCompleted);
  const std::vector<std::shared_ptr<DataSet>> after = Plotted(curves);
  ASSERT_EQ(after.size(), 12u);
  EXPECT_NE(after[0], before[0]) << "the viewer redrew its curves";
  EXPECT_EQ(Globals::gInfo, nullptr);
}

// The calibration run holds the display awake from before its window opens
// until after the tool windows are refreshed: the window's own hold, which
// ends with its run, lies inside it.
TEST_F(ClassicEntryTest, TheCalibrationRunHoldsTheDisplayAwakeAroundItsWindow) {
  auto window = fw::NewWindow<Curves>();
  Globals::gCurves = window.get();
  const std::vector<std::shared_ptr<DataSet>> before = Plotted(*window);
  int heldWhileOpen = 0;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    heldWhileOpen = KeepAwake("keep-awake") - KeepAwake("keep-awake-end");
    dynamic_cast<CalibrateDialog&>(w).OnCancel();
  });
  EXPECT_EQ(app_->CalibrateOnly(1, 0), kRunCancelled);
  EXPECT_EQ(heldWhileOpen, 2) << "the run's hold and the window's";
  std::vector<std::string> sequence;
  for (const auto& e : services_->Transcript())
    if (e.kind == "keep-awake") sequence.push_back("take " + e.details.at(0));
    else if (e.kind == "keep-awake-end") sequence.push_back("return " + e.text);
  ASSERT_EQ(sequence.size(), 4u) << testing::PrintToString(sequence);
  const std::string run = sequence[0].substr(5), own = sequence[1].substr(5);
  EXPECT_EQ(sequence, (std::vector<std::string>{"take " + run, "take " + own, "return " + own, "return " + run}));
  EXPECT_NE(Plotted(*window)[0], before[0]) << "the viewer was refreshed";
}

TEST_F(ClassicEntryTest, TheBrightnessMeasurementModePicksTheBrightnessList) {
  // As the brightness page starts it: a real CRT, no grey balance, no room
  // light, visual luminance.
  Globals::gRealCRT = 1;
  for (auto property : {plugins::LumtraProperty::mGrayBalanced, plugins::LumtraProperty::mAmbientLight,
                        plugins::LumtraProperty::mLuminanceMode})
    Globals::gGamma.Set(property, 0);
  std::string className;
  std::vector<int64_t> codes;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& window = dynamic_cast<CalibrateDialog&>(w);
    className = window.ClassName();
    for (auto code : window.Task()->mTaskList) {
      codes.push_back(code);
      if (code == 33) break;
    }
    window.OnCancel();
  });
  EXPECT_EQ(app_->CalibrateOnly(1, 99), kRunCancelled);
  Globals::gRealCRT = 0;
  EXPECT_EQ(className, "CalibrateG");
  // The brightness list measures grey and white (95, 58) where the plain
  // list solves the curves (25, 57).
  const std::vector<int64_t> brightness = {0,   17, 54, 56, 7,  10, 19, 21, 20, 98, 22, 23,
                                           24, 112, 95, 58, 19, 84, 77, 67, 18, 29, 33};
  EXPECT_EQ(codes, brightness);
}

TEST_F(ClassicEntryTest, ToolWindowsOfTheMenusAreTheOnesARunRefreshes) {
  // Curves chosen twice: one window, the one Globals::gCurves refers to.
  app_->DoMenuItemCurves();
  fw::Window* first = Globals::gCurves;
  ASSERT_NE(first, nullptr);
  app_->DoMenuItemCurves();
  EXPECT_EQ(Globals::gCurves, first);
  EXPECT_EQ(app_->ToolWindow("Curves"), first);
  // Moved away, chosen again: back on its place on the current display.
  const fw::Rect placed = first->Bounds();
  first->SetLeft(placed.left + 300);
  app_->DoMenuItemCurves();
  EXPECT_EQ(first->Bounds().left, placed.left);
  auto* curves = dynamic_cast<Curves*>(first);
  ASSERT_NE(curves, nullptr);
  const std::vector<std::shared_ptr<DataSet>> before = Plotted(*curves);
  ContinueWhenWaiting();
  EXPECT_EQ(app_->Validate(1, false), kRunCompleted);
  const std::vector<std::shared_ptr<DataSet>> after = Plotted(*curves);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(after[0], before[0]) << "the viewer redrew its curves";
  // Closed, its global is cleared.
  first->Close();
  fw::testing::ProcessEvents();
  EXPECT_EQ(Globals::gCurves, nullptr);
}

TEST_F(ClassicEntryTest, MenuHandlersAnswerAsListed) {
  const std::vector<std::pair<std::string, bool>> expected = {
      {"FileQuit", false},
      {"MenuItemSaveTargetAs", false},
      {"MenuItemPreferences", true},
      {"MenuItemRenameDisplay", true},
      {"MenuItemCurves", true},
      {"MenuItemInformation", true},
      {"MenuItemColorimeter", true},
      {"MenuItemHistory", true},
      {"MenuItemEditCurves", true},
      {"MenuItem_LaunchUtility", true},
      {"MenuItemWhatsNew", true},
      {"MenuItemVideoHelp", true},
      {"MenuItemAbout", false},
      {"MenuItemSoftwareUpdate", false},
      {"MenuItemHelp", false},
      {"MenuItemOpenTarget", true},
      {"MenuItemProfile", true},
      {"MenuItemValidate", true},
      {"MenuItemPrintInformation", false},
      {"MenuItemCalibrationOn", true},
      {"MenuItemCalibrationOff", true},
      {"MenuItemAssistant", false},
      {"MenuItemConsole", false},
      {"MenuWebsiteResources", true},
  };
  EXPECT_EQ(App::kMenuHandlerAnswers(), expected);
}

}  // namespace
