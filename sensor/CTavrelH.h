// Driver of the H colorimeter: six channels, a 6 x 3 matrix with scale and
// offset per display type, and a device configuration cached in the object.
// Firmware that reports 0x0908 can also measure XYZ itself.
#pragma once

#include "TavrelUSB.h"
#include "Vomerix.h"

namespace TavrelH {

using DisplayID = int32_t;
using SensorGain = int32_t;

// The trim record for one gain. Both trim groups go back to the device with a raw reading; dark
// stays here and is subtracted from the counts.
struct TrimAndDarkValues {
  // Time and gain as the record reports them; a plain reading uses this pair.
  uint16_t integrationTime;
  SensorGain gain;
  int32_t trim[6];
  uint8_t trim2[6];
  uint8_t dark[6];
  uint8_t checksum;
};

// Decoded calibration record of one display type. Its gain selects which trim record ReadXYZ
// requests next.
struct CalibrationMatrix {
  DisplayID displayID;  // the display type asked for
  SensorGain gain;
  uint16_t integrationTime;
  int32_t channelBytes[6];
  float weights[6][3];    // per channel: weights for X, Y, Z
  float scaleOffset[6];   // X scale, X offset, Y scale, Y offset, Z scale, Z offset
  uint8_t extra;
  uint8_t checksum;
};

// Settings of one raw reading, sent as 15 bytes; gain and each trim value shrink to one byte on
// the way.
struct ColorSensorConfiguration {
  uint16_t integrationTime;
  SensorGain gain;
  int32_t trim[6];
  uint8_t trim2[6];
};

using RawCounts = tavrel::Counts<6>;

}  // namespace TavrelH

// Keeps no open handle. The storage and measuring methods borrow the caller's handle and neither
// open nor release it, so it must stay open across the call.
class CTavrelH : public Vomerix {
 public:
  CTavrelH();

  // Sends no command, so the answer reflects the configuration cached by an earlier operation.
  bool IsDisplayTypeSupported(int display) override;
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
  // Fills matrix only on success. The gain stored there is the one to pass to
  // GetStorageTrimAndDarkValues.
  virtual long GetStorageCalibrationMatrix(tavrel::Handle* handle, TavrelH::DisplayID display,
                                           TavrelH::CalibrationMatrix* matrix);
  virtual long GetStorageTrimAndDarkValues(tavrel::Handle* handle, TavrelH::SensorGain gain,
                                           TavrelH::TrimAndDarkValues* values);
  // counts is written only after the command succeeds.
  virtual long MeasureRaw(tavrel::Handle* handle, const TavrelH::ColorSensorConfiguration* config,
                          TavrelH::RawCounts* counts);
  virtual bool IsSaturated(const TavrelH::RawCounts* counts, int n);
  virtual long MeasureWithScaling(tavrel::Handle* handle, const TavrelH::TrimAndDarkValues* values, int method,
                                  const TavrelH::CalibrationMatrix* matrix, TavrelH::DisplayID display,
                                  TavrelH::RawCounts* counts);
  virtual long MeasureSlower(tavrel::Handle* handle, const TavrelH::TrimAndDarkValues* values, int method,
                             const TavrelH::CalibrationMatrix* matrix, TavrelH::RawCounts* counts);
  virtual long MeasureSlower7264(tavrel::Handle* handle, const TavrelH::TrimAndDarkValues* values, int method,
                                 const TavrelH::CalibrationMatrix* matrix, TavrelH::RawCounts* counts);
  // Works without the matrix, trim and dark records, but does not test firmware or display type
  // itself; ReadXYZ does so first.
  virtual long MeasureXYZDirect(tavrel::Handle* handle, TavrelH::DisplayID display, xyzColor* color);

  // Transport of the H model.
  long InitializeLibUSB(tavrel::Handle** handle);
  void ReleaseLibUSB(tavrel::Handle* handle);
  long SendCommandAndReceivedResponse(tavrel::Handle* handle, uint8_t command, const uint8_t* payload,
                                      size_t payloadLength, uint8_t* reply, size_t replyLength, bool check);
  bool ValidateChecksum(const uint8_t* record, size_t length);
  // Fills the cached configuration unless it already passes the checksum rule.
  long GetDeviceConfiguration(tavrel::Handle* handle);
  bool IsXYZCommandSupported();

  uint16_t ProductID() const { return mProductID; }
  // A reference into the cache, not a copy: its contents change when the configuration is loaded.
  const tavrel::DEVICE_CONFIG& DeviceConfig() const { return mDeviceConfig; }

 private:
  long MeasureAt(tavrel::Handle* handle, const TavrelH::TrimAndDarkValues* values, uint16_t T, int G,
                 TavrelH::RawCounts* counts);
  uint16_t FirmwareWord() const;

  // The product that operations open. Initialize replaces it before its own open, and the new
  // value stays even if that open fails.
  uint16_t mProductID = tavrel::kProductH;
  // Starts zeroed; GetDeviceInformation formats both the version and the serial from it.
  tavrel::DEVICE_CONFIG mDeviceConfig{};
};
