/*
 * Packs the state of a calibration into one fixed-size binary block and converts measured ramps
 * between the block's fixed-point form and the Gamma object's arrays. BuildPrivateBlock fills a
 * zeroed buffer at set offsets and fetches the ramps through the GetRaw methods; the SetRaw
 * methods are the way back. The head and the byte-order mark are big-endian while other numbers
 * are in host order, so a reader needs that mark before it interprets them. A block should pass
 * PrivateBlockIsUsable before import, since the import itself silently empties a ramp with a bad
 * count.
 */
#include "PrivateTag.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ColorConversions.h"
#include "Gamma.h"
#include "ProfileBytes.h"
#include "TextUtils.h"
#include "bridge/RBAccess.h"

using namespace profile_bytes;

namespace {

// Twelve blanks stand for "no time". There is no terminating NUL, so stamps are handled with
// memcpy and memcmp, not string functions.
constexpr char kNoStamp[12] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Whole part and fraction x 65536 of a luminance, each truncated to 16 bits.
void PutLuminance(uint8_t* block, size_t whole, size_t fraction, double value) {
  // 120.5 gives 120 and 0.5 x 65536 = 32768. The negated comparisons are also true for NaN, which
  // therefore becomes 0 in both parts. A value of 70000 is held at 65535, and its oversized
  // remainder is then held at 65535 too.
  double w = std::trunc(value);
  if (!(w >= 0.0)) w = 0.0;
  if (w > 65535.0) w = 65535.0;
  double f = std::trunc((value - w) * 65536.0);
  if (!(f >= 0.0)) f = 0.0;
  if (f > 65535.0) f = 65535.0;
  PutBE16(block + whole, static_cast<uint16_t>(w));
  PutBE16(block + fraction, static_cast<uint16_t>(f));
}

void PutText(uint8_t* block, size_t offset, size_t width, const char* text) {
  CopyText(reinterpret_cast<char*>(block + offset), width, text ? text : "");
}

void PutFixedXYZ(uint8_t* p, const xyzColor& c) { PutHost(p, X2FixedXYZ(c)); }

// Exports four ramps with their stamps and counts; an empty ramp whose
// reading is known gets that reading (the grey ramp: black, grey, white)
// stamped with the current time.
struct RampSet {
  // Borrowed pointers into a Gamma, so that uncorrected and corrected ramps share one routine.
  // Indices run red, green, blue, grey; each entries array must hold kMaxRampEntries elements,
  // because all of them are read.
  const int64_t* times;
  const int32_t* counts;
  const xyzColor* entries[4];
  const xyzColor* primaries[3];
  const xyzColor* black;
  const xyzColor* gray;
  const xyzColor* white;
};

void ExportRamps(const RampSet& s, char stamps[4][12], int32_t counts[4], CMFixedXYZColor* out[4]) {
  // Taken once, so that all ramps filled in by this call carry the same stamp.
  char now[12];
  FormatStamp(static_cast<int64_t>(std::time(nullptr)), now);
  for (int r = 0; r < 4; ++r) {
    FormatStamp(s.times[r], stamps[r]);
    int32_t n = s.counts[r];
    // Counts are clamped on export, whereas ImportRamps turns an excessive count into 0.
    if (n < 0) n = 0;
    if (n > kMaxRampEntries) n = kMaxRampEntries;
    counts[r] = n;
    // Slots beyond the count are copied as well, so the caller's arrays are completely
    // overwritten.
    for (int i = 0; i < kMaxRampEntries; ++i) out[r][i] = X2FixedXYZ(s.entries[r][i]);
  }
  for (int r = 0; r < 3; ++r) {
    // A Y of -1.0 marks a reading that was never taken. The single entry written below is also the
    // last one, which is where ImportRamps looks for the primary, so the reading survives a round
    // trip.
    if (counts[r] != 0 || s.primaries[r]->Y == -1.0) continue;
    counts[r] = 1;
    out[r][0] = X2FixedXYZ(*s.primaries[r]);
    std::memcpy(stamps[r], now, 12);
  }
  // All three readings are required, as a partial ramp would be misread on import. With a count of
  // 3, ImportRamps picks entries 0, 3 / 2 = 1 and 2, which matches the order black, grey, white.
  if (counts[3] == 0 && s.black->Y != -1.0 && s.gray->Y != -1.0 && s.white->Y != -1.0) {
    counts[3] = 3;
    out[3][0] = X2FixedXYZ(*s.black);
    out[3][1] = X2FixedXYZ(*s.gray);
    out[3][2] = X2FixedXYZ(*s.white);
    std::memcpy(stamps[3], now, 12);
  }
}

// Imports four ramps. Counts outside 0..64 are taken as 0 (the readers check
// the block before they import it). An empty ramp leaves its derived
// readings as they were.
void ImportRamps(const char stamps[4][12], const int32_t counts[4], const CMFixedXYZColor* in[4], int64_t* times,
                 int32_t* ownCounts, xyzColor* entries[4], xyzColor* primaries[3], xyzColor* black,
                 xyzColor* gray, xyzColor* white) {
  for (int r = 0; r < 4; ++r) {
    // An unreadable stamp gives time 0 but does not discard the ramp's entries.
    times[r] = ParseStamp(stamps[r]);
    int32_t n = counts[r];
    if (n < 0 || n > kMaxRampEntries) n = 0;
    ownCounts[r] = n;
    for (int i = 0; i < kMaxRampEntries; ++i) entries[r][i] = FixedXYZ2X(in[r][i]);
  }
  // Grey entries are expected to run from black to white. With 17 entries, black is entry 0, grey
  // entry 8 and white entry 16; with a single entry all three are the same reading.
  const int32_t g = ownCounts[3];
  if (g > 0) {
    *black = entries[3][0];
    *white = entries[3][g - 1];
    *gray = entries[3][g / 2];
  }
  // The last entry of a colour ramp is taken as that primary.
  for (int r = 0; r < 3; ++r)
    if (ownCounts[r] > 0) *primaries[r] = entries[r][ownCounts[r] - 1];
}

}  // namespace

