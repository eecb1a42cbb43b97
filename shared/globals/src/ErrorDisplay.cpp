#include "globals/ErrorDisplay.h"

#include <cinttypes>
#include <cstdio>

#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"

namespace Utils {

std::string ErrorSourceName(const std::string& sourceFile) {
  size_t slash = sourceFile.rfind('/');
  return slash == std::string::npos ? sourceFile : sourceFile.substr(slash + 1);
}

std::string ErrorWhere(const std::string& sourceFile, const std::string& location) {
  return ErrorSourceName(sourceFile) + " " + location;
}

std::string ErrorWhat(int64_t errorCode) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%" PRIX64, static_cast<uint64_t>(errorCode));
  return std::to_string(errorCode) + " (0x" + hex + ")";
}

void DisplayError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                  const std::string& location, bool /*fatal: shown like any other*/, int64_t placementMode) {
  auto dialog = std::make_unique<DisplayErrorDial>();
  dialog->mErrorCode = errorCode;
  dialog->SetMessage(message);
  if (errorCode != 0) {
    dialog->SetWhere(ErrorWhere(sourceFile, location));
    dialog->SetWhat(ErrorWhat(errorCode));
  } else {
    dialog->SetWhere("");
    dialog->SetWhat("");
    dialog->SetHelpVisible(false);
  }
  (void)placementMode;
  dialog->ShowModal();
}

void DisplayStrError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                     const std::string& location, bool fatal) {
  DisplayError(message, errorCode, sourceFile, location, fatal, 6);
}

}  // namespace Utils
