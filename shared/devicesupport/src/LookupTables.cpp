// The portable face of the lookup-table operations: each forwards to its
// implementation; the white-point load refuses an all-black trim here.
#include "devicesupport/DeviceSupport.h"
#include "devicesupport/DeviceSupportMac.h"
#include "globals/AppInterface.h"

namespace DeviceSupport {

// On a failing status the arrays hold a straight ramp, not the display's table, so test the status
// before using them.
int64_t GetLUT(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
               std::vector<uint32_t>& blue, int64_t& entryCount) {
  return DeviceSupportMac::GetLUT_Mac(displayID, red, green, blue, entryCount);
}

int64_t GetLUT_16bit(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                     std::vector<uint32_t>& blue, int64_t& entryCount) {
  return DeviceSupportMac::GetLUT_Mac_16bit(displayID, red, green, blue, entryCount);
}

// The scale follows the largest entry: a peak of 255 divides by 255, a peak of 256 by 511.
int64_t SetLUT(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
               const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck) {
  return DeviceSupportMac::SetLUT_Mac(displayID, red, green, blue, entryCount, sanityCheck);
}

// The divisor is fixed at 65535 here, so a table on the plain scale with a peak of 255 would load
// almost black, at 0.004.
int64_t SetLUT_16bit(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                     const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck) {
  return DeviceSupportMac::SetLUT_Mac_16bit(displayID, red, green, blue, entryCount, sanityCheck);
}

int64_t GetWhitepointLUT(uint32_t displayID, int64_t& red, int64_t& green, int64_t& blue) {
  return DeviceSupportMac::GetWhitepointLUT_Mac(displayID, red, green, blue);
}

// Only three zeros together are refused; one or two channels at 0 still load.
int64_t SetWhitepointLUT(uint32_t displayID, int64_t red, int64_t green, int64_t blue) {
  // An all-black trim would blank the display: refused with the alert sound.
  if (red == 0 && green == 0 && blue == 0) {
    RunningApp().DoBeep();
    return kWhitePointAllZero;
  }
  // A value of 128 gives a ramp that ends at 128 ÷ 255, about 0.502.
  return DeviceSupportMac::SetWhitepointLUT_Mac(displayID, red, green, blue);
}

}  // namespace DeviceSupport
