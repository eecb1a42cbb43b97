// USB transport: the operations the colorimeter drivers use, with the result
// codes of libusb 1.0 (0 or a positive count for success, a negative code for
// failure).
//
// Two backends stand behind these calls: libusb (real devices) and a virtual
// bus on which the devices of platform/sim answer (chosen when
// TAVREL_SIMULATION names a description file). Callers never see which.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace usb {

// The USB library of the real backend and its version ("libusb 1.0.26"), as
// an about window lists it.
std::string LibraryVersion();

// Result codes, with the values libusb gives them.
enum Result : int {
  kUsbSuccess = 0,
  kUsbErrorIo = -1,
  kUsbErrorInvalidParam = -2,
  kUsbErrorAccess = -3,
  kUsbErrorNoDevice = -4,
  kUsbErrorNotFound = -5,
  kUsbErrorBusy = -6,
  kUsbErrorTimeout = -7,
  kUsbErrorOverflow = -8,
  kUsbErrorPipe = -9,
  kUsbErrorInterrupted = -10,
  kUsbErrorNoMem = -11,
  kUsbErrorNotSupported = -12,
  kUsbErrorOther = -99,
};

// The name of a result code, e.g. "LIBUSB_ERROR_TIMEOUT".
const char* ErrorName(int result);

// Endpoint address bit 7: 1 = IN (device to host).
constexpr uint8_t kEndpointIn = 0x80;
constexpr uint8_t kTransferTypeControl = 0, kTransferTypeIsochronous = 1,
                  kTransferTypeBulk = 2, kTransferTypeInterrupt = 3;

struct EndpointDescriptor {
  uint8_t address = 0;     // bEndpointAddress
  uint8_t attributes = 0;  // bmAttributes; low two bits are the transfer type
  uint16_t maxPacketSize = 64;
  uint8_t interval = 0;
};

struct InterfaceDescriptor {
  uint8_t number = 0;  // bInterfaceNumber
  uint8_t alternateSetting = 0;
  uint8_t interfaceClass = 0;
  uint8_t interfaceSubClass = 0;
  uint8_t interfaceProtocol = 0;
  std::vector<EndpointDescriptor> endpoints;
};

struct ConfigurationDescriptor {
  uint8_t value = 1;  // bConfigurationValue
  uint8_t attributes = 0x80;
  uint8_t maxPower = 50;  // units of 2 mA
  std::vector<InterfaceDescriptor> interfaces;
};

struct DeviceDescriptor {
  uint16_t usbVersion = 0x0200;  // bcdUSB
  uint8_t deviceClass = 0;
  uint8_t deviceSubClass = 0;
  uint8_t deviceProtocol = 0;
  uint8_t maxPacketSize0 = 64;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t deviceVersion = 0x0100;  // bcdDevice
  uint8_t busNumber = 0;
  uint8_t address = 0;
  std::vector<ConfigurationDescriptor> configurations;
};

// The 8-byte setup packet of a control transfer, in host order.
struct SetupPacket {
  uint8_t requestType = 0;  // bmRequestType; bit 7 set = device to host
  uint8_t request = 0;
  uint16_t value = 0;
  uint16_t index = 0;
  uint16_t length = 0;
};

// An open device. Obtained from OpenDeviceWithVidPid or OpenDevice, given back
// with Close.
class DeviceHandle {
 public:
  virtual ~DeviceHandle() = default;
};

// --- the transport -------------------------------------------------------------

// Starts and ends one use of the transport (reference counted, like
// libusb_init / libusb_exit on the default context).
int Init();
void Exit();

// Every device on the bus with its descriptors.
int GetDeviceList(std::vector<DeviceDescriptor>* out);

// Opens the first device with this vendor and product id. kUsbErrorNotFound
// when there is none.
int OpenDeviceWithVidPid(uint16_t vendorId, uint16_t productId, DeviceHandle** out);
// Opens a device found by GetDeviceList (matched by bus number and address).
int OpenDevice(const DeviceDescriptor& device, DeviceHandle** out);

// The device rule installed with the suite (below lib/udev/rules.d) that lets
// the desktop's user open the colorimeters.
constexpr char kColorimeterRuleFile[] = "70-tavrel-colorimeters.rules";

// Why the last open on this thread failed ("cannot open the USB device
// 085C:0A00 ..."); empty after an open that succeeded. A permission error
// names the device rule; it is also written to stderr, once per product.
std::string LastOpenError();

int SetConfiguration(DeviceHandle* handle, int configuration);
int ClaimInterface(DeviceHandle* handle, int interfaceNumber);
int ReleaseInterface(DeviceHandle* handle, int interfaceNumber);

// A control transfer. `data` holds setup.length bytes (filled for IN
// requests). Gives the number of bytes moved, or a negative code.
int ControlTransfer(DeviceHandle* handle, const SetupPacket& setup, uint8_t* data,
                    unsigned int timeoutMs);
// The same with the setup fields spelled out, as libusb_control_transfer.
inline int ControlTransfer(DeviceHandle* handle, uint8_t requestType, uint8_t request,
                           uint16_t value, uint16_t index, uint8_t* data, uint16_t length,
                           unsigned int timeoutMs) {
  return ControlTransfer(handle, SetupPacket{requestType, request, value, index, length},
                         data, timeoutMs);
}

// A bulk transfer on `endpoint` (bit 7 set: IN). `*transferred` gets the bytes
// moved (also on a time-out). Gives 0 or a negative code.
int BulkTransfer(DeviceHandle* handle, uint8_t endpoint, uint8_t* data, int length,
                 int* transferred, unsigned int timeoutMs);

int ResetDevice(DeviceHandle* handle);
void Close(DeviceHandle* handle);

// --- backends --------------------------------------------------------------------

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int Init() = 0;
  virtual void Exit() = 0;
  virtual int GetDeviceList(std::vector<DeviceDescriptor>* out) = 0;
  virtual int OpenDeviceWithVidPid(uint16_t vendorId, uint16_t productId,
                                   DeviceHandle** out) = 0;
  virtual int OpenDevice(const DeviceDescriptor& device, DeviceHandle** out) = 0;
  virtual int SetConfiguration(DeviceHandle* handle, int configuration) = 0;
  virtual int ClaimInterface(DeviceHandle* handle, int interfaceNumber) = 0;
  virtual int ReleaseInterface(DeviceHandle* handle, int interfaceNumber) = 0;
  virtual int ControlTransfer(DeviceHandle* handle, const SetupPacket& setup,
                              uint8_t* data, unsigned int timeoutMs) = 0;
  virtual int BulkTransfer(DeviceHandle* handle, uint8_t endpoint, uint8_t* data,
                           int length, int* transferred, unsigned int timeoutMs) = 0;
  virtual int ResetDevice(DeviceHandle* handle) = 0;
  virtual void Close(DeviceHandle* handle) = 0;
};

// The backend in use: chosen on first use (the virtual bus when a sim
// description is set, else libusb).
Backend& CurrentBackend();
// Tests replace the backend; nullptr returns to automatic choice.
void SetBackendForTesting(std::unique_ptr<Backend> backend);

std::unique_ptr<Backend> MakeLibusbBackend();
std::unique_ptr<Backend> MakeVirtualBackend();

}  // namespace usb
