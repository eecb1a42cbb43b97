#include "wizardtargets/Popups.h"

#include <cctype>

namespace Popups {

void RemoveSuffix(std::string& name) {
  // Both suffixes are plain ASCII, so the last four bytes are the last four
  // characters whenever they match.
  if (name.size() < 4) return;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (tail == ".crv" || tail == ".tgt") name.resize(name.size() - 4);
}

}  // namespace Popups
