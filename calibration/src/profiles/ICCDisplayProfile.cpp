/*
 * Turns a calibration into the tags of an ICC display profile. The setters of ICCDisplayProfile
 * first collect curves, white, colorants and texts; WriteDisplayProfileTags then encodes them into
 * the in-memory profile, and SaveProfileToURL writes that to disk. CreateProfile must have
 * succeeded before, because header and tag writes without a profile are silently dropped. The free
 * functions encode single tags, convert colours and texts, and derive the language and country
 * from the environment.
 */
#include "ICCDisplayProfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ColorConversions.h"
#include "Gamma.h"
#include "Matrix3.h"
#include "PrivateTag.h"
#include "ProfileBytes.h"
#include "VideoCardUtils.h"
#include "bridge/RBAccess.h"
#include "colorsync/icc.h"

using colorsync::MakeSignature;
using namespace profile_bytes;

namespace {

constexpr double kD50[3] = {0.9642, 1.0, 0.8249};
// Floor for the colorant components, which also replaces values that are negative or not finite.
constexpr double kMinColorant = 0.000123;
constexpr size_t kMaxAsciiDescription = 256;

// The code points of a UTF-8 text; a byte that starts no valid sequence
// stands for U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    uint8_t c = p[i];
    // The leading bits of the first byte give the number of continuation bytes, 0 to 3; -1 marks a
    // byte that cannot start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Surrogates and values above U+10FFFF are refused as well. Moving on by a single byte lets
    // the following bytes be examined afresh: a text ending in E2 82 gives two U+FFFD.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += 1 + static_cast<size_t>(extra);
  }
  return out;
}

std::vector<uint8_t> UTF16BE(const std::string& text) {
  std::vector<uint8_t> out;
  auto unit = [&](uint32_t u) {
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u));
  };
  for (uint32_t cp : CodePoints(text)) {
    // Characters beyond U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
    // gives D83D and DE00. CodePoints lets no lone surrogate through, so the other branch fits
    // into one unit.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// The text as ASCII: unchanged when it is ASCII and fits, else each other
// character as '?'; at most 256 characters either way.
std::string ASCIIText(const std::string& text) {
  std::string out;
  for (uint32_t cp : CodePoints(text)) {
    if (out.size() == kMaxAsciiDescription) break;
    out.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
  }
  return out;
}

// A locale's language or country as the 'mluc' record's two-letter code;
// the C and POSIX locales (and any other without two letters there) name
// none, and the fallback stands in.
void PutCode(std::vector<uint8_t>* tag, const std::string& code, const char (&fallback)[3]) {
  const bool letters = code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
                       std::isalpha(static_cast<unsigned char>(code[1]));
  const char* use = letters ? code.c_str() : fallback;
  tag->push_back(static_cast<uint8_t>(use[0]));
  tag->push_back(static_cast<uint8_t>(use[1]));
}

std::string LocaleName() {
  // The first variable that is set and not empty wins, in the order of precedence POSIX gives for
  // messages.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return {};
}

void ToFixed(const double v[3], int32_t out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = X2Fix(v[i]);
}

// The adaptation from a white (XYZ, Y = 1) to D50: by XYZ scaling with
// CAM_Mode 1, else Bradford.
void AdaptationToD50(MAT3* a, const xyYColor& white, int32_t camMode) {
  VEC3 from;
  // Converts chromaticity to XYZ with Y = 1: X = x / y and Z = (1 - x - y) / y. A white with y = 0
  // gets X = Z = 0 instead of a division by zero.
  VEC3init(&from, white.y > 0 ? white.x / white.y : 0.0, 1.0, white.y > 0 ? (1.0 - white.x - white.y) / white.y : 0.0);
  if (camMode == 1) {
    MAT3identity(a);
    // XYZ scaling is a diagonal matrix of the ratios D50 / white; a zero component gets the factor
    // 1.
    for (int i = 0; i < 3; ++i) a->v[i].n[i] = from.n[i] != 0.0 ? kD50[i] / from.n[i] : 1.0;
    return;
  }
  VEC3 to;
  VEC3init(&to, kD50[0], kD50[1], kD50[2]);
  BradfordAdaptationMatrix(a, from, to);
}

bool HasPoints(const CSpline* c) { return c && c->GetNumberOfPoints() > 0; }

// A reading as the MV02 text writes it: within what a colorimeter can
// report, so that the text of twelve readings always fits its 255 bytes
// (101 bytes of markup and at most 11 per reading, "-99999.9999"); a value
// that is no number is written as -1, the mark of a reading never taken.
constexpr double kLargestReading = 99999.9999;  // cd/m²
double ReportableReading(double v) {
  // NaN is handled first because std::clamp would pass it through, and the text would then hold a
  // word instead of a number.
  if (std::isnan(v)) return -1.0;
  return std::clamp(v, -kLargestReading, kLargestReading);
}

}  // namespace

