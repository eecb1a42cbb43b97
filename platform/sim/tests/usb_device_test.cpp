// The colorimeter kinds of a description and the virtual bus.
#include "sim/usb_device.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "sim/sim.h"

namespace {

// A device that does nothing on the bus itself: it keeps the display, position and gain handed to
// the factory, so that a test can cast back to it and compare them with the description.
class Probe : public sim::UsbDevice {
 public:
  Probe(const sim::ColorimeterDesc& d, int gain)
      : UsbDevice(Descriptor()), display(d.display), x(d.x), y(d.y), gain(gain) {}
  // Static because the constructor calls it to build the base class, before any member of Probe
  // exists.
  static usb::DeviceDescriptor Descriptor() {
    usb::DeviceDescriptor d;
    d.vendorId = 0x1234;
    d.productId = 0x0042;
    d.configurations.push_back({});
    return d;
  }
  uint32_t display;
  double x, y;
  int gain;
};

void RegisterProbe() {
  sim::RegisterColorimeterKind("probe", [](const sim::ColorimeterDesc& d, sim::ObjectReader& keys) {
    // The last two arguments are the bounds that the fault case with gain 100 sees quoted as "1 to
    // 64".
    int gain = static_cast<int>(keys.Integer("gain", 1, 1, 64));
    return std::make_shared<Probe>(d, gain);
  });
}

// The single colorimeter is always colorimeters[0] in error messages, and the display's width of
// 1000 is the limit a position x of 2000 breaks.
std::string Desc(const std::string& colorimeter) {
  return R"({"displays": [{"id": 4, "bounds": {"width": 1000, "height": 500}}], "colorimeters": [)" +
         colorimeter + "]}";
}

class KindsTest : public ::testing::Test {
 protected:
  // The kind is registered before a test uses a description that names it; "nosuch" stays
  // unregistered for its fault case.
  void SetUp() override { RegisterProbe(); }
  void TearDown() override { sim::Reset(); }
  void Use(const std::string& text) {
    // The text is parsed from memory; the path given here is the prefix the expected error
    // messages carry.
    sim::UseDescription(sim::ParseDescription(text, "/d/kinds.json", "/d"));
  }
};

TEST_F(KindsTest, DescribedColorimetersAppearOnTheBus) {
  Use(Desc(R"({"kind": "probe", "serial": "A1", "display": 4, "position": {"x": 10, "y": 20}, "gain": 16})"));
  auto devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  auto* probe = dynamic_cast<Probe*>(devices[0].get());
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->display, 4u);
  EXPECT_DOUBLE_EQ(probe->x, 10);
  EXPECT_DOUBLE_EQ(probe->y, 20);
  EXPECT_EQ(probe->gain, 16);
  EXPECT_EQ(devices[0]->descriptor().busNumber, 1);
  EXPECT_EQ(devices[0]->descriptor().address, 1);
  // Created once per description.
  EXPECT_EQ(sim::ConnectedUsbDevices()[0], devices[0]);
  // The local list still owns the device, so it can be asked about its state after it has left the
  // bus.
  sim::UnplugUsbDevice(devices[0]);
  EXPECT_TRUE(sim::ConnectedUsbDevices().empty());
  EXPECT_FALSE(devices[0]->connected());
  // Plugged in again: connected, at a new address.
  sim::PlugUsbDevice(devices[0]);
  ASSERT_EQ(sim::ConnectedUsbDevices().size(), 1u);
  EXPECT_TRUE(devices[0]->connected());
  EXPECT_EQ(devices[0]->descriptor().address, 2);
}

struct KindFault {
  const char* colorimeter;
  const char* message;
};

class KindFaults : public KindsTest, public ::testing::WithParamInterface<KindFault> {};

