/*
 * Measures colour with the X colorimeter over USB and turns three of its four raw counts into XYZ.
 * The free functions bind the shared tavrel transport to this product and its checksum rule, and
 * the class methods build their commands on them. ReadXYZ opens the device for one call, fetches
 * the matrix of the display type, then the trim and dark record for that matrix's gain, takes the
 * counts with the decoded method and applies the matrix. Nothing read from the device is cached;
 * the code here changes only the presence flag.
 */
#include "CTavrelX.h"

using tavrel::ChecksumRule;
using tavrel::Handle;

namespace TavrelX {

long InitializeLibUSB(Handle** handle) { return tavrel::InitializeLibUSB(tavrel::kProductX, handle); }

void ReleaseLibUSB(Handle* handle) { tavrel::ReleaseLibUSB(handle); }

// The choice left to callers is check: the two calibration records ask for it, the configuration
// reads and raw readings do not.
long SendCommandAndReceivedResponse(Handle* handle, uint8_t command, const uint8_t* payload, size_t payloadLength,
                                    uint8_t* reply, size_t replyLength, bool check) {
  return tavrel::SendCommandAndReceivedResponse(handle, command, payload, payloadLength, reply, replyLength, check,
                                                ChecksumRule::kSum);
}

bool ValidateChecksum(const uint8_t* record, size_t length) {
  return tavrel::ValidateChecksum(record, length, ChecksumRule::kSum);
}

// The reply is written straight into the struct, so its size and layout must match the record byte
// for byte; GetDeviceConfiguration relies on the same.
long GetStaticConfiguration(Handle* handle, tavrel::STATIC_CONFIG* config) {
  return SendCommandAndReceivedResponse(handle, tavrel::kStaticConfiguration, nullptr, 0,
                                        reinterpret_cast<uint8_t*>(config), sizeof *config, false);
}

long GetDeviceConfiguration(Handle* handle, tavrel::DEVICE_CONFIG* config) {
  return SendCommandAndReceivedResponse(handle, tavrel::kDeviceConfiguration, nullptr, 0,
                                        reinterpret_cast<uint8_t*>(config), sizeof *config, false);
}

}  // namespace TavrelX

using namespace TavrelX;

long CTavrelX::Release() {
  mPresent = 0;
  return 0;
}

// Both arguments are ignored, as one product is served. The flag is cleared before the open, so a
// failure leaves the device marked absent; any open error comes back as kSensorNoDevice.
long CTavrelX::Initialize(int, int) {
  mPresent = 0;
  tavrel::OpenDevice device(tavrel::kProductX);
  if (device.result() != 0) return kSensorNoDevice;
  mPresent = 1;
  return 0;
}

void CTavrelX::ResetCalibration(int) {}

long CTavrelX::ReadXYZ(xyzColor* color, int display, int method) { return ReadXYZ(0, color, display, method); }

long CTavrelX::SetLED(unsigned char, unsigned short) { return kSensorNotSupported; }

