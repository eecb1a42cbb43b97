// The calibration object's target files and the restore of its calibration
// from the private data of the display's current profile.
#include <cstring>

#include "ColorConversions.h"
#include "CurrentProfile.h"
#include "Gamma.h"
#include "PrivateTag.h"
#include "ProfileBytes.h"
#include "TextUtils.h"
#include "VaridexTarget.h"
#include "bridge/RBAccess.h"
#include "colorsync/device_profiles.h"

using namespace profile_bytes;

namespace {

constexpr int32_t kUntitledTargetText = 20;

}  // namespace

// A missing or unreadable profile is handed on as null, so the target itself supplies the failure
// status. ReadTarget runs only after the target has accepted the profile.
int16_t ReadCurrentProfile(const std::string& displayUUID, VaridexTarget* target) {
  colorsync::Profile profile;
  const std::string path = colorsync::CurrentProfilePath(displayUUID);
  const bool have = !path.empty() && colorsync::Profile::ReadFile(path, &profile) == colorsync::Status::kOk;
  if (int16_t s = target->SetProfileRefV2(have ? &profile : nullptr)) return s;
  return target->ReadTarget();
}

// The checks build on each other: the pointer is tested before the block is read, and the byte
// order before the counts and texts, because the other fields are read in the machine's own order.
// An order word of zero is refused as well.
bool HasUsablePrivateData(const VaridexTarget& target) {
  const uint8_t* block = target.PD_GetPrivateData();
  if (!block || target.PD_GetVersion() < 3) return false;
  const uint32_t order = GetBE32(block + qrpt::kByteOrder);
  return order != 0 && order == HostByteOrder() && PrivateBlockIsUsable(block);
}

// Call it only after HasUsablePrivateData has returned true, as the block pointer is not tested
// here. A stored 3 comes back as 3, a stored 0 or 7 as 2.
int32_t CalibrationTypeOf(const VaridexTarget& target) {
  const int32_t type = GetHost<int32_t>(target.PD_GetPrivateData() + qrpt::kCalType);
  return type >= 1 && type <= 3 ? type : 2;
}

uint32_t Gamma::LoadFromProfile(const std::string& displayUUID) {
  VaridexTarget target;
  // The status is widened with its sign before it becomes unsigned, so -1 turns into 0xFFFFFFFF. A
  // result of 0 says that the profile was read; RestoreFrom may still have left the object as it
  // was.
  if (int16_t s = ReadCurrentProfile(displayUUID, &target)) return static_cast<uint32_t>(static_cast<int32_t>(s));
  RestoreFrom(target);
  return 0;
}

// Overwrites the object's state from the private block. Nothing is changed unless the block is
// usable, its first uncorrected count is not zero and its first time stamp is not blank, so
// defaults set earlier survive a profile without measurements.
void Gamma::RestoreFrom(VaridexTarget& target) {
  if (!HasUsablePrivateData(target)) return;
  const uint8_t* b = target.PD_GetPrivateData();
  if (GetHost<int32_t>(b + qrpt::kUncCounts) == 0) return;
  char stamps[4][12];
  target.PD_GetRawTimeStamp(stamps);
  if (std::memcmp(stamps[0], "            ", 12) == 0) return;

  // Target and settings.
  mMonitorType = static_cast<int16_t>(target.PD_GetDisplayType());
  mTargetGamma = target.PD_GetTargetGamma();
  // One number selects the kind of target white. -1 leaves mTargetWhite alone, 0 takes the stored
  // white point, a positive value such as 6500 is a temperature in kelvin, and another negative
  // value is a D number: -65 becomes 65 for DValueToXYZ. Negating in unsigned arithmetic avoids
  // signed overflow for the smallest int32_t.
  const int32_t k = target.PD_GetTargetKelvin();
  if (k == -1) {
    mTargetKelvin = -1;
  } else if (k == 0) {
    mTargetWhite = target.PD_GetTargetWhitePoint();
    mTargetKelvin = 0;
  } else {
    mTargetKelvin = static_cast<int16_t>(k);
    mTargetWhite = k < 0 ? DValueToXYZ(static_cast<int16_t>(0u - static_cast<uint32_t>(k))) : Kelvin2XYZ(static_cast<int16_t>(k));
  }
  mLuminanceMode = target.PD_GetLuminanceMode();
  mTargetFileBlackLuminance = target.PD_GetTargetBlackLuminance();
  mTargetFileWhiteLuminance = target.PD_GetTargetWhiteLuminance();
  mGrayBalanced = target.PD_GetGrayBalanced();
  mAmbientLight = target.PD_GetAmbientLight();
  mCalibrationDateTime = ParseStamp(stamps[3]);
  if (GetHost<int32_t>(b + qrpt::kGammaOn) != 0)
    GammaOn();
  else
    GammaOff();
  const std::string targetName = target.PD_GetTargetName();
  SetTargetName(targetName.c_str());

  // Curves and ramps.
  SetTargetCurves(b + qrpt::kCurveTables, b + qrpt::kCurveTables + 256, b + qrpt::kCurveTables + 512);
  // Copies one set of stamps, counts and ramps out of the byte block into properly typed local
  // storage, as the block's addresses need not be aligned for these types. The four ramps lie one
  // after another, 64 entries apart.
  auto ramps = [&](size_t stampsAt, size_t countsAt, size_t rampsAt, bool corrected) {
    char s[4][12];
    int32_t counts[4];
    std::memcpy(s, b + stampsAt, sizeof s);
    std::memcpy(counts, b + countsAt, sizeof counts);
    std::vector<CMFixedXYZColor> entries(4 * kMaxRampEntries);
    std::memcpy(entries.data(), b + rampsAt, 4 * qrpt::kRampBytes);
    const CMFixedXYZColor* e = entries.data();
    if (corrected)
      SetRawCorrected(s, counts, e, e + 64, e + 128, e + 192);
    else
      SetRawUncorrected(s, counts, e, e + 64, e + 128, e + 192);
  };
  ramps(qrpt::kCorStamps, qrpt::kCorCounts, qrpt::kCorRamps, true);
  ramps(qrpt::kUncStamps, qrpt::kUncCounts, qrpt::kUncRamps, false);

  // Identity of the calibration.
  mCalType = CalibrationTypeOf(target);
  mAmbientReading = xyzColor{GetHost<double>(b + qrpt::kAmbientReading), GetHost<double>(b + qrpt::kAmbientReading + 8),
                             GetHost<double>(b + qrpt::kAmbientReading + 16)};
  std::string text;
  FieldText(b + qrpt::kSensorSerial, qrpt::kHostTextWidth, &text);
  CopyText(mProfileSensorSN, text);
  SetCurveName(targetName.c_str());
  CopyText(mProfileMonitorName, "?");
  if (target.PD_GetVersion() > 3) {
    FieldText(b + qrpt::kCurveName, qrpt::kNameWidth, &text);
    SetCurveName(text.c_str());
    FieldText(b + qrpt::kDisplayName, qrpt::kNameWidth, &text);
    CopyText(mProfileMonitorName, text);
  }
  // The uncorrected white serves as the true white unless the block is of version 5 or later and
  // carries its own value.
  mUncWhiteTrue = mUncorrectedWhite;
  if (target.PD_GetVersion() > 4) mUncWhiteTrue = FixedXYZ2X(GetHost<CMFixedXYZColor>(b + qrpt::kUncWhiteTrue));
  // Closing has to wait until here because b points to data obtained from the target.
  target.CloseTarget();
}

