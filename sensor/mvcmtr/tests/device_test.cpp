// The device library against the virtual older colorimeter: transfers,
// start-up by version, the checksum, calibration sets, counts and XYZ, gain
// and trims, ambient light and the error cases.
#include <gtest/gtest.h>

#include <cstring>

#include "device_fixture.h"

namespace {

using namespace mvcmtr;
using mvcmtr_test::DeviceTest;
using sim::Tavrel5Eeprom;

// The floor of 1e-9 under the divisor keeps an expected value of zero from dividing by zero: two
// zeros give 0, while any real deviation from zero gives a very large number and fails the limit.
double Relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-9); }

// 300 bytes from address 100 split into 128 + 128 + 44, so the requests start at 100, 228 and 356
// (0x64, 0xE4, 0x164). The setup words are low byte first, which is why 0x164 shows as 6401 and
// the last length, 44, as 2C00.
TEST_F(DeviceTest, EepromReadsInChunksOf128) {
  Plug(Tavrel5Eeprom{});
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID)) << std::hex << Error();
  // Start-up reads the EEPROM too, so the trace is emptied to leave the three requests of this one
  // call.
  ClearTrace();
  uint8_t buffer[300];
  ASSERT_TRUE(MV__ReadEEPROMEx(100, 300, buffer));
  const auto lines = Trace();
  ASSERT_EQ(lines.size(), 3u);
  // C0 C4, value = address, index = length, wLength = length.
  EXPECT_NE(lines[0].find("setup=C0C46400800080"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("setup=C0C4E400800080"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("setup=C0C464012C002C"), std::string::npos) << lines[2];
  // Comparing the whole range with the device image shows that each chunk landed right after the
  // one before it.
  EXPECT_EQ(std::memcmp(buffer, device_->eeprom().data() + 100, 300), 0);

  ClearTrace();
  // A length of zero is refused before anything goes out on the bus, hence the empty trace.
  EXPECT_FALSE(MV__ReadEEPROMEx(100, 0, buffer));
  EXPECT_EQ(_lastError5_, kMV_BadArgument);
  EXPECT_TRUE(Trace().empty());

  uint8_t flags = 0;
  // The caller gets one byte, but the request still asks for four: the index and length words are
  // both 0400.
  ASSERT_TRUE(MV_ReadEEPROM(17, &flags));
  EXPECT_EQ(flags, 0x01);
  EXPECT_NE(Trace().back().find("setup=C0C4110004000400"), std::string::npos);
}

// The sensitivities in the EEPROM and the response of the virtual device describe the same
// channels, so the fitted matrix must turn the counts back into the XYZ that the display shows.
// Results are in thousandths, hence the division by 1000.
TEST_F(DeviceTest, SpectralDeviceMeasuresTheDisplayWithTheCountsProtocol) {
  for (uint8_t version : {7, 10}) {
    SCOPED_TRACE(version);
    Plug(mvcmtr_test::SpectralEeprom(version), mvcmtr_test::ExactResponse(version));
    ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID)) << std::hex << Error();
    EXPECT_EQ(vendor_.softwareVersion, 0x0207);
    // The version is the high byte and the EEPROM flags are the low byte, so version 7 with flags
    // 0x08 gives 0x0708.
    EXPECT_EQ(vendor_.hardwareWord, version << 8 | 0x08);
    EXPECT_EQ(std::memcmp(vendor_.serial, "00000001", 8), 0);
    ClearTrace();
    const double before = sim::Now();
    long X = 0, Y = 0, Z = 0;
    // 60 frames stand for one second, which is the 1,000,000 µs that the trace must carry further
    // down.
    ASSERT_TRUE(MV_GetXYZ(60, &X, &Y, &Z)) << std::hex << Error();
    EXPECT_NEAR(sim::Now() - before, 1.0, 1e-9);  // the integration costs sim time
    const sim::Xyz shown = Shown();
    EXPECT_LT(Relative(X / 1000.0, shown.X), 1e-3) << X;
    EXPECT_LT(Relative(Y / 1000.0, shown.Y), 1e-3) << Y;
    EXPECT_LT(Relative(Z / 1000.0, shown.Z), 1e-3) << Z;

    const auto lines = Trace();
    // One control write starts the measurement and ten bulk reads of 8 bytes fetch the reply, 11
    // transfers in all.
    ASSERT_EQ(lines.size(), 11u);
    // 1,000,000 µs = 0x0F4240: setup bytes 2-4 MSB first, 8 zero bytes out.
    EXPECT_EQ(lines[0], "control out setup=40C10F4240000800 data=0000000000000000 result=8 LIBUSB_SUCCESS");
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind("bulk in endpoint=81 data=", 0), 0u) << lines[i];
      EXPECT_NE(lines[i].find("result=0 LIBUSB_SUCCESS transferred=8"), std::string::npos) << lines[i];
    }
    // The library must be shut down before the next version is plugged in, since a start while it
    // is running is refused with kMV_AlreadyStarted.
    MV_Shutdown();
    sim::UnplugUsbDevice(device_);
  }
}