// --- shared pieces ---------------------------------------------------------------------

std::vector<uint8_t> XYZTag(const int32_t xyz[3]) {
  TagWriter t(MakeSignature("XYZ "));
  for (int i = 0; i < 3; ++i) t.U32(static_cast<uint32_t>(xyz[i]));
  return t.Take();
}

// A 'curv' tag with a count of 1 holds a gamma as an 8.8 fixed-point number: 2.2 * 256 = 563.2 is
// stored as 563, about 2.199.
std::vector<uint8_t> GammaCurveTag(double gamma) {
  double v = std::trunc(gamma * 256.0);
  // The negated comparison also catches NaN, whose conversion to an integer would be undefined.
  if (!(v >= 0.0)) v = 0.0;
  if (v > 65535.0) v = 65535.0;
  return TagWriter(MakeSignature("curv")).U32(1).U16(static_cast<uint16_t>(v)).Take();
}

std::vector<uint8_t> TableCurveTag(const CSpline& curve, int n) {
  TagWriter t(MakeSignature("curv"));
  t.U32(static_cast<uint32_t>(n));
  for (int i = 0; i < n; ++i) {
    // Samples run from 0 to 1 inclusive: with n = 256, entry 255 is read at exactly 1. A value of
    // 0.5 is stored as 32767, since fractions are cut off.
    double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    double v = std::trunc(65535.0 * curve.GetYValX(x));
    if (!(v >= 0.0)) v = 0.0;
    if (v > 65535.0) v = 65535.0;
    t.U16(static_cast<uint16_t>(v));
  }
  return t.Take();
}

// Returns the chromaticity with Y set to 1, not the measured luminance. For XYZ (0.9642, 1,
// 0.8249) the sum is 2.7891, giving x = 0.3457 and y = 0.3585. A colour without positive Y becomes
// all zeros.
xyYColor cvtXYZtoxyY(const xyzColor& c) {
  if (!(c.Y > 0.0)) return xyYColor{0, 0, 0};
  double x = c.X / c.Y, z = c.Z / c.Y, s = x + 1.0 + z;
  if (s > 0.0) return xyYColor{x / s, 1.0 / s, 1.0};
  return xyYColor{0, 0, 1.0};
}

// The determinant's sign tells on which side of the line from sRGB green (0.30, 0.60) to sRGB blue
// (0.15, 0.06) the point lies. (0.14, 0.06) gives 0.0054 and is outside; a point on the line gives
// zero and is not.
bool isBlueOutsideSRGB(const xyYColor& b) {
  // Rows (1, 1, 1), (0.30, x, 0.15), (0.60, y, 0.06).
  double det = 1.0 * (b.x * 0.06 - 0.15 * b.y) - 1.0 * (0.30 * 0.06 - 0.15 * 0.60) + 1.0 * (0.30 * b.y - b.x * 0.60);
  return det > 0.0;
}

// Moves the point to the foot of its perpendicular on the green-blue line, with t = 0 at blue and
// t = 1 at green. (0.14, 0.06) gives t = -0.0048 and lands near (0.1493, 0.0574); t is not limited
// to 0..1.
void clipBlueToSRGB(xyYColor* b) {
  double t = ((b->x - 0.15) * 0.15 + (b->y - 0.06) * 0.54) / (0.15 * 0.15 + 0.54 * 0.54);
  b->x = 0.15 + 0.15 * t;
  b->y = 0.06 + 0.54 * t;
}

// "de_AT.UTF-8" gives "de" here and "AT" from CountryCode. The locale "C" gives "C", which PutCode
// then replaces by its fallback.
std::string LanguageCode() {
  std::string name = LocaleName();
  return name.substr(0, name.find_first_of("_.@"));
}

std::string CountryCode() {
  std::string name = LocaleName();
  size_t us = name.find('_');
  if (us == std::string::npos) return {};
  std::string rest = name.substr(us + 1);
  return rest.substr(0, rest.find_first_of(".@"));
}

