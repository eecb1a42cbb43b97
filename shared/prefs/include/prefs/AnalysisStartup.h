// The start-up file the main application leaves for the display-analysis
// application it launches: "pxr_startup" in the main application's
// preference folder, one line "left,top,DisplayName,SensorMode". The display
// name is the user's own text, written without line ends so that the line
// stays one line; a reader takes left and top from the front and the sensor
// mode from the end, so that a comma in the name cannot shift them.
#pragma once

#include <optional>
#include <string>

#include "fw/files.h"

namespace AnalysisStartup {

inline constexpr const char* kFileName = "pxr_startup";
// At most this much of the file is read: it is outside input.
inline constexpr size_t kMaxBytes = 4096;

struct Request {
  int left = 0, top = 0;
  std::string displayName, sensorMode;
  friend bool operator==(const Request&, const Request&) = default;
};

// The line for these values (line ends dropped from the two texts).
std::string Line(int left, int top, const std::string& displayName, const std::string& sensorMode);
// The values of a line (a trailing line end ignored); nothing when it has
// fewer than four fields or its left or top is no whole number.
std::optional<Request> Parse(const std::string& line);

// The file in the preference folder of the main application of that name.
fw::FolderItem File(const std::string& mainApplicationName);
// Reads (at most kMaxBytes) and deletes the file; nothing when there was
// none or it could not be read as a request (it is deleted all the same).
std::optional<Request> Take(const std::string& mainApplicationName);
// The file's text (at most kMaxBytes; empty when it could not be read),
// the file deleted whenever it existed (a failed deletion is ignored);
// nothing when there was no file. Taken by RequestFiles::TakeHandOff, and
// written by RequestFiles::PutHandOff.
std::optional<std::string> TakeText(const std::string& mainApplicationName);

}  // namespace AnalysisStartup
