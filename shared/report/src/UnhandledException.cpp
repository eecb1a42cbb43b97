/*
 * Turns an exception nobody caught into a message box and, where sharing is allowed, into an error
 * report sent at once. The small helpers accept a null pointer and then yield empty or zero
 * values, so one text builder serves both standard exceptions and unknown ones. The order of the
 * reporting calls matters: the error is set first, then the record is written, and only then can
 * FindXML hand it to SendXML.
 */
#include "report/UnhandledException.h"

#include <vector>

#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "report/RuntimeExceptionExtension.h"
#include "report/ShareInfo.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"

namespace {

constexpr const char* kWhere = "App.UnhandledException";

std::vector<std::string> CleanStackOf(const std::exception* error) {
  // A dynamic_cast of null gives null, so a missing exception and one from outside the framework
  // both end in an empty stack.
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

namespace ShareInfo {

std::string UnhandledExceptionText(const std::exception* error, const std::string& className) {
  std::string text = std::string(kWhere) + "\n" + className + "\n" + "Error = " +
                     std::to_string(ErrorNumberOf(error)) + "\n" + "Message = " + MessageOf(error) + "\n\nStack\n";
  const std::vector<std::string> stack = CleanStackOf(error);
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i > 0) text += "\n";
    text += stack[i];
  }
  return text;
}

void ShowAndReportUnhandled(std::exception_ptr exception, const std::string& reportKind) {
  try {
    try {
      // std::rethrow_exception must not be given null, so a plain RuntimeException stands in and
      // takes the same path.
      if (!exception) throw fw::RuntimeException();
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      const std::exception* error = &e;
      const std::string className = RuntimeExceptionExtension::Type(e);
      fw::MsgBox(UnhandledExceptionText(error, className));
      if (SharingAllowed()) {
        std::string message = MessageOf(error);
        // Only the report gets this substitute text; the box above has already shown the message
        // as it was.
        if (message.empty()) message = "UnhandledException";
        SetError(ErrorNumberOf(error), message, kWhere, className, CleanStackOf(error), RawStackOf(error));
        WriteFile(Globals::gGamma, reportKind, nullptr);
        // The true picks the error path, which waits for the upload to end. The server's answer is
        // not used here.
        SendXML(FindXML(), true);
      }
    } catch (...) {
      // Not a C++ standard exception: nothing to show of it but that it came.
      fw::MsgBox(UnhandledExceptionText(nullptr, "UnknownException"));
    }
  } catch (...) {
    // Showing or reporting failed; the caller's quit still runs.
  }
}

}  // namespace ShareInfo
