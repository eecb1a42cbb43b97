/*
 * Checks the facts sysinfo reports about a machine against small made-up copies of the files Linux
 * keeps below /sys, /proc and /etc. The fixture gives a test its own folder, points sysinfo at it
 * as the root, and the test writes just the files it needs before asking. What a test leaves out
 * matters as much as what it writes, since missing files must give empty or zero answers. The host
 * name test without the fixture and the thread listing test run against the live system instead,
 * so they rely on the root having been reset by the tests before them.
 */
#include "sysinfo/sysinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SysinfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so two tests of this fixture do not share files. A run
    // that was aborted may have left it behind, hence the removal before use.
    root = fs::path(testing::TempDir()) /
           ("sysinfo-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    sysinfo::SetRootForTesting(root.string());
  }
  void TearDown() override {
    // The root is a setting of the sysinfo library, not of this object, so it would outlast the
    // test. It goes back before the folder is deleted.
    sysinfo::SetRootForTesting("");
    fs::remove_all(root);
  }
  // The path must be relative: joining an absolute one with / would drop the root and write to the
  // real system. Binary mode and the string's own length keep embedded zero bytes, which the
  // device tree cases need.
  void Put(const std::string& path, const std::string& text) {
    fs::path p = root / path;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path root;
};

TEST_F(SysinfoTest, PcWithDmi) {
  Put("sys/class/dmi/id/product_name", "ThinkPad X1 Carbon Gen 9\n");
  Put("sys/class/dmi/id/product_version", "ThinkPad X1 Carbon Gen 9 20XW\n");
  Put("sys/class/dmi/id/sys_vendor", "LENOVO\n");
  Put("sys/class/dmi/id/product_serial", "PF2ABCDE\n");
  // Two processors with different names: the first "model name" line has to win, so "other" must
  // not show up.
  Put("proc/cpuinfo",
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: 11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz\n\n"
      "processor\t: 1\nmodel name\t: other\n");
  // MemFree sits between the two wanted lines to catch a reader that takes the wrong one. The kB
  // figures count 1024 bytes, so 16314884 kB is 16706441216 bytes, more than 32 bits hold.
  Put("proc/meminfo", "MemTotal:       16314884 kB\nMemFree:         1000 kB\nMemAvailable:    9000123 kB\n");
  Put("proc/sys/kernel/arch", "x86_64\n");
  // Name and version are joined with one space and lose their line ends, even when the version
  // repeats the name.
  EXPECT_EQ(sysinfo::ModelIdentifier(), "ThinkPad X1 Carbon Gen 9 ThinkPad X1 Carbon Gen 9 20XW");
  EXPECT_EQ(sysinfo::Vendor(), "LENOVO");
  EXPECT_EQ(sysinfo::ProductSerial(), "PF2ABCDE");
  EXPECT_EQ(sysinfo::CpuName(), "11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz");
  EXPECT_EQ(sysinfo::MemoryBytes(), 16314884ull * 1024);
  EXPECT_EQ(sysinfo::MemAvailable(), 9000123ull * 1024);
  EXPECT_EQ(sysinfo::ProcessorKind(), "x86_64");
  EXPECT_FALSE(sysinfo::IsArmProcessor());
}

TEST_F(SysinfoTest, ArmBoardWithDeviceTree) {
  // Firmware filler text must count as no value: the model then comes from the device tree, and
  // the serial number stays empty.
  Put("sys/class/dmi/id/product_name", "To Be Filled By O.E.M.\n");
  Put("sys/class/dmi/id/product_serial", "To Be Filled By O.E.M.\n");
  // The explicit length keeps the closing zero byte that device tree strings have: 30 characters
  // and the zero make 31. The expected model has no such byte.
  Put("proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 31));
  // A list of zero-terminated entries, 22 and 13 bytes long. The vendor is what stands before the
  // comma of the first entry.
  Put("proc/device-tree/compatible", std::string("raspberrypi,4-model-b\0brcm,bcm2711\0", 35));
  // There is no "model name" line here, so the processor's name has to come from "Hardware", which
  // follows a blank line.
  Put("proc/cpuinfo", "processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\nModel\t\t: Raspberry Pi 4 Model B Rev 1.4\n");
  Put("proc/sys/kernel/arch", "aarch64\n");
  EXPECT_EQ(sysinfo::ModelIdentifier(), "Raspberry Pi 4 Model B Rev 1.4");
  EXPECT_EQ(sysinfo::Vendor(), "raspberrypi");
  EXPECT_EQ(sysinfo::ProductSerial(), "");
  EXPECT_EQ(sysinfo::CpuName(), "BCM2835");
  EXPECT_TRUE(sysinfo::IsArmProcessor());
}

TEST_F(SysinfoTest, NothingKnown) {
  // The number has 23 digits, while the largest 64-bit value has 20, so it cannot be converted
  // without overflow.
  Put("proc/meminfo", "MemTotal: 99999999999999999999999 kB\n");
  EXPECT_EQ(sysinfo::ModelIdentifier(), "");
  EXPECT_EQ(sysinfo::Vendor(), "");
  EXPECT_EQ(sysinfo::ProductSerial(), "") << "no such file, or one only the administrator may read";
  EXPECT_EQ(sysinfo::CpuName(), "");
  EXPECT_EQ(sysinfo::MemoryBytes(), 0u);  // absurd value refused
  EXPECT_EQ(sysinfo::MemAvailable(), 0u);  // no such line
  EXPECT_EQ(sysinfo::ProcessorKind(), "");
}

TEST(Sysinfo, HostNameIsTheSystems) {
  char name[256] = {};
  // gethostname need not terminate a name it cuts short. Passing one byte less than the zeroed
  // array leaves a terminator in any case.
  ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
  EXPECT_EQ(sysinfo::HostName(), name);
}

}  // namespace

