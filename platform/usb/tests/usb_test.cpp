// The transport's virtual backend with a trivial test device: transfers,
// time-outs, each injected fault and the trace file.
#include <unistd.h>
#include "usb/usb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/sim.h"
#include "sim/usb_device.h"
#include "test_world/temp_path.h"
#include "test_world/captured_stream.h"

namespace {

// Echo device: a request [cmd, n, bytes...] on 0x01 is answered on 0x81 with
// [0x5A, cmd, status 0, n, bytes..., sum]. Control IN request 0xC4 gives
// `wLength` bytes counting up from wValue; control OUT 0x41/2 is accepted.
class EchoDevice : public sim::UsbDevice {
 public:
  // Descriptor() is static because the base class needs it before this object exists;
  // UnopenableBus lists the same descriptor too.
  EchoDevice() : UsbDevice(Descriptor()) {}
  static usb::DeviceDescriptor Descriptor() {
    usb::DeviceDescriptor d;
    d.vendorId = 0x085C;
    d.productId = 0x0A0A;
    usb::InterfaceDescriptor itf;
    itf.interfaceClass = 0xFF;
    // Bit 0x80 of an endpoint address marks the IN direction. The order matters to the enumeration
    // test, which expects 0x81 at index 1.
    itf.endpoints = {{0x01, usb::kTransferTypeBulk, 64, 0}, {0x81, usb::kTransferTypeBulk, 64, 0}};
    usb::ConfigurationDescriptor c;
    c.interfaces.push_back(itf);
    d.configurations.push_back(c);
    return d;
  }
  int OnBulkOut(uint8_t, const std::vector<uint8_t>& data) override {
    // The reply is built from data[0], so an empty write has to be refused before that.
    if (data.empty()) return usb::kUsbErrorIo;
    std::vector<uint8_t> reply{0x5A, data[0], 0x00, static_cast<uint8_t>(data.size() - 1)};
    reply.insert(reply.end(), data.begin() + 1, data.end());
    // The sum runs over the header as well as the payload and wraps at 256: 5A C2 00 03 01 02 03
    // adds up to 0x125 and is sent as 0x25.
    uint8_t sum = 0;
    for (uint8_t b : reply) sum = static_cast<uint8_t>(sum + b);
    reply.push_back(sum);
    // The write itself succeeds at once; only the reply is held back, by replyDelay seconds of
    // simulated time.
    QueueIn(0x81, reply, replyDelay);
    return usb::kUsbSuccess;
  }
  int OnControl(const usb::SetupPacket& s, std::vector<uint8_t>& data) override {
    if (s.requestType == 0xC0 && s.request == 0xC4) {
      // Each byte is wValue plus its index, cut to 8 bits. A non-zero extraBytes makes the device
      // send more than wLength, which is how the overflow case is provoked.
      for (int i = 0; i < s.length + extraBytes; ++i) data.push_back(static_cast<uint8_t>(s.value + i));
      return usb::kUsbSuccess;
    }
    if (s.requestType == 0x41 && s.request == 2) return usb::kUsbSuccess;
    // Any other request is refused with the pipe error, as a stalled control endpoint would be.
    return usb::kUsbErrorPipe;
  }
  double replyDelay = 0.1;
  int extraBytes = 0;
};

// Fixture that plugs one EchoDevice into the simulated bus and hands each test an open handle with
// interface 0 claimed. Tests steer the device through `device` while they talk to it through
// `handle`.
class UsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs at the same time from sharing a path, and the test name separates
    // the tests within a run.
    trace = test_world::ProgramTempFolder() + "/usb-trace-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // Process ids come round again, and the trace test compares the whole text, so an old file
    // must not be left in place.
    std::remove(trace.c_str());
    // The path is pasted into the JSON unescaped, so it must hold no quote or backslash.
    sim::UseDescription(sim::ParseDescription(
        R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}], "usb": {"trace": ")" +
            trace + "\"}}",
        "usb.json", ""));
    usb::SetBackendForTesting(nullptr);
    device = std::make_shared<EchoDevice>();
    // The device has to be on the bus before the open below looks for its ids.
    sim::PlugUsbDevice(device);
    ASSERT_EQ(usb::Init(), usb::kUsbSuccess);
    ASSERT_EQ(usb::OpenDeviceWithVidPid(0x085C, 0x0A0A, &handle), usb::kUsbSuccess);
    ASSERT_TRUE(handle);
    ASSERT_EQ(usb::ClaimInterface(handle, 0), usb::kUsbSuccess);
  }
  void TearDown() override {
    // The handle is closed while the library is still up; Exit and the reset of the simulation
    // come after it.
    usb::Close(handle);
    usb::Exit();
    usb::SetBackendForTesting(nullptr);
    sim::Reset();
  }
  // One request and its reply; gives the reply's result and bytes.
  int Transact(std::vector<uint8_t> request, std::vector<uint8_t>* reply, unsigned timeout = 5000) {
    int sent = 0;
    int r = usb::BulkTransfer(handle, 0x01, request.data(), static_cast<int>(request.size()), &sent, timeout);
    // A failed write returns before `reply` is touched, so the caller still sees the bytes of its
    // previous call.
    if (r != usb::kUsbSuccess) return r;
    EXPECT_EQ(sent, static_cast<int>(request.size()));
    // The buffer is one 64-byte packet for the read, then is cut to what arrived. That happens on
    // a failed read too, so a time-out leaves an empty reply.
    reply->assign(64, 0);
    int got = 0;
    r = usb::BulkTransfer(handle, 0x81, reply->data(), 64, &got, timeout);
    reply->resize(static_cast<size_t>(got));
    return r;
  }

  std::string trace;
  // Shared with the simulation, so a changed delay, extra byte count or injected fault acts on the
  // plugged device.
  std::shared_ptr<EchoDevice> device;
  usb::DeviceHandle* handle = nullptr;
};

