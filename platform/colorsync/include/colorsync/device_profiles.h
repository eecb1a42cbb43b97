// Device profiles: which profile each display uses.
//
// The store keeps, per user, display UUID -> current profile path, flags and
// the profiles ever assigned to that display. It lives in one file under
// $XDG_CONFIG_HOME, rewritten atomically under an exclusive flock, so that a
// crash leaves either the old or the new content.
//
// Assignment loads the profile's 'vcgt' (identity when it has none) into the
// display's transfer table, records the profile as the display's current one
// and, on an X11 screen, publishes it as the screen's _ICC_PROFILE property.
// A profile that does not parse, is not a display profile or has a malformed
// 'vcgt' is refused before the display or the store is touched.
//
// When the desktop's colour service (colord) is on the system bus, outside a
// sim description, assignment also makes the profile the default of the
// display's device there, and the current-profile and associated-profile
// look-ups read the service's answer for the display first; our store keeps
// every record all the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "displays/displays.h"

namespace colorsync {

// Flags of a device-profile entry.
constexpr uint32_t kProfileIsDefault = 1;  // the profile fills the display's default slot
constexpr uint32_t kProfileIsCurrent = 2;  // the profile is the one in use

// The canonical upper-case 8-4-4-4-12 form of a UUID text; empty when the
// text is not a UUID.
std::string NormalizeUUID(const std::string& text);

struct DeviceProfileRecord {
  std::string displayUUID;  // canonical, upper case
  std::string profilePath;  // absolute path of the current profile
  uint32_t flags = 0;
  std::vector<std::string> associated;  // profiles assigned to the display, latest first
};

class DeviceProfileStore {
 public:
  // $XDG_CONFIG_HOME/tavrel-colorsync/device-profiles, taken at each call.
  static std::string DefaultPath();

  DeviceProfileStore() : DeviceProfileStore(DefaultPath()) {}
  explicit DeviceProfileStore(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // All records. A store that does not exist yet is empty (kOk); lines that
  // do not parse are skipped.
  Status Load(std::vector<DeviceProfileRecord>* out) const;
  // The record of one display; false when there is none.
  bool Find(const std::string& displayUUID, DeviceProfileRecord* out) const;
  // Makes the path the display's current profile with both flags set and
  // puts it first in its associated list.
  Status SetCurrentProfile(const std::string& displayUUID, const std::string& absolutePath);
  // Read-modify-write under the store's exclusive lock.
  Status Update(const std::function<void(std::vector<DeviceProfileRecord>&)>& change);

  // How Update waits between two tries while another process holds the
  // store's lock (every few milliseconds, for as long as it takes); nullptr
  // restores the default, a sleep of the calling thread. A program of
  // cooperative threads installs a wait that yields (fw::WaitRealTime), so
  // its other threads go on meanwhile.
  static void SetLockWait(std::function<void(int milliseconds)> wait);

 private:
  std::string path_;
};

// One entry of the device-profile list as colour management walks it.
struct DeviceProfileEntry {
  Signature deviceClass = kDisplayClass;
  std::string deviceID;           // the display UUID
  std::string deviceDescription;  // the display's name, empty when it is not attached
  std::string profilePath;
  bool isDefault = false;
  bool isCurrent = false;
};

// Calls fn for every entry of the store, in store order, until fn gives false.
void IterateDeviceProfiles(const std::function<bool(const DeviceProfileEntry&)>& fn);

// The path of the display's current profile; empty when it has none or the
// file is gone.
std::string CurrentProfilePath(const std::string& displayUUID);
std::string CurrentProfilePath(displays::DisplayID id);

// Assigns a profile file to a display (see the top of this file). The path is
// only opened and read; a relative path is taken against the working folder.
// kColorServiceRefused: loaded and recorded, but the colour service refused
// it or did not answer in time.
Status AssignProfile(const std::string& displayUUID, const std::string& path);
Status AssignProfile(displays::DisplayID id, const std::string& path);

// The profiles assigned to the display that still exist, latest first.
std::vector<std::string> AssociatedProfilePaths(displays::DisplayID id);

}  // namespace colorsync
