// Display names and the colour-management device-list search.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "Export.h"
#include "displays/displays.h"

constexpr const char* kUnknownDisplayName = "UNKNOWN";

// One entry of the colour management's device-profile list.
struct DeviceListEntry {
  bool isDisplayClass = false;
  std::string deviceID;  // the display UUID
  std::string description;
  std::string profilePath;
  bool isDefault = false;
  bool isCurrent = false;
};

// Walks the device-profile list: calls visit for each entry until it gives
// false.
using DeviceListWalk = std::function<void(const std::function<bool(const DeviceListEntry&)>& visit)>;
// The walk in use; the colour management's own unless a test replaces it.
void SetDeviceListWalk(DeviceListWalk walk);
// The colour management's device-profile list.
DeviceListWalk ColorSyncDeviceListWalk();

struct DeviceListMatch {
  std::string name;         // the entry's device description
  std::string profilePath;  // the entry's profile
};

// Searches the device list for the entry of the display that is both default
// and current. The walk runs on a worker thread of its own; the caller waits
// until the walk ends and at most `limit`. Each search has its own state, so
// a walk that outlives its caller's wait cannot disturb a later search.
bool SearchDeviceList(const std::string& displayUUID, DeviceListMatch* match,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));

// The name the display reports, else the device list's description of it,
// else "UNKNOWN".
std::string DisplayNameForID(displays::DisplayID id);
std::string DisplayNameForUUID(const std::string& displayUUID);
std::string displayNameUsingColorSync(const std::string& displayUUID);

namespace device_iterator {
// The registry entry whose vendor, model and serial numbers are the display's;
// false when none matches.
bool IOServicePortFromCGDisplayID(displays::DisplayID id, displays::DisplayInfo* service);
}  // namespace device_iterator

// Exported: the display's name as NUL-terminated UTF-8, valid until the next
// call on the same thread.
extern "C" LUMTRA_EXPORT const char* KnownDisplayForUUID(const char* displayUUID);
extern "C" LUMTRA_EXPORT const char* KnownDisplayForID(uint32_t displayID);
