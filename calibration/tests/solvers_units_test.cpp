// The solvers' and the calibration object's numeric rules and the faults
// they guard against.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "CCalKVD.h"
#include "ColorConversions.h"
#include "SolverSupport.h"
#include "Solvers.h"
#include "VideoCardUtils.h"
#include "solvers_rig.h"

namespace {

// A grey-balanced solver fed with the virtual display's 16-level ramps.
void FeedGB(CCalGB& g) {
  // Prepare comes first: it resets the loaded table, so the ramps below show the uncorrected
  // display.
  rig::Prepare(g);
  auto levels = rig::SolverLevels();
  auto r = rig::MeasureRamp(0, levels), gr = rig::MeasureRamp(1, levels), b = rig::MeasureRamp(2, levels),
       k = rig::MeasureRamp(3, levels);
  ASSERT_EQ(g.SetSamplesRGBG(16, r.data(), gr.data(), b.data(), k.data()), 0);
}

// Looks at what is loaded in the display, not at what a solver holds, so it tells whether a
// correction really arrived there. The tolerance covers float rounding.
bool TableIsIdentity() {
  for (int ch = 0; ch < 3; ++ch) {
    auto t = rig::LoadedTable(ch);
    for (int i = 0; i < 256; ++i)
      if (std::fabs(t[i] - i / 255.0f) > 1e-6f) return false;
  }
  return true;
}

// With scales set, the channel with the largest one leads. The others are first brought to its
// proportion, 255 * 180 / 200 = 229.5, so 230, and 255 * 150 / 200 = 191.25, so 191; then the
// whole table is multiplied by 200 / 255. The rounding happens twice, which is why the expected
// values are written as products and not simply as the scales.
TEST(GreyBalanced, WhitePointScaleMode) {
  struct Case {
    int scale[3];
    int top[3];  // entry 255 of red, green, blue
  };
  const Case cases[] = {
      {{250, 255, 240}, {250, 255, 240}},  // J green; 255/255 leaves the curves as they are
      {{200, 180, 150},
       {static_cast<int>(255 * 200 / 255.0 + 0.5), static_cast<int>(230 * 200 / 255.0 + 0.5),
        static_cast<int>(191 * 200 / 255.0 + 0.5)}},  // J red, Mmax 230, Nmax 191, then x 200/255
      // A tie goes to green: Mmax = 245, then everything x 250/255.
      {{240, 250, 250}, {static_cast<int>(245 * 250 / 255.0 + 0.5), 250, 250}},
  };
  for (const Case& c : cases) {
    CCalGB g;
    FeedGB(g);
    g.mWhitePointScaleRed = c.scale[0];
    g.mWhitePointScaleGrn = c.scale[1];
    g.mWhitePointScaleBlu = c.scale[2];
    GammaTable t{};
    ASSERT_EQ(g.GetCorrection(&t, 0, 0), 0);
    EXPECT_EQ(t.entries[255].red, c.top[0]) << c.scale[0];
    EXPECT_EQ(t.entries[255].green, c.top[1]) << c.scale[1];
    EXPECT_EQ(t.entries[255].blue, c.top[2]) << c.scale[2];
  }
}

TEST(GreyBalanced, MeanChecksKeepTheTable) {
  {
    CCalGB g;
    FeedGB(g);
    // Scales of 60 hold each entry to about 60, so the mean stays under a quarter of the 8-bit
    // scale, 64, and the table is judged too dark.
    g.mWhitePointScaleRed = g.mWhitePointScaleGrn = g.mWhitePointScaleBlu = 60;
    GammaTable t{};
    EXPECT_EQ(g.GetCorrection(&t, 0, 0), -2);
    // The status reports the failed check, yet the table is complete; a caller has to look at the
    // status, not at the entries.
    EXPECT_EQ(t.count, 256);
    EXPECT_GT(t.entries[255].green, 0);
    rig::ResetTables();
    // ApplyCorrection does look at it and leaves the display alone. The reset above is needed for
    // this to show.
    EXPECT_EQ(g.ApplyCorrection(0, 0), -2);
    EXPECT_TRUE(TableIsIdentity());
  }
  {
    CCalGB g;
    FeedGB(g);
    // A target of x^0.3 on a display of gamma 2.4 asks for drives near x^0.125, high almost
    // everywhere, so the mean fails at its upper limit this time.
    g.SetTargetGammaExt(0.3);
    GammaTable t{};
    EXPECT_EQ(g.GetCorrection(&t, 0, 0), -3);
    EXPECT_EQ(t.entries[255].red + t.entries[255].green + t.entries[255].blue > 0, true);
  }
}

TEST(GreyBalanced, SixteenBitModeLoads) {
  // The applications ask for 16-bit tables: the grey-balanced table is on
  // the 16-bit scale then, and the loader takes it.
  CCalGB g;
  FeedGB(g);
  g.mGrayBalanced = 6;
  GammaTable t{};
  ASSERT_EQ(g.GetCorrection(&t, 0, 0), 0);
  // 0xC000 is 49152, far beyond anything an 8-bit table could hold, so the check proves the scale.
  EXPECT_GE(std::max({t.entries[255].red, t.entries[255].green, t.entries[255].blue}), 0xC000);
  rig::ResetTables();
  EXPECT_EQ(g.ApplyCorrection(0, 0), 0);
  EXPECT_FALSE(TableIsIdentity());
}

TEST(Faults, SampleCountsOutsideTheRampsAreRefused) {
  // Seventy samples are fewer than the count of 100 tried below, so the refusal has to come before
  // the samples are read.
  std::vector<xyzColor> big(70, xyzColor{1, 1, 1});
  CCalGB gb;
  CCalG g;
  CCalRGB rgb;
  // 64 is the first count too many: entry 0 of a ramp is taken by the black, which leaves 63
  // places.
  for (int num : {64, 100, -1}) {
    EXPECT_EQ(gb.SetSamplesRGBG(num, big.data(), big.data(), big.data(), big.data()), kBadSampleCount);
    EXPECT_EQ(gb.SetSamplesG(num, big.data()), kBadSampleCount);
    EXPECT_EQ(gb.SetCorrectedRGB(num, big.data(), big.data(), big.data()), kBadSampleCount);
    EXPECT_EQ(g.SetSamples(num, big.data()), kBadSampleCount);
    EXPECT_EQ(g.SetSamplesRGB(num, big.data(), big.data(), big.data()), kBadSampleCount);
    EXPECT_EQ(rgb.SetSamplesRGB(num, big.data(), big.data(), big.data()), kBadSampleCount);
    EXPECT_EQ(rgb.SetCorrectedRGB(num, big.data(), big.data(), big.data()), kBadSampleCount);
    EXPECT_EQ(g.SetCorrected(num, big.data()), kBadSampleCount);
  }
  // A count within range does not help when there is no data behind it.
  EXPECT_EQ(g.SetSamples(3, nullptr), kBadSampleCount);
  // The refusals must not leave a count behind, or later calls would work on a ramp that was never
  // stored.
  for (Gamma* o : {static_cast<Gamma*>(&gb), static_cast<Gamma*>(&g), static_cast<Gamma*>(&rgb)})
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(o->mUncRampCount[c], 0);
      EXPECT_EQ(o->mCorRampCount[c], 0);
    }
  // 63 samples fill a ramp exactly; the getter copies them and no more.
  ASSERT_EQ(g.SetSamples(63, big.data()), 0);
  // One place more than the samples, filled with a marker. Entry 62 is the last sample and entry
  // 63 must keep its -5, which also shows that the black is not copied out.
  std::vector<xyzColor> out(64, xyzColor{-5, -5, -5});
  int count = 0, time = 0;
  g.GetUncorrectedRampWhi(&count, &time, out.data());
  EXPECT_EQ(count, 63);
  EXPECT_EQ(out[62].Y, 1.0);
  EXPECT_EQ(out[63].Y, -5.0);
  // The grey-balanced table needs exactly 16 levels per ramp.
  rig::Prepare(gb);
  // Ten levels are a valid ramp to store; it is the building of the table that insists on 16.
  ASSERT_EQ(gb.SetSamplesRGBG(10, big.data(), big.data(), big.data(), big.data()), 0);
  GammaTable t{};
  // Seven is a marker: a refused call must not touch the caller's table.
  t.count = 7;
  EXPECT_EQ(gb.GetCorrection(&t, 0, 0), kBadSampleCount);
  EXPECT_EQ(t.count, 7);
}