TEST_P(KindFaults, NameFileAndPlace) {
  // Both steps stand inside the try, so the test holds whether a fault is reported while parsing
  // or while creating the devices.
  try {
    Use(Desc(GetParam().colorimeter));
    sim::CreateDescribedColorimeters();
    FAIL() << "no error";
  } catch (const sim::DescriptionError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KindFaults,
    ::testing::Values(
        KindFault{R"({"kind": "nosuch", "display": 4})",
                  "/d/kinds.json: colorimeters[0].kind: unknown colorimeter kind \"nosuch\""},
        KindFault{R"({"kind": "probe", "display": 4, "gian": 2})",
                  "/d/kinds.json: colorimeters[0].gian: unknown key"},
        KindFault{R"({"kind": "probe", "display": 4, "gain": 100})",
                  "/d/kinds.json: colorimeters[0].gain: out of range (1 to 64)"},
        KindFault{R"({"kind": "probe", "display": 4, "position": {"x": 2000}})",
                  "/d/kinds.json: colorimeters[0].position.x: out of range (0 to 1000)"}));

// The H colorimeter's own XYZ reading (command 0xFA, display type 0) of
// whatever lies under it.
double ReadY(sim::UsbDevice& device) {
  // Endpoint 0x01 takes the request and 0x81 gives the reply: the high bit of a USB endpoint
  // address marks the direction to the host.
  const uint8_t request[] = {0xFA, 0x12, 0x34, 0x00, 0x01, 0x00};
  int moved = 0;
  EXPECT_EQ(device.BulkOut(0x01, request, sizeof request, &moved), 0);
  uint8_t reply[64] = {};
  EXPECT_EQ(device.BulkIn(0x81, reply, sizeof reply, &moved, 1000), 0);
  EXPECT_EQ(reply[2], 0) << "status";
  uint32_t bits = 0;
  // Y arrives low byte first in reply[10] to reply[13]: 100 is 00 00 C8 42, put together as
  // 0x42C80000, whatever the host's own byte order.
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(reply[10 + i]) << (8 * i);  // after type and X
  return std::bit_cast<float>(bits);
}

TEST_F(KindsTest, AMovedColorimeterMeasuresWhereItWasPut) {
  Use(R"({"displays": [{"id": 4, "bounds": {"width": 1000, "height": 500},
                        "model": {"black": 0, "peak": 100, "uniformity": {"luminance": [[0.5, 1.0]]}}},
                       {"id": 5, "bounds": {"x": 1000, "width": 800, "height": 600},
                        "model": {"black": 0, "peak": 200}}],
          "colorimeters": [{"kind": "H", "serial": "S1", "display": 4, "position": {"x": 750, "y": 250},
                            "firmware": 2312, "xyzCommand": true}]})");
  std::vector<std::pair<uint32_t, double>> asked;
  // The sampler holds a reference to the local list, so it must not be called once this test's
  // body has ended; the one set further down captures nothing.
  sim::SetScreenSampler([&](uint32_t display, double x, double) {
    asked.emplace_back(display, x);
    return sim::Rgb8{255, 255, 255};
  });
  auto devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  sim::UsbDevice& device = *devices[0];
  EXPECT_NEAR(ReadY(device), 100, 1e-3);  // where it is described: the right half
  EXPECT_TRUE(sim::MoveColorimeter("S1", 4, 250, 250));
  EXPECT_NEAR(ReadY(device), 50, 1e-3);  // the left half's centre
  EXPECT_TRUE(sim::MoveColorimeter("S1", 5, 400, 300));
  EXPECT_NEAR(ReadY(device), 200, 1e-3);  // onto the other display
  // Three readings, three samples: the failed moves and the last readings come later.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1], (std::pair<uint32_t, double>{4, 250}));
  // Positions are the display's own points: 400 here, not 1400, though display 5 starts at 1000 on
  // the desktop.
  EXPECT_EQ(asked[2], (std::pair<uint32_t, double>{5, 400}));
  // An unknown serial or display moves nothing.
  EXPECT_FALSE(sim::MoveColorimeter("S2", 4, 10, 10));
  EXPECT_FALSE(sim::MoveColorimeter("S1", 9, 10, 10));
  EXPECT_NEAR(ReadY(device), 200, 1e-3);
  // A new description puts it back where it is described.
  sim::UseDescription(sim::Active());
  sim::SetScreenSampler([](uint32_t, double, double) { return sim::Rgb8{255, 255, 255}; });
  // The device is taken from the bus again, since `device` refers to the one obtained under the
  // earlier use of the description.
  EXPECT_NEAR(ReadY(*sim::ConnectedUsbDevices()[0]), 100, 1e-3);
}

}  // namespace
