// The device library's pure routines: CRC-32, integration times, the lux
// formula, the sweep inversion and regression, and the counts decoding with
// the channel maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mvcmtr_internal.h"

namespace {

using namespace mvcmtr;

// The nine ASCII digits are the customary check input for CRC-32, and 0xCBF43926 is the standard
// answer. Comparing after CRC32_Fini covers the starting value, the update and the final step
// together.
TEST(Crc32, CheckValue) {
  const char* text = "123456789";
  uint32_t crc = CRC32_Calc(CRC32_Init(), reinterpret_cast<const unsigned char*>(text), 9);
  EXPECT_EQ(CRC32_Fini(crc), 0xCBF43926u);
}

// Callers may feed a buffer in pieces, because the running value carries over between calls: 7
// bytes and then the other 12 must equal one pass over 19. A length of zero leaves the state as
// CRC32_Init made it, which CRC32_Fini turns into 0.
TEST(Crc32, RunsInPieces) {
  const unsigned char data[] = "The quick brown fox";
  const int n = static_cast<int>(sizeof data - 1);
  uint32_t whole = CRC32_Fini(CRC32_Calc(CRC32_Init(), data, n));
  uint32_t parts = CRC32_Fini(CRC32_Calc(CRC32_Calc(CRC32_Init(), data, 7), data + 7, n - 7));
  EXPECT_EQ(whole, parts);
  EXPECT_EQ(CRC32_Fini(CRC32_Calc(CRC32_Init(), data, 0)), 0u);
}

struct TimeCase {
  unsigned int value;
  bool microseconds;
  unsigned int expected;
};

class IntegrationTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(IntegrationTimes, FromFramesOrMicroseconds) {
  EXPECT_EQ(IntegrationTime(GetParam().value, GetParam().microseconds), GetParam().expected);
}

// A frame counts as 1/60 s and the division cuts: 1 frame gives 16666 µs, 1006 give 16766666,
// still under the 24-bit limit 0xFFFFFF = 16777215. 1100 frames would be 18333333 and are held at
// the limit. 65535 x 1000000 exceeds 32 bits, so that row also shows that no wrapped product gets
// through.
INSTANTIATE_TEST_SUITE_P(Cases, IntegrationTimes,
                         ::testing::Values(TimeCase{60, false, 1000000}, TimeCase{1, false, 16666},
                                           TimeCase{1006, false, 16766666},
                                           TimeCase{1100, false, 0xFFFFFF},
                                           TimeCase{65535, false, 0xFFFFFF},
                                           TimeCase{0x123456, true, 0x123456},
                                           TimeCase{0x1000000, true, 0xFFFFFF}));

struct LuxCase {
  unsigned gain, integration, ch0, ch1;
  uint16_t lux;
};

class Lux : public ::testing::TestWithParam<LuxCase> {};

TEST_P(Lux, Formula) {
  const LuxCase& c = GetParam();
  EXPECT_EQ(CalculateLux(c.gain, c.integration, c.ch0, c.ch1, 0), c.lux);
}

// With channel 0 at zero a ratio to channel 1 has no value, and the expected result is 0. At 101
// ms the 500 counts are first brought to the 402 ms scale, roughly 500 x 402 / 101 = 1990 against
// the 1987 noted in the row. The last row expects the 16-bit result to stop at 0xFFFF instead of
// wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lux,
    ::testing::Values(LuxCase{1, 2, 1000, 200, 24},   // high gain, 402 ms
                      LuxCase{0, 0, 100, 10, 1296},   // low gain, 13.7 ms
                      LuxCase{1, 2, 0, 50, 0},        // no visible light
                      LuxCase{1, 2, 100, 80, 0},      // infrared dominates: ratio above 0x29A
                      LuxCase{1, 1, 500, 0, 60},     // 101 ms: channel0 1987, first row
                      LuxCase{0, 0, 65535, 0, 0xFFFF}));  // beyond what a converter delivers

