// The front end of the USB transport: backend choice and argument checks.
#include "usb/usb.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "sim/sim.h"

namespace usb {
namespace {

// The mutex covers choosing and replacing the backend, not the calls made on it.
struct State {
  std::mutex mutex;
  std::unique_ptr<Backend> backend;
};

State& S() {
  // Being never deleted, it can still be used by destructors of static objects when the process
  // ends.
  static State* state = new State;  // lives for the whole process
  return *state;
}

// One text per thread: LastOpenError must be called on the thread that tried to open, and a
// failure elsewhere does not overwrite it.
thread_local std::string lastOpenError;

// Records why an open failed. Without access the cause is nearly always a
// missing device rule: the message says which one, and goes to stderr once per
// product so that a user running from a terminal sees it.
int NoteOpen(int result, uint16_t vendorId, uint16_t productId, const DeviceDescriptor* where) {
  if (result >= 0) {
    lastOpenError.clear();
    return result;
  }
  char device[64];
  std::snprintf(device, sizeof device, "%04X:%04X", vendorId, productId);
  std::string text = std::string("cannot open the USB device ") + device;
  // Only OpenDevice knows the place on the bus; a search by product passes nullptr.
  if (where)
    text += " (bus " + std::to_string(where->busNumber) + ", device " + std::to_string(where->address) + ")";
  text += std::string(": ") + ErrorName(result);
  if (result == kUsbErrorAccess) {
    text += std::string(" (permission denied). The device rule ") + kColorimeterRuleFile +
            ", installed with the suite into lib/udev/rules.d, gives the desktop's user access: "
            "install it where udev reads it (see the README) and plug the colorimeter in again";
    static std::mutex mutex;
    static std::set<std::pair<uint16_t, uint16_t>> told;
    std::lock_guard<std::mutex> lock(mutex);
    // insert reports true only for a new pair, so a program that retries in a loop prints once.
    // Two devices of one product share that one message.
    if (told.insert({vendorId, productId}).second) std::fprintf(stderr, "%s\n", text.c_str());
  }
  // The text is kept for the caller whether or not it was printed.
  lastOpenError = text;
  return result;
}

}  // namespace

const char* ErrorName(int result) {
  // Transfers return byte counts, so 64 is a success as much as 0. Negative codes outside the
  // list, such as -50, share the name of kUsbErrorOther.
  if (result >= 0) return "LIBUSB_SUCCESS";
  switch (result) {
    case kUsbErrorIo: return "LIBUSB_ERROR_IO";
    case kUsbErrorInvalidParam: return "LIBUSB_ERROR_INVALID_PARAM";
    case kUsbErrorAccess: return "LIBUSB_ERROR_ACCESS";
    case kUsbErrorNoDevice: return "LIBUSB_ERROR_NO_DEVICE";
    case kUsbErrorNotFound: return "LIBUSB_ERROR_NOT_FOUND";
    case kUsbErrorBusy: return "LIBUSB_ERROR_BUSY";
    case kUsbErrorTimeout: return "LIBUSB_ERROR_TIMEOUT";
    case kUsbErrorOverflow: return "LIBUSB_ERROR_OVERFLOW";
    case kUsbErrorPipe: return "LIBUSB_ERROR_PIPE";
    case kUsbErrorInterrupted: return "LIBUSB_ERROR_INTERRUPTED";
    case kUsbErrorNoMem: return "LIBUSB_ERROR_NO_MEM";
    case kUsbErrorNotSupported: return "LIBUSB_ERROR_NOT_SUPPORTED";
    default: return "LIBUSB_ERROR_OTHER";
  }
}

Backend& CurrentBackend() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Creating it under the lock gives threads that arrive together the same backend. The choice
  // then stays, whatever sim::Enabled would say later.
  if (!s.backend) s.backend = sim::Enabled() ? MakeVirtualBackend() : MakeLibusbBackend();
  return *s.backend;
}

void SetBackendForTesting(std::unique_ptr<Backend> backend) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // This destroys the previous backend, so no call may be running in it and its handles must not
  // be used afterwards. After nullptr the next CurrentBackend chooses anew.
  s.backend = std::move(backend);
}

int Init() { return CurrentBackend().Init(); }
void Exit() { CurrentBackend().Exit(); }

int GetDeviceList(std::vector<DeviceDescriptor>* out) {
  if (!out) return kUsbErrorInvalidParam;
  // Backends append to the list, so devices of an earlier call have to go first.
  out->clear();
  return CurrentBackend().GetDeviceList(out);
}

int OpenDeviceWithVidPid(uint16_t vendorId, uint16_t productId, DeviceHandle** out) {
  if (!out) return kUsbErrorInvalidParam;
  *out = nullptr;
  // The output was set to null before, so after a failed open the caller holds no old handle.
  return NoteOpen(CurrentBackend().OpenDeviceWithVidPid(vendorId, productId, out), vendorId, productId,
                  nullptr);
}

std::string LastOpenError() { return lastOpenError; }

int OpenDevice(const DeviceDescriptor& device, DeviceHandle** out) {
  if (!out) return kUsbErrorInvalidParam;
  *out = nullptr;
  // With bus and address in the message, two devices of the same product can be told apart.
  return NoteOpen(CurrentBackend().OpenDevice(device, out), device.vendorId, device.productId, &device);
}

int SetConfiguration(DeviceHandle* handle, int configuration) {
  // The number is not checked for its sign, as it is for interfaces: libusb takes -1 to mean
  // "unconfigured".
  if (!handle) return kUsbErrorInvalidParam;
  return CurrentBackend().SetConfiguration(handle, configuration);
}

int ClaimInterface(DeviceHandle* handle, int interfaceNumber) {
  if (!handle || interfaceNumber < 0) return kUsbErrorInvalidParam;
  return CurrentBackend().ClaimInterface(handle, interfaceNumber);
}

int ReleaseInterface(DeviceHandle* handle, int interfaceNumber) {
  if (!handle || interfaceNumber < 0) return kUsbErrorInvalidParam;
  return CurrentBackend().ReleaseInterface(handle, interfaceNumber);
}

int ControlTransfer(DeviceHandle* handle, const SetupPacket& setup, uint8_t* data,
                    unsigned int timeoutMs) {
  // A request without a data stage has length 0 and may pass a null buffer.
  if (!handle || (setup.length > 0 && !data)) return kUsbErrorInvalidParam;
  return CurrentBackend().ControlTransfer(handle, setup, data, timeoutMs);
}

int BulkTransfer(DeviceHandle* handle, uint8_t endpoint, uint8_t* data, int length,
                 int* transferred, unsigned int timeoutMs) {
  int ignored = 0;
  // Backends may write through the pointer without testing it, and the virtual one also reads it
  // for its trace. Zeroing it before the checks makes a refused call report 0 bytes.
  if (!transferred) transferred = &ignored;
  *transferred = 0;
  if (!handle || length < 0 || (length > 0 && !data)) return kUsbErrorInvalidParam;
  return CurrentBackend().BulkTransfer(handle, endpoint, data, length, transferred, timeoutMs);
}

int ResetDevice(DeviceHandle* handle) {
  if (!handle) return kUsbErrorInvalidParam;
  return CurrentBackend().ResetDevice(handle);
}

void Close(DeviceHandle* handle) {
  // Closing null does nothing, so cleanup code can call it after a failed open.
  if (handle) CurrentBackend().Close(handle);
}

}  // namespace usb
