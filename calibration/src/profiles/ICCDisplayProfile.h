// Writing a calibration object as an ICC display profile: the header, the
// colorants, tone curves, adaptation, video-card table and private tags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ColorTypes.h"
#include "colorsync/icc.h"

class Gamma;
class CSpline;

// The 128-byte ICC header with its numeric fields in host byte order; the
// profile container's header record has exactly this layout.
using Local_CM2Header = colorsync::Header;

constexpr uint32_t kVersion4 = 0x04000000;
constexpr uint32_t kVersion24 = 0x02400000;

// The header every RGB profile this library writes starts from: the given
// version and class, RGB against XYZ, stamped with the local time now, the
// D50 illuminant. The creator is left to the caller.
Local_CM2Header RGBProfileHeader(uint32_t version, uint32_t profileClass);

// One profile under construction, held by the profile container.
class ICCProfile {
 public:
  explicit ICCProfile(uint32_t profileClass) : mProfileClass(profileClass) {}
  virtual ~ICCProfile() { CloseProfile(); }
  ICCProfile(const ICCProfile&) = delete;
  ICCProfile& operator=(const ICCProfile&) = delete;

  bool CreateProfile();
  void SetProfileHeader(const Local_CM2Header& header);
  void SetTagData(uint32_t signature, std::vector<uint8_t> data);
  // Serialises the profile and writes it to the file (atomically).
  bool SaveProfileToURL(const std::string& path);
  void CloseProfile() { mProfile.reset(); }
  const colorsync::Profile* profile() const { return mProfile.get(); }

 protected:
  uint32_t mProfileClass;
  std::unique_ptr<colorsync::Profile> mProfile;
};

class ICCDisplayProfile : public ICCProfile {
 public:
  ICCDisplayProfile() : ICCProfile(colorsync::kDisplayClass) {}

  void SetTRC(Gamma* gamma, int singlePointGamma);
  void SetProfileWhitePoint(const xyzColor& white);
  void SetColorantTags(const xyzColor& red, const xyzColor& green, const xyzColor& blue);
  void SetProfileLuminance(double white, double black) {
    mWhiteLuminance = white;
    mBlackLuminance = black;
  }
  void SetProfileCopyright(const char* text) { mCopyright = text; }
  void SetProfileDescription(std::optional<std::string> description) { mDescription = std::move(description); }
  // Header and every tag in order; false at the first step that fails (the
  // tags set before it stay).
  bool WriteDisplayProfileTags(Gamma* gamma);

  bool WritePrivateTag(Gamma* gamma);
  bool WriteVideoCardGammaTag(Gamma* gamma);
  bool WriteMV02Tag(Gamma* gamma);

  const Local_CM2Header& header() const { return mHeader; }

 private:
  bool WriteDescription(bool version4);
  bool WriteTRCs();

  Local_CM2Header mHeader{};
  xyzColor mWhitePoint{0, 0, 0};
  int32_t mMediaWhite[3] = {};
  int32_t mRedColorant[3] = {}, mGreenColorant[3] = {}, mBlueColorant[3] = {};
  double mWhiteLuminance = -1.0, mBlackLuminance = -1.0;
  bool mUseSingleGamma = false;
  float mRedGamma = 0, mGreenGamma = 0, mBlueGamma = 0;
  const CSpline *mRedCurve = nullptr, *mGreenCurve = nullptr, *mBlueCurve = nullptr;
  std::optional<std::string> mDescription;  // UTF-8
  const char* mCopyright = nullptr;
};

// --- pieces shared with the target files and the tests ---------------------------------

// The XYZ type tag of three s15Fixed16 values.
std::vector<uint8_t> XYZTag(const int32_t xyz[3]);
// A 'curv' tag of one u8Fixed8 gamma (trunc(gamma x 256)).
std::vector<uint8_t> GammaCurveTag(double gamma);
// A 'curv' tag of n entries, entry i = trunc(65535 x curve(i / (n - 1))).
std::vector<uint8_t> TableCurveTag(const CSpline& curve, int n);
// The chromaticity of a measured colour, with Y = 1 (all zero when Y <= 0).
xyYColor cvtXYZtoxyY(const xyzColor& c);
bool isBlueOutsideSRGB(const xyYColor& blue);
void clipBlueToSRGB(xyYColor* blue);
// The language and country codes of the current locale ("en", "US").
std::string LanguageCode();
std::string CountryCode();
