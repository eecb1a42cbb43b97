/*
 * Builds and parses the one-line request that starts the analysis program: left, top, display name
 * and sensor mode, joined by commas. Line makes the text and Parse takes it apart. Take gets its
 * text from TakeText, which removes the hand-off file from the main application's preferences
 * folder as it reads it, so a request is served once, even one that Parse then refuses.
 */
#include "prefs/AnalysisStartup.h"

#include <algorithm>
#include <charconv>

#include "fw/exceptions.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/RequestFiles.h"

namespace AnalysisStartup {

namespace {

std::string WithoutLineEnds(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
  return text;
}

// Takes a complete int only: a minus sign passes, while blanks, a plus sign, trailing text, an
// empty field or a number too large for int give nullopt.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string Line(int left, int top, const std::string& displayName, const std::string& sensorMode) {
  return std::to_string(left) + "," + std::to_string(top) + "," + WithoutLineEnds(displayName) + "," +
         WithoutLineEnds(sensorMode);
}

std::optional<Request> Parse(const std::string& text) {
  const std::string line = WithoutLineEnds(text.substr(0, text.find_first_of("\r\n")));
  // The numbers are cut from the front and the mode from the back, so the display name may hold
  // commas: "10,20,A,B,M" gives the name "A,B" and the mode "M".
  const size_t first = line.find(','), last = line.rfind(',');
  if (first == std::string::npos) return std::nullopt;
  const size_t second = line.find(',', first + 1);
  if (second == std::string::npos || second >= last) return std::nullopt;
  const std::optional<int> left = WholeNumber(line.substr(0, first)),
                           top = WholeNumber(line.substr(first + 1, second - first - 1));
  if (!left || !top) return std::nullopt;
  return Request{*left, *top, line.substr(second + 1, last - second - 1), line.substr(last + 1)};
}

fw::FolderItem File(const std::string& mainApplicationName) {
  return PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", mainApplicationName).Child(kFileName);
}

std::optional<Request> Take(const std::string& mainApplicationName) {
  const std::optional<std::string> text = TakeText(mainApplicationName);
  if (!text) return std::nullopt;
  return Parse(*text);
}

std::optional<std::string> TakeText(const std::string& mainApplicationName) {
  const fw::FolderItem file = File(mainApplicationName);
  if (!file.Exists()) return std::nullopt;
  // A file that exists but cannot be read gives empty text, which Parse refuses; nullopt is kept
  // for an absent file.
  const fw::Bytes bytes = RequestFiles::TakeHandOff(file, kMaxBytes).value_or(fw::Bytes());
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace AnalysisStartup
