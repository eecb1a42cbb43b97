// The status menu's chosen command, run 500 ms later outside the menu's own
// event: a single shot that holds one pending command (a later Start
// replaces it and starts the countdown afresh) and runs it through the
// command gate (utility/JobGate.h) with UtilityApp::DoHandleTavrel3Menu.
#pragma once

#include <cstdint>
#include <string>

#include "fw/timer.h"

namespace utility {

class CommandTimer : public fw::Timer {
 public:
  CommandTimer();
  void Start(int64_t periodMs, int64_t command, const std::string& title);
  // Off, the period set, on again: the countdown starts afresh.
  void SetPeriod(int64_t periodMs);
  void Stop();
  bool Running() const { return Mode() != kModeOff; }

  int64_t fCommand = 0;
  std::string fTitle;

 protected:
  void Event_Action() override;
};

}  // namespace utility
