// The one-shot timer that ends a window on its own after a set time, the way
// its default button would: an alert as if OK had been pressed, the splash
// window by hiding it; a window of another kind (or none) is left alone.
// The timer keeps its window after firing, so a later Start acts on it
// again. Every operation but the plain constructor hands its errors to the
// utility's fatal path with module 10 and its place code.
#pragma once

#include <cstdint>
#include <memory>

#include "fw/timer.h"
#include "fw/window.h"

namespace utility {

class ButtonPushTimer : public fw::Timer {
 public:
  // Off, without a window.
  ButtonPushTimer();
  // Off, bound to `window` with `ms`.
  ButtonPushTimer(const std::shared_ptr<fw::Window>& window, int64_t ms);

  // Stops the timer and takes the period; off afterwards.
  void Init(int64_t ms);
  void Init(const std::shared_ptr<fw::Window>& window, int64_t ms);
  // One firing, one period from now.
  void Start();
  void Stop();

  int64_t fMyModuleNumber = 10;
  int64_t fPeriod = 0;
  // Not owned: the window's opener (or the window itself) keeps it.
  std::weak_ptr<fw::Window> fWindow;

  // The place codes of the errors of each operation.
  enum Place : int64_t { kConstructor = 1, kInit = 2, kStart = 3, kStop = 4, kAction = 5, kInitWithWindow = 22 };

 protected:
  void Event_Action() override;

 private:
  template <class F>
  void Guarded(int64_t place, F&& step);
};

}  // namespace utility
