// The classic profiling window offscreen on the driven clock, on the engine
// tests' virtual display and colorimeter: its opening and placement, a
// profiling run to its end with the blinking finish texts and the end sound,
// Finish by Return once, and Cancel during the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "classicmeasuring/ProfileDialog.h"
#include "engine_env.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"

namespace {

constexpr int64_t kClueTicks = 30;  // 500 ms

class Wizard : public fw::Window {};

class ProfileWindow : public engine_test::EngineTest {
 protected:
  void TearDown() override {
    if (window) window->Close();
    window.reset();
    if (wizard) wizard->Close();
    MainApp().AppDialog = nullptr;
    MainApp().AppDialogExists = false;
    EngineTest::TearDown();
  }
  ProfileDialog& Open() {
    wizard = fw::NewWindow<Wizard>();
    MainApp().AppDialog = wizard.get();
    MainApp().AppDialogExists = true;
    window = fw::NewWindow<ProfileDialog>();
    window->Show();
    return *window;
  }
  static void Wait(int64_t ticks) { MainApp().AllowEventsFor(ticks); }
  int Entries(const std::string& kind, const std::string& text = "") const {
    int n = 0;
    for (const auto& e : services_->Transcript()) n += e.kind == kind && (text.empty() || e.text == text);
    return n;
  }

  std::shared_ptr<ProfileDialog> window;
  std::shared_ptr<Wizard> wizard;
};

TEST_F(ProfileWindow, OpensCoveringTheDisplayWithTheStripAtTheBottom) {
  ProfileDialog& w = Open();
  ASSERT_EQ(w.Width(), 1920);
  ASSERT_EQ(w.Height(), 1080);
  EXPECT_EQ(w.FinishMsg1().Text(), "Measuring Display");
  EXPECT_TRUE(w.FinishMsg1().Visible());
  EXPECT_FALSE(w.FinishMsg2().Visible());
  EXPECT_FALSE(w.ID_Continue().Visible());
  EXPECT_EQ(w.ID_Cancel().Caption(), "Cancel");
  EXPECT_EQ(w.Patch1().Bounds(), (fw::Rect{0, 0, 1920, 1080}));
  // Until the run paints its first patch the screen is black, with no message.
  EXPECT_EQ(w.Patch1().Color(), fw::RGB(0, 0, 0));
  EXPECT_EQ(w.Patch1().Message(), "");
  EXPECT_EQ(w.DProgressBar1().Bounds(), (fw::Rect{681, 974, 557, 20}));
  EXPECT_EQ(w.ID_Cancel().Bounds(), (fw::Rect{1258, 970, 128, 22}));
  EXPECT_EQ(w.FinishMsg1().Top(), 996);
  EXPECT_EQ(w.FinishMsg2().Top(), 1022);
  EXPECT_EQ(w.ID_Continue().Left(), 1315);
  EXPECT_EQ(w.ID_Continue().Top(), 776);
  EXPECT_EQ(w.ID_Cancel().Parent(), &w.Patch1());
  EXPECT_EQ(w.mMessage, &w.FinishMsg2());
  EXPECT_EQ(w.m_Cancel, &w.ID_Cancel());
  EXPECT_NE(w.Task(), nullptr);
  EXPECT_EQ(w.TimerFinishClue().Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(w.TimerFinishClue().Period(), 500);
  // Before completion Return and Escape press nothing.
  fw::testing::PressKey(w, "\r");
  fw::testing::PressKey(w, "\x1b");
  EXPECT_FALSE(w.IsClosed());
}

TEST_F(ProfileWindow, ARunToItsEndBlinksPlaysTheEndSoundOnceAndFinishesOnce) {
  ProfileDialog& w = Open();
  w.FinishCreateSelf(1);
  for (int i = 0; i < 4000 && !w.Ended(); ++i) Wait(6);
  ASSERT_TRUE(w.Ended());
  EXPECT_TRUE(w.IsCompleted());
  EXPECT_FALSE(w.IsClosed());
  EXPECT_EQ(w.DProgressBar1().Value(), 100);
  EXPECT_EQ(w.FinishMsg1().Text(), "Measuring Completed");
  EXPECT_EQ(w.FinishMsg2().Text(), "Please remove your Tavrel and click Finish");
  EXPECT_EQ(w.ID_Cancel().Caption(), "Finish");
  EXPECT_TRUE(w.ID_Cancel().Default());
  // Every 500 ms the texts and the bar change their visibility together.
  const bool shown = w.FinishMsg1().Visible();
  Wait(kClueTicks);
  EXPECT_NE(w.FinishMsg1().Visible(), shown);
  EXPECT_NE(w.FinishMsg2().Visible(), shown);
  EXPECT_NE(w.DProgressBar1().Visible(), shown);
  Wait(kClueTicks);
  EXPECT_EQ(w.FinishMsg1().Visible(), shown);
  EXPECT_EQ(w.FinishMsg2().Visible(), shown);
  EXPECT_EQ(Entries("sound", "EndReading"), 1);
  fw::testing::PressKey(w, "\r");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(w.mMsg, 1);
  w.ID_Cancel_Action();
  EXPECT_EQ(w.mMsg, 1);
  EXPECT_EQ(Entries("sound", "EndReading"), 1);
}

TEST_F(ProfileWindow, CancelDuringTheRunEndsWithTwoOnce) {
  ProfileDialog& w = Open();
  w.FinishCreateSelf(1);
  Wait(12);
  w.ID_Cancel().Press();
  EXPECT_TRUE(w.m_isCanceling);
  EXPECT_EQ(w.mMsg, 2);
  w.ID_Cancel_Action();
  EXPECT_EQ(w.mMsg, 2);
  EXPECT_EQ(Entries("sound", "EndReading"), 0);
}

}  // namespace
