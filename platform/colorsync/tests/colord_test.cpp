// Assignment and look-ups against a stand-in of the desktop's colour service
// on a bus of the test's own, and without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "colord.h"
#include "colorsync/device_profiles.h"
#include "fake_colord.h"
#include "fake_displays.h"
#include "sim/sim.h"
#include "test_env.h"
#include "test_profiles.h"

namespace colorsync {
namespace {

using testing::DisplayProfile;
using testing::FakeColord;
using testing::FormulaVcgt;
using testing::ScopedEnv;

constexpr char kUUID[] = "5E1F0000-0000-4000-8000-0000000000C1";
constexpr displays::DisplayID kDisplay = 41;
constexpr uint32_t kTVR = (20u << 10) | (22u << 5) | 18u;  // manufacturer code "TVR"
const std::vector<uint8_t> kEdid = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x52, 0xD2, 0x07};
constexpr char kEdidMd5[] = "6d66e653ecfaab56ba8f469c8dc59e6f";

// A profile whose bytes differ with the gamma, so that the service tells them apart.
Profile ProfileWithGamma(double gamma) {
  return DisplayProfile(FormulaVcgt({{gamma, 0, 1}, {gamma, 0, 1}, {gamma, 0, 1}}));
}

class ColorServiceTest : public ::testing::Test {
 protected:
  ColorServiceTest() {
    fake_->Add(kDisplay, kUUID, 256, {0, 0, 2560, 1440}, "DP-1");
    displays::DisplayInfo& info = (*fake_)[kDisplay].info;
    info.edid = kEdid;
    info.vendorNumber = kTVR;
    info.productName = "Studio 27";
    info.serialText = "SN 0042";
    std::ofstream(user_.dir / "pnp.ids") << "TVA\tSomeone Else\nTVR\tTavrel Displays Ltd\n";
    detail::gVendorNamesPath = vendorNames_.c_str();
  }
  ~ColorServiceTest() override { detail::gVendorNamesPath = "/usr/share/hwdata/pnp.ids"; }

  std::string Write(const std::string& name, const Profile& p) {
    const std::string path = user_.dir / name;
    EXPECT_EQ(p.WriteFile(path), Status::kOk);
    return path;
  }
  std::string StoredCurrent() {
    DeviceProfileRecord r;
    return DeviceProfileStore().Find(kUUID, &r) ? r.profilePath : "";
  }