// --- ICCProfile ------------------------------------------------------------------------

bool ICCProfile::CreateProfile() {
  try {
    mProfile = std::make_unique<colorsync::Profile>();
  } catch (...) {
    // A failed allocation leaves no profile, and the result tells the caller so.
    mProfile.reset();
  }
  return mProfile != nullptr;
}

void ICCProfile::SetProfileHeader(const Local_CM2Header& header) {
  if (mProfile) mProfile->SetHeader(header);
}

void ICCProfile::SetTagData(uint32_t signature, std::vector<uint8_t> data) {
  if (mProfile) mProfile->SetTag(signature, std::move(data));
}

bool ICCProfile::SaveProfileToURL(const std::string& path) {
  if (!mProfile || path.empty()) return false;
  return mProfile->WriteFile(path) == colorsync::Status::kOk;
}

// --- ICCDisplayProfile -------------------------------------------------------------------

void ICCDisplayProfile::SetTRC(Gamma* gamma, int singlePointGamma) {
  // The curves are kept as pointers, not copied, so the calibration object and its corrected
  // curves must stay unchanged until WriteTRCs has run.
  if (singlePointGamma != 0) {
    mUseSingleGamma = true;
    mRedGamma = mGreenGamma = mBlueGamma = static_cast<float>(gamma->GetTargetGamma());
  } else {
    mUseSingleGamma = false;
    mRedCurve = gamma->GetRedCorrectedCurve();
    mGreenCurve = gamma->GetGreenCorrectedCurve();
    mBlueCurve = gamma->GetBlueCorrectedCurve();
  }
}

void ICCDisplayProfile::SetProfileWhitePoint(const xyzColor& white) {
  // The white is kept as measured for the later colorant and adaptation steps; the tag value is
  // scaled to Y = 1, so (95.05, 100, 108.9) is written as (0.9505, 1, 1.089).
  mWhitePoint = white;
  // A white without luminance has no normalised form; it is written as zero.
  const double media[3] = {white.Y > 0 ? white.X / white.Y : 0.0, white.Y > 0 ? 1.0 : 0.0,
                           white.Y > 0 ? white.Z / white.Y : 0.0};
  ToFixed(media, mMediaWhite);
}

void ICCDisplayProfile::SetColorantTags(const xyzColor& red, const xyzColor& green, const xyzColor& blue) {
  // Uses the white stored by SetProfileWhitePoint, so that call has to come first.
  const xyYColor w = cvtXYZtoxyY(mWhitePoint);
  const xyYColor r = cvtXYZtoxyY(red), g = cvtXYZtoxyY(green);
  xyYColor b = cvtXYZtoxyY(blue);
  // Blue is pulled in before the matrix is built, so all three colorants are balanced against the
  // white with the adjusted blue.
  if (isBlueOutsideSRGB(b)) clipBlueToSRGB(&b);

  MAT3 m{};
  const double primaries[3][2] = {{r.x, r.y}, {g.x, g.y}, {b.x, b.y}};
  BuildRGB2XYZMatrix(&m, w.x, w.y, primaries);
  const int32_t camMode = RBA_GetPrefsVal(0);
  // Preference value 2 leaves the colorants relative to the display's own white; the other values
  // adapt them to D50.
  if (camMode != 2) {
    MAT3 a, adapted;
    AdaptationToD50(&a, w, camMode);
    MAT3per(&adapted, &a, &m);
    m = adapted;
  }
  int32_t* out[3] = {mRedColorant, mGreenColorant, mBlueColorant};
  // Columns of the matrix are the primaries and rows are X, Y and Z, so each colorant is one
  // column.
  for (int col = 0; col < 3; ++col) {
    double v[3];
    for (int row = 0; row < 3; ++row) {
      double c = m.v[row].n[col];
      v[row] = std::isfinite(c) && c >= kMinColorant ? c : kMinColorant;
    }
    ToFixed(v, out[col]);
  }
}

