// The calibration object of one display: how it was measured, what it is to
// be calibrated to and what correction goes into its video card. Abstract:
// every object is one of the solver classes derived from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ColorTypes.h"
#include "DisplayDescriptor.h"
#include "Matrix3.h"
#include "Spline.h"

struct GammaTable;
class VaridexTarget;

constexpr int kMaxRampEntries = 64;
constexpr int kGammaCorrectedPoints = 256;

// Ramp indexes.
enum RampIndex { kRampRed = 0, kRampGreen = 1, kRampBlue = 2, kRampGray = 3 };

// Local time in seconds since 1904 of a time in seconds since 1970.
uint32_t unix2mac(uint32_t t);

class Gamma {
 public:
  Gamma();
  virtual ~Gamma();
  Gamma(const Gamma&) = delete;
  Gamma& operator=(const Gamma&) = delete;

  // Makes this object an independent copy of other.
  Gamma* operator=(const Gamma* other);

  int16_t Initialize();
  int16_t CreateDefault();

  // Curve families; 0 or the memory error code (reported).
  int16_t AllocateCalibration(int n);
  int16_t ResizeCalibration(int n);
  int16_t AllocateTarget(int n);
  int16_t DeleteTarget();
  int16_t AllocateUncorrected(int n);
  int16_t ResizeUncorrected(int n);
  int16_t AllocateCorrected(int n);
  int16_t ResizeCorrected(int n);
  int16_t DeleteCorrected();

  void GammaOn() { mGammaOn = 1; }
  void GammaOff() { mGammaOn = 0; }
  int16_t IsGammaOn() const { return mGammaOn; }
  void SetCalibrationDateTime();
  uint32_t GetCalibrationDateTime() const;
  void SetMV02(const char* text);
  int16_t InitRGB2XYZ(const xyzColor* red, const xyzColor* green, const xyzColor* blue, const xyzColor* white);

  // Target white and names.
  void SetTargetWhitePoint(int16_t kelvin);
  void SetTargetWhitePoint(const xyzColor& white);
  xyzColor GetTargetWhitePoint() const;
  int16_t GetTargetKelvin() const { return mTargetKelvin; }
  double GetTargetBlackLuminance() const;
  double GetTargetWhiteLuminance() const;
  void SetTargetName(const char* text);
  void SetCurveName(const char* text);
  // The name after the last colon of the path, less a final extension.
  void GetTargetName(char* out, size_t capacity) const;
  void GetCurveName(char* out, size_t capacity) const;

  // Readings.
  void SetPhosphors(const xyzColor& red, const xyzColor& green, const xyzColor& blue);
  void SetCorrectedPhosphors(const xyzColor& red, const xyzColor& green, const xyzColor& blue);
  void SetCorrectedBlack(const xyzColor& c);
  void SetCorrectedWhite(const xyzColor& c);
  bool HasBeenValidated() const;
  bool HasBeenCalibrated() const;
  bool HasBeenCalibratedToTargetTemp() const { return mCorrectedWhite.Y != -1.0; }
  uint32_t GetRawTimeStamp(int64_t i) const;
  void GetRawValCounts(int* red, int* green, int* blue, int* gray) const;

  const DisplayDescriptor& GetDisplayDescriptor() const { return mDisplayDescriptor; }
  DisplayDescriptor& GetDisplayDescriptor() { return mDisplayDescriptor; }
  int16_t GetMonitorType() const { return mMonitorType; }
  void SetMonitorType(int16_t t) { mMonitorType = t; }
  uint32_t GetRecalibrationPeriod() const { return mRecalibrationPeriod; }
  void SetRecalibrationPeriod(uint32_t days) { mRecalibrationPeriod = days; }
  double GetTargetGamma() const { return mTargetGamma; }
  void SetTargetGamma(double g) { mTargetGamma = g; }
  CSpline* GetRedTarget() const { return mRedTarget; }
  CSpline* GetGreenTarget() const { return mGreenTarget; }
  CSpline* GetBlueTarget() const { return mBlueTarget; }
  CSpline* GetRedCorrectedCurve() const { return mRedCorrected; }
  CSpline* GetGreenCorrectedCurve() const { return mGreenCorrected; }
  CSpline* GetBlueCorrectedCurve() const { return mBlueCorrected; }
  CSpline* GetRedCorrection() const { return mRedCorrection; }

