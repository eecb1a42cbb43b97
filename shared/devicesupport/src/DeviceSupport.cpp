/*
 * Fills the caller's rectangle through four zeroed locals, so whatever GetRect leaves unset comes
 * back as 0.
 */
#include "devicesupport/DeviceSupport.h"

#include "quadrel/quadrel.h"

namespace DeviceSupport {

int32_t GetWorkingRect(uint32_t displayID, STRUCTs::MyRect& rect) {
  int left = 0, top = 0, right = 0, bottom = 0;
  quadrel::GetRect(displayID, left, top, right, bottom);
  rect = STRUCTs::MyRect{left, top, right, bottom};
  return 0;
}

}  // namespace DeviceSupport
