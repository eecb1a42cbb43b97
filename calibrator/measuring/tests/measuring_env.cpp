/*
 * Supplies the window, task and fixture code that the measuring tests share. Open() binds a task
 * to a new window and finishes its creation; from then on the window's overrides write what the
 * base raises into two records, one of which can outlive the window. Time passes only as a test
 * asks for it through Wait(), and TearDown() closes the windows before the engine world below them
 * goes.
 */
#include "measuring_env.h"

#include "app/App.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "sim_testing/sandbox.h"
#include "toolkit/graphics_methods.h"

namespace measuring_test {

std::string ColorText(fw::Color c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

std::string Description(const std::string& name) { return sim_testing::DescriptionText(name); }

TestOmbrixDialog::TestOmbrixDialog(bool cover)
    : patch(Add<Patch>("patch", 0, 0, kPatchSize, kPatchSize)),
      panel(Add<calibrationProgressContainer>("progress", 20, 20, calibrationProgressContainer::kWidth,
                                             calibrationProgressContainer::kHeight)),
      cover_(cover) {
  SetKind(fw::WindowKind::Borderless);
  SetBounds(fw::Rect{0, 0, 800, 600});
  // The base reaches the two controls through these pointers, so they are set before
  // FinishCreateSelf() can run.
  mPatch = &patch;
  progressContainer = &panel;
  LayOut();
}

void TestOmbrixDialog::LayOut() {
  patch.SetBounds(fw::Rect{(Width() - kPatchSize) / 2, (Height() - kPatchSize) / 2, kPatchSize, kPatchSize});
}

void TestOmbrixDialog::Note(const std::string& event) {
  events.push_back(event);
  log->push_back(event);
}

void TestOmbrixDialog::Opening() {
  Note("Opening");
  // Covering changes the window's size, so the patch is centred again afterwards.
  if (cover_) Utils::PositionDesktopWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), 4);
  LayOut();
}

void TestOmbrixDialog::Event_Resized() { LayOut(); }

void TestOmbrixDialog::Event_Completed() { Note("Completed timer " + std::to_string(TimerRunning())); }

void TestOmbrixDialog::Event_Canceled() {
  Note("Canceled " + std::to_string(mMsg));
  if (whenCanceled) whenCanceled();
}

void TestOmbrixDialog::Event_UpdateProgressBar(int64_t current, int64_t maximum) {
  Note("UpdateProgressBar " + std::to_string(current) + " " + std::to_string(maximum));
}

void TestOmbrixDialog::Event_ReturnPressed() { Note("ReturnPressed"); }

void TestOmbrixDialog::TellColorimeter(fw::Color c) {
  // Noted before the base call, so the record holds the patch's colour as it was when the new one
  // arrived.
  Note("TellColorimeter " + ColorText(c) + " (patch " + ColorText(patch.Color()) + ")");
  OmbrixCoreSampleDialog::TellColorimeter(c);
}

int64_t ScriptedTask::Dispatch(int64_t& done) {
  done = 0;
  // Counts the call even when the script is used up.
  const size_t i = static_cast<size_t>(dispatches++);
  return i < steps.size() ? steps[i](done) : 0;
}

void MeasuringTest::TearDown() {
  fw::testing::CloseAllWindows();
  EXPECT_TRUE(TavrelUI::OmbrixCoreSampleDialog::sAllowDispatch);
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  // A static flag; left set, it would carry over into the next test.
  TavrelUI::GraphicsMethods::LockBacking = false;
  EngineTest::TearDown();
}

std::shared_ptr<TestOmbrixDialog> MeasuringTest::Open(CoreSample& task, bool cover) {
  auto dialog = fw::NewWindow<TestOmbrixDialog>(cover);
  dialog->mSampler = &task;
  dialog->FinishCreateSelf(0);
  return dialog;
}

void MeasuringTest::Wait(int64_t ticks) { MainApp().AllowEventsFor(ticks); }

void PressAsUser(fw::Control& button) {
  fw::Window& window = *button.TrueWindow();
  fw::testing::MoveMouse(window, window.Width() - 1, window.Height() - 1);
  // Delivers the move away on its own, so that the next one is seen as an arrival.
  fw::testing::ProcessEvents();
  fw::testing::MouseMoveTo(button, button.Width() / 2, button.Height() / 2);
  fw::testing::ProcessEvents();
  fw::testing::Click(button, button.Width() / 2, button.Height() / 2);
}

}  // namespace measuring_test
