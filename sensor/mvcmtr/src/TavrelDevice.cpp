// Access to the older colorimeter over the USB transport: finding and opening
// the device, vendor requests on the default pipe, reads of the bulk IN pipe
// and the EEPROM and register routines built on them.
#include <cstring>
#include <ctime>
#include <vector>

#include "mvcmtr_internal.h"
#include "sim/sim.h"

namespace mvcmtr {

ExercisePB myExercisePB;
int32_t _lastError5_ = 0;
int32_t _sysErr5_ = 0;

namespace {

// A busy interface (held by another program) is tried again this often; each
// retry that finds it busy again is followed by a second's pause.
constexpr int kClaimAttempts = 5;

void ClearTransportError() {
  _lastError5_ = 0;
  _sysErr5_ = 0;
}

unsigned char TransferFailed(int usbResult) {
  myExercisePB.error = SystemStatus(usbResult);
  _lastError5_ = myExercisePB.error;
  _sysErr5_ = 1;
  return 0;
}

// Runs a step that a device held by another program answers with busy: a
// busy one is tried again at once, up to five times, with a pause after
// each retry that finds it still busy.
template <class Step>
int WhileHeld(Step step) {
  int r = step();
  for (int attempt = 0; r == usb::kUsbErrorBusy && attempt < kClaimAttempts; ++attempt) {
    r = step();
    if (r == usb::kUsbErrorBusy) Sleep(1.0);
  }
  return r;
}

int Claim(usb::DeviceHandle* handle, int number) {
  return WhileHeld([&] { return usb::ClaimInterface(handle, number); });
}

// Configures an opened device and claims its vendor interface with the bulk
// IN pipe. Fills the block on success; gives the failing transport result.
int PrepareDevice(usb::DeviceHandle* handle, const usb::DeviceDescriptor& d) {
  ExercisePB& pb = myExercisePB;
  if (d.configurations.empty()) return usb::kUsbErrorNotFound;
  const usb::ConfigurationDescriptor& config = d.configurations[0];
  // Another program's claim makes the configuration busy as well.
  int r = WhileHeld([&] { return usb::SetConfiguration(handle, config.value); });
  if (r < 0) return r;
  pb.configuration = config.value;
  r = usb::kUsbErrorNotFound;
  for (const usb::InterfaceDescriptor& itf : config.interfaces) {
    if (itf.interfaceClass != pb.wantedClass || itf.interfaceSubClass != pb.wantedSubClass) continue;
    r = Claim(handle, itf.number);
    if (r < 0) continue;
    pb.interfaceNumber = itf.number;
    pb.lastEndpoint = static_cast<int>(itf.endpoints.size()) - 1;
    for (const usb::EndpointDescriptor& ep : itf.endpoints) {
      if ((ep.address & usb::kEndpointIn) && (ep.attributes & 3) == usb::kTransferTypeBulk) {
        pb.bulkPipe = ep.address;
        return usb::kUsbSuccess;
      }
    }
    // No bulk IN pipe: this interface is of no use.
    usb::ReleaseInterface(handle, itf.number);
    pb.interfaceNumber = -1;
    pb.lastEndpoint = -1;
    r = usb::kUsbErrorNotFound;
  }
  return r;
}

}  // namespace

void Sleep(double seconds) {
  if (seconds <= 0) return;
  if (sim::Enabled()) {
    sim::Advance(seconds);
    return;
  }
  timespec ts{static_cast<time_t>(seconds),
              static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

float BigEndianFloat(const uint8_t* p) {
  uint32_t bits = BigEndian32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

unsigned char LaunchTavrel(unsigned short productID) {
  ExercisePB& pb = myExercisePB;
  TavrelShutDown();  // one connection per process
  pb = ExercisePB{};
  pb.productID = productID;
  ClearTransportError();

  int r = usb::Init();
  if (r < 0) {
    pb.error = SystemStatus(r);
  } else {
    pb.usbStarted = true;
    std::vector<usb::DeviceDescriptor> devices;
    r = usb::GetDeviceList(&devices);
    int last = usb::kUsbErrorNotFound;
    if (r < 0) last = r;
    for (const usb::DeviceDescriptor& d : devices) {
      if (r < 0) break;
      if (d.vendorId != pb.vendorID || d.productId != pb.productID || d.deviceSubClass != 0) continue;
      usb::DeviceHandle* handle = nullptr;
      int opened = usb::OpenDevice(d, &handle);
      if (opened < 0 || !handle) {
        last = opened < 0 ? opened : usb::kUsbErrorNoDevice;
        continue;
      }
      int prepared = PrepareDevice(handle, d);
      if (prepared == usb::kUsbSuccess) {
        pb.device = handle;
        pb.error = 0;
        return 1;
      }
      last = prepared;
      // A device another program still holds is only let go: a reset would
      // break that program's transfers.
      if (prepared != usb::kUsbErrorBusy) usb::ResetDevice(handle);
      usb::Close(handle);
    }
    pb.error = SystemStatus(last);
  }
  const int32_t error = pb.error;
  TavrelShutDown();
  _lastError5_ = kMV_NotStarted;
  _sysErr5_ = error;
  return 0;
}

unsigned char TavrelShutDown() {
  ExercisePB& pb = myExercisePB;
  if (pb.device) {
    if (pb.interfaceNumber >= 0) usb::ReleaseInterface(pb.device, pb.interfaceNumber);
    usb::ResetDevice(pb.device);
    usb::Close(pb.device);
  }
  pb.device = nullptr;
  pb.interfaceNumber = -1;
  pb.bulkPipe = 0;
  pb.lastEndpoint = -1;
  if (pb.usbStarted) usb::Exit();
  pb.usbStarted = false;
  return 1;
}

unsigned char OpenDevice(unsigned short productID) {
  if (LaunchTavrel(productID)) {
    lastError5 = 0;
    sysError5 = 0;
    return 1;
  }
  return Fail(kMV_DeviceNotOpened);
}

unsigned char CloseDevice() {
  lastError5 = 0;
  sysError5 = 0;
  return TavrelShutDown();
}

void GetLastDriverError5(int32_t* code, int32_t* sysError) {
  *code = _lastError5_;
  *sysError = _sysErr5_;
}

unsigned char FailWithTransportError() {
  GetLastDriverError5(&lastError5, &sysError5);
  return 0;
}

unsigned char SendVendorRequest(int handle, const VendorRequestSetup* setup, int setupLength,
                                void* data, int length, int timeoutMs, int* transferred) {
  ClearTransportError();
  ExercisePB& pb = myExercisePB;
  pb.transferred = 0;
  if (handle != kHandle || !setup || setupLength != sizeof(VendorRequestSetup) || length < 0 ||
      length > 0xFFFF || (length > 0 && !data)) {
    return TransferFailed(usb::kUsbErrorInvalidParam);
  }
  if (!pb.device) return TransferFailed(usb::kUsbErrorNoDevice);
  int r = usb::ControlTransfer(pb.device, RequestType(*setup), setup->request, setup->value,
                               setup->index, static_cast<uint8_t*>(data),
                               static_cast<uint16_t>(length), static_cast<unsigned>(timeoutMs));
  if (r < 0) return TransferFailed(r);
  pb.transferred = r;
  if (transferred) *transferred = r;
  return 1;
}

unsigned char ReadBulkPipe(int handle, void* buffer, int length, int timeoutMs,
                           int* transferred) {
  ClearTransportError();
  ExercisePB& pb = myExercisePB;
  pb.transferred = 0;
  if (handle != kHandle || !buffer || length <= 0) return TransferFailed(usb::kUsbErrorInvalidParam);
  if (!pb.device || !pb.bulkPipe) return TransferFailed(usb::kUsbErrorNoDevice);
  int moved = 0;
  int r = usb::BulkTransfer(pb.device, pb.bulkPipe, static_cast<uint8_t*>(buffer), length, &moved,
                            static_cast<unsigned>(timeoutMs));
  if (r < 0) return TransferFailed(r);
  pb.transferred = moved;
  if (transferred) *transferred = moved;
  return 1;
}

namespace {

unsigned char VendorOut(uint8_t request, uint16_t value, uint16_t index) {
  VendorRequestSetup s{0, 2, 0, 0, request, value, index};
  int moved = 0;
  return SendVendorRequest(kHandle, &s, sizeof s, nullptr, 0, kBaseTimeout, &moved);
}

}  // namespace

unsigned char ReadUINT16(unsigned short address, unsigned short* value) {
  uint8_t hi = 0, lo = 0;
  if (!MV__ReadEEPROM(address, &hi) || !MV__ReadEEPROM(static_cast<unsigned short>(address + 1), &lo)) {
    return FailWithTransportError();
  }
  *value = static_cast<unsigned short>(hi << 8 | lo);
  return 1;
}

unsigned char ReadSerialNumber(unsigned short, uint8_t* buffer) {
  return MV__ReadEEPROMEx(kEESerial, 8, buffer);
}

unsigned char WriteRegister(uint8_t reg, uint8_t value) {
  return VendorOut(kReqWriteRegister, static_cast<uint16_t>(reg << 8 | value), 0);
}

unsigned char SetLED(unsigned char mode, unsigned short rate) { return VendorOut(kReqLED, mode, rate); }

}  // namespace mvcmtr

using namespace mvcmtr;

unsigned char MV__ReadEEPROMEx(unsigned short address, int length, void* buffer) {
  ClearTransportError();
  if (length <= 0 || !buffer) {
    _lastError5_ = kMV_BadArgument;
    return 0;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  unsigned int at = address;
  while (length > 0) {
    const int chunk = length < kChunk ? length : kChunk;
    if (at + static_cast<unsigned>(chunk) > 0x10000) {
      _lastError5_ = kMV_BadArgument;  // past the end of the address space
      return 0;
    }
    VendorRequestSetup s{1, 2, 0, 0, kReqReadEEPROM, static_cast<uint16_t>(at),
                         static_cast<uint16_t>(chunk)};
    int moved = 0;
    if (!SendVendorRequest(kHandle, &s, sizeof s, out, chunk, kBaseTimeout, &moved)) return 0;
    if (moved < chunk) {
      _lastError5_ = kMV_ShortRead;
      return 0;
    }
    at += static_cast<unsigned>(chunk);
    out += chunk;
    length -= chunk;
  }
  return 1;
}

unsigned char MV__ReadEEPROM(unsigned short address, unsigned char* byte) {
  uint8_t four[4];
  if (!byte) {
    ClearTransportError();
    _lastError5_ = kMV_BadArgument;
    return 0;
  }
  if (!MV__ReadEEPROMEx(address, 4, four)) return 0;
  *byte = four[0];
  return 1;
}

unsigned char MV_ReadEnableReg(unsigned char port, void* buffer, int length) {
  if (!buffer || length <= 0) return Fail(kMV_BadArgument);
  VendorRequestSetup s{1, 2, 0, 0, kReqReadEnable, port, 0};
  int moved = 0;
  if (!SendVendorRequest(kHandle, &s, sizeof s, buffer, length, kBaseTimeout, &moved)) {
    return FailWithTransportError();
  }
  if (moved != length) {
    _lastError5_ = kMV_CountsFailed;
    _sysErr5_ = 0;
    return FailWithTransportError();
  }
  return 1;
}

unsigned char MV_WriteEnableReg(unsigned char port, unsigned char value) {
  VendorRequestSetup s{0, 2, 0, 0, kReqWriteEnable, port, value};
  int moved = 0;
  if (!SendVendorRequest(kHandle, &s, sizeof s, nullptr, 0, kBaseTimeout, &moved)) {
    return FailWithTransportError();
  }
  return 1;
}