// The 21 coefficients are three rows (X, Y, Z) of seven channels. With the exact response, channel
// 0 reads 100 / 683 / 0.001 = 146.41 per unit of X, and the coefficient 0.00683 brings that back
// to 1.
TEST_F(DeviceTest, CalibrationSelectionOfTheSpectralFit) {
  Plug(mvcmtr_test::SpectralEeprom(7), mvcmtr_test::ExactResponse(7));
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  // This has to be a copy, because each later selection may rewrite gCoeff1 in place.
  const std::vector<double> standard = gCoeff1;
  ASSERT_EQ(standard.size(), 21u);
  // X row: 683 x scale / 100 on channel 0, nothing elsewhere.
  EXPECT_NEAR(standard[0], 683 * 0.001 / 100, 1e-9);
  EXPECT_NEAR(standard[1], 0, 1e-9);
  // Types 0 and 8 must give the same fit that start-up has already chosen.
  for (int type : {0, 8}) {
    ASSERT_TRUE(MV_UseCalibration(type));
    for (size_t i = 0; i < standard.size(); ++i) EXPECT_NEAR(gCoeff1[i], standard[i], 1e-12) << type;
  }
  ASSERT_TRUE(MV_UseCalibration(5));  // white-LED weighting on version 7
  // Absolute differences are summed so that changes of opposite sign cannot cancel. The check
  // shows only that type 5 gives another matrix, not which one.
  double difference = 0;
  for (size_t i = 0; i < standard.size(); ++i) difference += std::fabs(gCoeff1[i] - standard[i]);
  EXPECT_GT(difference, 1e-6);
  // The two refusals differ: 9 is no known type and is a bad argument, while 1 is a known type
  // whose coefficients this EEPROM, with flags 0x08, does not offer.
  EXPECT_FALSE(MV_UseCalibration(9));
  EXPECT_EQ(Error(), kMV_BadArgument);
  EXPECT_FALSE(MV_UseCalibration(1));  // no luminance-only coefficients (flag 0x02)
  EXPECT_EQ(Error(), kMV_NoQuillMare);
}

// The vectors are compared for exact equality, without a tolerance: on version 10 type 5 has to
// run the same computation as the standard set, where version 7 gives a different result.
TEST_F(DeviceTest, Version10ComputesType5AsStandard) {
  Plug(mvcmtr_test::SpectralEeprom(10), mvcmtr_test::ExactResponse(10));
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  const std::vector<double> standard = gCoeff1;
  ASSERT_TRUE(MV_UseCalibration(5));
  EXPECT_EQ(gCoeff1, standard);
}

// Start-up runs the fit itself, so a table that cannot be fitted makes MV_Startup fail and leaves
// the library stopped. A checksum error is handled differently and leaves it started.
TEST_F(DeviceTest, FailedRegressionFailsTheSelection) {
  Tavrel5Eeprom e = mvcmtr_test::SpectralEeprom(7);
  // The table keeps its full size, seven channels by 41 wavelengths, so that the fit fails on the
  // values and not on a missing table.
  e.sensitivities.assign(7 * 41, 0);  // singular normal matrix
  Plug(e);
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_EQ(Error(), kMV_BadArgument);
  EXPECT_FALSE(gInitialized);
}