// The second matrix has determinant 1 - 4 = -3, so it is symmetric but not positive definite; the
// inversion must cope with negative pivots as well.
TEST(SweepInversion, TwoByTwo) {
  struct Case {
    double in[4], out[4];
  } cases[] = {{{2, 1, 1, 2}, {2.0 / 3, -1.0 / 3, -1.0 / 3, 2.0 / 3}},
               {{1, 2, 2, 1}, {-1.0 / 3, 2.0 / 3, 2.0 / 3, -1.0 / 3}}};
  for (const Case& c : cases) {
    double a[4];
    // The inversion overwrites its argument, so it works on a copy and the case table stays
    // intact.
    std::memcpy(a, c.in, sizeof a);
    ASSERT_TRUE(SymmetricMatrixInvert(a, 2));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], c.out[i], 1e-15) << i;
  }
}

// The first matrix is its own inverse, yet false is expected: pivots come from the diagonal, and
// both entries there are 0. In the rank 1 matrix the first pivot clears the rest, for example 4 -
// 2 x 2 / 1 = 0, which leaves no second pivot.
TEST(SweepInversion, SingularWithoutNonZeroDiagonal) {
  double a[4] = {0, 1, 1, 0};
  EXPECT_FALSE(SymmetricMatrixInvert(a, 2));
  double b[9] = {1, 2, 3, 2, 4, 6, 3, 6, 9};  // rank 1
  EXPECT_FALSE(SymmetricMatrixInvert(b, 3));
}

// Multiplying back by the untouched matrix checks the inverse without a table of expected values;
// 1e-12 leaves room for rounding.
TEST(SweepInversion, ThreeByThreeTimesOriginalIsIdentity) {
  const double m[9] = {4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};
  double inv[9];
  std::memcpy(inv, m, sizeof inv);
  ASSERT_TRUE(SymmetricMatrixInvert(inv, 3));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += m[i * 3 + k] * inv[k * 3 + j];
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
    }
  }
}

// Four samples for four unknowns with a unit matrix could be solved exactly, but the fit demands
// at least one sample more. On refusal the coefficients keep their old value, here 7.
TEST(Regress, NeedsMoreSamplesThanUnknowns) {
  double y[4] = {1, 2, 3, 4}, x[16] = {}, w[4] = {1, 1, 1, 1}, a[4] = {7, 7, 7, 7};
  for (int i = 0; i < 4; ++i) x[i * 4 + i] = 1;
  EXPECT_FALSE(Regress(y, x, w, a, 4, 4));
  EXPECT_EQ(a[0], 7);
}

TEST(Regress, RecoversAnExactLine) {
  // y = 3 x0 - 2 x1 over five samples.
  double x[10] = {1, 2, 3, 4, 5, 1, 0, 1, 0, 2};
  double y[5], w[5] = {1, 1, 1, 1, 1}, a[2] = {};
  // Samples are stored channel after channel, so x[5 + k] is sample k of the second channel. The
  // resulting y values are 1, 6, 7, 12 and 11.
  for (int k = 0; k < 5; ++k) y[k] = 3 * x[k] - 2 * x[5 + k];
  ASSERT_TRUE(Regress(y, x, w, a, 2, 5));
  EXPECT_NEAR(a[0], 3, 1e-12);
  EXPECT_NEAR(a[1], -2, 1e-12);
}

// With unit weights the normal matrix is 55, 110, 110, 220, whose determinant is 55 x 220 - 110 x
// 110 = 0. The failed fit must not touch the coefficients.
TEST(Regress, SingularNormalMatrixFails) {
  double x[10] = {1, 2, 3, 4, 5, 2, 4, 6, 8, 10};  // second channel = 2 x first
  double y[5] = {1, 2, 3, 4, 5}, w[5] = {1, 1, 1, 1, 1}, a[2] = {9, 9};
  EXPECT_FALSE(Regress(y, x, w, a, 2, 5));
  EXPECT_EQ(a[0], 9);
}

