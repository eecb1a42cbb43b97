/*
 * Tests assigning a profile to a display from the file to its effects: the gamma table loaded, the
 * path recorded in the store, the status for bad input, and the property on an X server. The
 * fixture's tests build a profile in memory, write it below the test user's folder, assign it by
 * path, and then compare the fake display's r, g and b tables or the store. One test goes through
 * a virtual display of the sim instead, and one starts an Xvfb server beside the fake displays.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "bytes.h"
#include "colorsync/device_profiles.h"
#include "fake_displays.h"
#include "sim/sim.h"
#include "files.h"
#include "test_env.h"
#include "test_profiles.h"
#include "x11_root_property.h"
#include "sim_testing/xvfb.h"

namespace colorsync {
namespace {

using testing::DisplayProfile;
using testing::FormulaVcgt;
using testing::ScopedEnv;
using testing::ScopedFakeDisplays;
using testing::TableVcgt;
using testing::TempDir;

constexpr char kMainUUID[] = "5E1F0000-0000-4000-8000-000000000001";
constexpr char kWideUUID[] = "5E1F0000-0000-4000-8000-000000000002";
constexpr displays::DisplayID kMain = 11, kWide = 22;  // 256 and 1024 entries

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AssignTest : public ::testing::Test {
 protected:
  AssignTest() {
    // The two displays differ in table capacity, so the same kind of profile can be tested with
    // and without resampling. They also have separate UUIDs, which the store test looks up.
    fake_->Add(kMain, kMainUUID, 256, {0, 0, 1920, 1080});
    fake_->Add(kWide, kWideUUID, 1024, {1920, 0, 2560, 1440}, "SIM-2");
  }
  std::string Write(const std::string& name, const Profile& p) {
    const std::string path = dir_ / name;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(p.WriteFile(path), Status::kOk);
    return path;
  }

  // user_ has to come before dir_, which refers to one of its members; fake_ is destroyed first.
  testing::IsolatedUser user_;
  const testing::TempDir& dir_ = user_.dir;
  ScopedFakeDisplays fake_;
};

// Each case assigns a profile and compares the display's table with the
// expected transfer value of every entry.
TEST_F(AssignTest, LoadsTheProfilesVcgtResampledToTheDisplay) {
  // `expected` is the transfer curve in closed form, with x running from 0 at the first table
  // entry to 1 at the last, so it does not depend on the display's capacity.
  struct Case {
    const char* name;
    displays::DisplayID display;
    std::vector<uint8_t> vcgt;  // empty: no vcgt tag
    std::function<double(int channel, double x)> expected;
    double tolerance;
  };
  // The expectations repeat the rounding of the stored entries. In the first case green entry 5
  // holds 5 / 2 = 2, hence the floor. In the 1024-entry case the ramp ends at 1023 * 64 = 65472, a
  // little below full scale. The three-entry case has its middle entry at x = 0.5, so two lines of
  // different slope meet there, and x = 0.25 expects 8192 / 65535. Without a vcgt the display must
  // get the identity, not keep its old table.
  const Case cases[] = {
      {"8-bit 256 entries", kMain, TableVcgt(3, 256, 1, [](uint32_t c, uint32_t i) { return c == 0 ? 255 - i : i / 2; }),
       [](int c, double x) { return c == 0 ? 1.0 - x : std::floor(std::round(x * 255) / 2) / 255; }, 1e-6},
      {"16-bit 256 entries", kMain,
       TableVcgt(3, 256, 2, [](uint32_t c, uint32_t i) { return static_cast<uint32_t>(std::lround(65535 * std::pow(i / 255.0, 1.0 + c))); }),
       [](int c, double x) { return std::round(65535 * std::pow(x, 1.0 + c)) / 65535; }, 1e-6},
      {"formula", kMain, FormulaVcgt({{2.0, 0.0, 1.0}, {1.0, 0.1, 0.9}, {0.5, 0.0, 0.8}}),
       [](int c, double x) { return c == 0 ? x * x : c == 1 ? 0.1 + 0.8 * x : 0.8 * std::sqrt(x); }, 1e-5},
      {"8-bit 256 entries on a 1024-entry display", kWide, TableVcgt(3, 256, 1, [](uint32_t, uint32_t i) { return i; }),
       [](int, double x) { return x; }, 1e-6},
      {"16-bit 1024 entries on a 1024-entry display", kWide,
       TableVcgt(3, 1024, 2, [](uint32_t c, uint32_t i) { return c == 2 ? 65535 - i * 64 : i * 64; }),
       [](int c, double x) { double v = std::round(x * 1023) * 64 / 65535; return c == 2 ? 1.0 - v : v; }, 1e-6},
      {"16-bit 3 entries", kWide, TableVcgt(3, 3, 2, [](uint32_t, uint32_t i) { return i == 0 ? 0u : i == 1 ? 16384u : 65535u; }),
       [](int, double x) { return x < 0.5 ? x * 2 * 16384 / 65535 : (16384 + (x - 0.5) * 2 * (65535 - 16384)) / 65535; }, 1e-5},
      {"no vcgt", kWide, {}, [](int, double x) { return x; }, 1e-6},
  };
  for (const Case& c : cases) {
    // Start each case from a table that is neither the identity nor the result.
    for (auto* t : {&(*fake_)[c.display].r, &(*fake_)[c.display].g, &(*fake_)[c.display].b})
      std::fill(t->begin(), t->end(), 0.5f);
    // Each case writes over the same file, so a result remembered by path from an earlier case
    // would show up as wrong values.
    const std::string path = Write("case.icc", DisplayProfile(c.vcgt));
    ASSERT_EQ(AssignProfile(c.display, path), Status::kOk) << c.name;
    const auto& d = (*fake_)[c.display];
    // The size is settled first, because the loop below indexes up to the capacity.
    ASSERT_EQ(d.r.size(), d.capacity) << c.name;
    const std::vector<float>* tables[3] = {&d.r, &d.g, &d.b};
    for (int ch = 0; ch < 3; ++ch)
      for (uint32_t i = 0; i < d.capacity; ++i)
        ASSERT_NEAR((*tables[ch])[i], c.expected(ch, static_cast<double>(i) / (d.capacity - 1)), c.tolerance)
            << c.name << " channel " << ch << " entry " << i;
    EXPECT_EQ(CurrentProfilePath(c.display), path) << c.name;
  }
}

TEST_F(AssignTest, RecordsTheCurrentProfileInTheStore) {
  const std::string a = Write("A.icc", DisplayProfile());
  const std::string b = Write("B b.icc", DisplayProfile());
  EXPECT_EQ(CurrentProfilePath(kMain), "");
  ASSERT_EQ(AssignProfile(kMain, a), Status::kOk);
  // The UUID is given in lower case here and must find the display that was added with it in upper
  // case.
  ASSERT_EQ(AssignProfile(std::string("5e1f0000-0000-4000-8000-000000000001"), b), Status::kOk);
  ASSERT_EQ(AssignProfile(kWide, a), Status::kOk);

  EXPECT_EQ(CurrentProfilePath(kMain), b);
  EXPECT_EQ(CurrentProfilePath(kMainUUID), b);
  // The latest assignment comes first, and the earlier profile stays associated.
  EXPECT_EQ(AssociatedProfilePaths(kMain), (std::vector<std::string>{b, a}));
  std::vector<DeviceProfileEntry> entries;
  IterateDeviceProfiles([&](const DeviceProfileEntry& e) {
    entries.push_back(e);
    return true;
  });
  // One entry for each display: the main display has two associated profiles, but only its current
  // one is listed.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].deviceID, kMainUUID);
  EXPECT_EQ(entries[0].deviceClass, kDisplayClass);
  EXPECT_EQ(entries[0].deviceDescription, "Display 11");
  EXPECT_EQ(entries[0].profilePath, b);
  EXPECT_TRUE(entries[0].isDefault && entries[0].isCurrent);
  int visited = 0;
  // The callback returns 1 < 1, which is false, on its first visit, so the walk must stop with the
  // second entry unseen.
  IterateDeviceProfiles([&](const DeviceProfileEntry&) { return ++visited < 1; });
  EXPECT_EQ(visited, 1);

  // A profile file that is gone is no current profile and no associated one.
  std::filesystem::remove(b);
  // The remaining profile stays associated but does not move up to be the current one.
  EXPECT_EQ(CurrentProfilePath(kMain), "");
  EXPECT_EQ(AssociatedProfilePaths(kMain), std::vector<std::string>{a});
}

TEST_F(AssignTest, RelativePathsAndOddNamesAreUsedAsPathsOnly) {
  // If the name ever reached a shell, its command would create a file called pwned in the working
  // directory, which is dir_ during the call.
  const std::string name = "$(touch pwned); `id` | x.icc";
  Write(name, DisplayProfile());
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const Status s = AssignProfile(kMain, name);
  // Restored before the status is asserted, since a failed ASSERT returns at once and would leave
  // later tests in this folder.
  std::filesystem::current_path(old);
  ASSERT_EQ(s, Status::kOk);
  // The relative name must be recorded as an absolute path, or it would stop resolving once the
  // working directory changes.
  EXPECT_EQ(CurrentProfilePath(kMain), dir_ / name);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

// A bad profile, file or display changes neither the display nor the store.
TEST_F(AssignTest, BadInputLeavesDisplayAndStoreUntouched) {
  const std::string good = Write("good.icc", DisplayProfile());
  // A valid assignment first, so that the store has contents that a failed one could damage.
  ASSERT_EQ(AssignProfile(kMain, good), Status::kOk);
  // A flat 0.25 makes any load visible, even one of the identity.
  for (auto* t : {&(*fake_)[kMain].r, &(*fake_)[kMain].g, &(*fake_)[kMain].b}) std::fill(t->begin(), t->end(), 0.25f);
  const std::string storeBefore = ReadText(DeviceProfileStore::DefaultPath());

  std::vector<uint8_t> bytes = DisplayProfile().Serialize();
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(bytes.size() / 2));
  std::vector<uint8_t> lying = bytes;
  // In an ICC file the tag table's entries start at byte 132, after the 128-byte header and the
  // 4-byte count. Each holds signature, offset and size, so 8 bytes in is the first tag's size.
  detail::Put32(lying.data() + 132 + 8, 0x00FFFFFF);  // the first tag claims 16 MB
  std::vector<uint8_t> notIcc(bytes.size(), 'x');
  Profile printer = DisplayProfile();
  Header h = printer.header();
  h.profileClass = MakeSignature("prtr");
  printer.SetHeader(h);
  ASSERT_TRUE(detail::WriteFileAtomically(dir_ / "truncated.icc", truncated));
  ASSERT_TRUE(detail::WriteFileAtomically(dir_ / "lying.icc", lying));
  ASSERT_TRUE(detail::WriteFileAtomically(dir_ / "text.icc", notIcc));
  Write("printer.icc", printer);
  // Three bytes per entry; the decoder takes only one or two.
  Write("badvcgt.icc", DisplayProfile(TableVcgt(3, 256, 3, [](uint32_t, uint32_t i) { return i; })));
  std::vector<uint8_t> cutVcgt = TableVcgt(3, 256, 1, [](uint32_t, uint32_t i) { return i; });
  // The whole table needs 18 + 3 * 256 = 786 bytes, so 500 ends inside the green channel, with the
  // tag's own header still intact.
  cutVcgt.resize(500);
  Write("cutvcgt.icc", DisplayProfile(cutVcgt));
  // The last row pairs a good profile with a display that was not added, so the display alone can
  // cause the failure.
  const struct {
    displays::DisplayID display;
    std::string path;
    Status expected;
  } cases[] = {
      {kMain, dir_ / "truncated.icc", Status::kTruncated},
      {kMain, dir_ / "lying.icc", Status::kBadTagOffset},
      {kMain, dir_ / "text.icc", Status::kNotICC},
      {kMain, dir_ / "printer.icc", Status::kNotDisplayProfile},
      {kMain, dir_ / "badvcgt.icc", Status::kBadTag},
      {kMain, dir_ / "cutvcgt.icc", Status::kBadTag},
      {kMain, dir_ / "missing.icc", Status::kIOError},
      {kMain, dir_.path(), Status::kIOError},
      {kMain, "", Status::kIOError},
      {999, good, Status::kNoSuchDisplay},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AssignProfile(c.display, c.path), c.expected) << c.path;
    // Checked on the main display in the last row too, where the call names another one.
    EXPECT_EQ((*fake_)[kMain].r, std::vector<float>(256, 0.25f)) << c.path;
    EXPECT_EQ(ReadText(DeviceProfileStore::DefaultPath()), storeBefore) << c.path;
  }
  EXPECT_EQ(AssignProfile(std::string("not a uuid"), good), Status::kNoSuchDisplay);
}

TEST_F(AssignTest, RefusedLoadAndUnwritableStoreLeaveTheOldState) {
  const std::string good = Write("good.icc", DisplayProfile(FormulaVcgt({{2, 0, 1}, {2, 0, 1}, {2, 0, 1}})));
  // A copy, taken before the first attempt, to compare with after the last.
  const std::vector<float> before = (*fake_)[kMain].r;

  fake_->refuseLoads = true;
  EXPECT_EQ(AssignProfile(kMain, good), Status::kDisplayRefused);
  // A refused load must leave nothing in the store.
  EXPECT_EQ(CurrentProfilePath(kMain), "");
  // Loads work again, so the next failure can come only from the store.
  fake_->refuseLoads = false;

  // A store folder that cannot be made (the configuration folder is pointed
  // below a file, for this step only): the table goes back to what it was.
  ASSERT_TRUE(detail::WriteFileAtomically(dir_ / "plainfile", {'x'}));
  // A folder cannot be created below a regular file. The variable stays changed until the end of
  // the test.
  ScopedEnv config("XDG_CONFIG_HOME", dir_ / "plainfile/config");
  EXPECT_EQ(AssignProfile(kMain, good), Status::kStoreError);
  EXPECT_EQ((*fake_)[kMain].r, before);
}

// The same path through the virtual displays of a sim description.
TEST(AssignOnSimDisplay, LoadsA16BitVcgtIntoThe1024EntryVirtualDisplay) {
  testing::IsolatedUser user;
  const char* source = std::getenv("TAVREL_SOURCE_DIR");
  // Checked before a std::string is built from it, which a null pointer does not allow.
  ASSERT_NE(source, nullptr);
  sim::UseDescriptionFile(std::string(source) + "/platform/sim/descriptions/display-1024.json");
  displays::SetBackendForTesting(displays::MakeVirtualBackend());
  const displays::DisplayID id = displays::MainDisplayID();
  // The expected values below hold only for a table of 1024 entries.
  ASSERT_EQ(displays::TransferTableCapacity(id), 1024u);

  const std::string path = user.dir / "sim.icc";
  // Entry 0 is 65535 * (c + 1) / 3, that is 21845, 43690 and 65535, so the channels start at 1/3,
  // 2/3 and 1 and all fall to 0 at entry 255.
  ASSERT_EQ(DisplayProfile(TableVcgt(3, 256, 2, [](uint32_t c, uint32_t i) { return (255 - i) * 257 * (c + 1) / 3; }))
                .WriteFile(path),
            Status::kOk);
  EXPECT_EQ(AssignProfile(id, path), Status::kOk);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(id, &state));
  ASSERT_EQ(state.blue.size(), 1024u);
  EXPECT_FLOAT_EQ(state.red[0], 1.0f / 3);
  EXPECT_FLOAT_EQ(state.blue[0], 1.0f);
  EXPECT_FLOAT_EQ(state.green[1023], 0.0f);
  // Entry 512 lies between two of the 256 source entries, so this value comes from interpolation.
  EXPECT_NEAR(state.blue[512], 1.0 - 512.0 / 1023, 1e-5);
  EXPECT_EQ(CurrentProfilePath(displays::UUIDForDisplayID(id)), path);

  // The backend and the sim's state would otherwise outlast this test.
  displays::SetBackendForTesting(nullptr);
  sim::Reset();
}

TEST_F(AssignTest, PublishesTheProfileOnItsX11Screen) {
  sim_testing::XvfbServer x("640x480x24");
  // Where Xvfb cannot run, the test is skipped rather than failed.
  if (!x.Running()) GTEST_SKIP() << x.Problem();
  (*fake_)[kMain].info.connector = "screen";  // the output name Xvfb gives its one screen
  // Publishing finds its server through $DISPLAY, so this must be set before the first assignment.
  ScopedEnv display("DISPLAY", x.Display());

  const Profile first = DisplayProfile();
  const std::string a = Write("a.icc", first);
  ASSERT_EQ(AssignProfile(kMain, a), Status::kOk);
  // The output belongs to the server's first monitor, index 0, whose property has no number.
  EXPECT_EQ(testing::RootProperty(x.Display(), "_ICC_PROFILE"), first.Serialize());

  // A virtual display is no output of that server: its profile is not published.
  const std::string b = Write("b.icc", DisplayProfile({}));
  // kWide was added with "SIM-2", which matches no output here, so the monitor lookup gives -1 and
  // no property is set.
  ASSERT_EQ(AssignProfile(kWide, b), Status::kOk);
  EXPECT_EQ(testing::RootProperty(x.Display(), "_ICC_PROFILE"), first.Serialize());
  EXPECT_TRUE(testing::RootProperty(x.Display(), "_ICC_PROFILE_1").empty());
}

}  // namespace
}  // namespace colorsync
