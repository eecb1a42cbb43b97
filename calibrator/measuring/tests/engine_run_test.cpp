// A real measurement task through the test window on the second virtual
// display of the two-display world: the window covers that display, the
// patch sequence is the headless host's, every reading is what the virtual
// colorimeter measured of the painted patch, and the colorimeter object
// learns each colour before the patch paints it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/App.h"
#include "engine/CodeListTask.h"
#include "engine/HeadlessHost.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring_env.h"

namespace {

using measuring_test::ColorText;
using measuring_test::MeasuringTest;
using measuring_test::TestOmbrixDialog;

// Where two-displays.json puts the colorimeter on display 2.
constexpr uint32_t kDisplay = 2;
constexpr double kSensorX = 756, kSensorY = 491;

struct Read {
  std::string patch;
  CoreSample::XYZColor xyz;
  std::string onScreen;  // what the screen showed under the colorimeter then
};

class EngineRunTest : public MeasuringTest {
 protected:
  void SetUp() override { StartWorld(measuring_test::Description("two-displays.json")); }
};

TEST_F(EngineRunTest, TheGreyListRunsThroughTheWindowAsOnTheHeadlessHost) {
  ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), kDisplay);
  // The headless run first, in a world of its own.
  std::vector<Read> headless;
  {
    CodeListTask task(CodeListTask::ParseCodes(engine_test::kGreyList));
    HeadlessHost host(HeadlessHost::Form::kOmbrix);
    ASSERT_EQ(RunList(host, task), kRunCompleted);
    for (const HeadlessHost::LogEntry& e : host.log)
      if (e.read) headless.push_back(Read{ColorText(e.patch), e.xyz, ""});
  }
  StartWorld(measuring_test::Description("two-displays.json"));

  CodeListTask task(CodeListTask::ParseCodes(engine_test::kGreyList));
  auto dialog = fw::NewWindow<TestOmbrixDialog>(true);
  dialog->Show();
  EXPECT_EQ(dialog->Bounds(), (fw::Rect{-1512, 200, 1512, 982}));
  EXPECT_TRUE(dialog->FullScreen());
  dialog->mSampler = &task;
  dialog->FinishCreateSelf(0);
  EXPECT_EQ(dialog->Bounds(), (fw::Rect{-1512, 200, 1512, 982}));

  std::vector<Read> shown;
  task.mReadingObserver = [&](const CoreSample::Reading& r) {
    EXPECT_EQ(r.status, 0);
    shown.push_back(Read{ColorText(r.patch), r.xyz, ColorText(fw::testing::ScreenPixel(kDisplay, kSensorX, kSensorY))});
  };
  dialog->OnOK();
  for (int i = 0; i < 100 && !dialog->Ended(); ++i) {
    while (!dialog->Ended() && dialog->TimerRunning()) MainApp().AllowEventsFor(6);
    if (!dialog->Ended()) dialog->OnOK();  // Continue
  }
  ASSERT_EQ(dialog->mMsg, kRunCompleted);

  ASSERT_EQ(shown.size(), headless.size());
  ASSERT_GT(shown.size(), 20u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].patch, headless[i].patch) << i;
    EXPECT_EQ(shown[i].onScreen, shown[i].patch) << i;
    // The H colorimeter reports its readings to a few decimals.
    EXPECT_NEAR(shown[i].xyz.X, headless[i].xyz.X, 1e-3) << i;
    EXPECT_NEAR(shown[i].xyz.Y, headless[i].xyz.Y, 1e-3) << i;
    EXPECT_NEAR(shown[i].xyz.Z, headless[i].xyz.Z, 1e-3) << i;
  }

  // Each colour reached the colorimeter object while the patch still
  // showed the one before.
  std::vector<std::string> told;
  for (const std::string& e : dialog->events)
    if (e.rfind("TellColorimeter", 0) == 0) told.push_back(e);
  ASSERT_GT(told.size(), 20u);
  std::string before = "0,0,0";
  for (const std::string& e : told) {
    const std::string colour = e.substr(16, e.find(' ', 16) - 16);
    EXPECT_EQ(e, "TellColorimeter " + colour + " (patch " + before + ")");
    before = colour;
  }
  EXPECT_EQ(ColorText(fw::testing::ScreenPixel(kDisplay, kSensorX, kSensorY)), before);
  EXPECT_EQ(ColorText(dialog->patch.Color()), before);
}

}  // namespace