  // --- virtual operations, in the order of their slots (after the destructor) ---
  // The measured and corrected curves, targets, white point and tables are
  // in GammaCurves.cpp, GammaTargets.cpp, GammaWhitePoint.cpp and
  // GammaCorrection.cpp.
  virtual int16_t SetLinear();
  virtual bool CanCreateCalibration() { return false; }
  virtual int16_t SetSamples(int num, xyzColor* gray);
  virtual int16_t SetSamplesRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue);
  virtual int16_t SetSamplesRGBG(int num, xyzColor* red, xyzColor* green, xyzColor* blue, xyzColor* gray);
  virtual void GetUncorrectedRampWhi(int* count, int* time, xyzColor* ramp);
  virtual void GetUncorrectedRampRed(int* count, int* time, xyzColor* ramp);
  virtual void GetUncorrectedRampGrn(int* count, int* time, xyzColor* ramp);
  virtual void GetUncorrectedRampBlu(int* count, int* time, xyzColor* ramp);
  virtual int16_t ApplyCorrection(int reportErrors, int includeLuminance);
  virtual int16_t ApplyCorrectionWP(int reportErrors, int includeLuminance);
  virtual int16_t CalcCorrected();
  virtual int32_t CalcCorrection(GammaTable* table, int reportErrors);
  virtual int16_t SetCorrected(int num, xyzColor* gray);
  virtual int16_t SetCorrectedRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue);
  virtual void GetCorrectedRampWhi(int* count, int* time, xyzColor* ramp);
  virtual int GetCalType() { return mCalType; }
  virtual void SetCalType(int type) { mCalType = type; }
  virtual int16_t CalcSamples(MAT3* matrix) = 0;
  virtual int16_t CalcSamplesRGB(MAT3* matrix) = 0;
  virtual int16_t GammaCalibrated(double* gamma, double* fit);
  virtual int16_t GammaUncalibrated(double* gamma, double* fit);
  virtual int16_t CalcUncalibratedFromGray();
  virtual int32_t GetCorrection(GammaTable* table, int reportErrors, int includeLuminance);
  virtual int32_t GetCorrectionWP(GammaTable* table, int reportErrors, int includeLuminance);

  // Samples a curve family at numPoints even inputs; false when the family's
  // red curve is absent or has fewer than 2 points, or chan or numPoints is
  // out of range.
  bool GetUncalibrated(int64_t chan, int64_t numPoints, double* points);
  bool GetCalibrated(int64_t chan, int64_t numPoints, double* points);
  bool GetTarget(int64_t chan, int64_t numPoints, double* points);
  bool GetCorrection(int64_t chan, int64_t numPoints, double* points);
  void SetTarget(int64_t chan, int64_t numPoints, const double* values);
  void SetTargetGammaExt(double gamma);
  double EvaluateTargetCurve(double input);
  int GetTargetGray(xyzColor* out);
  void SetRedTarget(CSpline* curve);
  void SetGreenTarget(CSpline* curve);
  void SetBlueTarget(CSpline* curve);
  void UpdateRedTarget(const CSpline* curve);
  void UpdateGreenTarget(const CSpline* curve);
  void UpdateBlueTarget(const CSpline* curve);
  void SetTargetPath(const char* text) { SetTargetName(text); }
  void SetCurvePath(const char* text) { SetCurveName(text); }

  int32_t CalcWhitepointScale(rgbColor* scale, int reportErrors, int includeLuminance);
  int32_t CalcWhitepointScaleWP(rgbColor* scale, int includeLuminance);
  int32_t CalcWhitepointScaleWPWL(rgbColor* scale);
  void GetUncalW(double luminance, xyzColor* white);

  int16_t CalcArbitrary(GammaTable* table, int reportErrors, int includeLuminance);
  int16_t CalcArbitraryRGB(GammaTable* table, int reportErrors, int includeLuminance);
  // Fills one channel (1 red, 2 green, 3 blue); false when a value is not finite.
  bool SetGammaData(int channel, CSpline* target, CSpline* response, CSpline* inverse, float scale,
                    GammaTable* table, int top);
  // The applications' 16-bit table setting.
  bool Uses16BitTables() const { return mGrayBalanced == 5 || mGrayBalanced == 6; }

  // --- private calibration data, target files, restore (profiles/) -------------
  void GetRawUncorrected(char stamps[4][12], int32_t counts[4], CMFixedXYZColor* red, CMFixedXYZColor* green,
                         CMFixedXYZColor* blue, CMFixedXYZColor* gray);
  void GetRawCorrected(char stamps[4][12], int32_t counts[4], CMFixedXYZColor* red, CMFixedXYZColor* green,
                       CMFixedXYZColor* blue, CMFixedXYZColor* gray);
  void SetRawUncorrected(const char stamps[4][12], const int32_t counts[4], const CMFixedXYZColor* red,
                         const CMFixedXYZColor* green, const CMFixedXYZColor* blue, const CMFixedXYZColor* gray);
  void SetRawCorrected(const char stamps[4][12], const int32_t counts[4], const CMFixedXYZColor* red,
                       const CMFixedXYZColor* green, const CMFixedXYZColor* blue, const CMFixedXYZColor* gray);
  void GetTargetCurves(uint8_t red[256], uint8_t green[256], uint8_t blue[256]) const;
  void SetTargetCurves(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]);
  uint32_t LoadFromProfile(const std::string& displayUUID);
  // Takes the calibration from the private data a target has read, when it
  // is usable; nothing changes otherwise.
  void RestoreFrom(VaridexTarget& target);
  int16_t OpenTargetFile(VaridexTarget* target);
  int16_t OpenCurveFile(VaridexTarget* target);
  int32_t SaveTargetFile(VaridexTarget* target);
  int32_t SaveCurveFile(VaridexTarget* target);

  // --- data ------------------------------------------------------------------------
  int32_t mDI_Index = -1;
  int32_t mCalibrateThisDisplay = 1;
  int32_t mHasRGBSliders = 0;
  int32_t mHasKelvinSlider = 0;
  int32_t mHasKelvinPresets = 0;
  int32_t mHasBacklight = 0;
  int32_t mHasBrightness = 0;
  int32_t mHasContrast = 0;
  int32_t mGrayBalanced = 1;
  int32_t mAmbientLight = 0;
  int32_t mLuminanceMode = 0;
  int32_t mDisplayType = 0;
  int32_t mDisplayTechnology = 0;
  int32_t mBacklightTechnology = 0;
  int32_t mCertifyThisDisplay = 0;
  int32_t mIterativeGrayBalance = 0;
  int32_t mWhiteLuminanceThrottle = 0;
  int32_t mIsAppleDisplay = 0;
  int32_t mIsGBRGammaOrderDisplay = 0;
  char mProfileSensorSN[32] = "0";
  char mProfileMonitorName[256] = "?";
  char mMV02Text[256] = "";
  int32_t mCalType = 0;
  DisplayDescriptor mDisplayDescriptor;
  int64_t mCalibrationDateTime = 0;
  xyzColor mCorrectedRed, mCorrectedGreen, mCorrectedBlue;
  xyzColor mCorrectedBlack, mCorrectedWhite, mCorrectedGray;
  xyzColor mUncorrectedRed, mUncorrectedGreen, mUncorrectedBlue;
  xyzColor mUncorrectedBlack, mUncorrectedWhite, mUncWhiteTrue, mUncorrectedGray, mUncWhiLum;
  xyzColor mUnc180[4];
  int32_t mWhitePointScaleRed = -1, mWhitePointScaleGrn = -1, mWhitePointScaleBlu = -1;
  xyzColor mAmbientReading;
  int64_t mUncRampTime[4] = {};
  int32_t mUncRampCount[4] = {};
  xyzColor mRedRaw[kMaxRampEntries] = {}, mGrnRaw[kMaxRampEntries] = {}, mBluRaw[kMaxRampEntries] = {},
           mGraRaw[kMaxRampEntries] = {};
  int64_t mCorRampTime[4] = {};
  int32_t mCorRampCount[4] = {};
  xyzColor mCorRampRed[kMaxRampEntries] = {}, mCorRampGrn[kMaxRampEntries] = {}, mCorRampBlu[kMaxRampEntries] = {},
           mCorRampWhi[kMaxRampEntries] = {};
  CSpline *mRedTarget = nullptr, *mGreenTarget = nullptr, *mBlueTarget = nullptr;
  CSpline *mRedCorrection = nullptr, *mGreenCorrection = nullptr, *mBlueCorrection = nullptr;
  CSpline *mRedCorrected = nullptr, *mGreenCorrected = nullptr, *mBlueCorrected = nullptr;
  CSpline *uncRed = nullptr, *uncGrn = nullptr, *uncBlu = nullptr, *uncGra = nullptr;
  CSpline *invUncRed = nullptr, *invUncGrn = nullptr, *invUncBlu = nullptr, *invUncGra = nullptr;
  int16_t mGammaOn = 0;
  int16_t mMonitorType = -1;
  uint32_t mRecalibrationPeriod = 14;
  double mTargetGamma = 0.0;
  char mTargetPath[1024] = "";
  char mCurvePath[1024] = "";
  xyzColor mTargetWhite = {};
  int16_t mTargetKelvin = 0;
  double mTargetFileWhiteLuminance = -1.0, mTargetFileBlackLuminance = -1.0;
  double mUserWhiteLuminance = -1.0, mUserBlackLuminance = -1.0;

 private:
  // For each slot of a family: an absent curve is created with createPoints
  // identity points (left absent when createPoints < 0); a present one is
  // resampled to resizePoints, or replaced by a new one when resizePoints < 0.
  int16_t BuildCurves(CSpline** const* slots, int count, int createPoints, int resizePoints);
  void ReadRamp(int index, const xyzColor* entries, const int32_t* counts, const int64_t* times, int* count,
                int* time, xyzColor* ramp) const;
};
