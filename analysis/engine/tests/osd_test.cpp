// The white point at the display's presets on the analysis display: the
// user (scripted modal steps) places the sensor and selects each named
// preset on the display when asked, as the sim's controls.
#include "analysis_engine/OSDThread.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis_run.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndPatch.h"

namespace {

using analysis_run::kDisplay;

class OSDTest : public analysis_run::RunTest {
 protected:
  // The display's presets the names on the list stand for.
  std::map<std::string, std::string> presetOf{{"A", "sRGB"}, {"B", "Warm"}, {"C", "Native"}};

  void QueuePlacement() {
    fw::testing::QueueModalStep([](fw::Window& w) {
      fw::testing::Click(dynamic_cast<wndPlaceSensor&>(w).cmdOKforMeasurement);
    });
  }
  // The preset prompts: the text noted, the preset set on the display, then
  // Measure; `cancelWhileReading` cancels through the progress window while
  // that preset is being read.
  void QueuePresetPrompts(size_t count, int cancelWhileReading = -1) {
    for (size_t i = 0; i < count; ++i) {
      fw::testing::QueueModalStep([this, i, cancelWhileReading](fw::Window& w) {
        auto& prompt = dynamic_cast<wndOSDSettings&>(w);
        prompts.push_back(prompt.lbText.Text());
        EXPECT_FALSE(prompt.Cancel.Visible());
        const std::string name = rows.at(i);
        sim::DisplayState state;
        ASSERT_TRUE(sim::GetDisplayState(kDisplay, &state));
        state.controls.preset = presetOf.count(name) ? presetOf[name] : "";
        ASSERT_TRUE(sim::SetControls(kDisplay, state.controls));
        fw::testing::Click(prompt.Measure);
        if (static_cast<int>(i) == cancelWhileReading) {
          // The user presses the progress window's Cancel once it is up.
          fw::CallLater(0, [] {
            if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress)))
              std::static_pointer_cast<wndProgress>(progress)->Cancel.Press();
          });
        }
      });
    }
  }
  std::shared_ptr<OSDThread> Start() { return StartTest(5, globals::osd, globals::currentthread); }
  // The colours the sensor was shown, repeats merged, with the preset then.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const analysis_run::Sample& s : samples) {
      const std::string what = (s.rgb.r == 0 && s.rgb.g == 0 && s.rgb.b == 0       ? "black"
                                : s.rgb.r == 255 && s.rgb.g == 255 && s.rgb.b == 255 ? "white"
                                                                                    : "other") +
                               std::string(" ") + s.preset;
      if (out.empty() || out.back() != what) out.push_back(what);
    }
    return out;
  }
  static sim::Xyz ModelWhite(const std::string& preset) {
    sim::DisplayState state;
    EXPECT_TRUE(sim::GetDisplayState(kDisplay, &state));
    state.controls.preset = preset;
    return sim::ModelOutput(*sim::FindDisplay(kDisplay), state.controls, {1, 1, 1});
  }

  std::vector<std::string> prompts;
};

TEST_F(OSDTest, PromptsForEachPresetAndReadsItsBlackAndWhite) {
  rows = {"A", "B", "C"};
  QueuePlacement();
  QueuePresetPrompts(3);
  std::shared_ptr<OSDThread> test = Start();
  RunOut(test);
  EXPECT_EQ(prompts, (std::vector<std::string>{"Set OSD to 'A'", "Set OSD to 'B'", "Set OSD to 'C'"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"black sRGB", "white sRGB", "black Warm", "white Warm", "black Native",
                                               "white Native"}));
  for (const analysis_run::Sample& s : samples) EXPECT_NEAR(s.table128, 128 / 255.0, 1e-6);
  // The whites as the presets make them; the blacks low.
  ASSERT_EQ(test->whites.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const sim::Xyz want = ModelWhite(presetOf[rows[i]]);
    EXPECT_NEAR(test->whites[i].Y, want.Y, want.Y * 0.01) << i;
    EXPECT_NEAR(test->whites[i].X / (test->whites[i].X + test->whites[i].Y + test->whites[i].Z),
                want.X / (want.X + want.Y + want.Z), 0.002)
        << i;
    EXPECT_LT(test->blacks[i].Y, 0.5) << i;
  }
  EXPECT_GT(test->whites[1].X / test->whites[1].Z, test->whites[2].X / test->whites[2].Z * 1.2);  // Warm is warmer
  const fw::XmlNode section = Section("osd");
  ASSERT_FALSE(section.IsNull());
  const std::vector<fw::XmlNode> meas = Children(section, "meas");
  ASSERT_EQ(meas.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(meas[i], "title"), rows[i]);
    EXPECT_NE(Text(meas[i], "black"), "<none>");
    EXPECT_NE(Text(meas[i], "white"), "<none>");
  }
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "next5"}));
  std::shared_ptr<wndPatch> patch = wndPatch::IfOpen();
  EXPECT_TRUE(!patch || !patch->Visible());
}

