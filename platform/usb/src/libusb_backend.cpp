// Real devices through libusb 1.0.
#include <libusb.h>

#include <mutex>
#include <set>

#include "usb/usb.h"

namespace usb {

// Our result codes are libusb's.
static_assert(int{kUsbErrorIo} == int{LIBUSB_ERROR_IO});
// The backend hands libusb's return values on without translating them, and callers compare them
// with Result values. Should a number differ, the build stops here instead of errors being misread
// at run time.
static_assert(int{kUsbErrorInvalidParam} == int{LIBUSB_ERROR_INVALID_PARAM});
static_assert(int{kUsbErrorAccess} == int{LIBUSB_ERROR_ACCESS});
static_assert(int{kUsbErrorNoDevice} == int{LIBUSB_ERROR_NO_DEVICE});
static_assert(int{kUsbErrorNotFound} == int{LIBUSB_ERROR_NOT_FOUND});
static_assert(int{kUsbErrorBusy} == int{LIBUSB_ERROR_BUSY});
static_assert(int{kUsbErrorTimeout} == int{LIBUSB_ERROR_TIMEOUT});
static_assert(int{kUsbErrorOverflow} == int{LIBUSB_ERROR_OVERFLOW});
static_assert(int{kUsbErrorPipe} == int{LIBUSB_ERROR_PIPE});
static_assert(int{kUsbErrorInterrupted} == int{LIBUSB_ERROR_INTERRUPTED});
static_assert(int{kUsbErrorNoMem} == int{LIBUSB_ERROR_NO_MEM});
static_assert(int{kUsbErrorNotSupported} == int{LIBUSB_ERROR_NOT_SUPPORTED});
static_assert(int{kUsbErrorOther} == int{LIBUSB_ERROR_OTHER});


namespace {

// Ties a libusb handle to the type callers hold. Deleting it does not close the device;
// LibusbBackend::Close does that first.
class LibusbHandle : public DeviceHandle {
 public:
  explicit LibusbHandle(libusb_device_handle* h) : handle(h) {}
  libusb_device_handle* handle;
};

// Copies the parsed descriptors, checking every count against its pointer.
DeviceDescriptor Describe(libusb_device* dev, const libusb_device_descriptor& dd) {
  DeviceDescriptor d;
  d.usbVersion = dd.bcdUSB;
  d.deviceClass = dd.bDeviceClass;
  d.deviceSubClass = dd.bDeviceSubClass;
  d.deviceProtocol = dd.bDeviceProtocol;
  d.maxPacketSize0 = dd.bMaxPacketSize0;
  d.vendorId = dd.idVendor;
  d.productId = dd.idProduct;
  d.deviceVersion = dd.bcdDevice;
  // Bus number and address are what OpenDevice later uses to find this device again.
  d.busNumber = libusb_get_bus_number(dev);
  d.address = libusb_get_device_address(dev);
  for (uint8_t c = 0; c < dd.bNumConfigurations; ++c) {
    libusb_config_descriptor* cd = nullptr;
    // A configuration that cannot be read is left out, so the result may hold fewer than
    // bNumConfigurations entries, and an index into it need not be libusb's index.
    if (libusb_get_config_descriptor(dev, c, &cd) != LIBUSB_SUCCESS || !cd) continue;
    ConfigurationDescriptor config;
    config.value = cd->bConfigurationValue;
    config.attributes = cd->bmAttributes;
    config.maxPower = cd->MaxPower;
    for (uint8_t i = 0; cd->interface && i < cd->bNumInterfaces; ++i) {
      const libusb_interface& itf = cd->interface[i];
      // Each alternate setting becomes an entry of its own. An interface with three settings gives
      // three entries with the same number, told apart by alternateSetting.
      for (int a = 0; itf.altsetting && a < itf.num_altsetting; ++a) {
        const libusb_interface_descriptor& id = itf.altsetting[a];
        InterfaceDescriptor out;
        out.number = id.bInterfaceNumber;
        out.alternateSetting = id.bAlternateSetting;
        out.interfaceClass = id.bInterfaceClass;
        out.interfaceSubClass = id.bInterfaceSubClass;
        out.interfaceProtocol = id.bInterfaceProtocol;
        for (uint8_t e = 0; id.endpoint && e < id.bNumEndpoints; ++e) {
          const libusb_endpoint_descriptor& ed = id.endpoint[e];
          out.endpoints.push_back(EndpointDescriptor{ed.bEndpointAddress, ed.bmAttributes,
                                                     ed.wMaxPacketSize, ed.bInterval});
        }
        config.interfaces.push_back(std::move(out));
      }
    }
    // The values were copied into our own vectors, so nothing in config points into the memory
    // freed here.
    libusb_free_config_descriptor(cd);
    d.configurations.push_back(std::move(config));
  }
  return d;
}

// Holds the libusb context, a count of Init calls and the set of open handles. A handle from a
// caller goes through Check before libusb sees it, and enumeration and opening share Walk.
class LibusbBackend : public Backend {
 public:
  ~LibusbBackend() override {
    // Reached with a context when the backend is dropped before the Init calls were balanced by
    // Exit.
    if (context_) libusb_exit(context_);
  }

