// The request/reply protocol shared by the X and H colorimeters: opening the
// device, one transaction over the bulk endpoints, the records' checksums,
// the big-endian and single-precision fields of the payloads, and the ways
// of taking raw counts (plain, rescaled, longer, averaged) that both models
// build on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Vomerix.h"
#include "usb/usb.h"

namespace tavrel {

constexpr uint16_t kVendorID = 0x085C;
constexpr uint16_t kProductX = 0x0A00;
constexpr uint16_t kProductH = 0x0A0A;
constexpr uint16_t kProductHAlternate = 0x0A0B;

constexpr uint8_t kRequestEndpoint = 0x01;
constexpr uint8_t kReplyEndpoint = 0x81;
constexpr unsigned kTimeoutMs = 5000;
constexpr size_t kHeaderSize = 5;
constexpr size_t kLargestPayload = 108;

// Commands.
constexpr uint8_t kDeviceConfiguration = 0xC2;
constexpr uint8_t kStaticConfiguration = 0xD9;
constexpr uint8_t kTrimAndDarkX = 0xC3;
constexpr uint8_t kCalibrationMatrixX = 0xCB;
constexpr uint8_t kMeasureRawX = 0xD2;
constexpr uint8_t kTrimAndDarkH = 0xF7;
constexpr uint8_t kCalibrationMatrixH = 0xF6;
constexpr uint8_t kMeasureRawH = 0xF2;
constexpr uint8_t kMeasureXYZ = 0xFA;
constexpr uint8_t kAmbientLight = 0xD4;

// A count of this value or more is saturated.
constexpr uint32_t kSaturation = 50000;
// The largest count a reading can report: the 16-bit counts stop here when
// the light is more than the settings can take, so a count of this value
// is no measurement of the light.
constexpr uint32_t kLargestCount = 65535;
// Relative sensitivity of gain indices 0-3.
constexpr int kGainFactor[4] = {8, 16, 32, 64};

using Handle = usb::DeviceHandle;

// The checksum rules of the stored records.
enum class ChecksumRule {
  kSum,          // X: the 8-bit sum of the bytes before the last equals the last
  kSumNotFlat,   // H: also, the bytes before the last are not all equal to the first
};

// DEVICE_CONFIG: the reply of 0xC2.
struct DEVICE_CONFIG {
  uint8_t hardwareVersion[4];
  uint8_t serialNumber[8];
  uint8_t reserved1[5];
  uint8_t firmwareWord[2];  // big-endian
  uint8_t xyzCommandFlag;
  uint8_t displayTypeMask[2];  // big-endian
  uint8_t reserved2[13];
  uint8_t displayTypeCount;
  uint8_t checksum;
};
static_assert(sizeof(DEVICE_CONFIG) == 37);

// STATIC_CONFIG: the reply of 0xD9 (X).
struct STATIC_CONFIG {
  uint8_t hardwareVersion[4];
  uint8_t reserved[19];
};
static_assert(sizeof(STATIC_CONFIG) == 23);

struct MSB_LSB {
  uint8_t msb, lsb;
};
inline MSB_LSB Split_msblsb(uint16_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }
inline uint16_t Combine_msblsb(MSB_LSB v) { return static_cast<uint16_t>(v.msb * 256 + v.lsb); }
inline uint16_t Combine_msblsb(const uint8_t* bytes) { return Combine_msblsb(MSB_LSB{bytes[0], bytes[1]}); }
// A little-endian single at `bytes`.
inline float SingleAt(const uint8_t* bytes) {
  uint32_t bits = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                  uint32_t{bytes[3]} << 24;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

bool ValidateChecksum(const uint8_t* record, size_t length, ChecksumRule rule);

// Opens the device with this product id: 0 and the handle, or 1.
long InitializeLibUSB(uint16_t productID, Handle** handle);
void ReleaseLibUSB(Handle* handle);

// One transaction: 0 or a result code. `reply` receives exactly replyLength
// payload bytes when the reply has the right length and status, also when
// the checksum then fails.
long SendCommandAndReceivedResponse(Handle* handle, uint8_t command, const uint8_t* payload, size_t payloadLength,
                                    uint8_t* reply, size_t replyLength, bool check, ChecksumRule rule);

// Ambient level: command 0xD4; bytes 0-1 of its reply.
long ReadAmbientLevel(Handle* handle, ChecksumRule rule, uint16_t* level);

// The version text "sw 1.0/hw XXXX" from four hardware-version characters.
void FormatVersion(char* version, const uint8_t hardwareVersion[4]);
// The serial text: the eight characters of the device configuration.
void FormatSerial(char* serial, const DEVICE_CONFIG& config);

// Opens the device for one operation and releases it when the operation ends.
class OpenDevice {
 public:
  explicit OpenDevice(uint16_t productID) : result_(InitializeLibUSB(productID, &handle_)) {}
  ~OpenDevice() {
    if (handle_) ReleaseLibUSB(handle_);
  }
  OpenDevice(const OpenDevice&) = delete;
  OpenDevice& operator=(const OpenDevice&) = delete;
  long result() const { return result_; }
  Handle* handle() const { return handle_; }

 private:
  Handle* handle_ = nullptr;
  long result_;
};

// How a colour reading takes its counts.
struct MeasureMethod {
  enum Kind { kPlain, kRescale, kLonger, kAveraged } kind;
  int method;  // after the averaging offset is taken off
};
MeasureMethod DecodeMethod(int method);

// Counts of one raw reading, by channel.
template <size_t N>
struct Counts {
  uint32_t value[N];
};

// Rescaling: repeats the reading with shorter times and lower gains while it
// is saturated, then scales the kept counts to (T0, G0). `measure(T, G,
// counts)` takes one raw reading; `saturated(counts)` tells whether it
// clipped.
template <size_t N, class Measure, class Saturated>
long MeasureWithScaling(uint16_t T0, int G0, int method, Counts<N>* counts, Measure measure, Saturated saturated) {
  uint16_t T = T0;
  int G = G0;
  const int attempts = method == 2 ? 16 : 2;
  for (int attempt = 1;; ++attempt) {
    long r = measure(T, G, counts);
    if (r != 0) return r;
    if (!saturated(*counts)) break;
    if (T <= 11 && G == 0) return kSensorStillSaturated;
    if (attempt >= attempts) break;
    if (T >= 12) {
      T = static_cast<uint16_t>(T / 2);
      if (T < 11) T = 11;
    } else {
      G -= 1;
      T = T0;
    }
  }
  double f = 1.0;
  if (G != G0) {
    // The matrix's gain must be one the gain table knows before its factor
    // can be used; a record naming another cannot be scaled.
    if (G0 < 0 || G0 > 3 || G < 0 || G > 3) return kSensorNoDevice;
    f = static_cast<double>(kGainFactor[G0]) / kGainFactor[G];
  }
  if (T != T0) f *= static_cast<double>(T0) / T;
  for (size_t j = 0; j < N; ++j) counts->value[j] = static_cast<uint32_t>(counts->value[j] * f);
  return 0;
}

// A longer reading: integration time T0 x (method div 2), counts scaled back
// to T0.
template <size_t N, class Measure>
long MeasureSlower(uint16_t T0, int G0, int method, Counts<N>* counts, Measure measure) {
  const int k = method / 2;
  const uint16_t sent = static_cast<uint16_t>(T0 * k);
  long r = measure(sent, G0, counts);
  if (r != 0) return r;
  // A time of 0 gives nothing to scale by; the counts stay as read.
  if (sent == 0) return 0;
  for (size_t j = 0; j < N; ++j) {
    counts->value[j] = static_cast<uint32_t>(static_cast<double>(counts->value[j]) * T0 / sent);
  }
  return 0;
}

// An averaged reading: method div 2 readings (at least 1) at (T0, G0), the
// mean of each channel rounded half up.
template <size_t N, class Measure>
long MeasureSlower7264(uint16_t T0, int G0, int method, Counts<N>* counts, Measure measure) {
  int n = method / 2;
  if (n < 1) n = 1;
  double sum[N] = {};
  for (int i = 0; i < n; ++i) {
    long r = measure(T0, G0, counts);
    if (r != 0) return r;
    for (size_t j = 0; j < N; ++j) sum[j] += counts->value[j];
  }
  for (size_t j = 0; j < N; ++j) counts->value[j] = static_cast<uint32_t>(sum[j] / n + 0.5);
  return 0;
}

// True when any of the first n counts is saturated.
template <size_t N>
bool AnySaturated(const Counts<N>& counts, size_t n) {
  for (size_t j = 0; j < n && j < N; ++j) {
    if (counts.value[j] >= kSaturation) return true;
  }
  return false;
}

// True when any of the first n counts stopped at the top of their range.
template <size_t N>
bool AnyAtTopOfRange(const Counts<N>& counts, size_t n) {
  for (size_t j = 0; j < n && j < N; ++j) {
    if (counts.value[j] >= kLargestCount) return true;
  }
  return false;
}

}  // namespace tavrel
