// Where profiles live.
//
//   user    $XDG_DATA_HOME/icc          (default ~/.local/share/icc)
//   local   /usr/local/share/color/icc
//   system  /usr/share/color/icc
//
// A variable naming a folder (HOME, the XDG ones, the test world's
// TAVREL_LOCAL_PROFILES and TAVREL_SYSTEM_PROFILES) that is empty, not
// absolute or longer than any path counts as unset.
#pragma once

#include <string>
#include <vector>

namespace colorsync {

enum class Domain { kUser, kLocal, kSystem };

// The profile folder of a domain (no trailing slash). It may not exist.
std::string ProfileFolder(Domain domain);
// Creates the user's profile folder and its parents when missing; false when
// that fails.
bool EnsureUserProfileFolder();

// $XDG_CONFIG_HOME, default ~/.config.
std::string ConfigHome();
// The user's home folder ($HOME, else the password database).
std::string HomeFolder();

// Display-class profiles installed in the user, local and system folders (in
// that order; within a folder sorted by path, subfolders included). Hidden
// files and files that do not parse as ICC profiles are left out; each is
// judged from its header and tag table (as a whole read would judge it).
//
// A walk of one folder looks at most at 50,000 entries and lists at most
// 5,000 profiles, and says so on standard error when a folder holds more.
std::vector<std::string> InstalledDisplayProfilePaths();

// The profiles of every class in one folder (subfolders included), sorted
// by path; hidden files, files without the ICC signature and files shorter
// than their header's size are left out. Empty for a missing folder.
std::vector<std::string> InstalledProfilePaths(const std::string& folder);
std::vector<std::string> InstalledProfilePaths(Domain domain);

}  // namespace colorsync
