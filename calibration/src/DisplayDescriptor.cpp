/*
 * Ties an object to one display by ID and UUID and caches that display's bounds, depth and name.
 * Both ways of binding set the ID first and then call UpdateDisplayInformation, which reads the
 * system through that ID; the getters return the cached values.
 */
#include "DisplayDescriptor.h"

#include <cmath>
#include <cstring>

#include "DisplayNaming.h"
#include "Status.h"
#include "TextUtils.h"
#include "displays/displays.h"

namespace {

// Truncated toward zero, then kept in 16 bits.
int16_t Coordinate(double v) {
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  // Converting a double that does not fit an int32_t is undefined, so the value is clamped before
  // the cast.
  if (t > 2147483647.0) t = 2147483647.0;
  if (t < -2147483648.0) t = -2147483648.0;
  return static_cast<int16_t>(static_cast<int32_t>(t));
}

}  // namespace

int32_t DisplayDescriptor::CreateDefault() {
  displays::DisplayID id = displays::MainDisplayID();
  if (id == 0) return kMVINoDisplays;
  mDisplayID = id;
  mDisplayUUID = displays::UUIDForDisplayID(id);
  UpdateDisplayInformation();
  return kMVINoError;
}

void DisplayDescriptor::SetDisplayInformation(const std::string& uuid, uint64_t index) {
  mDisplayIndex = index;
  mDisplayUUID = uuid;
  mDisplayID = displays::DisplayIDForUUID(uuid);
  UpdateDisplayInformation();
}

void DisplayDescriptor::UpdateDisplayInformation() {
  // With no display bound, or when the query below fails, the values cached earlier stay as they
  // are.
  if (mDisplayID == 0) return;
  displays::DisplayInfo info;
  if (!displays::GetDisplayInfo(mDisplayID, &info)) return;
  const displays::Rect& b = info.bounds;
  mDeviceBounds.top = Coordinate(b.y);
  mDeviceBounds.left = Coordinate(b.x);
  mDeviceBounds.bottom = Coordinate(b.y + b.height);
  mDeviceBounds.right = Coordinate(b.x + b.width);
  mDepth = 8;
  std::string name = DisplayNameForUUID(displays::UUIDForDisplayID(mDisplayID));
  // The unit number is widened before 1 is added, so its largest 32-bit value cannot wrap to 0.
  // Unit 0 gives the suffix "-1".
  name += "-" + std::to_string(static_cast<uint64_t>(info.unitNumber) + 1);
  CopyText(mDisplayName, name);
}

void DisplayDescriptor::GetDisplayName(char* buffer) const {
  if (buffer) std::memcpy(buffer, mDisplayName, kNameSize);
}
