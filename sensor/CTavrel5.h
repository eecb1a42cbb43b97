// Driver of the older colorimeter generation. Every operation goes through
// the device library mvcmtr, which owns the one device connection of the
// process; the driver keeps the device's identity, the sample time and the
// frame rate, turns durations into frames and scales the library's results.
#pragma once

#include <cstdint>

#include "Vomerix.h"
#include "mvcmtr/mvcmtr.h"

// The readings block of GetReadings (GetParam selector 4).
struct CS_ReadingsBlock {
  uint32_t frames;  // or an integration time in µs when `microseconds`
  uint32_t counts[8];
  uint32_t times[8];  // µs
  uint8_t microseconds;
};

// The colour block of GetXYZEx.
struct CS_ColourBlock {
  uint16_t frames;
  float X, Y, Z;
  uint8_t secondLevel;
};

class CTavrel5 : public Vomerix {
 public:
  CTavrel5();
  ~CTavrel5() override;

  long Release() override;
  long Initialize(int tavrelVersion, int reportErrors) override;
  void ResetCalibration(int calType) override;
  long ReadXYZ(xyzColor* color, int display, int darkCounts) override;
  long SetLED(unsigned char mode, unsigned short rate) override;
  long ReadXYZ(int duration, xyzColor* color, int display, int darkCounts) override;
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

  virtual long ReadUnfiltered(int* count);
  virtual long GetReadings(CS_Param* param);
  virtual long GetXYZEx(CS_Param* param);

  // Result of GetParam and SetParam for a selector they do not know.
  static constexpr long kUnknownSelector = kSensorNotSupported;

 private:
  uint16_t Frames(double value, double divisor) const;
  void ReportReadingError(int line);
  long ReportStep(const char* step, int line);

  MV_VendorData_S mVendorData{};
  float mFrameRate = 60.0f;
  int32_t mSampleTime = 500;
};
