// The framework timer. It fires from the event loop of the main thread, is
// never entered again while its action runs, and keeps the rhythm of a
// repeating countdown when its mode is set again. A repeating timer whose
// firings fell due while its action still ran (or the loop was busy) fires
// once for all of them as soon as it can, then on the next beat of its rhythm.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class Timer;

class ActionNotificationReceiver {
 public:
  virtual ~ActionNotificationReceiver() = default;
  virtual void PerformAction() = 0;
};

class Timer {
 public:
  enum Modes : int { kModeOff = 0, kModeSingle = 1, kModeMultiple = 2 };
  static constexpr int64_t kMaxPeriod = 2147483647;  // ms

  Timer();
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // 0 off, 1 single, 2 repeating. A single timer turns itself off when it
  // fires. Setting the current mode again changes nothing; switching on from
  // off starts a new countdown.
  int Mode() const;
  void SetMode(int mode);

  // Milliseconds, 0 ... 2^31 - 1 (values outside are clamped). Period 0 fires
  // on the next pass of the event loop. A new period applies from the start
  // of the running countdown.
  int64_t Period() const;
  void SetPeriod(int64_t ms);

  // A disabled timer does not fire; enabling a timer whose mode is on starts
  // a new countdown.
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Replaces Event_Action as the timer's action.
  void SetActionHandler(std::function<void(Timer&)> handler);

  void AddActionNotificationReceiver(ActionNotificationReceiver* receiver);
  void RemoveActionNotificationReceiver(ActionNotificationReceiver* receiver);

  // True while the action (or a receiver) runs.
  bool IsRunningAction() const;

 protected:
  // The timer's action; the default does nothing.
  virtual void Event_Action() {}

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace fw
