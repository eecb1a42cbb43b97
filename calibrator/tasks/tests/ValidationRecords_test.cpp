// The records of a check-calibration evaluation as they are made.
#include <gtest/gtest.h>

#include "tasks/ValidationMetrics.h"
#include "tasks/ValidationPatch.h"

namespace {

// Each grey case has all three values alike. The others break one pair at a time: 128,128,127
// differs only in blue, while 255,0,255 and 1,2,1 have red equal to blue, so a test of that pair
// alone would wrongly call them grey.
TEST(ValidationPatch, GreyWhenTheThreeValuesAreEqual) {
  struct Case {
    int64_t r, g, b;
    bool grey;
  };
  for (const Case& c : {Case{128, 128, 128, true}, Case{128, 128, 127, false}, Case{0, 0, 0, true},
                        Case{255, 0, 255, false}, Case{1, 2, 1, false}}) {
    const ValidationPatch p(c.r, c.g, c.b);
    EXPECT_EQ(p.IsGray, c.grey) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(p.Red, c.r);
    EXPECT_EQ(p.Green, c.g);
    EXPECT_EQ(p.Blue, c.b);
    EXPECT_EQ(p.PatchName, "");
    // The constructor takes only the three device values, so everything measured or computed later
    // has to begin at exactly 0.
    for (double v : {p.RefL, p.Refa, p.Refb, p.MeasX, p.MeasY, p.MeasZ, p.MeasL, p.Measa, p.Measb, p.DeltaE00})
      EXPECT_EQ(v, 0);
  }
}

TEST(ValidationMetrics, StartsAtZeroAndFalse) {
  const ValidationMetrics m;
  // The elements of a braced list must share one type, so integer fields such as PatchCount are
  // checked separately below.
  for (double v : {m.DEavg, m.DEavgGB, m.DEstdev, m.DEmaxGB, m.DEmaxN, m.DEmaxPrims, m.WPdeltaE, m.WPdeltaA,
                   m.WPdeltaB, m.WPlumTarget, m.WPlumMeasured, m.WPlumDiffPct, m.ContrastRatio, m.BlackLumMeasured,
                   m.MeasuredGamma, m.TargetGamma, m.ProfileVolumesRGB, m.ProfileVolumeAdobeRGB, m.ProfileVolumeP3,
                   m.TargetX, m.MeasuredX, m.MeasuredBlueY})
    EXPECT_EQ(v, 0);
  EXPECT_FALSE(m.Passed);
  EXPECT_FALSE(m.WhiteLumIsNative);
  EXPECT_EQ(m.PatchCount, 0);
  EXPECT_EQ(m.TargetKelvin, 0);
  EXPECT_EQ(m.DisplayName, "");
  EXPECT_EQ(m.CalibrationMode, "");
  EXPECT_EQ(m.ToneCurveR, "");
}

}  // namespace
