// The older colorimeter's driver over the device library mvcmtr.
#include "CTavrel5.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kTextCalibration = 14;
constexpr int kTextReading = 21;
constexpr int kTextNoSensor = 34;
// Initialize's own code for a device that answers but whose flags byte is not acceptable; the
// library reports no error then.
constexpr long kBadDeviceFlags = 0x1000F;
constexpr const char* kSourceFile = "CTavrel5.cpp";

int32_t DetailedError(unsigned char* sys = nullptr) { return MV_GetDetailedError(sys); }

}  // namespace

CTavrel5::CTavrel5() = default;

CTavrel5::~CTavrel5() {
  // mPresent is set only by a successful Initialize and cleared by Release, so a driver already
  // released is not shut down again here.
  if (mPresent) {
    MV_Shutdown();
    mPresent = 0;
  }
}

// trunc(frame rate x value / divisor + 0.5) as a 16-bit count.
uint16_t CTavrel5::Frames(double value, double divisor) const {
  // For example, a rate of 59.94 with value 50 and divisor 10 gives 299.7, and adding 0.5 before
  // truncating makes that 300 frames.
  const double frames = std::trunc(mFrameRate * value / divisor + 0.5);
  // Written as a negation so that NaN also gives 0.
  if (!(frames > 0)) return 0;
  // Limited first, because converting a double beyond the 16-bit range is undefined.
  return static_cast<uint16_t>(frames >= 65535 ? 65535 : frames);
}

void CTavrel5::ReportReadingError(int line) {
  DisplayStrError(kTextReading, static_cast<unsigned>(DetailedError()), kSourceFile, line, 0, 0);
}

// A failed step of an LED or ambient-light call: "<step> failed err 0x…,
// sysErr …" shown when there is a code.
long CTavrel5::ReportStep(const char* step, int line) {
  // The code is fetched once, so the text shown and the value returned agree.
  unsigned char sys = 0;
  const int32_t code = DetailedError(&sys);
  if (code != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "%s failed err 0x%08X, sysErr %d\n", step,
                  static_cast<unsigned>(code), sys);
    DisplayError(text, static_cast<unsigned>(code), kSourceFile, line, 0, 0);
  }
  return code;
}

long CTavrel5::Release() {
  MV_Shutdown();
  mPresent = 0;
  return 0;
}

long CTavrel5::Initialize(int, int reportErrors) {
  mPresent = 0;
  ReadTestData("CTavrel5");
  long code = 0;
  if (!MV_Startup(&mVendorData, kMV_ProductID)) {
    code = DetailedError();
    // The library may still be started from earlier use; it is shut down and started once more,
    // and only the second result counts.
    if (code == kMV_AlreadyStarted) {
      MV_Shutdown();
      code = MV_Startup(&mVendorData, kMV_ProductID) ? 0 : DetailedError();
    }
  }
  uint8_t flags = 0;
  if (code == 0 && !MV_ReadEEPROM(17, &flags)) code = DetailedError();
  // Bit 0 must be set. 0xFF has it set as well, so that value needs its own test to be refused.
  if (code == 0 && (flags == 0xFF || !(flags & 1))) code = kBadDeviceFlags;
  if (code != 0) {
    // No device stays claimed by a failed start.
    MV_Shutdown();
    if (reportErrors) DisplayStrError(kTextNoSensor, static_cast<unsigned>(code), kSourceFile, __LINE__, 0, 0);
    return code;
  }
  // A calibration that cannot be selected is shown to the user but does not fail the start.
  ResetCalibration(2);
  mPresent = 1;
  return 0;
}

void CTavrel5::ResetCalibration(int calType) {
  mNeedsBlackCalibration = 0;
  mNeedsDetectFrequency = 0;
  if (!MV_UseCalibration(calType)) {
    DisplayStrError(kTextCalibration, static_cast<unsigned>(DetailedError()), kSourceFile, __LINE__, 0, 0);
  }
}

// The tenth taken here and the divisor 10.0 in the other overload together match the 100.0 used
// elsewhere: a sample time of 500 becomes 50, then 5 times the frame rate.
long CTavrel5::ReadXYZ(xyzColor* color, int, int) { return ReadXYZ(mSampleTime / 10, color, 0, 0); }

long CTavrel5::ReadXYZ(int duration, xyzColor* color, int, int) {
  if (!color) return kMV_BadArgument;
  Vomerix::ReadXYZ(color, 0, 0);  // presets 123.0
  long x = 0, y = 0, z = 0;
  // On failure the colour keeps the preset from the base class and AddXYZ is not called.
  if (!MV_GetXYZ(Frames(duration, 10.0), &x, &y, &z)) {
    ReportReadingError(__LINE__);
    return DetailedError();
  }
  // The library's integers are thousandths. Anything below 1 is raised to 1, so no component comes
  // out under 0.001.
  color->X = (x < 1 ? 1 : x) / 1000.0;
  color->Y = (y < 1 ? 1 : y) / 1000.0;
  color->Z = (z < 1 ? 1 : z) / 1000.0;
  AddXYZ(color);
  return 0;
}

long CTavrel5::SetLED(unsigned char mode, unsigned short rate) {
  if (!MV_SetLED(mode, rate)) return ReportStep("MV_SetLED", __LINE__);
  return 0;
}

long CTavrel5::ReadLuminance(double* luminance) {
  if (!luminance) return kMV_BadArgument;
  // A 0 from the base class means it has supplied the value, and the device is not read.
  if (Vomerix::ReadLuminance(luminance) == 0) return 0;
  unsigned int counts[8], times[8];
  if (!MV_GetReadings(Frames(mSampleTime, 100.0), counts, times, 0)) {
    ReportReadingError(__LINE__);
    return DetailedError();
  }
  // Times are in microseconds. With 11 counts in 50000 µs the result is 10 / 0.05 = 200; a zero
  // count or time gives 0 and avoids the division.
  const double seconds = times[0] / 1000000.0;
  *luminance = counts[0] != 0 && times[0] != 0 ? (counts[0] - 1.0) / seconds : 0.0;
  AddLuminance(*luminance);
  return 0;
}

