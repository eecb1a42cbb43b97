/*
 * Finds a readable name for a display. A UUID is turned into a display ID, the ID is matched
 * against the active displays that carry an EDID, and a match without a product name is looked up
 * in the device list. That last search runs on a detached worker with a time limit, and the
 * exported C functions wrap the whole path.
 */
#include "DisplayNaming.h"

#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::mutex gWalkMutex;
#ifdef LUMTRA_HAVE_COLORSYNC
DeviceListWalk gWalk = ColorSyncDeviceListWalk();
#else
DeviceListWalk gWalk;  // no colour management: every search finds nothing
#endif

DeviceListWalk CurrentWalk() {
  std::lock_guard lock(gWalkMutex);
  // Returns a copy, so the lock is not held while a walk runs and replacing the walk does not
  // affect a search already under way.
  return gWalk;
}

// What one search looks for and finds; shared by the caller and the worker.
struct Search {
  std::string sought;
  DeviceListMatch found;
  std::promise<bool> done;
};

bool Matches(const DeviceListEntry& e, const std::string& sought) {
  return e.deviceID == sought && e.isDisplayClass && e.isDefault && e.isCurrent;
}

}  // namespace

void SetDeviceListWalk(DeviceListWalk walk) {
  std::lock_guard lock(gWalkMutex);
  gWalk = std::move(walk);
}

bool SearchDeviceList(const std::string& displayUUID, DeviceListMatch* match, std::chrono::milliseconds limit) {
  DeviceListWalk walk = CurrentWalk();
  if (!walk) return false;
  // Shared ownership keeps this state alive for the worker even after the caller has timed out and
  // returned.
  auto search = std::make_shared<Search>();
  search->sought = displayUUID;
  std::future<bool> future = search->done.get_future();
  try {
    std::thread([search, walk] {
      bool found = false;
      try {
        walk([&](const DeviceListEntry& e) {
          if (!Matches(e, search->sought)) return true;
          search->found = DeviceListMatch{e.description, e.profilePath};
          found = true;
          return false;
        });
      } catch (...) {
        // An exception leaving a thread function would end the process. Caught here, it counts as
        // not found, and the promise is still fulfilled so the caller need not wait out the limit.
        found = false;
      }
      search->done.set_value(found);
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  // The result is read only once the future is ready; before that the worker may still be writing
  // it.
  if (future.wait_for(limit) != std::future_status::ready || !future.get()) return false;
  if (match) *match = search->found;
  return true;
}

namespace device_iterator {

bool IOServicePortFromCGDisplayID(displays::DisplayID id, displays::DisplayInfo* service) {
  displays::DisplayInfo self;
  if (!displays::GetDisplayInfo(id, &self)) return false;
  // Only displays that report identification (an EDID) are in the registry.
  for (const auto& candidate : displays::ActiveDisplays()) {
    // A display without an EDID is skipped even if it is the one asked for. Of several with equal
    // numbers, the first is taken.
    if (candidate.edid.empty()) continue;
    if (candidate.vendorNumber == self.vendorNumber && candidate.productNumber == self.productNumber &&
        candidate.serialNumber == self.serialNumber) {
      if (service) *service = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace device_iterator

std::string displayNameUsingColorSync(const std::string& displayUUID) {
  DeviceListMatch match;
  return SearchDeviceList(displayUUID, &match) ? match.name : kUnknownDisplayName;
}

std::string DisplayNameForID(displays::DisplayID id) {
  displays::DisplayInfo service;
  // Without a matching entry the answer is "UNKNOWN" at once, and the device list is not searched.
  if (!device_iterator::IOServicePortFromCGDisplayID(id, &service)) return kUnknownDisplayName;
  if (!service.productName.empty()) return service.productName;
  return displayNameUsingColorSync(displays::UUIDForDisplayID(id));
}

std::string DisplayNameForUUID(const std::string& displayUUID) {
  return DisplayNameForID(displays::DisplayIDForUUID(displayUUID));
}

namespace {
// Keeps the returned characters alive after the call, separately for each thread.
thread_local std::string tReturnedName;
}

extern "C" const char* KnownDisplayForUUID(const char* displayUUID) {
  try {
    tReturnedName = DisplayNameForUUID(displayUUID ? displayUUID : "");
  } catch (...) {
    tReturnedName = kUnknownDisplayName;
  }
  return tReturnedName.c_str();
}

extern "C" const char* KnownDisplayForID(uint32_t displayID) {
  try {
    // The temporary UUID string lives until the inner call has returned, and the result points
    // into tReturnedName, not into that temporary.
    return KnownDisplayForUUID(displays::UUIDForDisplayID(displayID).c_str());
  } catch (...) {
    tReturnedName = kUnknownDisplayName;
    return tReturnedName.c_str();
  }
}
