/*
 * Measures colour with the H colorimeter over USB and turns raw channel counts into XYZ. An
 * operation that talks to the device opens it through a local OpenDevice object; between calls
 * only the presence flag, the product ID chosen by Initialize and the cached configuration remain.
 * ReadXYZ loads that configuration first, then either lets the device compute the colour or
 * fetches the matrix of the display type, the trim and dark record for that matrix's gain, and the
 * counts, in that order.
 */
#include "CTavrelH.h"

#include <cmath>

using tavrel::ChecksumRule;
using tavrel::Handle;
using namespace TavrelH;

namespace {
// Compared for equality, not as a minimum: a word of 0x0909 fails both support tests below, and
// ReadXYZ then works from raw counts.
constexpr uint16_t kXYZFirmware = 0x0908;
}  // namespace

CTavrelH::CTavrelH() { mPresent = 0; }

// --- transport ------------------------------------------------------------------------

long CTavrelH::InitializeLibUSB(Handle** handle) { return tavrel::InitializeLibUSB(mProductID, handle); }

void CTavrelH::ReleaseLibUSB(Handle* handle) { tavrel::ReleaseLibUSB(handle); }

long CTavrelH::SendCommandAndReceivedResponse(Handle* handle, uint8_t command, const uint8_t* payload,
                                              size_t payloadLength, uint8_t* reply, size_t replyLength, bool check) {
  return tavrel::SendCommandAndReceivedResponse(handle, command, payload, payloadLength, reply, replyLength, check,
                                                ChecksumRule::kSumNotFlat);
}

bool CTavrelH::ValidateChecksum(const uint8_t* record, size_t length) {
  return tavrel::ValidateChecksum(record, length, ChecksumRule::kSumNotFlat);
}

// The record doubles as its own validity flag: if its bytes pass the checksum rule it counts as
// loaded and no command is sent. The reply goes straight into mDeviceConfig, so the struct's size
// and layout must match the device's record byte for byte.
long CTavrelH::GetDeviceConfiguration(Handle* handle) {
  auto* record = reinterpret_cast<uint8_t*>(&mDeviceConfig);
  if (ValidateChecksum(record, sizeof mDeviceConfig)) return 0;
  return SendCommandAndReceivedResponse(handle, tavrel::kDeviceConfiguration, nullptr, 0, record,
                                        sizeof mDeviceConfig, true);
}

// Reads the cache without filling it, so GetDeviceConfiguration must have succeeded before the
// result means anything.
uint16_t CTavrelH::FirmwareWord() const { return tavrel::Combine_msblsb(mDeviceConfig.firmwareWord); }

bool CTavrelH::IsXYZCommandSupported() { return FirmwareWord() == kXYZFirmware && mDeviceConfig.xyzCommandFlag != 0; }

bool CTavrelH::IsDisplayTypeSupported(int display) {
  if (FirmwareWord() != kXYZFirmware) return false;
  if (display < 0 || display >= mDeviceConfig.displayTypeCount) return false;
  // The mask has 16 bits; a count beyond them names types it cannot mark.
  if (display >= 16) return false;
  // The shift binds tighter than the &, so this tests bit number display: a mask of 0x0005 accepts
  // types 0 and 2 and refuses 1.
  return (tavrel::Combine_msblsb(mDeviceConfig.displayTypeMask) >> display & 1) != 0;
}

// --- operations -------------------------------------------------------------------------

long CTavrelH::Release() {
  mPresent = 0;
  return 0;
}

// Opens the device once as a probe. The flag is cleared first, so a failed attempt leaves the
// object marked absent even if an earlier one succeeded.
long CTavrelH::Initialize(int a, int) {
  mPresent = 0;
  mProductID = a == 3 ? tavrel::kProductHAlternate : tavrel::kProductH;
  tavrel::OpenDevice device(mProductID);
  if (device.result() != 0) return kSensorNoDevice;
  mPresent = 1;
  return 0;
}

void CTavrelH::ResetCalibration(int) {}

long CTavrelH::ReadXYZ(xyzColor* color, int display, int method) { return ReadXYZ(0, color, display, method); }

