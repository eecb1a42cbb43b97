#include "utility/CommandTimer.h"

#include "utility/JobGate.h"
#include "utility/Jobs.h"
#include "utility/UtilityApp.h"

namespace utility {

CommandTimer::CommandTimer() {
  Trace("CommandTimer.Constructor");
  Stop();
  fTitle.clear();
}

void CommandTimer::Start(int64_t periodMs, int64_t command, const std::string& title) {
  fCommand = command;
  fTitle = title;
  SetMode(kModeSingle);
  SetPeriod(periodMs);
}

void CommandTimer::SetPeriod(int64_t periodMs) {
  SetEnabled(false);
  fw::Timer::SetPeriod(periodMs);
  SetEnabled(true);
}

void CommandTimer::Stop() { SetMode(kModeOff); }

void CommandTimer::Event_Action() {
  UtilityApp* app = UtilityApp::Current();
  const int64_t command = fCommand;
  const std::string title = fTitle;
  // A choice the gate drops (another job holds the semaphore, or the main
  // application runs) leaves nothing behind: the user chooses it again.
  RunCommandGate(command, [&] {
    if (app) app->DoHandleTavrel3Menu(command, title);
  });
}

}  // namespace utility
