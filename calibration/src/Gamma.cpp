/*
 * Manages the state of one display's calibration: the readings, the targets and the correction
 * curves. The object owns its curves through raw pointers, and every allocate, resize and delete
 * method of a curve family goes through BuildCurves. CreateDefault sets up the calibration and
 * target curves, then the white and names, and binds the main display. Setting a new target white
 * empties the corrected curves, which makes HasBeenValidated false. A luminance of -1 stands for
 * "not set" throughout.
 */
#include "Gamma.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "ColorConversions.h"
#include "TextUtils.h"
#include "bridge/RBAccess.h"

namespace {

constexpr const char* kSourceUnit = "Gamma";
constexpr int32_t kNoMemoryText = 25;

// The Y of -1 is the mark: HasBeenCalibratedToTargetTemp compares the corrected white's Y with it,
// so a real reading must not be stored with that value.
constexpr xyzColor kUnset{0.0, -1.0, 0.0};

// Every curve slot, for copying and destruction.
constexpr CSpline* Gamma::*kCurveSlots[] = {
    &Gamma::mRedTarget,   &Gamma::mGreenTarget,   &Gamma::mBlueTarget,   &Gamma::mRedCorrection,
    &Gamma::mGreenCorrection, &Gamma::mBlueCorrection, &Gamma::mRedCorrected, &Gamma::mGreenCorrected,
    &Gamma::mBlueCorrected, &Gamma::uncRed,       &Gamma::uncGrn,        &Gamma::uncBlu,
    &Gamma::uncGra,       &Gamma::invUncRed,      &Gamma::invUncGrn,     &Gamma::invUncBlu,
    &Gamma::invUncGra,
};

// The caller takes ownership of the new curve.
CSpline* NewIdentityCurve(int n) {
  auto* s = new CSpline;
  s->InitSpline(kSplineLinear, n, 0.0, 1.0);
  return s;
}

// The name part of a path: after its last colon, less a final extension
// (compared without regard to case) when something is left before it.
void NameFromPath(const char* path, const char* extension, char* out, size_t capacity) {
  if (!out || capacity == 0) return;
  std::string_view p(path);
  // The last component: after the last "/" of a POSIX path (where ":" is an
  // ordinary character of a name), else after the last ":" of a colon path.
  const size_t slash = p.rfind('/');
  // A slash wins over a colon: "/Targets/D65:2.tgt" yields "D65:2", while "Disk:Targets:Photo.tgt"
  // yields "Photo". A path with neither is used whole.
  const size_t cut = slash != std::string_view::npos ? slash : p.rfind(':');
  std::string_view name = cut == std::string_view::npos ? p : p.substr(cut + 1);
  // Five characters are the least that leave something before a four-character extension, so a
  // file called just ".tgt" keeps its name. Only the tail is lowered in case, so the extension
  // passed in must be lower case.
  if (name.size() >= 5) {
    std::string_view tail = name.substr(name.size() - 4);
    bool same = true;
    for (size_t i = 0; i < 4; ++i)
      if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i]) same = false;
    if (same) name.remove_suffix(4);
  }
  CopyText(out, capacity, name);
}

void SetPathText(char (&member)[1024], const char* text) {
  if (!text) {
    std::memset(member, 0, sizeof member);
    return;
  }
  CopyText(member, text);
}

}  // namespace

uint32_t unix2mac(uint32_t t) {
  time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // tm_gmtoff includes daylight time, so that hour is taken out here and added back separately
  // below.
  int dst = local.tm_isdst > 0 ? 1 : 0;
  // Standard (non-daylight) offset, in minutes west of Greenwich.
  long minutesWest = -(local.tm_gmtoff - 3600L * dst) / 60;
  // 2082844800 is the number of seconds from 1904 to 1970. In a zone one hour east of Greenwich
  // during summer time, minutesWest is -60 and dst is 1, so t = 0 gives 2082844800 + 3600 + 3600 =
  // 2082852000. Subtracting the negative offset as an unsigned number wraps and still gives the
  // right sum.
  return static_cast<uint32_t>(static_cast<uint64_t>(t) + 2082844800ULL - static_cast<uint64_t>(60 * minutesWest) +
                               static_cast<uint64_t>(3600 * dst));
}

