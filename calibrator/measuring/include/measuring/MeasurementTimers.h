// The measuring timers: while the user turns the display's own controls
// (brightness, RGB gains), the calibration and pre-calibration windows take
// a reading on every tick of a repeating timer that knows its owner window.
// UpdateMeasurementTimer serves the classic windows, and
// TavrelUI::OmbrixUpdateMeasurementTimer the newer ones; both are one
// design: of the two owner fields exactly one is set, the calibration
// owner is asked first, and a timer without an owner ticks without effect.
// The owner keeps and owns the timer; the timer does not own its owner.
#pragma once

#include <cstdint>

#include "fw/timer.h"

// What a measuring timer calls on its owner window on every tick.
class MeasurementTimerOwner {
 public:
  virtual ~MeasurementTimerOwner() = default;
  // Takes one continuous reading.
  virtual void OnMeasurementTimer() = 0;
};

// Set while the owner takes a reading, cleared however the reading ends: a
// reading lets events run, and a tick or an Update arriving meanwhile must
// not start a second one inside it.
class FlagWhile {
 public:
  explicit FlagWhile(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagWhile() { flag_ = false; }
  FlagWhile(const FlagWhile&) = delete;
  FlagWhile& operator=(const FlagWhile&) = delete;

 private:
  bool& flag_;
};

class UpdateMeasurementTimer : public fw::Timer {
 public:
  // Init with the period, mode repeating, the owners stored; not enabled.
  UpdateMeasurementTimer(MeasurementTimerOwner* calOwner, MeasurementTimerOwner* precalOwner, int64_t periodMs);

  // Stops the timer, then stores the period and sets it.
  void Init(int64_t periodMs);
  // Mode repeating, enabled.
  void Start();
  // Mode off, disabled.
  void Stop();

  MeasurementTimerOwner* fCalOwnerDialog = nullptr;
  MeasurementTimerOwner* fPrecalOwnerDialog = nullptr;
  int64_t fPeriod = 0;

 protected:
  void Event_Action() override;
};

namespace TavrelUI {

// The newer windows' measuring timer: the same timer, for the newer
// calibration and pre-calibration windows as owners.
class OmbrixUpdateMeasurementTimer : public UpdateMeasurementTimer {
 public:
  using UpdateMeasurementTimer::UpdateMeasurementTimer;
};

}  // namespace TavrelUI