long CTavrel5::GetSensorType() { return kTavrel5USB; }

long CTavrel5::GetVersion_() { return mVendorData.hardwareWord >> 8; }

long CTavrel5::GetParam(CS_Param* param) {
  if (!param) return kMV_BadArgument;
  // Selectors 0 and 1 both give the sample time and 2 the frame rate, from stored values. 3 and 4
  // take a reading from the device, and 3 writes `value` only when that succeeds.
  switch (param->selector) {
    case 0:
    case 1:
      param->value = mSampleTime;
      return 0;
    case 2:
      param->floatValue = mFrameRate;
      return 0;
    case 3: {
      int count = 0;
      const long r = ReadUnfiltered(&count);
      if (r == 0) param->value = count;
      return r;
    }
    case 4:
      return GetReadings(param);
    default:
      return kUnknownSelector;
  }
}

long CTavrel5::SetParam(CS_Param* param) {
  if (!param) return kMV_BadArgument;
  // Only the sample time can be set here; the frame rate of selector 2 is refused like an unknown
  // selector.
  if (param->selector != 0 && param->selector != 1) return kUnknownSelector;
  mSampleTime = param->value;
  return 0;
}

long CTavrel5::GetFlags(int selector, void* value) {
  if (selector != 1 && selector != 2) return -1;
  // Selector 1 reads address 17, the byte Initialize checks, and selector 2 reads address 16.
  if (!MV_ReadEEPROM(selector == 1 ? 17 : 16, value)) {
    DisplayStrError(kTextCalibration, static_cast<unsigned>(DetailedError()), kSourceFile, __LINE__, 0, 0);
    return DetailedError();
  }
  return 0;
}

long CTavrel5::GetDeviceFlags(unsigned long* flags) {
  if (flags) *flags = 0;
  return 0;
}

long CTavrel5::GetDeviceInformation(char* version, char* serial) {
  char text[kSensorTextSize];
  // The high byte comes first in both words: software 0x0105 and hardware 0x0203 read "sw 1.5/hw
  // 0203".
  std::snprintf(text, sizeof text, "sw %d.%d/hw %02X%02X", mVendorData.softwareVersion >> 8,
                mVendorData.softwareVersion & 0xFF, mVendorData.hardwareWord >> 8,
                mVendorData.hardwareWord & 0xFF);
  CopySensorText(version, kSensorTextSize, text);
  std::memset(serial, 0, 9);
  CopySensorText(serial, kSensorTextSize, reinterpret_cast<const char*>(mVendorData.serial),
                 sizeof mVendorData.serial);
  return 0;
}

uint32_t CTavrel5::GetPortType() { return kUsbPortType; }

void CTavrel5::GetPortName(char* name) { WriteUsbPortName(name); }

long CTavrel5::ReadAmbientLight(xyzColor* color) {
  if (!color) return kMV_BadArgument;
  // Cleared first, so a failure at any later step leaves zeros; X and Z stay 0 because only a
  // light level is measured.
  color->X = color->Y = color->Z = 0;
  if (!MV_WriteAmbientLightControlRegVal(3)) return ReportStep("MV_WriteAmbientLightControlRegVal1", __LINE__);
  mvcmtr::Sleep(1.0);  // the converter's first integration
  unsigned short lux = 0;
  // A failed reading ends the call at once; the converter stays powered
  // until the next reading powers it down.
  if (!MV_ReadAmbientLightLevel(&lux)) return ReportStep("MV_ReadAmbientLightLevel", __LINE__);
  // Y is filled in only after the power-down has worked, so a failure here discards the reading.
  if (!MV_WriteAmbientLightControlRegVal(0)) return ReportStep("MV_WriteAmbientLightControlRegVal2", __LINE__);
  color->Y = lux;
  return 0;
}

long CTavrel5::ReadUnfiltered(int* count) {
  if (!count) return kMV_BadArgument;
  int raw = 0;
  if (!MV_GetRawUnfiltered(Frames(mSampleTime, 100.0), &raw)) {
    ReportReadingError(__LINE__);
    return DetailedError();
  }
  *count = raw;
  return 0;
}

long CTavrel5::GetReadings(CS_Param* param) {
  if (!param || !param->data) return kMV_BadArgument;
  auto* block = static_cast<CS_ReadingsBlock*>(param->data);
  // The caller's block supplies the frame count, and the library writes straight into its arrays;
  // the sample time plays no part.
  if (!MV_GetReadings(block->frames, block->counts, block->times, block->microseconds)) {
    ReportReadingError(__LINE__);
    return DetailedError();
  }
  return 0;
}

long CTavrel5::GetXYZEx(CS_Param* param) {
  if (!param || !param->data) return kMV_BadArgument;
  auto* block = static_cast<CS_ColourBlock*>(param->data);
  long x = 0, y = 0, z = 0;
  if (!MV_GetXYZEx(block->frames, &x, &y, &z, block->secondLevel)) {
    ReportReadingError(__LINE__);
    return DetailedError();
  }
  // Scaled from thousandths as in ReadXYZ, but with no lower limit and no call to AddXYZ, so zero
  // or negative values reach the caller. A failed reading leaves the block's colour as it was.
  block->X = static_cast<float>(x / 1000.0);
  block->Y = static_cast<float>(y / 1000.0);
  block->Z = static_cast<float>(z / 1000.0);
  return 0;
}
