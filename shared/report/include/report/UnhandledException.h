// What the applications do with an exception nothing caught, up to their
// quit: the user sees it in a plain message box ("App.UnhandledException",
// its kind, "Error = " its number, "Message = " its message and "Stack" the
// cleaned call stack), and the maker gets an error report of the given kind
// ("Report" from the main application, "ReportPXR" from the display-analysis
// application) when the user allows sharing (ShareInfo::SharingAllowed).
// Each application quits in order afterwards.
#pragma once

#include <exception>
#include <string>

namespace ShareInfo {

// The message box's text for an exception of the class `className` (nil
// error: no number, message or stack).
std::string UnhandledExceptionText(const std::exception* error, const std::string& className);
// Shows and reports `exception` (nil: a bare runtime failure); never throws.
void ShowAndReportUnhandled(std::exception_ptr exception, const std::string& reportKind);

}  // namespace ShareInfo
