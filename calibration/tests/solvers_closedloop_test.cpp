// Closed loop on the virtual display: measure ramps, hand them to a solver,
// load its correction, measure the grey ramp again. The readings come from
// the display model, or from a virtual colorimeter through libVomerix.so.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "ColorConversions.h"
#include "SolverSupport.h"
#include "Solvers.h"
#include "VideoCardUtils.h"
#include "colorimeter_host.h"
#include "grey_figures.h"
#include "solvers_rig.h"

namespace {

// Tolerances of the corrected grey ramp: relative luminance against the
// target curve x^2.2, and chromaticity against the target white (6500 K)
// from a quarter of full drive up (below it the black level dominates).
constexpr double kLuminanceTolerance = 0.012;
constexpr double kChromaticityTolerance = 0.004;

struct Case {
  const char* name;
  std::function<std::unique_ptr<Gamma>()> make;
  std::function<void(Gamma&)> feed;
};

const Case kCases[] = {
    {"CCalGB", [] { return std::make_unique<CCalGB>(); },
     [](Gamma& g) {
       auto levels = rig::SolverLevels();
       auto r = rig::MeasureRamp(0, levels), gr = rig::MeasureRamp(1, levels), b = rig::MeasureRamp(2, levels),
            k = rig::MeasureRamp(3, levels);
       ASSERT_EQ(g.SetSamplesRGBG(16, r.data(), gr.data(), b.data(), k.data()), 0);
     }},
    {"CCalG", [] { return std::make_unique<CCalG>(); },
     [](Gamma& g) {
       auto k = rig::MeasureRamp(3, rig::EvenLevels(15));
       ASSERT_EQ(g.SetSamples(15, k.data()), 0);
     }},
    {"CCalRGB", [] { return std::make_unique<CCalRGB>(); },
     [](Gamma& g) {
       auto levels = rig::EvenLevels(15);
       auto r = rig::MeasureRamp(0, levels), gr = rig::MeasureRamp(1, levels), b = rig::MeasureRamp(2, levels);
       ASSERT_EQ(g.SetSamplesRGB(15, r.data(), gr.data(), b.data()), 0);
     }},
};

struct Outcome {
  double worstLuminance = 0, worstChroma = 0;
  std::vector<float> table[3];
};

// The solver's readings come from `solveWith` (the display model when it is
// empty); the corrected grey ramp is always judged by the display model.
Outcome RunLoop(const Case& c, int grayBalanced, const rig::Reader& solveWith = {}) {
  Outcome out;
  std::unique_ptr<Gamma> g = c.make();
  rig::SetReader(solveWith);
  rig::Prepare(*g);
  g->mGrayBalanced = grayBalanced;
  c.feed(*g);
  rig::SetReader({});
  EXPECT_TRUE(g->CanCreateCalibration());
  EXPECT_EQ(g->ApplyCorrection(1, 0), 0) << c.name;

  const xyYColor target = XYZ2xyY(g->GetTargetWhitePoint());
  const xyzColor black = rig::Measure(0, 0, 0), white = rig::Measure(255, 255, 255);
  for (int d = 17; d <= 255; d += 17) {
    const xyzColor m = rig::Measure(d, d, d);
    const double rel = (m.Y - black.Y) / (white.Y - black.Y);
    out.worstLuminance = std::fmax(out.worstLuminance, std::fabs(rel - std::pow(d / 255.0, 2.2)));
    if (d >= 64) {
      const xyYColor xy = XYZ2xyY(m);
      out.worstChroma = std::fmax(out.worstChroma, std::fmax(std::fabs(xy.x - target.x), std::fabs(xy.y - target.y)));
    }
  }
  for (int ch = 0; ch < 3; ++ch) out.table[ch] = rig::LoadedTable(ch);
  return out;
}

TEST(ClosedLoop, CorrectedGreyFollowsTheTargetInBothTableScales) {
  for (const Case& c : kCases) {
    Outcome eight = RunLoop(c, 1);
    Outcome sixteen = RunLoop(c, 6);
    for (const Outcome* o : {&eight, &sixteen}) {
      EXPECT_LT(o->worstLuminance, kLuminanceTolerance) << c.name;
      EXPECT_LT(o->worstChroma, kChromaticityTolerance) << c.name;
    }
    // The 16-bit table is the same correction on the finer scale.
    for (int ch = 0; ch < 3; ++ch)
      for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(sixteen.table[ch][i], eight.table[ch][i], 1.0 / 255 + 1e-6) << c.name << " " << ch << " " << i;
  }
}

TEST(ClosedLoop, GreyBalancedSolverFedByTheColorimeterLibrary) {
  rig::UseDisplay();  // before the first USB call, so the sensor finds the virtual bus
  sensor_test::LoadVomerix();  // the calibration library, then the colorimeter library
  ASSERT_TRUE(plugin::FindClass("CTavrelH"));
  colorimeter_host::Colorimeter sensor;
  ASSERT_EQ(sensor.Initialize(), 0);
  const Outcome viaSensor = RunLoop(kCases[0], 1, [&] { return sensor.Read(); });
  EXPECT_EQ(sensor.readings(), 6 + 4 * 16) << "primaries, black, white, mid grey and four ramps";
  EXPECT_LT(viaSensor.worstLuminance, kLuminanceTolerance);
  EXPECT_LT(viaSensor.worstChroma, kChromaticityTolerance);

  // The colorimeter reads the display's XYZ (its counts are rounded), so the
  // solver loads the table it loads from the model's readings, to one step.
  const Outcome viaModel = RunLoop(kCases[0], 1);
  for (int ch = 0; ch < 3; ++ch)
    for (int i = 0; i < 256; ++i)
      EXPECT_NEAR(viaSensor.table[ch][i], viaModel.table[ch][i], 1.0 / 255 + 1e-6) << ch << " " << i;
}

TEST(ClosedLoop, GreyBalancedTableRules) {
  // The table is on the scale it is loaded with: 0..255, or 0..65535 in
  // the 16-bit mode.
  for (int grayBalanced : {1, 5}) {
    CCalGB g;
    rig::Prepare(g);
    g.mGrayBalanced = grayBalanced;
    kCases[0].feed(g);
    GammaTable t{};
    ASSERT_EQ(g.GetCorrection(&t, 0, 0), 0);
    const int top = grayBalanced == 5 ? 65535 : 255;
    ASSERT_EQ(t.count, 256);
    uint64_t greenSum = 0;
    int highest = 0;
    for (int i = 0; i < 256; ++i) greenSum += t.entries[i].green;
    for (uint16_t GammaEntry::*ch : {&GammaEntry::red, &GammaEntry::green, &GammaEntry::blue}) {
      const int e15 = t.entries[15].*ch;
      for (int i = 0; i < 15; ++i) EXPECT_EQ(t.entries[i].*ch, static_cast<int>(i * e15 / 15.0 + 0.5)) << i;
      for (int i = 0; i < 256; ++i) EXPECT_LE(t.entries[i].*ch, top);
      highest = std::max(highest, int{t.entries[255].*ch});
      for (int i = 1; i < 256; ++i) EXPECT_GE(t.entries[i].*ch, t.entries[i - 1].*ch);
    }
    EXPECT_EQ(highest, top);  // the leading channel ends at full drive
    const uint64_t quarter = (top + 1) / 4;
    EXPECT_GE(greenSum / 256, quarter);
    EXPECT_LE(greenSum / 256, 3 * quarter);
    // The correction curves hold the table on 0..1, the response curves 17 points.
    EXPECT_EQ(g.uncRed->GetNumberOfPoints(), 17);
    EXPECT_DOUBLE_EQ(g.mGreenCorrection->GetY(128), t.entries[128].green / static_cast<double>(top));
  }
}

// One grey-balanced correction of the selected display to 6500 K and the
// gamma, then its grey ramp at the drives, judged.
grey_figures::Figures GreyBalancedCorrection(int grayBalanced, double gamma, const std::vector<int>& drives,
                                             GammaTable* table = nullptr) {
  CCalGB g;
  rig::Prepare(g);
  g.mGrayBalanced = grayBalanced;
  g.SetTargetGammaExt(gamma);
  kCases[0].feed(g);
  EXPECT_EQ(g.ApplyCorrection(1, 0), 0);
  if (table) {
    EXPECT_EQ(g.GetCorrection(table, 0, 0), 0);
  }
  std::vector<xyzColor> grey;
  for (int d : drives) grey.push_back(rig::Measure(d, d, d));
  return grey_figures::Judge(grey, drives, g.GetTargetWhitePoint(), gamma);
}

TEST(GreyBalancedTone, CorrectedGreyFitsTheTargetGamma) {
  // Truncated table values and shares drawn as chords between the measured
  // levels each drove the greys low: the ramp fitted about 0.055 above the
  // target and lay below its L* everywhere.
  const std::vector<int> drives = grey_figures::RampDrives(17);
  for (uint32_t display : {1u, 2u, 3u}) {
    rig::OnDisplay on(display);
    for (double gamma : {2.2, 1.8})
      for (int grayBalanced : {1, 6}) {
        const grey_figures::Figures f = GreyBalancedCorrection(grayBalanced, gamma, drives);
        EXPECT_NEAR(f.gamma, gamma, 0.03) << "display " << display << " mode " << grayBalanced;
        if (gamma == 2.2) {
          EXPECT_LT(f.lightnessMean, 0.2) << "display " << display << " mode " << grayBalanced;
        }
      }
  }
}

TEST(GreyBalancedTone, SixteenBitTableIsFinerAndMoreNeutralNearBlack) {
  rig::OnDisplay oled(2);
  // Near black, where one 8-bit step moves a channel most.
  const std::vector<int> drives = {0, 16, 20, 24, 28, 32, 40, 48, 255};
  GammaTable eight{}, sixteen{};
  const grey_figures::Figures e = GreyBalancedCorrection(1, 2.2, drives, &eight);
  const grey_figures::Figures s = GreyBalancedCorrection(6, 2.2, drives, &sixteen);
  for (uint16_t GammaEntry::*ch : {&GammaEntry::red, &GammaEntry::green, &GammaEntry::blue}) {
    int offGrid = 0, repeats8 = 0;
    for (int i = 1; i < 256; ++i) {
      EXPECT_GT(sixteen.entries[i].*ch, sixteen.entries[i - 1].*ch) << i;  // 256 distinct values
      repeats8 += eight.entries[i].*ch == eight.entries[i - 1].*ch;
      offGrid += sixteen.entries[i].*ch % 257 != 0;
    }
    EXPECT_GT(repeats8, 0) << "the 8-bit table repeats values near black";
    EXPECT_GT(offGrid, 200) << "the 16-bit values are not the 8-bit ones scaled";
  }
  // The white (the last level) is measured alike in both.
  double mean8 = 0, mean16 = 0;
  const size_t levels = e.neutral.size() - 1;
  for (size_t i = 0; i < levels; ++i) {
    mean8 += e.neutral[i] / levels;
    mean16 += s.neutral[i] / levels;
  }
  EXPECT_LT(mean16, 0.75 * mean8);
  EXPECT_LT(s.neutralMax, e.neutralMax);
}

}  // namespace