// On version 5 a row has four coefficients, so the set has 12. The stored four fill the middle
// row, Y, and the X and Z rows are zero.
TEST_F(DeviceTest, LuminanceOnlySetOfTheFourChannelVariant) {
  Tavrel5Eeprom e;
  e.version = 5;
  e.flags = 0x02;
  e.darkDivisor = 1;
  // These values are exact in binary, so widening them from float to double loses nothing and the
  // comparison below can be exact.
  e.quill = {0.5f, 1.5f, -2.0f, 4.0f};
  Plug(e);
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID)) << std::hex << Error();
  ASSERT_TRUE(MV_UseCalibration(1));
  const std::vector<double> expected = {0, 0, 0, 0, 0.5, 1.5, -2.0, 4.0, 0, 0, 0, 0};
  EXPECT_EQ(gCoeff1, expected);
}

// The arrays hold four groups of four, one group per gain, and the fixture sets the gain to 16,
// which picks the second group. Start-up must write that group to the device and load its dark
// values, and MV_SetGain must do the same for the new gain.
TEST_F(DeviceTest, FourChannelGainTrimsAndDark) {
  Tavrel5Eeprom e;
  e.version = 5;
  e.flags = 0x00;
  // Gain 16 reads trims 45-48 and dark bytes 174-177.
  e.trims = {1, 1, 1, 1, -3, 0, 5, 31, 2, 2, 2, 2, 3, 3, 3, 3};
  e.dark = {9, 9, 9, 9, 10, 21, 0, 255, 7, 7, 7, 7, 8, 8, 8, 8};
  e.darkDivisor = 2;
  auto device = Plug(e);
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID)) << std::hex << Error();
  // The gain goes to register 7 first, then the four trims to registers 28-31, each after a write
  // of 0x14 to register 5. A negative trim is sent as its magnitude, any other with 32 added: -3
  // gives 3, 0 gives 32, 5 gives 37 and 31 gives 63.
  const std::vector<std::pair<uint8_t, uint8_t>> writes = {
      {7, 0x20}, {5, 0x14}, {28, 3}, {5, 0x14}, {29, 32}, {5, 0x14}, {30, 37}, {5, 0x14}, {31, 63}};
  EXPECT_EQ(device->registerWrites(), writes);
  // Dark values are the stored bytes divided by darkDivisor without rounding: 21 / 2 is 10.5 and
  // 255 / 2 is 127.5.
  EXPECT_EQ(gDarkCPS[0], 5.0);
  EXPECT_EQ(gDarkCPS[1], 10.5);
  EXPECT_EQ(gDarkCPS[2], 0.0);
  EXPECT_EQ(gDarkCPS[3], 127.5);

  ASSERT_TRUE(MV_SetGain(64));  // trims 41-44, dark 170-173
  // The first nine writes came from start-up, so index 9 is the new gain, 10 selects and 11 is the
  // first trim of the new group: 1 + 32 = 33. The dark value is now 9 / 2 = 4.5.
  EXPECT_EQ(device->registerWrites()[9], (std::pair<uint8_t, uint8_t>{7, 0x30}));
  EXPECT_EQ(device->registerWrites()[11], (std::pair<uint8_t, uint8_t>{28, 33}));
  EXPECT_EQ(gDarkCPS[0], 4.5);
  EXPECT_FALSE(MV_SetGain(8));
  EXPECT_EQ(Error(), kMV_BadArgument);
}

// The trims reach from -31 to 31 and the divisor must not be zero. Each case breaks one rule only,
// so a refusal can be put down to that rule.
TEST_F(DeviceTest, FourChannelStartupRefusesBadTrimsAndAZeroDarkDivisor) {
  struct Case {
    int8_t trim;
    uint8_t divisor;
  } cases[] = {{-32, 1}, {32, 1}, {0, 0}};
  for (const Case& c : cases) {
    Tavrel5Eeprom e;
    e.version = 5;
    e.flags = 0;
    // Index 6 lies in the group that gain 16 uses (4 to 7), so start-up does read the bad value.
    e.trims[6] = c.trim;
    e.darkDivisor = c.divisor;
    Plug(e);
    EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
    EXPECT_EQ(Error(), kMV_BadArgument);
    // A refused start leaves the library stopped and the device closed, so the loop can go on to
    // the next case without calling MV_Shutdown.
    EXPECT_FALSE(gInitialized);
    EXPECT_EQ(myExercisePB.device, nullptr);
    sim::UnplugUsbDevice(device_);
  }
}

