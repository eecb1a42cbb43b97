// The CRC-32 that closes each 1 KB EEPROM page, and the page check of the
// start-up.
#include <array>

#include "mvcmtr_internal.h"

namespace mvcmtr {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t CRC32_Init() { return 0xFFFFFFFFu; }

uint32_t CRC32_Calc(uint32_t crc, const unsigned char* data, int length) {
  for (int i = 0; i < length; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t CRC32_Fini(uint32_t crc) { return crc ^ 0xFFFFFFFFu; }

unsigned char ValidateChecksum(unsigned char page, unsigned short version,
                               unsigned short hardwareWord) {
  const unsigned base = kPageSize * unsigned{page};
  uint8_t stored[4];
  if (!MV__ReadEEPROMEx(static_cast<unsigned short>(base + kEEChecksum), 4, stored)) {
    return FailWithTransportError();
  }
  const uint32_t expected = BigEndian32(stored);
  const uint8_t mandatory = (version == 7 || version == 10) ? 0x08 : 0x20;
  const bool required = (hardwareWord & 0xFF & mandatory) != 0;
  if (!required && expected == 0xFFFFFFFFu) return 1;

  std::array<uint8_t, kEEChecksum> bytes;
  if (!MV__ReadEEPROMEx(static_cast<unsigned short>(base), kEEChecksum, bytes.data())) {
    return FailWithTransportError();
  }
  const uint32_t crc = CRC32_Fini(CRC32_Calc(CRC32_Init(), bytes.data(), kEEChecksum));
  if (crc != expected) return Fail(kMV_BadChecksum);
  return 1;
}

}  // namespace mvcmtr
