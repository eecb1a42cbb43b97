/*
 * Simulates USB devices and the bus that lists them. Transfers check that the device is present
 * and then reach the device's handlers, while bulk replies wait in queues filled by QueueIn until
 * BulkIn collects them. A plan of faults, used up entry by entry, spoils control transfers and
 * bulk reads. The bus makes the described colorimeters when devices are first listed, and again
 * after ResetBus, through factories registered by kind, so a kind must be registered before that.
 */
#include "sim/usb_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "internal.h"
#include "sim/sim.h"

namespace sim {

const char* UsbFaultName(UsbFault fault) {
  switch (fault) {
    case UsbFault::kNone: return "none";
    case UsbFault::kNoReply: return "no reply";
    case UsbFault::kShortReply: return "short reply";
    case UsbFault::kWrongStatus: return "wrong status";
    case UsbFault::kBadChecksum: return "bad checksum";
    case UsbFault::kDisconnect: return "disconnect";
  }
  return "?";
}

namespace {
double Seconds(unsigned int timeoutMs) { return timeoutMs / 1000.0; }
}  // namespace

// Starts in the first configuration listed; the body reads descriptor_ because the parameter has
// been moved from.
UsbDevice::UsbDevice(usb::DeviceDescriptor descriptor) : descriptor_(std::move(descriptor)) {
  if (!descriptor_.configurations.empty()) configuration_ = descriptor_.configurations[0].value;
}

// A device that does not override this stalls its control requests, while the default OnBulkOut
// accepts the bytes and drops them.
int UsbDevice::OnControl(const usb::SetupPacket&, std::vector<uint8_t>&) {
  return usb::kUsbErrorPipe;
}

int UsbDevice::OnBulkOut(uint8_t, const std::vector<uint8_t>&) { return usb::kUsbSuccess; }

void UsbDevice::CorruptStatus(std::vector<uint8_t>& reply) {
  if (reply.size() > statusOffset_) {
    // The byte always changes: 0x00 becomes 0xFF, and 0xFF becomes 0x01. A reply too short to have
    // a status byte is left alone.
    reply[statusOffset_] = reply[statusOffset_] == 0xFF ? 0x01 : 0xFF;
  }
}

void UsbDevice::CorruptChecksum(std::vector<uint8_t>& reply) {
  if (!reply.empty()) reply.back() = static_cast<uint8_t>(reply.back() + 1);
}

// Replies leave each endpoint in the order queued, and a negative delay counts as none. The mutex
// is recursive, so a handler run by Control or BulkOut can queue its reply from there.
void UsbDevice::QueueIn(uint8_t endpoint, std::vector<uint8_t> bytes, double delaySeconds) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  in_[endpoint].push_back(Pending{std::move(bytes), std::max(0.0, delaySeconds)});
}

void UsbDevice::ClearQueues() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  in_.clear();
}

void UsbDevice::InjectFault(UsbFault fault, int count, int after) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (count <= 0 || after < 0) return;
  // The plan has one entry for each coming transfer: count 2 and after 3 give end 5 and set
  // entries 3 and 4. The three before them keep what was planned, or kNone, and earlier plans for
  // entries 3 and 4 are overwritten.
  size_t end = static_cast<size_t>(after) + static_cast<size_t>(count);
  if (plan_.size() < end) plan_.resize(end, UsbFault::kNone);
  for (size_t i = static_cast<size_t>(after); i < end; ++i) plan_[i] = fault;
}

void UsbDevice::ClearFaults() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  plan_.clear();
}

bool UsbDevice::connected() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return connected_ && (place_.empty() || internal::ColorimeterPlugged(place_));
}

void UsbDevice::SetDescribedPlace(const std::string& place) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  place_ = place;
}

// Called with mutex_ held. pulled_ keeps what the last call saw, so the state is cleared once, on
// the change from pulled to plugged.
bool UsbDevice::Present() {
  if (!connected_) return false;
  if (place_.empty()) return true;
  // A described colorimeter a user pulled out (perhaps in another program
  // of the shared world) is gone; plugged in again, it starts afresh.
  const bool plugged = internal::ColorimeterPlugged(place_);
  if (plugged && pulled_) {
    claims_.clear();
    plan_.clear();
    in_.clear();
  }
  pulled_ = !plugged;
  return plugged;
}