long CTavrelH::SetLED(unsigned char, unsigned short) { return kSensorNotSupported; }

long CTavrelH::ReadXYZ(int, xyzColor* color, int display, int method) {
  if (display < 0 || display > 6) return kSensorNotSupported;
  tavrel::OpenDevice device(mProductID);
  if (device.result() != 0) return device.result();
  Handle* h = device.handle();
  // Has to come before the support tests below, which read only the cache.
  long r = GetDeviceConfiguration(h);
  if (r != 0) return r;

  tavrel::MeasureMethod m = tavrel::DecodeMethod(method);
  // The direct command carries just the display type, so it can serve only a plain reading; the
  // other methods need control of integration time and gain. Without firmware support a plain
  // reading goes on to the matrix path.
  if (m.kind == tavrel::MeasureMethod::kPlain && IsXYZCommandSupported() && IsDisplayTypeSupported(display)) {
    return MeasureXYZDirect(h, display, color);
  }

  CalibrationMatrix matrix{};
  TrimAndDarkValues values{};
  r = GetStorageCalibrationMatrix(h, display, &matrix);
  // Needs the gain from the matrix record, so the two requests cannot be swapped; if the first
  // fails, the second is skipped.
  if (r == 0) r = GetStorageTrimAndDarkValues(h, matrix.gain, &values);
  if (r != 0) return r;

  RawCounts counts{};
  // The first three methods are given the matrix's integration time and gain; the plain one uses
  // the pair in the trim record.
  switch (m.kind) {
    case tavrel::MeasureMethod::kRescale:
      r = MeasureWithScaling(h, &values, m.method, &matrix, display, &counts);
      break;
    case tavrel::MeasureMethod::kAveraged: r = MeasureSlower7264(h, &values, m.method, &matrix, &counts); break;
    case tavrel::MeasureMethod::kLonger: r = MeasureSlower(h, &values, m.method, &matrix, &counts); break;
    case tavrel::MeasureMethod::kPlain:
      r = MeasureAt(h, &values, values.integrationTime, values.gain, &counts);
      // A plain reading has no other settings to try: a count that stopped
      // at the top of its range (of the channels the colour is made of;
      // display type 5 uses the first three) would give a wrong colour,
      // not a dimmer one.
      if (r == 0 && tavrel::AnyAtTopOfRange(counts, display == 5 ? 3 : 6)) r = kSensorStillSaturated;
      break;
  }
  if (r != 0) return r;

  double v[6];
  for (int j = 0; j < 6; ++j) {
    if (display == 5 && j >= 3) {
      // Display type 5 measures with channels 0 to 2 only. The constant 1.0 turns the weights of
      // the other three into fixed terms: X weights of 0.5, 0.25 and 0.25 add 1.0 to a[0] whatever
      // the counts.
      v[j] = 1.0;
    } else {
      // A count at or below its dark value gives 0 instead of a negative amount: 1200 with dark 7
      // gives 1193, 5 with dark 7 gives 0.
      v[j] = counts.value[j] > values.dark[j] ? static_cast<double>(counts.value[j]) - values.dark[j] : 0.0;
    }
  }
  double a[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < 6; ++j) a[k] += v[j] * static_cast<double>(matrix.weights[j][k]);
  }
  // Scale and offset alternate per component: with a[0] = 50, so[0] = 2 and so[1] = 0.5, X becomes
  // 100.5.
  const float* so = matrix.scaleOffset;
  if (color) {
    color->X = a[0] * static_cast<double>(so[0]) + static_cast<double>(so[1]);
    color->Y = a[1] * static_cast<double>(so[2]) + static_cast<double>(so[3]);
    color->Z = a[2] * static_cast<double>(so[4]) + static_cast<double>(so[5]);
  }
  return 0;
}

