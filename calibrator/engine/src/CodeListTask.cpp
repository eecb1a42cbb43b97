/*
 * Turns comma-separated text into task codes and checks that a code list fits the task's
 * fixed-size list. The two are separate: parsing does not limit the length. Both throw
 * InvalidArgumentException on bad input.
 */
#include "engine/CodeListTask.h"

#include <charconv>

#include "fw/exceptions.h"

void CheckTaskListFits(const std::vector<Enums::eCS>& codes) {
  if (codes.size() > CoreSample::kTaskListSize)
    throw fw::InvalidArgumentException(std::to_string(codes.size()) + " codes do not fit a task list of " +
                                       std::to_string(CoreSample::kTaskListSize));
}

std::vector<Enums::eCS> ParseTaskCodes(const std::string& text) {
  std::vector<Enums::eCS> codes;
  size_t start = 0;
  // Equality is let through so that an empty text or a trailing comma, as in "19,", yields an
  // empty item and is refused below.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    const size_t first = item.find_first_not_of(' ');
    const size_t last = item.find_last_not_of(' ');
    item = first == std::string::npos ? "" : item.substr(first, last - first + 1);
    Enums::eCS code = 0;
    const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), code);
    // The whole item must be consumed: "19x" stops at the x and throws, as does a number too large
    // for the code type.
    if (item.empty() || ec != std::errc() || ptr != item.data() + item.size())
      throw fw::InvalidArgumentException("\"" + item + "\" is no task code");
    codes.push_back(code);
    start = end + 1;
  }
  return codes;
}
