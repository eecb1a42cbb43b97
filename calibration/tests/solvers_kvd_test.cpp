// The iterative curve solver on the virtual display's model and its rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CCalKVD.h"
#include "sim/sim.h"
#include "solvers_rig.h"

namespace {

// Seventeen levels, k / 16, so both ends of the scale are among them and each level is exact in
// binary.
constexpr int kN = 17;

// A solver with its forward model built, its targets computed and the levels V they belong to. A
// test alternates Measure, which reads the display through the present curves, with a correction
// step, which changes those curves.
struct Loop {
  CCalKVD kvd;
  std::vector<double> V, tX, tY, tZ;
  sim::Xyz white, black;

  // Asks the model directly with drives on 0..1, past the loaded table and the 8-bit rounding of
  // rig::Measure. The display is looked up without a check, so the description must be in use
  // first; the constructor sees to that.
  sim::Xyz Model(double r, double g, double b) {
    return sim::ModelOutput(*sim::FindDisplay(rig::kDisplay), sim::Controls{}, {r, g, b});
  }
  // What the display shows for each level through the solver's curves, as
  // the host loads them (256-entry tables).
  void Measure(std::vector<double>& X, std::vector<double>& Y, std::vector<double>& Z) {
    // `in` receives the input positions that GetRAMDAC writes beside the values; just the values
    // are used.
    std::vector<double> in(256), out[3] = {std::vector<double>(256), std::vector<double>(256),
                                           std::vector<double>(256)};
    for (int c = 0; c < 3; ++c) kvd.GetRAMDAC(c, in.data(), out[c].data(), 256);
    X.resize(kN), Y.resize(kN), Z.resize(kN);
    for (int k = 0; k < kN; ++k) {
      // Nearest table entry to the level: 0.0625 gives 15.94 + 0.5, entry 16, and 0.5 gives entry
      // 128.
      const int i = static_cast<int>(V[k] * 255 + 0.5);
      sim::Xyz m = Model(out[0][i], out[1][i], out[2][i]);
      X[k] = m.X, Y[k] = m.Y, Z[k] = m.Z;
    }
  }
  Loop() {
    rig::UseDisplay();
    rig::Measure(0, 0, 0);  // takes the description into use
    for (int k = 0; k < kN; ++k) V.push_back(k / (kN - 1.0));
    white = Model(1, 1, 1);
    black = Model(0, 0, 0);
    sim::Xyz r = Model(1, 0, 0), g = Model(0, 1, 0), b = Model(0, 0, 1);
    std::vector<double> gX(kN), gY(kN), gZ(kN);
    // The grey ramp of the untouched display, read at the raw drives and not through the solver's
    // curves.
    for (int k = 0; k < kN; ++k) {
      sim::Xyz m = Model(V[k], V[k], V[k]);
      gX[k] = m.X, gY[k] = m.Y, gZ[k] = m.Z;
    }
    kvd.BuildForwardModel(gX.data(), gY.data(), gZ.data(), V.data(), kN, r.X, r.Y, r.Z, g.X, g.Y, g.Z, b.X, b.Y,
                          b.Z, white.X, white.Y, white.Z, black.X, black.Y, black.Z);
    tX.resize(kN), tY.resize(kN), tZ.resize(kN);
    // A warmer white than the display's own, on a 2.2 curve.
    kvd.ComputeTargetXYZ(V.data(), kN, 2.2, white.X * 1.02, white.Y, white.Z * 0.93, black.X, black.Y, black.Z,
                         tX.data(), tY.data(), tZ.data());
  }
  // Reads a curve at kN even positions, i / (kN - 1), which are the levels in V, so entry k
  // belongs to level k.
  std::vector<double> Curve(int c) {
    std::vector<double> v(kN), out(kN);
    kvd.GetRAMDAC(c, v.data(), out.data(), kN);
    return out;
  }
};

TEST(Iterative, AverageErrorFallsWithinTheMoveLimit) {
  Loop loop;
  std::vector<double> X, Y, Z;
  std::vector<double> avg;
  for (int step = 0; step < 10; ++step) {
    // Copied before the step, since the step rewrites the curves the move limit is checked
    // against.
    std::vector<double> before[3] = {loop.Curve(0), loop.Curve(1), loop.Curve(2)};
    loop.Measure(X, Y, Z);
    avg.push_back(loop.kvd.ComputeCorrectionStep(X.data(), Y.data(), Z.data(), loop.tX.data(), loop.tY.data(),
                                                  loop.tZ.data(), loop.V.data(), kN, 0.3, 1.0));
    for (int c = 0; c < 3; ++c) {
      std::vector<double> after = loop.Curve(c);
      // Without a set end value the curves stay pinned at 0 and 1, whatever the measurement says
      // about black and white.
      EXPECT_EQ(after[0], 0.0);
      EXPECT_EQ(after[kN - 1], 1.0);
      for (int k = 0; k < kN; ++k) {
        EXPECT_LE(std::fabs(after[k] - before[c][k]), 0.05 + 1e-12) << "step " << step << " c " << c << " k " << k;
        if (k > 0) {
          EXPECT_GE(after[k], after[k - 1]);
        }
      }
    }
    // A step does not record its average as the best one; with no SaveBestState call the initial
    // 999 remains.
    EXPECT_EQ(loop.kvd.GetBestAvgDE(), 999.0);
  }
  // The start has to be clearly wrong, or halving the error would prove little.
  EXPECT_GT(avg.front(), 2.0);
  EXPECT_LT(avg.back(), 0.5 * avg.front());
  double de[kN];
  loop.kvd.GetResiduals(de, kN);
  EXPECT_DOUBLE_EQ(de[kN - 1], loop.kvd.mResidualDE[kN - 1]);
}

TEST(Iterative, DampingAndRefusedCounts) {
  Loop loop;
  std::vector<double> X, Y, Z;
  loop.Measure(X, Y, Z);
  // The count is a parameter so that the same buffers can also be offered with a count that is
  // refused.
  auto step = [&](int n) {
    return loop.kvd.ComputeCorrectionStep(X.data(), Y.data(), Z.data(), loop.tX.data(), loop.tY.data(),
                                          loop.tZ.data(), loop.V.data(), n, 0.3, 1.0);
  };
  double first = step(kN);
  EXPECT_DOUBLE_EQ(loop.kvd.mLambda, 0.7);  // better than 999
  loop.kvd.RestoreBestState();               // back to identity curves
  EXPECT_DOUBLE_EQ(step(kN), first);         // the same measurements, the same average
  EXPECT_DOUBLE_EQ(loop.kvd.mLambda, 1.4);   // not strictly better: doubled
  std::vector<double> before = loop.Curve(1);
  // A hundred entries, so a count of 65 is refused for its size and not for lack of data.
  std::vector<double> big(100, 0.5);
  EXPECT_EQ(loop.kvd.ComputeCorrectionStep(big.data(), big.data(), big.data(), big.data(), big.data(), big.data(),
                                           big.data(), 65, 0.3, 1.0),
            -1.0);
  EXPECT_EQ(step(1), -1.0);
  // A refused step leaves both the curves and the damping as they were.
  EXPECT_EQ(loop.Curve(1), before);
  EXPECT_DOUBLE_EQ(loop.kvd.mLambda, 1.4);
}

TEST(Iterative, TargetsAndCurveAccess) {
  CCalKVD kvd;
  double out[3] = {-1, -1, -1};
  // No targets have been computed yet, so nothing may be written; that is why one array can serve
  // as all three outputs.
  kvd.RecomputeTargetsForWP(1, 1, 1, out, out, out);
  EXPECT_EQ(out[0], -1);
  const double V[] = {0.0, 0.075, 0.5, 1.0};
  double X[4], Y[4], Z[4];
  kvd.ComputeTargetXYZ(V, 4, 2.2, 95, 100, 108, 1, 2, 3, X, Y, Z);
  EXPECT_EQ(X[0], 1);
  EXPECT_EQ(Z[0], 3);
  EXPECT_EQ(Y[3], 100);
  // Luminance runs from black 2 to white 100: 98 * 0.5^2.2 + 2 is about 23.33. X then follows the
  // white's ratio, 95 * 23.33 / 100, about 22.16.
  const double y5 = 98 * std::pow(0.5, 2.2) + 2;
  EXPECT_DOUBLE_EQ(Y[2], y5);
  EXPECT_DOUBLE_EQ(X[2], 95 * y5 / 100);
  // Near black the target is blended towards the black level: at 0.075 a share of 0.0625 is
  // black's luminance and the rest the curve's.
  const double y075 = 98 * std::pow(0.075, 2.2) + 2, r = 0.0625;
  EXPECT_DOUBLE_EQ(Y[1], (1 - r) * y075 + r * 2);
  // A new white keeps the luminances computed before and changes the ratios, so X at 0.5 becomes
  // half of the same y5.
  kvd.RecomputeTargetsForWP(50, 100, 50, X, Y, Z);
  EXPECT_DOUBLE_EQ(X[2], 50 * y5 / 100);

  double v[4] = {-7, -7, -7, -7}, o[4] = {-7, -7, -7, -7};
  // A channel past 2 and a count below 2 are both ignored, leaving the -7 markers in place.
  kvd.GetRAMDAC(3, v, o, 4);
  kvd.GetRAMDAC(0, v, o, 1);
  EXPECT_EQ(v[0], -7);
  const double set[] = {0.0, 0.3, 0.6, 0.9};
  kvd.SetRAMDAC(2, set, 4);
  EXPECT_TRUE(kvd.mEndValuesSet);
  kvd.GetRAMDAC(2, v, o, 4);
  EXPECT_DOUBLE_EQ(o[3], 0.9);
  EXPECT_DOUBLE_EQ(v[1], 1 / 3.0);
  // The four values sit at 0, 1/3, 2/3 and 1, so the gain hits the second one exactly: 0.3 * 2 =
  // 0.6. The restore below returns to 0.3, since SetRAMDAC's curve is what it goes back to.
  kvd.ApplyNeutralGainAtV(1.0 / 3, 2.0);
  kvd.GetRAMDAC(2, v, o, 4);
  EXPECT_DOUBLE_EQ(o[1], 0.6);
  kvd.RestoreBestState();
  kvd.GetRAMDAC(2, v, o, 4);
  EXPECT_DOUBLE_EQ(o[1], 0.3);
  EXPECT_EQ(kvd.GetBestAvgDE(), 999.0);
}

TEST(Iterative, EndValueKeptByLaterFits) {
  Loop loop;
  // A target with less red than the display's white: red stays below its
  // end value (the finishing keeps a curve non-decreasing, which would lift
  // the end over higher inner levels).
  loop.kvd.RecomputeTargetsForWP(loop.white.X * 0.85, loop.white.Y, loop.white.Z, loop.tX.data(), loop.tY.data(),
                                 loop.tZ.data());
  std::vector<double> in(kN);
  // A straight line ending at 0.9 instead of 1, so the middle level holds 0.45.
  for (int k = 0; k < kN; ++k) in[k] = 0.9 * k / (kN - 1);
  loop.kvd.SetRAMDAC(0, in.data(), kN);
  std::vector<double> X, Y, Z;
  for (int s = 0; s < 3; ++s) {
    loop.Measure(X, Y, Z);
    loop.kvd.ComputeCorrectionStep(X.data(), Y.data(), Z.data(), loop.tX.data(), loop.tY.data(), loop.tZ.data(),
                                   loop.V.data(), kN, 0.3, 1.0);
    EXPECT_DOUBLE_EQ(loop.Curve(0)[kN - 1], 0.9) << s;
    EXPECT_DOUBLE_EQ(loop.Curve(1)[kN - 1], 1.0);
  }
}

TEST(Iterative, WhiteCorrectionAdaptsItsExponent) {
  Loop loop;
  // Below the threshold nothing changes.
  std::vector<double> before = loop.Curve(0);
  // The error is still returned when it is under the threshold; the curves and the remembered
  // factor stay untouched.
  const double dE = loop.kvd.CorrectWPInLoop(1, 1, 1, 1.1, 1, 0.9, 1e9);
  EXPECT_GT(dE, 0.0);
  EXPECT_EQ(loop.Curve(0), before);
  EXPECT_FALSE(loop.kvd.mLastWPFactorValid);
  // Red factors 1.02, then 0.97: an oscillation halves the exponent, the
  // next flip takes it to its floor of 0.2, where it stays.
  const double redTargets[] = {1.02 * 1.02, 0.97 * 0.97, 1.1, 0.9, 1.1};
  // The first call has no earlier factor to compare with and keeps 0.5. The second falls below 1
  // after one above it: 0.25. The third flips again, and 0.125 is raised to 0.2.
  const double exponents[] = {0.5, 0.25, 0.2, 0.2, 0.2};
  for (int i = 0; i < 5; ++i) {
    loop.kvd.CorrectWPInLoop(1, 1, 1, redTargets[i], 1, 1, 0.0);
    EXPECT_DOUBLE_EQ(loop.kvd.mWPExponent, exponents[i]) << i;
  }
  EXPECT_TRUE(loop.kvd.mEndValuesSet);
  EXPECT_DOUBLE_EQ(loop.kvd.mEndValue[1], 1.0);
  // The whole-curve correction scales red and blue by the square roots.
  Loop fresh;
  // Red: sqrt(0.81) = 0.9; blue: sqrt(0.64) = 0.8. A new Loop is needed because the calls above
  // have already moved the other one's curves.
  fresh.kvd.ComputeWPCorrection(1, 1, 1, 0.81, 1, 0.64);
  EXPECT_DOUBLE_EQ(fresh.Curve(0)[kN - 1], 0.9);
  EXPECT_DOUBLE_EQ(fresh.Curve(2)[kN - 1], 0.8);
  EXPECT_DOUBLE_EQ(fresh.Curve(1)[kN - 1], 1.0);
}

}  // namespace