// Each case stores samples the setters accept but that cannot give a correction. The fault shows
// up in the arithmetic, as a value that is not finite, and has to stop the load.
TEST(Faults, DegenerateMeasurementsLoadNothing) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Gamma>()> make;
    std::function<void(Gamma&)> spoil;
  };
  const Case cases[] = {
      {"coplanar primaries", [] { return std::make_unique<CCalGB>(); },
       [](Gamma& g) {
         FeedGB(static_cast<CCalGB&>(g));
         // Blue as the sum of red and green lies in their plane, so the matrix of the primaries
         // has no inverse.
         g.mUncorrectedBlue = xyzColor{g.mUncorrectedRed.X + g.mUncorrectedGreen.X,
                                       g.mUncorrectedRed.Y + g.mUncorrectedGreen.Y,
                                       g.mUncorrectedRed.Z + g.mUncorrectedGreen.Z};
       }},
      {"white equal to black", [] { return std::make_unique<CCalG>(); },
       [](Gamma& g) {
         rig::Prepare(g);
         // Each level reads as black, so the ramp has no span to be normalised by.
         std::vector<xyzColor> flat(15, g.mUncorrectedBlack);
         ASSERT_EQ(g.SetSamples(15, flat.data()), 0);
       }},
      {"flat channel ramp", [] { return std::make_unique<CCalRGB>(); },
       [](Gamma& g) {
         rig::Prepare(g);
         auto levels = rig::EvenLevels(15);
         auto r = rig::MeasureRamp(0, levels), gr = rig::MeasureRamp(1, levels);
         // Red and green are real ramps here; one flat channel is enough to refuse the whole
         // table.
         std::vector<xyzColor> b(15, g.mUncorrectedBlack);
         ASSERT_EQ(g.SetSamplesRGB(15, r.data(), gr.data(), b.data()), 0);
       }},
  };
  for (const Case& c : cases) {
    auto g = c.make();
    c.spoil(*g);
    // Reset after the spoiling, so that the identity found at the end is the one set here and any
    // load would show.
    rig::ResetTables();
    const int16_t s = g->ApplyCorrection(0, 0);
    EXPECT_NE(s, 0) << c.what;
    EXPECT_TRUE(s == kNonFiniteResult) << c.what << " " << s;
    EXPECT_TRUE(TableIsIdentity()) << c.what;
  }
}

