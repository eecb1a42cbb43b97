// The newer measuring window base with a scripted task, offscreen on the
// one-display world and the driven clock: how ticks, OnOK and OnCancel end
// the run, the first-tick hiding, the timer's rhythm, what a cancel stops,
// what closing gives back, Return, and the two mends around a step (an
// exception out of it, and the owner closing the window from inside it).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "app/App.h"
#include "fw/application.h"
#include "fw/cursor.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "mainwindow/AppDialog.h"
#include "prefs/Utils.h"
#include "measuring_env.h"
#include "toolkit/button.h"
#include "toolkit/graphics_methods.h"

namespace {

using measuring_test::MeasuringTest;
using measuring_test::ScriptedTask;
using measuring_test::TestOmbrixDialog;
using TavrelUI::OmbrixCoreSampleDialog;

// 300 ms of the window's timer, in ticks of the clock.
constexpr int64_t kPeriodTicks = 18;

class WindowTest : public MeasuringTest {};

TEST_F(WindowTest, ANestedTickNeitherDispatchesNorCounts) {
  ScriptedTask task;
  auto dialog = Open(task);
  int nestedDispatches = -1;
  task.steps.push_back([&](int64_t&) {
    // A tick that arrives while this step lets events run.
    dialog->OnTimer();
    nestedDispatches = task.dispatches;
    EXPECT_FALSE(OmbrixCoreSampleDialog::sAllowDispatch);
    return int64_t{0};
  });
  dialog->OnTimer();
  EXPECT_EQ(nestedDispatches, 1);
  EXPECT_EQ(task.dispatches, 1);
  EXPECT_EQ(dialog->mInternalCount, 1);
  EXPECT_TRUE(OmbrixCoreSampleDialog::sAllowDispatch);
}

TEST_F(WindowTest, TheFirstTickAfterEachStartRepeatingHidesTheClassicMainWindow) {
  std::shared_ptr<AppDialog> main = AppDialog::Instance();
  ASSERT_TRUE(MainApp().AppDialogExists);
  ASSERT_EQ(MainApp().AppDialog, main.get());
  ScriptedTask task;
  auto dialog = Open(task);
  struct Case {
    bool restart;
    bool hidden;
  };
  for (const Case c : {Case{true, true}, Case{false, false}, Case{false, false}, Case{true, true}}) {
    main->Show();
    if (c.restart) dialog->StartRepeating();
    dialog->OnTimer();
    EXPECT_EQ(!main->Visible(), c.hidden) << "restart " << c.restart;
  }
  EXPECT_EQ(dialog->mInternalCount, 1);
  main->Close();
  fw::DoEvents();
  EXPECT_FALSE(MainApp().AppDialogExists);
  EXPECT_EQ(MainApp().AppDialog, nullptr);
}

TEST_F(WindowTest, StartRepeatingWhileRunningResetsTheCountButKeepsTheRhythm) {
  ScriptedTask task;
  auto dialog = Open(task);
  dialog->StartRepeating();
  Wait(kPeriodTicks + 1);
  ASSERT_EQ(task.dispatches, 1);
  Wait(9);  // halfway to the next tick
  dialog->StartRepeating();
  EXPECT_EQ(dialog->mInternalCount, 0);
  EXPECT_TRUE(dialog->TimerRunning());
  // The second tick comes on the old rhythm, not a full period after the
  // second StartRepeating.
  Wait(kPeriodTicks - 9 + 1);
  EXPECT_EQ(task.dispatches, 2);
  EXPECT_EQ(dialog->mInternalCount, 1);
  dialog->StopRepeating();
  EXPECT_FALSE(dialog->TimerRunning());
}

TEST_F(WindowTest, AFailingStepEndsTheRunWithCanceled) {
  struct Case {
    bool throughTimer;
    int64_t status;
    int64_t msg;
  };
  for (const Case c : {Case{true, 747, 747}, Case{true, 5, 5}, Case{false, 747, 2}, Case{false, 5, 2}}) {
    ScriptedTask task;
    auto dialog = Open(task);
    task.steps.push_back([&](int64_t&) { return c.status; });
    dialog->StartRepeating();
    if (c.throughTimer) {
      dialog->OnTimer();
    } else {
      dialog->OnOK();
    }
    EXPECT_EQ(dialog->mMsg, c.msg) << c.throughTimer << " " << c.status;
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"Opening", "Canceled " + std::to_string(c.msg)}));
    if (c.throughTimer) {
      EXPECT_FALSE(dialog->TimerRunning());
    }
    EXPECT_FALSE(dialog->IsClosed());  // the window does not close itself
    dialog->Close();
  }
}

