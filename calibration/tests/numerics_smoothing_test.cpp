/*
 * Checks curve smoothing, the least-squares fits and determinants used for such work, and the
 * helpers that search, fill and scale tables. The two smoothers share one signature and run
 * through the same tests from a small table. The fits and determinants take their points and
 * vectors from index 1, while the smoothers, Lookup and the fill helpers start at 0. Coefficients
 * are indexed by power, so c[2] belongs to x squared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Smoothing.h"

namespace {

using SmoothFn = int (*)(const double*, int, double*, int);

struct Smoother {
  const char* name;
  SmoothFn fn;
};
const Smoother kSmoothers[] = {{"B", SmoothDataB}, {"C", SmoothDataC}};

TEST(Smooth, IdentityStaysIdentityAndEndsAreExact) {
  for (const Smoother& s : kSmoothers) {
    std::vector<double> v(256);
    for (int i = 0; i < 256; ++i) v[i] = i / 255.0;
    // Input and output are the same vector, so a smoother must finish reading its input before it
    // overwrites it.
    ASSERT_EQ(s.fn(v.data(), 256, v.data(), 256), kFitOK) << s.name;
    for (int i = 0; i < 256; ++i) EXPECT_NEAR(v[i], i / 255.0, 1e-12) << s.name << " " << i;

    // Noisy, offset data: the fit still starts at exactly 0 and ends at 1.
    std::vector<double> in(256), out(256);
    // These data start at 0.1 and end near 0.8, so the exact 0 and 1 must come from the form of
    // the fit and not from the samples.
    for (int i = 0; i < 256; ++i) in[i] = 0.1 + 0.7 * std::pow(i / 255.0, 2.2) + 0.02 * std::sin(i * 0.7);
    ASSERT_EQ(s.fn(in.data(), 256, out.data(), 256), kFitOK);
    EXPECT_EQ(out[0], 0.0) << s.name;
    EXPECT_EQ(out[255], 1.0) << s.name;
  }
}

TEST(Smooth, FollowsAPowerCurveAndClamps) {
  for (const Smoother& s : kSmoothers) {
    // The output has its own length: 256 samples go in and 64 come out, with out[j] standing for
    // position j / 63.
    std::vector<double> in(256), out(64);
    for (int i = 0; i < 256; ++i) in[i] = std::pow(i / 255.0, 2.2);
    ASSERT_EQ(s.fn(in.data(), 256, out.data(), 64), kFitOK);
    for (int j = 0; j < 64; ++j) EXPECT_NEAR(out[j], std::pow(j / 63.0, 2.2), 0.01) << s.name << " " << j;

    // A curve that overshoots above 1 and dips below 0 between its ends.
    std::vector<double> wild(256), res(256);
    for (int i = 0; i < 256; ++i) {
      double x = i / 255.0;
      // At x = 0.25 this gives 0.25 + 3 = 3.25 and at 0.75 it gives -2.25, far enough outside 0..1
      // to force clamping on both sides.
      wild[i] = x + 3.0 * std::sin(2 * M_PI * x);
    }
    s.fn(wild.data(), 256, res.data(), 256);
    bool hitZero = false, hitOne = false;
    // The loop takes references because the checks compare addresses: the two end points are 0 and
    // 1 anyway and must not count as clamped values.
    for (double v : res) {
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 1.0);
      hitZero |= v == 0.0 && &v != &res[0];
      hitOne |= v == 1.0 && &v != &res[255];
    }
    EXPECT_TRUE(hitZero && hitOne) << s.name;
  }
}

TEST(Smooth, RefusesCountsOutsideItsArraysAndSingularFits) {
  // The -7 is a marker that shows whether a refused call wrote to the output.
  std::vector<double> in(300, 0.5), out(300, -7.0);
  for (const Smoother& s : kSmoothers) {
    EXPECT_EQ(s.fn(in.data(), 257, out.data(), 10), kFitBadCount) << s.name;
    EXPECT_EQ(s.fn(in.data(), 1, out.data(), 10), kFitBadCount) << s.name;
    EXPECT_EQ(out[0], -7.0);  // nothing written
  }
  // Three points cannot determine the three (four) coefficients: the normal
  // matrix is singular. The coefficients become 0 and the output the identity.
  double r[6] = {9, 9, 9, 9, 9, 9};
  const double x[] = {0, 0, 0.5, 1};
  const double y[] = {0, 0, 0.3, 1};
  EXPECT_EQ(lsqrpoly4(3, x, y, 4, r), kFitSingular);
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(r[k], 0.0);
  EXPECT_EQ(lsqrpoly5(3, x, y, 5, 0.0f, r), kFitSingular);
  const double three[] = {0.0, 0.3, 1.0};
  double o[5];
  // Unlike a bad count, a singular fit still writes its output: five values that step evenly from
  // 0 to 1.
  EXPECT_EQ(SmoothDataC(three, 3, o, 5), kFitSingular);
  for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(o[j], j / 4.0);
}

TEST(ConstrainedFit, RecoversExactCoefficients) {
  double x[33], y[33];
  for (int i = 1; i <= 32; ++i) {
    double t = (i - 1) / 31.0;
    x[i] = t;
    // Each term t^k - t vanishes at 0 and at 1, so the curve passes through both corners whatever
    // the coefficients are.
    y[i] = t + 0.3 * (std::pow(t, 5) - t) - 0.2 * (std::pow(t, 4) - t) + 0.4 * (t * t * t - t) + 0.1 * (t * t - t);
  }
  double r[6];
  ASSERT_EQ(lsqrpoly5(32, x, y, 5, 0.0f, r), kFitOK);
  // Cramer's rule on the ill-conditioned normal matrix costs some digits.
  EXPECT_NEAR(r[5], 0.3, 1e-6);
  EXPECT_NEAR(r[4], -0.2, 1e-6);
  EXPECT_NEAR(r[3], 0.4, 1e-6);
  EXPECT_NEAR(r[2], 0.1, 1e-6);
  // The linear part is implied by the other terms, here 1 - (0.3 - 0.2 + 0.4 + 0.1) = 0.4, so the
  // slot for power 1 stays 0.
  EXPECT_EQ(r[1], 0.0);
}

TEST(Determinants, KnownValues) {
  const double a[] = {0, 2, 0, 1}, b[] = {0, 1, 3, 0}, c[] = {0, 0, 1, 4};
  EXPECT_DOUBLE_EQ(det3(a, b, c), 2 * (12 - 0) - 1 * (0 - 1) + 0);
  // The 5 lies off the diagonal of a triangular matrix and adds nothing, leaving 1 * 2 * 3 * 4 =
  // 24. Swapping two vectors flips the sign.
  const double e1[] = {0, 1, 0, 0, 0}, e2[] = {0, 0, 2, 0, 0}, e3[] = {0, 0, 0, 3, 0}, e4[] = {0, 5, 0, 0, 4};
  EXPECT_DOUBLE_EQ(det4(e1, e2, e3, e4), 24);
  EXPECT_DOUBLE_EQ(det4(e2, e1, e3, e4), -24);
}

TEST(Lsqrpoly, RecoversAQuartic) {
  // Five points are the fewest that determine a quartic, and 64 is the largest count accepted.
  for (int n : {5, 17, 32, 64}) {
    std::vector<double> x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) {
      x[i] = (i - 1.0) / (n - 1);
      double t = x[i];
      y[i] = 0.05 - 0.4 * t + 1.5 * t * t - 0.9 * t * t * t + 0.75 * t * t * t * t;
    }
    double c[6] = {};
    ASSERT_EQ(lsqrpoly(n, x.data(), y.data(), 4, 0.0f, c), 4) << n;
    const double expected[] = {0.05, -0.4, 1.5, -0.9, 0.75, 0.0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(c[k], expected[k], 1e-8) << n << " c" << k;
  }
}

TEST(Lsqrpoly, LeastSquaresLine) {
  const double x[] = {0, 0, 1, 2, 3};
  const double y[] = {0, 1, 2, 2, 4};
  // The array is left uninitialised, so the 0 expected in c[2] must be written by the fit. A
  // caller needs room for at least one entry past the degree.
  double c[3];
  ASSERT_EQ(lsqrpoly(4, x, y, 1, 0.0f, c), 1);
  // The means are 1.5 and 2.25 and the slope is 4.5 / 5 = 0.9, so the intercept is 2.25 - 0.9 *
  // 1.5 = 0.9.
  EXPECT_NEAR(c[0], 0.9, 1e-12);  // y = 0.9 + 0.9 x
  EXPECT_NEAR(c[1], 0.9, 1e-12);
  EXPECT_EQ(c[2], 0.0);
}

TEST(Lsqrpoly, RefusesWhatItCannotFit) {
  // The sevens show at the end that a refused fit leaves the coefficients alone.
  double c[6] = {7, 7, 7, 7, 7, 7};
  const double x[] = {0, 0.5, 0.5, 0.5, 1, 1, 0.5};  // three distinct values
  const double y[] = {0, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(lsqrpoly(6, x, y, 4, 0.0f, c), -1);
  EXPECT_EQ(lsqrpoly(4, x, y, 4, 0.0f, c), -1);   // fewer points than coefficients
  // The arrays hold only 7 elements, so the count must be rejected before any point is read.
  EXPECT_EQ(lsqrpoly(65, x, y, 4, 0.0f, c), -1);  // beyond the working arrays
  EXPECT_EQ(lsqrpoly(6, x, y, 0, 0.0f, c), -1);   // degree 0 is not supported
  for (double v : c) EXPECT_EQ(v, 7);
}

TEST(LookupTest, NearestWithTies) {
  const double v4[] = {0, 0.25, 0.5, 0.75};
  // Both 0.375 and 0.625 are exact midpoints, yet one goes down to index 1 and the other up to 3:
  // a tie has no fixed direction. Values outside the table go to the nearer end.
  const struct {
    double v;
    int expected;
  } cases[] = {{0.375, 1}, {0.625, 3}, {0.4, 2}, {0.0, 0}, {0.1, 0}, {0.2, 1}, {0.75, 3}, {2.0, 3}, {-1.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(Lookup(c.v, v4, 4), c.expected) << c.v;

  // The search ends inside the run: the first index of the run.
  const double runs[] = {0, 0.1, 0.2, 0.3, 0.3, 0.3, 0.3, 0.3};
  EXPECT_EQ(Lookup(0.3, runs, 8), 3);
  // 0.26 is 0.04 from 0.3 but 0.06 from 0.2, so it also lands on the run.
  EXPECT_EQ(Lookup(0.26, runs, 8), 3);
}

TEST(Arrays, InterpFillAndScale) {
  std::vector<double> f(256, -1.0);
  f[0] = 0;
  // Levels sit at 15, 31, ..., 255. The first segment therefore has 15 steps and the others 16,
  // which gives f[1] = 1.5 / 15 = 0.1.
  for (int s = 1; s <= 16; ++s) f[16 * s - 1] = 1.5 * s;
  InterpArray(f.data());
  EXPECT_NEAR(f[1], 0.1, 1e-15);
  EXPECT_NEAR(f[14], 1.4, 1e-15);
  EXPECT_DOUBLE_EQ(f[15], 1.5);
  EXPECT_DOUBLE_EQ(f[23], 1.5 + 8 / 16.0 * 1.5);
  EXPECT_DOUBLE_EQ(f[255], 24);
  for (int i = 1; i < 256; ++i) EXPECT_GT(f[i], f[i - 1]);

  std::vector<int> g(256, 99);
  g[15] = 30;
  Fill014(g.data());
  for (int i = 0; i < 15; ++i) EXPECT_EQ(g[i], 2 * i);
  EXPECT_EQ(g[16], 99);
  // With 7 the steps are fractional and round to nearest: i = 1 gives 0.47 and becomes 0, i = 2
  // gives 0.93 and becomes 1.
  g[15] = 7;
  Fill014(g.data());
  for (int i = 0; i < 15; ++i) EXPECT_EQ(g[i], static_cast<int>(i * 7 / 15.0 + 0.5));

  std::vector<int> h(256, 0);
  // Halves round up: 3 * 0.5 = 1.5 becomes 2 and 127.5 becomes 128.
  h[0] = 3;
  h[255] = 255;
  ScaleArray(h.data(), 0.5);
  EXPECT_EQ(h[0], 2);
  EXPECT_EQ(h[255], 128);
}

// Builds a table with values only at 0 and at the 16 levels; a -1 left elsewhere would reveal an
// entry that a fill missed.
std::vector<double> Levels(double (*response)(int)) {
  std::vector<double> f(256, -1.0);
  f[0] = 0;
  for (int s = 1; s <= 16; ++s) f[16 * s - 1] = response(16 * s - 1);
  return f;
}

TEST(Arrays, PowerLawFillFollowsAPowerResponse) {
  // A display's response sampled at the levels is met again between them,
  // also below the first level, where a chord would lie above it.
  auto power = [](int d) { return std::pow(d / 255.0, 2.4); };
  std::vector<double> f = Levels(power), chord = f;
  InterpArrayPowerLaw(f.data());
  InterpArray(chord.data());
  // The tolerance scales with the value, since the darkest entries are so small that an absolute
  // one would hide large relative errors.
  for (int d = 1; d < 256; ++d) EXPECT_NEAR(f[d], power(d), 1e-12 * power(d)) << d;
  EXPECT_GT(chord[23], power(23) * 1.05);
  EXPECT_GT(chord[7], power(7) * 2);
}

TEST(Arrays, PowerLawFillIsLinearWhereTheLevelsAllowNoLaw) {
  std::vector<double> f = Levels([](int d) { return d / 255.0; });
  f[15] = 0;                   // no law through a level at 0: segments 0 and 1 linear
  f[79] = f[63] - 0.01;        // a falling pair: segment 4 linear
  f[143] = f[127];             // a flat pair rises by nothing: exponent 0
  // Copied after the edits, so both fills start from the same altered levels.
  std::vector<double> linear = f;
  InterpArrayPowerLaw(f.data());
  InterpArray(linear.data());
  for (int d : {1, 14, 16, 30, 64, 78}) EXPECT_DOUBLE_EQ(f[d], linear[d]) << d;
  for (int d = 128; d < 143; ++d) EXPECT_DOUBLE_EQ(f[d], f[127]) << d;
  for (int d : {15, 31, 63, 79, 255}) EXPECT_EQ(f[d], linear[d]) << "levels are kept";
}

}  // namespace