long CTavrelX::ReadXYZ(int, xyzColor* color, int display, int method) {
  if (display < 0 || display > 3) return kSensorNotSupported;
  tavrel::OpenDevice device(tavrel::kProductX);
  if (device.result() != 0) return device.result();
  Handle* h = device.handle();

  CalibrationMatrix matrix{};
  TrimAndDarkValues values{};
  long r = GetStorageCalibrationMatrix(h, display, &matrix);
  // The matrix supplies the gain for this request, so it has to be read first.
  if (r == 0) r = GetStorageTrimAndDarkValues(h, matrix.gain, &values);
  if (r != 0) return r;

  SingleBankRawCounts counts{};
  tavrel::MeasureMethod m = tavrel::DecodeMethod(method);
  // The first three methods leave the choice of time and gain to shared routines; the plain one
  // takes a single reading with the matrix's own pair.
  switch (m.kind) {
    case tavrel::MeasureMethod::kRescale: r = MeasureWithScaling(h, &values, m.method, &matrix, &counts); break;
    case tavrel::MeasureMethod::kAveraged: r = MeasureSlower7264(h, &values, m.method, &matrix, &counts); break;
    case tavrel::MeasureMethod::kLonger: r = MeasureSlower(h, &values, m.method, &matrix, &counts); break;
    case tavrel::MeasureMethod::kPlain:
      r = MeasureAt(h, &values, matrix.integrationTime, matrix.gain, &counts);
      // A plain reading has no other settings to try: a count that stopped
      // at the top of its range (of the three channels the colour is made
      // of) would give a wrong colour, not a dimmer one.
      if (r == 0 && tavrel::AnyAtTopOfRange(counts, 3)) r = kSensorStillSaturated;
      break;
  }
  if (r != 0) return r;

  // The difference is signed and not cut off at zero: a count of 3 with dark 5 gives -2, which
  // still enters the sums. Channel 3 plays no part in the colour.
  const float d0 = static_cast<float>(static_cast<int32_t>(counts.value[0]) - values.dark[0]);
  const float d1 = static_cast<float>(static_cast<int32_t>(counts.value[1]) - values.dark[1]);
  const float d2 = static_cast<float>(static_cast<int32_t>(counts.value[2]) - values.dark[2]);
  const float* m9 = matrix.matrix;
  // One matrix row yields one component: differences 100, 200 and 50 with a row of 0.5, 0.25 and
  // 0.5 give 50 + 50 + 25 = 125. The arithmetic is in float, so regrouping the additions can
  // change the last digits.
  const float X = (d0 * m9[0] + d1 * m9[1]) + d2 * m9[2];
  const float Y = (d0 * m9[3] + d1 * m9[4]) + d2 * m9[5];
  const float Z = (d0 * m9[6] + d1 * m9[7]) + d2 * m9[8];
  // With a null color the reading is still made and its status returned.
  if (color) *color = xyzColor{X, Y, Z};
  return 0;
}

long CTavrelX::ReadLuminance(double*) { return kSensorNotSupported; }
long CTavrelX::ReadUnfiltered(int*) { return kSensorNotSupported; }
long CTavrelX::GetReadings(CS_Param*) { return kSensorNotSupported; }
long CTavrelX::GetXYZEx(CS_Param*) { return kSensorNotSupported; }
long CTavrelX::GetParam(CS_Param*) { return kSensorNotSupported; }
long CTavrelX::SetParam(CS_Param*) { return kSensorNotSupported; }
long CTavrelX::GetFlags(int, void*) { return kSensorNotSupported; }
long CTavrelX::GetSensorType() { return kTavrelXUSB; }
long CTavrelX::GetVersion_() { return 0; }
long CTavrelX::GetDeviceFlags(unsigned long*) { return 0; }
uint32_t CTavrelX::GetPortType() { return kUsbPortType; }
void CTavrelX::GetPortName(char* name) { WriteUsbPortName(name); }

long CTavrelX::GetDeviceInformation(char* version, char* serial) {
  tavrel::OpenDevice device(tavrel::kProductX);
  if (device.result() != 0) return device.result();
  tavrel::STATIC_CONFIG staticConfig{};
  tavrel::DEVICE_CONFIG deviceConfig{};
  // The version comes from the static record, the serial from the device record. Both are read
  // before either buffer is written, so a failed read leaves the caller's strings alone.
  long r = GetStaticConfiguration(device.handle(), &staticConfig);
  if (r == 0) r = GetDeviceConfiguration(device.handle(), &deviceConfig);
  if (r != 0) return r;
  tavrel::FormatVersion(version, staticConfig.hardwareVersion);
  tavrel::FormatSerial(serial, deviceConfig);
  return 0;
}

long CTavrelX::ReadAmbientLight(xyzColor* color) {
  tavrel::OpenDevice device(tavrel::kProductX);
  if (device.result() != 0) return device.result();
  uint16_t level = 0;
  long r = tavrel::ReadAmbientLevel(device.handle(), ChecksumRule::kSum, &level);
  if (r != 0) return r;
  // Only Y changes, and it takes the level as read, with no scaling.
  if (color) color->Y = level;
  return 0;
}

