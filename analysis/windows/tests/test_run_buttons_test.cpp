// The buttons that resume or stop the running test: the place-sensor OK
// resumes the test of currentthread 1, 4, 5 or 6 and none for 3; the
// progress window's Cancel stops the running test (its waiting worker wakes
// stopped and goes no further), puts the calibration back and closes the
// run's windows; the uniformity prompt stands next to its cell; the preset
// prompt is one window reused with either text.
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_engine/Task.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndNext.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "icc_env.h"
#include "test_world/world.h"

namespace {

// A test that posts its step, waits for it, and writes down how it went on.
class FakeTest : public Task {
 public:
  std::vector<std::string> went;

 protected:
  void Event_TaskRun() override {
    UpdateUI({{"where", 0}});
    went.push_back(WaitForUI() ? "resumed" : "stopped");
  }
};

const int64_t kNumbers[] = {1, 3, 4, 5, 6};

class TestRunButtons : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .plugins = true, .tracker = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    globals::stopThread = false;
    for (int64_t n : kNumbers) {
      auto t = std::make_shared<FakeTest>();
      tests[n] = t;
      Task::SetRunning(n, t);
      t->Start();
    }
    fw::testing::ProcessEvents();
    for (const auto& [n, t] : tests) ASSERT_EQ(t->GetState(), fw::Thread::State::Suspended) << n;
  }
  void TearDown() override {
    // Every fake ends.
    for (const auto& [n, t] : tests) t->Stop();
    fw::RunModalLoop([&] {
      for (const auto& [n, t] : tests)
        if (t->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
    for (int64_t n : kNumbers) Task::SetRunning(n, nullptr);
    globals::currentthread = 0;
    globals::stopThread = false;
    WorldTest::TearDown();
  }
  // The uniformity test (number 2) waiting for its step, the patch window shown.
  static std::shared_ptr<FakeTest> StartUniformity() {
    auto uniformity = std::make_shared<FakeTest>();
    Task::SetRunning(2, uniformity);
    uniformity->Start();
    fw::testing::ProcessEvents();
    wndPatch::Instance()->Show();
    return uniformity;
  }
  std::vector<int64_t> Went(const std::string& how) {
    std::vector<int64_t> out;
    for (const auto& [n, t] : tests)
      if (!t->went.empty() && t->went[0] == how) out.push_back(n);
    return out;
  }
  std::map<int64_t, std::shared_ptr<FakeTest>> tests;
};

TEST_F(TestRunButtons, PlaceSensorOKResumesTheRunningTest) {
  const struct {
    int64_t current;
    std::vector<int64_t> resumed;
  } cases[] = {{1, {1}}, {3, {}}, {4, {4}}, {5, {5}}, {6, {6}}};
  for (const auto& c : cases) {
    for (const auto& [n, t] : tests) t->went.clear();
    globals::currentthread = c.current;
    auto prompt = wndPlaceSensor::Instance();
    prompt->Show();
    fw::testing::ProcessEvents();
    EXPECT_EQ(prompt->StaticText1.Text(), "Place the sensor on the target and click the OK button.");
    fw::testing::PressKey(*prompt, "\r");  // Return pushes OK
    prompt->cmdOKforMeasurement.Press();   // a second press does nothing more
    fw::testing::ProcessEvents();
    EXPECT_TRUE(prompt->IsClosed()) << c.current;
    EXPECT_EQ(Went("resumed"), c.resumed) << c.current;
    // A resumed fake has ended; it is entered anew for the next case.
    for (int64_t n : c.resumed) {
      auto t = std::make_shared<FakeTest>();
      tests[n] = t;
      Task::SetRunning(n, t);
      t->Start();
      fw::testing::ProcessEvents();
    }
  }
}

TEST_F(TestRunButtons, ProgressCancelStopsTheRunningTestAndClosesTheRun) {
  for (int64_t current : kNumbers) {
    globals::currentthread = current;
    globals::stopThread = false;
    wndPatch::Instance()->Show();
    wndTarget::Instance()->Show();
    auto progress = wndProgress::Instance();
    progress->Show();
    fw::testing::ProcessEvents();
    EXPECT_EQ(progress->Kind(), fw::WindowKind::Floating);
    // A window made for the contrast test has no Cancel.
    EXPECT_EQ(progress->Cancel.Visible(), current != 4) << current;
    progress->Cancel.Press();
    progress->Cancel.Press();  // nothing more
    fw::testing::ProcessEvents();
    EXPECT_TRUE(globals::stopThread);
    EXPECT_TRUE(progress->IsClosed()) << current;
    EXPECT_EQ(wndPatch::IfOpen(), nullptr) << current;
    EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndTarget)), nullptr) << current;
    EXPECT_EQ(Task::Running(current), nullptr) << current;
    // Its worker woke stopped and went no further; the others still wait.
    EXPECT_EQ(tests[current]->went, std::vector<std::string>{"stopped"}) << current;
    EXPECT_TRUE(tests[current]->Stopped());
  }
  EXPECT_EQ(globals::gammut, nullptr);
}

