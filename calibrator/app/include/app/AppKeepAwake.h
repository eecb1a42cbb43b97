// Keeping the display awake while a calibration runs: the colorimeter reads
// what the screen shows, so the display must neither dim nor sleep. A
// keep-awake assertion of the workspace service holds for the run, and a
// repeating 30 s timer declares user activity meanwhile. The calibration
// windows start it as they open and end it when the run completes, is
// cancelled or the window goes; both calls are safe to repeat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/timer.h"

// One keep-awake assertion of the workspace service, in force from its
// making until it is destroyed.
class KeepAwakeAssertion {
 public:
  explicit KeepAwakeAssertion(const std::string& name);
  ~KeepAwakeAssertion();
  KeepAwakeAssertion(const KeepAwakeAssertion&) = delete;
  KeepAwakeAssertion& operator=(const KeepAwakeAssertion&) = delete;
  // The service's id of the assertion; 0 when the desktop refused it (the
  // run goes on without).
  uint64_t id() const { return id_; }

 private:
  uint64_t id_;
};

class AppKeepAwake {
 public:
  static constexpr int64_t kKeepAwakeNudgePeriodMs = 30000;

  // True while keep-awake is in force.
  bool mKeepAwakeActive = false;
  // The assertion while in force, else nil; releasing it ends the assertion.
  std::unique_ptr<KeepAwakeAssertion> mKeepAwakeToken;
  // The nudge timer while in force, else nil.
  std::unique_ptr<fw::Timer> mKeepAwakeTimer;

  // The assertion's name: the product name and " display calibration in
  // progress".
  static std::string KeepAwakeAssertionName();

  // Takes the assertion and starts the nudges; does nothing while in force.
  void KeepDisplayAwake();
  // Stops the nudges and ends the assertion; does nothing when idle.
  void AllowDisplaySleep();
  // The nudge timer's action: declares user activity once.
  void KeepAwakeNudge(fw::Timer& timer);
};
