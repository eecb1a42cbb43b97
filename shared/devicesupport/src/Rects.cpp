// Display rectangles over the display plug-in. The working rectangle is the
// display's whole rectangle: no menu-bar or panel area is taken off.
#include "devicesupport/DeviceSupport.h"
#include "devicesupport/DeviceSupportMac.h"
#include "quadrel/quadrel.h"

namespace DeviceSupportMac {

int32_t GetMonitorRect_Mac(uint32_t displayID, STRUCTs::MyRect& rect) {
  int left = 0, top = 0, right = 0, bottom = 0;
  quadrel::GetRect(displayID, left, top, right, bottom);
  rect = STRUCTs::MyRect{left, top, right, bottom};
  return 0;
}

int32_t GetWorkingRect_Mac(uint32_t displayID, STRUCTs::MyRect& rect) { return GetMonitorRect_Mac(displayID, rect); }

}  // namespace DeviceSupportMac

namespace DeviceSupport {

int32_t GetMonitorRect(uint32_t displayID, STRUCTs::MyRect& rect) {
  return DeviceSupportMac::GetMonitorRect_Mac(displayID, rect);
}

int32_t GetWorkingRect(uint32_t displayID, STRUCTs::MyRect& rect) {
  return DeviceSupportMac::GetWorkingRect_Mac(displayID, rect);
}

}  // namespace DeviceSupport