long CTavrelH::ReadLuminance(double*) { return kSensorNotSupported; }
long CTavrelH::ReadUnfiltered(int*) { return kSensorNotSupported; }
long CTavrelH::GetReadings(CS_Param*) { return kSensorNotSupported; }
long CTavrelH::GetXYZEx(CS_Param*) { return kSensorNotSupported; }
long CTavrelH::GetParam(CS_Param*) { return kSensorNotSupported; }
long CTavrelH::SetParam(CS_Param*) { return kSensorNotSupported; }
long CTavrelH::GetFlags(int, void*) { return kSensorNotSupported; }
long CTavrelH::GetSensorType() { return kTavrelHUSB; }
long CTavrelH::GetVersion_() { return 0; }
long CTavrelH::GetDeviceFlags(unsigned long*) { return 0; }
uint32_t CTavrelH::GetPortType() { return kUsbPortType; }
void CTavrelH::GetPortName(char* name) { WriteUsbPortName(name); }

long CTavrelH::GetDeviceInformation(char* version, char* serial) {
  tavrel::OpenDevice device(mProductID);
  if (device.result() != 0) return device.result();
  long r = GetDeviceConfiguration(device.handle());
  if (r != 0) return r;
  tavrel::FormatVersion(version, mDeviceConfig.hardwareVersion);
  tavrel::FormatSerial(serial, mDeviceConfig);
  return 0;
}

long CTavrelH::ReadAmbientLight(xyzColor* color) {
  tavrel::OpenDevice device(mProductID);
  if (device.result() != 0) return device.result();
  uint16_t level = 0;
  long r = tavrel::ReadAmbientLevel(device.handle(), ChecksumRule::kSumNotFlat, &level);
  if (r != 0) return r;
  // Only Y is set; X and Z keep the caller's values. The quotient is rounded up: a level of 100
  // gives about 35.7 and so 36, and a level of 1 gives 1.
  if (color) color->Y = std::ceil(static_cast<double>(static_cast<float>(level)) / 2.8);
  return 0;
}

// --- commands -----------------------------------------------------------------------------

long CTavrelH::GetStorageCalibrationMatrix(Handle* handle, DisplayID display, CalibrationMatrix* matrix) {
  const uint8_t payload[1] = {static_cast<uint8_t>(display)};
  // Gain at 1, time at 2 and 3, six channel bytes from 4, 18 floats from 10, six floats from 82
  // and single bytes at 106 and 107 make 108. Byte 0 is not copied.
  uint8_t reply[108];
  long r = SendCommandAndReceivedResponse(handle, tavrel::kCalibrationMatrixH, payload, 1, reply, sizeof reply, true);
  if (r != 0) return r;
  matrix->displayID = display;
  matrix->gain = reply[1];
  matrix->integrationTime = tavrel::Combine_msblsb(reply + 2);
  for (int i = 0; i < 6; ++i) matrix->channelBytes[i] = reply[4 + i];
  for (int j = 0; j < 6; ++j) {
    // Three floats per channel, channel after channel: the Y weight of channel 2 (j = 2, k = 1)
    // sits at 10 + 4 * 7 = 38.
    for (int k = 0; k < 3; ++k) matrix->weights[j][k] = tavrel::SingleAt(reply + 10 + 4 * (3 * j + k));
  }
  for (int i = 0; i < 6; ++i) matrix->scaleOffset[i] = tavrel::SingleAt(reply + 82 + 4 * i);
  matrix->extra = reply[106];
  matrix->checksum = reply[107];
  return 0;
}

long CTavrelH::GetStorageTrimAndDarkValues(Handle* handle, SensorGain gain, TrimAndDarkValues* values) {
  const uint8_t payload[1] = {static_cast<uint8_t>(gain)};
  uint8_t reply[22];
  long r = SendCommandAndReceivedResponse(handle, tavrel::kTrimAndDarkH, payload, 1, reply, sizeof reply, true);
  if (r != 0) return r;
  values->integrationTime = tavrel::Combine_msblsb(reply);
  values->gain = reply[2];
  for (int j = 0; j < 6; ++j) values->trim[j] = reply[3 + j];
  std::memcpy(values->trim2, reply + 9, 6);
  std::memcpy(values->dark, reply + 15, 6);
  values->checksum = reply[21];
  return 0;
}