// Raw channel i of the reply: count 100 + i, first pulse at 10 ticks, last
// at 10 + 8 (i + 1) ticks (times in µs = ticks x 65 / 8).
void FillReply(uint8_t* data) {
  // The 72 bytes are three groups of eight 24-bit fields, low byte first: last pulse times, first
  // pulse times, then counts. Field i of a group starts at 24 x group + 3 x i, so the count of
  // channel 1 is at byte 51.
  std::memset(data, 0, 72);
  for (int i = 0; i < 8; ++i) {
    auto put = [&](int group, uint32_t v) {
      uint8_t* p = data + 24 * group + 3 * i;
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
    };
    put(0, 10 + 8 * (i + 1));
    put(1, 10);
    put(2, 100 + i);
  }
}

TEST(DecodeCounts, ChannelMapsByVersion) {
  struct Case {
    int version;
    uint8_t map[8];
  } cases[] = {{5, {0, 1, 2, 3, 4, 5, 6, 7}},
               {10, {1, 1, 0, 5, 2, 7, 6, 4}},
               {7, {0, 0, 1, 2, 5, 6, 7, 4}},
               {4, {0, 0, 1, 2, 5, 6, 7, 4}}};
  uint8_t data[72];
  FillReply(data);
  for (const Case& c : cases) {
    unsigned int counts[8], times[8];
    DecodeCounts(data, 1000000, c.version, counts, times);
    for (int k = 0; k < 8; ++k) {
      const unsigned raw = c.map[k];
      // Version 5 delivers four channels and zeroes the other four, and its times are the
      // integration time passed in, not the span between pulses.
      if (c.version == 5) {
        EXPECT_EQ(counts[k], k < 4 ? 100 + raw : 0u) << k;
        EXPECT_EQ(times[k], k < 4 ? 1000000u : 0u) << k;
      } else {
        EXPECT_EQ(counts[k], 100 + raw) << c.version << " " << k;
        // Both tick values are cut to whole µs before the subtraction. For raw channel 0 that is
        // 146 - 81 = 65, and each further channel adds 65.
        EXPECT_EQ(times[k], (10 + 8 * (raw + 1)) * 65 / 8 - 10 * 65 / 8) << c.version << " " << k;
      }
    }
  }
  // Version 10 never uses raw channel 3.
  for (uint8_t m : ChannelMap(10)) EXPECT_NE(m, 3);
}

// Without a pulse there is no span to measure, so the integration time stands in. A rate formed
// from the two is then 0 and not 0 / 0.
TEST(DecodeCounts, NoPulsesGiveTheIntegrationTime) {
  uint8_t data[72] = {};
  unsigned int counts[8], times[8];
  DecodeCounts(data, 123456, 7, counts, times);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(counts[k], 0u);
    EXPECT_EQ(times[k], 123456u);
  }
}

// The accepted gains are the powers of four from 1 to 64, and the index is the exponent; 8 lies
// between two of them and gives -1.
TEST(Gain, Indices) {
  EXPECT_EQ(QW_Gain2Index(1), 0);
  EXPECT_EQ(QW_Gain2Index(4), 1);
  EXPECT_EQ(QW_Gain2Index(16), 2);
  EXPECT_EQ(QW_Gain2Index(64), 3);
  EXPECT_EQ(QW_Gain2Index(8), -1);
}

TEST(ColourMatching, TablesHaveTheirShape) {
  // The y-bar peak is 0.995 at 550 nm and 560 nm; the flat rows are 1.
  EXPECT_EQ(xyz_bar_[1][17], 0.995);
  EXPECT_EQ(xyz_bar_[1][18], 0.995);
  for (int k = 0; k < kWavelengths; ++k) {
    EXPECT_EQ(weight_val_[0][k], 1.0);
    EXPECT_EQ(weight_val_[6][k], 1.0);
  }
  EXPECT_EQ(weight_val_[1][5], 0.0342);
  EXPECT_EQ(weight_val_[3][5], 0.0168);
}

}  // namespace
