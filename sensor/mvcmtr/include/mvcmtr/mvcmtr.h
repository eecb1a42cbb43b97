// mvcmtr: the device library of the older colorimeter generation (USB vendor
// 0x085C, product 0x0500). It owns the one device connection of the process,
// the hardware identity, the calibration coefficients and every conversion
// from detector counts to XYZ and lux.
//
// Every entry point returns 1 for success and 0 for failure; the reason stays
// in the library's error pair (MV_GetDetailedError). State is process-wide
// and unguarded: one caller at a time, on one thread.
#pragma once

#include <cstdint>

// Identity of the opened device, written by a successful MV_Startup.
struct MV_VendorData_S {
  uint16_t softwareVersion;  // version of this library, 0x0207
  uint16_t hardwareWord;     // EEPROM bytes 5-6: version (high byte), flags (low byte)
  uint8_t serial[8];         // EEPROM bytes 8-15, not terminated
};

constexpr uint16_t kMV_SoftwareVersion = 0x0207;
constexpr uint16_t kMV_VendorID = 0x085C;
constexpr uint16_t kMV_ProductID = 0x0500;

// LED modes (MV_SetLED).
constexpr unsigned char MV_LED_OFF = 0;
constexpr unsigned char MV_LED_BREATHE = 1;
constexpr unsigned char MV_LED_ON = 2;

// Error codes of the library's pair. A USB transfer that failed leaves the
// magnitude of the transport's (libusb-style, negative) result in the code,
// with the system-error flag set: a time-out gives 7/1, a stall 9/1.
constexpr int32_t kMV_NoError = 0;
constexpr int32_t kMV_NotStarted = 0x10001;      // also: device not found (transport)
constexpr int32_t kMV_BadArgument = 0x10002;
constexpr int32_t kMV_CountsFailed = 0x10004;    // also: a short light-sensor read
constexpr int32_t kMV_ShortRead = 0x10005;       // an EEPROM chunk came back short
constexpr int32_t kMV_NotSupported = 0x1000A;    // hardware version cannot do this
constexpr int32_t kMV_DeviceNotOpened = 0x17C35;
constexpr int32_t kMV_AlreadyStarted = 0x20001;
constexpr int32_t kMV_NoTable1 = 0x20005;
constexpr int32_t kMV_NoTable2 = 0x20006;
constexpr int32_t kMV_NoQuillMare = 0x20007;
constexpr int32_t kMV_NoTable4 = 0x20008;
constexpr int32_t kMV_BadChecksum = 0x20009;
constexpr int32_t kMV_Saturated = 0x2000A;

// Start-up, state and errors.
unsigned char MV_Startup(MV_VendorData_S* vendorData, unsigned short productID);
unsigned char MV_Shutdown();
unsigned char MV_PowerOnOff(unsigned char port, bool on);
unsigned char MV_ReadEEPROM(unsigned short address, void* byte);
unsigned char MV_SetLED(unsigned char mode, unsigned short rate);
// The code of the last failure; its system-error flag into sysError (when
// not null).
int32_t MV_GetDetailedError(unsigned char* sysError);

// Calibration sets: 1 luminance only, 2 standard, 3-7 display types, 0 = 2.
unsigned char MV_UseCalibration(int type);

// Counts and XYZ. Frames are 1/60 s; XYZ in thousandths of cd/m².
unsigned char MV_GetXYZ(unsigned short frames, long* X, long* Y, long* Z);
unsigned char MV_GetXYZEx(unsigned short frames, long* X, long* Y, long* Z,
                          unsigned char secondLevel);
// Eight counts and eight times (µs) of one measurement; value is frames, or
// microseconds when `microseconds` is non-zero.
unsigned char MV_GetReadings(unsigned int value, unsigned int* counts, unsigned int* times,
                             unsigned char microseconds);
unsigned char MV_GetRawUnfiltered(unsigned short frames, int* raw);
unsigned char MV_GetDetectorCounts(uint16_t p1, uint16_t p2, uint16_t p3,
                                   unsigned int microseconds, unsigned int* counts,
                                   unsigned int* times, unsigned char* status);
// Gain of the four-channel variant: 1, 4, 16 or 64.
unsigned char MV_SetGain(unsigned char gain);

// Ambient light.
unsigned char MV_ReadAmbientLightLevel(unsigned short* lux);
unsigned char MV_WriteAmbientLightControlRegVal(unsigned char value);

// Transport level: no started-state test.
unsigned char MV_ReadEnableReg(unsigned char port, void* buffer, int length);
unsigned char MV_WriteEnableReg(unsigned char port, unsigned char value);
unsigned char MV__ReadEEPROMEx(unsigned short address, int length, void* buffer);
unsigned char MV__ReadEEPROM(unsigned short address, unsigned char* byte);

namespace mvcmtr {
// Waits this long without spinning: sim time under the simulation, a real
// sleep otherwise.
void Sleep(double seconds);
}  // namespace mvcmtr
