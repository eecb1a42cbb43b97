// The older colorimeter's driver against the virtual device: start and
// restart, frames and scaling, parameters, flags, version text, ambient
// light and the error reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTavrel5.h"
#include "bridge/RBAccess.h"
#include "device_fixture.h"
#include "plugin/plugin.h"

namespace {

using mvcmtr_test::DeviceTest;
using sim::Tavrel5Eeprom;

// One record serves both kinds of report: what holds either the message text or "#" and the number
// of the string, such as "#21".
struct Report {
  std::string what;
  long err;
};
// The callbacks are plain functions without a test object, so the reports are collected in a
// global that SetUp empties for each test.
std::vector<Report> gReports;

void OnError(plugin::Object*, plugin::String* m, long err, plugin::String*, long, long, long) {
  gReports.push_back({plugin::ToStdString(m), err});
}
void OnStrError(plugin::Object*, long id, long err, plugin::String*, long, long, long) {
  gReports.push_back({"#" + std::to_string(id), err});
}

class DriverTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The class is registered once per process, since the static local runs its initialiser only
    // on the first SetUp; each test then makes its own sink object from it.
    static bool registered = [] {
      plugin::ClassDecl decl;
      decl.name = "Tavrel5ErrorSink";
      decl.methods = {
          {"DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As "
           "Integer, infoID As Integer )",
           plugin::Fn(OnError)},
          {"DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As "
           "Integer, infoID As Integer )",
           plugin::Fn(OnStrError)},
      };
      return plugin::RegisterClass(decl);
    }();
    ASSERT_TRUE(registered);
    sink_ = plugin::NewObject("Tavrel5ErrorSink");
    RBA_SetObject(sink_);
    gReports.clear();
  }
  void TearDown() override {
    // The sink is detached before it is released, so a report raised during the base teardown
    // cannot reach a released object.
    RBA_SetObject(nullptr);
    plugin::Release(sink_);
    DeviceTest::TearDown();
  }
  plugin::Object* sink_ = nullptr;
};

// With these entries the first-level matrix passes X, Y and Z through, so driver readings can be
// compared directly with what the display shows.
Tavrel5Eeprom Old() {
  Tavrel5Eeprom e;  // version 4 with tables 1 and 2 that read X, Y, Z back
  e.level1.assign(27, 0.0f);
  e.level1[3] = e.level1[13] = e.level1[23] = 0.001f;
  return e;
}

// No device is plugged in: the defaults must be readable before Initialize, and a refused GetFlags
// must leave the caller's byte as it was.
TEST_F(DriverTest, FreshDriverParameters) {
  CTavrel5 d;
  CS_Param p{};
  EXPECT_EQ(d.GetParam(&p), 0);
  EXPECT_EQ(p.value, 500);
  p.selector = 2;
  EXPECT_EQ(d.GetParam(&p), 0);
  EXPECT_EQ(p.floatValue, 60.0f);
  p.selector = 5;
  EXPECT_EQ(d.GetParam(&p), CTavrel5::kUnknownSelector);
  EXPECT_EQ(d.SetParam(&p), CTavrel5::kUnknownSelector);
  EXPECT_EQ(d.GetSensorType(), kTavrel5USB);
  uint8_t v = 9;
  EXPECT_EQ(d.GetFlags(3, &v), -1);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(d.GetPortType(), kUsbPortType);
}

