// What happens to an exception nothing caught: the shared path shows it and
// reports it when the user allows sharing (report/UnhandledException.h), and
// the application quits in order. Also the alert-and-quit path of a failed
// white-point adjustment.
#include <exception>
#include <string>

#include "app/App.h"
#include "report/UnhandledException.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int kUnhandledExitCode = 1;

}  // namespace

std::string App::UnhandledExceptionText(const std::exception* error, const std::string& className) {
  return ShareInfo::UnhandledExceptionText(error, className);
}

bool App::Event_UnhandledException(std::exception_ptr exception) {
  ShareInfo::ShowAndReportUnhandled(exception, "Report");
  try {
    const bool quitting = fQuitting;
    DoQuit(kUnhandledExitCode);
    // Already quitting: the run still ends with the failure's exit code.
    if (quitting) QuitFramework(kUnhandledExitCode);
  } catch (...) {
    return false;
  }
  return true;
}

void App::DoHandleWindowsError999() {
  DoAlert(Vask3_10_Strings::IDS_Windows_Alert_Error_999(), false, false, true);
  // The original opened the system's display settings here; this system runs
  // no outside command, so the alert alone tells the user where to look.
  DoQuit(kUnhandledExitCode);
}
