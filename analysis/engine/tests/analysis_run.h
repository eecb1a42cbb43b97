// What the tests of the analysis engine share: a run on the analysis
// display (analysis.json) with the driven clock and the real colorimeter
// driver, the display's profile carrying a gamma-2 vcgt (loaded), a fresh
// result document, the main window's side recorded through its hooks, and
// a spy on the screen sampler that notes what every sensor reading was
// shown and which table and preset the display had then. A test may have
// this process join the desktop session's shared world instead of keeping
// one of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_engine/Measurements.h"
#include "analysis_engine/Task.h"
#include "analysis_windows/RunWindows.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "fw/xml.h"
#include "icc_env.h"
#include "sim/sim.h"
#include "simpanel/SimPanel.h"
#include "test_world/world.h"

namespace analysis_run {

constexpr uint32_t kDisplay = 1;
constexpr const char* kSerial = "00000007";

inline std::string AnalysisDescription() {
  std::ifstream in(std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/analysis.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One sensor reading's look at the screen.
struct Sample {
  double x, y;
  sim::Rgb8 rgb;
  float table128;  // the loaded red table's entry 128
  std::string preset;
};

class RunTest : public test_world::WorldTest {
 protected:
  // The description: analysis.json, or a text a test gives.
  virtual std::string Description() const { return AnalysisDescription(); }
  // True: this process shares the session's world with the programs a test
  // starts (the sandbox's runtime folder), as a program of the desktop does.
  virtual bool SharesTheSessionsWorld() const { return false; }
  test_world::Options WorldOptions() const override {
    return {.description = Description(), .drivenClock = true, .plugins = true, .tracker = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    if (SharesTheSessionsWorld()) {
      // Joined as a program joins it: the description taken from the
      // environment afresh (the window system's screen sampler kept), then
      // the display list and the colorimeter of the shared world.
      const sim::ScreenSampler sampler = sim::CurrentScreenSampler();
      world().sandbox().ShareWorld();
      sim::Reset();
      sim::SetScreenSampler(sampler);
      ASSERT_TRUE(sim::SharesWorld());
      world().NewTracker();
    }
    globals::gmeasure = std::make_shared<Measurements>();
    ASSERT_TRUE(globals::gmeasure->Init());  // as Begin Tests opens it
    globals::stopThread = false;
    globals::currentthread = 0;
    globals::gReportXML = ResultDocument::New("Tavrel Sim U");
    // The display's profile with its own curves, loaded as after start-up.
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), kDisplay,
                      "Gamma2.icc");
    globals::gGamma.GammaOn();
    plugins::LoadLUTFromProfile(globals::gGamma);
    profileCurve = icc_test::Loaded(kDisplay, 0);
    ASSERT_FALSE(profileCurve.empty());
    ASSERT_NEAR(profileCurve[128], 0.25, 0.01);
    TestRun::MainWindow() = {.startingPage = [this] { calls.push_back("page0"); },
                             .clearGamma = [this] { calls.push_back("clearGamma"); },
                             .clearOSDSettings = [this] { calls.push_back("clearOSD"); },
                             .show = [this] { calls.push_back("show"); },
                             .hide = [this] { calls.push_back("hide"); },
                             .nextTest = [this](int n) { calls.push_back("next" + std::to_string(n)); },
                             .osdSettings = [this] { return rows; },
                             .page = [this](int page) { calls.push_back("page" + std::to_string(page)); },
                             .gammaText = [this] { return gamma; },
                             .releaseToneSeries =
                                 [this] {
                                   calls.push_back("releaseTone");
                                   toneSeries.reset();
                                 },
                             .focusNewMeasurement = [this] { calls.push_back("focusNew"); },
                             // No page of a main window waits here.
                             .waitingTest = nullptr};
    inner_ = sim::CurrentScreenSampler();
    ASSERT_TRUE(inner_);
    sim::SetScreenSampler([this](uint32_t display, double x, double y) {
      const sim::Rgb8 rgb = inner_(display, x, y);
      sim::DisplayState state;
      sim::GetDisplayState(display, &state);
      samples.push_back({x, y, rgb, state.red.empty() ? -1.f : state.red[128], state.controls.preset});
      return rgb;
    });
  }
  void TearDown() override {
    sim::SetScreenSampler(inner_);
    for (int n = 1; n <= 6; ++n) Task::SetRunning(n, nullptr);
    TestRun::MainWindow() = {};
    globals::uniformity.reset();
    globals::osd.reset();
    globals::gammut.reset();
    globals::contrast.reset();
    toneSeries.reset();
    globals::MeasureLuminanceOnlyOnce = false;
    if (globals::gmeasure && !globals::gmeasure->Sensor.IsNil()) globals::gmeasure->Sensor.Release();
    globals::gmeasure.reset();
    globals::gReportXML.reset();
    globals::stopThread = false;
    globals::currentthread = 0;
    globals::MeasureOSDonce = false;
    WorldTest::TearDown();
  }
  // A person ticks the control panel's "Follow the patch" before the run:
  // the colorimeter then goes onto the measuring patch whenever it reads.
  static void FollowThePatchOnThePanel() {
    std::shared_ptr<SimPanel> panel = fw::NewWindow<SimPanel>();
    panel->Show();
    fw::testing::Click(panel->FollowPatch);
    panel->Close();
    ASSERT_TRUE(sim::Colorimeters().at(0).followsPatch);
  }
  // Lets the task run out: its thread ended and every notice delivered.
  static void RunOut(const std::shared_ptr<Task>& task) {
    fw::RunModalLoop([&] { return task->GetState() == fw::Thread::State::NotRunning && task->QueuedForTests() == 0; });
    fw::testing::ProcessEvents();
  }
  // The loaded tables of the display are its profile's curves.
  void ExpectProfileCurvesLoaded() const {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(icc_test::Loaded(kDisplay, c), profileCurve) << "channel " << c;
  }
  // The root's child of this name (null when none).
  static fw::XmlNode Section(const std::string& name) {
    const fw::XmlNode root = ResultDocument::Root(*globals::gReportXML);
    for (fw::XmlNode n = root.FirstChild(); !n.IsNull(); n = n.NextSibling())
      if (n.Name() == name) return n;
    return {};
  }
  static std::vector<fw::XmlNode> Children(const fw::XmlNode& parent, const std::string& name) {
    std::vector<fw::XmlNode> out;
    for (fw::XmlNode n = parent.FirstChild(); !n.IsNull(); n = n.NextSibling())
      if (n.Name() == name) out.push_back(n);
    return out;
  }
  static std::string Text(const fw::XmlNode& parent, const std::string& name) {
    for (fw::XmlNode n = parent.FirstChild(); !n.IsNull(); n = n.NextSibling())
      if (n.Name() == name) return n.FirstChild().IsNull() ? "" : n.FirstChild().Value();
    return "<none>";
  }

  std::vector<std::string> calls;  // what the test did to the main window
  std::vector<std::string> rows;   // the main window's preset list
  std::string gamma;               // the main window's gamma entry
  std::shared_ptr<Task> toneSeries;  // the main window's open tone series
  std::vector<Sample> samples;
  std::vector<float> profileCurve;

 private:
  sim::ScreenSampler inner_;
};

}  // namespace analysis_run