TEST(WhitePoint, Scales) {
  CCalG g;
  rig::Prepare(g);
  rgbColor s{0, 0, 0};
  // Scales are on 0..255: 200 / 255 = 0.7843 and 180 / 255 = 0.7059.
  g.mWhitePointScaleRed = 255, g.mWhitePointScaleGrn = 200, g.mWhitePointScaleBlu = 180;
  EXPECT_EQ(g.CalcWhitepointScale(&s, 0, 1), 0);
  EXPECT_NEAR(s.G, 0.7843, 5e-5);
  EXPECT_NEAR(s.B, 0.7059, 5e-5);
  // A negative scale is refused with a status of its own instead of being clamped.
  g.mWhitePointScaleRed = -1;
  EXPECT_EQ(g.CalcWhitepointScale(&s, 0, 1), -111);
  std::vector<xyzColor> k = rig::MeasureRamp(3, rig::EvenLevels(15));
  ASSERT_EQ(g.SetSamples(15, k.data()), 0);
  // A white 20 % brighter than the display's own cannot be reached by lowering channels, hence the
  // refusal.
  g.mUserWhiteLuminance = g.mUncorrectedWhite.Y * 1.2;
  EXPECT_EQ(g.CalcWhitepointScaleWP(&s, 1), -444);
  EXPECT_EQ(s.R, 1.0);
  g.SetTargetWhitePoint(static_cast<int16_t>(-1));
  // Cleared first, so the sum of 3 shows that all three channels were written as 1: without a
  // target white there is nothing to scale.
  s = rgbColor{0, 0, 0};
  EXPECT_EQ(g.CalcWhitepointScale(&s, 0, 0), 0);
  EXPECT_EQ(s.R + s.G + s.B, 3.0);

  // A mid grey at 21.8 % of white gives gamma 2.21; a target whose display
  // RGB is (1, 0.9, 0.8) then the scale (1, 0.9534, 0.9040).
  ASSERT_EQ(g.InitRGB2XYZ(&g.mUncorrectedRed, &g.mUncorrectedGreen, &g.mUncorrectedBlue, &g.mUncorrectedWhite), 0);
  g.SetTargetWhitePoint(RGB2XYZ(rgbColor{1, 0.9, 0.8}));
  // ln 0.218 / ln(128 / 255) is about 2.21. The scales are drives, so the linear shares are taken
  // to 1 / 2.21: 0.9 becomes 0.9534 and 0.8 becomes 0.9040.
  g.mUncorrectedGray.Y = 0.218 * g.mUncorrectedWhite.Y;
  ASSERT_EQ(g.CalcWhitepointScaleWP(&s, 0), 0);
  EXPECT_NEAR(s.R, 1.0, 1e-9);
  EXPECT_NEAR(s.G, 0.9534, 5e-4);
  EXPECT_NEAR(s.B, 0.9040, 5e-4);
  // A mid grey as bright as the white leaves no gamma.
  g.mUncorrectedGray = g.mUncorrectedWhite;
  // The logarithm of a ratio of 1 is 0, so the gamma is 0 and its reciprocal is not finite.
  EXPECT_EQ(g.CalcWhitepointScaleWP(&s, 0), kNonFiniteResult);
}

