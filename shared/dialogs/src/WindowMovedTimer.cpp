#include "dialogs/WindowMovedTimer.h"

#include "fw/exceptions.h"
#include "fw/services.h"

WindowMovedTimer::WindowMovedTimer() { Stop(); }

WindowMovedTimer::WindowMovedTimer(fw::Window& window, int64_t kind, int64_t period)
    : fKind(kind), fWindow(window.weak_from_this()) {
  Init(period);
}

WindowMovedTimer::WindowMovedTimer(fw::Window& window, int64_t period)
    : WindowMovedTimer(window, kSoftProof, period) {}

void WindowMovedTimer::Event_Action() {
  if (fw::InputState().MouseDown()) {
    Start();  // the single-shot timer turned itself off when it fired
    return;
  }
  Stop();
  if ((fKind < kClassicWizard || fKind > kQuestionBox) && fKind != kSoftProof) return;
  // A window closed meanwhile (gone, or closed and still held) is not
  // called.
  std::shared_ptr<fw::Window> window = fWindow.lock();
  if (!window || window->IsClosed()) return;
  auto* receiver = dynamic_cast<Receiver*>(window.get());
  if (!receiver) throw fw::IllegalCastException("the moved window is not of its watcher's kind");
  // Last: the callback may release this watcher.
  receiver->DoWindowsWindowMovedMouseUp();
}
