// Detector counts: the counts request and its ten-packet reply, decoding by
// channel map, pulse rates, the conversion to XYZ and, for the four-channel
// variant, gain, trims and dark rates.
#include <cmath>
#include <cstring>

#include "mvcmtr_internal.h"

namespace mvcmtr {

uint8_t BREVANE_GAIN = 16;
double gDarkCPS[4] = {0, 0, 0, 0};

namespace {

constexpr unsigned int kLongestIntegration = 0xFFFFFF;
constexpr int kPacket = 8;
constexpr int kDataPackets = 9;
constexpr int kEmptyReads = 5;
constexpr unsigned int kSaturatedCount = 65535;

constexpr std::array<uint8_t, 8> kMap5 = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<uint8_t, 8> kMap10 = {1, 1, 0, 5, 2, 7, 6, 4};
constexpr std::array<uint8_t, 8> kMapOther = {0, 0, 1, 2, 5, 6, 7, 4};

unsigned char CountsFailed() {
  _lastError5_ = kMV_CountsFailed;
  _sysErr5_ = 0;
  return 0;
}

// One 8-byte packet of the reply; a read that brings nothing is tried again,
// five reads in all.
bool ReadPacket(uint8_t* into, int timeoutMs) {
  for (int attempt = 0; attempt < kEmptyReads; ++attempt) {
    int moved = 0;
    if (!ReadBulkPipe(kHandle, into, kPacket, timeoutMs, &moved)) return false;
    if (moved == kPacket) return true;
    if (moved != 0) return false;
  }
  return false;
}

unsigned char GetDetectorCounts2(unsigned int t, uint16_t p1, uint16_t p2, uint16_t p3,
                                 unsigned int* counts, unsigned int* times, unsigned char* status) {
  VendorRequestSetup s{0, 2, 0, 0, kReqCounts, swap16(static_cast<uint16_t>(t >> 8)),
                       static_cast<uint16_t>(t & 0xFF)};
  uint8_t out[8] = {0,
                    static_cast<uint8_t>(p1 >> 8), static_cast<uint8_t>(p1),
                    0,
                    static_cast<uint8_t>(p3 >> 8), static_cast<uint8_t>(p3),
                    static_cast<uint8_t>(p2 >> 8), static_cast<uint8_t>(p2)};
  int moved = 0;
  if (!SendVendorRequest(kHandle, &s, sizeof s, out, sizeof out, kBaseTimeout, &moved) ||
      moved != static_cast<int>(sizeof out)) {
    return CountsFailed();
  }
  uint8_t packet[kPacket];
  if (!ReadPacket(packet, static_cast<int>(kBaseTimeout + p2 / 1000 + t / 1000))) return CountsFailed();
  uint8_t buffer[1 + kPacket * kDataPackets] = {};
  for (int i = 0; i < kDataPackets; ++i) {
    if (!ReadPacket(buffer + 1 + kPacket * i, kBaseTimeout)) return CountsFailed();
  }
  DecodeCounts(buffer + 1, t, gHW_Version5, counts, times);
  *status = packet[0];
  return 1;
}

unsigned char getCounts(unsigned int value, unsigned int* counts, unsigned int* times,
                        unsigned char microseconds) {
  unsigned char status = 0;
  return MV_GetDetectorCounts(0, 0, 0, IntegrationTime(value, microseconds != 0), counts, times,
                              &status);
}

// The conversion forms. Each checks that the block it is given holds every
// coefficient the channel range needs: a version without a fitting set
// fails instead of reading past the block.
bool CalcLevel1(const std::vector<double>& c, const double* r, int first, int last, double out[3]) {
  if (c.size() < 27 || first < 0 || last > 7) return false;
  for (int row = 0; row < 3; ++row) {
    double sum = c[static_cast<size_t>(9 * row)];
    for (int a = first; a <= last; ++a) sum += c[static_cast<size_t>(9 * row + 1 + a)] * r[a];
    out[row] = sum;
  }
  return true;
}

bool RowsLevel1(const std::vector<double>& c, int width, const double* r, int first, int last,
                double out[3]) {
  if (last - first + 1 > width || c.size() < static_cast<size_t>(3 * width)) return false;
  for (int row = 0; row < 3; ++row) {
    double sum = 0;
    for (int a = first; a <= last; ++a) sum += c[static_cast<size_t>(width * row + a - first)] * r[a];
    out[row] = sum;
  }
  return true;
}

bool CalcLevel2(const std::vector<double>& c, double xyz[3]) {
  if (c.size() < 27) return false;
  const double X = xyz[0], Y = xyz[1], Z = xyz[2];
  const double terms[9] = {X, Y, Z, X * Y, X * Z, Y * Z, X * X, Y * Y, Z * Z};
  double out[3];
  for (int row = 0; row < 3; ++row) {
    double sum = 0;
    for (int i = 0; i < 9; ++i) sum += c[static_cast<size_t>(9 * row + i)] * terms[i];
    out[row] = sum;
  }
  std::memcpy(xyz, out, sizeof out);
  return true;
}

unsigned char CalcXYZ(const double* rate, int first, int last, bool secondLevel, double xyz[3]) {
  bool ok = false;
  bool level2 = secondLevel;
  switch (gHW_Version5) {
    case 7:
    case 10:
      ok = RowsLevel1(gCoeff1, 7, rate, first, last, xyz);
      break;
    case 5:
    case 8: {
      ok = RowsLevel1(gCoeff1, 4, rate, first, last, xyz);
      if (!ok) break;
      uint8_t g = 0;
      if (!MV__ReadEEPROM(kEECalibrationGain, &g)) return FailWithTransportError();
      for (int i = 0; i < 3; ++i) xyz[i] = xyz[i] * g / BREVANE_GAIN;
      break;
    }
    default:
      if (coeffTab == 3) {
        ok = CalcLevel1(gCoeffQuill, rate, first, last, xyz);
        level2 = false;
      } else {
        ok = CalcLevel1(gCoeff1, rate, first, last, xyz);
      }
  }
  if (!ok || (level2 && !CalcLevel2(gCoeff2, xyz))) return Fail(kMV_NotSupported);
  return 1;
}

// trunc(1000 v) as a 64-bit integer; false when v is no finite number in range.
bool Thousandths(double v, long* out) {
  const double scaled = std::trunc(1000.0 * v);
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return false;
  *out = static_cast<long>(scaled);
  return true;
}

unsigned char SetTrim(int channel, int trim) {
  if (channel < 0 || channel > 3 || trim < -31 || trim > 31) {
    _lastError5_ = kMV_BadArgument;
    _sysErr5_ = 0;
    return 0;
  }
  if (!WriteRegister(5, 0x14)) return 0;
  return WriteRegister(static_cast<uint8_t>(28 + channel),
                       static_cast<uint8_t>(trim < 0 ? -trim : trim + 32));
}

}  // namespace

const std::array<uint8_t, 8>& ChannelMap(int version) {
  if (version == 5) return kMap5;
  if (version == 10) return kMap10;
  return kMapOther;
}

unsigned int IntegrationTime(unsigned int value, bool microseconds) {
  const uint64_t t = microseconds ? value : uint64_t{value} * 1000000u / 60u;
  return t > kLongestIntegration ? kLongestIntegration : static_cast<unsigned int>(t);
}

void DecodeCounts(const uint8_t* data, unsigned int t, int version, unsigned int* counts,
                  unsigned int* times) {
  auto value = [&](int group, int channel) {
    const uint8_t* p = data + 24 * group + 3 * channel;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  };
  const auto& map = ChannelMap(version);
  for (int k = 0; k < 8; ++k) {
    const int m = map[static_cast<size_t>(k)];
    counts[k] = value(2, m);
    const uint32_t last = value(0, m) * 65 / 8, first = value(1, m) * 65 / 8;
    times[k] = counts[k] != 0 ? last - first : t;
  }
  if (version == 5) {
    for (int k = 0; k < 4; ++k) {
      counts[4 + k] = 0;
      times[k] = t;
      times[4 + k] = 0;
    }
  }
}

int QW_Gain2Index(unsigned char gain) {
  switch (gain) {
    case 1: return 0;
    case 4: return 1;
    case 16: return 2;
    case 64: return 3;
    default: return -1;
  }
}

}  // namespace mvcmtr