TEST(WhitePoint, NearestGreyAndAdjust) {
  CCalG g;
  const double ys[] = {0.5, 10, 50, 100, 150};
  // The ramp and its count are written directly, which gives round luminances without a
  // measurement.
  for (int i = 0; i < 5; ++i) g.mGraRaw[i] = xyzColor{0, ys[i], 0};
  g.mUncRampCount[kRampGray] = 5;
  // 120 is nearer to 100 than to 150; 125 lies exactly between them and goes to the brighter one;
  // 1.0 is below 10 by more than it is above 0.5.
  for (auto [lum, want] : {std::pair{120.0, 100.0}, {125.0, 150.0}, {1.0, 0.5}}) {
    xyzColor w{0, -1, 0};
    g.GetUncalW(lum, &w);
    EXPECT_EQ(w.Y, want) << lum;
  }
  rgbColor v{0.8, 0.6, 0.4};
  // The three values are moved by one common amount until their mean is 0.5, about 0.1 down here
  // to 0.7, 0.5 and 0.3. On 8 bits that is 179, 128 and 77, mean 128. The difference between red
  // and blue survives, which scaling would not allow.
  AdjustRGB(&v, 0.5);
  const int mean = (static_cast<int>(v.R * 255 + 0.5) + static_cast<int>(v.G * 255 + 0.5) +
                    static_cast<int>(v.B * 255 + 0.5)) / 3;
  EXPECT_LT(std::abs(mean - 128), 2);
  EXPECT_NEAR(v.R - v.B, 0.4, 1e-9);
}