bool ICCDisplayProfile::WriteDescription(bool version4) {
  if (!mDescription) return false;
  if (version4) {
    std::vector<uint8_t> text = UTF16BE(*mDescription);
    TagWriter t(MakeSignature("mluc"));
    // One record of 12 bytes. Its text starts at offset 28: 8 bytes of type and reserved field, 8
    // for count and record size, and 12 for the record itself. The length is given in bytes, not
    // characters.
    t.U32(1).U32(12);
    std::vector<uint8_t> codes;
    PutCode(&codes, LanguageCode(), "en");
    PutCode(&codes, CountryCode(), "US");
    t.Bytes(codes.data(), codes.size()).U32(static_cast<uint32_t>(text.size())).U32(28);
    t.Bytes(text.data(), text.size());
    SetTagData(MakeSignature("desc"), t.Take());
    return true;
  }
  std::string ascii = ASCIIText(*mDescription);
  TagWriter t(MakeSignature("desc"));
  // The count includes the terminating NUL, so "Desk" is written with 5. The 78 zero bytes are the
  // empty Unicode part (8 bytes) and the empty Macintosh part (70 bytes) that the version 2 type
  // requires.
  t.U32(static_cast<uint32_t>(ascii.size() + 1)).Bytes(ascii.data(), ascii.size()).Zeros(1).Zeros(78);
  SetTagData(MakeSignature("desc"), t.Take());
  return true;
}

bool ICCDisplayProfile::WriteTRCs() {
  const uint32_t sigs[3] = {MakeSignature("rTRC"), MakeSignature("gTRC"), MakeSignature("bTRC")};
  if (mUseSingleGamma) {
    const float gammas[3] = {mRedGamma, mGreenGamma, mBlueGamma};
    for (int c = 0; c < 3; ++c) SetTagData(sigs[c], GammaCurveTag(gammas[c]));
    return true;
  }
  // The curves are checked together before the first tag is set, so a missing one leaves no
  // partial set of tone curves.
  if (!HasPoints(mRedCurve) || !HasPoints(mGreenCurve) || !HasPoints(mBlueCurve)) return false;
  const CSpline* curves[3] = {mRedCurve, mGreenCurve, mBlueCurve};
  for (int c = 0; c < 3; ++c) SetTagData(sigs[c], TableCurveTag(*curves[c], 256));
  return true;
}

Local_CM2Header RGBProfileHeader(uint32_t version, uint32_t profileClass) {
  Local_CM2Header h{};
  h.preferredCMM = MakeSignature("appl");
  h.profileVersion = version;
  h.profileClass = profileClass;
  h.dataColorSpace = MakeSignature("RGB ");
  h.connectionSpace = MakeSignature("XYZ ");
  time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // struct tm counts years from 1900 and months from 0, while the header wants calendar values.
  const int parts[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
  for (int i = 0; i < 6; ++i) h.dateTime[i] = static_cast<uint16_t>(parts[i]);
  h.fileSignature = colorsync::kFileSignature;
  h.primaryPlatform = MakeSignature("APPL");
  h.deviceManufacturer = MakeSignature("NONE");
  // D50 in 16.16 fixed point, the same white as kD50: 0xF6D6 / 65536 = 0.9642 and 0xD32D / 65536 =
  // 0.8249.
  h.illuminant[0] = 0xF6D6;
  h.illuminant[1] = 0x10000;
  h.illuminant[2] = 0xD32D;
  return h;
}

bool ICCDisplayProfile::WriteDisplayProfileTags(Gamma* gamma) {
  if (!mProfile) return false;
  const bool version4 = RBA_GetPrefsVal(1) == 1;

  mHeader = RGBProfileHeader(version4 ? kVersion4 : kVersion24, mProfileClass);
  mHeader.creator = MakeSignature("Nwtq");
  SetProfileHeader(mHeader);

  if (!WriteDescription(version4)) return false;
  if (!mCopyright) return false;
  SetTagData(MakeSignature("cprt"),
             TagWriter(MakeSignature("text")).Bytes(mCopyright, std::strlen(mCopyright)).Zeros(1).Take());
  SetTagData(MakeSignature("wtpt"), XYZTag(mMediaWhite));
  SetTagData(MakeSignature("rXYZ"), XYZTag(mRedColorant));
  SetTagData(MakeSignature("gXYZ"), XYZTag(mGreenColorant));
  SetTagData(MakeSignature("bXYZ"), XYZTag(mBlueColorant));
  if (!WriteTRCs()) return false;
  if (version4) {
    MAT3 a;
    // Version 4 profiles also record the matrix from the display's white to D50, row by row: XYZ
    // scaling for preference value 1, Bradford for the others.
    AdaptationToD50(&a, cvtXYZtoxyY(mWhitePoint), RBA_GetPrefsVal(0) == 1 ? 1 : 0);
    TagWriter t(MakeSignature("sf32"));
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) t.U32(static_cast<uint32_t>(X2Fix(a.v[row].n[col])));
    SetTagData(MakeSignature("chad"), t.Take());
  }
  if (!WriteVideoCardGammaTag(gamma)) return false;
  if (!WritePrivateTag(gamma)) return false;
  // Comes last because it uses up the stored text; when an earlier tag fails, the text is still
  // there for the next attempt.
  return WriteMV02Tag(gamma);
}

