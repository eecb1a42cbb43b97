// Reading and loading display lookup tables on virtual displays of 256 and
// 1024 entries: the value scales of the plain and 16-bit pairs, the plain
// write's divisor, the mean-level check and the white-point trims.
#include <gtest/gtest.h>

#include <cmath>

#include "devicesupport/DeviceSupport.h"
#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"
#include "fake_displays.h"
#include "fw/exceptions.h"
#include "icc_env.h"

namespace {

using namespace DeviceSupport;

struct Table {
  std::vector<uint32_t> red, green, blue;
  int64_t count = 0;
};

// Reads through the plain or the 16-bit getter. Without a status pointer a non-zero result counts
// as a test failure; with one the caller judges it, as tests of failing reads must.
Table Read(uint32_t id, bool sixteenBit, int64_t* status = nullptr) {
  Table t;
  const auto read = sixteenBit ? GetLUT_16bit : GetLUT;
  const int64_t s = read(id, t.red, t.green, t.blue, t.count);
  if (status) *status = s;
  else EXPECT_EQ(s, 0);
  return t;
}

// Loads the display directly, past SetLUT and its scaling. The ASSERT returns from this helper
// alone, so the calling test goes on after a failed load.
void LoadConstant(uint32_t id, float value) {
  const uint32_t n = displays::TransferTableCapacity(id);
  std::vector<float> t(n, value);
  ASSERT_EQ(displays::SetTransferByTable(id, n, t.data(), t.data(), t.data()), displays::kSuccess);
}

// Runs its tests on a 256-entry and a 1024-entry display in one world. The parameter is the table
// size, and id() maps it to the display that has it: 256 to 1, 1024 to 2.
class LookupTables : public ::testing::TestWithParam<uint32_t> {
 protected:
  icc_test::World world_{{{1, 256, ""}, {2, 1024, ""}}};
  uint32_t id() const { return GetParam() == 256 ? 1 : 2; }
  uint32_t n() const { return GetParam(); }
};

TEST_P(LookupTables, ScalesOfTheIdentity) {
  const Table plain = Read(id(), false), wide = Read(id(), true);
  ASSERT_EQ(plain.count, n());
  ASSERT_EQ(plain.red.size(), n());
  ASSERT_EQ(wide.blue.size(), n());
  for (uint32_t i = 0; i < n(); ++i) {
    // Plain values run from 0 to n - 1, so entry i of the identity reads as i. The 16-bit scale
    // ends at 65535 for both sizes: entry 1 is 257 with 256 entries and 64 with 1024.
    EXPECT_EQ(plain.green[i], i);
    EXPECT_EQ(wide.green[i], static_cast<uint32_t>(std::lround(i * 65535.0 / (n() - 1))));
  }
}

TEST_P(LookupTables, AHalfEntry) {
  LoadConstant(id(), 0.5f);
  // The plain read cuts the fraction off (0.5 * 255 = 127.5 gives 127), while the 16-bit read
  // rounds 32767.5 up to 32768 and the trims below round 127.5 to 128.
  EXPECT_EQ(Read(id(), false).red[3], n() == 256 ? 127u : 511u);
  EXPECT_EQ(Read(id(), true).red[3], 32768u);
  int64_t r = 0, g = 0, b = 0;
  EXPECT_EQ(GetWhitepointLUT(id(), r, g, b), 0);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(b, 128);
}

TEST_P(LookupTables, PlainWritesReadBackExactly) {
  Table t;
  t.count = n();
  for (uint32_t i = 0; i < n(); ++i) {
    t.red.push_back(i);
    t.green.push_back(n() - 1 - i);
    // Since 7 shares no factor with 256 or 1024, blue takes each value from 0 to n - 1 once, in
    // scattered order; entry 37 of 256 is 259 % 256 = 3.
    t.blue.push_back((i * 7) % n());
  }
  ASSERT_EQ(SetLUT(id(), t.red, t.green, t.blue, t.count, false), 0);
  const Table back = Read(id(), false);
  EXPECT_EQ(back.red, t.red);
  EXPECT_EQ(back.green, t.green);
  EXPECT_EQ(back.blue, t.blue);

  for (uint32_t i = 0; i < n(); ++i) t.red[i] = t.green[i] = t.blue[i] = i * 65535 / (n() - 1);
  ASSERT_EQ(SetLUT_16bit(id(), t.red, t.green, t.blue, t.count, false), 0);
  EXPECT_EQ(Read(id(), true).green, t.green);
}

TEST_P(LookupTables, PlainWriteDivisor) {
  // A table whose entries are all `value`, except `last` for the last red
  // entry and `greenTop` for the last green one.
  const struct {
    uint32_t last, greenTop;
    double divisor;
  } cases[] = {{255, 255, 255},     {256, 256, 511},      {1023, 1023, 1023}, {65535, 65535, 65535},
               {0, 0, 255},         {100, 300, 511},      {255, 70000, 131071}};
  // The divisor is the smallest 2^k - 1, from 255 up, that holds the largest entry of the three
  // channels: green's 300 makes it 511 for red as well, and 70000 needs 131071.
  for (const auto& c : cases) {
    std::vector<uint32_t> red(n(), c.last / 2), green(n(), c.last / 2), blue(n(), c.last / 2);
    red.back() = c.last;
    green.back() = c.greenTop;
    ASSERT_EQ(SetLUT(id(), red, green, blue, n(), false), 0);
    EXPECT_EQ(icc_test::Loaded(id(), 0).back(), static_cast<float>(c.last / c.divisor)) << c.last;
    EXPECT_EQ(icc_test::Loaded(id(), 1).back(), static_cast<float>(c.greenTop / c.divisor)) << c.last;
    EXPECT_EQ(icc_test::Loaded(id(), 2)[0], static_cast<float>((c.last / 2) / c.divisor)) << c.last;
  }
  // The 16-bit write divides by 65535 and keeps entries at 1.0 at most.
  std::vector<uint32_t> big(n(), 70000), half(n(), 32768);
  ASSERT_EQ(SetLUT_16bit(id(), big, half, half, n(), false), 0);
  EXPECT_EQ(icc_test::Loaded(id(), 0)[1], 1.0f);
  EXPECT_EQ(icc_test::Loaded(id(), 1)[1], static_cast<float>(32768 / 65535.0));
  EXPECT_TRUE(world_.Messages().empty());
}

TEST_P(LookupTables, ASanityCheckThatFailsLeavesTheTable) {
  Table before = Read(id(), false);
  std::vector<uint32_t> black(n(), 0);
  EXPECT_EQ(SetLUT(id(), black, black, black, n(), true), kLUTSanityCheckFailed);
  EXPECT_EQ(SetLUT_16bit(id(), black, black, black, n(), true), kLUTSanityCheckFailed);
  EXPECT_EQ(world_.Messages(), std::vector<std::string>(2, "SanityCheckLUT FAILED 0.00000, 0.00000, 0.00000"));
  EXPECT_EQ(Read(id(), false).red, before.red);
  // 200 / 255 is about 0.78 on both sizes, because the divisor follows the largest entry and not
  // the table length.
  std::vector<uint32_t> bright(n(), 200);
  EXPECT_EQ(SetLUT(id(), bright, bright, bright, n(), true), 0);
}

TEST_P(LookupTables, WhitePointTrims) {
  EXPECT_EQ(SetWhitepointLUT(id(), 0, 0, 0), kWhitePointAllZero);
  EXPECT_EQ(world_.beeps(), 1);
  EXPECT_EQ(icc_test::Loaded(id(), 0).back(), 1.0f) << "nothing was loaded";

  // Full trims load the identity ramp; its middle entry is 128 / 255 or 512 / 1023.
  EXPECT_EQ(SetWhitepointLUT(id(), 255, 255, 255), 0);
  EXPECT_EQ(icc_test::Loaded(id(), 1)[0], 0.0f);
  EXPECT_EQ(icc_test::Loaded(id(), 1).back(), 1.0f);
  EXPECT_NEAR(icc_test::Loaded(id(), 1)[n() / 2], (n() / 2) / double(n() - 1), 1e-6);

  EXPECT_EQ(SetWhitepointLUT(id(), 128, 255, 64), 0);
  int64_t r = 0, g = 0, b = 0;
  EXPECT_EQ(GetWhitepointLUT(id(), r, g, b), 0);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 64);
  EXPECT_EQ(world_.beeps(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LookupTables, ::testing::Values(256u, 1024u),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(LookupTableWrites, LengthsThatDifferFromTheCount) {
  icc_test::World world({{1, 256, ""}});
  std::vector<uint32_t> longer(257, 128), ok(256, 128), shorter(255, 128);
  // The last of the first 256 red entries is raised to 255 so that it loads as 1.0; a final value
  // near 0.5 would mean the surplus entry had been taken instead.
  longer[255] = 255;
  EXPECT_EQ(SetLUT(1, longer, ok, ok, 256, false), 0);
  EXPECT_EQ(world.Messages(),
            std::vector<std::string>{"DeviceSupportMac.SetLUT_Mac - length(red) <> entryCount (257 256)"});
  EXPECT_EQ(icc_test::Loaded(1, 0).back(), 1.0f) << "the first 256 entries";

  const std::vector<float> before = icc_test::Loaded(1, 1);
  // A list that is too long is logged and cut, but a short one or a negative count throws before
  // the display's table changes.
  EXPECT_THROW(SetLUT(1, ok, shorter, ok, 256, false), fw::OutOfBoundsException);
  EXPECT_THROW(SetLUT_16bit(1, ok, ok, ok, -1, false), fw::OutOfBoundsException);
  EXPECT_EQ(icc_test::Loaded(1, 1), before);
}

TEST(LookupTableChecks, MeanLevelThreshold) {
  icc_test::World world({{1, 256, ""}});
  // The last row gives the threshold as n / (n - 1) / 8. In the same form it is about 0.12549 for
  // 256 entries and 0.12512 for 1024, which 0.1252 just passes.
  const struct {
    int64_t n;
    float value;
    bool passes;
  } cases[] = {{256, 0.125f, false}, {256, 0.13f, true}, {1024, 0.125f, false}, {1024, 0.1252f, true},
               // (9 ÷ 8) ÷ 8 is exact: a mean equal to the threshold fails.
               {9, 0.140625f, false}};
  for (const auto& c : cases) {
    const std::vector<float> t(static_cast<size_t>(c.n), c.value), black(static_cast<size_t>(c.n), 0.0f);
    EXPECT_EQ(DeviceSupportMac::SanityCheckLUT_Mac(t, t, t, c.n), c.passes) << c.n << " " << c.value;
    EXPECT_FALSE(DeviceSupportMac::SanityCheckLUT_Mac(t, t, black, c.n)) << "every channel counts";
  }
  EXPECT_EQ(world.Messages().front(), "SanityCheckLUT FAILED 0.12500, 0.12500, 0.12500");
}

TEST(LookupTableFailures, ADisplayThatIsGone) {
  icc_test::World world({{1, 256, ""}});
  int64_t status = 0;
  Table t = Read(9, false, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(t.count, 0);
  EXPECT_TRUE(t.red.empty());
  std::vector<uint32_t> ramp(256, 200);
  EXPECT_NE(SetLUT(9, ramp, ramp, ramp, 256, false), 0);
  EXPECT_NE(SetWhitepointLUT(9, 255, 255, 255), 0);
  int64_t r = 5, g = 6, b = 7;
  EXPECT_NE(GetWhitepointLUT(9, r, g, b), 0);
  EXPECT_EQ(r + g + b, 18) << "the trims keep their values";
}

TEST(LookupTableFailures, AFailedReadLeavesTheIdentityRamp) {
  devicesupport_test::UseFakeDisplays fake;
  fake->list = {displays::DisplayInfo{}};
  fake->list[0].id = 1;
  fake->list[0].isMain = true;
  // The fake would otherwise fill the channels with 0.5, so the ramp checked below cannot come
  // from its Read.
  fake->readFails = true;
  int64_t status = 0;
  // Passing a status keeps the helper from failing the test on the expected error.
  const Table wide = Read(1, true, &status);
  EXPECT_EQ(status, displays::kFailure);
  ASSERT_EQ(wide.count, 256);
  // The ramp is scaled like a good read: 1 * 65535 / 255 = 257.
  EXPECT_EQ(wide.red[1], 257u);
  EXPECT_EQ(wide.blue[255], 65535u);
  const Table plain = Read(1, false, &status);
  EXPECT_EQ(plain.green[200], 200u);
}

}  // namespace