TEST(Tables, WhitePointOnlyAndLinear) {
  CCalG g;
  rig::Prepare(g);
  // No target gamma and no target white leave nothing to correct, so the table must be a straight
  // line on either scale.
  g.SetTargetGamma(0.0);
  g.SetTargetWhitePoint(static_cast<int16_t>(-1));
  std::vector<xyzColor> k = rig::MeasureRamp(3, rig::EvenLevels(15));
  ASSERT_EQ(g.SetSamples(15, k.data()), 0);
  for (int gb : {1, 5}) {
    g.mGrayBalanced = gb;
    GammaTable t{};
    ASSERT_EQ(g.GetCorrection(&t, 0, 0), 0);
    // 257 stretches 255 to exactly 65535.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t.entries[i].green, gb == 5 ? i * 257 : i);
  }
  g.mGrayBalanced = 1;
  struct Scale {
    int green;
    int32_t status;
  };
  for (Scale c : {Scale{127, -2}, Scale{129, 0}}) {
    // A straight green line has a mean of about half its top: 127 gives about 63.5 and 129 about
    // 64.5, on either side of the limit of 64.
    g.mWhitePointScaleRed = 255, g.mWhitePointScaleGrn = c.green, g.mWhitePointScaleBlu = 255;
    GammaTable t{};
    EXPECT_EQ(g.GetCorrectionWP(&t, 0, 1), c.status) << c.green;
  }
  rig::ResetTables();
  // Works with the green scale of 129 left by the last round of the loop.
  EXPECT_EQ(g.ApplyCorrectionWP(0, 1), 0);
  EXPECT_NEAR(rig::LoadedTable(1)[255], 129 / 255.0f, 1e-6);
  for (int gb : {1, 6}) {
    g.mGrayBalanced = gb;
    // The three channels of a linear table are equal, so the channel order must make no
    // difference.
    g.mIsGBRGammaOrderDisplay = 1;
    ASSERT_EQ(g.SetLinear(), 0);
    EXPECT_TRUE(TableIsIdentity());
  }
  // The switch off: nothing built, nothing loaded.
  g.GammaOff();
  // This scale would give an error if anything were computed; a status of 0 proves that the switch
  // is asked first.
  g.mWhitePointScaleRed = -1;
  EXPECT_EQ(g.ApplyCorrection(1, 0), 0);
  EXPECT_TRUE(TableIsIdentity());
  // The iterative solver keeps the base answer: no table from this path.
  CCalKVD kvd;
  // Switched on, because with the switch off the answer would be 0 for another reason.
  kvd.GammaOn();
  EXPECT_EQ(kvd.ApplyCorrection(0, 0), 1);
  double pts[4];
  // The int64_t arguments select the overload that samples a curve, not the one that fills a
  // GammaTable.
  EXPECT_FALSE(kvd.GetCorrection(int64_t{0}, int64_t{4}, pts));
}

TEST(Tables, CorrectionCurvesTakeTheTablesOwnScale) {
  CCalG g;
  rig::Prepare(g);
  std::vector<xyzColor> k = rig::MeasureRamp(3, rig::EvenLevels(15));
  ASSERT_EQ(g.SetSamples(15, k.data()), 0);
  g.mGrayBalanced = 6;
  GammaTable t{};
  t.count = 256;
  // An 8-bit table handed over while the mode asks for 16 bits. The curves must be divided by the
  // table's own top: green ends at 255 / 2 = 127, so 127 / 255; dividing by 65535 would flatten it
  // to almost nothing.
  for (int i = 0; i < 256; ++i) t.entries[i] = GammaEntry{0, uint16_t(i), uint16_t(i / 2), uint16_t(i)};
  ASSERT_EQ(g.CalcCorrection(&t, 0), 0);
  EXPECT_DOUBLE_EQ(g.mGreenCorrection->GetY(255), 127 / 255.0f);
  double pts[3];
  ASSERT_TRUE(g.GetCorrection(int64_t{2}, int64_t{3}, pts));
  EXPECT_EQ(pts[0], 0.0);
  // Channels are 0..2, so 3 is refused.
  EXPECT_FALSE(g.GetCorrection(int64_t{3}, int64_t{3}, pts));
}

