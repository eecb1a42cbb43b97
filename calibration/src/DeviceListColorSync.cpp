// The device list of the colour management: the device-profile store of
// platform/colorsync, walked entry by entry.
#include "colorsync/device_profiles.h"

#include "DisplayNaming.h"

DeviceListWalk ColorSyncDeviceListWalk() {
  return [](const std::function<bool(const DeviceListEntry&)>& visit) {
    colorsync::IterateDeviceProfiles([&](const colorsync::DeviceProfileEntry& e) {
      DeviceListEntry entry;
      entry.isDisplayClass = e.deviceClass == colorsync::kDisplayClass;
      entry.deviceID = e.deviceID;
      entry.description = e.deviceDescription;
      entry.profilePath = e.profilePath;
      entry.isDefault = e.isDefault;
      entry.isCurrent = e.isCurrent;
      return visit(entry);
    });
  };
}
