// Handing samples to the calibration object and loading its correction: the
// sample block, the CRT's ideal ramp, refused corrections, the cast to the
// grey solver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "colour/conversions.h"
#include "engine_env.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"

namespace {

using engine_test::EngineTest;
using XYZ = plugins::XYZColor;

XYZ D65(double luminance) {
  const ::XYZColor c = ColorSpaces::xyY2XYZ({0.3127, 0.3290, luminance});
  return {c.X, c.Y, c.Z};
}

// A task with the readings of a gamma-2.2 display of 160 cd/m²: ramp of
// mSamplesToTake + 1 steps at the engine's drive levels.
void Measured(CoreSample& task, int64_t samples) {
  task.mSamplesToTake = samples;
  const double n = static_cast<double>(samples);
  for (int64_t i = 0; i <= samples; ++i) {
    const int level = static_cast<int>(std::trunc(i * 256 / (n + 1) + std::trunc(255 - n * 256 / (n + 1))));
    task.mGraPatches[size_t(i)] = fw::RGB(uint8_t(level), uint8_t(level), uint8_t(level));
    task.mGraSamples[size_t(i)] = D65(160 * std::pow(level / 255.0, 2.2) + 0.25);
  }
  task.mWhitePoint = task.mGraSamples[size_t(samples)];
  task.mBlackPoint = D65(0.25);
  task.mGrayPoint = D65(35);
  task.mRedPhosphor = {65.4, 33.7, 3.1};
  task.mGrnPhosphor = {57.1, 114.5, 19.1};
  task.mBluPhosphor = {28.9, 11.6, 152.2};
}

// What that display shows at the drive the grey solver takes step i of a
// ramp of n + 1 steps for: 255 (i + 1) / (n + 1).
XYZ AtSolverDrive(int64_t i, int64_t n) {
  return D65(160 * std::pow(static_cast<double>(i + 1) / static_cast<double>(n + 1), 2.2) + 0.25);
}

void ExpectSame(const XYZ& handed, const XYZ& wanted, const std::string& where) {
  EXPECT_NEAR(handed.X, wanted.X, 1e-9 * wanted.Y) << where;
  EXPECT_NEAR(handed.Y, wanted.Y, 1e-9 * wanted.Y) << where;
  EXPECT_NEAR(handed.Z, wanted.Z, 1e-9 * wanted.Y) << where;
}

std::vector<XYZ> HandedRamp() {
  std::vector<XYZ> ramp(plugins::Lumtra::kMaxRampSamples);
  int64_t count = 0, time = 0;
  Globals::gGamma.GetUncorrectedRampWhi(count, time, ramp.data());
  ramp.resize(size_t(count));
  return ramp;
}

TEST_F(EngineTest, TheSampleBlockHandsEveryStepAtItsPlace) {
  // The engine measures at its ramp levels (15, 31, ..., 255 for 16 steps);
  // the grey solver takes step i of a ramp of n steps for the drive
  // 255 (i + 1) / n and reads the display between its steps by straight
  // lines. The ramp is handed with 30 steps (every tenth of the drives one),
  // each as the display shows it at its drive: on a power-law display
  // exactly, the top (where the two agree) as measured.
  const int64_t handedLast = CoreSample::kGreySolverSteps - 1;
  for (int64_t n : {7, 15}) {
    CodeListTask task(std::vector<Enums::eCS>{0, 29});
    Measured(task, n);
    EXPECT_EQ(task.DownloadCorrection(), 0);
    const std::vector<XYZ> handed = HandedRamp();
    ASSERT_EQ(handed.size(), size_t(handedLast + 1));
    for (int64_t i = 0; i <= handedLast; ++i)
      ExpectSame(handed[size_t(i)], AtSolverDrive(i, handedLast), std::to_string(i));
    EXPECT_EQ(handed.back().Y, task.mGraSamples[size_t(n)].Y);
    EXPECT_NE(Globals::gGamma.GetCalibrationDateTime(), 0u);
  }
}

TEST_F(EngineTest, ARampWhoseDrivesDoNotRiseIsHandedAsMeasured) {
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  Measured(task, 15);
  task.mGraPatches[4] = task.mGraPatches[3];
  EXPECT_EQ(task.DownloadCorrection(), 0);
  const std::vector<XYZ> handed = HandedRamp();
  ASSERT_EQ(handed.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(handed[i].Y, task.mGraSamples[i].Y) << i;
}

TEST_F(EngineTest, ACathodeRayTubeGetsAnIdealPowerCurve) {
  Globals::gGamma.SetMonitorType(1);
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  Measured(task, 15);
  const double whiteY = task.mWhitePoint.Y;
  // The reference step (11, drive 191) lies on a gamma of 2.2 from the white.
  task.mGraSamples[11] = D65(whiteY * std::pow(191.0 / 255, 2.2));
  EXPECT_EQ(task.DownloadCorrection(), 0);
  const std::vector<XYZ> handed = HandedRamp();
  ASSERT_EQ(handed.size(), 16u);
  EXPECT_NEAR(handed[15].Y, whiteY, 1e-9);
  EXPECT_NEAR(handed[15].X, task.mWhitePoint.X, 1e-9);
  EXPECT_NEAR(handed[7].Y, std::pow(0.5, 2.2) * (whiteY - 0.3) + 0.3, 1e-9);
  XYZ black;
  Globals::gGamma.GetUncorrectedBlack(black);
  EXPECT_NEAR(black.Y, 0.3, 1e-12);
  const Types::xyYColor xy = ColorSpaces::XYZ2xyY({black.X, black.Y, black.Z});
  EXPECT_NEAR(xy.x, 0.3127, 1e-6);
  EXPECT_NEAR(xy.y, 0.3290, 1e-6);
}

TEST_F(EngineTest, TheMeasuredRampIsKeptWhenItGivesNoPowerCurve) {
  struct Case {
    const char* name;
    double referenceY;  // of step 11; negative: black
    double whiteY;      // 0: as measured
  } cases[] = {{"reference_at_white", 160.25, 0}, {"reference_above_white", 170, 0}, {"reference_black", -1, 0},
               {"white_at_floor", 0.2, 0.3}};
  for (const auto& c : cases) {
    CodeListTask task(std::vector<Enums::eCS>{0, 29});
    Measured(task, 15);
    if (c.whiteY > 0) task.mWhitePoint = task.mGraSamples[15] = D65(c.whiteY);
    task.mGraSamples[11] = c.referenceY < 0 ? XYZ{0, 0, 0} : D65(c.referenceY);
    Globals::gGamma.SetUncorrectedBlack(task.mBlackPoint);
    const CoreSample::Samples measured = task.mGraSamples;
    task.CalcSamplesAsGamma();
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(task.mGraSamples[i].Y, measured[i].Y) << c.name << " " << i;
    XYZ black;
    Globals::gGamma.GetUncorrectedBlack(black);
    EXPECT_EQ(black.Y, task.mBlackPoint.Y) << c.name;
  }
}

TEST_F(EngineTest, OnlyACathodeRayTubeWithoutTheRealSwitchGetsTheIdealCurve) {
  struct Case {
    int64_t monitorType, realCRT;
  } cases[] = {{1, 1}, {0, 0}, {-1, 0}, {2, 0}};
  for (const auto& c : cases) {
    Globals::gGamma.SetMonitorType(c.monitorType);
    Globals::gRealCRT = c.realCRT;
    CodeListTask task(std::vector<Enums::eCS>{0, 29});
    Measured(task, 15);
    EXPECT_EQ(task.DownloadCorrection(), 0);
    const std::vector<XYZ> handed = HandedRamp();
    // The measured ramp, not the ideal curve (30 steps, each at its drive).
    const int64_t handedLast = CoreSample::kGreySolverSteps - 1;
    ASSERT_EQ(handed.size(), size_t(handedLast + 1));
    for (int64_t i = 0; i <= handedLast; ++i)
      ExpectSame(handed[size_t(i)], AtSolverDrive(i, handedLast),
                 std::to_string(c.monitorType) + " " + std::to_string(i));
  }
}

TEST_F(EngineTest, TheGreyCorrectionNeedsTheGreySolver) {
  Globals::gGammaTracker.ReplaceCurrent(2);  // the grey-balanced solver
  Globals::RefreshGammaObject();
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  Measured(task, 15);
  XYZ before;
  Globals::gGamma.GetUncorrectedWhite(before);
  EXPECT_THROW(task.DownloadCorrection(), fw::IllegalCastException);
  XYZ after;
  Globals::gGamma.GetUncorrectedWhite(after);
  EXPECT_EQ(after.Y, before.Y);  // nothing was stored before the cast
}

TEST_F(EngineTest, ARefusedCorrectionEndsTheStepWithoutDateOrRecord) {
  // A ramp of nothing but black gives the solver nothing to invert.
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  Measured(task, 15);
  for (auto& s : task.mGraSamples) s = {0, 0, 0};
  task.mWhitePoint = {0, 0, 0};
  const uint32_t stamp = Globals::gGamma.GetCalibrationDateTime();
  ExpectErrorWindow();
  const int64_t status = task.DownloadCorrection();
  EXPECT_NE(status, 0);
  EXPECT_NE(status, 1);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(Globals::gGamma.GetCalibrationDateTime(), stamp);
  EXPECT_EQ(engine_test::Names(HistoryFolder()), std::vector<std::string>{});
}

TEST_F(EngineTest, CorrectedAndUncorrectedReadingsGoToTheCalibrationObject) {
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  Measured(task, 7);
  task.SetUncorrRGBBlaGraWhi();
  XYZ white, black;
  Globals::gGamma.GetUncorrectedWhite(white);
  Globals::gGamma.GetUncorrectedBlack(black);
  EXPECT_EQ(white.Y, task.mWhitePoint.Y);
  EXPECT_EQ(black.Y, task.mBlackPoint.Y);
  task.mWhitePoint.Y = 150;
  task.SetCorrected();
  Globals::gGamma.GetCorrectedWhite(white);
  EXPECT_EQ(white.Y, 150);
}

TEST_F(EngineTest, TheWhitePointCorrectionLoadsScaledRamps) {
  Globals::gGamma.SetTargetWhitePoint(5000);
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  Measured(task, 15);
  EXPECT_EQ(task.DownloadCorrectionWP(), 0);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(1, &state));
  // A warmer white: blue trimmed more than red.
  EXPECT_LT(state.blue.back(), state.red.back());
  EXPECT_NEAR(state.red[128] / state.red.back(), 128.0 / 255, 1e-3);  // straight ramps
}

}  // namespace