// One raw channel gets a response so large that its count saturates. The measurement must then
// fail as a whole rather than return an XYZ computed from a clipped count.
TEST_F(DeviceTest, FourChannelSaturation) {
  Tavrel5Eeprom e;
  e.version = 5;
  e.flags = 0x02;
  e.quill = {1, 1, 1, 1};
  auto response = sim::DefaultTavrel5Response();
  response[2] = {1e6, 1e6, 1e6};
  Plug(e, response);
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  ASSERT_TRUE(MV_UseCalibration(1));
  // The outputs start at a value that a measurement would not give, so finding -5 afterwards shows
  // that the failed call did not write X.
  long X = -5, Y = -5, Z = -5;
  EXPECT_FALSE(MV_GetXYZ(60, &X, &Y, &Z));
  EXPECT_EQ(Error(), kMV_Saturated);
  EXPECT_EQ(X, -5);
}

// The rules depend on the version, the flags and the stored value together: an erased checksum
// passes unless the mandatory bit is set, while a bad one fails even without that bit.
TEST_F(DeviceTest, ChecksumRules) {
  struct Case {
    uint8_t version, flags;
    Tavrel5Eeprom::Checksum checksum;
    bool accepted;
  } cases[] = {
      {4, 0x03, Tavrel5Eeprom::Checksum::kErased, true},   // not mandatory: erased is fine
      {4, 0x23, Tavrel5Eeprom::Checksum::kErased, false},  // mandatory on version 4: 0x20
      {4, 0x23, Tavrel5Eeprom::Checksum::kBad, false},
      {4, 0x03, Tavrel5Eeprom::Checksum::kBad, false},     // a stored value is always checked
      {4, 0x23, Tavrel5Eeprom::Checksum::kGood, true},
      {6, 0x03, Tavrel5Eeprom::Checksum::kGood, true},
      {9, 0x20, Tavrel5Eeprom::Checksum::kGood, true},
  };
  for (const Case& c : cases) {
    Tavrel5Eeprom e;
    e.version = c.version;
    e.flags = c.flags;
    e.checksum = c.checksum;
    Plug(e);
    EXPECT_EQ(MV_Startup(&vendor_, kMV_ProductID), c.accepted ? 1 : 0) << int{c.version} << " " << int{c.flags};
    if (!c.accepted) {
      EXPECT_EQ(Error(), kMV_BadChecksum);
    }
    // Because a refused checksum still leaves the library started, MV_Shutdown is needed after
    // refused cases as well, or the next start would answer kMV_AlreadyStarted.
    EXPECT_TRUE(gInitialized);  // the library stays started either way
    MV_Shutdown();
    sim::UnplugUsbDevice(device_);
  }
  // Versions 7 and 10: 0x08 is the mandatory bit, 0x20 does not count.
  Tavrel5Eeprom e = mvcmtr_test::SpectralEeprom(7);
  // The same erased checksum is tried under both bits: with 0x20 the start succeeds, with 0x08 it
  // fails. The image is built inside Plug, so a changed flag takes effect only when the device is
  // plugged in again.
  e.flags = 0x20;
  e.checksum = Tavrel5Eeprom::Checksum::kErased;
  Plug(e, mvcmtr_test::ExactResponse(7));
  EXPECT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  MV_Shutdown();
  sim::UnplugUsbDevice(device_);
  e.flags = 0x08;
  Plug(e, mvcmtr_test::ExactResponse(7));
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_EQ(Error(), kMV_BadChecksum);
}

TEST_F(DeviceTest, StartupErrors) {
  // A null vendor block is refused as a bad argument although the bus is also empty, so the
  // argument is checked before the device is looked for.
  EXPECT_FALSE(MV_Startup(nullptr, kMV_ProductID));
  EXPECT_EQ(Error(), kMV_BadArgument);
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));  // nothing on the bus
  // One failure is seen at three levels: the public call says the device was not opened,
  // _lastError5_ keeps the reason from the layer below, and _sysErr5_ holds the USB error code
  // with its sign turned.
  EXPECT_EQ(Error(), kMV_DeviceNotOpened);
  EXPECT_EQ(_lastError5_, kMV_NotStarted);
  EXPECT_EQ(_sysErr5_, -usb::kUsbErrorNotFound);

  Tavrel5Eeprom e;
  e.version = 11;
  Plug(e);
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_EQ(Error(), kMV_NotSupported);
  EXPECT_FALSE(gInitialized);
  EXPECT_EQ(myExercisePB.device, nullptr);  // closed again
  // The interface was released: a good image opens at once.
  device_->eeprom() = sim::BuildTavrel5Eeprom(Tavrel5Eeprom{});
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  // A second start is refused but must not disturb the running one, so gInitialized stays true.
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_EQ(Error(), kMV_AlreadyStarted);
  EXPECT_TRUE(gInitialized);
}