TEST_F(UsbTest, EnumerationGivesTheDescriptors) {
  std::vector<usb::DeviceDescriptor> list;
  ASSERT_EQ(usb::GetDeviceList(&list), usb::kUsbSuccess);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].vendorId, 0x085C);
  ASSERT_EQ(list[0].configurations.size(), 1u);
  const auto& itf = list[0].configurations[0].interfaces.at(0);
  EXPECT_EQ(itf.interfaceClass, 0xFF);
  ASSERT_EQ(itf.endpoints.size(), 2u);
  EXPECT_EQ(itf.endpoints[1].address, 0x81);
  usb::DeviceHandle* second = nullptr;
  ASSERT_EQ(usb::OpenDevice(list[0], &second), usb::kUsbSuccess);
  EXPECT_EQ(usb::ClaimInterface(second, 0), usb::kUsbErrorBusy);  // held by the first handle
  // The configuration cannot change while the first handle holds its interface.
  EXPECT_EQ(usb::SetConfiguration(second, 1), usb::kUsbErrorBusy);
  usb::Close(second);
  usb::DeviceHandle* none = nullptr;
  // Only the product id differs from the plugged device, so a match on the vendor alone would fail
  // here.
  EXPECT_EQ(usb::OpenDeviceWithVidPid(0x085C, 0x0A00, &none), usb::kUsbErrorNotFound);
  EXPECT_EQ(none, nullptr);
}