long CTavrelX::GetStorageCalibrationMatrix(Handle* handle, DisplayID display, CalibrationMatrix* matrix) {
  const uint8_t payload[1] = {static_cast<uint8_t>(display)};
  // Gain at 1, time at 2 and 3, nine floats in 4 to 39 and extra at 40; bytes 0 and 41 complete
  // the 42 and are not stored.
  uint8_t reply[42];
  long r = SendCommandAndReceivedResponse(handle, tavrel::kCalibrationMatrixX, payload, 1, reply, sizeof reply, true);
  if (r != 0) return r;
  matrix->displayID = display;
  matrix->gain = reply[1];
  matrix->integrationTime = tavrel::Combine_msblsb(reply + 2);
  for (int i = 0; i < 9; ++i) matrix->matrix[i] = tavrel::SingleAt(reply + 4 + 4 * i);
  matrix->extra = reply[40];
  return 0;
}

long CTavrelX::GetStorageTrimAndDarkValues(Handle* handle, SensorGain gain, TrimAndDarkValues* values) {
  const uint8_t payload[1] = {static_cast<uint8_t>(gain)};
  uint8_t reply[10];
  long r = SendCommandAndReceivedResponse(handle, tavrel::kTrimAndDarkX, payload, 1, reply, sizeof reply, true);
  if (r != 0) return r;
  // The requested gain is stored, not one from the reply. Trim occupies bytes 1 to 4 and dark
  // bytes 5 to 8.
  values->gain = gain;
  std::memcpy(values->trim, reply + 1, 4);
  std::memcpy(values->dark, reply + 5, 4);
  return 0;
}

long CTavrelX::MeasureRawSingleBank(Handle* handle, const ColorSensorConfiguration* config,
                                    SingleBankRawCounts* counts) {
  // Two bytes of time, one of gain and four of trim make 7. The gain is cut to one byte, so 256
  // would be sent as 0.
  uint8_t payload[7];
  tavrel::MSB_LSB time = tavrel::Split_msblsb(config->integrationTime);
  payload[0] = time.msb;
  payload[1] = time.lsb;
  payload[2] = static_cast<uint8_t>(config->gain);
  std::memcpy(payload + 3, config->trim, 4);
  uint8_t reply[8];
  long r = SendCommandAndReceivedResponse(handle, tavrel::kMeasureRawX, payload, sizeof payload, reply, sizeof reply,
                                          false);
  if (r != 0) return r;
  for (int j = 0; j < 4; ++j) counts->value[j] = tavrel::Combine_msblsb(reply + 2 * j);
  return 0;
}

// Covers all four channels, so during rescaling a saturated channel 3 counts too, although the
// colour does not use it.
bool CTavrelX::IsSaturated(const SingleBankRawCounts* counts) { return tavrel::AnySaturated(*counts, 4); }

long CTavrelX::MeasureAt(Handle* handle, const TrimAndDarkValues* values, uint16_t T, int G,
                         SingleBankRawCounts* counts) {
  ColorSensorConfiguration config{T, G, {}};
  std::memcpy(config.trim, values->trim, 4);
  return MeasureRawSingleBank(handle, &config, counts);
}

long CTavrelX::MeasureWithScaling(Handle* handle, const TrimAndDarkValues* values, int method,
                                  const CalibrationMatrix* matrix, SingleBankRawCounts* counts) {
  // The shared routine calls back with the T and G it wants read and uses the second callback to
  // judge the counts.
  return tavrel::MeasureWithScaling(
      matrix->integrationTime, matrix->gain, method, counts,
      [&](uint16_t T, int G, SingleBankRawCounts* c) { return MeasureAt(handle, values, T, G, c); },
      [&](const SingleBankRawCounts& c) { return IsSaturated(&c); });
}

long CTavrelX::MeasureSlower(Handle* handle, const TrimAndDarkValues* values, int method,
                             const CalibrationMatrix* matrix, SingleBankRawCounts* counts) {
  // No saturation callback is passed here or in MeasureSlower7264; those routines get only the
  // reading function.
  return tavrel::MeasureSlower(
      matrix->integrationTime, matrix->gain, method, counts,
      [&](uint16_t T, int G, SingleBankRawCounts* c) { return MeasureAt(handle, values, T, G, c); });
}

long CTavrelX::MeasureSlower7264(Handle* handle, const TrimAndDarkValues* values, int method,
                                 const CalibrationMatrix* matrix, SingleBankRawCounts* counts) {
  return tavrel::MeasureSlower7264(
      matrix->integrationTime, matrix->gain, method, counts,
      [&](uint16_t T, int G, SingleBankRawCounts* c) { return MeasureAt(handle, values, T, G, c); });
}