// The virtual bus, except that claiming an interface answers busy the first
// `busy` times; the sim time of every claim is recorded.
class HeldInterface : public usb::Backend {
 public:
  // With busy at 0 the wrapper refuses nothing itself, and any busy answer then comes from the
  // virtual bus.
  explicit HeldInterface(int busy) : busy_(busy) {}
  std::vector<double> claims;
  int resets = 0;
  int Init() override { return bus_->Init(); }
  void Exit() override { bus_->Exit(); }
  int GetDeviceList(std::vector<usb::DeviceDescriptor>* out) override { return bus_->GetDeviceList(out); }
  int OpenDeviceWithVidPid(uint16_t v, uint16_t p, usb::DeviceHandle** out) override {
    return bus_->OpenDeviceWithVidPid(v, p, out);
  }
  int OpenDevice(const usb::DeviceDescriptor& d, usb::DeviceHandle** out) override { return bus_->OpenDevice(d, out); }
  int SetConfiguration(usb::DeviceHandle* h, int c) override { return bus_->SetConfiguration(h, c); }
  int ClaimInterface(usb::DeviceHandle* h, int i) override {
    // The time is noted before the busy check, so refused claims are recorded too and the list
    // shows the spacing of the retries.
    claims.push_back(sim::Now());
    if (busy_ > 0) {
      --busy_;
      return usb::kUsbErrorBusy;
    }
    return bus_->ClaimInterface(h, i);
  }
  int ReleaseInterface(usb::DeviceHandle* h, int i) override { return bus_->ReleaseInterface(h, i); }
  int ControlTransfer(usb::DeviceHandle* h, const usb::SetupPacket& s, uint8_t* d, unsigned t) override {
    return bus_->ControlTransfer(h, s, d, t);
  }
  int BulkTransfer(usb::DeviceHandle* h, uint8_t ep, uint8_t* d, int n, int* moved, unsigned t) override {
    return bus_->BulkTransfer(h, ep, d, n, moved, t);
  }
  // Resets are counted but still passed on, so a test can assert that none took place.
  int ResetDevice(usb::DeviceHandle* h) override {
    ++resets;
    return bus_->ResetDevice(h);
  }
  void Close(usb::DeviceHandle* h) override { bus_->Close(h); }

 private:
  std::unique_ptr<usb::Backend> bus_ = usb::MakeVirtualBackend();
  int busy_;
};

// A device whose interface another program has claimed: its configuration
// is refused as busy, tried again as a held claim is, and the device is let
// go without a reset that would break the holder's transfers.
TEST_F(DeviceTest, DeviceHeldByAnotherProgramIsTriedAgainAndNotReset) {
  Plug(Tavrel5Eeprom{});
  auto backend = std::make_unique<HeldInterface>(0);
  // The raw pointer is taken before the move empties backend. It is used only until the backend is
  // replaced at the end of the test.
  HeldInterface* held = backend.get();
  usb::SetBackendForTesting(std::move(backend));
  usb::DeviceHandle* holder = nullptr;
  // The holder opens and claims through the same bus, so the driver meets a real conflict rather
  // than a scripted one.
  ASSERT_EQ(held->OpenDevice(device_->descriptor(), &holder), usb::kUsbSuccess);
  ASSERT_EQ(held->ClaimInterface(holder, 0), usb::kUsbSuccess);
  const double start = sim::Now();
  EXPECT_EQ(LaunchTavrel(kMV_ProductID), 0);
  EXPECT_EQ(_lastError5_, kMV_NotStarted);
  // The first retry follows at once, and the fifth starts at 4 s; the wait after it brings the
  // total to 5 s.
  EXPECT_NEAR(sim::Now() - start, 5.0, 1e-9);  // five retries, a second after each
  EXPECT_EQ(held->resets, 0);
  // The holder's handle belongs to this backend, so it is released and closed before the backend
  // is replaced.
  held->ReleaseInterface(holder, 0);
  held->Close(holder);
  TavrelShutDown();
  usb::SetBackendForTesting(nullptr);
  sim::UnplugUsbDevice(device_);
}