// The sanity check closes the window before its message and returns 747:
// the run still ends through Canceled, so that the window's owner shows its
// windows again; the message is shown once.
TEST_F(WindowTest, AStepThatClosesTheWindowAndFailsStillEndsTheRunWithCanceled) {
  for (const bool throughTimer : {true, false}) {
    SCOPED_TRACE(throughTimer ? "tick" : "OnOK");
    ScriptedTask task;
    auto dialog = Open(task);
    dialog->Show();
    task.steps.push_back([&](int64_t&) { return task.SanityCheck({0, 0.2, 0}, {0, 5, 0}); });
    ExpectErrorWindow();
    dialog->StartRepeating();
    if (throughTimer) {
      Wait(kPeriodTicks + 1);
    } else {
      dialog->OnOK();
    }
    EXPECT_TRUE(dialog->IsClosed());
    const int64_t msg = throughTimer ? kSanityCheckFailed : kRunCancelled;
    EXPECT_EQ(dialog->mMsg, msg);
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"Opening", "Canceled " + std::to_string(msg)}));
    EXPECT_FALSE(dialog->TimerRunning());
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(OmbrixCoreSampleDialog::sAllowDispatch);
  }
}

// A window closed from outside while a step let events run (not by the step
// itself failing) hears nothing of the step's result.
TEST_F(WindowTest, AWindowClosedBeforeItsStepOrByAStepThatGoesOnHearsNothing) {
  ScriptedTask task;
  auto dialog = Open(task);
  task.steps.push_back([&](int64_t& done) {
    dialog->Close();
    done = 1;
    return int64_t{0};
  });
  task.steps.push_back([&](int64_t&) { return int64_t{747}; });
  dialog->OnOK();
  EXPECT_TRUE(dialog->IsClosed());
  dialog->OnOK();  // closed before this step
  EXPECT_EQ(task.dispatches, 2);
  EXPECT_EQ(dialog->mMsg, 0);
  EXPECT_EQ(dialog->events, std::vector<std::string>{"Opening"});
}

TEST_F(WindowTest, ANormalEndRaisesCompletedTwiceTheTimerStoppedBeforeTheSecond) {
  ScriptedTask task;
  auto dialog = Open(task);
  task.steps.push_back([&](int64_t& done) {
    done = 1;
    dialog->CompletedCycle();
    return int64_t{0};
  });
  dialog->StartRepeating();
  Wait(kPeriodTicks + 1);
  EXPECT_EQ(dialog->mMsg, kRunCompleted);
  EXPECT_EQ(dialog->events, (std::vector<std::string>{"Opening", "Completed timer 1", "Completed timer 0"}));
  EXPECT_FALSE(dialog->IsClosed());
}

TEST_F(WindowTest, AfterACancelSetColorLeavesColorimeterPatchAndBackgroundAlone) {
  ScriptedTask task;
  auto dialog = Open(task);
  dialog->SetColor(fw::RGB(10, 20, 30));
  dialog->events.clear();
  dialog->m_isCanceling = true;
  dialog->SetColor(fw::RGB(200, 100, 50));
  EXPECT_EQ(dialog->events, std::vector<std::string>{});
  EXPECT_EQ(measuring_test::ColorText(dialog->patch.Color()), "10,20,30");
  EXPECT_EQ(measuring_test::ColorText(dialog->BackgroundColor().Light()), "10,20,30");
  // Nor does a tick dispatch.
  dialog->OnTimer();
  EXPECT_EQ(task.dispatches, 0);
}