Gamma::Gamma() {
  // Only the readings need this mark; the other members take their start values from the class
  // definition.
  for (xyzColor* c : {&mCorrectedRed, &mCorrectedGreen, &mCorrectedBlue, &mCorrectedBlack, &mCorrectedWhite,
                      &mCorrectedGray, &mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue, &mUncorrectedBlack,
                      &mUncorrectedWhite, &mUncWhiteTrue, &mUncorrectedGray, &mUncWhiLum, &mAmbientReading})
    *c = kUnset;
  for (xyzColor& c : mUnc180) c = kUnset;
}

Gamma::~Gamma() {
  // This list also drives the copy in operator=. A new curve member must be added to it, or it
  // would leak here and be missed when copying.
  for (auto slot : kCurveSlots) delete (this->*slot);
}

Gamma* Gamma::operator=(const Gamma* other) {
  // A null source changes nothing. Copying an object onto itself must stop here too, because
  // memcpy may not be given overlapping memory.
  if (!other || other == this) return this;
  // Plain values first; the descriptor and the curves have their own copies.
  mDI_Index = other->mDI_Index;
  // Members are copied one by one, so a field added to the class has to be added here as well or
  // the copy keeps its old value.
  mCalibrateThisDisplay = other->mCalibrateThisDisplay;
  mHasRGBSliders = other->mHasRGBSliders;
  mHasKelvinSlider = other->mHasKelvinSlider;
  mHasKelvinPresets = other->mHasKelvinPresets;
  mHasBacklight = other->mHasBacklight;
  mHasBrightness = other->mHasBrightness;
  mHasContrast = other->mHasContrast;
  mGrayBalanced = other->mGrayBalanced;
  mAmbientLight = other->mAmbientLight;
  mLuminanceMode = other->mLuminanceMode;
  mDisplayType = other->mDisplayType;
  mDisplayTechnology = other->mDisplayTechnology;
  mBacklightTechnology = other->mBacklightTechnology;
  mCertifyThisDisplay = other->mCertifyThisDisplay;
  mIterativeGrayBalance = other->mIterativeGrayBalance;
  mWhiteLuminanceThrottle = other->mWhiteLuminanceThrottle;
  mIsAppleDisplay = other->mIsAppleDisplay;
  mIsGBRGammaOrderDisplay = other->mIsGBRGammaOrderDisplay;
  std::memcpy(mProfileSensorSN, other->mProfileSensorSN, sizeof mProfileSensorSN);
  std::memcpy(mProfileMonitorName, other->mProfileMonitorName, sizeof mProfileMonitorName);
  std::memcpy(mMV02Text, other->mMV02Text, sizeof mMV02Text);
  mCalType = other->mCalType;
  mDisplayDescriptor = other->mDisplayDescriptor;
  mCalibrationDateTime = other->mCalibrationDateTime;
  mCorrectedRed = other->mCorrectedRed;
  mCorrectedGreen = other->mCorrectedGreen;
  mCorrectedBlue = other->mCorrectedBlue;
  mCorrectedBlack = other->mCorrectedBlack;
  mCorrectedWhite = other->mCorrectedWhite;
  mCorrectedGray = other->mCorrectedGray;
  mUncorrectedRed = other->mUncorrectedRed;
  mUncorrectedGreen = other->mUncorrectedGreen;
  mUncorrectedBlue = other->mUncorrectedBlue;
  mUncorrectedBlack = other->mUncorrectedBlack;
  mUncorrectedWhite = other->mUncorrectedWhite;
  mUncWhiteTrue = other->mUncWhiteTrue;
  mUncorrectedGray = other->mUncorrectedGray;
  mUncWhiLum = other->mUncWhiLum;
  std::memcpy(mUnc180, other->mUnc180, sizeof mUnc180);
  mWhitePointScaleRed = other->mWhitePointScaleRed;
  mWhitePointScaleGrn = other->mWhitePointScaleGrn;
  mWhitePointScaleBlu = other->mWhitePointScaleBlu;
  mAmbientReading = other->mAmbientReading;
  std::memcpy(mUncRampTime, other->mUncRampTime, sizeof mUncRampTime);
  std::memcpy(mUncRampCount, other->mUncRampCount, sizeof mUncRampCount);
  std::memcpy(mRedRaw, other->mRedRaw, sizeof mRedRaw);
  std::memcpy(mGrnRaw, other->mGrnRaw, sizeof mGrnRaw);
  std::memcpy(mBluRaw, other->mBluRaw, sizeof mBluRaw);
  std::memcpy(mGraRaw, other->mGraRaw, sizeof mGraRaw);
  std::memcpy(mCorRampTime, other->mCorRampTime, sizeof mCorRampTime);
  std::memcpy(mCorRampCount, other->mCorRampCount, sizeof mCorRampCount);
  std::memcpy(mCorRampRed, other->mCorRampRed, sizeof mCorRampRed);
  std::memcpy(mCorRampGrn, other->mCorRampGrn, sizeof mCorRampGrn);
  std::memcpy(mCorRampBlu, other->mCorRampBlu, sizeof mCorRampBlu);
  std::memcpy(mCorRampWhi, other->mCorRampWhi, sizeof mCorRampWhi);
  mGammaOn = other->mGammaOn;
  mMonitorType = other->mMonitorType;
  mRecalibrationPeriod = other->mRecalibrationPeriod;
  mTargetGamma = other->mTargetGamma;
  std::memcpy(mTargetPath, other->mTargetPath, sizeof mTargetPath);
  std::memcpy(mCurvePath, other->mCurvePath, sizeof mCurvePath);
  mTargetWhite = other->mTargetWhite;
  mTargetKelvin = other->mTargetKelvin;
  mTargetFileWhiteLuminance = other->mTargetFileWhiteLuminance;
  mTargetFileBlackLuminance = other->mTargetFileBlackLuminance;
  mUserWhiteLuminance = other->mUserWhiteLuminance;
  mUserBlackLuminance = other->mUserBlackLuminance;

  for (auto slot : kCurveSlots) {
    CSpline* copy = nullptr;
    // A curve absent in the source leaves copy null, so the curve this object had in that slot is
    // deleted and the slot becomes empty.
    if (const CSpline* source = other->*slot) {
      copy = new CSpline;
      *copy = source;
    }
    // The old curve goes only after its replacement is complete, so if allocation throws, the slot
    // still points to a valid curve. By then the plain values and any earlier slots have already
    // been taken over.
    delete (this->*slot);
    this->*slot = copy;
  }
  return this;
}