// A device that another program holds is taken again at once, then up to
// four more times a second apart; after the fifth retry the opening fails.
TEST_F(DeviceTest, HeldDeviceIsTakenAgainAtOnceThenASecondApart) {
  struct Case {
    int busy;
    bool opens;
    std::vector<double> claimsAt;  // seconds after the first claim
  };
  // With busy at 5 the sixth claim, 4 s after the first, succeeds. With 6 that claim is refused as
  // well, and no seventh follows.
  const Case cases[] = {
      {1, true, {0, 0}},
      {2, true, {0, 0, 1}},
      {5, true, {0, 0, 1, 2, 3, 4}},
      {6, false, {0, 0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.busy);
    Plug(Tavrel5Eeprom{});
    // A new wrapper per case starts with an empty claim list and its own busy count.
    auto backend = std::make_unique<HeldInterface>(c.busy);
    HeldInterface* held = backend.get();
    usb::SetBackendForTesting(std::move(backend));
    EXPECT_EQ(LaunchTavrel(kMV_ProductID), c.opens ? 1 : 0);
    ASSERT_EQ(held->claims.size(), c.claimsAt.size());
    for (size_t i = 0; i < c.claimsAt.size(); ++i)
      EXPECT_NEAR(held->claims[i] - held->claims[0], c.claimsAt[i], 1e-9) << i;
    if (!c.opens) {
      EXPECT_EQ(_lastError5_, kMV_NotStarted);
    }
    TavrelShutDown();
    usb::SetBackendForTesting(nullptr);
    sim::UnplugUsbDevice(device_);
  }
}

// Two kinds of failure are told apart: a short reply is the library's own error and sets sys to 0,
// while a stall gives the USB code with its sign turned and sets sys to 1.
TEST_F(DeviceTest, ShortEepromChunkAndStalledRequest) {
  auto device = Plug(Tavrel5Eeprom{});
  device->InjectFault(sim::UsbFault::kShortReply);
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_EQ(Error(), kMV_ShortRead);
  // Starting at 9 shows that the call really writes the zero.
  unsigned char sys = 9;
  MV_GetDetailedError(&sys);
  EXPECT_EQ(sys, 0);

  device->InjectFault(sim::UsbFault::kWrongStatus);  // the request stalls
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_EQ(MV_GetDetailedError(&sys), -usb::kUsbErrorPipe);
  EXPECT_EQ(sys, 1);
  EXPECT_FALSE(gInitialized);
}

// Without a start each of these calls must answer kMV_NotStarted, whatever its arguments. Once
// started, the same calls get as far as checking them.
TEST_F(DeviceTest, EntryPointsNeedTheStartedLibrary) {
  uint8_t byte = 0;
  long X, Y, Z;
  unsigned short lux;
  EXPECT_FALSE(MV_ReadEEPROM(17, &byte));
  EXPECT_EQ(Error(), kMV_NotStarted);
  EXPECT_FALSE(MV_GetXYZ(60, &X, &Y, &Z));
  EXPECT_EQ(Error(), kMV_NotStarted);
  EXPECT_FALSE(MV_ReadAmbientLightLevel(&lux));
  EXPECT_EQ(Error(), kMV_NotStarted);
  EXPECT_FALSE(MV_UseCalibration(2));
  EXPECT_EQ(Error(), kMV_NotStarted);
  Plug(Tavrel5Eeprom{});
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_FALSE(MV_ReadEEPROM(17, nullptr));
  EXPECT_EQ(Error(), kMV_BadArgument);
  EXPECT_FALSE(MV_GetXYZ(0, &X, &Y, &Z));
  EXPECT_EQ(Error(), kMV_BadArgument);
  // Asking for the error does not clear it, so a second query gives the same code.
  EXPECT_EQ(MV_GetDetailedError(nullptr), kMV_BadArgument);
}

// Taken as three rows of nine, the entries 3, 13 and 23 are columns 3, 4 and 5 of rows 0, 1 and 2,
// so each output takes a single term scaled by 0.001.
TEST_F(DeviceTest, OlderVersionsWithStoredMatrices) {
  Tavrel5Eeprom e;  // version 4, tables 1 and 2
  e.level1.assign(27, 0.0f);
  e.level1[3] = e.level1[13] = e.level1[23] = 0.001f;
  e.flags = 0x0B;
  Plug(e);
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  ASSERT_TRUE(MV_UseCalibration(2));
  EXPECT_EQ(coeffTab, 2);
  long X, Y, Z;
  ASSERT_TRUE(MV_GetXYZ(60, &X, &Y, &Z));
  EXPECT_LT(Relative(Y / 1000.0, Shown().Y), 1e-3);
  // The second-level block is emptied by hand so that the following steps show which calls load it
  // and which need it.
  gCoeff2.clear();
  ASSERT_TRUE(MV_UseCalibration(4));  // loads nothing, table 1
  EXPECT_EQ(coeffTab, 1);
  EXPECT_TRUE(gCoeff2.empty());
  EXPECT_FALSE(MV_UseCalibration(3));
  EXPECT_EQ(Error(), kMV_NoQuillMare);
  // The refused selection of 3 leaves the table chosen before it in force.
  EXPECT_EQ(coeffTab, 1);
  // Without the second-level block the conversion fails instead of reading past it.
  EXPECT_FALSE(MV_GetXYZ(60, &X, &Y, &Z));
  EXPECT_EQ(Error(), kMV_NotSupported);
  // With 0 as the last argument the second level is left out, so the conversion works without
  // gCoeff2.
  EXPECT_TRUE(MV_GetXYZEx(60, &X, &Y, &Z, 0));
}

// Both devices start, but neither ends up with coefficients that fit its conversion: version 8
// holds a set with four per row and version 9 has none selected. The reading must fail and leave
// the outputs alone.
TEST_F(DeviceTest, ConversionWithoutAFittingBlockFails) {
  for (uint8_t version : {8, 9}) {
    Tavrel5Eeprom e;
    e.version = version;
    e.flags = 0x02;
    e.quill = {1, 1, 1, 1};
    Plug(e);
    ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID)) << std::hex << Error();
    if (version == 8) {
      ASSERT_TRUE(MV_UseCalibration(1));  // four coefficients per row
    }
    if (version == 9) {
      EXPECT_FALSE(MV_UseCalibration(2));
      EXPECT_EQ(Error(), kMV_NotSupported);
    }
    long X = 7, Y = 7, Z = 7;
    EXPECT_FALSE(MV_GetXYZ(60, &X, &Y, &Z));
    EXPECT_EQ(Error(), kMV_NotSupported) << int{version};
    EXPECT_EQ(X, 7);
    MV_Shutdown();
    sim::UnplugUsbDevice(device_);
    // Coefficients are globals of the library, so they are dropped here to keep the version 8 set
    // out of the version 9 pass.
    ForgetCoefficients();
  }
}