void UsbDevice::Disconnect() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  connected_ = false;
  claims_.clear();
}

void UsbDevice::Reconnect() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  connected_ = true;
  claims_.clear();
  plan_.clear();
  in_.clear();
}

// Called with mutex_ held, once per transfer by Control and BulkIn; BulkOut takes no entry, so
// writes do not count in the after of InjectFault.
UsbFault UsbDevice::NextFault() {
  if (plan_.empty()) return UsbFault::kNone;
  UsbFault f = plan_.front();
  plan_.pop_front();
  return f;
}

int UsbDevice::Control(const usb::SetupPacket& setup, uint8_t* data, unsigned int timeoutMs) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!Present()) return usb::kUsbErrorNoDevice;
  const bool in = (setup.requestType & usb::kEndpointIn) != 0;
  switch (UsbFault fault = NextFault()) {
    case UsbFault::kDisconnect:
      Disconnect();
      return usb::kUsbErrorNoDevice;
    case UsbFault::kNoReply:
      // OnControl is not run, so the device never sees the request; the whole time-out is passed
      // to Advance.
      Advance(Seconds(timeoutMs));
      return usb::kUsbErrorTimeout;
    case UsbFault::kWrongStatus:
      return usb::kUsbErrorPipe;
    default: {
      std::vector<uint8_t> buf;
      if (!in && setup.length > 0) buf.assign(data, data + setup.length);
      int r = OnControl(setup, buf);
      if (r < 0) return r;
      if (!in) {
        // An OUT request reports the bytes taken: under kShortReply, 8 sent are reported as 7,
        // though OnControl got all 8.
        int moved = setup.length;
        if (fault == UsbFault::kShortReply && moved > 0) --moved;
        return moved;
      }
      // A reply longer than the host asked for fails as a whole, with nothing copied, since data
      // need only have room for setup.length bytes.
      if (buf.size() > setup.length) return usb::kUsbErrorOverflow;
      if (fault == UsbFault::kShortReply && !buf.empty()) buf.pop_back();
      if (fault == UsbFault::kBadChecksum) CorruptChecksum(buf);
      if (!buf.empty()) std::memcpy(data, buf.data(), buf.size());
      return static_cast<int>(buf.size());
    }
  }
}

int UsbDevice::BulkIn(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                      unsigned int timeoutMs) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  *transferred = 0;
  if (!Present()) return usb::kUsbErrorNoDevice;
  // Tested before NextFault, so a read from a wrong endpoint uses up no planned fault.
  if (!HasEndpoint(endpoint)) return usb::kUsbErrorNotFound;
  UsbFault fault = NextFault();
  if (fault == UsbFault::kDisconnect) {
    Disconnect();
    return usb::kUsbErrorNoDevice;
  }
  auto& queue = in_[endpoint];
  // The lost reply is dropped, or the next read would deliver it after all.
  if (fault == UsbFault::kNoReply && !queue.empty()) queue.pop_front();
  // A wait without limit for a reply that never comes ends at once, as a time-out.
  if (fault == UsbFault::kNoReply || queue.empty()) {
    Advance(Seconds(timeoutMs));
    return usb::kUsbErrorTimeout;
  }
  Pending& next = queue.front();
  if (timeoutMs != 0 && next.delay > Seconds(timeoutMs)) {
    // Time already waited counts: a delay of 1.5 s read with a time-out of 1000 ms leaves 0.5 s,
    // and the next such read delivers the reply.
    next.delay -= Seconds(timeoutMs);
    Advance(Seconds(timeoutMs));
    return usb::kUsbErrorTimeout;
  }
  Advance(next.delay);
  std::vector<uint8_t> reply = std::move(next.bytes);
  queue.pop_front();
  if (fault == UsbFault::kShortReply && !reply.empty()) reply.pop_back();
  if (fault == UsbFault::kWrongStatus) CorruptStatus(reply);
  if (fault == UsbFault::kBadChecksum) CorruptChecksum(reply);
  // With a reply of 64 bytes and a length of 8, 8 bytes are copied and reported together with
  // kUsbErrorOverflow; the other 56 are gone.
  size_t n = std::min(reply.size(), static_cast<size_t>(std::max(length, 0)));
  if (n > 0) std::memcpy(data, reply.data(), n);
  *transferred = static_cast<int>(n);
  return reply.size() > n ? usb::kUsbErrorOverflow : usb::kUsbSuccess;
}

