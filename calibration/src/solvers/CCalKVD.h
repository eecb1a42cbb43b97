// The iterative curve solver: refines the three video-card curves one
// measurement at a time under the host's control. Each step linearises a
// forward model of the display, solves a damped least-squares problem per
// grey level in CIELAB, smooths the corrections across levels, limits how
// far the curves move and accelerates from the last two steps. The host
// reads the curves (GetRAMDAC) and loads them itself.
#pragma once

#include "ColorTypes.h"
#include "Gamma.h"
#include "Spline.h"

class CCalKVD : public Gamma {
 public:
  static constexpr int kMaxLevels = 64;

  CCalKVD();
  ~CCalKVD() override;

  int16_t CalcSamples(MAT3*) override { return 0; }
  int16_t CalcSamplesRGB(MAT3*) override { return 0; }

  void BuildForwardModel(const double* gX, const double* gY, const double* gZ, const double* gV, int N, double rX,
                         double rY, double rZ, double grnX, double grnY, double grnZ, double bX, double bY, double bZ,
                         double wX, double wY, double wZ, double kX, double kY, double kZ);
  void ComputeTargetXYZ(const double* inputV, int N, double gamma, double wX, double wY, double wZ, double kX,
                        double kY, double kZ, double* outX, double* outY, double* outZ);
  void RecomputeTargetsForWP(double wX, double wY, double wZ, double* outX, double* outY, double* outZ);
  // The average CIEDE2000 of the measurements handed in; -1 and nothing
  // changed when N is outside 2..kMaxLevels or an array is missing.
  double ComputeCorrectionStep(const double* measX, const double* measY, const double* measZ, const double* targetX,
                               const double* targetY, const double* targetZ, const double* inputV, int N,
                               double smoothness, double gain);
  void GetResiduals(double* outDE, int N) const;
  void GetLabResiduals(double* outDA, double* outDB, double* outDL, int N) const;
  double ComputeWPCorrection(double mX, double mY, double mZ, double tX, double tY, double tZ);
  double CorrectWPInLoop(double mX, double mY, double mZ, double tX, double tY, double tZ, double threshold);
  void ApplyNeutralGainAtV(double v, double gain);
  void SetBiasTargets(double targetGamma, double wpX, double wpY, double wpZ);
  void SaveBestState();
  void RestoreBestState();
  double GetBestAvgDE() const { return mBestAvgDE; }
  void GetRAMDAC(int channel, double* outV, double* outOut, int N) const;
  void SetRAMDAC(int channel, const double* values, int N);

  // --- solver state ------------------------------------------------------------------
  double mModel[3][3] = {};
  CSpline* mResponse[3] = {};
  CSpline* mRAMDAC[3] = {};
  CSpline* mBestRAMDAC[3] = {};
  double mResidualDE[kMaxLevels] = {};
  double mResidualDA[kMaxLevels] = {};
  double mResidualDB[kMaxLevels] = {};
  double mResidualDL[kMaxLevels] = {};
  double mBestAvgDE = 999.0;
  double mEndValue[3] = {1.0, 1.0, 1.0};
  bool mEndValuesSet = false;
  double mLambda = 1.0;
  double mLastAvgDE = 999.0;
  double mBiasGamma = 2.2;
  double mBiasWhite[3] = {};
  bool mBiasSet = false;
  double mLevels[kMaxLevels] = {};
  double mTargetBlack[3] = {};
  double mTargetGamma = 0.0;  // of the last target computation (the base class keeps its own)
  int32_t mLevelCount = 0;
  double mHistoryRAMDAC[3][3][kMaxLevels] = {};
  double mHistoryStep[3][3][kMaxLevels] = {};
  int32_t mHistoryCount = 0;
  int32_t mHistoryIndex = 0;
  double mWPExponent = 0.5;
  double mLastWPFactor[3] = {1.0, 1.0, 1.0};
  bool mLastWPFactorValid = false;

 private:
  xyzColor fwddev(const double p[3]) const;
  void ComputeJacobian(const double p[3], double J[3][3]) const;
  void FitRAMDACSmooth(const double* V, const double (*d)[3], const double* w, int N, double smoothness);
  void ApplyAndersonAcceleration(const double* V, int N);
  void ScaleRAMDACChannel(int channel, double factor);
  // Curve finishing: fixed ends, non-decreasing, rebuilt over the levels.
  void FinishCurve(int channel, double* x, int n, const double* V);
  void WPRatios(const xyzColor& m, const xyzColor& t, double ratio[3]) const;
};