TEST_F(DriverTest, InitializeReadAndRelease) {
  auto device = Plug(Old());
  CTavrel5 d;
  ASSERT_EQ(d.Initialize(0, 1), 0);
  EXPECT_TRUE(d.DeviceIsPresent());
  EXPECT_EQ(d.Initialize(0, 1), 0);  // restarts the library
  EXPECT_EQ(d.GetVersion_(), 4);
  char version[kSensorTextSize], serial[kSensorTextSize];
  EXPECT_EQ(d.GetDeviceInformation(version, serial), 0);
  // The text comes from the software version 0x0207 and the hardware word 0x0403, which is version
  // 4 in the high byte and the EEPROM flags 0x03 in the low one.
  EXPECT_STREQ(version, "sw 2.7/hw 0403");
  EXPECT_STREQ(serial, "00000001");

  // Frames: a duration of 10 tenths is 60 frames; the sample time 1000
  // gives 600.
  xyzColor c{};
  // 60 frames last one second, so the device must be told 1,000,000 µs.
  ASSERT_EQ(d.ReadXYZ(10, &c, 0, 0), 0);
  EXPECT_EQ(device->lastIntegration(), 1000000u);
  EXPECT_NEAR(c.Y, Shown().Y, Shown().Y * 1e-3);
  CS_Param p{};
  p.selector = 1;
  // The sample time counts hundredths of a second: 1000 is 10 s, or 600 frames, and applies to the
  // ReadXYZ overload without a duration.
  p.value = 1000;
  ASSERT_EQ(d.SetParam(&p), 0);
  const double before = sim::Now();
  ASSERT_EQ(d.ReadXYZ(&c, 0, 0), 0);
  EXPECT_EQ(device->lastIntegration(), 10000000u);
  EXPECT_NEAR(sim::Now() - before, 10.0, 1e-6);

  // Black: every component is raised to 0.001 by ReadXYZ, not by GetXYZEx.
  shown_ = {0, 0, 0};
  ASSERT_EQ(d.ReadXYZ(10, &c, 0, 0), 0);
  EXPECT_GE(c.X, 0.001);
  CS_ColourBlock block{60, 0, 0, 0, 1};
  p.data = &block;
  ASSERT_EQ(d.GetXYZEx(&p), 0);
  EXPECT_GE(block.Y, 0.0f);

  EXPECT_EQ(d.Release(), 0);
  EXPECT_FALSE(d.DeviceIsPresent());
  EXPECT_EQ(d.ReadXYZ(10, &c, 0, 0), kMV_NotStarted);
  // A failed reading fills the colour with 123.0 instead of leaving the last good values in it.
  EXPECT_EQ(c.X, 123.0);
  EXPECT_EQ(c.Z, 123.0);
  ASSERT_FALSE(gReports.empty());
  EXPECT_EQ(gReports.back().what, "#21");
  EXPECT_EQ(gReports.back().err, kMV_NotStarted);
}

// Each case is started twice, with the second argument 0 and then 1: the code returned is the
// same, but only 1 sends a report. The second attempt also shows that the first one let go of the
// device.
TEST_F(DriverTest, InitializeFailures) {
  struct Case {
    uint8_t deviceFlags;
    Tavrel5Eeprom::Checksum checksum;
    uint8_t version;
    long code;
  } cases[] = {
      {0x02, Tavrel5Eeprom::Checksum::kGood, 4, 0x1000F},
      {0xFF, Tavrel5Eeprom::Checksum::kGood, 4, 0x1000F},
      {0x01, Tavrel5Eeprom::Checksum::kBad, 4, kMV_BadChecksum},
      {0x01, Tavrel5Eeprom::Checksum::kGood, 11, kMV_NotSupported},
  };
  for (const Case& c : cases) {
    Tavrel5Eeprom e = Old();
    e.deviceFlags = c.deviceFlags;
    e.checksum = c.checksum;
    // 0x20 makes the checksum mandatory on version 4.
    e.flags = 0x23;
    e.version = c.version;
    Plug(e);
    CTavrel5 d;
    gReports.clear();
    EXPECT_EQ(d.Initialize(0, 0), c.code);
    EXPECT_TRUE(gReports.empty());
    EXPECT_EQ(d.Initialize(0, 1), c.code);
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0].what, "#34");
    EXPECT_EQ(gReports[0].err, c.code);
    EXPECT_FALSE(d.DeviceIsPresent());
    // Nothing stays open or claimed.
    EXPECT_FALSE(mvcmtr::gInitialized);
    EXPECT_EQ(mvcmtr::myExercisePB.device, nullptr);
    sim::UnplugUsbDevice(device_);
  }
  CTavrel5 d;
  EXPECT_EQ(d.Initialize(0, 1), kMV_DeviceNotOpened);  // nothing on the bus
}

