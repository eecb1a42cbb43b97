// The classic check window offscreen on the driven clock, on the engine
// tests' virtual display and colorimeter: the run to its end with the
// finish texts, the blinking, the end sound and Finish; Cancel while
// measuring; the display lost while measuring; the placement applied to the
// controls.
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "classicmeasuring/MeasuringPlacement.h"
#include "classicmeasuring/ValidateDialog.h"
#include "engine_env.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "tasks/Validate.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kClueTicks = 30;  // 500 ms

class Wizard : public fw::Window {};

class CheckWindow : public engine_test::EngineTest {
 protected:
  void TearDown() override {
    if (window) window->Close();
    window.reset();
    if (wizard) wizard->Close();
    MainApp().AppDialog = nullptr;
    MainApp().AppDialogExists = false;
    EngineTest::TearDown();
  }
  // The window as App.Validate_ opens it, shown as DoModal shows it.
  ValidateDialog& Open() {
    wizard = fw::NewWindow<Wizard>();
    MainApp().AppDialog = wizard.get();
    MainApp().AppDialogExists = true;
    window = fw::NewWindow<ValidateDialog>();
    window->Show();
    return *window;
  }
  // Continue whenever the check waits for the user, until it has ended.
  void RunToEnd(ValidateDialog& w) {
    w.FinishCreateSelf(1);
    for (int i = 0; i < 2000 && !w.Ended(); ++i) {
      Wait(6);
      if (!w.Ended() && !w.TimerRunning() && w.ID_Continue().Visible() && w.ID_Continue().Enabled())
        w.ID_Continue().Press();
    }
    ASSERT_TRUE(w.Ended());
  }
  int Sounds(const std::string& name) const {
    int n = 0;
    for (const auto& e : services_->Transcript()) n += e.kind == "sound" && e.text == name;
    return n;
  }
  static void Wait(int64_t ticks) { MainApp().AllowEventsFor(ticks); }

  std::shared_ptr<ValidateDialog> window;
  std::shared_ptr<Wizard> wizard;
};