namespace {

TEST_F(SysinfoTest, AppleSiliconIsAnArmProcessorWithAnAppleDeviceTree) {
  // An entry must start with exactly "apple," and go on after the comma: "apple-like,board" and a
  // bare "apple," are refused. The last case has a matching entry on x86_64 and must still give
  // false.
  struct Case {
    const char* arch;
    std::string compatible;  // the device tree's property, "" for none
    bool apple;
  } cases[] = {
      {"aarch64", std::string("apple,j293\0apple,t8103\0apple,arm-platform\0", 40), true},
      {"aarch64", std::string("raspberrypi,4-model-b\0brcm,bcm2711\0", 35), false},
      {"aarch64", std::string("qcom,sc8280xp\0apple-like,board\0", 31), false},
      {"aarch64", std::string("apple,\0", 7), false},
      {"aarch64", "", false},
      {"x86_64", std::string("apple,j293\0", 11), false},
  };
  for (const Case& c : cases) {
    // Without this the compatible file of the case before would still be there for the case that
    // has none.
    fs::remove_all(root);
    Put("proc/sys/kernel/arch", std::string(c.arch) + "\n");
    if (!c.compatible.empty()) Put("proc/device-tree/compatible", c.compatible);
    EXPECT_EQ(sysinfo::IsAppleSilicon(), c.apple) << c.arch << " " << c.compatible;
  }
}

TEST_F(SysinfoTest, DrmConnectorsInFolderOrderWithTheirEdid) {
  // An EDID block is 128 bytes, so 256 bytes check that reading goes on past the first block.
  const std::string edid(256, '\x5A');
  Put("sys/class/drm/card1-HDMI-A-1/edid", edid);
  Put("sys/class/drm/card0-eDP-1/edid", std::string(128, '\x01'));
  Put("sys/class/drm/card0-DP-2/edid", "");       // nothing attached
  Put("sys/class/drm/card0/dev", "226:0\n");      // the card itself
  Put("sys/class/drm/renderD128/dev", "226:128\n");
  Put("sys/class/drm/cardX-DP-1/edid", "junk");   // not a card folder
  fs::create_directories(root / "sys/class/drm/card0-DP-3");  // no edid file
  const std::vector<sysinfo::DrmConnector> list = sysinfo::DrmConnectors();
  // Seven folders exist and four are connectors. They were created out of order; sorted by folder
  // name, card0-DP-2 and card0-DP-3 precede card0-eDP-1 because capitals sort before small
  // letters, and card1 comes last. The reported name drops the card prefix.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].name, "DP-2");
  EXPECT_TRUE(list[0].edid.empty());
  EXPECT_EQ(list[1].name, "DP-3");
  EXPECT_TRUE(list[1].edid.empty());
  EXPECT_EQ(list[2].name, "eDP-1");
  EXPECT_EQ(list[2].edid, std::vector<uint8_t>(128, 0x01));
  EXPECT_EQ(list[3].name, "HDMI-A-1");
  EXPECT_EQ(list[3].edid.size(), 256u);
}

TEST_F(SysinfoTest, NoDrmFolderGivesNoConnectors) { EXPECT_TRUE(sysinfo::DrmConnectors().empty()); }

TEST_F(SysinfoTest, HostNameUnderATestRoot) {
  // Under a test root the real host name must not leak in. The second call sees the file written
  // since, so the first answer may not be cached.
  EXPECT_EQ(sysinfo::HostName(), "");  // the fixture has none
  Put("proc/sys/kernel/hostname", "studio\n");
  EXPECT_EQ(sysinfo::HostName(), "studio");
}

}  // namespace