int UsbDevice::BulkOut(uint8_t endpoint, const uint8_t* data, int length, int* transferred) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  *transferred = 0;
  if (!Present()) return usb::kUsbErrorNoDevice;
  if (!HasEndpoint(endpoint)) return usb::kUsbErrorNotFound;
  // A negative length counts as 0. If OnBulkOut fails, its error is passed on and transferred
  // stays 0.
  std::vector<uint8_t> bytes(data, data + std::max(length, 0));
  int r = OnBulkOut(endpoint, bytes);
  if (r < 0) return r;
  *transferred = static_cast<int>(bytes.size());
  return usb::kUsbSuccess;
}

bool UsbDevice::HasInterface(int interfaceNumber) const {
  for (const auto& c : descriptor_.configurations) {
    // Only the current configuration counts; after SetConfiguration(0) nothing matches, unless the
    // descriptor lists a configuration with the value 0.
    if (c.value != configuration_) continue;
    for (const auto& i : c.interfaces) {
      if (i.number == interfaceNumber) return true;
    }
  }
  return false;
}

bool UsbDevice::HasEndpoint(uint8_t address) const {
  for (const auto& c : descriptor_.configurations) {
    if (c.value != configuration_) continue;
    for (const auto& i : c.interfaces) {
      for (const auto& e : i.endpoints) {
        if (e.address == address) return true;
      }
    }
  }
  return false;
}

int UsbDevice::Claim(int interfaceNumber, const void* owner) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!Present()) return usb::kUsbErrorNoDevice;
  if (!HasInterface(interfaceNumber)) return usb::kUsbErrorNotFound;
  auto it = claims_.find(interfaceNumber);
  // The same owner may claim again, but claims are not counted: one Release ends them.
  if (it != claims_.end() && it->second != owner) return usb::kUsbErrorBusy;
  claims_[interfaceNumber] = owner;
  return usb::kUsbSuccess;
}

int UsbDevice::Release(int interfaceNumber, const void* owner) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!Present()) return usb::kUsbErrorNoDevice;
  auto it = claims_.find(interfaceNumber);
  if (it == claims_.end() || it->second != owner) return usb::kUsbErrorNotFound;
  claims_.erase(it);
  return usb::kUsbSuccess;
}

// Does not ask Present, so an owner can also let go of a device that is gone.
void UsbDevice::ReleaseAll(const void* owner) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (auto it = claims_.begin(); it != claims_.end();) {
    it = it->second == owner ? claims_.erase(it) : std::next(it);
  }
}

int UsbDevice::SetConfiguration(int configuration) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!Present()) return usb::kUsbErrorNoDevice;
  // Any claim blocks the call, even for the configuration that is already set.
  if (!claims_.empty()) return usb::kUsbErrorBusy;
  if (configuration == -1 || configuration == 0) {
    configuration_ = 0;
    return usb::kUsbSuccess;
  }
  for (const auto& c : descriptor_.configurations) {
    if (c.value == configuration) {
      configuration_ = configuration;
      return usb::kUsbSuccess;
    }
  }
  return usb::kUsbErrorNotFound;
}

int UsbDevice::Reset() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!Present()) return usb::kUsbErrorNoDevice;
  // Undelivered replies are dropped; claims, planned faults and the configuration are not touched
  // here.
  in_.clear();
  OnReset();
  return usb::kUsbSuccess;
}

void UsbDevice::SetBusAddress(uint8_t bus, uint8_t address) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  descriptor_.busNumber = bus;
  descriptor_.address = address;
}

// --- the bus ---------------------------------------------------------------------------

namespace {

// The first mutex guards everything but the trace file, whose writes traceMutex orders. The
// functions below lock a device while holding the bus mutex, so code that holds a device's mutex
// must not take the bus mutex, or two threads could block each other.
struct Bus {
  std::mutex mutex;
  std::vector<std::shared_ptr<UsbDevice>> devices;
  int nextAddress = 1;
  bool described = false;
  std::map<std::string, ColorimeterFactory> kinds;
  std::mutex traceMutex;
};

Bus& B() {
  static Bus* bus = new Bus;  // lives for the whole process
  return *bus;
}

}  // namespace

