// The tuning engine: base curves from 'MV00' or from the display, the gamma,
// brightness and white-point adjustments, the guard against a channel far
// below the others, and what goes back into the profile.
#include <gtest/gtest.h>

#include <cmath>

#include "colorsync/device_profiles.h"
#include "devicesupport/DeviceSupport.h"
#include "displays/displays.h"
#include "fw/exceptions.h"
#include "icc/ICCSupport.h"
#include "icc_env.h"
#include "quadrel/quadrel.h"
#include "sim/sim.h"
#include "tune/TavrelTune.h"

namespace {

using icc_test::Sig;

// Brightness factor, gamma shift, then the red, green and blue factors.
const std::vector<double> kNeutral = {1, 0, 1, 1, 1};

uint32_t Power22(int, int i) { return static_cast<uint32_t>(std::lround(65535 * std::pow(i / 255.0, 2.2))); }
// Entry 1 is already 778, so only the first entry is 0 and the rule for points at 0 does not
// disturb the comparison with the base.
uint32_t Power08(int, int i) { return static_cast<uint32_t>(std::lround(65535 * std::pow(i / 255.0, 0.8))); }
uint32_t ZeroAt10(int c, int i) { return i == 10 ? 0 : Power08(c, i); }
uint32_t Square8(int, int i) { return static_cast<uint32_t>(i * i / 255); }
uint32_t Top255(int, int i) { return static_cast<uint32_t>(i); }

// EXPECT is used because GoogleTest's ASSERT macros cannot return from a function that has a
// value; a failed read is reported and the test goes on.
std::vector<uint32_t> Read16(uint32_t id, int channel) {
  std::vector<uint32_t> t[3];
  int64_t count = 0;
  EXPECT_EQ(DeviceSupport::GetLUT_16bit(id, t[0], t[1], t[2], count), 0);
  return t[channel];
}
std::vector<uint32_t> ReadPlain(uint32_t id, int channel) {
  std::vector<uint32_t> t[3];
  int64_t count = 0;
  EXPECT_EQ(DeviceSupport::GetLUT(id, t[0], t[1], t[2], count), 0);
  return t[channel];
}

// GoogleTest builds a new fixture for each test, so each starts with its own world_ and an empty
// path_.
class Tuning : public ::testing::Test {
 protected:
  // Display 1 (256 entries) or 2 (1024) with a profile whose vcgt and MV00
  // hold this tag, assigned to it.
  plugins::Lumtra WithCopy(uint32_t id, const std::vector<uint8_t>& mv00) {
    path_ = icc_test::Install(icc_test::DisplayProfile({{"vcgt", mv00}, {"MV00", mv00}, {"QRPt", {0, 0, 0, 0}}}), id,
                              "Display" + std::to_string(id) + ".icc");
    EXPECT_TRUE(quadrel::SetProfile(id, path_));
    return world_.Display(id);
  }

  icc_test::World world_;
  std::string path_;
};

// A two-byte base has one point per entry, so taking the gamma of each point and raising x to it
// again must round back to the very same entry.
TEST_F(Tuning, NeutralAdjustmentsGiveBackATwoByteBase) {
  plugins::Lumtra display = WithCopy(1, icc_test::Vcgt16(256, Power08));
  TavrelTune tune;
  tune.InitFromProfile(display);
  tune.AdjustLUT(display, kNeutral);
  const std::vector<uint32_t> loaded = Read16(1, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(loaded[i], Power08(1, i)) << i;
}

TEST_F(Tuning, PointsAtZeroBrightnessAndGammaShift) {
  plugins::Lumtra display = WithCopy(1, icc_test::Vcgt16(256, ZeroAt10));
  TavrelTune tune;
  tune.InitFromProfile(display);
  tune.AdjustLUT(display, kNeutral);
  EXPECT_EQ(Read16(1, 0)[10], std::lround(65535 * 10 / 255.0)) << "a point at 0 counts as gamma 1";

  tune.AdjustLUT(display, {0.5, 0, 1, 1, 1});
  const std::vector<uint32_t> half = Read16(1, 2);
  EXPECT_EQ(half[0], 0u);
  EXPECT_EQ(half[128], std::lround(Power08(2, 128) * 0.5));
  EXPECT_EQ(half[255], std::lround(65535 * 0.5)) << "the last entry is scaled too";

  plugins::Lumtra other = WithCopy(2, icc_test::Vcgt16(256, Power22));
  TavrelTune curve;
  curve.InitFromProfile(other);
  // Exactly 1 although the curve is steeper everywhere, because the range starts from 1.
  EXPECT_DOUBLE_EQ(curve.GetGammaMin(), 1.0);
  // Rounding small entries bends their local gamma: entry 5 is 11.48 stored as 11, which gives
  // about 2.21. Hence the wide tolerance.
  EXPECT_NEAR(curve.GetGammaMax(), 2.2, 0.05);
  curve.AdjustLUT(other, {1, 0.3, 1, 1, 1});
  // 256 entries on a display of 1024: read back at the display's own points.
  const std::vector<float> loaded = icc_test::Loaded(2, 0);
  EXPECT_FLOAT_EQ(loaded.front(), 0.0f);
  EXPECT_FLOAT_EQ(loaded.back(), 1.0f);
  // The curve of 2.2 shifted by 0.3 has gamma 2.5.
  EXPECT_NEAR(loaded[512], std::pow(512 / 1023.0, 2.5), 2e-3);
}

TEST_F(Tuning, ChannelFarBelowTheOthersLoadsNothing) {
  plugins::Lumtra display = WithCopy(1, icc_test::Vcgt8(Top255));
  world_.services().ClearTranscript();
  TavrelTune tune;
  tune.InitFromProfile(display);
  // Blue is the channel turned down below, so its table shows whether anything was loaded.
  const std::vector<float> before = icc_test::Loaded(1, 2);
  tune.AdjustLUT(display, {1, 0, 1, 1, 20 / 255.0});  // tops 255, 255, 20
  EXPECT_EQ(icc_test::Loaded(1, 2), before);
  EXPECT_TRUE(world_.Messages().empty()) << "skipped silently";
  tune.AdjustLUT(display, {1, 0, 1, 1, 64 / 255.0});  // 64 is not below 255 / 8 = 31
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 2).back(), 64 / 255.0f);