TEST_F(TestRunButtons, RunWindowsStayAboveThePatchWindow) {
  auto patch = wndPatch::Instance();
  auto progress = wndProgress::Instance();  // opened after the patch window
  patch->Show();
  progress->Show();
  auto prompt = wndOSDSettings::Instance();
  prompt->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(progress->Owner(), patch.get());
  EXPECT_EQ(prompt->Owner(), patch.get());
  // The patch window shown again (a new patch): the progress window is still
  // in front of it on the screen.
  patch->patchcolorNS = DeviceColor{patch->m_colorspace, 1, 0, 0, 1};
  patch->Show();
  patch->Redraw();
  fw::testing::ProcessEvents();
  EXPECT_EQ(fw::testing::ScreenPixel(1, progress->Left() + 10, progress->Top() + 170), fw::RGB(0xE7, 0xE7, 0xE7));
  EXPECT_EQ(fw::testing::ScreenPixel(1, 5, 5), fw::RGB(255, 0, 0));
  // A dialog opened before the patch window is owned by it too.
  patch->Close();
  progress->Close();
  auto early = wndProgress::Instance();
  auto second = wndPatch::Instance();
  EXPECT_EQ(early->Owner(), second.get());
}

// The display measured uncorrected (identity table) gets its profile's
// curves back from Cancel.
TEST_F(TestRunButtons, ProgressCancelPutsTheProfilesCurvesBack) {
  const uint32_t id = globals::gGamma.GetMonitorHandle();
  icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id, "Gamma2.icc");
  globals::gGamma.GammaOn();
  plugins::LoadLUTFromProfile(globals::gGamma);
  const std::vector<float> profiles = icc_test::Loaded(id, 1);
  ASSERT_FALSE(profiles.empty());
  const size_t mid = profiles.size() / 2;
  EXPECT_NEAR(profiles[mid], 0.25, 0.01);  // the gamma-2 curve
  globals::gGamma.GammaOff();
  globals::gGamma.SetLinear();
  EXPECT_NEAR(icc_test::Loaded(id, 1)[mid], 0.5, 0.01);
  globals::currentthread = 1;
  auto progress = wndProgress::Instance();
  progress->Show();
  progress->Cancel.Press();
  fw::testing::ProcessEvents();
  for (int c = 0; c < 3; ++c) EXPECT_EQ(icc_test::Loaded(id, c), profiles) << c;
}

// What Cancel does to the main window, through the hooks it sets, by the
// running test and its mode.
TEST_F(TestRunButtons, ProgressCancelBringsTheMainWindowBack) {
  const struct {
    int64_t current;
    bool lumOnce, osdOnce;
    std::vector<std::string> calls;
  } cases[] = {
      {1, true, true, {"page0", "show"}},
      {3, true, false, {"page0", "gamma", "show"}},   // single tone measurement
      {3, false, true, {"page0", "show"}},            // gamma series
      {4, true, true, {"page0", "show"}},
      {5, false, true, {"page0", "osd", "show"}},     // one setting
      {5, true, false, {"page0", "show"}},            // named presets
      {6, true, true, {"page0", "show"}},
      {2, true, true, {"show"}},                      // no known test: only shown
  };
  for (const auto& c : cases) {
    std::vector<std::string> calls;
    TestRun::MainWindow() = {.startingPage = [&] { calls.push_back("page0"); },
                             .clearGamma = [&] { calls.push_back("gamma"); },
                             .clearOSDSettings = [&] { calls.push_back("osd"); },
                             .show = [&] { calls.push_back("show"); },
                             .hide = {},
                             .nextTest = {},
                             .osdSettings = {},
                             .page = {},
                             .gammaText = {},
                             .releaseToneSeries = {},
                             .focusNewMeasurement = {},
                             .waitingTest = {}};
    globals::currentthread = c.current;
    globals::MeasureLuminanceOnlyOnce = c.lumOnce;
    globals::MeasureOSDonce = c.osdOnce;
    auto progress = wndProgress::Instance();
    progress->Show();
    progress->Cancel.Press();
    progress->Cancel.Press();  // nothing more
    fw::testing::ProcessEvents();
    EXPECT_EQ(calls, c.calls) << c.current << c.lumOnce << c.osdOnce;
    if (!progress->IsClosed()) progress->Close();
  }
  TestRun::MainWindow() = {};
  globals::MeasureLuminanceOnlyOnce = globals::MeasureOSDonce = false;
}

