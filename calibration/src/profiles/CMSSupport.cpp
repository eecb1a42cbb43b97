/*
 * Connects displays to their ICC profiles: it finds, assigns and reloads a display's current
 * profile and saves a calibration as a new one. Displays arrive as numeric IDs or as UUIDs and are
 * converted through the displays module, so a display that yields no UUID ends as "no profile" or
 * a refused assignment. Assigning a profile is also how its video-card table gets loaded, so the
 * LUT functions are lookups followed by an assignment of the same path. Saving passes a Gamma
 * through ICCDisplayProfile, writes the file and assigns it last. The exported C functions turn
 * exceptions into null or false.
 */
#include "CMSSupport.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "DisplayNaming.h"
#include "Gamma.h"
#include "GammaTracker.h"
#include "ICCDisplayProfile.h"
#include "Status.h"
#include "TextUtils.h"
#include "bridge/RBAccess.h"
#include "colorsync/device_profiles.h"
#include "colorsync/folders.h"
#include "displays/displays.h"

namespace {

constexpr const char* kSourceUnit = "CMSSupport";
constexpr int32_t kLookUpFailedText = 6;
constexpr int32_t kLoadFailedText = 7;
constexpr int32_t kCreateFailedText = 9;
constexpr size_t kNameBuffer = 256;
// Upper bound in bytes for the file URL quoted in a save failure message.
constexpr size_t kURLTextLimit = 1023;

std::string ToLower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of 0x80 and above become where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Compares the last four bytes without regard to case, so "Desk.ICC" and "Desk.icm" match. The
// bare name ".icc" matches too, and cutting the extension off then leaves an empty string.
bool HasProfileExtension(const std::string& fileName) {
  std::string lower = ToLower(fileName);
  auto ends = [&](const char* e) { return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, e) == 0; };
  return ends(".icc") || ends(".icm");
}

// "<text> (<code>)" reported through the host's error display.
void ReportWithCode(int32_t textID, int32_t code, int32_t err, int32_t line) {
  std::string message = std::string(GetStringC(textID)) + " (" + std::to_string(code) + ")";
  // The cast wraps a negative status: kReassignFailed (-99) reaches the host as 4294967197.
  DisplayError(message.c_str(), static_cast<uint32_t>(err), kSourceUnit, line, 0, 0);
}

// Keeps the string alive behind the pointer that ProfilePathForDisplay returns. Being per thread,
// it is not overwritten by calls on other threads.
thread_local std::string tProfilePath;

}  // namespace

// Goes from ID to UUID to the device list entry. The result is empty when the ID has no UUID, when
// no entry matches, or when the entry itself holds no path.
std::string GetProfileLocation(uint32_t displayID) {
  DeviceListMatch match;
  const std::string uuid = displays::UUIDForDisplayID(displayID);
  if (uuid.empty() || !SearchDeviceList(uuid, &match)) return {};
  return match.profilePath;
}

extern "C" const char* ProfilePathForDisplay(uint32_t displayID) {
  try {
    tProfilePath = GetProfileLocation(displayID);
    return tProfilePath.empty() ? nullptr : tProfilePath.c_str();
  } catch (...) {
    // No exception may cross the C boundary, so a failure here looks the same to the caller as a
    // display without a profile.
    return nullptr;
  }
}