  int Init() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (users_ == 0) {
      int r = libusb_init(&context_);
      if (r != LIBUSB_SUCCESS) {
        // With the pointer null and the count still 0, Walk reports the missing context and a
        // later Init tries again.
        context_ = nullptr;
        return r;
      }
    }
    ++users_;
    return kUsbSuccess;
  }

  void Exit() override {
    std::lock_guard<std::mutex> lock(mutex_);
    // A surplus Exit is ignored; the count must not go below zero, or the next Init would not
    // bring it to 1.
    if (users_ == 0) return;
    // libusb wants devices closed before its context ends. After Init, open, Exit the count is 0
    // but one handle remains, so the context stays and the later Close ends it.
    if (--users_ == 0 && open_.empty()) {
      libusb_exit(context_);
      context_ = nullptr;
    }
  }

  int GetDeviceList(std::vector<DeviceDescriptor>* out) override {
    return Walk([&](libusb_device* dev, const libusb_device_descriptor& dd) {
      // Entries are appended, so the caller passes an empty vector. Returning false keeps the walk
      // going to the last device.
      out->push_back(Describe(dev, dd));
      return false;
    });
  }

  int OpenDeviceWithVidPid(uint16_t vendorId, uint16_t productId, DeviceHandle** out) override {
    int result = kUsbErrorNotFound;
    int r = Walk([&](libusb_device* dev, const libusb_device_descriptor& dd) {
      if (dd.idVendor != vendorId || dd.idProduct != productId) return false;
      result = OpenOne(dev, out);
      // The walk stops at the first match even if opening it failed: a second device of the same
      // product is not tried, and the caller gets the first one's error.
      return true;
    });
    // A negative r means the walk itself failed. Otherwise result holds the outcome of the open,
    // or its starting value when no device matched.
    return r < 0 ? r : result;
  }

  int OpenDevice(const DeviceDescriptor& device, DeviceHandle** out) override {
    // The description came from an earlier listing, so no match means the device is no longer
    // there, unlike the "not found" of a search by product.
    int result = kUsbErrorNoDevice;
    int r = Walk([&](libusb_device* dev, const libusb_device_descriptor&) {
      if (libusb_get_bus_number(dev) != device.busNumber ||
          libusb_get_device_address(dev) != device.address) {
        return false;
      }
      result = OpenOne(dev, out);
      return true;
    });
    return r < 0 ? r : result;
  }

  int SetConfiguration(DeviceHandle* handle, int configuration) override {
    libusb_device_handle* h = Check(handle);
    return h ? libusb_set_configuration(h, configuration) : kUsbErrorInvalidParam;
  }

  int ClaimInterface(DeviceHandle* handle, int interfaceNumber) override {
    libusb_device_handle* h = Check(handle);
    return h ? libusb_claim_interface(h, interfaceNumber) : kUsbErrorInvalidParam;
  }

  int ReleaseInterface(DeviceHandle* handle, int interfaceNumber) override {
    libusb_device_handle* h = Check(handle);
    return h ? libusb_release_interface(h, interfaceNumber) : kUsbErrorInvalidParam;
  }

  int ControlTransfer(DeviceHandle* handle, const SetupPacket& s, uint8_t* data,
                      unsigned int timeoutMs) override {
    libusb_device_handle* h = Check(handle);
    if (!h) return kUsbErrorInvalidParam;
    int r = libusb_control_transfer(h, s.requestType, s.request, s.value, s.index, data,
                                    s.length, timeoutMs);
    // The count tells callers how much of data to use, so one above the buffer's length becomes an
    // error. Negative codes pass through.
    return r > s.length ? kUsbErrorOverflow : r;
  }