// The two point counts select the mode. Allocate passes (n, -1), giving every slot a fresh
// identity curve; Resize passes (n, n), resampling present curves and creating absent ones; Delete
// passes (-1, 0), cutting present curves to 0 points and leaving absent ones absent.
int16_t Gamma::BuildCurves(CSpline** const* slots, int count, int createPoints, int resizePoints) {
  for (int i = 0; i < count; ++i) {
    // A reference to the member pointer itself, so that assigning to it below changes the object.
    CSpline*& slot = *slots[i];
    int16_t status = 0;
    try {
      if (slot && resizePoints >= 0) {
        status = slot->SetNumberOfPoints(resizePoints);
      } else if (!slot || resizePoints < 0) {
        if (createPoints < 0) continue;
        CSpline* curve = NewIdentityCurve(createPoints);
        // The new curve already exists at this point; had its allocation failed, the old one would
        // still be in place.
        delete slot;
        slot = curve;
      }
    } catch (const std::bad_alloc&) {
      // Turns the exception into a status, so a failed allocation and an error from
      // SetNumberOfPoints are reported in the same way.
      status = kMemoryFullError;
    }
    if (status != 0) {
      DisplayStrError(kNoMemoryText, static_cast<uint32_t>(status), kSourceUnit, __LINE__, 0, 0);
      // The first failure ends the loop. Slots handled before it keep their new curves and later
      // ones are untouched, so a family can be left with mixed sizes.
      return status;
    }
  }
  return 0;
}

int16_t Gamma::AllocateCalibration(int n) {
  CSpline** const slots[] = {&mRedCorrection, &mGreenCorrection, &mBlueCorrection};
  return BuildCurves(slots, 3, n, -1);
}

int16_t Gamma::ResizeCalibration(int n) {
  CSpline** const slots[] = {&mRedCorrection, &mGreenCorrection, &mBlueCorrection};
  return BuildCurves(slots, 3, n, n);
}