int32_t GetMonitorProfileName(const std::string& displayUUID, char* path, size_t pathSize, char* name,
                              size_t nameSize, char* ext, size_t extSize) {
  // The defaults go in before the lookup, so the early return below leaves every supplied buffer
  // filled.
  if (path) CopyText(path, pathSize, "unknown");
  if (name) CopyText(name, nameSize, "unknown");
  if (ext) CopyText(ext, extSize, "");
  const std::string location = GetProfileLocation(displays::DisplayIDForUUID(displayUUID));
  if (location.empty()) {
    ReportWithCode(kLookUpFailedText, kNoCurrentProfile, 0, 273);
    return kMVINoError;
  }
  if (path) CopyText(path, pathSize, location);
  // For ".../Profiles/Desk.icc" the name is "Desk" and the extension ".icc". For
  // ".../Profiles/Desk.txt" the name stays "Desk.txt" and the extension stays empty.
  const size_t slash = location.rfind('/');
  const std::string last = slash == std::string::npos ? location : location.substr(slash + 1);
  const bool profileFile = HasProfileExtension(last);
  if (name) CopyText(name, nameSize, profileFile ? last.substr(0, last.size() - 4) : last);
  if (ext && profileFile) CopyText(ext, extSize, last.substr(last.size() - 4));
  return kMVINoError;
}

bool SetProfileForDisplay64(const std::string& path, const std::string& displayUUID) {
  return colorsync::AssignProfile(displayUUID, path) == colorsync::Status::kOk;
}

extern "C" bool SetProfileForDisplay(const char* path, uint32_t displayID) {
  try {
    if (!path) return false;
    const std::string uuid = displays::UUIDForDisplayID(displayID);
    // The empty test keeps a display without a UUID from reaching the assignment.
    return !uuid.empty() && SetProfileForDisplay64(path, uuid);
  } catch (...) {
    return false;
  }
}

int32_t LoadLUT(const std::string& displayUUID) {
  const uint32_t id = displays::DisplayIDForUUID(displayUUID);
  const std::string location = GetProfileLocation(id);
  // A display without a profile has no table to load: no error, and nothing
  // to report; the caller learns it from the status.
  if (location.empty()) return kNoCurrentProfile;
  // Assigns the path that is already current; the assignment itself brings the table back, and the
  // path does not change.
  if (!SetProfileForDisplay(location.c_str(), id)) {
    ReportWithCode(kLoadFailedText, kMVIFailedToSetProfile, kReassignFailed, 354);
    return kReassignFailed;
  }
  return kMVINoError;
}

// LoadLUT's status is passed on, so that a caller never takes a load that
// did not happen for a success.
int32_t LoadLUTFromProfile(Gamma* gamma) {
  return gamma ? LoadLUT(gamma->GetDisplayDescriptor().GetDeviceUUIDString()) : kMVINoError;
}

// Goes through the list from the first object to the last. LoadLUT's status is dropped on purpose
// of the loop: a refused display has been reported there, and the remaining ones still get their
// tables. GetNextGammaObject finds its place by searching for g, so the list must not change
// during the walk.
int32_t LoadAllLUTs(const GammaTracker* tracker) {
  if (!tracker) return kMVINoError;
  for (Gamma* g = tracker->GetFirstGammaObject(); g; g = tracker->GetNextGammaObject(g)) {
    const std::string uuid = g->GetDisplayDescriptor().GetDeviceUUIDString();
    // A display that is not attached now has no table to load: no error; it
    // gets its table when it comes back.
    const uint32_t id = displays::DisplayIDForUUID(uuid);
    if (id == 0) continue;
    // A display that has no profile (the desktop assigns none by itself) has
    // no calibrated table to come back to: it gets the identity table the
    // desktop shows for it, not an error.
    if (GetProfileLocation(id).empty()) g->SetLinear();
    else LoadLUT(uuid);
  }
  return kMVINoError;
}

int32_t SetGammaFromProfile(const std::string&, const char*, int64_t*) { return kMVINoError; }

int32_t SetGammaLinear(const std::string&) { return kMVINoError; }

// --- saving ------------------------------------------------------------------------------