TEST_F(TestRunButtons, ProgressCancelOfNoKnownTestOnlySaysClosing) {
  globals::currentthread = 2;
  auto progress = wndProgress::Instance();
  progress->Show();
  progress->Cancel.Press();
  fw::testing::ProcessEvents();
  EXPECT_FALSE(progress->IsClosed());
  EXPECT_EQ(progress->StaticText1.Text(), "Closing");
  EXPECT_TRUE(Went("stopped").empty());
}

// The prompts that the tests place themselves cannot be moved; the
// place-sensor prompt is the pattern's movable one.
TEST_F(TestRunButtons, ThePromptsTheTestsPlaceAreOfTheFixedKind) {
  const struct {
    const char* name;
    std::function<std::shared_ptr<fw::Window>()> make;
    fw::WindowKind kind;
  } cases[] = {
      {"wndPlaceSensor", [] { return wndPlaceSensor::Instance(); }, fw::WindowKind::MovableModal},
      {"wndPlaceSensorToMeasureUniformity", [] { return wndPlaceSensorToMeasureUniformity::Instance(); },
       fw::WindowKind::PlainBox},
      {"wndOSDSettings", [] { return wndOSDSettings::Instance(); }, fw::WindowKind::PlainBox},
  };
  for (const auto& c : cases) {
    auto w = c.make();
    EXPECT_EQ(w->Kind(), c.kind) << c.name;
    EXPECT_FALSE(w->Resizable()) << c.name;
    w->Close();
  }
}

// The prompts and the progress window give themselves the classic grey as
// their own background colour when they open; it stays switched off, since
// they paint the grey themselves.
TEST_F(TestRunButtons, TheDialogsThatOpenWithTheClassicGreyAsTheirOwnBackgroundColour) {
  const struct {
    const char* name;
    std::function<std::shared_ptr<fw::Window>()> make;
  } cases[] = {
      {"wndPlaceSensor", [] { return wndPlaceSensor::Instance(); }},
      {"wndPlaceSensorToMeasureUniformity", [] { return wndPlaceSensorToMeasureUniformity::Instance(); }},
      {"wndOSDSettings", [] { return wndOSDSettings::Instance(); }},
      {"wndProgress", [] { return wndProgress::Instance(); }},
      {"wndNextUniformityResult", [] { return fw::NewWindow<wndNextUniformityResult>(); }},
  };
  for (const auto& c : cases) {
    auto w = c.make();
    w->Show();
    fw::testing::ProcessEvents();
    EXPECT_EQ(w->BackgroundColor().Value(false), fw::RGB(0xE7, 0xE7, 0xE7)) << c.name;
    EXPECT_FALSE(w->HasBackgroundColor()) << c.name;
    w->Close();
  }
}

// The progress window makes its message before its icon; the place-sensor
// prompt, like the pattern, its icon first.
TEST_F(TestRunButtons, TheDialogsMakeTheirControlsInTheirOrder) {
  const struct {
    const char* name;
    std::function<std::shared_ptr<fw::Window>()> make;
    std::vector<std::string> controls;
  } cases[] = {
      {"wndProgress", [] { return wndProgress::Instance(); }, {"StaticText1", "AlertCanvas", "Cancel"}},
      {"wndPlaceSensor",
       [] { return wndPlaceSensor::Instance(); },
       {"AlertCanvas", "StaticText1", "cmdOKforMeasurement"}},
  };
  for (const auto& c : cases) {
    auto w = c.make();
    std::vector<std::string> names;
    for (int i = 0; i < w->ControlCount(); ++i) names.push_back(w->ControlAt(i)->Name());
    EXPECT_EQ(names, c.controls) << c.name;
    w->Close();
  }
}