TEST_F(UsbTest, TransfersAndTimeOutsCostSimTimeOnly) {
  std::vector<uint8_t> reply;
  double t0 = sim::Now();
  ASSERT_EQ(Transact({0xC2, 1, 2, 3}, &reply), usb::kUsbSuccess);
  EXPECT_EQ(reply, (std::vector<uint8_t>{0x5A, 0xC2, 0, 3, 1, 2, 3, 0x25}));
  // The whole exchange costs just the reply's delay of 0.1 s; the write adds nothing.
  EXPECT_NEAR(sim::Now() - t0, 0.1, 1e-12);
  // Nothing queued: the read waits its whole time-out.
  int got = -1;
  uint8_t buf[8];
  // The 250 ms come on top of the earlier 0.1 s, hence 0.35 s below. The count must also be set to
  // 0 from its starting value of -1.
  EXPECT_EQ(usb::BulkTransfer(handle, 0x81, buf, 8, &got, 250), usb::kUsbErrorTimeout);
  EXPECT_EQ(got, 0);
  EXPECT_NEAR(sim::Now() - t0, 0.35, 1e-12);
  // A reply slower than the time-out arrives on a later read.
  device->replyDelay = 2.0;
  // The reply is due after 2.0 s and this read gives up after 1.5 s. The reply stays queued, and
  // the next read gets it about 0.5 s later.
  EXPECT_EQ(Transact({0x01}, &reply, 1500), usb::kUsbErrorTimeout);
  EXPECT_EQ(usb::BulkTransfer(handle, 0x81, buf, 8, &got, 1500), usb::kUsbSuccess);
  // Four header bytes and the sum, since the request carried no payload.
  EXPECT_EQ(got, 5);
  // More than the host asked for is an overflow.
  device->replyDelay = 0;
  int sent = 0;
  // Ten bytes out give a reply of 4 + 9 + 1 = 14 bytes, more than the 8 the read below allows. The
  // read reports the overflow and still counts the 8 bytes that fitted.
  uint8_t big[10] = {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_EQ(usb::BulkTransfer(handle, 0x01, big, 10, &sent, 100), usb::kUsbSuccess);
  EXPECT_EQ(usb::BulkTransfer(handle, 0x81, buf, 8, &got, 100), usb::kUsbErrorOverflow);
  EXPECT_EQ(got, 8);
  // The descriptor has no endpoint 0x82.
  EXPECT_EQ(usb::BulkTransfer(handle, 0x82, buf, 8, &got, 100), usb::kUsbErrorNotFound);
}

TEST_F(UsbTest, ControlTransfers) {
  // A control transfer returns its byte count on success, here 0 because there is no data stage.
  EXPECT_EQ(usb::ControlTransfer(handle, 0x41, 2, 2, 0, nullptr, 0, 5000), 0);
  uint8_t data[4] = {};
  // Counting up from 17, the four bytes are 17, 18, 19 and 20.
  EXPECT_EQ(usb::ControlTransfer(handle, 0xC0, 0xC4, 17, 4, data, 4, 5000), 4);
  EXPECT_EQ(data[0], 17);
  EXPECT_EQ(data[3], 20);
  EXPECT_EQ(usb::ControlTransfer(handle, 0xC0, 0x99, 0, 0, data, 4, 5000), usb::kUsbErrorPipe);
  device->extraBytes = 1;
  // The device now gives five bytes for a wLength of four.
  EXPECT_EQ(usb::ControlTransfer(handle, 0xC0, 0xC4, 0, 4, data, 4, 5000), usb::kUsbErrorOverflow);
  // extraBytes is still 1, yet the missing buffer is what gets reported, not the overflow.
  EXPECT_EQ(usb::ControlTransfer(handle, 0xC0, 0xC4, 0, 4, nullptr, 4, 5000),
            usb::kUsbErrorInvalidParam);
}

// One injected fault and what the damaged exchange must look like to the host. A changedByte of -1
// skips the byte comparison, which needs a reply of full length.
struct FaultCase {
  sim::UsbFault fault;
  int result;            // of the reply read
  size_t length;         // bytes received
  int changedByte;       // index that differs from the good reply, -1 none
};

// Runs the fixture's set-up afresh for each FaultCase, so even a disconnect does not reach the
// next case.
class FaultTest : public UsbTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, TheNextReplyIsDamagedOnce) {
  const FaultCase& c = GetParam();
  // The last byte is the sum: 5A + 10 + 00 + 02 + 07 + 08 = 7B.
  std::vector<uint8_t> good{0x5A, 0x10, 0, 2, 7, 8, 0x7B};
  device->InjectFault(c.fault, 1, 1);  // one good reply first
  std::vector<uint8_t> reply;
  ASSERT_EQ(Transact({0x10, 7, 8}, &reply), usb::kUsbSuccess);
  EXPECT_EQ(reply, good);
  double t0 = sim::Now();
  // `reply` still holds the seven good bytes here. A length of 0 for a disconnect therefore shows
  // that the write went through and the read failed, since a failed write would have left those
  // seven in place.
  EXPECT_EQ(Transact({0x10, 7, 8}, &reply), c.result);
  EXPECT_EQ(reply.size(), c.length);
  if (c.fault == sim::UsbFault::kNoReply) {
    // Five seconds is Transact's default time-out of 5000 ms, spent in simulated time.
    EXPECT_NEAR(sim::Now() - t0, 5.0, 1e-9);
  }
  if (c.changedByte >= 0) {
    // Stops the test on a length mismatch, because the loop indexes `reply` by the length of
    // `good`.
    ASSERT_EQ(reply.size(), good.size());
    for (size_t i = 0; i < good.size(); ++i) {
      if (static_cast<int>(i) == c.changedByte) {
        // Only the fact of a change is checked, not the value the simulation puts there.
        EXPECT_NE(reply[i], good[i]);
      } else {
        EXPECT_EQ(reply[i], good[i]) << i;
      }
    }
  }
  if (c.fault == sim::UsbFault::kDisconnect) {
    // Now even the write fails, and the device has left the list. The recovery check further down
    // cannot hold for this case, so it returns first.
    EXPECT_EQ(Transact({0x10}, &reply), usb::kUsbErrorNoDevice);
    std::vector<usb::DeviceDescriptor> list;
    usb::GetDeviceList(&list);
    EXPECT_TRUE(list.empty());
    return;
  }
  // Afterwards the device answers well again.
  EXPECT_EQ(Transact({0x10, 7, 8}, &reply), usb::kUsbSuccess);
  EXPECT_EQ(reply, good);
}