TEST_F(WindowTest, ClosingGivesBackTheMenuBarAndTheBackingLock) {
  struct Case {
    bool menuBarBefore;
    bool lockBefore;
    bool endFirst;
  };
  fw::Application& app = *fw::Application::Current();
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    app.SetMenuBarVisible(c.menuBarBefore);
    TavrelUI::GraphicsMethods::LockBacking = c.lockBefore;
    ScriptedTask task;
    auto dialog = Open(task);
    EXPECT_FALSE(app.MenuBarVisible());
    EXPECT_TRUE(TavrelUI::GraphicsMethods::LockBacking);
    EXPECT_EQ(dialog->oldBacking, c.lockBefore);
    if (c.endFirst) dialog->OnCancel();
    dialog->Close();
    fw::DoEvents();
    // Shown again also when another window had hidden it before.
    EXPECT_TRUE(app.MenuBarVisible()) << c.menuBarBefore << c.lockBefore << c.endFirst;
    EXPECT_EQ(TavrelUI::GraphicsMethods::LockBacking, c.lockBefore);
  }
  app.SetMenuBarVisible(true);
}

TEST_F(WindowTest, ClosingShowsThePointerAgainAndStopsTheTimer) {
  ScriptedTask task;
  auto dialog = Open(task);
  dialog->Show();
  dialog->StartRepeating();
  Utils::CursorHide(false);
  ASSERT_TRUE(fw::Cursors().Hidden());
  dialog->Close();
  fw::DoEvents();
  EXPECT_FALSE(fw::Cursors().Hidden());
  EXPECT_FALSE(dialog->TimerRunning());
}

TEST_F(WindowTest, AThrowingStepEndsTheRunAndReachesTheApplicationsReport) {
  for (bool throughTimer : {true, false}) {
    ScriptedTask task;
    auto dialog = Open(task);
    task.steps.push_back([](int64_t&) -> int64_t { throw fw::OutOfBoundsException("step 3 out of the list"); });
    dialog->StartRepeating();
    if (throughTimer) {
      Wait(kPeriodTicks + 1);
    } else {
      dialog->OnOK();
    }
    EXPECT_TRUE(OmbrixCoreSampleDialog::sAllowDispatch);
    EXPECT_FALSE(dialog->TimerRunning());
    EXPECT_NE(dialog->mMsg, kRunCompleted);
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"Opening", "Canceled " + std::to_string(kEngineFailed)}));
    const std::vector<std::string> reported = fw::testing::TakeUnhandledExceptions();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("step 3 out of the list"), std::string::npos);
    EXPECT_FALSE(fw::Application::Current()->Quitting());
    // Another measuring window dispatches again.
    ScriptedTask next;
    auto other = Open(next);
    other->OnTimer();
    EXPECT_EQ(next.dispatches, 1);
    other->Close();
    dialog->Close();
  }
}

TEST_F(WindowTest, TheOwnerClosingTheWindowFromCanceledDuringAStepEndsNothingMore) {
  ScriptedTask task;
  std::shared_ptr<TestOmbrixDialog> dialog = Open(task);
  std::weak_ptr<TestOmbrixDialog> watch = dialog;
  // The owner closes the window from Canceled and drops it.
  dialog->whenCanceled = [&] {
    dialog->Close();
    dialog.reset();
  };
  task.steps.push_back([&](int64_t& done) {
    // The user cancels while the step lets events run.
    fw::CallLater(0, [&] {
      watch.lock()->m_isCanceling = true;
      watch.lock()->OnCancel();
    });
    MainApp().AllowEventsFor(3);
    // The step still completes.
    done = 1;
    watch.lock()->CompletedCycle();
    return int64_t{0};
  });
  std::shared_ptr<std::vector<std::string>> log = dialog->log;
  dialog->StartRepeating();
  Wait(kPeriodTicks + 4);
  EXPECT_EQ(dialog, nullptr);
  fw::DoEvents();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(*log, (std::vector<std::string>{"Opening", "Canceled 2"}));
  EXPECT_EQ(task.dispatches, 1);
  EXPECT_TRUE(OmbrixCoreSampleDialog::sAllowDispatch);
}

