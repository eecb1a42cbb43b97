// The name and path of a display's current profile: the calibration object
// looks the profile up; the texts pass on with their bytes unchanged.
#include "icc/CMSSupport.h"

#include "colorsync/device_profiles.h"
#include "globals/PluginClasses.h"

namespace CMSSupport {

void GetProfileName(const plugins::Lumtra& display, std::string& name, std::string& extension) {
  display.GetProfileName(name, extension);
}

void GetProfilePath(const plugins::Lumtra& display, std::string& path) { display.GetProfilePath(path); }

std::string ProfilePathIfAny(const plugins::Lumtra& display) {
  if (display.IsNil() || colorsync::CurrentProfilePath(display.GetMonitorHandle()).empty()) return "";
  std::string path;
  GetProfilePath(display, path);
  return path;
}

}  // namespace CMSSupport
