// The ambient-light converter: its control register, timing byte and two
// channels, and the integer lux formula for the T, FN and CL packages.
#include "mvcmtr_internal.h"

namespace mvcmtr {
namespace {

// One IN request that must bring exactly `length` bytes.
unsigned char ReadSensor(uint8_t request, uint8_t* into, int length) {
  VendorRequestSetup s{1, 2, 0, 0, request, 0, 0};
  int moved = 0;
  if (!SendVendorRequest(kHandle, &s, sizeof s, into, length, kBaseTimeout, &moved)) return 0;
  if (moved != length) {
    _lastError5_ = kMV_CountsFailed;
    _sysErr5_ = 0;
    return 0;
  }
  return 1;
}

struct LuxRow {
  uint32_t limit, b, m;
};
constexpr LuxRow kLuxRows[] = {
    {0x0040, 0x01F2, 0x01BE}, {0x0080, 0x0214, 0x02D1}, {0x00C0, 0x023F, 0x037B},
    {0x0100, 0x0270, 0x03FE}, {0x0138, 0x016F, 0x01FC}, {0x019A, 0x00D2, 0x00FB},
    {0x029A, 0x0018, 0x0012},
};

}  // namespace

// The products are taken in 64 bits, so that channel values no converter
// can deliver still give a bounded answer; the lux saturates at 65535.
uint16_t CalculateLux(unsigned gain, unsigned integration, unsigned ch0, unsigned ch1, unsigned) {
  uint64_t chScale = integration == 0 ? 0x7517 : integration == 1 ? 0x0FE7 : 1u << 10;
  if (!gain) chScale <<= 4;
  const uint64_t channel0 = (uint64_t{ch0} * chScale) >> 10;
  const uint64_t channel1 = (uint64_t{ch1} * chScale) >> 10;
  const uint64_t ratio1 = channel0 != 0 ? (channel1 << 10) / channel0 : 0;
  const uint64_t ratio = (ratio1 + 1) >> 1;
  uint64_t b = 0, m = 0;
  for (const LuxRow& row : kLuxRows) {
    if (ratio <= row.limit) {
      b = row.b;
      m = row.m;
      break;
    }
  }
  const uint64_t plus = channel0 * b, minus = channel1 * m;
  const uint64_t temp = minus > plus ? 0 : plus - minus;
  const uint64_t lux = (temp + (1u << 13)) >> 14;
  return static_cast<uint16_t>(lux > 0xFFFF ? 0xFFFF : lux);
}

}  // namespace mvcmtr

using namespace mvcmtr;

unsigned char MV_WriteAmbientLightControlRegVal(unsigned char value) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  VendorRequestSetup s{0, 2, 0, 0, kReqAmbientControl, value, 0};
  int moved = 0;
  if (!SendVendorRequest(kHandle, &s, sizeof s, nullptr, 0, kBaseTimeout, &moved)) {
    return FailWithTransportError();
  }
  return 1;
}

unsigned char MV_ReadAmbientLightLevel(unsigned short* lux) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  if (!lux) return Fail(kMV_BadArgument);
  uint8_t timing = 0, ch0[2], ch1[2];
  if (!ReadSensor(kReqAmbientTiming, &timing, 1) || !ReadSensor(kReqAmbientCh0, ch0, 2) ||
      !ReadSensor(kReqAmbientCh1, ch1, 2)) {
    return FailWithTransportError();
  }
  *lux = CalculateLux((timing >> 4) & 1, timing & 3, BigEndian16(ch0), BigEndian16(ch1), 0);
  return 1;
}
