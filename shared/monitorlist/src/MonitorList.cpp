#include "monitorlist/MonitorList.h"

#include <cinttypes>
#include <cstdio>

#include "displays/displays.h"

namespace MonitorList {

std::string Hex4(int64_t number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04" PRIX64, static_cast<uint64_t>(number));
  return digits;
}

int64_t GetMonitorVIDPID(uint32_t displayID, std::string& vid, std::string& pid) {
  int64_t result = 1;
  // Every display of the list is looked at, without stopping at the first match.
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) {
    if (d.id != displayID) continue;
    vid = Hex4(d.vendorNumber);
    pid = Hex4(d.productNumber);
    result = 0;
  }
  return result;
}

}  // namespace MonitorList
