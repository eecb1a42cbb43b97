/*
 * Builds a measuring window whose controls are handed to the CoreSampleDialog base, and turns the
 * base's callbacks into lines of text in `events`, in the order they arrive. Button presses are
 * counted before they are passed on to the base. Completion also queues the finishing step, so a
 * run can end without a user.
 */
#include "test_dialog.h"

#include "fw/events.h"
#include "fw/ui_testing.h"

namespace engine_test {

std::string ColorText(fw::Color c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

TestSampleDialog::TestSampleDialog()
    : patch(Add<Patch>("mPatch", kPatchLeft, kPatchTop, kPatchSize, kPatchSize)),
      message(Add<fw::Label>("mMessage", 20, 470, 760, 40)),
      ok(Add<fw::PushButton>("m_OK", 560, 550, 100, 24)),
      cancel(Add<fw::PushButton>("m_Cancel", 680, 550, 100, 24)) {
  SetKind(fw::WindowKind::PlainBox);
  SetTitle("TestSampleDialog");
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  ok.SetCaption("Continue");
  ok.SetDefault(true);
  cancel.SetCaption("Cancel");
  cancel.SetCancel(true);
  ok.onAction = [this] {
    ++okPresses;
    OnOK();
  };
  cancel.onAction = [this] {
    ++cancelPresses;
    m_isCanceling = true;
    OnCancel();
  };
  mPatch = &patch;
  mMessage = &message;
  m_OK = &ok;
  m_Cancel = &cancel;
}

void TestSampleDialog::Event_Completed() {
  events.push_back("Completed");
  if (!finishByItself) return;
  // The window may be gone by the next loop pass, so only a weak reference is held. It also has to
  // be owned by a shared_ptr, or the lock fails and it never finishes.
  fw::CallLater(0, [weak = weak_from_this()] {
    auto window = std::static_pointer_cast<TestSampleDialog>(weak.lock());
    if (!window) return;
    if (window->beforeFinish) window->beforeFinish();
    window->OnCompleted();
  });
}

void TestSampleDialog::Event_UpdateProgressBar(int64_t percent) {
  events.push_back("UpdateProgressBar " + std::to_string(percent));
}

void TestSampleDialog::Event_ToggleProgressBar(bool show) { events.push_back("ToggleProgressBar " + std::to_string(show)); }

void TestSampleDialog::TellColorimeter(fw::Color c) {
  // Samples the patch's centre, (400, 300), before the base is called.
  const fw::Color painted =
      fw::testing::PixelAt(*this, kPatchLeft + kPatchSize / 2, kPatchTop + kPatchSize / 2);
  events.push_back("TellColorimeter " + ColorText(c) + " (patch " + ColorText(painted) + ")");
  CoreSampleDialog::TellColorimeter(c);
}

}  // namespace engine_test
