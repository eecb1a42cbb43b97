// The solver classes of the calibration object: each turns measured ramps
// into the display's response curves (and, for the grey-balanced solver, the
// correction table itself).
#pragma once

#include "Gamma.h"

// Grey solver: response curves of all channels from a measured grey ramp
// through the display's XYZ-to-RGB matrix (or from separate channel ramps).
class CCalG : public Gamma {
 public:
  CCalG() { mCalType = 1; }
  ~CCalG() override = default;
  bool CanCreateCalibration() override { return mUncRampCount[kRampGray] > 0; }
  int16_t SetSamples(int num, xyzColor* gray) override;
  int16_t SetSamplesRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) override;
  int16_t SetCorrectedRGB(int, xyzColor*, xyzColor*, xyzColor*) override { return 0; }
  int16_t CalcSamples(MAT3* matrix) override;
  int16_t CalcSamplesRGB(MAT3* matrix) override;
};

// Grey-balanced solver: drives one channel along its target curve and the
// two others where their share of the light matches, after removing the
// display's estimated black offset.
class CCalGB : public Gamma {
 public:
  CCalGB() { mCalType = 2; }
  ~CCalGB() override = default;
  bool CanCreateCalibration() override;
  int16_t SetSamplesRGBG(int num, xyzColor* red, xyzColor* green, xyzColor* blue, xyzColor* gray) override;
  int16_t SetCorrectedRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) override;
  int16_t CalcSamples(MAT3*) override { return 0; }
  int16_t CalcSamplesRGB(MAT3*) override { return 0; }
  using Gamma::GetCorrection;
  int32_t GetCorrection(GammaTable* table, int reportErrors, int includeLuminance) override;
  virtual int16_t SetSamplesG(int num, xyzColor* gray);
};

// Per-channel solver: each channel's response from its own ramp's luminance.
class CCalRGB : public Gamma {
 public:
  CCalRGB() {
    mMonitorType = 0;  // kGA_MonitorLCD
    mCalType = 3;
  }
  ~CCalRGB() override = default;
  bool CanCreateCalibration() override;
  int16_t SetSamplesRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) override;
  int16_t CalcCorrected() override;
  int16_t SetCorrected(int, xyzColor*) override { return 0; }
  int16_t SetCorrectedRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) override;
  int16_t CalcSamples(MAT3* matrix) override;
  int16_t CalcSamplesRGB(MAT3*) override { return 0; }
};