TEST_F(TestRunButtons, TheUniformityPromptStandsByItsCell) {
  const struct {
    fw::Rect patch;
    int cell;
    int left, top;
  } cases[] = {
      {{0, 0, 1920, 1080}, 0, 320 - 232, 360 + 20},        // below the top-left cell, centred on it
      {{0, 0, 1920, 1080}, 4, 960 - 232, 720 + 20},        // below the centre cell
      {{0, 0, 1920, 1080}, 8, 1600 - 232, 720 - 180 - 20},  // above the bottom-right cell
      // A screen left of the main one, cells 455 wide: -1366 + 455 + 227.5 - 232
      // is -915.5, cut toward zero.
      {{-1366, 0, 1366, 768}, 1, -915, 256 + 20},
  };
  for (const auto& c : cases) {
    auto prompt = wndPlaceSensorToMeasureUniformity::Instance();
    prompt->PlaceOnCell(c.cell, c.patch, 3);
    EXPECT_EQ(prompt->Left(), c.left) << c.cell;
    EXPECT_EQ(prompt->Top(), c.top) << c.cell;
    prompt->Close();
  }
}

TEST_F(TestRunButtons, UniformityCancelStopsTheUniformityTest) {
  auto uniformity = StartUniformity();
  auto prompt = wndPlaceSensorToMeasureUniformity::Instance();
  prompt->Show();
  fw::testing::PressKey(*prompt, "\x1b");  // Escape pushes nothing
  EXPECT_FALSE(prompt->IsClosed());
  prompt->Cancel.Press();
  prompt->Measure.Press();  // nothing more
  fw::testing::ProcessEvents();
  EXPECT_TRUE(globals::stopThread);
  EXPECT_TRUE(prompt->IsClosed());
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(uniformity->went, std::vector<std::string>{"stopped"});
  Task::SetRunning(2, nullptr);
}

// The user's close (Alt+F4, the close box) of each run window while a test
// waits is the user's Cancel of the run: the test stops, the run's windows
// close and the main window comes back, instead of the test waiting for a
// window that is gone.
TEST_F(TestRunButtons, TheUsersCloseOfARunWindowCancelsTheRun) {
  enum class Which { PlaceSensor, Progress, PresetPrompt };
  const struct {
    const char* what;
    Which which;
    int64_t current;
    int mainShown;  // the main window shown again
  } cases[] = {
      {"place-sensor prompt, gamut", Which::PlaceSensor, 1, 1},
      {"place-sensor prompt, contrast", Which::PlaceSensor, 4, 1},
      {"place-sensor prompt, presets", Which::PlaceSensor, 5, 1},
      {"place-sensor prompt, accuracy", Which::PlaceSensor, 6, 1},
      {"progress with Cancel, tone", Which::Progress, 3, 1},
      {"progress without Cancel, contrast", Which::Progress, 4, 1},
      {"preset prompt without Cancel, presets", Which::PresetPrompt, 5, 1},
      // Its own Cancel, which leaves the main window as it is.
      {"preset prompt with Cancel, contrast", Which::PresetPrompt, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int shown = 0;
    TestRun::MainWindow().show = [&] { ++shown; };
    globals::currentthread = c.current;
    globals::stopThread = false;
    wndPatch::Instance()->Show();
    std::shared_ptr<fw::Window> window;
    auto closeAsUser = [&](fw::Window& w) {
      window = w.shared_from_this();
      fw::testing::CloseAsUser(w);
    };
    switch (c.which) {
      case Which::PlaceSensor:
        fw::testing::QueueModalStep(closeAsUser);
        wndPlaceSensor::Instance()->ShowModal();
        break;
      case Which::Progress: {
        auto progress = wndProgress::Instance();
        progress->Show();
        fw::testing::ProcessEvents();
        closeAsUser(*progress);
        break;
      }
      case Which::PresetPrompt:
        fw::testing::QueueModalStep(closeAsUser);
        wndOSDSettings::Instance()->Prompt(wndOSDSettings::PresetText("Warm"));
        break;
    }
    fw::testing::ProcessEvents();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(globals::stopThread);
    EXPECT_EQ(tests[c.current]->went, std::vector<std::string>{"stopped"});
    EXPECT_EQ(Task::Running(c.current), nullptr);
    EXPECT_EQ(wndPatch::IfOpen(), nullptr);
    EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndProgress)), nullptr);
    EXPECT_EQ(shown, c.mainShown);
    // The stopped fake is entered anew for the next case.
    auto t = std::make_shared<FakeTest>();
    tests[c.current] = t;
    Task::SetRunning(c.current, t);
    t->Start();
    fw::testing::ProcessEvents();
  }
  TestRun::MainWindow() = {};
}