// The last argument of InjectFault is the number of transfers to let through first. Transfer 0 is
// the control write and 1 the status packet, so 3 hits the second data packet.
TEST_F(DeviceTest, CountsReplyFaults) {
  auto device = Plug(Tavrel5Eeprom{});
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  unsigned int counts[8], times[8];
  device->InjectFault(sim::UsbFault::kShortReply, 1, 1);  // the status packet: 7 bytes
  EXPECT_FALSE(MV_GetReadings(60, counts, times, 0));
  EXPECT_EQ(Error(), kMV_CountsFailed);
  device->InjectFault(sim::UsbFault::kNoReply, 1, 3);  // a data packet times out
  EXPECT_FALSE(MV_GetReadings(60, counts, times, 0));
  EXPECT_EQ(Error(), kMV_CountsFailed);
  // With 1 as the last argument the value is taken as microseconds and sent as it is.
  ASSERT_TRUE(MV_GetReadings(0x123456, counts, times, 1));
  EXPECT_EQ(device->lastIntegration(), 0x123456u);
  // 1100 frames are about 18.3 s, or 18,333,333 µs, more than the three bytes of the request can
  // hold, so the time is capped at 0xFFFFFF, about 16.8 s.
  ASSERT_TRUE(MV_GetReadings(1100, counts, times, 0));
  EXPECT_EQ(device->lastIntegration(), 0xFFFFFFu);
  int raw = 0;
  ASSERT_TRUE(MV_GetRawUnfiltered(60, &raw));
  EXPECT_GT(raw, 0);
}