// Running out of memory here does not fail the profile, which stays usable as a display profile
// without the calibration data.
bool ICCDisplayProfile::WritePrivateTag(Gamma* gamma) {
  try {
    SetTagData(kPrivateTagSignature, BuildPrivateBlock(*gamma, mWhiteLuminance, mBlackLuminance));
  } catch (const std::bad_alloc&) {
    // Written without the block.
  }
  return true;
}

bool ICCDisplayProfile::WriteVideoCardGammaTag(Gamma* gamma) {
  const bool sixteenBit = gamma->mGrayBalanced == 5 || gamma->mGrayBalanced == 6;
  const std::string uuid = gamma->GetDisplayDescriptor().GetDeviceUUIDString();
  // The first call asks for the size alone. When no table is available or it would not fit the
  // record, the profile is written without one and the result is still true.
  uint32_t size = 0;
  if (GetVideoCardGammaV2(uuid, nullptr, &size, sixteenBit) != 0 || size == 0 ||
      size > sizeof(Local_CMVideoCardGamma))
    return true;
  Local_CMVideoCardGamma record{};
  if (GetVideoCardGammaV2(uuid, &record, &size, sixteenBit) != 0) return true;
  // The tag is the record behind an 8-byte prefix of type and zeros. The record's fields take 10
  // bytes, so the table starts at 18 and its size - 10 bytes end exactly at the tag's end.
  std::vector<uint8_t> tag(size + 8, 0);
  PutBE32(tag.data(), colorsync::kVideoCardGammaTag);
  PutBE32(tag.data() + 8, record.tagType);
  PutBE16(tag.data() + 12, record.channels);
  PutBE16(tag.data() + 14, record.entryCount);
  PutBE16(tag.data() + 16, record.entrySize);
  std::memcpy(tag.data() + 18, record.data, size - 10);
  // This call passes a copy and the next one moves the buffer away, so their order must not be
  // swapped. Both tags hold the same bytes.
  SetTagData(colorsync::kVideoCardGammaTag, tag);
  SetTagData(MakeSignature("MV00"), std::move(tag));
  return true;
}

bool ICCDisplayProfile::WriteMV02Tag(Gamma* gamma) {
  std::string text;
  // A text stored in the calibration object has priority; without one, the text is built from the
  // four uncorrected readings.
  const bool stored = gamma->mMV02Text[0] != '\0';
  try {
    if (stored) {
      text = gamma->mMV02Text;
    } else {
      const xyzColor* c[4] = {&gamma->mUncorrectedRed, &gamma->mUncorrectedGreen, &gamma->mUncorrectedBlue,
                              &gamma->mUncorrectedWhite};
      const char* format =
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Uncorrected><R>%0.4lf;%0.4lf;%0.4lf</R>"
          "<G>%0.4lf;%0.4lf;%0.4lf</G><B>%0.4lf;%0.4lf;%0.4lf</B><W>%0.4lf;%0.4lf;%0.4lf</W></Uncorrected>";
      double v[12];
      for (int i = 0; i < 4; ++i) {
        v[3 * i] = ReportableReading(c[i]->X);
        v[3 * i + 1] = ReportableReading(c[i]->Y);
        v[3 * i + 2] = ReportableReading(c[i]->Z);
      }
      char built[sizeof gamma->mMV02Text];
      const int n = std::snprintf(built, sizeof built, format, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                  v[9], v[10], v[11]);
      // snprintf returns the length it would have needed, so a value at or above the buffer size
      // means a cut text, which is not written.
      if (n < 0 || n >= static_cast<int>(sizeof built)) return false;
      text = built;
    }
    SetTagData(MakeSignature("MV02"), TagWriter(MakeSignature("text")).Bytes(text.data(), text.size()).Zeros(1).Take());
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A text handed over with a save request goes into this one profile.
  if (stored) std::memset(gamma->mMV02Text, 0, sizeof gamma->mMV02Text);
  return true;
}
