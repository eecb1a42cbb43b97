// The tone-response test on the analysis display: nine greys i/8 read per
// set, once without a preset name or once per gamma preset of a series, the
// set's title the gamma entry as it stands when its readings end; and the
// test on a desktop session whose main application has just calibrated the
// display.
#include "analysis_engine/LuminanceThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis_app/Utils.h"
#include "analysis_report/wndReport.h"
#include "analysis_run.h"
#include "analysis_windows/RunWindows.h"
#include "sim_testing/program.h"

namespace {

class ToneTest : public analysis_run::RunTest {
 protected:
  // The place-sensor prompt of a set; `typed` is what the gamma entry holds
  // when the set's readings end (the user may still type meanwhile).
  void QueuePlacement() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      if (!typedAtPlacement.empty()) gamma = typedAtPlacement;  // the user finishes typing
      fw::testing::Click(dynamic_cast<wndPlaceSensor&>(w).cmdOKforMeasurement);
    });
  }
  std::string typedAtPlacement;
  // One more set of the series, as page 7's Measure starts it.
  void MeasureSet() {
    globals::currentthread = 3;
    if (!toneSeries) toneSeries = std::make_shared<LuminanceThread>();
    Task::SetRunning(3, toneSeries);
    std::shared_ptr<Task> task = toneSeries;
    QueuePlacement();
    task->Start();
    RunOut(task);
  }
  LuminanceThread& Series() { return static_cast<LuminanceThread&>(*toneSeries); }
  std::vector<fw::XmlNode> Sets() const {
    const fw::XmlNode tone = Section("tone");
    return tone.IsNull() ? std::vector<fw::XmlNode>{} : Children(tone, "set");
  }
  std::vector<int> Greys() const {
    std::vector<int> out;
    for (const analysis_run::Sample& s : samples)
      if (out.empty() || out.back() != s.rgb.r) out.push_back(s.rgb.r);
    return out;
  }
};

const std::vector<int> kGreys = {0, 32, 64, 96, 128, 159, 191, 223, 255};  // i/8 as drive levels

TEST_F(ToneTest, ASingleSetHasAnEmptyTitleAndHandsOnAtOnce) {
  globals::MeasureLuminanceOnlyOnce = true;
  gamma = "";  // the start step empties the entry
  MeasureSet();
  EXPECT_EQ(Greys(), kGreys);
  for (const analysis_run::Sample& s : samples) EXPECT_NEAR(s.table128, 128 / 255.0, 1e-6);
  const std::vector<fw::XmlNode> sets = Sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(Text(sets[0], "title"), "");
  EXPECT_EQ(Children(sets[0], "lum").size(), 9u);
  ExpectProfileCurvesLoaded();
  // No page 8: the series let go and the run handed on.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "releaseTone", "next3"}));
  EXPECT_EQ(toneSeries, nullptr);
}

TEST_F(ToneTest, ASeriesCollectsOneTitledSetPerPreset) {
  globals::MeasureLuminanceOnlyOnce = false;
  for (const char* name : {"A", "B", "C"}) {
    gamma = "typing";  // the title is the entry when the readings end
    typedAtPlacement = name;
    calls.clear();
    MeasureSet();
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "page8", "show", "focusNew"})) << name;
  }
  ASSERT_TRUE(toneSeries);
  EXPECT_EQ(Series().mSetIndex, 2);
  EXPECT_EQ(Series().mTitle, (std::vector<std::string>{"A", "B", "C"}));
  // The first set's readings rise with the grey and stay as they were.
  ASSERT_EQ(Series().mLum.size(), 3u);
  const std::vector<XYZColor> first = Series().mLum[0];
  for (size_t i = 1; i < first.size(); ++i) EXPECT_GT(first[i].Y, first[i - 1].Y) << i;
  Series().Report();  // page 8's Next
  const std::vector<fw::XmlNode> sets = Sets();
  ASSERT_EQ(sets.size(), 3u);
  const char* titles[] = {"A", "B", "C"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(sets[i], "title"), titles[i]);
    EXPECT_EQ(Children(sets[i], "lum").size(), 9u);
  }
  ExpectProfileCurvesLoaded();
}