// Registered kinds stay. Clearing described lets the next CreateDescribedColorimeters build the
// devices again.
void internal::ResetBus() {
  Bus& b = B();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.devices.clear();
  b.nextAddress = 1;
  b.described = false;
}

void PlugUsbDevice(std::shared_ptr<UsbDevice> device) {
  if (!device) return;
  device->Reconnect();
  Bus& b = B();
  std::lock_guard<std::mutex> lock(b.mutex);
  device->SetBusAddress(1, static_cast<uint8_t>(b.nextAddress));
  // Addresses run from 1 to 127: 126 is followed by 127, and 127 % 127 + 1 gives 1 again.
  b.nextAddress = b.nextAddress % 127 + 1;
  b.devices.push_back(std::move(device));
}

void UnplugUsbDevice(const std::shared_ptr<UsbDevice>& device) {
  if (!device) return;
  // Disconnected as well as removed, so that whoever still holds the device gets kUsbErrorNoDevice
  // from its transfers.
  device->Disconnect();
  Bus& b = B();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.devices.erase(std::remove(b.devices.begin(), b.devices.end(), device), b.devices.end());
}

void RegisterColorimeterKind(const std::string& kind, ColorimeterFactory factory) {
  Bus& b = B();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.kinds[kind] = std::move(factory);
}

bool IsColorimeterKindRegistered(const std::string& kind) {
  Bus& b = B();
  std::lock_guard<std::mutex> lock(b.mutex);
  return b.kinds.count(kind) != 0;
}

void CreateDescribedColorimeters() {
  if (!Enabled()) return;
  internal::RegisterBuiltInColorimeterKinds();
  Bus& b = B();
  std::map<std::string, ColorimeterFactory> kinds;
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    if (b.described) return;
    // Copied so that the factories run without the bus mutex, which is not recursive and which
    // RegisterColorimeterKind takes.
    kinds = b.kinds;
  }
  const Description& desc = Active();
  std::vector<std::shared_ptr<UsbDevice>> made;
  for (const ColorimeterDesc& c : desc.colorimeters) {
    auto kind = kinds.find(c.kind);
    if (kind == kinds.end()) {
      FailDescription(desc.file, c.place + ".kind", "unknown colorimeter kind \"" + c.kind + "\"");
    }
    ObjectReader specific(c.specific, desc.file, c.place);
    std::shared_ptr<UsbDevice> device = kind->second(c, specific);
    // Comes after the factory has read its keys, so what is left over is a key this kind does not
    // know.
    specific.Finish();
    if (!device) specific.Fail("the colorimeter could not be made");
    device->SetDescribedPlace(c.place);
    made.push_back(std::move(device));
  }
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    // Another thread may have finished meanwhile; its devices are kept and these are dropped.
    // described is set only once every device has been made, so after an exception a later call
    // tries again.
    if (b.described) return;
    b.described = true;
  }
  for (auto& d : made) PlugUsbDevice(std::move(d));
}

std::vector<std::shared_ptr<UsbDevice>> ConnectedUsbDevices() {
  try {
    CreateDescribedColorimeters();
  } catch (const DescriptionError& e) {
    std::fprintf(stderr, "Simulation description: %s\n", e.what());
    std::exit(2);
  }
  Bus& b = B();
  std::lock_guard<std::mutex> lock(b.mutex);
  std::vector<std::shared_ptr<UsbDevice>> out;
  for (const auto& d : b.devices) {
    // A described colorimeter that a user pulled out stays in the bus list and is only left out
    // here, so it shows up again once plugged in.
    if (d->connected()) out.push_back(d);
  }
  return out;
}

void AppendUsbTrace(const std::string& line) {
  if (!Enabled()) return;
  const std::string& path = Active().usbTrace;
  if (path.empty()) return;
  Bus& b = B();
  // The lock covers opening, appending and closing, so lines from several threads of this program
  // do not mix.
  std::lock_guard<std::mutex> lock(b.traceMutex);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line << '\n';
}

}  // namespace sim