  // Brightness 0: the guard lets it through, the writer's check stops it.
  tune.AdjustLUT(display, {0, 0, 1, 1, 1});
  // With every top at 0 the limit is 0 too, and no entry lies below it. The blue table of the
  // previous load must still be there.
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 2).back(), 64 / 255.0f);
  ASSERT_EQ(world_.Messages().size(), 1u);
  EXPECT_EQ(world_.Messages()[0].rfind("SanityCheckLUT FAILED ", 0), 0u);

  // Values below 0 or not numbers become 0 (the check then stops them).
  tune.AdjustLUT(display, {-1, 0, 1, 1, 1});
  tune.AdjustLUT(display, {std::nan(""), 0, 1, 1, 1});
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 2).back(), 64 / 255.0f);
}

// Checks the whole table against straight lines between the 17 points, computed here independently
// of the spline.
TEST_F(Tuning, OneByteBasesHaveSeventeenPoints) {
  plugins::Lumtra display = WithCopy(1, icc_test::Vcgt8(Square8));
  TavrelTune tune;
  tune.InitFromProfile(display);
  tune.AdjustLUT(display, kNeutral);
  // The points: x = k / 16, y = the entry round(k × 255 / 16).
  const int entries[17] = {0, 16, 32, 48, 64, 80, 96, 112, 128, 143, 159, 175, 191, 207, 223, 239, 255};
  const std::vector<uint32_t> loaded = ReadPlain(1, 0);
  for (int i = 0; i < 256; ++i) {
    const double x = i / 255.0;
    // x = 1 would fall into a segment 16 that does not exist, so the last entry uses the end of
    // segment 15.
    const int k = std::min(15, static_cast<int>(x * 16));
    const double y0 = Square8(0, entries[k]), y1 = Square8(0, entries[k + 1]);
    // Entry 8 shows the difference from the base: the table holds 64 / 255 = 0, but the line from
    // 0 to 1 gives 0.502, which rounds to 1.
    EXPECT_EQ(loaded[i], std::lround(y0 + (y1 - y0) * (x - k / 16.0) * 16)) << i;
  }
}

TEST_F(Tuning, FromTheDisplayThePlainWriterServesAnyTableSize) {
  plugins::Lumtra display = world_.Display(2);
  TavrelTune tune;
  // Before a base is loaded both gamma bounds are 0.
  EXPECT_EQ(tune.GetGammaMin(), 0.0);
  EXPECT_EQ(tune.GetGammaMax(), 0.0);
  tune.InitFromVideo(display);
  EXPECT_EQ(tune.mEntryCount, 1024);
  tune.AdjustLUT(display, kNeutral);
  const std::vector<uint32_t> loaded = ReadPlain(2, 1);
  // The points may lie half a step off the straight line, as point 8 does, with round(511.5) = 512
  // at x = 0.5. Rounding still has to bring back every entry.
  for (uint32_t i = 0; i < 1024; ++i) EXPECT_EQ(loaded[i], i);
}

