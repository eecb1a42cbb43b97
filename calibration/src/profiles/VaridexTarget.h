// Target files (white point, luminances and tone curves) and curve files
// (tone curves only), both stored as small ICC display profiles, and the
// reader of the private calibration data of a display's profile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ColorTypes.h"
#include "colorsync/icc.h"

class CSpline;
class Gamma;

// Statuses of target files.
constexpr int16_t kTargetMissingCurve = 1;
constexpr int16_t kTargetWriteFailed = 129;
constexpr int16_t kTargetNoPath = -43;
constexpr int16_t kTargetNoMemory = -108;
constexpr int16_t kTargetUnreadable = -208;
constexpr int16_t kTargetNotUsable = -4083;  // kMVIProfileNotUsable in 16 bits
constexpr int16_t kTargetCopyFailed = -1;
constexpr int32_t kVersionTooOldText = 30;

class VaridexTarget {
 public:
  VaridexTarget();
  virtual ~VaridexTarget();
  VaridexTarget(const VaridexTarget&) = delete;
  VaridexTarget& operator=(const VaridexTarget&) = delete;

  virtual void SetPath(const char* path);
  virtual int16_t OpenTarget();
  virtual int16_t CreateTarget();
  virtual int16_t ReadTarget();
  virtual int16_t WriteTarget();
  virtual int16_t SaveTargetFile(Gamma* gamma);
  virtual int16_t WriteCurve();
  virtual int16_t SaveCurveFile(Gamma* gamma);
  virtual int16_t CloseTarget();
  virtual CSpline* GetRedTarget() const { return mRedTarget.get(); }
  virtual CSpline* GetGreenTarget() const { return mGreenTarget.get(); }
  virtual CSpline* GetBlueTarget() const { return mBlueTarget.get(); }
  virtual xyzColor GetWhitePoint() const { return mWhitePoint; }
  virtual int32_t GetWhitePointKelvin() const { return mWhitePointKelvin; }
  virtual double GetWhiteLuminance() const { return mWhiteLuminance; }
  virtual double GetBlackLuminance() const { return mBlackLuminance; }
  virtual double GetCurveGamma() const { return mCurveGamma; }
  virtual const uint8_t* PD_GetPrivateData() const { return mPrivateData.get(); }
  virtual uint32_t PD_GetVersion() const { return mPrivateVersion; }
  virtual uint32_t GetPlatform() const { return mHeader.primaryPlatform; }
  virtual void SetRedTarget(const CSpline* curve);
  virtual void SetGreenTarget(const CSpline* curve);
  virtual void SetBlueTarget(const CSpline* curve);
  virtual void SetWhitePoint(const xyzColor& white) { mWhitePoint = white; }
  virtual void SetWhitePointKelvin(int32_t kelvin) { mWhitePointKelvin = kelvin; }
  virtual void SetWhiteLuminance(double v) { mWhiteLuminance = v; }
  virtual void SetBlackLuminance(double v) { mBlackLuminance = v; }
  virtual void SetCurveGamma(double v) { mCurveGamma = v; }
  // A "file://" URL, converted as a file URL converts (an empty or
  // "localhost" host, the escapes decoded) into a path of at most 1024 bytes
  // with its NUL; nullptr empties the path, a URL that cannot be converted
  // leaves it.
  virtual void SetCFURL(const char* url);
  // Copies the path into out (room for 1024 bytes), cut to fit.
  virtual void GetTargetPath(char* out) const;
  // Takes a copy of a profile the caller obtained (a display's profile).
  virtual int16_t SetProfileRefV2(const colorsync::Profile* profile);
  virtual int32_t PD_GetDisplayType() const;
  virtual double PD_GetTargetGamma() const;
  virtual int32_t PD_GetTargetKelvin() const;
  virtual xyzColor PD_GetTargetWhitePoint() const;
  virtual int32_t PD_GetLuminanceMode() const;
  virtual double PD_GetTargetBlackLuminance() const;
  virtual double PD_GetTargetWhiteLuminance() const;
  virtual int32_t PD_GetGrayBalanced() const;
  virtual int32_t PD_GetAmbientLight() const;
  virtual uint32_t PD_GetByteOrder() const;
  virtual void PD_GetRawTimeStamp(char stamps[4][12]) const;
  virtual int32_t PD_GetRGBW(xyzColor* red, xyzColor* green, xyzColor* blue, xyzColor* white) const;

  // The target name of the private data ("" without one).
  std::string PD_GetTargetName() const;
  const std::string& path() const { return mPath; }
  const colorsync::Profile* profile() const { return mProfile.get(); }

 private:
  void ResetState();
  int16_t ReadPrivateBlock();
  int16_t ReadTRCTag(uint32_t signature, std::unique_ptr<CSpline>* curve);
  void CreateGammaTarget(double gamma, int n);
  void FillHeader();
  bool WriteCurves();
  bool SaveProfileToDisk();
  int32_t BlockInt(size_t offset) const;

  std::string mPath;
  std::unique_ptr<colorsync::Profile> mProfile;
  colorsync::Header mHeader{};
  std::unique_ptr<CSpline> mRedTarget, mGreenTarget, mBlueTarget;
  xyzColor mWhitePoint{0, 0, 0};
  int32_t mWhitePointKelvin = 0;
  double mWhiteLuminance = -1.0, mBlackLuminance = -1.0;
  double mCurveGamma = 2.2;
  uint32_t mPrivateVersion = 0;
  std::unique_ptr<uint8_t[]> mPrivateData;
};
