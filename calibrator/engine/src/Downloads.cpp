// Handing what a run measured to the display's calibration object and
// loading the correction it computes: the grey correction (57), the
// white-point-only correction (58), the corrected (67) and uncorrected (95)
// readings, the ideal power curve of a CRT's grey ramp, and the colorimeter
// mode of the run start.
//
// A ramp travels as one sample block of 768 bytes: 32 entries of X, Y, Z
// doubles, entries 0 to N written, handed with the count N + 1.
#include <cmath>

#include "app/App.h"
#include "colour/conversions.h"
#include "displayinfo/DisplayInfo.h"
#include "EngineSupport.h"
#include "engine/CoreSample.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "history/DisplayHistory.h"

namespace {

static_assert(sizeof(CoreSample::SampleBlock) == 768);

using engine_support::Colour;
using engine_support::ToReading;

}  // namespace

// The calibration object reports its failures itself, except the refusal of
// a solver that lacks the ramps it needs (1), which the engine reports; a 1
// would also read as a completed run, so that ends with the engine's own
// status.
int64_t CoreSample::CorrectionStatus(int64_t status, const char* routine) {
  if (status != 1) return status;
  Utils::DisplayError("The calibration could not compute a correction from the measured ramps.", status,
                      "CoreSample", routine, false, 6);
  return kEngineFailed;
}

CoreSample::SampleBlock CoreSample::MakeSampleBlock(const Samples& samples, int64_t last) {
  if (last < 0 || last >= static_cast<int64_t>(kSampleBlockEntries))
    throw fw::OutOfBoundsException("a ramp of " + std::to_string(last + 1) + " steps does not fit a sample block");
  SampleBlock block{};
  for (int64_t i = 0; i <= last; ++i) block[static_cast<size_t>(i)] = samples[static_cast<size_t>(i)];
  return block;
}

// The grey solver takes the n samples of a ramp as the drives 255 k / n
// (k = 1 ... n), equally spaced from its black, while the engine measures
// at the ramp levels (15, 31, ..., 255 for 16 steps), up to a level lower.
// Handed as measured, each step reads darker than the drive it stands for,
// and the correction lifts the shadows above the target curve. The solver
// also reads the display's response by straight lines between its steps;
// on a display whose gamma is not the target's, those lines stand off the
// curve between the steps and the correction misses the target there (too
// dark below a gamma above the target's, too light below one under it), by
// less the closer the steps lie. So the ramp is handed with nearly as many
// steps as the solver's curves hold (kGreySolverSteps), each at its own
// drive: between the measured steps around that drive, each of X, Y and Z
// above the black follows the power curve through the two. The top step is
// the measured white. The solver reads the target curve only at its steps
// and by straight lines between them, so a bend of the target between two
// steps would be cut off: with 30 steps every tenth of the input range is a
// step, and so is every point of an 11-point target curve.
CoreSample::SampleBlock CoreSample::GreyBlockAtSolverDrives(const Samples& samples, const Patches& patches,
                                                            int64_t last, const XYZColor& black,
                                                            int64_t& handedLast) {
  SampleBlock block = MakeSampleBlock(samples, last);
  handedLast = last;
  if (last < 1) return block;
  const auto drive = [&](int64_t i) { return static_cast<double>(patches[static_cast<size_t>(i)].red); };
  for (int64_t i = 0; i <= last; ++i)
    if (drive(i) <= 0 || (i > 0 && drive(i) <= drive(i - 1))) return block;
  const auto follow = [](double lo, double hi, double vb, double t) {
    const double a = lo - vb, b = hi - vb;
    if (a > 0 && b > 0) return vb + a * std::pow(b / a, t);
    return lo + (hi - lo) * t;  // no power curve through a step at or below the black
  };
  const int64_t steps = kGreySolverSteps - 1;  // the last step's index
  for (int64_t i = 0; i <= steps; ++i) {
    const double wanted = 255.0 * static_cast<double>(i + 1) / static_cast<double>(kGreySolverSteps);
    int64_t lo = 0;
    while (lo + 1 < last && drive(lo + 1) <= wanted) ++lo;
    const int64_t hi = lo + 1;
    const double t = std::log(wanted / drive(lo)) / std::log(drive(hi) / drive(lo));
    const XYZColor& a = samples[static_cast<size_t>(lo)];
    const XYZColor& b = samples[static_cast<size_t>(hi)];
    block[static_cast<size_t>(i)] =
        XYZColor{follow(a.X, b.X, black.X, t), follow(a.Y, b.Y, black.Y, t), follow(a.Z, b.Z, black.Z, t)};
  }
  // The top step at full drive is the measured white itself.
  block[static_cast<size_t>(steps)] = samples[static_cast<size_t>(last)];
  handedLast = steps;
  return block;
}

