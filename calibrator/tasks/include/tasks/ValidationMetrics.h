// The results of one check-calibration evaluation: what was checked, the
// target, what was measured, the differences, the gamut coverage, the
// display's lookup tables and the verdict. The engine's evaluation fills
// it; the history writer's WriteValidation takes it with the patches.
#pragma once

#include <cstdint>
#include <string>

#include "tasks/ValidationPatch.h"

struct ValidationMetrics {
  ValidationMetrics();

  // --- identification ---------------------------------------------------------------------
  std::string DisplayName, DisplayResolution, DisplaySerial, GPUInfo, SystemHardware;
  std::string InstrumentName, InstrumentSerial, SoftwareVersion, ProfileName;
  std::string CalibrationMode;  // "Standard", "Better" or "Deeper"

  // --- target -------------------------------------------------------------------------------
  int64_t TargetKelvin = 0;
  double TargetX = 0, TargetY = 0;  // target white chromaticity
  double TargetGamma;
  double WPlumTarget;  // cd/m²
  bool WhiteLumIsNative;

  // --- measured white and primaries -----------------------------------------------------------
  double MeasuredX = 0, MeasuredY = 0;  // measured white chromaticity
  double MeasuredWhiteX = 0, MeasuredWhiteY = 0;
  double MeasuredRedX = 0, MeasuredRedY = 0, MeasuredGreenX = 0, MeasuredGreenY = 0;
  double MeasuredBlueX = 0, MeasuredBlueY = 0;
  double MeasuredGamma;
  double WPlumMeasured;     // cd/m²
  double BlackLumMeasured;  // cd/m²
  double ContrastRatio;

  // --- differences ------------------------------------------------------------------------------
  double WPdeltaA, WPdeltaB, WPdeltaE;  // white point: a*, b* and ΔE
  double WPlumDiffPct;                  // white luminance, per cent
  double DEavg, DEstdev;                // of every patch's DeltaE00
  double DEavgGB, DEmaxGB;              // over the grey patches
  double DEmaxN;                        // over the other patches
  double DEmaxPrims;                    // over the saturated ones among those

  // --- gamut coverage, per cent ---------------------------------------------------------------------
  double ProfileVolumesRGB, ProfileVolumeAdobeRGB, ProfileVolumeP3;

  // --- the lookup tables, entries joined by "," ------------------------------------------------------
  std::string ToneCurveR, ToneCurveG, ToneCurveB;

  // --- verdict ------------------------------------------------------------------------------------------
  int64_t PatchCount;
  bool Passed;
};