// The display first gets a table at half height, so that its own table can be told from an
// identity: the last entry is 255 / 2 = 127, not 255.
TEST_F(Tuning, WithoutAReadableProfileTheDisplaysTableIsTheBase) {
  plugins::Lumtra display = world_.Display(1);
  std::vector<uint32_t> half(256);
  for (uint32_t i = 0; i < 256; ++i) half[i] = i / 2;
  ASSERT_EQ(DeviceSupport::SetLUT(1, half, half, half, 256, false), 0);
  TavrelTune tune;
  tune.InitFromProfile(display);  // no profile at all
  tune.AdjustLUT(display, kNeutral);
  EXPECT_EQ(ReadPlain(1, 0).back(), 127u);
}

TEST_F(Tuning, SavingStoresThePlainTableEvenOverATwoByteCopy) {
  plugins::Lumtra display = WithCopy(1, icc_test::Vcgt16(256, Power08));
  TavrelTune tune;
  tune.InitFromProfile(display);
  tune.AdjustLUT(display, {0.5, 0, 1, 1, 1});
  EXPECT_EQ(tune.UpdateMonitorProfileVCGT(display), 0);
  std::vector<uint32_t> r, g, b;
  int64_t size = 0, count = 0;
  EXPECT_EQ(ICCSupport::GetVCGT(1, "vcgt", r, g, b, size, count), 0);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(count, 256);
  EXPECT_EQ(g, ReadPlain(1, 1));
  // Brightness 0.5 rounds the last two-byte entry to 32768, which is 127.502 on a scale of 255 and
  // reads back as 127.
  EXPECT_EQ(g[255], 127u);
}

// The backend still lists the displays and accepts loads; only reading fails, so the error comes
// from the table read and the profile must stay the same byte for byte.
TEST_F(Tuning, AFailedTableReadWritesNothing) {
  plugins::Lumtra display = WithCopy(1, icc_test::Vcgt8(Top255));
  const std::vector<uint8_t> before = icc_test::ReadFile(path_);
  // The same display, whose table can no longer be read.
  class Unreadable : public displays::Backend {
   public:
    explicit Unreadable(std::vector<displays::DisplayInfo> list) : list_(std::move(list)) {}
    std::vector<displays::DisplayInfo> List() override { return list_; }
    uint32_t Capacity(displays::DisplayID) override { return 256; }
    int32_t Load(displays::DisplayID, const std::vector<float>&, const std::vector<float>&,
                 const std::vector<float>&) override {
      return displays::kSuccess;
    }
    int32_t Read(displays::DisplayID, std::vector<float>*, std::vector<float>*, std::vector<float>*) override {
      return displays::kFailure;
    }

   private:
    std::vector<displays::DisplayInfo> list_;
  };
  // The list is taken before the call replaces the backend, as arguments are evaluated first.
  displays::SetBackendForTesting(std::make_unique<Unreadable>(displays::ActiveDisplays()));
  TavrelTune tune;
  EXPECT_EQ(tune.UpdateMonitorProfileVCGT(display), displays::kFailure);
  // Takes the failing backend out before other tests run. The check above is an EXPECT, so its
  // failure does not skip this line.
  displays::SetBackendForTesting(nullptr);
  EXPECT_EQ(icc_test::ReadFile(path_), before);
}

TEST_F(Tuning, ADisplayThatIsGone) {
  plugins::Lumtra display = WithCopy(2, icc_test::Vcgt8(Top255));
  ASSERT_TRUE(sim::RemoveDisplay(2));
  TavrelTune tune;
  // InitFromProfile falls back to InitFromVideo, whose failed read falls back to the identity of
  // 256 entries.
  tune.InitFromProfile(display);  // neither the profile nor the table can be read
  EXPECT_EQ(tune.mEntryCount, 256);
  // The curves exist, so the tables are computed as usual; a writer that fails leads to a message,
  // not an exception.
  EXPECT_NO_THROW(tune.AdjustLUT(display, kNeutral));
  EXPECT_NE(tune.UpdateMonitorProfileVCGT(display), 0);
  EXPECT_NE(tune.TuneValuesSave(display, {100, 50, 50, 50}, kNeutral), 0);
  EXPECT_FALSE(TavrelTune::Active(display));
}

// The missing base is checked before the number of adjustments, so the second case needs a base to
// reach the size check, where four values are one too few.
TEST_F(Tuning, AdjustingNeedsBaseCurvesAndFiveValues) {
  plugins::Lumtra display = world_.Display(1);
  TavrelTune tune;
  EXPECT_THROW(tune.AdjustLUT(display, kNeutral), fw::NilObjectException);
  tune.InitFromVideo(display);
  EXPECT_THROW(tune.AdjustLUT(display, {1, 0, 1, 1}), fw::OutOfBoundsException);
}

}  // namespace