long CTavrelH::MeasureRaw(Handle* handle, const ColorSensorConfiguration* config, RawCounts* counts) {
  // Time, gain and two trim groups: 2 + 1 + 6 + 6 = 15 bytes. Gain and trim are cut to one byte,
  // so they must lie in 0 to 255 to arrive unchanged.
  uint8_t payload[15];
  tavrel::MSB_LSB time = tavrel::Split_msblsb(config->integrationTime);
  payload[0] = time.msb;
  payload[1] = time.lsb;
  payload[2] = static_cast<uint8_t>(config->gain);
  for (int j = 0; j < 6; ++j) payload[3 + j] = static_cast<uint8_t>(config->trim[j]);
  std::memcpy(payload + 9, config->trim2, 6);
  // Six 16-bit counts fill all 12 bytes, which leaves no room for a checksum; hence check is
  // false.
  uint8_t reply[12];
  long r = SendCommandAndReceivedResponse(handle, tavrel::kMeasureRawH, payload, sizeof payload, reply, sizeof reply,
                                          false);
  if (r != 0) return r;
  for (int j = 0; j < 6; ++j) counts->value[j] = tavrel::Combine_msblsb(reply + 2 * j);
  return 0;
}

long CTavrelH::MeasureXYZDirect(Handle* handle, DisplayID display, xyzColor* color) {
  const uint8_t payload[1] = {static_cast<uint8_t>(display)};
  uint8_t reply[13];
  long r = SendCommandAndReceivedResponse(handle, tavrel::kMeasureXYZ, payload, 1, reply, sizeof reply, false);
  if (r != 0) return r;
  if (color) {
    color->X = tavrel::SingleAt(reply + 1);
    color->Y = tavrel::SingleAt(reply + 5);
    color->Z = tavrel::SingleAt(reply + 9);
  }
  return 0;
}

bool CTavrelH::IsSaturated(const RawCounts* counts, int n) {
  // A negative n would turn into a huge size_t, so it is taken as 0.
  return tavrel::AnySaturated(*counts, n < 0 ? 0 : static_cast<size_t>(n));
}

// The raw readings of ReadXYZ go through here: T and G depend on the method, the trim values stay
// those of the record. Dark values are not sent; ReadXYZ subtracts them afterwards.
long CTavrelH::MeasureAt(Handle* handle, const TrimAndDarkValues* values, uint16_t T, int G, RawCounts* counts) {
  ColorSensorConfiguration config{T, G, {}, {}};
  std::memcpy(config.trim, values->trim, sizeof config.trim);
  std::memcpy(config.trim2, values->trim2, sizeof config.trim2);
  return MeasureRaw(handle, &config, counts);
}

long CTavrelH::MeasureWithScaling(Handle* handle, const TrimAndDarkValues* values, int method,
                                  const CalibrationMatrix* matrix, DisplayID, RawCounts* counts) {
  // The shared routine calls back with the T and G it wants read. Saturation is judged over all
  // six channels, also for display type 5, since the display argument is ignored here.
  return tavrel::MeasureWithScaling(
      matrix->integrationTime, matrix->gain, method, counts,
      [&](uint16_t T, int G, RawCounts* c) { return MeasureAt(handle, values, T, G, c); },
      [&](const RawCounts& c) { return IsSaturated(&c, 6); });
}

long CTavrelH::MeasureSlower(Handle* handle, const TrimAndDarkValues* values, int method,
                             const CalibrationMatrix* matrix, RawCounts* counts) {
  return tavrel::MeasureSlower(matrix->integrationTime, matrix->gain, method, counts,
                               [&](uint16_t T, int G, RawCounts* c) { return MeasureAt(handle, values, T, G, c); });
}

long CTavrelH::MeasureSlower7264(Handle* handle, const TrimAndDarkValues* values, int method,
                                 const CalibrationMatrix* matrix, RawCounts* counts) {
  return tavrel::MeasureSlower7264(
      matrix->integrationTime, matrix->gain, method, counts,
      [&](uint16_t T, int G, RawCounts* c) { return MeasureAt(handle, values, T, G, c); });
}