TEST_F(TestRunButtons, TheUsersCloseOfTheUniformityPromptIsItsCancel) {
  auto uniformity = StartUniformity();
  globals::currentthread = 2;
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::CloseAsUser(w); });
  auto prompt = wndPlaceSensorToMeasureUniformity::Instance();
  prompt->ShowModal();
  fw::testing::ProcessEvents();
  EXPECT_TRUE(globals::stopThread);
  EXPECT_TRUE(prompt->IsClosed());
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(uniformity->went, std::vector<std::string>{"stopped"});
  Task::SetRunning(2, nullptr);
}

// The colour-accuracy step as the main window reaches it (the target window
// up, the chooser of the reference set shown over it): the user's close of
// the chooser is its Cancel, the main window back on its first page and the
// target hidden, instead of the target left alone on the screen.
TEST_F(TestRunButtons, TheUsersCloseOfTheAccuracyChooserIsItsCancel) {
  const fw::FolderItem resources(world().Folder() + "/resources");
  ASSERT_TRUE(resources.Child("Support").Child("Tavrel X2 PXR").Child("Data").Child("PXR").CreateFolders());
  fw::SetApplicationFolders("", resources.Path());
  std::vector<std::string> calls;
  TestRun::MainWindow().page = [&](int page) { calls.push_back("page" + std::to_string(page)); };
  TestRun::MainWindow().show = [&] { calls.push_back("show"); };
  auto target = wndTarget::Instance();
  target->Show();
  auto chooser = wndCalibrationAccuracy::Instance();
  chooser->Show();
  fw::testing::ProcessEvents();
  ASSERT_TRUE(chooser->Visible());
  fw::testing::CloseAsUser(*chooser);
  fw::testing::ProcessEvents();
  EXPECT_TRUE(chooser->IsClosed());
  EXPECT_EQ(calls, (std::vector<std::string>{"page0", "show"}));
  EXPECT_FALSE(target->Visible());
  target->Close();
  TestRun::MainWindow() = {};
  fw::SetApplicationFolders("", "");
}

TEST_F(TestRunButtons, OnePresetPromptForBothTests) {
  EXPECT_EQ(wndOSDSettings::PresetText("Warm"), "Set OSD to 'Warm'");
  EXPECT_EQ(wndOSDSettings::BrightnessText(2), "Set brightness to 50%");
  globals::currentthread = 5;
  auto prompt = wndOSDSettings::Instance();
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& p = dynamic_cast<wndOSDSettings&>(w);
    EXPECT_EQ(p.lbText.Text(), "Set OSD to 'Warm'");
    EXPECT_FALSE(p.Cancel.Visible());
    fw::testing::PressKey(p, "\r");  // Measure
  });
  prompt->Prompt(wndOSDSettings::PresetText("Warm"));
  fw::testing::ProcessEvents();
  EXPECT_EQ(Went("resumed"), std::vector<int64_t>{5});
  EXPECT_FALSE(prompt->IsClosed());  // hidden, kept
  // The contrast test reuses it, with Cancel.
  globals::currentthread = 4;
  EXPECT_EQ(wndOSDSettings::Instance(), prompt);
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& p = dynamic_cast<wndOSDSettings&>(w);
    EXPECT_EQ(p.lbText.Text(), "Set brightness to 75%");
    EXPECT_TRUE(p.Cancel.Visible());
    p.Cancel.Press();
  });
  prompt->Prompt(wndOSDSettings::BrightnessText(3));
  fw::testing::ProcessEvents();
  EXPECT_TRUE(globals::stopThread);
  EXPECT_TRUE(prompt->IsClosed());
  EXPECT_EQ(tests[4]->went, std::vector<std::string>{"stopped"});
}

}  // namespace
