// Virtual USB devices: the base class that the virtual colorimeters build on,
// the virtual bus the USB transport's virtual backend talks to, fault
// injection and the per-kind colorimeter factories.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/description.h"
#include "sim/json_reader.h"
#include "usb/usb.h"

namespace sim {

// Faults a test can inject into the replies of a device.
enum class UsbFault {
  kNone,
  kNoReply,      // the reply never comes: the transfer times out
  kShortReply,   // the reply lacks its last byte
  kWrongStatus,  // bulk: the status byte is wrong; control: the request stalls
  kBadChecksum,  // the reply's checksum byte is wrong
  kDisconnect,   // the device leaves the bus instead of replying
};
const char* UsbFaultName(UsbFault fault);

class UsbDevice {
 public:
  explicit UsbDevice(usb::DeviceDescriptor descriptor);
  virtual ~UsbDevice() = default;
  UsbDevice(const UsbDevice&) = delete;
  UsbDevice& operator=(const UsbDevice&) = delete;

  const usb::DeviceDescriptor& descriptor() const { return descriptor_; }

  // --- what a device implements ---------------------------------------------------

  // A control request. IN requests (bit 7 of requestType) put their data
  // stage into `data` (the host asked for setup.length bytes; more is an
  // overflow); OUT requests find the host's bytes there. Returns kUsbSuccess
  // or a negative code (kUsbErrorPipe stalls). Default: stall.
  virtual int OnControl(const usb::SetupPacket& setup, std::vector<uint8_t>& data);
  // Bytes the host wrote to an OUT endpoint. A device answers by QueueIn.
  // Default: accepted and ignored.
  virtual int OnBulkOut(uint8_t endpoint, const std::vector<uint8_t>& data);
  virtual void OnReset() {}

  // Where the fault injection puts its damage. Defaults: the status byte is
  // at StatusOffset() (2 unless set) and becomes 0xFF (or 0x01 when it is
  // 0xFF); the checksum is the last byte, which is increased by one.
  virtual void CorruptStatus(std::vector<uint8_t>& reply);
  virtual void CorruptChecksum(std::vector<uint8_t>& reply);
  void SetStatusOffset(size_t offset) { statusOffset_ = offset; }
  size_t StatusOffset() const { return statusOffset_; }

  // --- for devices ------------------------------------------------------------------

  // Queues a reply on an IN endpoint; it becomes readable `delaySeconds` of
  // sim time after the read starts waiting for it.
  void QueueIn(uint8_t endpoint, std::vector<uint8_t> bytes, double delaySeconds = 0);
  void ClearQueues();

  // --- for tests ------------------------------------------------------------------------

  // The next `count` replies, after `after` good ones, get the fault. A reply
  // is a bulk IN transfer or a control transfer.
  void InjectFault(UsbFault fault, int count = 1, int after = 0);
  void ClearFaults();
  bool connected() const;
  void Disconnect();
  // Connected again (PlugUsbDevice does it): faults and claims start afresh.
  void Reconnect();

  // --- for the virtual bus (the USB transport's virtual backend) ---------------------

  // Results as the transport gives them. Time-outs cost sim time.
  int Control(const usb::SetupPacket& setup, uint8_t* data, unsigned int timeoutMs);
  int BulkIn(uint8_t endpoint, uint8_t* data, int length, int* transferred,
             unsigned int timeoutMs);
  int BulkOut(uint8_t endpoint, const uint8_t* data, int length, int* transferred);
  int Claim(int interfaceNumber, const void* owner);
  int Release(int interfaceNumber, const void* owner);
  void ReleaseAll(const void* owner);
  int SetConfiguration(int configuration);
  int Reset();
  bool HasInterface(int interfaceNumber) const;
  bool HasEndpoint(uint8_t address) const;
  void SetBusAddress(uint8_t bus, uint8_t address);
  // The device of the described colorimeter of this place ("colorimeters[0]"):
  // it is on the bus only while the world has it plugged in.
  void SetDescribedPlace(const std::string& place);

 private:
  struct Pending {
    std::vector<uint8_t> bytes;
    double delay = 0;
  };
  UsbFault NextFault();
  // Connected, and plugged in when it is a described colorimeter.
  bool Present();

  usb::DeviceDescriptor descriptor_;
  size_t statusOffset_ = 2;
  mutable std::recursive_mutex mutex_;
  std::map<uint8_t, std::deque<Pending>> in_;
  std::deque<UsbFault> plan_;
  std::map<int, const void*> claims_;
  int configuration_ = 0;
  bool connected_ = true;
  std::string place_;
  bool pulled_ = false;
};

// --- the virtual bus -------------------------------------------------------------------

// Puts a device on the bus (bus 1, the next free address); a device that was
// unplugged is connected again, as a cable plugged in again.
void PlugUsbDevice(std::shared_ptr<UsbDevice> device);
void UnplugUsbDevice(const std::shared_ptr<UsbDevice>& device);
// The devices on the bus that are still connected. The first call creates the
// colorimeters of the active description; a fault in them stops the program
// with its message (as a bad description does).
std::vector<std::shared_ptr<UsbDevice>> ConnectedUsbDevices();
// Creates the described colorimeters now (once per description); throws
// DescriptionError for an unknown kind or bad keys.
void CreateDescribedColorimeters();

// --- colorimeter kinds -------------------------------------------------------------------

// Builds the virtual device of one described colorimeter. `specific` reads the
// keys other than the common ones (kind, serial, display, position); keys the
// factory does not read are rejected afterwards. Faults: specific.Fail(...).
using ColorimeterFactory =
    std::function<std::shared_ptr<UsbDevice>(const ColorimeterDesc&, ObjectReader& specific)>;
void RegisterColorimeterKind(const std::string& kind, ColorimeterFactory factory);
bool IsColorimeterKindRegistered(const std::string& kind);

// --- the transfer trace -------------------------------------------------------------------

// Appends one line to the description's USB trace file (nothing when none).
void AppendUsbTrace(const std::string& line);

}  // namespace sim
