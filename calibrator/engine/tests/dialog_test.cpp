// The classic measuring window base on the virtual display, offscreen: how
// its ticks, Continue and Cancel end the run, its patch and message output,
// its keys, and what it shows and hides around a run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/App.h"
#include "engine_env.h"
#include "fw/application.h"
#include "fw/exceptions.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "test_dialog.h"
#include "test_world/temp_path.h"

namespace {

using engine_test::EngineTest;
using engine_test::TestSampleDialog;

// A list task whose refresh hook (code 10) does what the test says.
class HookTask : public CodeListTask {
 public:
  using CodeListTask::CodeListTask;
  std::function<int64_t()> refresh;
  int64_t MeasureRefresh() override { return refresh ? refresh() : 0; }
};

// A task whose code 10 completes the run and fails in the same call.
class FailAndCompleteTask : public CodeListTask {
 public:
  using CodeListTask::CodeListTask;
  int64_t Dispatch(int64_t& done) override {
    if (mTask != 10) return CodeListTask::Dispatch(done);
    done = 1;
    return 747;
  }
};

class DialogTest : public EngineTest {
 protected:
  std::shared_ptr<TestSampleDialog> Open(CoreSample& task, int64_t variant = 0) {
    auto dialog = fw::NewWindow<TestSampleDialog>();
    dialog->mSampler = &task;
    dialog->FinishCreateSelf(variant);
    return dialog;
  }
  // Shows the window modally; once it shows, the run starts (as a concrete
  // window starts it), then `errors` error windows are answered.
  int64_t Run(TestSampleDialog& dialog, int errors = 0) {
    fw::testing::QueueModalStep([&dialog](fw::Window&) { dialog.OnOK(); });
    ExpectErrorWindow(errors);
    return dialog.DoModal();
  }
};

TEST_F(DialogTest, ARunCompletesAndStaysOpenUntilTheUserFinishes) {
  CodeListTask task(CodeListTask::ParseCodes("0,17,19,21,29,33"));
  auto dialog = Open(task);
  // Once the run has completed, the window is still open: the user finishes.
  int64_t msgWhenCompleted = -1;
  bool openWhenCompleted = false, timerWhenCompleted = true;
  dialog->beforeFinish = [&] {
    msgWhenCompleted = dialog->mMsg;
    openWhenCompleted = !dialog->IsClosed() && dialog->Visible();
    timerWhenCompleted = dialog->TimerRunning();
  };
  EXPECT_EQ(Run(*dialog), kRunCompleted);
  EXPECT_FALSE(timerWhenCompleted);
  EXPECT_EQ(msgWhenCompleted, kRunCompleted);
  EXPECT_TRUE(openWhenCompleted);
  EXPECT_TRUE(dialog->IsClosed());
  EXPECT_FALSE(dialog->TimerRunning());
  EXPECT_EQ(dialog->events,
            (std::vector<std::string>{"UpdateProgressBar 50", "TellColorimeter 255,255,255 (patch 0,0,0)",
                                      "UpdateProgressBar 100", "TellColorimeter 0,0,0 (patch 255,255,255)",
                                      "UpdateProgressBar 100", "Completed"}));
}

TEST_F(DialogTest, AWindowClosedWithoutAnEndingAnswers0) {
  HookTask task(CodeListTask::ParseCodes("0,17,10,19,29,33"));
  auto dialog = Open(task);
  task.refresh = [&] {
    dialog->Close();
    return 0;
  };
  EXPECT_EQ(Run(*dialog), 0);
  EXPECT_FALSE(dialog->TimerRunning());
}

TEST_F(DialogTest, ATickDuringAStepDispatchesNothing) {
  HookTask task(CodeListTask::ParseCodes("0,17,10,19,29,33"));
  auto dialog = Open(task);
  int64_t countDuring = -1, countAfterNestedTick = -1;
  Enums::eCS codeAfterNestedTick = -1;
  task.refresh = [&] {
    countDuring = dialog->mInternalCount;
    dialog->OnTimer();
    countAfterNestedTick = dialog->mInternalCount;
    codeAfterNestedTick = task.mTask;
    return 0;
  };
  EXPECT_EQ(Run(*dialog), kRunCompleted);
  EXPECT_EQ(countDuring, 0);
  EXPECT_EQ(countAfterNestedTick, 0);
  EXPECT_EQ(codeAfterNestedTick, 10);
  EXPECT_TRUE(CoreSampleDialog::sAllowDispatch);
}

struct EndingCase {
  const char* name;
  const char* codes;
  int64_t status;  // of code 10's step
  int64_t result;
};

class Ending : public DialogTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Ending, AFailingStepEndsTheWindowWithItsResult) {
  const EndingCase& c = GetParam();
  HookTask task(CodeListTask::ParseCodes(c.codes));
  task.refresh = [&] { return c.status; };
  auto dialog = Open(task);
  EXPECT_EQ(Run(*dialog), c.result);
  EXPECT_EQ(dialog->FailingStatus(), c.status);
  EXPECT_TRUE(dialog->IsClosed());
  EXPECT_FALSE(dialog->TimerRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Results, Ending,
    ::testing::Values(EndingCase{"tick_status", "0,17,10,19,29,33", 0x10002, 0x10002},
                      EndingCase{"tick_1_is_no_completion", "0,17,10,19,29,33", 1, kEngineFailed},
                      EndingCase{"tick_2_is_no_cancel", "0,17,10,19,29,33", 2, kEngineFailed},
                      EndingCase{"continue_fails_with_2", "0,10,29,33", 5, kRunCancelled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, AStepThatFailsAndCompletesEndsWithTheStatus) {
  FailAndCompleteTask task(CodeListTask::ParseCodes("0,17,10,29,33"));
  auto dialog = Open(task);
  EXPECT_EQ(Run(*dialog), 747);
  EXPECT_EQ(std::count(dialog->events.begin(), dialog->events.end(), "Completed"), 0);
}

TEST_F(DialogTest, CancelEndsWith2AndIgnoresFurtherColours) {
  HookTask task(CodeListTask::ParseCodes("0,17,10,19,29,33"));
  auto dialog = Open(task);
  task.refresh = [&] {
    fw::testing::Click(dialog->cancel);
    return 0;
  };
  EXPECT_EQ(Run(*dialog), kRunCancelled);
  EXPECT_EQ(dialog->cancelPresses, 1);
  EXPECT_FALSE(dialog->TimerRunning());
  const size_t events = dialog->events.size();
  dialog->SetColor(fw::RGB(1, 2, 3));
  EXPECT_EQ(dialog->events.size(), events);
}

TEST_F(DialogTest, AStepThatThrowsIsShownAndReleasesTheGuard) {
  for (bool onTick : {true, false}) {
    HookTask task(CodeListTask::ParseCodes(onTick ? "0,17,10,19,29,33" : "0,10,29,33"));
    task.refresh = []() -> int64_t { throw fw::OutOfBoundsException("step out of range"); };
    auto dialog = Open(task);
    EXPECT_EQ(Run(*dialog, 1), kEngineFailed) << onTick;
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("step out of range"), std::string::npos) << errors[0];
    EXPECT_TRUE(CoreSampleDialog::sAllowDispatch);
    EXPECT_FALSE(dialog->TimerRunning());
    EXPECT_TRUE(dialog->IsClosed());
  }
  // The next window dispatches.
  CodeListTask task(CodeListTask::ParseCodes("0,17,19,29,33"));
  auto dialog = Open(task);
  EXPECT_EQ(Run(*dialog), kRunCompleted);
}

TEST_F(DialogTest, AStepThatClosesTheWindowDoesNotDeleteItUnderTheTick) {
  // Only the framework and DoModal hold the window; the step closes it and
  // lets events run (the framework lets go of closed windows then).
  HookTask task(CodeListTask::ParseCodes("0,17,10,19,29,33"));
  std::weak_ptr<TestSampleDialog> weak;
  TestSampleDialog* dialog = nullptr;
  {
    auto opened = Open(task);
    weak = opened;
    dialog = opened.get();
  }
  task.refresh = [&] {
    dialog->Close();
    MainApp().AllowEventsFor(6);
    EXPECT_FALSE(weak.expired());
    return kSanityCheckFailed;
  };
  EXPECT_EQ(Run(*dialog), kSanityCheckFailed);
  // Once nothing runs, the closed window goes.
  for (int i = 0; i < 20 && !weak.expired(); ++i) MainApp().AllowEventsFor(6);
  EXPECT_TRUE(weak.expired());
}

TEST_F(DialogTest, TheFirstTickAfterEachStartHidesTheWizard) {
  auto wizard = fw::NewWindow<fw::Window>();
  wizard->Show();
  MainApp().AppDialogExists = true;
  MainApp().AppDialog = wizard.get();
  HookTask task(CodeListTask::ParseCodes("0,17,10,19,10,29,33"));
  auto dialog = Open(task);
  std::vector<std::pair<int64_t, bool>> seen;  // count and wizard visibility at each code 10
  task.refresh = [&] {
    seen.emplace_back(dialog->mInternalCount, wizard->Visible());
    if (seen.size() == 1) {
      wizard->Show();
      dialog->StartRepeating();  // while the timer runs
      EXPECT_TRUE(dialog->TimerRunning());
    }
    return 0;
  };
  EXPECT_EQ(Run(*dialog), kRunCompleted);
  // Code 10 ran on the first tick (count 0, the wizard still shown); the
  // restart inside it reset the count, so that tick hid the wizard again
  // (it counts as the first after the start) and the later ticks counted on.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(int64_t{0}, true));
  EXPECT_EQ(seen[1], std::make_pair(int64_t{2}, false));
  // Finishing a completed run shows the wizard again.
  EXPECT_TRUE(wizard->Visible());
  MainApp().AppDialogExists = false;
  MainApp().AppDialog = nullptr;
  wizard->Close();
}

TEST_F(DialogTest, PatchAndMessageOutput) {
  CodeListTask task(CodeListTask::ParseCodes("0,29,33"));
  auto dialog = Open(task);
  dialog->Show();
  dialog->SetMessage(int64_t{7});
  EXPECT_EQ(dialog->patch.Type(), Patch::kTypeMessage);
  EXPECT_EQ(dialog->patch.Message(), "STR 7");
  const test_world::TempPath grab("classic-window-message.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*dialog, grab));

  // An empty text on an empty, hidden line changes nothing; any other text
  // shows the line.
  dialog->message.SetVisible(false);
  dialog->SetMessage(std::string());
  EXPECT_FALSE(dialog->message.Visible());
  dialog->SetMessage(std::string("Measuring"));
  EXPECT_TRUE(dialog->message.Visible());
  EXPECT_EQ(dialog->message.Text(), "Measuring");
  dialog->SetMessage(std::string());
  EXPECT_EQ(dialog->message.Text(), "");

  // A colour: the colorimeter object first, then the patch (raw RGB) and the
  // window's background.
  dialog->SetColor(fw::RGB(200, 100, 50));
  EXPECT_EQ(dialog->events.back(), "TellColorimeter 200,100,50 (patch 255,255,255)");
  EXPECT_EQ(dialog->patch.Type(), Patch::kTypeColor);
  EXPECT_EQ(fw::testing::PixelAt(*dialog, 400, 300), fw::RGB(200, 100, 50));
  EXPECT_EQ(fw::testing::PixelAt(*dialog, 10, 10), fw::RGB(200, 100, 50));
  // The patch lies under the colorimeter, in the middle of the display.
  EXPECT_EQ(fw::testing::ScreenPixel(1, 960, 540), fw::RGB(200, 100, 50));
  dialog->SetMessage(std::string("Measuring"));
  const test_world::TempPath colourGrab("classic-window-colour.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*dialog, colourGrab));
  dialog->Close();
}

TEST_F(DialogTest, ButtonsAndKeys) {
  CodeListTask task(CodeListTask::ParseCodes("0,29,33"));
  auto dialog = Open(task);
  dialog->finishByItself = false;
  dialog->Show();
  dialog->DisableButtons();
  EXPECT_FALSE(dialog->ok.Visible());
  EXPECT_FALSE(dialog->ok.Enabled());
  EXPECT_TRUE(dialog->cancel.Enabled());
  dialog->EnableButtons();
  EXPECT_TRUE(dialog->ok.Visible());
  EXPECT_TRUE(dialog->ok.Enabled());
  // Return presses Continue (the run completes), Escape Cancel.
  fw::testing::PressKey(*dialog, "\r");
  EXPECT_EQ(dialog->okPresses, 1);
  EXPECT_EQ(dialog->mMsg, kRunCompleted);
  fw::testing::PressKey(*dialog, "\x1b");
  EXPECT_EQ(dialog->cancelPresses, 1);
  dialog->Close();
}

TEST_F(DialogTest, TheWindowHidesTheMenuBarAndCentresOnTheDisplay) {
  fw::Application* app = fw::Application::Current();
  ASSERT_NE(app, nullptr);
  app->SetMenuBarVisible(true);
  CodeListTask task(CodeListTask::ParseCodes("0,29,33"));
  auto dialog = Open(task);
  EXPECT_FALSE(app->MenuBarVisible());
  EXPECT_EQ(dialog->Bounds(), (fw::Rect{560, 240, 800, 600}));
  EXPECT_FALSE(dialog->patch.EraseBackground());
  dialog->ShowProgressBar();
  dialog->HideProgressBar();
  EXPECT_EQ(dialog->events, (std::vector<std::string>{"ToggleProgressBar 1", "ToggleProgressBar 0"}));
  dialog->Close();
  EXPECT_TRUE(app->MenuBarVisible());
}

TEST_F(DialogTest, ClosingShowsTheMenuBarAgainAlsoWhenAnotherWindowHidIt) {
  fw::Application* app = fw::Application::Current();
  ASSERT_NE(app, nullptr);
  const struct {
    bool visibleBefore;  // false: another window (a full-screen proof) hid it
    bool byUser;         // the close box (a cancel), else the window's own Close
  } cases[] = {{true, true}, {false, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "visible before " << c.visibleBefore << ", by user " << c.byUser);
    app->SetMenuBarVisible(c.visibleBefore);
    CodeListTask task(CodeListTask::ParseCodes("0,29,33"));
    auto dialog = Open(task);
    dialog->Show();
    EXPECT_FALSE(app->MenuBarVisible());
    if (c.byUser)
      fw::testing::CloseAsUser(*dialog);
    else
      dialog->Close();
    fw::testing::ProcessEvents();
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_TRUE(app->MenuBarVisible());
  }
}

TEST_F(DialogTest, WithoutATaskTheWindowCannotBeBound) {
  auto dialog = fw::NewWindow<TestSampleDialog>();
  EXPECT_THROW(dialog->FinishCreateSelf(0), fw::NilObjectException);
  dialog->Close();
}

}  // namespace
