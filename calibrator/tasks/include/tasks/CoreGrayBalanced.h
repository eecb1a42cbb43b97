// The measurement task for displays calibrated by the grey-balanced solver
// (CCalGB): code 102 hands the measured red, green, blue and grey ramps to
// the solver and loads its correction (a full calibration), code 103 hands
// only a fresh grey ramp and lets the solver keep the colour ramps of the
// last full calibration (a fast recalibration). FullCalGB decides which of
// the two a run needs; every other code goes to the luminance task.
#pragma once

#include <cstdint>
#include <optional>

#include "tasks/CoreLuminance.h"

class CoreGrayBalanced : public CoreLuminance {
 public:
  // A full calibration is due when the colour ramps are older than this.
  static constexpr double kFullCalibrationAgeDays = 182.5;

  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;

  // Code 102: all four ramps to the solver, the correction loaded, stamped
  // and recorded with the four ramps. Code 103: the grey ramp alone,
  // recorded with the grey ramp alone. 0; the loader's failing status; or
  // kEngineFailed, with nothing handed over, when the display's solver is
  // not the grey-balanced one.
  int64_t DownloadCorrectionGB();
  int64_t DownloadCorrectionGBFast();
  // True when the run must measure and hand over all four ramps.
  virtual bool FullCalGB();

 private:
  // The display's object as the grey-balanced solver, or the failure shown
  // and nothing.
  std::optional<plugins::CCalGB> GrayBalancedSolver(const char* routine);
  void StoreBlackWhitePrimaries();
};