namespace {

TEST_F(SysinfoTest, OSVersionFromDebianVersionElseOsRelease) {
  // A codename such as "trixie/sid" holds no number, so VERSION_ID decides. Its quotes are
  // optional, "22.04" gives minor 4, and parts that are absent are 0.
  struct Case {
    const char* debianVersion;  // nullptr: no file
    const char* osRelease;
    int major, minor, patch;
  } cases[] = {
      {"12.5\n", nullptr, 12, 5, 0},
      {"11.11.3", nullptr, 11, 11, 3},
      {"trixie/sid\n", "NAME=\"Debian\"\nVERSION_ID=\"13\"\n", 13, 0, 0},
      {nullptr, "NAME=Ubuntu\nVERSION_ID=\"22.04\"\n", 22, 4, 0},
      {nullptr, "VERSION_ID=9.1.2\n", 9, 1, 2},
      {nullptr, nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    fs::remove_all(root);
    if (c.debianVersion) Put("etc/debian_version", c.debianVersion);
    if (c.osRelease) Put("etc/os-release", c.osRelease);
    sysinfo::SystemVersion v = sysinfo::OSVersion();
    // GoogleTest prints a null character pointer as "(null)", so the cases without a
    // debian_version file can be streamed as well.
    EXPECT_EQ(v.major, c.major) << c.debianVersion;
    EXPECT_EQ(v.minor, c.minor) << c.debianVersion;
    EXPECT_EQ(v.patch, c.patch) << c.debianVersion;
  }
}

TEST_F(SysinfoTest, NetworkInterfacesInIndexOrder) {
  EXPECT_TRUE(sysinfo::NetworkInterfaces().empty());
  Put("sys/class/net/wlan0/ifindex", "3\n");
  Put("sys/class/net/wlan0/type", "1\n");
  Put("sys/class/net/wlan0/address", "00:1b:63:84:45:e6\n");
  Put("sys/class/net/lo/ifindex", "1\n");
  Put("sys/class/net/lo/type", "772\n");
  Put("sys/class/net/lo/address", "00:00:00:00:00:00\n");
  // tun0 gets no address file: it must still be listed, with an empty address.
  Put("sys/class/net/tun0/ifindex", "2\n");
  Put("sys/class/net/tun0/type", "65534\n");
  std::vector<sysinfo::NetworkInterface> n = sysinfo::NetworkInterfaces();
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].name, "lo");
  EXPECT_EQ(n[0].type, 772);
  EXPECT_EQ(n[1].name, "tun0");
  EXPECT_EQ(n[1].address, "");
  EXPECT_EQ(n[2].name, "wlan0");
  EXPECT_EQ(n[2].index, 3);
  EXPECT_EQ(n[2].address, "00:1b:63:84:45:e6");
}

}  // namespace

namespace {

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The kernel's listing of a process's threads stops at a thread that ends
// while it is read, leaving out every thread after it. A thread made after
// eight that then end at once is in every listing taken while they end.
TEST(ThreadIDs, AThreadMadeAfterOthersIsInEveryListingTakenWhileTheyEnd) {
  std::vector<int> ids;
  // Process 0 stands for the calling process, as the listing has to hold this very thread.
  ASSERT_TRUE(sysinfo::ThreadIDs(0, &ids));
  EXPECT_TRUE(Holds(ids, static_cast<int>(gettid())));
  EXPECT_FALSE(sysinfo::ThreadIDs(-1, &ids));

  int taken = 0;
  // The fault is a matter of timing, so one round proves little: 300 rounds of 10 attempts give up
  // to 3000 listings.
  for (int round = 0; round < 300; ++round) {
    std::atomic<bool> end{false}, stop{false};
    std::vector<std::thread> ending;
    // The eight spin instead of sleeping, so they end close together once the flag is set, while
    // the listings run.
    for (int i = 0; i < 8; ++i) ending.emplace_back([&] {
      while (!end) std::this_thread::yield();
    });
    std::promise<int> id;
    std::thread kept([&] {
      id.set_value(static_cast<int>(gettid()));
      while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Waiting for the ID proves that the kept thread runs before the others are told to end.
    const int keptID = id.get_future().get();
    end = true;
    for (int i = 0; i < 10; ++i) {
      if (!sysinfo::ThreadIDs(0, &ids)) continue;
      ++taken;
      ASSERT_TRUE(Holds(ids, keptID)) << "round " << round << ", listing " << i;
    }
    // The threads use the flags by reference, so they are joined before the round's variables go.
    // The kept thread is stopped only after the last listing.
    for (std::thread& t : ending) t.join();
    stop = true;
    kept.join();
  }
  // A listing may fail and is then skipped, so without this check a run in which each one failed
  // would pass.
  EXPECT_GT(taken, 0);
}

}  // namespace
