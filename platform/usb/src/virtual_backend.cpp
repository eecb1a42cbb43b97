// The virtual bus: the devices of platform/sim answer. Every transfer can be
// appended to the trace file named in the description.
#include <cstdio>
#include <mutex>
#include <set>

#include "sim/usb_device.h"
#include "usb/usb.h"

namespace usb {
namespace {

// Shares ownership of the simulated device, so the device lives at least as long as a handle to
// it.
class VirtualHandle : public DeviceHandle {
 public:
  explicit VirtualHandle(std::shared_ptr<sim::UsbDevice> d) : device(std::move(d)) {}
  std::shared_ptr<sim::UsbDevice> device;
};

std::string Hex(const uint8_t* data, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(n * 2);
  // High half first, two digits a byte without separators: 0x5A gives "5A". With n of 0 the
  // pointer is not read, so it may be null.
  for (size_t i = 0; i < n; ++i) {
    s.push_back(kDigits[data[i] >> 4]);
    s.push_back(kDigits[data[i] & 15]);
  }
  return s;
}

std::string ResultText(int result) {
  // Gives, for example, "-7 LIBUSB_ERROR_TIMEOUT", or "18 LIBUSB_SUCCESS" for a count of bytes.
  return std::to_string(result) + " " + ErrorName(result);
}

// Answers the same calls as the libusb backend from simulated devices, with the same codes for an
// unknown handle or a device that is not found. The transfer calls also write a trace line once
// the device has answered.
class VirtualBackend : public Backend {
 public:
  // There is no context to start or end, so calls are not counted, and listing and opening work
  // without Init.
  int Init() override { return kUsbSuccess; }
  void Exit() override {}

  int GetDeviceList(std::vector<DeviceDescriptor>* out) override {
    for (const auto& d : sim::ConnectedUsbDevices()) out->push_back(d->descriptor());
    return kUsbSuccess;
  }

  int OpenDeviceWithVidPid(uint16_t vendorId, uint16_t productId, DeviceHandle** out) override {
    for (const auto& d : sim::ConnectedUsbDevices()) {
      if (d->descriptor().vendorId == vendorId && d->descriptor().productId == productId) {
        return Open(d, out);
      }
    }
    return kUsbErrorNotFound;
  }

  int OpenDevice(const DeviceDescriptor& device, DeviceHandle** out) override {
    for (const auto& d : sim::ConnectedUsbDevices()) {
      if (d->descriptor().busNumber == device.busNumber &&
          d->descriptor().address == device.address) {
        return Open(d, out);
      }
    }
    return kUsbErrorNoDevice;
  }

  int SetConfiguration(DeviceHandle* handle, int configuration) override {
    VirtualHandle* h = Check(handle);
    return h ? h->device->SetConfiguration(configuration) : kUsbErrorInvalidParam;
  }

  int ClaimInterface(DeviceHandle* handle, int interfaceNumber) override {
    VirtualHandle* h = Check(handle);
    // The handle goes along with the interface number, and Close passes the same pointer to
    // ReleaseAll to give back what it claimed.
    return h ? h->device->Claim(interfaceNumber, h) : kUsbErrorInvalidParam;
  }

  int ReleaseInterface(DeviceHandle* handle, int interfaceNumber) override {
    VirtualHandle* h = Check(handle);
    return h ? h->device->Release(interfaceNumber, h) : kUsbErrorInvalidParam;
  }

  int ControlTransfer(DeviceHandle* handle, const SetupPacket& setup, uint8_t* data,
                      unsigned int timeoutMs) override {
    VirtualHandle* h = Check(handle);
    if (!h) return kUsbErrorInvalidParam;
    const bool in = (setup.requestType & kEndpointIn) != 0;
    // Outgoing bytes are noted before the device runs, because it gets the buffer as writable
    // memory. For an IN request the buffer holds no answer yet.
    std::string sent = in ? "" : Hex(data, setup.length);
    int r = h->device->Control(setup, data, timeoutMs);
    // Lays the fields out as they travel on the bus, low byte first: a value of 0x0102 becomes 02
    // 01.
    const uint8_t packet[8] = {setup.requestType,
                               setup.request,
                               static_cast<uint8_t>(setup.value),
                               static_cast<uint8_t>(setup.value >> 8),
                               static_cast<uint8_t>(setup.index),
                               static_cast<uint8_t>(setup.index >> 8),
                               static_cast<uint8_t>(setup.length),
                               static_cast<uint8_t>(setup.length >> 8)};
    // An IN trace shows just the bytes received, and none after an error. An OUT trace shows what
    // was offered even if the device refused it.
    std::string moved = in ? (r > 0 ? Hex(data, static_cast<size_t>(r)) : "") : sent;
    sim::AppendUsbTrace(std::string("control ") + (in ? "in" : "out") +
                        " setup=" + Hex(packet, 8) + " data=" + moved +
                        " result=" + ResultText(r));
    return r;
  }

  int BulkTransfer(DeviceHandle* handle, uint8_t endpoint, uint8_t* data, int length,
                   int* transferred, unsigned int timeoutMs) override {
    VirtualHandle* h = Check(handle);
    if (!h) return kUsbErrorInvalidParam;
    const bool in = (endpoint & kEndpointIn) != 0;
    // BulkOut takes no time limit, so timeoutMs matters only for reading.
    int r = in ? h->device->BulkIn(endpoint, data, length, transferred, timeoutMs)
               : h->device->BulkOut(endpoint, data, length, transferred);
    char ep[8];
    std::snprintf(ep, sizeof ep, "%02X", endpoint);
    // Logs as many bytes as were moved, not the length asked for. The count is read without a test
    // because the front end in usb.cpp passes a valid pointer that starts at 0.
    sim::AppendUsbTrace(std::string("bulk ") + (in ? "in" : "out") + " endpoint=" + ep +
                        " data=" + Hex(data, static_cast<size_t>(*transferred)) +
                        " result=" + ResultText(r) +
                        " transferred=" + std::to_string(*transferred));
    return r;
  }

  int ResetDevice(DeviceHandle* handle) override {
    VirtualHandle* h = Check(handle);
    return h ? h->device->Reset() : kUsbErrorInvalidParam;
  }

  void Close(DeviceHandle* handle) override {
    VirtualHandle* h = Check(handle);
    if (!h) return;
    // The claims go back while the handle still exists; after the delete its address could belong
    // to a new handle.
    h->device->ReleaseAll(h);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_.erase(h);
    }
    delete h;
  }

 private:
  // Does not look at handles already open, so one device can be opened twice, each time with a
  // separate handle.
  int Open(const std::shared_ptr<sim::UsbDevice>& d, DeviceHandle** out) {
    auto* h = new VirtualHandle(d);
    std::lock_guard<std::mutex> lock(mutex_);
    open_.insert(h);
    *out = h;
    return kUsbSuccess;
  }

  // A handle this backend gave out and that is still open, else nullptr.
  VirtualHandle* Check(DeviceHandle* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The set is searched by address alone, so a closed handle or one from another backend is
    // refused without being read.
    auto it = open_.find(static_cast<VirtualHandle*>(handle));
    return it == open_.end() ? nullptr : *it;
  }

  // Guards the set only and is not held while a device answers, so a simulated device can get
  // calls from several threads at once.
  std::mutex mutex_;
  std::set<VirtualHandle*> open_;
};

}  // namespace

std::unique_ptr<Backend> MakeVirtualBackend() { return std::make_unique<VirtualBackend>(); }

}  // namespace usb
