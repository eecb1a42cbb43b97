// Driver of the X colorimeter: four channels in one bank, a 3 x 3 single-
// precision matrix per display type, configuration read when needed.
#pragma once

#include "TavrelUSB.h"
#include "Vomerix.h"

namespace TavrelX {

using DisplayID = int32_t;
using SensorGain = int32_t;

// Trim and dark bytes for one gain, one of each per channel. Trim is sent with a raw reading; dark
// is subtracted afterwards.
struct TrimAndDarkValues {
  SensorGain gain;  // the gain index asked for
  uint8_t trim[4];
  uint8_t dark[4];
};

// Decoded calibration record of one display type. Its time and gain are the settings of a plain
// reading, and the gain also selects the trim record.
struct CalibrationMatrix {
  DisplayID displayID;  // the display type asked for
  SensorGain gain;
  uint16_t integrationTime;
  // The weight of channel c for component r is matrix[3 * r + c], so channel 1 for Z (r = 2) is
  // matrix[7].
  float matrix[9];  // X row, Y row, Z row over channels 0-2
  uint8_t extra;
};

// Settings of one raw reading; they go out as 7 bytes, with the gain reduced to one.
struct ColorSensorConfiguration {
  uint16_t integrationTime;
  SensorGain gain;
  uint8_t trim[4];
};

using SingleBankRawCounts = tavrel::Counts<4>;

// These functions are bound to the X product and its checksum rule; CTavrelH has members of the
// same names that use another rule.
long InitializeLibUSB(tavrel::Handle** handle);
void ReleaseLibUSB(tavrel::Handle* handle);
long SendCommandAndReceivedResponse(tavrel::Handle* handle, uint8_t command, const uint8_t* payload,
                                    size_t payloadLength, uint8_t* reply, size_t replyLength, bool check);
bool ValidateChecksum(const uint8_t* record, size_t length);
// Each call asks the device again, unlike the H driver, which keeps its configuration.
long GetStaticConfiguration(tavrel::Handle* handle, tavrel::STATIC_CONFIG* config);
long GetDeviceConfiguration(tavrel::Handle* handle, tavrel::DEVICE_CONFIG* config);

}  // namespace TavrelX

// Keeps no open handle. The storage and measuring methods borrow the caller's handle, which must
// stay open across the call.
class CTavrelX : public Vomerix {
 public:
  CTavrelX() = default;

  long Release() override;
  long Initialize(int a, int b) override;
  void ResetCalibration(int calType) override;
  long ReadXYZ(xyzColor* color, int display, int method) override;
  long SetLED(unsigned char mode, unsigned short rate) override;
  long ReadXYZ(int duration, xyzColor* color, int display, int method) override;
  long ReadLuminance(double* luminance) override;
  long GetSensorType() override;
  long GetVersion_() override;
  long GetParam(CS_Param* param) override;
  long SetParam(CS_Param* param) override;
  long GetFlags(int selector, void* value) override;
  long GetDeviceFlags(unsigned long* flags) override;
  long GetDeviceInformation(char* version, char* serial) override;
  uint32_t GetPortType() override;
  void GetPortName(char* name) override;
  long ReadAmbientLight(xyzColor* color) override;

  virtual long ReadUnfiltered(int* values);
  virtual long GetReadings(CS_Param* param);
  virtual long GetXYZEx(CS_Param* param);
  // matrix is written only on success, and its gain is the value to pass to
  // GetStorageTrimAndDarkValues.
  virtual long GetStorageCalibrationMatrix(tavrel::Handle* handle, TavrelX::DisplayID display,
                                           TavrelX::CalibrationMatrix* matrix);
  virtual long GetStorageTrimAndDarkValues(tavrel::Handle* handle, TavrelX::SensorGain gain,
                                           TavrelX::TrimAndDarkValues* values);
  virtual long MeasureRawSingleBank(tavrel::Handle* handle, const TavrelX::ColorSensorConfiguration* config,
                                    TavrelX::SingleBankRawCounts* counts);
  virtual bool IsSaturated(const TavrelX::SingleBankRawCounts* counts);
  // method is the value decoded by tavrel::DecodeMethod, not the argument given to ReadXYZ; the
  // same holds for the two MeasureSlower functions.
  virtual long MeasureWithScaling(tavrel::Handle* handle, const TavrelX::TrimAndDarkValues* values, int method,
                                  const TavrelX::CalibrationMatrix* matrix, TavrelX::SingleBankRawCounts* counts);
  virtual long MeasureSlower(tavrel::Handle* handle, const TavrelX::TrimAndDarkValues* values, int method,
                             const TavrelX::CalibrationMatrix* matrix, TavrelX::SingleBankRawCounts* counts);
  virtual long MeasureSlower7264(tavrel::Handle* handle, const TavrelX::TrimAndDarkValues* values, int method,
                                 const TavrelX::CalibrationMatrix* matrix, TavrelX::SingleBankRawCounts* counts);

 private:
  // A raw reading with (T, G) and the record's trim values.
  long MeasureAt(tavrel::Handle* handle, const TavrelX::TrimAndDarkValues* values, uint16_t T, int G,
                 TavrelX::SingleBankRawCounts* counts);
};