int64_t CoreSample::DownloadCorrection() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const plugins::CCalG solver = plugins::CCalG::Cast(gamma);
  // The mid grey of the ramp goes too: for a target given as curves the
  // calibration object derives the display's gamma from it.
  StoreUncorrected();
  // A CRT's power curve is made at the solver's drives already.
  const bool asGamma = Globals::gRealCRT == 0 && gamma.GetMonitorType() == 1;
  if (asGamma) CalcSamplesAsGamma();
  int64_t handedLast = mSamplesToTake;
  const SampleBlock block =
      asGamma ? MakeSampleBlock(mGraSamples, mSamplesToTake)
              : GreyBlockAtSolverDrives(mGraSamples, mGraPatches, mSamplesToTake, mBlackPoint, handedLast);
  solver.SetSamples(handedLast + 1, block.data());
  return RecordCorrection(gamma.ApplyCorrection(1, 0), "DownloadCorrection", false);
}

int64_t CoreSample::RecordCorrection(int64_t loaderStatus, const char* routine, bool colourRamps) {
  const int64_t status = CorrectionStatus(loaderStatus, routine);
  // A correction that was not loaded gets no calibration time and no record.
  if (status != 0) return status;
  Globals::gGamma.SetCalibrationDateTime();
  const int64_t colourLast = colourRamps ? mSamplesToTake : 0;
  DisplayHistory::WriteFile(DisplayHistory::kProcessCalibration, mBlackPoint, mWhitePoint, mRedPhosphor,
                            mGrnPhosphor, mBluPhosphor, colourLast, mRedSamples, colourLast, mGrnSamples, colourLast,
                            mBluSamples, mSamplesToTake, mGraSamples);
  return 0;
}

void CoreSample::CalcSamplesAsGamma() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const Types::xyYColor white = ColorSpaces::XYZ2xyY(Colour(mWhitePoint));
  const double whiteY = mWhitePoint.Y;
  XYZColor red = mRedPhosphor, green = mGrnPhosphor, blue = mBluPhosphor, whitePoint = mWhitePoint;
  gamma.InitRGBXYZ(red, green, blue, whitePoint);

  const int64_t n = mSamplesToTake;
  const auto k = static_cast<size_t>(std::trunc(static_cast<double>(n) * 3.0 / 4.0));
  const double referenceY = mGraSamples[k].Y;
  const double drive = mGraPatches[k].red / 255.0;
  // A power curve needs a reference step between black and white and a white
  // above the curve's floor; without them the measured ramp is kept.
  if (!(whiteY > 0.3 && referenceY > 0 && referenceY < whiteY && drive > 0 && drive < 1)) return;
  const double g = std::log(referenceY / whiteY) / std::log(drive);
  if (!std::isfinite(g)) return;
  for (int64_t i = 0; i <= n; ++i) {
    const double y = std::pow(static_cast<double>(i + 1) / static_cast<double>(n + 1), g) * (whiteY - 0.3) + 0.3;
    mGraSamples[static_cast<size_t>(i)] = ToReading(ColorSpaces::xyY2XYZ({white.x, white.y, y}));
  }
  gamma.SetUncorrectedBlack(ToReading(ColorSpaces::xyY2XYZ({white.x, white.y, 0.3})));
}

int64_t CoreSample::DownloadCorrectionWP() {
  StoreUncorrected();
  return CorrectionStatus(Globals::gGamma.ApplyCorrectionWP(1, 0), "DownloadCorrectionWP");
}

void CoreSample::SetUncorrRGBBlaGraWhi() { StoreUncorrected(); }

void CoreSample::StoreUncorrected() {
  // The black first: the calibration object makes it entry 0 of every ramp.
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetUncorrectedBlack(mBlackPoint);
  gamma.SetUncorrectedGray(mGrayPoint);
  gamma.SetUncorrectedWhite(mWhitePoint);
  gamma.SetPhosphors(mRedPhosphor, mGrnPhosphor, mBluPhosphor);
}

void CoreSample::SetCorrected() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetCorrectedGray(mGrayPoint);
  gamma.SetCorrectedBlack(mBlackPoint);
  gamma.SetCorrectedWhite(mWhitePoint);
  gamma.SetCorrectedPhosphors(mRedPhosphor, mGrnPhosphor, mBluPhosphor);
  const SampleBlock block = MakeSampleBlock(mGraSamples, mSamplesToTake);
  gamma.SetCorrected(mSamplesToTake + 1, block.data());
}

void CoreSample::ResetCalibrationTX() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  auto mode = static_cast<int64_t>(std::trunc(fw::Val(DisplayInfo::GetValue(gamma, "Backlight", "-1"))));
  if (mode == -1) mode = MainApp().IndexBacklightPopupToFirmware(MainApp().fIndexWideLED);
  MainApp().m_displayType = mode;
  DisplayInfo::SetValue(gamma, "SensorMode", std::to_string(mode));
}