TEST_F(WindowTest, AStepThatCompletesAfterTheCancelRaisesNothing) {
  ScriptedTask task;
  auto dialog = Open(task);
  task.steps.push_back([&](int64_t& done) {
    dialog->m_isCanceling = true;
    done = 1;
    return int64_t{0};
  });
  dialog->OnOK();
  EXPECT_EQ(dialog->mMsg, 0);
  EXPECT_EQ(dialog->events, std::vector<std::string>{"Opening"});
}

TEST_F(WindowTest, AReturnNoControlTookRaisesReturnPressed) {
  ScriptedTask task;
  auto dialog = Open(task);
  dialog->Show();
  fw::testing::PressKey(*dialog, "\r");
  EXPECT_EQ(dialog->events, (std::vector<std::string>{"Opening", "ReturnPressed"}));
  // A focused button takes Return for itself.
  int presses = 0;
  dialog->panel.buttonContinue().onPressed = [&] { ++presses; };
  dialog->panel.SetCanContinue(true);
  dialog->panel.buttonContinue().SetFocus();
  fw::testing::PressKey(*dialog, "\r");
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(dialog->events.size(), 2u);
}

TEST_F(WindowTest, ButtonsMessagesAndProgressReachThePanel) {
  ScriptedTask task;
  auto dialog = Open(task);
  calibrationProgressContainer& panel = dialog->panel;
  panel.SetCanCancel(false);
  dialog->DisableButtons();
  EXPECT_FALSE(panel.CanContinue());
  EXPECT_TRUE(panel.CanCancel());
  dialog->EnableButtons();
  EXPECT_TRUE(panel.CanContinue());
  dialog->SetMessage(std::string("Reading white"));
  EXPECT_EQ(panel.ContentText(), "Reading white");
  dialog->SetMessage(std::string());
  EXPECT_EQ(panel.ContentText(), "Please wait while your display is calibrated.");
  dialog->SetMessage(int64_t{42});
  EXPECT_EQ(dialog->patch.Type(), Patch::kTypeMessage);
  EXPECT_EQ(dialog->patch.Message(), "STR 42");
  fw::Picture picture = fw::Picture::ForScale(10, 10, 1);
  dialog->SetImage(picture);
  EXPECT_EQ(dialog->patch.Type(), Patch::kTypePicture);
  dialog->ProgressBarUpdate(3, 12);
  EXPECT_EQ(dialog->events.back(), "UpdateProgressBar 3 12");
  EXPECT_TRUE(dialog->GetPatchNSColorSpace().IsNil());
  dialog->patch.UpdateNSColorSpace();
  EXPECT_FALSE(dialog->GetPatchNSColorSpace().IsNil());
  dialog->mPatch = nullptr;
  EXPECT_TRUE(dialog->GetPatchNSColorSpace().IsNil());
}

TEST_F(WindowTest, ClosingThePatchTwiceIsOneClose) {
  ScriptedTask task;
  auto dialog = Open(task);
  dialog->Show();
  dialog->SetColor(fw::RGB(200, 10, 10));
  const int x = dialog->patch.Left() + 150, y = dialog->patch.Top() + 290;  // clear of the panel
  EXPECT_EQ(measuring_test::ColorText(fw::testing::PixelAt(*dialog, x, y)), "200,10,10");
  dialog->patch.Close();
  dialog->patch.Close();
  EXPECT_TRUE(dialog->patch.Closed());
  EXPECT_FALSE(dialog->patch.Visible());
  // What shows there now is the window itself.
  dialog->SetColor(fw::RGB(10, 200, 10));
  EXPECT_EQ(measuring_test::ColorText(fw::testing::PixelAt(*dialog, x, y)), "10,200,10");
}

}  // namespace