int16_t Gamma::AllocateTarget(int n) {
  CSpline** const slots[] = {&mRedTarget, &mGreenTarget, &mBlueTarget};
  return BuildCurves(slots, 3, n, -1);
}

int16_t Gamma::DeleteTarget() {
  CSpline** const slots[] = {&mRedTarget, &mGreenTarget, &mBlueTarget};
  // The curve objects stay allocated with 0 points, so a non-null pointer does not mean there is
  // data; callers must check the point count too.
  return BuildCurves(slots, 3, -1, 0);
}

int16_t Gamma::AllocateUncorrected(int n) {
  CSpline** const slots[] = {&uncRed, &uncGrn, &uncBlu, &uncGra, &invUncRed, &invUncGrn, &invUncBlu, &invUncGra};
  return BuildCurves(slots, 8, n, -1);
}

int16_t Gamma::ResizeUncorrected(int n) {
  CSpline** const slots[] = {&uncRed, &uncGrn, &uncBlu, &uncGra, &invUncRed, &invUncGrn, &invUncBlu, &invUncGra};
  return BuildCurves(slots, 8, n, n);
}

// The argument is ignored: new corrected curves have kGammaCorrectedPoints points whatever the
// caller asks for.
int16_t Gamma::AllocateCorrected(int) {
  CSpline** const slots[] = {&mRedCorrected, &mGreenCorrected, &mBlueCorrected};
  return BuildCurves(slots, 3, kGammaCorrectedPoints, -1);
}

int16_t Gamma::ResizeCorrected(int n) {
  CSpline** const slots[] = {&mRedCorrected, &mGreenCorrected, &mBlueCorrected};
  // n applies to curves that are present. An absent one is created with kGammaCorrectedPoints
  // points instead.
  return BuildCurves(slots, 3, kGammaCorrectedPoints, n);
}

int16_t Gamma::DeleteCorrected() {
  CSpline** const slots[] = {&mRedCorrected, &mGreenCorrected, &mBlueCorrected};
  return BuildCurves(slots, 3, -1, 0);
}

// Correction curves that already exist are resampled to 256 points, not reset; absent ones start
// as identity.
int16_t Gamma::Initialize() { return ResizeCalibration(256); }

int16_t Gamma::CreateDefault() {
  if (int16_t status = Initialize()) return status;
  // The target curves must exist before SetSplineGamma is called on them below, since that loop
  // does not check for null.
  if (int16_t status = AllocateTarget(11)) return status;
  for (int i = 0; i < 4; ++i) {
    mUncRampTime[i] = mUncRampCount[i] = 0;
    mCorRampTime[i] = mCorRampCount[i] = 0;
  }
  mTargetGamma = 2.2;
  SetTargetWhitePoint(static_cast<int16_t>(6500));
  for (CSpline* curve : {mRedTarget, mGreenTarget, mBlueTarget}) curve->SetSplineGamma(mTargetGamma);
  SetTargetName(GetStringC(18));
  mRecalibrationPeriod = 14;
  mLuminanceMode = 0;
  // Without a display the method returns here, with curves, target white and target name already
  // set but the curve name not yet written.
  if (int32_t status = mDisplayDescriptor.CreateDefault()) return static_cast<int16_t>(status);

  // The curve name is the host's pattern up to its "#1" marker, followed by
  // the gamma value. The number is formatted on its own and joined, so that
  // the host's text is never used as a format.
  std::string name = GetStringC(19);
  size_t marker = name.find("#1");
  // With the pattern "Gamma #1" and a gamma of 2.2 the name becomes "Gamma 2.2". A pattern without
  // the marker is kept whole and the number is added at its end.
  if (marker != std::string::npos) name.resize(marker);
  char number[64];
  std::snprintf(number, sizeof number, "%3.1f", mTargetGamma);
  name += number;
  SetCurveName(name.c_str());
  return 0;
}

void Gamma::SetCalibrationDateTime() { mCalibrationDateTime = static_cast<int64_t>(std::time(nullptr)); }

