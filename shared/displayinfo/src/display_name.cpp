#include "display_name.h"

#include "displays/displays.h"

namespace DisplayInfo::internal {

std::string SystemDisplayName(uint32_t displayID) {
  // Stands in for the display services' naming until that routine is part of
  // the shared display services; only this function calls it.
  const std::vector<displays::DisplayInfo> list = displays::ActiveDisplays();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].id != displayID) continue;
    std::string name = list[i].productName.empty() ? "UNKNOWN" : list[i].productName;
    if (name.rfind("UNKNOWN", 0) == 0 && !list[i].localizedName.empty()) name = list[i].localizedName;
    return name + "-" + std::to_string(i + 1);
  }
  return "UNKNOWN-X";
}

}  // namespace DisplayInfo::internal
