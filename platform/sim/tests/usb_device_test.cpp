// The colorimeter kinds of a description and the virtual bus.
#include "sim/usb_device.h"

#include <gtest/gtest.h>

#include "sim/sim.h"

namespace {

class Probe : public sim::UsbDevice {
 public:
  Probe(const sim::ColorimeterDesc& d, int gain)
      : UsbDevice(Descriptor()), display(d.display), x(d.x), y(d.y), gain(gain) {}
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
    int gain = static_cast<int>(keys.Integer("gain", 1, 1, 64));
    return std::make_shared<Probe>(d, gain);
  });
}

std::string Desc(const std::string& colorimeter) {
  return R"({"displays": [{"id": 4, "bounds": {"width": 1000, "height": 500}}], "colorimeters": [)" +
         colorimeter + "]}";
}

class KindsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProbe(); }
  void TearDown() override { sim::Reset(); }
  void Use(const std::string& text) {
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

}  // namespace
