// The profiles folders and the name and path of a display's current profile.
//
// Two libraries: cmssupport (GetProfileName, GetProfilePath; every
// application) and cmssupport_folders (GetColorDirectory; the main
// application).
#pragma once

#include <cstdint>
#include <string>

#include "fw/files.h"

namespace plugins {
class Lumtra;
}

namespace CMSSupport {

// GetColorDirectory's answer when the folder is missing: a 32-bit -1
// widened without its sign.
constexpr int64_t kNoColorDirectory = 4294967295;

// The profiles folder of the user (user True) or of all users of the
// computer: 0 when it exists; else the error dialog "Couldn't locate the
// ColorSync profiles folder" and 4294967295. folder is set either way
// (invalid when there is no library folder); text is left unchanged.
int64_t GetColorDirectory(fw::FolderItem& folder, std::string& text, bool user);

// The display's current profile as the calibration object finds it: the file
// name without ".icc"/".icm" (any case) and that extension as spelled, or the
// full path; "unknown" (and an empty extension) after the library's message
// when it finds none.
void GetProfileName(const plugins::Lumtra& display, std::string& name, std::string& extension);
void GetProfilePath(const plugins::Lumtra& display, std::string& path);
// The path of the display's current profile as GetProfilePath finds it, or
// "" for no display or one without a profile, which is asked without the
// library's message: callers that only use a profile when there is one.
std::string ProfilePathIfAny(const plugins::Lumtra& display);

}  // namespace CMSSupport
