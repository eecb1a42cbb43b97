// Assignment and look-ups against a stand-in of the desktop's colour service
// on a bus of the test's own, and without one.
#include <gtest/gtest.h>
#include <limits.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "colord.h"
#include "colorsync/device_profiles.h"
#include "fake_colord.h"
#include "fake_displays.h"
#include "sim/sim.h"
#include "system_bus.h"
#include "test_env.h"
#include "test_profiles.h"
#include "test_world/captured_stream.h"
#include "utf8/utf8.h"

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

// The real table is under 100 KiB; one of many MiB is no such table, and a
// long line before the vendor's does not hide it.
TEST_F(ColorServiceTest, TheVendorTableIsReadWithinItsBound) {
  displays::DisplayInfo d;
  d.vendorNumber = kTVR;
  struct Case {
    const char* name;
    size_t filler;  // bytes of one line before the vendor's
    const char* expected;
  };
  const Case cases[] = {
      {"a long line first", 1u << 20, "xrandr-Tavrel Displays Ltd"},
      {"a table past 4 MiB", 5u << 20, "xrandr-TVR"},
  };
  for (const Case& c : cases) {
    std::ofstream(vendorNames_, std::ios::trunc) << std::string(c.filler, 'x') << "\nTVR\tTavrel Displays Ltd\n";
    EXPECT_EQ(detail::ColorServiceDeviceId(d), c.expected) << c.name;
  }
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
  // A bus that has stopped, one that takes the connection and never
  // answers and one whose listen queue is full: the connect and the
  // handshake are given up within the bound.
  for (const auto queue : {test_bus::SilentBus::Queue::kTakes, test_bus::SilentBus::Queue::kFull}) {
    test_bus::SilentBus stopped(queue);
    ASSERT_FALSE(stopped.address().empty());
    ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", stopped.address());
    ASSERT_EQ(AssignProfile(kDisplay, path), Status::kOk);
    EXPECT_EQ(CurrentProfilePath(kDisplay), path);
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

namespace colorsync {
namespace {

// A service whose display device (found by the EDID checksum) lists what a
// case puts there.
class ColorServiceAnswersTest : public ColorServiceTest {
 protected:
  ColorServiceAnswersTest() { device_ = colord_.AddDevice("xrandr-DP-1", {{"OutputEdidMd5", kEdidMd5}}); }

  // The files the service lists for the display, as it answers them.
  detail::ColorService Listed(std::vector<std::string>* paths) {
    return detail::ProfilesInColorService((*fake_)[kDisplay].info, paths);
  }

  std::string device_;
};

// The assignment walks the list to its end for its own profile, the look-up
// reads its first 32; a list past what the connection takes ends it.
TEST_F(ColorServiceAnswersTest, ADevicesListIsWalkedAsFarAsNeededAndOnePastTheBoundIsRefused) {
  struct Case {
    const char* name;
    size_t before;  // paths of no profile listed before ours
    Status assigned;
    detail::ColorService listed;
  };
  const Case cases[] = {
      {"a short list", 2, Status::kOk, detail::ColorService::kDone},
      {"fifty thousand before ours", 50'000, Status::kOk, detail::ColorService::kDone},
      {"a list of 1.6 MB", 100'000, Status::kColorServiceRefused, detail::ColorService::kFailed},
  };
  int n = 0;
  for (const Case& c : cases) {
    FakeColord colord;
    ASSERT_TRUE(colord.ready());
    ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", colord.address());
    ++n;
    const std::string path = Write("listed" + std::to_string(n) + ".icc", ProfileWithGamma(1.5 + n));
    const std::string device = colord.AddDevice("xrandr-DP-1", {{"OutputEdidMd5", kEdidMd5}});
    for (size_t i = 0; i < c.before; ++i) colord.Attach(device, "/f/" + std::to_string(i));
    colord.Attach(device, colord.AddProfile("icc-ours", path));

    test_world::CaptureStderr();
    EXPECT_EQ(AssignProfile(kDisplay, path), c.assigned) << c.name;
    const std::string said = test_world::GetCapturedStderr();
    EXPECT_EQ(StoredCurrent(), path) << c.name;
    const std::vector<std::string> calls = colord.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "AddProfile"), 0) << c.name << ": ours was listed";
    if (c.assigned != Status::kOk) {
      EXPECT_NE(said.find("the connection was lost"), std::string::npos) << c.name << ": " << said;
    }

    std::vector<std::string> paths;
    EXPECT_EQ(Listed(&paths), c.listed) << c.name;
    const std::vector<std::string> after = colord.Calls();
    const auto filenames = std::count(after.begin(), after.end(), "Get Filename");
    if (c.listed == detail::ColorService::kDone) {
      EXPECT_EQ(filenames, static_cast<long>(std::min<size_t>(c.before + 1, 32))) << c.name;
      // Ours is the default now, first in the list.
      EXPECT_EQ(paths, std::vector<std::string>{path}) << c.name;
    } else {
      EXPECT_EQ(filenames, 0) << c.name;
      EXPECT_TRUE(paths.empty()) << c.name;
    }
  }
}

// A name that cannot be a file's path here, or would not show on one line
// as it reads, is not handed on; a sound one with blanks and letters of any
// script is.
TEST_F(ColorServiceAnswersTest, AFileNameThatCannotBeAPathIsPassedOver) {
  ASSERT_TRUE(colord_.ready());
  const std::vector<std::string> unusable = {
      "",
      "relative.icc",
      "/a/line\nbreak.icc",
      "/a/\x1b[2Jescape.icc",
      "/a/next\u0085line.icc",
      "/a/delete\x7f.icc",
      "/a/\u202Eevil.icc",
      "/a/paragraph\u2029separator.icc",
      "/" + std::string(PATH_MAX, 'a'),
      "/" + std::string(600'000, 'a'),
  };
  const std::vector<std::string> usable = {"/home/someone/.local/share/icc/B\u00fcro Display 27.icc",
                                           "/" + std::string(PATH_MAX - 2, 'b')};
  for (size_t i = 0; i < unusable.size(); ++i)
    colord_.Attach(device_, colord_.AddProfile("icc-bad" + std::to_string(i), unusable[i]));
  for (size_t i = 0; i < usable.size(); ++i)
    colord_.Attach(device_, colord_.AddProfile("icc-good" + std::to_string(i), usable[i]));

  std::vector<std::string> paths;
  EXPECT_EQ(Listed(&paths), detail::ColorService::kDone);
  EXPECT_EQ(paths, usable);
}

// The service's error reaches standard error as one line of bounded length,
// its control characters written out.
TEST_F(ColorServiceAnswersTest, AnErrorOfTheServiceIsPrintedAsOneBoundedLine) {
  const std::string path = Write("refused.icc", ProfileWithGamma(2.2));
  std::string flood;
  for (int i = 0; i < 20'000; ++i) flood += "\x1b[2J\nline\r";
  struct Case {
    const char* name;
    std::string text;
    std::string shown;  // what the line holds of it
  };
  const Case cases[] = {
      {"a short text", "refused by the test", "org.freedesktop.ColorManager.Failed: refused by the test\n"},
      {"a line break and an escape", "one\ntwo \x1b[31mred", "Failed: one\\ntwo \\x1B[31mred\n"},
      {"200 KB of controls", flood, utf8::EscapedControls(flood.substr(0, detail::kMostErrorBytes)) + "\u2026\n"},
  };
  for (const Case& c : cases) {
    FakeColord colord;
    ASSERT_TRUE(colord.ready());
    ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", colord.address());
    colord.Refuse("MakeProfileDefault", c.text);
    test_world::CaptureStderr();
    EXPECT_EQ(AssignProfile(kDisplay, path), Status::kColorServiceRefused) << c.name;
    const std::string said = test_world::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << c.name;
    // Our own words and the profile's path, then at most four bytes for each of the service's.
    EXPECT_LT(said.size(), 200 + path.size() + 4 * detail::kMostErrorBytes) << c.name;
    EXPECT_TRUE(said.ends_with(c.shown)) << c.name << ": " << said;
  }
}

// However many calls an operation makes, they share one bound: a service
// that answers each a while before it would allow every call its own bound
// is done without once the bound is spent.
TEST_F(ColorServiceAnswersTest, ASlowServiceCostsOneBoundedWaitForAWholeOperation) {
  const std::string path = Write("slow.icc", ProfileWithGamma(2.2));
  for (int i = 0; i < 32; ++i)
    colord_.Attach(device_, colord_.AddProfile("icc-" + std::to_string(i), user_.dir / ("p" + std::to_string(i))));
  // Each call answered at once: the look-up asks for the device, its list and
  // the 32 files; the assignment makes its six calls.
  std::vector<std::string> paths;
  ASSERT_EQ(Listed(&paths), detail::ColorService::kDone);
  EXPECT_EQ(paths.size(), 32u);
  const size_t listing = colord_.Calls().size();
  EXPECT_EQ(listing, 34u);
  ASSERT_EQ(AssignProfile(kDisplay, path), Status::kOk);
  const size_t assigning = colord_.Calls().size() - listing;
  EXPECT_EQ(assigning, 6u);

  // Answered after a quarter of the bound each, neither fits its calls in it.
  colord_.Delay(std::chrono::milliseconds(detail::kColorServiceTimeoutMs / 4 + 50));
  const size_t most = 4;  // calls that can be answered within the bound
  size_t before = colord_.Calls().size();
  EXPECT_EQ(Listed(&paths), detail::ColorService::kFailed);
  EXPECT_TRUE(paths.empty());
  EXPECT_LE(colord_.Calls().size() - before, most);
  before = colord_.Calls().size();
  EXPECT_EQ(AssignProfile(kDisplay, path), Status::kColorServiceRefused);
  EXPECT_LE(colord_.Calls().size() - before, most);
  EXPECT_EQ(StoredCurrent(), path);
}

// An answer of another shape than the call's fails the operation, or, for
// one profile's file name, passes over that profile.
TEST_F(ColorServiceAnswersTest, AnAnswerOfTheWrongShapeAtEachPlaceIsRefused) {
  const std::string path = Write("shape.icc", ProfileWithGamma(2.2));
  struct Case {
    const char* call;
    Status assigned;
    detail::ColorService listed;
    size_t paths;
  };
  const Case cases[] = {
      {"FindProfileByFilename", Status::kColorServiceRefused, detail::ColorService::kDone, 1},
      {"CreateProfileWithFd", Status::kColorServiceRefused, detail::ColorService::kDone, 1},
      {"FindDeviceByProperty", Status::kColorServiceRefused, detail::ColorService::kFailed, 0},
      {"Get Profiles", Status::kColorServiceRefused, detail::ColorService::kFailed, 0},
      {"Get Filename", Status::kOk, detail::ColorService::kDone, 0},
      {"", Status::kOk, detail::ColorService::kDone, 2},
  };
  for (const Case& c : cases) {
    FakeColord colord;
    ASSERT_TRUE(colord.ready());
    ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", colord.address());
    const std::string device = colord.AddDevice("xrandr-DP-1", {{"OutputEdidMd5", kEdidMd5}});
    colord.Attach(device, colord.AddProfile("icc-listed", user_.dir / "listed.icc"));
    colord.Misanswer(c.call);
    test_world::CaptureStderr();
    EXPECT_EQ(AssignProfile(kDisplay, path), c.assigned) << c.call;
    const std::string said = test_world::GetCapturedStderr();
    if (c.assigned != Status::kOk) {
      EXPECT_NE(said.find("an answer of the wrong shape"), std::string::npos) << c.call << ": " << said;
    }
    std::vector<std::string> paths;
    EXPECT_EQ(Listed(&paths), c.listed) << c.call;
    EXPECT_EQ(paths.size(), c.paths) << c.call;
  }
}

}  // namespace
}  // namespace colorsync
