// What happens to an exception nothing caught: the user sees it in a plain
// message box, the maker gets an error report when the user allows sharing,
// and the application quits in order. Also the alert-and-quit path of a
// failed white-point adjustment.
#include <exception>
#include <string>
#include <vector>

#include "app/App.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "report/RuntimeExceptionExtension.h"
#include "report/ShareInfo.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr const char* kWhere = "App.UnhandledException";
constexpr int kUnhandledExitCode = 1;

std::vector<std::string> CleanStackOf(const std::exception* error) {
  const auto* framework = dynamic_cast<const fw::RuntimeException*>(error);
  return framework ? RuntimeExceptionExtension::CleanStack(framework) : std::vector<std::string>{};
}

std::vector<std::string> RawStackOf(const std::exception* error) {
  const auto* framework = dynamic_cast<const fw::RuntimeException*>(error);
  return framework ? framework->Stack() : std::vector<std::string>{};
}

int64_t ErrorNumberOf(const std::exception* error) {
  const auto* framework = dynamic_cast<const fw::RuntimeException*>(error);
  return framework ? framework->ErrorNumber() : 0;
}

std::string MessageOf(const std::exception* error) { return error ? error->what() : std::string(); }

}  // namespace

std::string App::UnhandledExceptionText(const std::exception* error, const std::string& className) {
  std::string text = std::string(kWhere) + "\n" + className + "\n" + "Error = " +
                     std::to_string(ErrorNumberOf(error)) + "\n" + "Message = " + MessageOf(error) + "\n\nStack\n";
  const std::vector<std::string> stack = CleanStackOf(error);
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i > 0) text += "\n";
    text += stack[i];
  }
  return text;
}

bool App::Event_UnhandledException(std::exception_ptr exception) {
  try {
    try {
      if (!exception) throw fw::RuntimeException();
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      const std::exception* error = &e;
      const std::string className = RuntimeExceptionExtension::Type(e);
      fw::MsgBox(UnhandledExceptionText(error, className));
      if (ShareInfo::SharingAllowed()) {
        std::string message = MessageOf(error);
        if (message.empty()) message = "UnhandledException";
        ShareInfo::SetError(ErrorNumberOf(error), message, kWhere, className, CleanStackOf(error),
                            RawStackOf(error));
        ShareInfo::WriteFile(Globals::gGamma, "Report", nullptr);
        ShareInfo::SendXML(ShareInfo::FindXML(), true);
      }
    } catch (...) {
      // Not a C++ standard exception: nothing to show of it but that it came.
      fw::MsgBox(UnhandledExceptionText(nullptr, "UnknownException"));
    }
  } catch (...) {
    // Showing or reporting failed; the quit below still runs.
  }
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