// Loads a full target: curves, white, luminances, gamma and path. The first failing step returns
// its status, and the object is not touched before both opening and reading have succeeded.
int16_t Gamma::OpenTargetFile(VaridexTarget* target) {
  if (!target) return kTargetNotUsable;
  if (int16_t s = target->OpenTarget()) return s;
  if (int16_t s = target->ReadTarget()) return s;
  UpdateRedTarget(target->GetRedTarget());
  UpdateGreenTarget(target->GetGreenTarget());
  UpdateBlueTarget(target->GetBlueTarget());
  const xyzColor white = target->GetWhitePoint();
  if (white.Y > 0.0) SetTargetWhitePoint(white);
  // The cast to int16_t picks the overload that takes a temperature; it runs after the XYZ white
  // has been set, so it has the last word.
  SetTargetWhitePoint(static_cast<int16_t>(target->GetWhitePointKelvin()));
  const double black = target->GetBlackLuminance(), whiteLum = target->GetWhiteLuminance();
  mTargetFileBlackLuminance = black;
  mTargetFileWhiteLuminance = whiteLum;
  // -1.0 counts as "not given". One given value is enough for mode 1: black -1.0 with white 120.0
  // gives 1, and -1.0 for both gives 0.
  mLuminanceMode = black != -1.0 || whiteLum != -1.0 ? 1 : 0;
  SetTargetPath(target->path().c_str());
  SetCurvePath(target->path().c_str());
  mTargetGamma = target->GetCurveGamma();
  // Drops the corrected data, which belonged to the target in use before this one.
  DeleteCorrected();
  return target->CloseTarget();
}

int16_t Gamma::OpenCurveFile(VaridexTarget* target) {
  if (!target) return kTargetNotUsable;
  if (int16_t s = target->OpenTarget()) return s;
  if (int16_t s = target->ReadTarget()) return s;
  SetCurvePath(target->path().c_str());
  UpdateRedTarget(target->GetRedTarget());
  UpdateGreenTarget(target->GetGreenTarget());
  UpdateBlueTarget(target->GetBlueTarget());
  DeleteCorrected();
  mTargetGamma = -1.0;
  SetTargetName(GetStringC(kUntitledTargetText));
  return target->CloseTarget();
}

int32_t Gamma::SaveTargetFile(VaridexTarget* target) {
  if (!target) return kTargetWriteFailed;
  if (int16_t s = target->SaveTargetFile(this)) return s;
  // The status of closing is the result, so a save counts as done only when closing succeeded too.
  return target->CloseTarget();
}

int32_t Gamma::SaveCurveFile(VaridexTarget* target) {
  if (!target) return kTargetWriteFailed;
  if (int16_t s = target->SaveCurveFile(this)) return s;
  return target->CloseTarget();
}