TEST_F(OSDTest, OneSettingModeAsksForNoPreset) {
  rows = {"OSD Preset 1"};
  globals::MeasureOSDonce = true;
  QueuePlacement();  // and no preset prompt
  std::shared_ptr<OSDThread> test = Start();
  RunOut(test);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"black Native", "white Native"}));
  const std::vector<fw::XmlNode> meas = Children(Section("osd"), "meas");
  ASSERT_EQ(meas.size(), 1u);
  EXPECT_EQ(Text(meas[0], "title"), "OSD Preset 1");
  EXPECT_EQ(calls.back(), "next5");
}

TEST_F(OSDTest, AnEmptyListShowsOnlyThePlacementPrompt) {
  QueuePlacement();
  std::shared_ptr<OSDThread> test = Start();
  RunOut(test);
  EXPECT_TRUE(samples.empty());
  const fw::XmlNode section = Section("osd");
  ASSERT_FALSE(section.IsNull());
  EXPECT_EQ(section.ChildCount(), 0u);
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "next5"}));
}

TEST_F(OSDTest, CancelWhileTheSecondPresetIsReadKeepsNothingAndTheNextRunIsClean) {
  rows = {"A", "B", "C"};
  QueuePlacement();
  QueuePresetPrompts(2, 1);
  std::shared_ptr<OSDThread> test = Start();
  RunOut(test);
  EXPECT_EQ(prompts, (std::vector<std::string>{"Set OSD to 'A'", "Set OSD to 'B'"}));
  EXPECT_TRUE(Section("osd").IsNull());
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(globals::osd, nullptr);
  EXPECT_TRUE(test->Stopped());
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndProgress)), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "page0", "show"}));
  // Nothing of the cancelled test runs afterwards.
  const size_t shown = samples.size();
  fw::testing::ProcessEvents();
  EXPECT_EQ(samples.size(), shown);

  // The next Begin: a run from the start, on its own.
  globals::stopThread = false;
  calls.clear();
  samples.clear();
  prompts.clear();
  rows = {"C"};
  QueuePlacement();
  QueuePresetPrompts(1);
  std::shared_ptr<OSDThread> again = Start();
  RunOut(again);
  EXPECT_EQ(prompts, (std::vector<std::string>{"Set OSD to 'C'"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"black Native", "white Native"}));
  ASSERT_EQ(Children(Section("osd"), "meas").size(), 1u);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "next5"}));
}

// The step that a prompt's button has already let the worker past is not
// resumed again by its own end: the worker waits for its next step.
class StepTask : public Task {
 public:
  std::vector<std::string> went;

 protected:
  void Event_TaskRun() override {
    UpdateUI({{"where", 2}});
    went.push_back(WaitForUI(2) ? "past 2" : "stopped");
    UpdateUI({{"where", 3}});
    went.push_back(WaitForUI(3) ? "past 3" : "stopped");
  }
};

TEST(TaskSteps, AResumeCarriesTheStepItAnswers) {
  test_world::World world({.description = "one-display.json"});
  auto task = std::make_shared<StepTask>();
  task->Start();
  fw::testing::ProcessEvents();
  ASSERT_EQ(task->GetState(), fw::Thread::State::Suspended);
  task->ResumeStep(3);  // not the step it waits for
  fw::testing::ProcessEvents();
  EXPECT_TRUE(task->went.empty());
  task->Resume();  // a prompt's button
  fw::testing::ProcessEvents();
  EXPECT_EQ(task->went, std::vector<std::string>{"past 2"});
  task->ResumeStep(2);  // the late end of step 2
  fw::testing::ProcessEvents();
  EXPECT_EQ(task->went, std::vector<std::string>{"past 2"});
  task->ResumeStep(3);
  fw::testing::ProcessEvents();
  EXPECT_EQ(task->went, (std::vector<std::string>{"past 2", "past 3"}));
  task->ResumeStep(3);  // not suspended: nothing
  fw::RunModalLoop([&] { return task->GetState() == fw::Thread::State::NotRunning && task->QueuedForTests() == 0; });
}

}  // namespace
