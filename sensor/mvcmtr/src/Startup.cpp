// The library's process-wide state: start-up by hardware version, shut-down,
// the error pair and the small entry points that are not measurement.
#include <cstring>

#include "mvcmtr_internal.h"

namespace mvcmtr {

bool gInitialized = false;
uint8_t gHW_Version5 = 0;
uint8_t gHW_Flags5 = 0;
int32_t lastError5 = 0;
int32_t sysError5 = 0;
int32_t devHandle = 0;

namespace {

enum class PowerStep { kDone, kReadFailed, kWriteFailed };

// Sets (on) or clears bit 0 of the port's byte of the enable register: one
// read of the register block, one write of that byte. The port is already
// checked and taken to its register index (0xFF, or 0 to 6).
PowerStep SetPower(unsigned char port, bool on) {
  const int index = port == 0xFF ? 0 : port;
  uint8_t block[8];
  if (!MV_ReadEnableReg(port, block, sizeof block)) return PowerStep::kReadFailed;
  const uint8_t value = on ? static_cast<uint8_t>(block[index] | 1) : static_cast<uint8_t>(block[index] & ~1);
  return MV_WriteEnableReg(port, value) ? PowerStep::kDone : PowerStep::kWriteFailed;
}

// A failed start-up step: the transport's reason when it has one, else the
// one the step left in the library's pair; the device is closed again.
unsigned char AbandonStartup() {
  if (_lastError5_ != 0) GetLastDriverError5(&lastError5, &sysError5);
  const int32_t code = lastError5, sys = sysError5;
  TavrelShutDown();
  gInitialized = false;
  devHandle = 0;
  return Fail(code, sys);
}

}  // namespace
}  // namespace mvcmtr

using namespace mvcmtr;

unsigned char MV_Startup(MV_VendorData_S* vendorData, unsigned short productID) {
  if (!vendorData) return Fail(kMV_BadArgument);
  if (gInitialized) return Fail(kMV_AlreadyStarted);
  if (!OpenDevice(productID)) return 0;

  unsigned short word = 0;
  if (!ReadUINT16(kEEHardwareWord, &word)) return AbandonStartup();
  gHW_Version5 = static_cast<uint8_t>(word >> 8);
  gHW_Flags5 = static_cast<uint8_t>(word);
  if (gHW_Version5 < 4 || gHW_Version5 > 10) {
    _lastError5_ = 0;
    Fail(kMV_NotSupported);
    return AbandonStartup();
  }
  uint8_t serial[8];
  if (!ReadSerialNumber(gHW_Version5, serial)) return AbandonStartup();

  gInitialized = true;
  devHandle = kHandle;
  if (gHW_Version5 == 5 && !MV_SetGain(BREVANE_GAIN)) return AbandonStartup();
  // Power on: a register that cannot be read fails the start-up; the write's
  // outcome is not the start-up's.
  if (gHW_Version5 == 9 && SetPower(0xFF, true) == PowerStep::kReadFailed) return AbandonStartup();
  if ((gHW_Version5 == 7 || gHW_Version5 == 10) && !MV_UseCalibration(2)) return AbandonStartup();

  vendorData->softwareVersion = kMV_SoftwareVersion;
  vendorData->hardwareWord = word;
  std::memcpy(vendorData->serial, serial, sizeof serial);

  // A checksum failure leaves the library started: the caller decides.
  lastError5 = 0;
  sysError5 = 0;
  return ValidateChecksum(0, gHW_Version5, word);
}

unsigned char MV_Shutdown() {
  if (gInitialized && gHW_Version5 == 9) MV_PowerOnOff(0xFF, false);
  CloseDevice();
  gInitialized = false;
  devHandle = 0;
  return 1;
}

unsigned char MV_PowerOnOff(unsigned char port, bool on) {
  if (port != 0xFF && port > 7) return Fail(kMV_BadArgument);
  if (port >= 1 && port <= 7) port = static_cast<unsigned char>(port - 1);
  return SetPower(port, on) == PowerStep::kDone ? 1 : 0;
}

unsigned char MV_ReadEEPROM(unsigned short address, void* byte) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  if (!byte) return Fail(kMV_BadArgument);
  if (!MV__ReadEEPROM(address, static_cast<unsigned char*>(byte))) return FailWithTransportError();
  return 1;
}

unsigned char MV_SetLED(unsigned char mode, unsigned short rate) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  if (!SetLED(mode, rate)) return FailWithTransportError();
  return 1;
}

int32_t MV_GetDetailedError(unsigned char* sysError) {
  if (sysError) *sysError = static_cast<unsigned char>(sysError5);
  return lastError5;
}