  int BulkTransfer(DeviceHandle* handle, uint8_t endpoint, uint8_t* data, int length,
                   int* transferred, unsigned int timeoutMs) override {
    libusb_device_handle* h = Check(handle);
    if (!h) return kUsbErrorInvalidParam;
    // libusb sets the count only when the transfer was submitted; a failure
    // before that (device gone, bad endpoint) leaves it untouched.
    int got = 0;
    int r = libusb_bulk_transfer(h, endpoint, data, length, &got, timeoutMs);
    if (got < 0 || got > length) {
      if (transferred) *transferred = 0;
      return kUsbErrorOverflow;
    }
    // The count is given along with an error too: if 10 of 64 bytes came before a time-out, the
    // caller gets 10 and kUsbErrorTimeout.
    if (transferred) *transferred = got;
    return r;
  }

  int ResetDevice(DeviceHandle* handle) override {
    libusb_device_handle* h = Check(handle);
    return h ? libusb_reset_device(h) : kUsbErrorInvalidParam;
  }

  void Close(DeviceHandle* handle) override {
    libusb_device_handle* h = Check(handle);
    if (!h) return;
    // The handle is still in open_ while libusb closes it, so an Exit on another thread cannot end
    // the context meanwhile. The lock comes after Check, which takes the same non-recursive mutex.
    libusb_close(h);
    std::lock_guard<std::mutex> lock(mutex_);
    open_.erase(static_cast<LibusbHandle*>(handle));
    delete static_cast<LibusbHandle*>(handle);
    // The last handle closed after the last Exit ends the context that Exit had to leave.
    if (users_ == 0 && open_.empty() && context_) {
      libusb_exit(context_);
      context_ = nullptr;
    }
  }

 private:
  // Calls `visit` for each device until it returns true.
  template <typename Visit>
  int Walk(Visit visit) {
    libusb_context* ctx;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!context_) return kUsbErrorOther;  // Init was not called
      // Only the pointer is fetched under the lock. Holding it during the walk would deadlock,
      // since visit may call OpenOne, which locks the same mutex.
      ctx = context_;
    }
    libusb_device** list = nullptr;
    ssize_t n = libusb_get_device_list(ctx, &list);
    if (n < 0) return static_cast<int>(n);
    for (ssize_t i = 0; i < n && list[i]; ++i) {
      libusb_device_descriptor dd{};
      // A device whose descriptor cannot be read is passed over and does not fail the walk.
      if (libusb_get_device_descriptor(list[i], &dd) != LIBUSB_SUCCESS) continue;
      if (visit(list[i], dd)) break;
    }
    // The 1 also drops the list's reference to each device, so visit must not keep the bare
    // pointer. An opened handle holds its own reference.
    libusb_free_device_list(list, 1);
    return kUsbSuccess;
  }

  int OpenOne(libusb_device* dev, DeviceHandle** out) {
    libusb_device_handle* h = nullptr;
    int r = libusb_open(dev, &h);
    if (r != LIBUSB_SUCCESS) return r;
    auto* handle = new LibusbHandle(h);
    std::lock_guard<std::mutex> lock(mutex_);
    // From here on Check accepts the handle. On failure the caller's pointer is left as it was.
    open_.insert(handle);
    *out = handle;
    return kUsbSuccess;
  }

  libusb_device_handle* Check(DeviceHandle* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The pointer is only compared until it is found in the set, so an unknown or already closed
    // handle is not dereferenced.
    auto it = open_.find(static_cast<LibusbHandle*>(handle));
    return it == open_.end() ? nullptr : (*it)->handle;
  }

  // Guards the members below. Check lets go of it before a transfer starts, so a slow device does
  // not hold up calls on others.
  std::mutex mutex_;
  libusb_context* context_ = nullptr;
  int users_ = 0;
  std::set<LibusbHandle*> open_;
};

}  // namespace

// Making the backend does not start libusb; the first Init does.
std::unique_ptr<Backend> MakeLibusbBackend() { return std::make_unique<LibusbBackend>(); }

std::string LibraryVersion() {
  // Needs no context, so it works before Init, and it reports the library loaded at run time, not
  // the header compiled against.
  const libusb_version* v = libusb_get_version();
  return "libusb " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->micro);
}

}  // namespace usb