TEST(Curves, CorrectedAndGammaFits) {
  CCalG g;
  rig::Prepare(g);
  g.SetCorrectedPhosphors(g.mUncorrectedRed, g.mUncorrectedGreen, g.mUncorrectedBlue);
  g.SetCorrectedBlack(xyzColor{0, 0, 0});
  g.SetCorrectedWhite(g.mUncorrectedWhite);
  // A post-calibration grey ramp whose linear channels rise exactly as x^2.2.
  ASSERT_EQ(g.InitRGB2XYZ(&g.mCorrectedRed, &g.mCorrectedGreen, &g.mCorrectedBlue, &g.mCorrectedWhite), 0);
  std::vector<xyzColor> ramp;
  for (int i = 1; i <= 16; ++i) {
    double v = std::pow(i / 16.0, 2.2);
    ramp.push_back(RGB2XYZ(rgbColor{v, v, v}));
  }
  ASSERT_EQ(g.SetCorrected(16, ramp.data()), 0);
  // Sixteen samples and the black in entry 0 make 17; a grey ramp leaves the channel counts at 0.
  EXPECT_EQ(g.mCorRampCount[kRampGray], 17);
  EXPECT_EQ(g.mCorRampCount[kRampRed], 0);
  ASSERT_EQ(g.mRedCorrected->GetNumberOfPoints(), 256);
  EXPECT_EQ(g.mRedCorrected->GetY(0), 0.0);
  EXPECT_EQ(g.mRedCorrected->GetY(255), 1.0);
  for (int j = 0; j < 256; j += 15) EXPECT_NEAR(g.mBlueCorrected->GetY(j), std::pow(j / 255.0, 2.2), 0.01) << j;
  double gamma = 0, fit = 0;
  EXPECT_EQ(g.GammaCalibrated(&gamma, &fit), 0);
  EXPECT_NEAR(gamma, 2.2, 0.01);
  // Too short a ramp for the quartic: refused, the curves stay.
  EXPECT_EQ(g.SetCorrected(3, ramp.data()), kBadSampleCount);
  EXPECT_EQ(g.mRedCorrected->GetNumberOfPoints(), 256);
  // Pure gamma curves from a mid grey whose display RGB is 0.25.
  ASSERT_EQ(g.InitRGB2XYZ(&g.mUncorrectedRed, &g.mUncorrectedGreen, &g.mUncorrectedBlue, &g.mUncorrectedWhite), 0);
  g.mUncorrectedGray = RGB2XYZ(rgbColor{0.25, 0.25, 0.25});
  // Half drive giving 0.25 means a gamma of ln 0.25 / ln 0.5 = 2, so each of the 11 points is the
  // square of its position.
  ASSERT_EQ(g.CalcUncalibratedFromGray(), 0);
  double pts[11];
  ASSERT_TRUE(g.GetUncalibrated(int64_t{1}, int64_t{11}, pts));
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(pts[i], (i / 10.0) * (i / 10.0), 1e-9);
}

TEST(Targets, GammaCurvesAndGrey) {
  CCalG g;
  rig::Prepare(g);
  g.SetTargetGammaExt(1.8);
  // With 64 points, point 20 stands at 20 / 63 and not at 20 / 64.
  ASSERT_EQ(g.mRedTarget->GetNumberOfPoints(), 64);
  EXPECT_NEAR(g.mGreenTarget->GetY(20), std::pow(20 / 63.0, 1.8), 1e-12);
  xyzColor grey;
  EXPECT_EQ(g.GetTargetGray(&grey), 1);
  EXPECT_EQ(grey.Y, 1.0);
  double values[3] = {0, 0.7, 1};
  // Three values stand at 0, 0.5 and 1, so the curve evaluated at 0.5 must return the middle one.
  g.SetTarget(0, 3, values);
  double pts[3];
  ASSERT_TRUE(g.GetTarget(0, 3, pts));
  EXPECT_DOUBLE_EQ(pts[1], 0.7);
  EXPECT_DOUBLE_EQ(g.EvaluateTargetCurve(0.5), 0.7);
  // A gamma of 0 takes the target curves away: evaluation returns its input and there is nothing
  // left to sample.
  g.SetTargetGammaExt(0.0);
  EXPECT_EQ(g.EvaluateTargetCurve(0.3), 0.3);
  EXPECT_FALSE(g.GetTarget(0, 3, pts));
}

