// How the utility names and identifies profiles: the name it shows a
// profile by (a dated file name's first part, else the description, else
// for a description that gives no name the file's name), the
// room-light names, and whether a display's profile is one this system made
// before its private block reached version 3 (read through the calibration
// library's target object).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "colorsync/profile_name.h"
#include "fw/files.h"
#include "utility/UtilityApp.h"

namespace utility {

std::string UtilityApp::ProfileDescription(const colorsync::Profile& profile) {
  return colorsync::ProfileName(profile);
}

std::string UtilityApp::GetNameFromDesc(const NamedProfile* profile, bool descriptionOnly) {
  if (!profile) return "";
  if (!descriptionOnly && !profile->path.empty()) {
    const fw::FolderItem file(profile->path);
    if (file.Exists()) {
      const std::string name = file.Name();
      std::vector<std::string> parts;
      size_t start = 0;
      for (size_t dash; (dash = name.find('-', start)) != std::string::npos; start = dash + 1)
        parts.push_back(name.substr(start, dash - start));
      parts.push_back(name.substr(start));
      if (parts.size() == 6) return parts.front();
    }
  }
  const std::string description = ProfileDescription(profile->profile);
  return description.empty() && !descriptionOnly ? colorsync::NameOfFile(profile->path) : description;
}

bool UtilityApp::ReadProfileBlock(const plugins::Lumtra& display, int64_t& version, std::string& targetName) {
  version = 0;
  targetName.clear();
  bool read = false;
  // Read as the calibration library reads a target file: a profile it
  // cannot open or read (no tone curves, a version-1 header) gives nothing.
  const plugins::VaridexTarget target = plugins::VaridexTarget::New();
  std::string path;
  if (!display.IsNil() && display.GetProfilePath(path) == 0) {
    target.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
    if (target.OpenTarget() == 0 && target.ReadTarget() == 0) {
      read = true;
      version = target.PD_GetVersion();
      if (version >= 3) targetName = target.PD_GetTargetName();
    }
  }
  target.CloseTarget();
  return read;
}

int64_t UtilityApp::IsMorvaleenProfile(const plugins::Lumtra& display) {
  int64_t version = 0;
  std::string targetName;
  return ReadProfileBlock(display, version, targetName) && version <= 2 ? -1 : 0;
}

}  // namespace utility
