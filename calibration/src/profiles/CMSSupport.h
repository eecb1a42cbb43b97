// Display profiles: the current profile of a display, assigning a profile,
// reloading the video-card tables from the current profiles, and saving a
// calibration as the display's profile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Export.h"

class Gamma;
class GammaTracker;

constexpr int32_t kNoCurrentProfile = 5;  // the display has no current profile
constexpr int32_t kReassignFailed = -99;

// The path of the display's current profile; empty when none is found.
std::string GetProfileLocation(uint32_t displayID);

// Path, file name and extension of the display's current profile; each
// buffer may be null (capacities: path 1024, name and extension 256). The
// defaults "unknown", "unknown", "" stay when no profile is found, which is
// reported. Always kMVINoError.
int32_t GetMonitorProfileName(const std::string& displayUUID, char* path, size_t pathSize, char* name,
                              size_t nameSize, char* ext, size_t extSize);

bool SetProfileForDisplay64(const std::string& path, const std::string& displayUUID);

// Assigns the display's current profile again, so that its table is loaded:
// 0; kNoCurrentProfile (not reported) when the display has none;
// kReassignFailed (reported) when the assignment is refused.
int32_t LoadLUT(const std::string& displayUUID);
// LoadLUT for the object's display; its status.
int32_t LoadLUTFromProfile(Gamma* gamma);
// LoadLUT for every display of the list; a display without a current profile
// gets the identity table instead.
int32_t LoadAllLUTs(const GammaTracker* tracker);
int32_t SetGammaFromProfile(const std::string& displayUUID, const char* path, int64_t* code);
int32_t SetGammaLinear(const std::string& displayUUID);

// Writes the calibration as <name>.icc into the user's profile folder and,
// with setSysProfile, makes it the display's profile. 0 or the failure code
// (reported, except for the folder).
int32_t SaveProfileToDisk(Gamma* gamma, const char* name, int singlePointGamma, bool setSysProfile);
// The same with a name that may hold any bytes (a host string).
int32_t SaveProfileToDisk(Gamma* gamma, const std::string& name, int singlePointGamma, bool setSysProfile);
// Whether a name may become a file name in the profile folder: not empty,
// not "." or "..", no "/" and no NUL.
bool IsAcceptableProfileName(const std::string& name);

// Exported with C linkage. ProfilePathForDisplay: the path of the display's
// current profile as NUL-terminated UTF-8 (valid until the next call on the
// same thread), or null.
extern "C" LUMTRA_EXPORT const char* ProfilePathForDisplay(uint32_t displayID);
extern "C" LUMTRA_EXPORT bool SetProfileForDisplay(const char* path, uint32_t displayID);