// Writes exactly 12 bytes without a terminator. Time 0 means "not set" and is written as blanks,
// which ParseStamp turns back into 0.
void FormatStamp(int64_t time, char out[12]) {
  if (time == 0) {
    std::memcpy(out, kNoStamp, 12);
    return;
  }
  time_t t = static_cast<time_t>(time);
  struct tm local {};
  // strftime also needs room for its NUL, which the 12-byte output does not have.
  char text[32];
  // Six two-digit fields make 12 characters. Any other length, or a time that cannot be converted,
  // falls back to the blank stamp.
  if (!localtime_r(&t, &local) || std::strftime(text, sizeof text, "%y%m%d%H%M%S", &local) != 12) {
    std::memcpy(out, kNoStamp, 12);
    return;
  }
  std::memcpy(out, text, 12);
}

int64_t ParseStamp(const char stamp[12]) {
  if (std::memcmp(stamp, kNoStamp, 12) == 0) return 0;
  char text[13];
  std::memcpy(text, stamp, 12);
  text[12] = '\0';
  // strptime is looser than this format about the width of fields, so every position is checked
  // for a digit first.
  for (int i = 0; i < 12; ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  struct tm local {};
  // Two year digits leave the century to strptime, which reads 69 to 99 as 19xx and 00 to 68 as
  // 20xx.
  if (!strptime(text, "%y%m%d%H%M%S", &local)) return 0;
  local.tm_isdst = -1;  // whatever daylight-saving rule held then
  time_t t = mktime(&local);
  // mktime reports failure as -1, which becomes 0, the value for "no time".
  return t == static_cast<time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

// Absent values leave their fields untouched, so the block must be zeroed beforehand; the flags
// tell a reader which fields hold a value.
void PutPrivateHead(uint8_t* block, uint32_t version, int32_t whitePointKelvin, double black, double white) {
  PutBE32(block, kPrivateTagSignature);
  PutBE32(block + 4, 0);
  PutBE32(block + qrpt::kVersion, version);
  uint32_t flags = 0;
  // The sign carries the kind of white point, and -1 has to be tested before the other negatives.
  // For example, -6500 sets the daylight flag and stores 6500, while 0 sets no flag at all.
  if (whitePointKelvin == -1) {
    flags |= kHeadNative;
  } else if (whitePointKelvin < 0) {
    flags |= kHeadDaylight;
    // Widened before the negation, because the lowest int32_t has no positive counterpart.
    PutBE32(block + qrpt::kDaylight, static_cast<uint32_t>(-static_cast<int64_t>(whitePointKelvin)));
  } else if (whitePointKelvin > 0) {
    flags |= kHeadKelvin;
    PutBE32(block + qrpt::kKelvin, static_cast<uint32_t>(whitePointKelvin));
  }
  if (black != -1.0) {
    flags |= kHeadBlack;
    PutLuminance(block, qrpt::kBlackWhole, qrpt::kBlackFraction, black);
  }
  if (white != -1.0) {
    flags |= kHeadWhite;
    PutLuminance(block, qrpt::kWhiteWhole, qrpt::kWhiteFraction, white);
  }
  PutBE32(block + qrpt::kFlags, flags);
}

// Building is not free of side effects: the sensor serial and the display name are also stored in
// the Gamma. A luminance of -1.0 is left out of the head.
std::vector<uint8_t> BuildPrivateBlock(Gamma& gamma, double whiteLuminance, double blackLuminance) {
  // Zero-filled so that gaps between fields, and fields the head skips, have defined contents.
  std::vector<uint8_t> bytes(kPrivateBlockSize, 0);
  uint8_t* b = bytes.data();
  // The white point is passed as 0, so the head carries no white-point flag; the target's kelvin
  // value goes into its own field further down.
  PutPrivateHead(b, 5, 0, blackLuminance, whiteLuminance);

  // Block section 2: host settings, sensor, ramps and target.
  PutHost<int32_t>(b + 32, 0);
  PutHost<int32_t>(b + 68, 1);
  PutHost<int32_t>(b + qrpt::kAppVersion, RBA_GetIntegerVal(0));
  char text[1024];
  RBA_GetStringVal(3, text, sizeof text);
  PutText(b, qrpt::kHostText3, qrpt::kHostTextWidth, text);
  const int32_t fixedValues[11] = {15, 0, 1, 2, 1, 1, 0, 0, 0, 2, 2};
  std::memcpy(b + qrpt::kFixedValues, fixedValues, sizeof fixedValues);
  PutHost<int32_t>(b + qrpt::kPrefFileVersion, RBA_GetPrefsVal(1));
  PutHost<int32_t>(b + qrpt::kPrefCamMode, RBA_GetPrefsVal(0));
  PutHost<int32_t>(b + qrpt::kPrefSensorType, RBA_GetPrefsVal(3));
  PutHost<int32_t>(b + qrpt::kPrefSensorPort, RBA_GetPrefsVal(4));
  RBA_GetStringVal(4, text, sizeof text);
  PutText(b, qrpt::kSensorVersion, qrpt::kHostTextWidth, text);
  // Kept in a buffer of its own because the serial is needed again after the ramps, when it is
  // copied into the Gamma.
  char serial[1024];
  RBA_GetStringVal(5, serial, sizeof serial);
  PutText(b, qrpt::kSensorSerial, qrpt::kHostTextWidth, serial);

  {
    // One set of arrays serves both ramp sets. That works because each getter overwrites every
    // stamp, count and entry, so nothing of the first set leaks into the second.
    char stamps[4][12];
    int32_t counts[4];
    CMFixedXYZColor ramps[4][kMaxRampEntries];
    gamma.GetRawUncorrected(stamps, counts, ramps[0], ramps[1], ramps[2], ramps[3]);
    std::memcpy(b + qrpt::kUncStamps, stamps, sizeof stamps);
    std::memcpy(b + qrpt::kUncCounts, counts, sizeof counts);
    // Copies the four ramps in one piece, so in the block they follow each other as red, green,
    // blue, grey, each at full length whatever its count.
    std::memcpy(b + qrpt::kUncRamps, ramps, sizeof ramps);
    gamma.GetRawCorrected(stamps, counts, ramps[0], ramps[1], ramps[2], ramps[3]);
    std::memcpy(b + qrpt::kCorStamps, stamps, sizeof stamps);
    std::memcpy(b + qrpt::kCorCounts, counts, sizeof counts);
    std::memcpy(b + qrpt::kCorRamps, ramps, sizeof ramps);
  }
  PutHost<int32_t>(b + qrpt::kMonitorKind, gamma.GetMonitorType());
  PutHost<int32_t>(b + qrpt::kTargetKelvin, gamma.GetTargetKelvin());
  PutHost<int32_t>(b + qrpt::kTargetGamma, X2Fix(gamma.GetTargetGamma()));
  xyzColor white = gamma.GetTargetWhitePoint();
  // Scales the white to Y = 1: 95, 100, 109 becomes 0.95, 1, 1.09. A zero, negative or non-finite
  // Y cannot serve as a divisor, so such a white is stored as it is. The luminance is written
  // separately below.
  if (white.Y > 0.0 && std::isfinite(white.Y)) white = xyzColor{white.X / white.Y, 1.0, white.Z / white.Y};
  PutFixedXYZ(b + qrpt::kTargetWhite, white);
  PutHost<int32_t>(b + qrpt::kTargetWhiteLum, X2Fix(gamma.GetTargetWhiteLuminance()));
  PutHost<int32_t>(b + qrpt::kTargetBlack, X2Fix(gamma.GetTargetBlackLuminance()));
  PutHost<int32_t>(b + qrpt::kLuminanceMode, gamma.mLuminanceMode);
  // Three tables of 256 bytes, back to back in the order red, green, blue.
  gamma.GetTargetCurves(b + qrpt::kCurveTables, b + qrpt::kCurveTables + 256, b + qrpt::kCurveTables + 512);
  PutHost<int32_t>(b + qrpt::kGammaOn, gamma.IsGammaOn() ? 1 : 0);
  CopyText(gamma.mProfileSensorSN, serial);

  // Block section 3: byte order, settings, ambient light, target name, calibration type.
  PutBE32(b + qrpt::kByteOrder, HostByteOrder());
  PutHost<int32_t>(b + qrpt::kGrayBalanced, gamma.mGrayBalanced);
  PutHost<int32_t>(b + qrpt::kAmbientLight, gamma.mAmbientLight);
  PutHost<double>(b + qrpt::kAmbientReading, gamma.mAmbientReading.X);
  PutHost<double>(b + qrpt::kAmbientReading + 8, gamma.mAmbientReading.Y);
  PutHost<double>(b + qrpt::kAmbientReading + 16, gamma.mAmbientReading.Z);
  char name[qrpt::kNameWidth];
  gamma.GetTargetName(name, sizeof name);
  PutText(b, qrpt::kTargetName, qrpt::kNameWidth, name);
  PutHost<int32_t>(b + qrpt::kCalType, gamma.GetCalType());

  // Block section 4: curve name and display name.
  gamma.GetCurveName(name, sizeof name);
  PutText(b, qrpt::kCurveName, qrpt::kNameWidth, name);
  const char* displayName = gamma.GetDisplayDescriptor().DisplayName();
  PutText(b, qrpt::kDisplayName, qrpt::kNameWidth, displayName);
  CopyText(gamma.mProfileMonitorName, displayName);

  // Block section 5: the true uncalibrated white.
  PutFixedXYZ(b + qrpt::kUncWhiteTrue, gamma.mUncWhiteTrue);
  return bytes;
}

// Takes no length, so the caller must supply a complete block. Counts are read in host order, so a
// block from a machine of the other order has to be converted first.
bool PrivateBlockIsUsable(const uint8_t* block) {
  for (size_t base : {qrpt::kUncCounts, qrpt::kCorCounts})
    for (size_t r = 0; r < 4; ++r) {
      int32_t n = GetHost<int32_t>(block + base + 4 * r);
      // The counts are used as array bounds and to pick the last entry, so one bad count rejects
      // the whole block.
      if (n < 0 || n > kMaxRampEntries) return false;
    }
  const struct {
    size_t offset, width;
  } texts[] = {{qrpt::kHostText3, qrpt::kHostTextWidth},   {qrpt::kSensorVersion, qrpt::kHostTextWidth},
               {qrpt::kSensorSerial, qrpt::kHostTextWidth}, {qrpt::kTargetName, qrpt::kNameWidth},
               {qrpt::kCurveName, qrpt::kNameWidth},        {qrpt::kDisplayName, qrpt::kNameWidth}};
  for (const auto& t : texts)
    if (!FieldText(block + t.offset, t.width, nullptr)) return false;
  return true;
}

// --- the calibration object's raw accessors ------------------------------------------

void Gamma::GetRawUncorrected(char stamps[4][12], int32_t counts[4], CMFixedXYZColor* red, CMFixedXYZColor* green,
                              CMFixedXYZColor* blue, CMFixedXYZColor* gray) {
  // Initialised by position, so this list must follow the order of RampSet's fields.
  RampSet s{mUncRampTime,
            mUncRampCount,
            {mRedRaw, mGrnRaw, mBluRaw, mGraRaw},
            {&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue},
            &mUncorrectedBlack,
            &mUncorrectedGray,
            &mUncorrectedWhite};
  CMFixedXYZColor* out[4] = {red, green, blue, gray};
  ExportRamps(s, stamps, counts, out);
}

void Gamma::GetRawCorrected(char stamps[4][12], int32_t counts[4], CMFixedXYZColor* red, CMFixedXYZColor* green,
                            CMFixedXYZColor* blue, CMFixedXYZColor* gray) {
  // Here the grey position is filled by mCorRampWhi.
  RampSet s{mCorRampTime,
            mCorRampCount,
            {mCorRampRed, mCorRampGrn, mCorRampBlu, mCorRampWhi},
            {&mCorrectedRed, &mCorrectedGreen, &mCorrectedBlue},
            &mCorrectedBlack,
            &mCorrectedGray,
            &mCorrectedWhite};
  CMFixedXYZColor* out[4] = {red, green, blue, gray};
  ExportRamps(s, stamps, counts, out);
}

void Gamma::SetRawUncorrected(const char stamps[4][12], const int32_t counts[4], const CMFixedXYZColor* red,
                              const CMFixedXYZColor* green, const CMFixedXYZColor* blue,
                              const CMFixedXYZColor* gray) {
  // Each input must hold kMaxRampEntries elements, even for a ramp whose count is 0, because
  // ImportRamps converts all slots.
  const CMFixedXYZColor* in[4] = {red, green, blue, gray};
  xyzColor* entries[4] = {mRedRaw, mGrnRaw, mBluRaw, mGraRaw};
  xyzColor* primaries[3] = {&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue};
  ImportRamps(stamps, counts, in, mUncRampTime, mUncRampCount, entries, primaries, &mUncorrectedBlack,
              &mUncorrectedGray, &mUncorrectedWhite);
}

void Gamma::SetRawCorrected(const char stamps[4][12], const int32_t counts[4], const CMFixedXYZColor* red,
                            const CMFixedXYZColor* green, const CMFixedXYZColor* blue, const CMFixedXYZColor* gray) {
  const CMFixedXYZColor* in[4] = {red, green, blue, gray};
  xyzColor* entries[4] = {mCorRampRed, mCorRampGrn, mCorRampBlu, mCorRampWhi};
  xyzColor* primaries[3] = {&mCorrectedRed, &mCorrectedGreen, &mCorrectedBlue};
  ImportRamps(stamps, counts, in, mCorRampTime, mCorRampCount, entries, primaries, &mCorrectedBlack,
              &mCorrectedGray, &mCorrectedWhite);
}

void Gamma::GetTargetCurves(uint8_t red[256], uint8_t green[256], uint8_t blue[256]) const {
  const CSpline* curves[3] = {mRedTarget, mGreenTarget, mBlueTarget};
  uint8_t* out[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) {
      // A missing or empty curve is exported as the identity, so the tables are filled in either
      // case.
      double y = curves[c] && curves[c]->GetNumberOfPoints() > 0 ? curves[c]->GetYValX(i / 255.0) : i / 255.0;
      // Truncates instead of rounding: a curve value of 0.5 gives 127.5 and is stored as 127. NaN
      // and negative values end as 0.
      double v = std::trunc(255.0 * y);
      if (!(v >= 0.0)) v = 0.0;
      if (v > 255.0) v = 255.0;
      out[c][i] = static_cast<uint8_t>(v);
    }
}

void Gamma::SetTargetCurves(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]) {
  const uint8_t* in[3] = {red, green, blue};
  CSpline* curves[3];
  for (int c = 0; c < 3; ++c) {
    // Entry i becomes the point at i / 255. The 8-bit steps remain: 0.5 exported as 127 comes back
    // as 127 / 255, about 0.498.
    curves[c] = new CSpline;
    curves[c]->InitSpline(kSplineData, 256, 0.0, 1.0);
    for (int i = 0; i < 256; ++i) curves[c]->SetY(i, in[c][i] / 255.0);
  }
  // The new splines are handed over to the Gamma here; this function keeps no pointer and frees
  // none.
  SetRedTarget(curves[0]);
  SetGreenTarget(curves[1]);
  SetBlueTarget(curves[2]);
}