using namespace mvcmtr;

unsigned char MV_GetDetectorCounts(uint16_t p1, uint16_t p2, uint16_t p3, unsigned int microseconds,
                                   unsigned int* counts, unsigned int* times, unsigned char* status) {
  if (!counts || !times || !status) return Fail(kMV_BadArgument);
  if (!GetDetectorCounts2(microseconds, p1, p2, p3, counts, times, status)) {
    return FailWithTransportError();
  }
  return 1;
}

unsigned char MV_GetReadings(unsigned int value, unsigned int* counts, unsigned int* times,
                             unsigned char microseconds) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  if (!counts || !times || value == 0) return Fail(kMV_BadArgument);
  return getCounts(value, counts, times, microseconds);
}

unsigned char MV_GetRawUnfiltered(unsigned short frames, int* raw) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  if (!raw || frames == 0) return Fail(kMV_BadArgument);
  unsigned int counts[8], times[8];
  if (!getCounts(frames, counts, times, 0)) return 0;
  *raw = static_cast<int>(counts[0]);
  return 1;
}

unsigned char MV_GetXYZ(unsigned short frames, long* X, long* Y, long* Z) {
  return MV_GetXYZEx(frames, X, Y, Z, 1);
}

unsigned char MV_GetXYZEx(unsigned short frames, long* X, long* Y, long* Z,
                          unsigned char secondLevel) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  if (!X || !Y || !Z || frames == 0) return Fail(kMV_BadArgument);
  unsigned int counts[8], times[8];
  if (!getCounts(frames, counts, times, 0)) return 0;
  const bool four = gHW_Version5 == 5;
  if (four) {
    for (int k = 0; k < 4; ++k) {
      if (counts[k] >= kSaturatedCount) return Fail(kMV_Saturated);
    }
  }
  const int n = four ? 4 : 8;
  double rate[8] = {};
  for (int k = 0; k < n; ++k) {
    const float s = static_cast<float>(times[k]) / 1000000.0f;
    rate[k] = counts[k] >= 1 && s > 0 ? (counts[k] - 1.0) / s : 0.0;
    if (coeffTab == 1 && rate[k] / 60 > 1.5) rate[k] = counts[k] / (frames / 60.0f);
    if (four) rate[k] -= gDarkCPS[k];
  }
  double xyz[3];
  if (!CalcXYZ(rate, four ? 0 : 1, four ? 3 : 7, secondLevel != 0, xyz)) return 0;
  long x, y, z;
  if (!Thousandths(xyz[0], &x) || !Thousandths(xyz[1], &y) || !Thousandths(xyz[2], &z)) {
    return Fail(kMV_BadArgument);
  }
  *X = x;
  *Y = y;
  *Z = z;
  return 1;
}