TEST_F(ToneTest, CancelInTheSecondSetWritesNothingAndTheNextSeriesStartsEmpty) {
  globals::MeasureLuminanceOnlyOnce = false;
  gamma = "A";
  MeasureSet();
  // The second set: Cancel once its fourth grey is read.
  gamma = "B";
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    const sim::Rgb8 rgb = spy(d, x, y);
    if (rgb.r == 96)
      fw::CallLater(0, [] {
        if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress)))
          std::static_pointer_cast<wndProgress>(progress)->Cancel.Press();
      });
    return rgb;
  });
  std::shared_ptr<Task> second = toneSeries;
  calls.clear();
  MeasureSet();
  EXPECT_TRUE(second->Stopped());
  EXPECT_EQ(toneSeries, nullptr);  // the series let go
  EXPECT_TRUE(Sets().empty());
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "releaseTone", "page0", "show"}));

  // The next run: a new series from its first set.
  sim::SetScreenSampler(spy);
  globals::stopThread = false;
  gamma = "C";
  MeasureSet();
  ASSERT_TRUE(toneSeries);
  EXPECT_NE(toneSeries, second);
  EXPECT_EQ(Series().mSetIndex, 0);
  EXPECT_EQ(Series().mTitle, std::vector<std::string>{"C"});
}

using analysis_run::kDisplay;

// The analysis application on the desktop session of the main application,
// which has just calibrated the display to gamma 1.8 and saved the
// calibration as the display's profile (engine-run, a program of the same
// session on the same shared world). The tone test measures the bare
// display, whatever its table holds, and gives the calibration back from
// the display's profile: the session's display ends as the main application
// left it.
class ToneOnTheSessionTest : public ToneTest {
 protected:
  bool SharesTheSessionsWorld() const override { return true; }
};

TEST_F(ToneOnTheSessionTest, AfterACalibrationTheDisplaysOwnResponseIsMeasuredAndTheCalibrationComesBack) {
  sim::DisplayState before;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &before));
  // engine-run's grey calibration, as the main application's save stage
  // ends it: the profile saved, assigned and its table loaded.
  const char* kGreyList = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33";
  const sim_testing::ProgramResult run = sim_testing::RunProgram(
      ENGINE_RUN, {"--save", "Desk", "--gamma", "1.8", kGreyList},
      sim_testing::WorldEnvironment(world().Folder(), world().sandbox().DescriptionPath()));
  ASSERT_EQ(run.status, 0) << run.err;
  sim::DisplayState calibrated;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &calibrated));
  ASSERT_NE(calibrated.red, before.red) << "the display holds the main application's calibration";
  EXPECT_NEAR(calibrated.red[128], std::pow(128 / 255.0, 1.8 / 2.2), 0.02);

  globals::MeasureLuminanceOnlyOnce = true;
  MeasureSet();
  ASSERT_EQ(Greys(), kGreys);
  for (const analysis_run::Sample& s : samples)
    EXPECT_NEAR(s.table128, 128 / 255.0, 1e-6) << "read on the bare display";
  std::vector<XYZColor> readings;
  for (const fw::XmlNode& lum : Children(Sets().at(0), "lum")) readings.push_back(Utils::Str2XYZ(lum.FirstChild().Value()));
  // The report's fit: the display's own gamma 2.2, not the calibration's 1.8.
  double gamma = 0, deviation = 0;
  wndReport::CalculateGamma(readings, gamma, deviation);
  EXPECT_NEAR(gamma, 2.2, 0.05);

  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &after));
  EXPECT_EQ(after.red, calibrated.red) << "the main application's calibration is loaded again";
  EXPECT_EQ(after.blue, calibrated.blue);
}

}  // namespace