TEST(Solvers, SampleStorageAndResponse) {
  CCalRGB rgb;
  EXPECT_EQ(rgb.GetCalType(), 3);
  EXPECT_EQ(rgb.GetMonitorType(), 0);
  EXPECT_EQ(CCalG().GetMonitorType(), -1);
  rgb.mUncorrectedBlack = xyzColor{0.1, 0.1, 0.1};
  rgb.mUncorrectedWhite = xyzColor{9, 9, 9};
  std::vector<xyzColor> r(16, xyzColor{1, 2, 3}), g(16, xyzColor{4, 5, 6}), b(16, xyzColor{7, 8, 9});
  ASSERT_EQ(rgb.SetSamplesRGB(16, r.data(), g.data(), b.data()), 0);
  EXPECT_EQ(rgb.mUncRampCount[kRampGray], 17);
  // The grey ramp is made up from the channels: 2 + 5 + 8 = 15. The ends are not sums; entry 0
  // holds the measured black and the top entry the measured white.
  EXPECT_EQ(rgb.mGraRaw[5].Y, 15.0);
  EXPECT_EQ(rgb.mGraRaw[16].Y, 9.0);
  EXPECT_EQ(rgb.mGraRaw[0].Y, 0.1);
  ASSERT_EQ(rgb.SetSamplesRGB(1, r.data(), g.data(), b.data()), 0);
  // With one level, entry 1 is the top and therefore the white, 9, not the sum of 15.
  EXPECT_EQ(rgb.mGraRaw[1].Y, 9.0);
  // This solver answers a corrected grey ramp with success but stores nothing, as the count shows.
  EXPECT_EQ(rgb.SetCorrected(5, r.data()), 0);
  EXPECT_EQ(rgb.mCorRampCount[kRampGray], 0);

  CCalG grey;
  rig::Prepare(grey);
  auto k = rig::MeasureRamp(3, rig::SolverLevels());
  ASSERT_EQ(grey.SetSamples(16, k.data()), 0);
  EXPECT_TRUE(grey.CanCreateCalibration());
  // CalcSamples turns the XYZ samples into channel values, so the conversion matrix must be ready
  // before it.
  ASSERT_EQ(grey.InitRGB2XYZ(&grey.mUncorrectedRed, &grey.mUncorrectedGreen, &grey.mUncorrectedBlue,
                             &grey.mUncorrectedWhite), 0);
  ASSERT_EQ(grey.CalcSamples(nullptr), 0);
  // Sixteen levels and the black.
  for (CSpline* c : {grey.uncRed, grey.uncGra, grey.invUncBlu}) ASSERT_EQ(c->GetNumberOfPoints(), 17);
  EXPECT_EQ(grey.uncRed->GetY(0), 0.0);
  EXPECT_EQ(grey.uncRed->GetY(16), 1.0);
  // An inverse curve is the same set of points with its axes exchanged.
  EXPECT_DOUBLE_EQ(grey.invUncGrn->GetX(7), grey.uncGrn->GetY(7));
  EXPECT_DOUBLE_EQ(grey.uncGra->GetX(4), 4 / 16.0);
}

// With no level measured the top of a synthetic grey ramp is entry 0, and it
// holds the white, as it does for any other count.
TEST(Solvers, SyntheticGreyTopIsTheWhiteForNoLevels) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Gamma>()> make;
    std::function<xyzColor(Gamma&)> storeNone;  // stores a ramp of no level, gives its grey entry 0
  };
  // Null pointers are allowed with a count of 0, because no sample is read.
  const auto measured = [](Gamma& g) {
    g.SetSamplesRGB(0, nullptr, nullptr, nullptr);
    return g.mGraRaw[0];
  };
  const auto corrected = [](Gamma& g) {
    g.SetCorrectedRGB(0, nullptr, nullptr, nullptr);
    return g.mCorRampWhi[0];
  };
  const std::vector<Case> cases = {
      {"per-channel measured", [] { return std::make_unique<CCalRGB>(); }, measured},
      {"per-channel corrected", [] { return std::make_unique<CCalRGB>(); }, corrected},
      {"grey-balanced corrected", [] { return std::make_unique<CCalGB>(); }, corrected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = c.make();
    // Black and white differ, so entry 0 tells which was written last. The measured and the
    // corrected pair are both set, letting one body serve all cases.
    g->mUncorrectedBlack = g->mCorrectedBlack = xyzColor{0.1, 0.1, 0.1};
    g->mUncorrectedWhite = g->mCorrectedWhite = xyzColor{9, 9, 9};
    EXPECT_EQ(c.storeNone(*g).Y, 9.0);
  }
}

}  // namespace