unsigned char MV_SetGain(unsigned char gain) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  const int index = QW_Gain2Index(gain);
  if (index < 0) return Fail(kMV_BadArgument);
  BREVANE_GAIN = gain;
  static constexpr uint8_t kGainRegister[4] = {0x00, 0x10, 0x20, 0x30};
  if (!WriteRegister(7, kGainRegister[index])) return FailWithTransportError();
  for (int ch = 0; ch < 4; ++ch) {
    uint8_t trim = 0;
    if (!MV__ReadEEPROM(static_cast<unsigned short>(kEETrims + 12 - 4 * index + ch), &trim) ||
        !SetTrim(ch, static_cast<int8_t>(trim))) {
      return FailWithTransportError();
    }
  }
  uint8_t divisor = 0;
  if (!MV__ReadEEPROM(kEEDarkDivisor, &divisor)) return FailWithTransportError();
  if (divisor == 0) return Fail(kMV_BadArgument);  // no dark rates without a divisor
  double dark[4];
  for (int ch = 0; ch < 4; ++ch) {
    uint8_t v = 0;
    if (!MV__ReadEEPROM(static_cast<unsigned short>(kEEDark + 12 - 4 * index + ch), &v)) {
      return FailWithTransportError();
    }
    dark[ch] = static_cast<double>(v) / divisor;
  }
  std::memcpy(gDarkCPS, dark, sizeof dark);
  return 1;
}
