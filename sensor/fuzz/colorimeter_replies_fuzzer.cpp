// Colorimeter replies from outside: the three drivers talk to the virtual
// colorimeters, and the input decides what each reply that comes back over
// USB holds. The first byte picks the driver; then, for every transfer
// towards the host in turn, a control byte: 0 keeps the device's reply,
// 1 to 127 replaces it by that many bytes of the input, 128 to 254 keeps it
// with its first (byte - 127) bytes exclusive-or'ed with as many input
// bytes, 255 fails the transfer with the result the next byte chooses. The
// input used up, the devices answer as they would. No operation may crash,
// read out of its buffers or leave a text unterminated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "CTavrel5.h"
#include "CTavrelH.h"
#include "CTavrelX.h"
#include "Vomerix.h"
#include "sim/description.h"
#include "sim/sim.h"
#include "usb/usb.h"

namespace {

// The rest of the input, consumed by the replies.
struct Stream {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool Empty() const { return size == 0; }
  uint8_t Next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};
Stream gStream;

// Changes what arrives at the host; everything else goes to the virtual bus.
class ChangedReplies : public usb::Backend {
 public:
  std::unique_ptr<usb::Backend> bus = usb::MakeVirtualBackend();
  int Init() override { return bus->Init(); }
  void Exit() override { bus->Exit(); }
  int GetDeviceList(std::vector<usb::DeviceDescriptor>* out) override { return bus->GetDeviceList(out); }
  int OpenDeviceWithVidPid(uint16_t v, uint16_t p, usb::DeviceHandle** out) override {
    return bus->OpenDeviceWithVidPid(v, p, out);
  }
  int OpenDevice(const usb::DeviceDescriptor& d, usb::DeviceHandle** out) override { return bus->OpenDevice(d, out); }
  int SetConfiguration(usb::DeviceHandle* h, int c) override { return bus->SetConfiguration(h, c); }
  int ClaimInterface(usb::DeviceHandle* h, int i) override { return bus->ClaimInterface(h, i); }
  int ReleaseInterface(usb::DeviceHandle* h, int i) override { return bus->ReleaseInterface(h, i); }
  int ControlTransfer(usb::DeviceHandle* h, const usb::SetupPacket& s, uint8_t* d, unsigned t) override {
    const int r = bus->ControlTransfer(h, s, d, t);
    if ((s.requestType & usb::kEndpointIn) == 0 || gStream.Empty()) return r;
    int moved = r < 0 ? 0 : r;
    const int changed = Change(d, s.length, &moved);
    if (changed < 0) return changed;
    return changed == 1 ? r : moved;
  }
  int BulkTransfer(usb::DeviceHandle* h, uint8_t ep, uint8_t* d, int n, int* moved, unsigned t) override {
    const int r = bus->BulkTransfer(h, ep, d, n, moved, t);
    if ((ep & usb::kEndpointIn) == 0 || gStream.Empty()) return r;
    const int changed = Change(d, n < 0 ? 0 : static_cast<size_t>(n), moved);
    if (changed < 0) return changed;
    return changed == 1 ? r : 0;
  }
  int ResetDevice(usb::DeviceHandle* h) override { return bus->ResetDevice(h); }
  void Close(usb::DeviceHandle* h) override { bus->Close(h); }

 private:
  // 1: the device's reply kept as it came, 0: a reply of the input's, or a
  // negative result for the transfer.
  static int Change(uint8_t* data, size_t capacity, int* moved) {
    const uint8_t control = gStream.Next();
    if (control == 0) return 1;
    if (control == 255) {
      static constexpr int kFailures[] = {usb::kUsbErrorIo, usb::kUsbErrorTimeout, usb::kUsbErrorPipe,
                                          usb::kUsbErrorOverflow, usb::kUsbErrorNoDevice};
      *moved = 0;
      return kFailures[gStream.Next() % std::size(kFailures)];
    }
    if (control < 128) {
      const size_t n = std::min<size_t>(control, capacity);
      for (size_t i = 0; i < n; ++i) data[i] = gStream.Next();
      *moved = static_cast<int>(n);
      return 0;
    }
    const size_t n = std::min<size_t>({static_cast<size_t>(control - 127), capacity,
                                       static_cast<size_t>(std::max(*moved, 0))});
    for (size_t i = 0; i < n; ++i) data[i] ^= gStream.Next();
    return 1;
  }
};

const sim::Description& World() {
  static const sim::Description* description = new sim::Description(sim::ParseDescription(R"({
      "displays": [ { "id": 1, "bounds": { "width": 800, "height": 600 },
                      "model": { "black": 0.2, "peak": 120, "response": { "gamma": 2.2 } } } ],
      "colorimeters": [ { "kind": "X", "display": 1, "serial": "SN000042" },
                        { "kind": "H", "display": 1, "serial": "SN000043" },
                        { "kind": "Tavrel5", "display": 1 } ],
      "room": { "lux": 80 } })",
                                                                                            "/fuzz/colorimeters.json", "/fuzz"));
  return *description;
}

bool Terminated(const char* text) { return std::memchr(text, 0, kSensorTextSize) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  sim::UseDescription(World());
  usb::SetBackendForTesting(std::make_unique<ChangedReplies>());
  gStream = Stream{data + 1, size - 1};
  {
    std::unique_ptr<Vomerix> driver;
    switch (data[0] % 3) {
      case 0: driver = std::make_unique<CTavrelX>(); break;
      case 1: driver = std::make_unique<CTavrelH>(); break;
      default: driver = std::make_unique<CTavrel5>(); break;
    }
    (void)driver->Initialize(data[0] % 3 == 2 ? 5 : 0, 0);
    (void)driver->DeviceIsPresent();
    static char version[kSensorTextSize], serial[kSensorTextSize];
    std::memset(version, 'v', sizeof version);
    std::memset(serial, 's', sizeof serial);
    if (driver->GetDeviceInformation(version, serial) == 0 && (!Terminated(version) || !Terminated(serial)))
      std::abort();
    xyzColor colour{};
    (void)driver->ReadXYZ(&colour, 0, 0);
    (void)driver->ReadXYZ(1, &colour, 1, 1);
    (void)driver->ReadXYZAdaptive(&colour);
    double luminance = 0;
    (void)driver->ReadLuminance(&luminance);
    (void)driver->DoBlackCalibration();
    (void)driver->ReadAmbientLight(&colour);
    unsigned long flags = 0;
    (void)driver->GetDeviceFlags(&flags);
    (void)driver->Release();
  }
  usb::SetBackendForTesting(nullptr);
  sim::Reset();
  return 0;
}