uint32_t Gamma::GetCalibrationDateTime() const {
  // Zero means no calibration date and is passed on as 0; converting it would yield a plausible
  // date in 1970.
  if (mCalibrationDateTime == 0) return 0;
  return unix2mac(static_cast<uint32_t>(mCalibrationDateTime));
}

void Gamma::SetMV02(const char* text) { CopyText(mMV02Text, text ? text : ""); }

// All four pointers are dereferenced and must not be null. The call changes the transform shared
// by the whole library, not just this object.
int16_t Gamma::InitRGB2XYZ(const xyzColor* red, const xyzColor* green, const xyzColor* blue, const xyzColor* white) {
  return InitializeRGBXYZTransforms(*red, *green, *blue, *white);
}

void Gamma::SetTargetWhitePoint(int16_t kelvin) {
  // The corrected curves were obtained for the previous white, so they are emptied whenever the
  // target changes.
  DeleteCorrected();
  mTargetKelvin = kelvin;
  // Other values, such as the negative codes read by GetTargetWhitePoint, are kept in
  // mTargetKelvin alone, and mTargetWhite keeps its earlier content.
  if (kelvin >= 3000 && kelvin <= 13000) {
    xyzColor w = Kelvin2XYZ(kelvin);
    mTargetWhite = xyzColor{w.X / w.Y, 1.0, w.Z / w.Y};
  }
}

void Gamma::SetTargetWhitePoint(const xyzColor& white) {
  DeleteCorrected();
  // Scales the white to Y = 1, so {95.05, 100, 108.9} is stored as {0.9505, 1, 1.089}. The Y
  // passed in must not be zero.
  mTargetWhite = xyzColor{white.X / white.Y, 1.0, white.Z / white.Y};
  // Zero tells GetTargetWhitePoint to return the stored white instead of computing one from a
  // temperature.
  mTargetKelvin = 0;
}

xyzColor Gamma::GetTargetWhitePoint() const {
  // mTargetKelvin works as a code: -1 stands for 6500 K, 0 for the stored white, a positive value
  // for a temperature and any other negative value for a daylight number.
  if (mTargetKelvin == -1) return Kelvin2XYZ(6500);
  if (mTargetKelvin == 0) return mTargetWhite;
  if (mTargetKelvin > 0) return Kelvin2XYZ(mTargetKelvin);
  // A value of -65 selects D65 and returns (0.3127, 0.329, 0.3583). This is a chromaticity triple
  // that sums to 1, so its Y is 0.329, unlike the other computed whites, which have Y = 1.
  return DValueToXYZ(static_cast<int16_t>(-mTargetKelvin));
}

double Gamma::GetTargetBlackLuminance() const {
  // The target file's luminance takes precedence over the user's; -1 comes back when neither is
  // set.
  if (mTargetFileBlackLuminance != -1.0) return mTargetFileBlackLuminance;
  return mUserBlackLuminance != -1.0 ? mUserBlackLuminance : -1.0;
}

double Gamma::GetTargetWhiteLuminance() const {
  if (mTargetFileWhiteLuminance != -1.0) return mTargetFileWhiteLuminance;
  return mUserWhiteLuminance != -1.0 ? mUserWhiteLuminance : -1.0;
}

void Gamma::SetTargetName(const char* text) { SetPathText(mTargetPath, text); }

void Gamma::SetCurveName(const char* text) { SetPathText(mCurvePath, text); }

void Gamma::GetTargetName(char* out, size_t capacity) const { NameFromPath(mTargetPath, ".tgt", out, capacity); }

void Gamma::GetCurveName(char* out, size_t capacity) const { NameFromPath(mCurvePath, ".crv", out, capacity); }

void Gamma::SetPhosphors(const xyzColor& red, const xyzColor& green, const xyzColor& blue) {
  mUncorrectedRed = red;
  mUncorrectedGreen = green;
  mUncorrectedBlue = blue;
}

void Gamma::SetCorrectedPhosphors(const xyzColor& red, const xyzColor& green, const xyzColor& blue) {
  mCorrectedRed = red;
  mCorrectedGreen = green;
  mCorrectedBlue = blue;
}

void Gamma::SetCorrectedBlack(const xyzColor& c) {
  mCorrectedBlack = c;
  // The first black reading also becomes the user luminance if none was set. Later readings
  // replace mCorrectedBlack but leave that luminance alone. SetCorrectedWhite works the same way.
  if (mUserBlackLuminance == -1.0) mUserBlackLuminance = c.Y;
}