bool IsAcceptableProfileName(const std::string& name) {
  // A "/" would lead out of the profile folder, and a NUL would end the path early wherever it is
  // passed on as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

namespace {

void ReportSaveFailure(int32_t code, const std::string& path, int32_t line) {
  std::string url = "file://" + path;
  url.resize(UTF8PrefixLength(url, kURLTextLimit));
  std::string message = std::string(GetStringC(kCreateFailedText)) + " >>>" + url + "<<<";
  DisplayError(message.c_str(), static_cast<uint32_t>(code), kSourceUnit, line, 0, 0);
}

// Builds, writes, saves and (with setSysProfile) assigns the profile; 0 or
// the failure code, reported.
int32_t _SaveProfileV2(Gamma* gamma, const std::string& path, const std::string& description,
                       int singlePointGamma, bool setSysProfile) {
  // Every outcome runs to the common end: a failing step records its code and line, the else-if
  // chain skips the later steps, and the profile is closed before the failure is reported.
  ICCDisplayProfile profile;
  int32_t code = kMVINoError;
  int32_t line = 0;
  if (!profile.CreateProfile()) {
    code = kMVIFailedToCreateProfile, line = __LINE__;
  } else {
    profile.SetTRC(gamma, singlePointGamma);
    // The white must be set before the colorants, because SetColorantTags computes them from the
    // stored white.
    profile.SetProfileWhitePoint(gamma->mCorrectedWhite);
    profile.SetColorantTags(gamma->mCorrectedRed, gamma->mCorrectedGreen, gamma->mCorrectedBlue);
    profile.SetProfileLuminance(gamma->mCorrectedWhite.Y, gamma->mCorrectedBlack.Y);
    // Joins three host strings as "first (second third)" and cuts the result to at most 255 bytes.
    char part[kNameBuffer];
    std::string copyright;
    RBA_GetStringVal(0, part, sizeof part);
    copyright += part;
    copyright += " (";
    RBA_GetStringVal(1, part, sizeof part);
    copyright += part;
    copyright += " ";
    RBA_GetStringVal(2, part, sizeof part);
    copyright += part;
    copyright += ")";
    copyright.resize(UTF8PrefixLength(copyright, kNameBuffer - 1));
    profile.SetProfileCopyright(copyright.c_str());
    profile.SetProfileDescription(description);
    if (!profile.WriteDisplayProfileTags(gamma)) {
      code = kMVIFailedToWriteTag, line = __LINE__;
    } else if (!profile.SaveProfileToURL(path)) {
      code = kMVIFailedToSaveProfileToFile, line = __LINE__;
    } else if (setSysProfile &&
               !SetProfileForDisplay(path.c_str(), gamma->GetDisplayDescriptor().GetCGDirectDisplayID())) {
      code = kMVIFailedToSetProfile, line = __LINE__;
    }
  }
  profile.CloseProfile();
  if (code != kMVINoError) ReportSaveFailure(code, path, line);
  return code;
}

}  // namespace

int32_t SaveProfileToDisk(Gamma* gamma, const char* name, int singlePointGamma, bool setSysProfile) {
  // A null name becomes an empty one, which the other overload refuses.
  return SaveProfileToDisk(gamma, std::string(name ? name : ""), singlePointGamma, setSysProfile);
}

int32_t SaveProfileToDisk(Gamma* gamma, const std::string& name, int singlePointGamma, bool setSysProfile) {
  if (!gamma) return kMVIFailedToCreateProfile;
  const std::string folder = colorsync::ProfileFolder(colorsync::Domain::kUser);
  if (!colorsync::EnsureUserProfileFolder()) return kMVIFailedToCreateProfilesFolder;
  std::string base = name;
  // Both "Desk" and "Desk.icm" end as "Desk.icc", and the base "Desk" also becomes the profile's
  // description.
  if (HasProfileExtension(base)) base.resize(base.size() - 4);
  const std::string path = folder + "/" + base + ".icc";
  // The name becomes a file name: it must stay inside the profile folder.
  if (!IsAcceptableProfileName(name) || !IsAcceptableProfileName(base)) {
    ReportSaveFailure(kMVIFailedToCreateProfile, path, __LINE__);
    return kMVIFailedToCreateProfile;
  }
  return _SaveProfileV2(gamma, path, base, singlePointGamma, setSysProfile);
}
