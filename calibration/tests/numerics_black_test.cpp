#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BlackEstimate.h"

namespace {

// A 256-entry ramp of one primary over a black offset, filled at the 16
// measured levels 16k + 15 (the rest stays zero, as the solver leaves it).
std::vector<VEC3> Ramp(const VEC3& primary, const VEC3& offset, double gamma) {
  std::vector<VEC3> r(256, VEC3{{0, 0, 0}});
  for (int k = 0; k < 16; ++k) {
    double f = std::pow((16 * k + 15) / 255.0, gamma);
    for (int c = 0; c < 3; ++c) r[16 * k + 15].n[c] = f * primary.n[c] + offset.n[c];
  }
  return r;
}

TEST(BlackEstimate, UvOfD65) {
  VEC3 d65{{95.047, 100, 108.883}};
  uvColor uv;
  XYZ2uv(&uv, &d65);
  EXPECT_NEAR(uv.u, 0.1978, 5e-5);
  EXPECT_NEAR(uv.v, 0.4683, 5e-5);
}

TEST(BlackEstimate, FindsTheOffsetOfExactMixtures) {
  const VEC3 red{{41.24, 21.26, 1.93}}, green{{35.76, 71.52, 11.92}}, blue{{18.05, 7.22, 95.05}};
  const VEC3 offsets[] = {{{0.2, 0.21, 0.23}}, {{0.05, 0.05, 0.06}}, {{0.4, 0.3, 0.5}}};
  for (const VEC3& k : offsets) {
    auto r = Ramp(red, k, 2.2), g = Ramp(green, k, 2.2), b = Ramp(blue, k, 2.2);
    // The true offset is a minimum of the objective: every ramp keeps its
    // chromaticity exactly.
    double at[3] = {k.n[0], k.n[1], k.n[2]};
    double zero[3] = {0, 0, 0};
    EXPECT_LT(rss(at, r.data(), g.data(), b.data()), 1e-20);
    EXPECT_GT(rss(zero, r.data(), g.data(), b.data()), 1e-8);
    VEC3 black;
    simplex(r.data(), g.data(), b.data(), &black);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(black.n[c], k.n[c], 0.02) << c;
  }
}

TEST(BlackEstimate, NegativeComponentsBecomeZero) {
  // Ramps whose chromaticity stays constant only after adding light back:
  // the best offset is negative in every component and is returned as 0.
  const VEC3 red{{41.24, 21.26, 1.93}}, green{{35.76, 71.52, 11.92}}, blue{{18.05, 7.22, 95.05}};
  const VEC3 k{{-0.3, -0.3, -0.3}};
  auto r = Ramp(red, k, 2.2), g = Ramp(green, k, 2.2), b = Ramp(blue, k, 2.2);
  VEC3 black;
  simplex(r.data(), g.data(), b.data(), &black);
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(black.n[c], 0.0);
    EXPECT_TRUE(std::isfinite(black.n[c]));
  }
}

TEST(BlackEstimate, OrderKeepsItsRecordAcrossCalls) {
  double t[4][4] = {{3, 1, 0, 5}, {2, 4, 0, 1}, {1, 0, 9, 7}, {4, 2, 3, 2}};
  int low[4] = {}, high[4] = {};
  EXPECT_EQ(order(t, low, high, 0), 2);  // last new minimum: row 2 in column 1 then 0
  EXPECT_EQ(low[3], 1);
  EXPECT_EQ(high[3], 2);
  EXPECT_EQ(low[0], 2);
  // Nothing new: the current row is kept.
  EXPECT_EQ(order(t, low, high, 3), 3);
  // A value equal to the recorded extreme does not replace it.
  t[0][3] = 1;
  EXPECT_EQ(order(t, low, high, 3), 3);
  EXPECT_EQ(low[3], 1);
}

}  // namespace
