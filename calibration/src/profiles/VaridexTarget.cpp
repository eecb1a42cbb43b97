/*
 * Loads display calibration targets from ICC profiles and writes them back. OpenTarget or
 * SetProfileRefV2 supplies the in-memory profile, and ReadTarget then splits it into white point,
 * private block and three channel curves held as members. Saving runs the other way: the setters
 * fill those members, CreateTarget supplies an empty profile, and WriteTarget or WriteCurve turns
 * the members into tags and writes the file at mPath. mCurveGamma ties both directions together:
 * -1 means the curves are tables, and another value is a plain exponent that stands for the three
 * of them.
 */
#include "VaridexTarget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "ColorConversions.h"
#include "Gamma.h"
#include "ICCDisplayProfile.h"
#include "PrivateTag.h"
#include "ProfileBytes.h"
#include "Spline.h"
#include "SupportRoutines.h"
#include "TextUtils.h"
#include "bridge/RBAccess.h"
#include "utf8/percent_escapes.h"

using colorsync::MakeSignature;
using namespace profile_bytes;

namespace {

constexpr const char* kSourceUnit = "VaridexTarget";
constexpr size_t kMaxPath = 1024;

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts matter because tolower is undefined for negative values, which a plain char above
    // 127 can be. The four-iterator form of equal also compares lengths, so a prefix does not
    // match.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The path a file URL names: "file://", an empty host or "localhost" (the
// scheme and the host in any case), then the absolute path up to any query
// or fragment, its percent escapes decoded. None for any other URL, a
// malformed escape or an escaped NUL, which no path can hold.
std::optional<std::string> FileSystemPath(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  // substr clamps to the length of the URL, so one shorter than the scheme simply fails to
  // compare.
  if (!EqualsIgnoringAsciiCase(url.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  url.remove_prefix(kScheme.size());
  const size_t slash = url.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  if (const std::string_view host = url.substr(0, slash); !host.empty() && !EqualsIgnoringAsciiCase(host, "localhost"))
    return std::nullopt;
  std::string_view encoded = url.substr(slash);
  // The cut comes before the decoding, so that an escaped "%3F" or "%23" stays part of the file
  // name. "/a%20b?x" becomes "/a b". With neither mark present, npos keeps the whole text.
  encoded = encoded.substr(0, encoded.find_first_of("?#"));
  std::optional<std::string> path = utf8::DecodePercentEscapes(encoded);
  if (path && path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

// Gives the target a curve of its own, so the caller keeps ownership of the one passed in. Null
// stays null, which WriteCurves later treats as a missing curve.
std::unique_ptr<CSpline> CopyOf(const CSpline* curve) {
  if (!curve) return nullptr;
  auto copy = std::make_unique<CSpline>();
  copy->Copy(curve);
  return copy;
}

}  // namespace

VaridexTarget::VaridexTarget() { ResetState(); }

VaridexTarget::~VaridexTarget() { CloseTarget(); }

// Returns the fields to the "nothing known" state: -1 for a luminance that is absent, 0 for no
// white-point choice. mPath is kept, since OpenTarget calls this just before it reads from that
// path.
void VaridexTarget::ResetState() {
  mProfile.reset();
  mRedTarget.reset();
  mGreenTarget.reset();
  mBlueTarget.reset();
  mPrivateData.reset();
  mHeader = colorsync::Header{};
  mWhitePoint = xyzColor{0, 0, 0};
  mWhitePointKelvin = 0;
  mWhiteLuminance = mBlackLuminance = -1.0;
  mCurveGamma = 2.2;
  mPrivateVersion = 0;
}

void VaridexTarget::SetPath(const char* path) { mPath = path ? path : ""; }

void VaridexTarget::SetCFURL(const char* url) {
  if (!url) {
    mPath.clear();
    return;
  }
  // A URL that yields no path, or one of 1024 bytes or more, leaves the earlier path in place; a
  // null URL clears it. The strict comparison leaves room for a terminator in a buffer of kMaxPath
  // bytes.
  if (std::optional<std::string> path = FileSystemPath(url); path && path->size() < kMaxPath) mPath = std::move(*path);
}

// Only a pointer is passed, so the caller must provide kMaxPath bytes.
void VaridexTarget::GetTargetPath(char* out) const {
  if (out) CopyText(out, kMaxPath, mPath);
}

int16_t VaridexTarget::OpenTarget() {
  ResetState();
  if (mPath.empty() || mPath.find('\0') != std::string::npos) return kTargetNoPath;
  // The file is read into a separate object that becomes mProfile only on success. After a failure
  // mProfile is null, and ReadTarget reports kTargetNotUsable.
  auto profile = std::make_unique<colorsync::Profile>();
  if (colorsync::Profile::ReadFile(mPath, profile.get()) != colorsync::Status::kOk) return kTargetNotUsable;
  mProfile = std::move(profile);
  return 0;
}

int16_t VaridexTarget::SetProfileRefV2(const colorsync::Profile* profile) {
  if (!profile) return kTargetNotUsable;
  try {
    mProfile = std::make_unique<colorsync::Profile>(*profile);
  } catch (const std::bad_alloc&) {
    // Drops the earlier profile too, so that a later ReadTarget cannot take it for the one that
    // failed to copy.
    mProfile.reset();
    return kTargetCopyFailed;
  }
  return 0;
}

int16_t VaridexTarget::CloseTarget() {
  ResetState();
  return 0;
}

// Replaces the profile alone and leaves curves, white point and luminances as they are. The save
// methods depend on this, because they run the setters first; a ResetState here would wipe what
// they are about to write.
int16_t VaridexTarget::CreateTarget() {
  try {
    mProfile = std::make_unique<colorsync::Profile>();
  } catch (const std::bad_alloc&) {
    mProfile.reset();
    return kTargetWriteFailed;
  }
  return 0;
}

// --- reading -----------------------------------------------------------------------------

int16_t VaridexTarget::ReadTarget() {
  if (!mProfile) return kTargetNotUsable;
  mHeader = mProfile->header();
  // The major version is the top byte: 0x02000000 gives 2 and is accepted.
  if ((mHeader.profileVersion >> 24) < 2) {
    DisplayStrError(kVersionTooOldText, static_cast<uint32_t>(kTargetUnreadable), kSourceUnit, __LINE__, 0, 0);
    return kTargetUnreadable;
  }
  if (const std::vector<uint8_t>* wtpt = mProfile->Tag(MakeSignature("wtpt"))) {
    // 20 bytes are the 8-byte tag head plus three 4-byte fixed-point numbers. A profile without
    // the tag is accepted and leaves the white point unchanged.
    if (wtpt->size() < 20) return kTargetUnreadable;
    const uint8_t* p = wtpt->data();
    mWhitePoint = xyzColor{Fix2X(static_cast<int32_t>(GetBE32(p + 8))), Fix2X(static_cast<int32_t>(GetBE32(p + 12))),
                           Fix2X(static_cast<int32_t>(GetBE32(p + 16)))};
  }
  if (int16_t s = ReadPrivateBlock()) return s;
  // Printer profiles need no channel curves here, so three straight lines stand in for them. The
  // private block has been read by then and stays available.
  if (mHeader.profileClass == MakeSignature("prtr")) {
    CreateGammaTarget(1.0, 3);
    return 0;
  }
  if (int16_t s = ReadTRCTag(MakeSignature("rTRC"), &mRedTarget)) return s;
  if (int16_t s = ReadTRCTag(MakeSignature("gTRC"), &mGreenTarget)) return s;
  return ReadTRCTag(MakeSignature("bTRC"), &mBlueTarget);
}

int16_t VaridexTarget::ReadPrivateBlock() {
  const std::vector<uint8_t>* tag = mProfile->Tag(kPrivateTagSignature);
  mPrivateData.reset();
  if (!tag) {
    mPrivateVersion = 0;
    return 0;
  }
  // A tag without a single byte holds no block, not even its signature: the
  // file is refused as a malformed curve or white-point tag is.
  if (tag->empty()) {
    mPrivateVersion = 0;
    return kTargetUnreadable;
  }
  // The zero fill covers a tag shorter than the block: a 32-byte head-only tag reads as 0 in the
  // fields after it. Bytes beyond 8152 are ignored.
  uint8_t* block = new (std::nothrow) uint8_t[kPrivateBlockSize]();
  if (!block) return kTargetNoMemory;
  mPrivateData.reset(block);
  std::memcpy(block, tag->data(), std::min(tag->size(), kPrivateBlockSize));
  mPrivateVersion = GetBE32(block + qrpt::kVersion);
  // Converts the head's numbers to host order in place, so that GetHost can read them below. This
  // must happen once per loaded block, as a second pass would swap them back on a little-endian
  // machine.
  for (size_t o : {qrpt::kFlags, qrpt::kKelvin, qrpt::kDaylight}) PutHost(block + o, GetBE32(block + o));
  for (size_t o : {qrpt::kBlackWhole, qrpt::kBlackFraction, qrpt::kWhiteWhole, qrpt::kWhiteFraction})
    PutHost(block + o, GetBE16(block + o));
  // The first matching flag wins, in the order daylight, colour temperature, native. A stored
  // daylight number 65 becomes -65, the same coding PutPrivateHead takes. With none of the flags,
  // the value set earlier stays.
  const uint32_t flags = GetHost<uint32_t>(block + qrpt::kFlags);
  if (flags & kHeadDaylight)
    // The file holds the illuminant's number; its negation wraps as the
    // writer's does, so that no stored value overflows a signed int.
    mWhitePointKelvin = static_cast<int32_t>(0u - GetHost<uint32_t>(block + qrpt::kDaylight));
  else if (flags & kHeadKelvin)
    mWhitePointKelvin = static_cast<int32_t>(GetHost<uint32_t>(block + qrpt::kKelvin));
  else if (flags & kHeadNative)
    mWhitePointKelvin = -1;
  // Luminances are 16.16 numbers split into two halves: whole 120 and fraction 32768 give 120.5.
  // Without its flag a luminance keeps its earlier value, which is -1 after ResetState.
  if (flags & kHeadBlack)
    mBlackLuminance =
        GetHost<uint16_t>(block + qrpt::kBlackWhole) + GetHost<uint16_t>(block + qrpt::kBlackFraction) / 65536.0;
  if (flags & kHeadWhite)
    mWhiteLuminance =
        GetHost<uint16_t>(block + qrpt::kWhiteWhole) + GetHost<uint16_t>(block + qrpt::kWhiteFraction) / 65536.0;
  return 0;
}

namespace {

// The value at x of the linear spline through `count` points evenly spaced
// over [0, 1] with the heights entry(0) ... entry(count - 1), exactly as a
// CSpline made with InitSpline(kSplineLinear, count, 0, 1) and those heights
// gives it, but from the two entries around x: a curve of any length costs
// two reads a sample, and no copy of its points.
template <class Entry>
double SampleEvenCurve(int count, const Entry& entry, double x) {
  // count must be at least 2, or the division has no valid result. The caller handles shorter
  // curves itself.
  const double step = (1.0 - 0.0) / (count - 1);
  const auto at = [&](int i) { return step * i; };  // the spline's own abscissae
  if (x <= at(0)) return entry(0);
  // The separate test for 1.0 is needed because step * (count - 1) can round to slightly more than
  // 1, which would send the end point into the interpolation.
  if (x >= at(count - 1) || x == 1.0) return entry(count - 1);
  // k: the last point at or left of x (the spline takes the first point
  // right of x and steps back one).
  int k = static_cast<int>(std::clamp(std::floor(x / step), 0.0, static_cast<double>(count - 2)));
  while (k > 0 && at(k) > x) --k;
  while (k + 1 < count - 1 && at(k + 1) <= x) ++k;
  // With 256 entries and x = 0.1, x / step is 25.5, so k is 25 and the result lies halfway between
  // entries 25 and 26. The loops above correct a floor that rounding put one point off, and k
  // stays at most count - 2, so entry k + 1 exists.
  const double p1 = entry(k), p2 = entry(k + 1);
  const double t = (x - at(k)) * (1.0 / (at(k + 1) - at(k)));
  return std::clamp(p1 + (p2 - p1) * t, 0.0, 1.0);
}

}  // namespace

int16_t VaridexTarget::ReadTRCTag(uint32_t signature, std::unique_ptr<CSpline>* curve) {
  const std::vector<uint8_t>* tag = mProfile->Tag(signature);
  if (!tag) return kTargetMissingCurve;
  if (tag->size() < 12) return kTargetUnreadable;
  const uint8_t* p = tag->data();
  // 64 bits keep the size check honest: a count of 0xFFFFFFFF needs 8589934602 bytes, a sum that
  // would wrap in 32 bits and pass.
  const uint64_t count = GetBE32(p + 8);
  // The entries must lie inside the tag.
  if (count > 0 && 12 + 2 * count > tag->size()) return kTargetUnreadable;
  // The old curve is dropped only after the checks, so a refused tag leaves it in place.
  curve->reset();
  auto c = std::make_unique<CSpline>();
  // A count of 0 is the ICC form of the identity curve, hence gamma 1.
  if (count == 0) {
    c->InitSpline(kSplineLinear, 3, 0.0, 1.0);
    c->SetSplineGamma(1.0);
    mCurveGamma = 1.0;
  } else if (count == 1) {
    // A single entry is the exponent itself and not a point of the curve.
    const double gamma = Fixed16ToFloat(p + 12);
    c->InitSpline(kSplineLinear, 11, 0.0, 1.0);
    c->SetSplineGamma(gamma);
    mCurveGamma = gamma;
  } else {
    const int entries = static_cast<int>(count);
    auto entry = [&](int i) { return GetBE16(p + 12 + 2 * static_cast<size_t>(i)) / 65535.0; };
    // Curves of 3, 5 or 11 points are kept point for point. Other lengths, such as 2 or 256, are
    // resampled to 11 points at 0, 0.1 and so on up to 1.
    const int n = (count == 3 || count == 5 || count == 11) ? entries : 11;
    c->InitSpline(kSplineLinear, n, 0.0, 1.0);
    if (n == entries) {
      for (int i = 0; i < n; ++i) c->SetY(i, entry(i));
    } else {
      for (int i = 0; i < n; ++i) c->SetY(i, SampleEvenCurve(entries, entry, i / 10.0));
    }
    // Marks the curves as tables, so that WriteCurves writes their points and not an exponent.
    mCurveGamma = -1.0;
  }
  *curve = std::move(c);
  return 0;
}

void VaridexTarget::CreateGammaTarget(double gamma, int n) {
  for (auto* slot : {&mRedTarget, &mGreenTarget, &mBlueTarget}) {
    auto c = std::make_unique<CSpline>();
    c->InitSpline(kSplineLinear, n, 0.0, 1.0);
    c->SetSplineGamma(gamma);
    *slot = std::move(c);
  }
  mCurveGamma = gamma;
}

// --- private-block fields ------------------------------------------------------------------

int32_t VaridexTarget::BlockInt(size_t offset) const {
  // Returns 0 without a block, so the getters built on this cannot tell a stored 0 from a missing
  // block. The offset is not checked and must leave four bytes inside the block.
  return mPrivateData ? GetHost<int32_t>(mPrivateData.get() + offset) : 0;
}

int32_t VaridexTarget::PD_GetDisplayType() const { return BlockInt(qrpt::kMonitorKind); }
double VaridexTarget::PD_GetTargetGamma() const { return Fix2X(BlockInt(qrpt::kTargetGamma)); }
int32_t VaridexTarget::PD_GetTargetKelvin() const { return BlockInt(qrpt::kTargetKelvin); }
// X, Y and Z are consecutive 4-byte fixed-point numbers at 6512, 6516 and 6520.
xyzColor VaridexTarget::PD_GetTargetWhitePoint() const {
  return xyzColor{Fix2X(BlockInt(qrpt::kTargetWhite)), Fix2X(BlockInt(qrpt::kTargetWhite + 4)),
                  Fix2X(BlockInt(qrpt::kTargetWhite + 8))};
}
int32_t VaridexTarget::PD_GetLuminanceMode() const { return BlockInt(qrpt::kLuminanceMode); }
double VaridexTarget::PD_GetTargetBlackLuminance() const { return Fix2X(BlockInt(qrpt::kTargetBlack)); }
double VaridexTarget::PD_GetTargetWhiteLuminance() const { return Fix2X(BlockInt(qrpt::kTargetWhiteLum)); }
int32_t VaridexTarget::PD_GetGrayBalanced() const { return BlockInt(qrpt::kGrayBalanced); }
int32_t VaridexTarget::PD_GetAmbientLight() const { return BlockInt(qrpt::kAmbientLight); }
uint32_t VaridexTarget::PD_GetByteOrder() const { return static_cast<uint32_t>(BlockInt(qrpt::kByteOrder)); }

void VaridexTarget::PD_GetRawTimeStamp(char stamps[4][12]) const {
  // Four stamps of twelve characters, copied without terminators. Without a block the caller's
  // array is left untouched.
  if (mPrivateData) std::memcpy(stamps, mPrivateData.get() + qrpt::kUncStamps, 48);
}

// Returns 0 on success, 88 without a block, 888 when the first ramp is empty and 2 when a count
// lies outside 1 to 64. The outputs are written only on success, and null ones are skipped.
int32_t VaridexTarget::PD_GetRGBW(xyzColor* red, xyzColor* green, xyzColor* blue, xyzColor* white) const {
  if (!mPrivateData) return 88;
  int32_t counts[4];
  for (int r = 0; r < 4; ++r) counts[r] = BlockInt(qrpt::kUncCounts + 4 * static_cast<size_t>(r));
  if (counts[0] == 0) return 888;
  for (int32_t n : counts)
    if (n < 1 || n > 64) return 2;
  xyzColor* out[4] = {red, green, blue, white};
  for (int r = 0; r < 4; ++r) {
    // Picks the last measured entry of the ramp, with white taken from the grey one. For green
    // with 11 entries the offset is 300 + 768 + 12 * 10 = 1188. The range check above keeps this
    // inside the ramp's 768 bytes.
    const uint8_t* entry = mPrivateData.get() + qrpt::kUncRamps + qrpt::kRampBytes * static_cast<size_t>(r) +
                           12 * static_cast<size_t>(counts[r] - 1);
    if (out[r]) *out[r] = FixedXYZ2X(GetHost<CMFixedXYZColor>(entry));
  }
  return 0;
}

std::string VaridexTarget::PD_GetTargetName() const {
  std::string name;
  // The search stops at the field's 256 bytes, so a name without a terminator is cut there and
  // does not run into the next field.
  if (mPrivateData) FieldText(mPrivateData.get() + qrpt::kTargetName, qrpt::kNameWidth, &name);
  return name;
}

// --- writing -------------------------------------------------------------------------------

void VaridexTarget::SetRedTarget(const CSpline* curve) { mRedTarget = CopyOf(curve); }
void VaridexTarget::SetGreenTarget(const CSpline* curve) { mGreenTarget = CopyOf(curve); }
void VaridexTarget::SetBlueTarget(const CSpline* curve) { mBlueTarget = CopyOf(curve); }

void VaridexTarget::FillHeader() {
  mHeader = RGBProfileHeader(0x02000000, colorsync::kDisplayClass);
  mProfile->SetHeader(mHeader);
}

bool VaridexTarget::WriteCurves() {
  const uint32_t sigs[3] = {MakeSignature("rTRC"), MakeSignature("gTRC"), MakeSignature("bTRC")};
  // The exact comparison works because -1 has an exact floating-point form. With an exponent set,
  // the curves themselves are ignored and may be missing.
  if (mCurveGamma != -1.0) {
    for (uint32_t s : sigs) mProfile->SetTag(s, GammaCurveTag(mCurveGamma));
    return true;
  }
  if (!mRedTarget || !mGreenTarget || !mBlueTarget || mRedTarget->GetNumberOfPoints() < 1) return false;
  // The red curve sets the table length for the three channels.
  const int n = mRedTarget->GetNumberOfPoints();
  const CSpline* curves[3] = {mRedTarget.get(), mGreenTarget.get(), mBlueTarget.get()};
  for (int c = 0; c < 3; ++c) mProfile->SetTag(sigs[c], TableCurveTag(*curves[c], n));
  return true;
}

bool VaridexTarget::SaveProfileToDisk() {
  return mProfile && !mPath.empty() && mProfile->WriteFile(mPath) == colorsync::Status::kOk;
}

int16_t VaridexTarget::WriteTarget() {
  if (!mProfile) return kTargetWriteFailed;
  try {
    FillHeader();
    const int32_t white[3] = {X2Fix(mWhitePoint.X), X2Fix(mWhitePoint.Y), X2Fix(mWhitePoint.Z)};
    mProfile->SetTag(MakeSignature("wtpt"), XYZTag(white));
    // Just the 32-byte head is stored, as version 1. Luminances of -1 are left out of it.
    std::vector<uint8_t> block(kPrivateHeadSize, 0);
    PutPrivateHead(block.data(), 1, mWhitePointKelvin, mBlackLuminance, mWhiteLuminance);
    mProfile->SetTag(kPrivateTagSignature, std::move(block));
    // Curves come first: if they are incomplete, the short-circuit returns before the file on disk
    // is touched.
    if (!WriteCurves() || !SaveProfileToDisk()) return kTargetWriteFailed;
  } catch (const std::bad_alloc&) {
    return kTargetWriteFailed;
  }
  return 0;
}

// Sets neither white point nor private block. In a profile fresh from CreateTarget the curves are
// thus the only tags.
int16_t VaridexTarget::WriteCurve() {
  if (!mProfile) return kTargetWriteFailed;
  try {
    FillHeader();
    if (!WriteCurves() || !SaveProfileToDisk()) return kTargetWriteFailed;
  } catch (const std::bad_alloc&) {
    return kTargetWriteFailed;
  }
  return 0;
}

int16_t VaridexTarget::SaveTargetFile(Gamma* gamma) {
  if (!gamma) return kTargetWriteFailed;
  SetRedTarget(gamma->GetRedTarget());
  SetGreenTarget(gamma->GetGreenTarget());
  SetBlueTarget(gamma->GetBlueTarget());
  SetWhitePointKelvin(gamma->GetTargetKelvin());
  SetWhitePoint(gamma->GetTargetWhitePoint());
  // With luminance mode 0 both values become -1, which keeps them out of the private head.
  const bool luminances = gamma->mLuminanceMode != 0;
  SetBlackLuminance(luminances ? gamma->GetTargetBlackLuminance() : -1.0);
  SetWhiteLuminance(luminances ? gamma->GetTargetWhiteLuminance() : -1.0);
  SetCurveGamma(gamma->GetTargetGamma());
  if (CreateTarget() != 0 || WriteTarget() != 0) return kTargetWriteFailed;
  // The calibration object learns the path only once the file has been written, so a failed save
  // leaves its paths unchanged.
  gamma->SetTargetPath(mPath.c_str());
  gamma->SetCurvePath(mPath.c_str());
  return 0;
}

int16_t VaridexTarget::SaveCurveFile(Gamma* gamma) {
  if (!gamma) return kTargetWriteFailed;
  SetRedTarget(gamma->GetRedTarget());
  SetGreenTarget(gamma->GetGreenTarget());
  SetBlueTarget(gamma->GetBlueTarget());
  SetCurveGamma(gamma->GetTargetGamma());
  if (CreateTarget() != 0 || WriteCurve() != 0) return kTargetWriteFailed;
  // Unlike SaveTargetFile, this leaves the object's target path alone, as the file holds curves
  // and no target settings.
  gamma->SetCurvePath(mPath.c_str());
  return 0;
}