TEST_F(DriverTest, ResetCalibrationReportsAMissingTable) {
  Tavrel5Eeprom e = Old();
  // Flag 0x02 is absent, so selecting the standard set fails with kMV_NoTable2, which is reported
  // while Initialize still returns 0.
  e.flags = 0x01;  // table 1 only: the standard set is missing
  Plug(e);
  CTavrel5 d;
  ASSERT_EQ(d.Initialize(0, 1), 0);  // the failed selection does not fail the start
  ASSERT_EQ(gReports.size(), 1u);
  EXPECT_EQ(gReports[0].what, "#14");
  EXPECT_EQ(gReports[0].err, kMV_NoTable2);
}

TEST_F(DriverTest, AmbientLightPowersTheSensorUpAndDownAndAFailedReadingEndsAtOnce) {
  auto device = Plug(Old());
  CTavrel5 d;
  ASSERT_EQ(d.Initialize(0, 1), 0);
  xyzColor c{5, 5, 5};
  const double before = sim::Now();
  ASSERT_EQ(d.ReadAmbientLight(&c), 0);
  // The second is the wait between switching the sensor on and reading it.
  EXPECT_NEAR(sim::Now() - before, 1.0, 1e-6);  // slept, in sim time
  EXPECT_NEAR(c.Y, sim::RoomLux(), 2);
  EXPECT_EQ(c.X, 0);
  // 3 switches the sensor on before the reading and 0 switches it off afterwards.
  EXPECT_EQ(device->ambientControlWrites(), (std::vector<uint8_t>{3, 0}));

  // The control write and one more transfer go through before the stall.
  device->InjectFault(sim::UsbFault::kWrongStatus, 1, 2);  // channel 0 stalls
  EXPECT_EQ(d.ReadAmbientLight(&c), -usb::kUsbErrorPipe);
  // Powered up, and left so: nothing is sent after the failed step.
  EXPECT_EQ(device->ambientControlWrites(), (std::vector<uint8_t>{3, 0, 3}));
  EXPECT_EQ(device->ambientControl(), 3);
  ASSERT_FALSE(gReports.empty());
  EXPECT_EQ(gReports.back().what, "MV_ReadAmbientLightLevel failed err 0x00000009, sysErr 1\n");
}

TEST_F(DriverTest, LedAndFlags) {
  auto device = Plug(Old());
  CTavrel5 d;
  ASSERT_EQ(d.Initialize(0, 1), 0);
  EXPECT_EQ(d.SetLED(MV_LED_ON, 7), 0);
  EXPECT_EQ(device->ledMode(), MV_LED_ON);
  uint8_t flags = 0;
  EXPECT_EQ(d.GetFlags(1, &flags), 0);
  EXPECT_EQ(flags, 0x01);
  // Without further arguments the fault hits the next transfer, here the LED request.
  device->InjectFault(sim::UsbFault::kWrongStatus);
  EXPECT_EQ(d.SetLED(MV_LED_OFF, 0), -usb::kUsbErrorPipe);
  EXPECT_EQ(gReports.back().what, "MV_SetLED failed err 0x00000009, sysErr 1\n");
  double luminance = 0;
  // The fault was used up by that request, so the reading after it works normally.
  EXPECT_EQ(d.ReadLuminance(&luminance), 0);
  EXPECT_NEAR(luminance, Shown().Y, Shown().Y * 1e-3);
  CS_Param p{};
  p.selector = 3;
  EXPECT_EQ(d.GetParam(&p), 0);
  EXPECT_GT(p.value, 0);
}

}  // namespace