// Damage inside a reply still counts as a successful transfer: a short reply loses one of its
// seven bytes, a wrong status alters index 2, and a bad checksum alters index 6, the last. Only a
// missing reply or a lost device shows up as a transfer error.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(FaultCase{sim::UsbFault::kNoReply, usb::kUsbErrorTimeout, 0, -1},
                      FaultCase{sim::UsbFault::kShortReply, usb::kUsbSuccess, 6, -1},
                      FaultCase{sim::UsbFault::kWrongStatus, usb::kUsbSuccess, 7, 2},
                      FaultCase{sim::UsbFault::kBadChecksum, usb::kUsbSuccess, 7, 6},
                      FaultCase{sim::UsbFault::kDisconnect, usb::kUsbErrorNoDevice, 0, -1}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
      // googletest accepts only letters, digits and underscores in a parameter's name, so the
      // spaces are replaced.
      std::string n = sim::UsbFaultName(info.param.fault);
      for (char& ch : n) if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(UsbTest, ControlFaults) {
  uint8_t data[4];
  device->InjectFault(sim::UsbFault::kWrongStatus);
  // This request returns no data that could carry a status, so the fault shows as a pipe error.
  EXPECT_EQ(usb::ControlTransfer(handle, 0x41, 2, 2, 0, nullptr, 0, 5000), usb::kUsbErrorPipe);
  device->InjectFault(sim::UsbFault::kShortReply);
  // Three of the four requested bytes arrive, and the shorter count is the only sign of it.
  EXPECT_EQ(usb::ControlTransfer(handle, 0xC0, 0xC4, 0, 4, data, 4, 5000), 3);
  device->InjectFault(sim::UsbFault::kNoReply);
  EXPECT_EQ(usb::ControlTransfer(handle, 0xC0, 0xC4, 0, 4, data, 4, 5000), usb::kUsbErrorTimeout);
  // The time-out used up the fault, so the same request now succeeds.
  EXPECT_EQ(usb::ControlTransfer(handle, 0xC0, 0xC4, 0, 4, data, 4, 5000), 4);
}

TEST_F(UsbTest, TraceFileRecordsEveryTransfer) {
  std::vector<uint8_t> reply;
  // The value 0x0102 makes the byte order visible: the setup packet is little-endian, so it is
  // traced as 0201.
  ASSERT_EQ(usb::ControlTransfer(handle, 0x41, 2, 0x0102, 0, nullptr, 0, 5000), 0);
  ASSERT_EQ(Transact({0xC2}, &reply), usb::kUsbSuccess);
  uint8_t buf[8];
  int got = 0;
  // Nothing is queued, so this adds a time-out line with empty data to the trace.
  usb::BulkTransfer(handle, 0x81, buf, 8, &got, 10);
  // The file is read while the handle is still open, so each transfer must have reached it by now.
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  // The whole text is compared, so a line for opening or claiming would fail the test as well. The
  // reply's sum is 5A + C2 = 11C, kept as 1C.
  EXPECT_EQ(text.str(),
            "control out setup=4102020100000000 data= result=0 LIBUSB_SUCCESS\n"
            "bulk out endpoint=01 data=C2 result=0 LIBUSB_SUCCESS transferred=1\n"
            "bulk in endpoint=81 data=5AC200001C result=0 LIBUSB_SUCCESS transferred=5\n"
            "bulk in endpoint=81 data= result=-7 LIBUSB_ERROR_TIMEOUT transferred=0\n");
}

TEST_F(UsbTest, HandlesAreChecked) {
  EXPECT_EQ(usb::ClaimInterface(nullptr, 0), usb::kUsbErrorInvalidParam);
  EXPECT_EQ(usb::ClaimInterface(handle, 3), usb::kUsbErrorNotFound);
  EXPECT_EQ(usb::ReleaseInterface(handle, 0), usb::kUsbSuccess);
  // The first release gave up the claim, so there is nothing left to release.
  EXPECT_EQ(usb::ReleaseInterface(handle, 0), usb::kUsbErrorNotFound);
  EXPECT_EQ(usb::ResetDevice(handle), usb::kUsbSuccess);
  EXPECT_STREQ(usb::ErrorName(usb::kUsbErrorTimeout), "LIBUSB_ERROR_TIMEOUT");
}

