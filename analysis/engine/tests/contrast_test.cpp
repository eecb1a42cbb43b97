// The brightness and contrast test on the analysis display: the user turns
// the display's brightness to each asked value (the sim's controls) and
// black and white are read at each, with the display measured uncorrected.
#include "analysis_engine/ContrastThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis_run.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndTarget.h"
#include "analysis_windows/wndPatch.h"

namespace {

using analysis_run::kDisplay;

class ContrastTest : public analysis_run::RunTest {
 protected:
  // The place-sensor prompt, then the brightness prompts: each noted, the
  // brightness turned as asked, Measure; the prompt `cancelAt` cancelled.
  void QueueSteps(int prompts, int cancelAt = -1) {
    fw::testing::QueueModalStep([](fw::Window& w) {
      fw::testing::Click(dynamic_cast<wndPlaceSensor&>(w).cmdOKforMeasurement);
    });
    for (int k = 0; k < prompts; ++k) {
      fw::testing::QueueModalStep([this, k, cancelAt](fw::Window& w) {
        auto& prompt = dynamic_cast<wndOSDSettings&>(w);
        texts.push_back(prompt.lbText.Text());
        EXPECT_TRUE(prompt.Cancel.Visible());
        if (k == cancelAt) {
          fw::testing::Click(prompt.Cancel);
          return;
        }
        sim::DisplayState state;
        ASSERT_TRUE(sim::GetDisplayState(kDisplay, &state));
        state.controls.brightness = 25.0 * k;
        ASSERT_TRUE(sim::SetControls(kDisplay, state.controls));
        fw::testing::Click(prompt.Measure);
      });
    }
  }
  std::shared_ptr<ContrastThread> Start() { return StartTest(4, globals::contrast, globals::currentthread); }
  std::vector<std::string> texts;
};

TEST_F(ContrastTest, FiveBrightnessStepsEachReadBlackThenWhite) {
  QueueSteps(5);
  std::shared_ptr<ContrastThread> test = Start();
  // The progress window the test opens shows no Cancel.
  bool progressCancelShown = false;
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress)))
      progressCancelShown |= std::static_pointer_cast<wndProgress>(progress)->Cancel.Visible();
    return spy(d, x, y);
  });
  RunOut(test);
  sim::SetScreenSampler(spy);
  EXPECT_FALSE(progressCancelShown);
  EXPECT_EQ(texts, (std::vector<std::string>{"Set brightness to 0%", "Set brightness to 25%", "Set brightness to 50%",
                                             "Set brightness to 75%", "Set brightness to 100%"}));
  // Ten readings, black before white at each step, uncorrected.
  std::vector<int> shown;
  for (const analysis_run::Sample& s : samples) {
    EXPECT_NEAR(s.table128, 128 / 255.0, 1e-6);
    if (shown.empty() || shown.back() != s.rgb.r) shown.push_back(s.rgb.r);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 255, 0, 255, 0, 255, 0, 255, 0, 255}));
  ASSERT_EQ(test->whites.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    // The model's white and black at that brightness: peak and black scale with it.
    EXPECT_NEAR(test->whites[k].Y, 160.25 * 0.25 * k, 0.01 * 160.25 * 0.25 * k + 0.05) << k;
    EXPECT_LT(test->blacks[k].Y, 0.3) << k;
  }
  const std::vector<fw::XmlNode> meas = Children(Section("contrast"), "meas");
  ASSERT_EQ(meas.size(), 5u);
  for (const fw::XmlNode& m : meas) {
    ASSERT_EQ(m.ChildCount(), 2u);
    EXPECT_EQ(m.Child(0).Name(), "black");
    EXPECT_EQ(m.Child(1).Name(), "white");
  }
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "next4"}));
  // The target window is hidden once the patches start, and kept.
  auto target = fw::detail::FindOpenWindow(typeid(wndTarget));
  ASSERT_TRUE(target);
  EXPECT_FALSE(target->Visible());
  target->Close();
}

// The control panel's "Follow the patch" puts the colorimeter onto the
// full-screen patch beside the windows over it: each step reads the model's
// black and white at that brightness.
TEST_F(ContrastTest, ThePanelsFollowThePatchReadsTheFullScreenPatchBesideThePrompts) {
  FollowThePatchOnThePanel();
  QueueSteps(5);
  std::shared_ptr<ContrastThread> test = Start();
  RunOut(test);
  ASSERT_EQ(test->whites.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(test->whites[k].Y, 160.25 * 0.25 * k, 0.01 * 160.25 * 0.25 * k + 0.05) << k;
    EXPECT_LT(test->blacks[k].Y, 0.3) << k;
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "next4"}));
}

TEST_F(ContrastTest, CancelAtTheThirdPromptWritesNothingAndRestoresTheTable) {
  QueueSteps(3, 2);
  std::shared_ptr<ContrastThread> test = Start();
  RunOut(test);
  EXPECT_EQ(texts.size(), 3u);
  EXPECT_TRUE(Section("contrast").IsNull());
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(globals::contrast, nullptr);
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "page0", "show"}));
}

}  // namespace