TEST_F(CheckWindow, OpensCoveringTheDisplayWithThePlacedControls) {
  ValidateDialog& w = Open();
  EXPECT_FALSE(w.Title().empty());
  EXPECT_EQ(w.FinishMsg1().Text(), Vask3_10_Strings::IDS_STAT_C_MeasuringDisplay());
  EXPECT_TRUE(w.FinishMsg1().Visible());
  EXPECT_FALSE(w.FinishMsg2().Visible());
  EXPECT_EQ(w.BackgroundColor().Light(), ValidateDialog::kBackground);
  EXPECT_EQ(w.TimerFinishClue().Period(), ValidateDialog::kFinishCluePeriodMs);
  EXPECT_EQ(w.TimerFinishClue().Mode(), fw::Timer::kModeOff);
  ASSERT_EQ(w.Width(), 1920);
  ASSERT_EQ(w.Height(), 1080);
  const MeasuringPlacement::Placement p = MeasuringPlacement::Place(MeasuringPlacement::Window::Check, 1920, 1080);
  EXPECT_EQ(w.Patch1().Bounds(), (fw::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(w.DProgressBar1().Bounds(), p.bar);
  EXPECT_EQ(w.ID_Cancel().Bounds(), (fw::Rect{1258, 890, 128, 22}));
  EXPECT_EQ(w.ID_Continue().Bounds(), (fw::Rect{1315, 776, 128, 22}));
  EXPECT_EQ(w.FinishMsg2().Bounds(), (fw::Rect{0, 942, 1920, 42}));
  for (fw::Control* c : std::initializer_list<fw::Control*>{&w.FinishMsg1(), &w.FinishMsg2(), &w.ID_Cancel(),
                                                             &w.ID_Continue(), &w.DProgressBar1()})
    EXPECT_EQ(c->Parent(), &w.Patch1()) << c->Name();
  EXPECT_EQ(w.FinishMsg2().TextColor(), fw::RGB(0, 0, 0));
  EXPECT_EQ(w.mPatch, &w.Patch1());
  EXPECT_EQ(w.mMessage, &w.FinishMsg2());
  EXPECT_EQ(w.m_OK, &w.ID_Continue());
  EXPECT_NE(dynamic_cast<Validate*>(w.mSampler), nullptr);
}

TEST_F(CheckWindow, ACheckRunToItsEndBlinksAndWaitsForFinish) {
  ValidateDialog& w = Open();
  RunToEnd(w);
  EXPECT_EQ(w.mMsg, 1);
  EXPECT_FALSE(w.IsClosed());
  EXPECT_TRUE(w.IsCompleted());
  EXPECT_EQ(w.DProgressBar1().Value(), 100);
  EXPECT_EQ(w.FinishMsg1().Text(), "Measuring Completed");
  EXPECT_EQ(w.FinishMsg2().Text(), "Please remove your Tavrel and click Finish");
  EXPECT_EQ(w.ID_Cancel().Caption(), "Finish");
  EXPECT_TRUE(w.ID_Cancel().Default());
  EXPECT_EQ(Sounds("EndReading"), 1);
  fw::testing::GrabToPNG(w, folder_ + "/check-finished.png");
  // The two texts and the bar blink every 500 ms.
  const bool text = w.FinishMsg1().Visible(), bar = w.DProgressBar1().Visible();
  Wait(kClueTicks);
  EXPECT_NE(w.FinishMsg1().Visible(), text);
  EXPECT_NE(w.FinishMsg2().Visible(), text);
  EXPECT_NE(w.DProgressBar1().Visible(), bar);
  Wait(kClueTicks);
  EXPECT_EQ(w.FinishMsg1().Visible(), text);
  // Escape does nothing; Return is Finish.
  fw::testing::PressKey(w, "\x1b");
  EXPECT_FALSE(w.IsClosed());
  wizard->Hide();
  fw::testing::PressKey(w, "\r");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(w.mMsg, 1);
  EXPECT_TRUE(wizard->Visible());
  EXPECT_EQ(w.TimerFinishClue().Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(Sounds("EndReading"), 1);
}

TEST_F(CheckWindow, CancelWhileMeasuringEndsWithTwoOnce) {
  ValidateDialog& w = Open();
  w.FinishCreateSelf(1);
  Wait(30);
  ASSERT_FALSE(w.Ended());
  w.ID_Cancel().Press();
  w.ID_Cancel().Press();
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(w.mMsg, 2);
  EXPECT_FALSE(w.IsCompleted());
  EXPECT_TRUE(wizard->IsClosed());
  EXPECT_EQ(Sounds("EndReading"), 0);
  EXPECT_EQ(w.Task(), nullptr);
}

// The display lost while the check measures it (the computer asleep, or the
// display unplugged): the check ends at once as a failed run, the user told
// why, and nothing of it is completed.
TEST_F(CheckWindow, ADisplayLostWhileMeasuringEndsTheCheckAsFailedAndSaysWhy) {
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  struct Case {
    const char* name;
    std::function<bool()> lose, back;
    std::string message;
  } cases[] = {
      {"asleep", [] { sim::SetAsleep(true); return true; }, [] { sim::SetAsleep(false); return true; },
       Vask3_10_Strings::IDS_MeasuredDisplayAsleep()},
      {"unplugged", [display] { return sim::RemoveDisplay(display); }, [display] { return sim::AttachDisplay(display); },
       Vask3_10_Strings::IDS_MeasuredDisplayDisconnected()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValidateDialog& w = Open();
    w.FinishCreateSelf(1);
    Wait(30);
    ASSERT_FALSE(w.Ended());
    ExpectErrorWindow();
    ASSERT_TRUE(c.lose());
    for (int i = 0; i < 100 && !w.Ended(); ++i) Wait(6);
    EXPECT_TRUE(w.IsClosed());
    EXPECT_EQ(w.mMsg, kEngineFailed);
    EXPECT_FALSE(w.IsCompleted());
    EXPECT_EQ(Sounds("EndReading"), 0);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{c.message});
    ASSERT_TRUE(c.back());
    fw::testing::ProcessEvents();
    window.reset();
    if (wizard) wizard->Close();
  }
}

}  // namespace