TEST_F(DeviceTest, PowerOnOffAndLed) {
  auto device = Plug(Tavrel5Eeprom{});
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  ASSERT_TRUE(MV_PowerOnOff(3, true));
  EXPECT_EQ(device->enableByte(2, 2), 1);
  ASSERT_TRUE(MV_PowerOnOff(3, false));
  EXPECT_EQ(device->enableByte(2, 2), 0);
  EXPECT_FALSE(MV_PowerOnOff(8, true));
  EXPECT_EQ(Error(), kMV_BadArgument);
  // A rate of 300 does not fit in one byte, so this also checks that the high byte arrives.
  ASSERT_TRUE(MV_SetLED(MV_LED_BREATHE, 300));
  EXPECT_EQ(device->ledMode(), MV_LED_BREATHE);
  EXPECT_EQ(device->ledRate(), 300);
}

TEST_F(DeviceTest, Version9PowersTheDeviceOnAndOff) {
  Tavrel5Eeprom e;
  e.version = 9;
  e.flags = 0;
  auto device = Plug(e);
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_EQ(device->enableByte(0xFF, 0), 1);
  // One read of the enable register block of port 0xFF, then one write of
  // its byte with bit 0 set.
  std::vector<std::string> enable;
  for (const std::string& line : Trace())
    if (line.find("setup=C0D2") != std::string::npos || line.find("setup=40D3") != std::string::npos)
      enable.push_back(line);
  // The read asks for 8 bytes of port 0xFF; the write carries the new value 1 in its index word
  // and sends no data.
  ASSERT_EQ(enable.size(), 2u);
  EXPECT_NE(enable[0].find("setup=C0D2FF0000000800"), std::string::npos) << enable[0];
  EXPECT_NE(enable[1].find("setup=40D3FF0001000000"), std::string::npos) << enable[1];
  MV_Shutdown();
  EXPECT_EQ(device->enableByte(0xFF, 0), 0);
}

// A first, good start is traced to find the position of the enable register read. Start-up sends
// the same transfers each time, so that position can then be used to aim a fault at the read or at
// the write right after it.
TEST_F(DeviceTest, Version9StartupNeedsTheEnableRegisterRead) {
  Tavrel5Eeprom e;
  e.version = 9;
  e.flags = 0;
  auto device = Plug(e);
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  const std::vector<std::string> lines = Trace();
  int read = 0;
  while (read < static_cast<int>(lines.size()) && lines[read].find("setup=C0D2") == std::string::npos) ++read;
  ASSERT_LT(read, static_cast<int>(lines.size()));
  MV_Shutdown();

  // The write failing leaves the start-up good; the read failing fails it
  // and closes the device.
  ClearTrace();
  device->InjectFault(sim::UsbFault::kWrongStatus, 1, read + 1);
  EXPECT_TRUE(MV_Startup(&vendor_, kMV_ProductID)) << std::hex << Error();
  MV_Shutdown();
  ClearTrace();
  device->InjectFault(sim::UsbFault::kWrongStatus, 1, read);
  EXPECT_FALSE(MV_Startup(&vendor_, kMV_ProductID));
  EXPECT_NE(Error(), 0);
  // The read comes before the write, so when it fails the device has not been powered on.
  EXPECT_EQ(device->enableByte(0xFF, 0), 0);
  EXPECT_FALSE(MV_ReadEEPROM(17, &e.flags));
  EXPECT_EQ(Error(), kMV_NotStarted);
}

// The light sensor is switched on with control value 3 before it is read. The fixture sets the
// room to 250 lux, and the margin of 2 allows for the sensor's steps and a whole-number result.
TEST_F(DeviceTest, AmbientLight) {
  auto device = Plug(Tavrel5Eeprom{});
  ASSERT_TRUE(MV_Startup(&vendor_, kMV_ProductID));
  ASSERT_TRUE(MV_WriteAmbientLightControlRegVal(3));
  unsigned short lux = 0;
  ASSERT_TRUE(MV_ReadAmbientLightLevel(&lux));
  EXPECT_NEAR(lux, sim::RoomLux(), 2);
  device->InjectFault(sim::UsbFault::kShortReply, 1, 1);  // channel 0: one byte
  EXPECT_FALSE(MV_ReadAmbientLightLevel(&lux));
  EXPECT_EQ(Error(), kMV_CountsFailed);
  EXPECT_FALSE(MV_ReadAmbientLightLevel(nullptr));
  EXPECT_EQ(Error(), kMV_BadArgument);
}

}  // namespace