  testing::IsolatedUser user_;
  std::string vendorNames_ = user_.dir / "pnp.ids";
  testing::ScopedFakeDisplays fake_;
  FakeColord colord_;
  ScopedEnv bus_{"DBUS_SYSTEM_BUS_ADDRESS", colord_.address()};
};

TEST_F(ColorServiceTest, TheDesktopsDeviceIdComesFromTheEdid) {
  struct Case {
    const char* name;
    uint32_t vendor;
    const char *model, *serialText;
    uint32_t serialNumber;
    const char* expected;
  };
  const Case cases[] = {
      {"vendor name, model, serial text", kTVR, "Studio 27", "SN 0042", 7, "xrandr-Tavrel Displays Ltd-Studio 27-SN 0042"},
      {"serial number when no serial text", kTVR, "Studio 27", "", 7, "xrandr-Tavrel Displays Ltd-Studio 27-7"},
      {"vendor code when the table lacks it", (1u << 10) | (2u << 5) | 3u, "", "", 0, "xrandr-ABC"},
      {"nothing known: the connector", 0, "", "", 0, "xrandr-DP-1"},
  };
  for (const Case& c : cases) {
    displays::DisplayInfo d;
    d.connector = "DP-1";
    d.vendorNumber = c.vendor;
    d.productName = c.model;
    d.serialText = c.serialText;
    d.serialNumber = c.serialNumber;
    EXPECT_EQ(detail::ColorServiceDeviceId(d), c.expected) << c.name;
  }
  EXPECT_EQ(detail::EdidChecksum((*fake_)[kDisplay].info), kEdidMd5);
}

// The display's device is the one the desktop registered (found by the EDID
// checksum or by its id), else a new one.
TEST_F(ColorServiceTest, AssignmentMakesTheProfileTheDefaultOfTheDisplaysDevice) {
  ASSERT_TRUE(colord_.ready());
  const std::string deviceId = "xrandr-Tavrel Displays Ltd-Studio 27-SN 0042";
  struct Case {
    const char* name;
    std::string seededId;  // empty: no device yet
    std::map<std::string, std::string> seededProperties;
  };
  const Case cases[] = {
      {"found by the EDID checksum", "xrandr-DP-1", {{"OutputEdidMd5", kEdidMd5}}},
      {"found by the desktop's id", deviceId, {}},
      {"created", "", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    FakeColord colord;
    ASSERT_TRUE(colord.ready());
    ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", colord.address());
    const std::string seeded = c.seededId.empty() ? "" : colord.AddDevice(c.seededId, c.seededProperties);
    // Blanks and non-ASCII letters in the name reach the service as they are.
    ++n;
    const std::string path = Write("Büro Display " + std::to_string(n) + ".icc", ProfileWithGamma(1.5 + n));

    ASSERT_EQ(AssignProfile(kDisplay, path), Status::kOk) << c.name;
    EXPECT_EQ(StoredCurrent(), path) << c.name;
    const auto devices = colord.Devices();
    ASSERT_EQ(devices.size(), 1u) << c.name;
    const auto& [devicePath, device] = *devices.begin();
    if (!seeded.empty()) {
      EXPECT_EQ(devicePath, seeded) << c.name;
    }
    ASSERT_EQ(device.profiles.size(), 1u) << c.name;
    const auto profiles = colord.Profiles();
    ASSERT_EQ(profiles.count(device.profiles[0]), 1u) << c.name;
    EXPECT_EQ(profiles.at(device.profiles[0]).filename, path) << c.name;
    EXPECT_EQ(profiles.at(device.profiles[0]).id.rfind("icc-", 0), 0u) << c.name;
    // The service reads the file it is handed, not the path, which it may not be allowed to open.
    const std::vector<uint8_t> bytes = ProfileWithGamma(1.5 + n).Serialize();
    EXPECT_EQ(profiles.at(device.profiles[0]).content, std::string(bytes.begin(), bytes.end())) << c.name;
    if (seeded.empty()) {
      EXPECT_EQ(device.id, deviceId);
      EXPECT_EQ(device.properties, (std::map<std::string, std::string>{{"Kind", "display"},
                                                                        {"Mode", "physical"},
                                                                        {"Colorspace", "rgb"},
                                                                        {"Vendor", "Tavrel Displays Ltd"},
                                                                        {"Model", "Studio 27"},
                                                                        {"Serial", "SN 0042"},
                                                                        {"XRANDR_name", "DP-1"},
                                                                        {"OutputEdidMd5", kEdidMd5}}));
      EXPECT_EQ(colord.Calls(), (std::vector<std::string>{"FindProfileByFilename", "CreateProfileWithFd",
                                                           "FindDeviceByProperty", "FindDeviceById", "CreateDevice",
                                                           "Get Profiles", "AddProfile", "MakeProfileDefault"}));
    }
  }
}

TEST_F(ColorServiceTest, LookUpsReadTheServicesAnswerForTheDisplay) {
  ASSERT_TRUE(colord_.ready());
  const std::string a = Write("a.icc", ProfileWithGamma(2.0));
  const std::string b = Write("b.icc", ProfileWithGamma(2.2));
  ASSERT_EQ(AssignProfile(kDisplay, a), Status::kOk);
  ASSERT_EQ(AssignProfile(kDisplay, b), Status::kOk);
  EXPECT_EQ(CurrentProfilePath(kDisplay), b);
  EXPECT_EQ(AssociatedProfilePaths(kDisplay), (std::vector<std::string>{b, a}));

  // The service knows c's file already (the desktop found it), and a profile
  // whose file is gone.
  const std::string c = Write("c.icc", ProfileWithGamma(1.8));
  const std::string device = colord_.Devices().begin()->first;
  const std::string gone = colord_.AddProfile("icc-gone", user_.dir / "gone.icc");
  const std::string theirs = colord_.AddProfile("icc-theirs", c);
  colord_.Attach(device, gone);
  colord_.Attach(device, theirs);
  ASSERT_EQ(AssignProfile(kDisplay, c), Status::kOk);
  EXPECT_EQ(CurrentProfilePath(kUUID), c);
  EXPECT_EQ(AssociatedProfilePaths(kDisplay), (std::vector<std::string>{c, b, a}));
  EXPECT_EQ(colord_.Profiles().size(), 4u) << "the known profile was not imported again";

  // The service's answer comes first; for a display it has no device for, our
  // own store answers.
  ASSERT_EQ(DeviceProfileStore().SetCurrentProfile(kUUID, a), Status::kOk);
  EXPECT_EQ(CurrentProfilePath(kDisplay), c);
  (*fake_)[kDisplay].info.edid.clear();
  (*fake_)[kDisplay].info.serialText = "another";
  EXPECT_EQ(CurrentProfilePath(kDisplay), a);
  EXPECT_EQ(AssociatedProfilePaths(kDisplay), (std::vector<std::string>{a, c, b}));
}

TEST_F(ColorServiceTest, ARefusalKeepsOurRecordAndIsReported) {
  const std::string good = Write("good.icc", ProfileWithGamma(2.4));
  const std::string notUtf8 = Write("bad \xFF name.icc", ProfileWithGamma(2.6));
  struct Case {
    const char* refused;  // the method the service refuses
    std::string path;
  };
  const Case cases[] = {{"FindProfileByFilename", good}, {"CreateProfileWithFd", good}, {"CreateDevice", good},
                        {"AddProfile", good},         {"MakeProfileDefault", good},  {"", notUtf8}};
  for (const Case& c : cases) {
    FakeColord colord;
    ASSERT_TRUE(colord.ready());
    ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", colord.address());
    colord.Refuse(c.refused);
    for (auto* t : {&(*fake_)[kDisplay].r, &(*fake_)[kDisplay].g, &(*fake_)[kDisplay].b})
      std::fill(t->begin(), t->end(), 0.5f);
    EXPECT_EQ(AssignProfile(kDisplay, c.path), Status::kColorServiceRefused) << c.refused;
    EXPECT_EQ(StoredCurrent(), c.path) << c.refused;
    EXPECT_NE((*fake_)[kDisplay].r[0], 0.5f) << "the table is loaded all the same: " << c.refused;
    if (*c.refused == 0) {
      EXPECT_TRUE(colord.Calls().empty()) << "a name that is not UTF-8 is never sent";
    }
  }
  EXPECT_STREQ(StatusText(Status::kColorServiceRefused), "the desktop's colour service refused the profile");
}

TEST_F(ColorServiceTest, WithoutTheServiceOurStoreAloneServes) {
  const std::string path = Write("alone.icc", ProfileWithGamma(2.2));
  // The tests' own default: a system bus that is not there.
  const char* preset = std::getenv("TAVREL_BINARY_DIR");
  ASSERT_NE(preset, nullptr);
  {
    ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + std::string(preset) + "/no-system-bus");
    ASSERT_EQ(AssignProfile(kDisplay, path), Status::kOk);
    EXPECT_EQ(CurrentProfilePath(kDisplay), path);
    EXPECT_EQ(AssociatedProfilePaths(kDisplay), std::vector<std::string>{path});
  }
  // A bus on which nobody owns the service's name.
  FakeColord empty(false);
  ASSERT_TRUE(empty.ready());
  ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", empty.address());
  const std::string other = Write("other.icc", ProfileWithGamma(1.9));
  ASSERT_EQ(AssignProfile(kDisplay, other), Status::kOk);
  EXPECT_EQ(CurrentProfilePath(kDisplay), other);
  EXPECT_EQ(AssociatedProfilePaths(kDisplay), (std::vector<std::string>{other, path}));
}

TEST_F(ColorServiceTest, UnderASimDescriptionTheServiceIsNotAsked) {
  ASSERT_TRUE(colord_.ready());
  sim::UseDescription(sim::ParseDescription(R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}]})", "c.json", ""));
  const std::string path = Write("sim.icc", ProfileWithGamma(2.2));
  EXPECT_EQ(AssignProfile(kDisplay, path), Status::kOk);
  EXPECT_EQ(CurrentProfilePath(kDisplay), path);
  EXPECT_TRUE(colord_.Calls().empty());
  sim::Reset();
}

// Each operation gives the service one bounded wait and then does without it.
TEST_F(ColorServiceTest, AServiceThatNeverAnswersCostsOneBoundedWait) {
  ASSERT_TRUE(colord_.ready());
  const std::string path = Write("slow.icc", ProfileWithGamma(2.2));
  colord_.Silence();
  EXPECT_EQ(AssignProfile(kDisplay, path), Status::kColorServiceRefused);
  EXPECT_EQ(StoredCurrent(), path);
  EXPECT_EQ(colord_.Calls().size(), 1u);
  EXPECT_EQ(CurrentProfilePath(kDisplay), path);
  EXPECT_EQ(colord_.Calls().size(), 2u);
}

}  // namespace
}  // namespace colorsync