void Gamma::SetCorrectedWhite(const xyzColor& c) {
  mCorrectedWhite = c;
  if (mUserWhiteLuminance == -1.0) mUserWhiteLuminance = c.Y;
}

// The point count matters because DeleteCorrected leaves empty curves behind. Red stands for its
// whole family here and in HasBeenCalibrated.
bool Gamma::HasBeenValidated() const { return mRedCorrected && mRedCorrected->GetNumberOfPoints() > 0; }

bool Gamma::HasBeenCalibrated() const { return invUncRed && invUncRed->GetNumberOfPoints() > 0; }

uint32_t Gamma::GetRawTimeStamp(int64_t i) const {
  // A zero time means the ramp has no stamp, so it is returned as 0 and not moved to the 1904
  // epoch.
  if (i < 0 || i > 3 || mUncRampTime[i] == 0) return 0;
  return unix2mac(static_cast<uint32_t>(mUncRampTime[i]));
}

// These are the stored counts, including the first entry that ReadRamp leaves out, so for a filled
// ramp they are one higher than the counts the ramp getters report.
void Gamma::GetRawValCounts(int* red, int* green, int* blue, int* gray) const {
  int* out[4] = {red, green, blue, gray};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = mUncRampCount[i];
}

// The base versions of these four setters discard their samples and report success; a derived
// class has to override them to keep any.
int16_t Gamma::SetSamples(int, xyzColor*) { return 0; }
int16_t Gamma::SetSamplesRGB(int, xyzColor*, xyzColor*, xyzColor*) { return 0; }
int16_t Gamma::SetSamplesRGBG(int, xyzColor*, xyzColor*, xyzColor*, xyzColor*) { return 0; }
int16_t Gamma::SetCorrectedRGB(int, xyzColor*, xyzColor*, xyzColor*) { return 0; }

void Gamma::ReadRamp(int index, const xyzColor* entries, const int32_t* counts, const int64_t* times, int* count,
                     int* time, xyzColor* ramp) const {
  int32_t stored = counts[index];
  if (stored < 0) stored = 0;
  // The clamp keeps the copy below within the fixed arrays even if the stored count is too large.
  if (stored > kMaxRampEntries) stored = kMaxRampEntries;
  // Entry 0 is not handed out: a stored count of 22 gives 21 samples, taken from entries 1 to 21.
  // An empty ramp reports -1 samples and copies nothing.
  int samples = stored - 1;
  // The time stays in seconds since 1970, cut to 32 bits, whereas GetRawTimeStamp converts it to
  // the 1904 epoch.
  if (time) *time = static_cast<int>(static_cast<uint32_t>(times[index]));
  if (count) *count = samples;
  // The caller's buffer needs room for up to 63 entries, as no capacity is passed in. Each of the
  // three outputs may be null when it is not wanted.
  if (ramp && samples > 0) std::memcpy(ramp, entries + 1, sizeof(xyzColor) * static_cast<size_t>(samples));
}

void Gamma::GetUncorrectedRampWhi(int* count, int* time, xyzColor* ramp) {
  ReadRamp(kRampGray, mGraRaw, mUncRampCount, mUncRampTime, count, time, ramp);
}
void Gamma::GetUncorrectedRampRed(int* count, int* time, xyzColor* ramp) {
  ReadRamp(kRampRed, mRedRaw, mUncRampCount, mUncRampTime, count, time, ramp);
}
void Gamma::GetUncorrectedRampGrn(int* count, int* time, xyzColor* ramp) {
  ReadRamp(kRampGreen, mGrnRaw, mUncRampCount, mUncRampTime, count, time, ramp);
}
void Gamma::GetUncorrectedRampBlu(int* count, int* time, xyzColor* ramp) {
  ReadRamp(kRampBlue, mBluRaw, mUncRampCount, mUncRampTime, count, time, ramp);
}
void Gamma::GetCorrectedRampWhi(int* count, int* time, xyzColor* ramp) {
  ReadRamp(kRampGray, mCorRampWhi, mCorRampCount, mCorRampTime, count, time, ramp);
}