// A bus whose one device cannot be opened, with the given result.
class UnopenableBus : public usb::Backend {
 public:
  // `result` is what both open calls return; neither writes the handle, so the caller's pointer
  // stays null.
  explicit UnopenableBus(int result) : result_(result) {}
  int Init() override { return usb::kUsbSuccess; }
  void Exit() override {}
  int GetDeviceList(std::vector<usb::DeviceDescriptor>* out) override {
    // Listing still works, which gives the test a descriptor to pass to OpenDevice.
    out->push_back(EchoDevice::Descriptor());
    return usb::kUsbSuccess;
  }
  int OpenDeviceWithVidPid(uint16_t, uint16_t, usb::DeviceHandle**) override { return result_; }
  int OpenDevice(const usb::DeviceDescriptor&, usb::DeviceHandle**) override { return result_; }
  int SetConfiguration(usb::DeviceHandle*, int) override { return usb::kUsbErrorNoDevice; }
  int ClaimInterface(usb::DeviceHandle*, int) override { return usb::kUsbErrorNoDevice; }
  int ReleaseInterface(usb::DeviceHandle*, int) override { return usb::kUsbErrorNoDevice; }
  int ControlTransfer(usb::DeviceHandle*, const usb::SetupPacket&, uint8_t*, unsigned int) override {
    return usb::kUsbErrorNoDevice;
  }
  int BulkTransfer(usb::DeviceHandle*, uint8_t, uint8_t*, int, int*, unsigned int) override {
    return usb::kUsbErrorNoDevice;
  }
  int ResetDevice(usb::DeviceHandle*) override { return usb::kUsbErrorNoDevice; }
  void Close(usb::DeviceHandle*) override {}

 private:
  int result_;
};

// Runs outside the fixture, with its own backend for each result. It checks that both ways of
// opening keep the backend's result and describe it, and that only the access error mentions the
// rule file.
TEST(OpenErrors, APermissionErrorNamesTheDeviceRule) {
  struct Case {
    int result;
    bool namesRule;
  };
  const Case cases[] = {{usb::kUsbErrorAccess, true}, {usb::kUsbErrorBusy, false}, {usb::kUsbErrorNoDevice, false}};
  for (const Case& c : cases) {
    usb::SetBackendForTesting(std::make_unique<UnopenableBus>(c.result));
    std::vector<usb::DeviceDescriptor> devices;
    ASSERT_EQ(usb::GetDeviceList(&devices), usb::kUsbSuccess);
    // The listed descriptor is given a known place on the bus, because the message for OpenDevice
    // includes it. Opening by ids has no place to name.
    devices[0].busNumber = 3;
    devices[0].address = 7;
    usb::DeviceHandle* h = nullptr;
    test_world::CaptureStderr();
    EXPECT_EQ(usb::OpenDevice(devices[0], &h), c.result);
    const std::string byBus = usb::LastOpenError();
    EXPECT_EQ(usb::OpenDeviceWithVidPid(0x085C, 0x0A0A, &h), c.result);
    const std::string byIds = usb::LastOpenError();
    const std::string printed = test_world::GetCapturedStderr();
    EXPECT_EQ(h, nullptr);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(byBus.rfind("cannot open the USB device 085C:0A0A (bus 3, device 7): ", 0), 0u) << byBus;
    EXPECT_NE(byBus.find(usb::ErrorName(c.result)), std::string::npos) << byBus;
    EXPECT_EQ(byIds.rfind("cannot open the USB device 085C:0A0A: ", 0), 0u) << byIds;
    EXPECT_EQ(byBus.find(usb::kColorimeterRuleFile) != std::string::npos, c.namesRule) << byBus;
    EXPECT_EQ(byIds.find(usb::kColorimeterRuleFile) != std::string::npos, c.namesRule) << byIds;
    // Told on stderr once, not at every try.
    EXPECT_EQ(printed, c.namesRule ? byBus + "\n" : "") << printed;
  }
  // An open that succeeds leaves no error behind.
  usb::SetBackendForTesting(std::make_unique<UnopenableBus>(usb::kUsbSuccess));
  usb::DeviceHandle* h = nullptr;
  // The last case of the loop left an error text, which this open has to clear.
  usb::OpenDeviceWithVidPid(0x085C, 0x0A0A, &h);
  EXPECT_EQ(usb::LastOpenError(), "");
  // Takes the fake bus away so that later tests do not open devices through it.
  usb::SetBackendForTesting(nullptr);
}

}  // namespace
