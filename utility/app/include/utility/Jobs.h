// The utility's long-lived objects that start-up makes, in their least
// forms: each has its constructor, Start and Stop and the one call start-up
// makes, and reports what is done to it to the start-up trace, so the order
// of start-up can be watched. The jobs themselves come with their own work.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fw/timer.h"

namespace utility {

// Receives one line for every step start-up takes and every call made on
// the objects below ("MonitorMonitors.Start 20000"); empty: nothing is
// recorded.
void SetStartupTrace(std::function<void(const std::string&)> trace);
void Trace(const std::string& step);

// A job timer of start-up: stopped when made; Start(ms) arms it, Stop
// disarms it.
class UtilityJob {
 public:
  explicit UtilityJob(std::string name);
  virtual ~UtilityJob() = default;
  UtilityJob(const UtilityJob&) = delete;
  UtilityJob& operator=(const UtilityJob&) = delete;
  void Start(int64_t ms);
  void Stop();
  bool Running() const { return running_; }
  int64_t Period() const { return period_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  bool running_ = false;
  int64_t period_ = 0;
};

// The what's-new timer: a single-shot timer that starts itself with 15 s
// when made; each run checks for news, posts the news notification while
// unseen news waits, and arms itself for 12 hours. While the main or the
// analysis application runs, or the profile manager is open, it only looks
// again a minute later. It takes no job semaphore.
class WhatsNewTimer : public fw::Timer {
 public:
  static constexpr int64_t kFirstMs = 15000, kRetryMs = 60000, kPeriodMs = 43200000;
  WhatsNewTimer();
  // −1: 12 hours.
  void Start(int64_t ms);
  // Off, the period set, on again: the countdown starts afresh.
  void SetPeriod(int64_t ms);
  void Stop();
  bool Running() const { return Mode() != kModeOff; }
  void WhatsNewEvent();

 protected:
  void Event_Action() override;
};

}  // namespace utility
