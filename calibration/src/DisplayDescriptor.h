// Which physical display a calibration object belongs to.
#pragma once

#include <cstdint>
#include <string>

struct DeviceBounds {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
};

class DisplayDescriptor {
 public:
  static constexpr size_t kNameSize = 256;

  DisplayDescriptor() = default;
  DisplayDescriptor(const DisplayDescriptor&) = default;
  DisplayDescriptor& operator=(const DisplayDescriptor&) = default;
  virtual ~DisplayDescriptor() = default;

  // Binds to the main display; kMVINoDisplays (nothing changed) without one.
  virtual int32_t CreateDefault();

  void SetDisplayInformation(const std::string& uuid, uint64_t index);
  // Bounds, depth and name from the system; nothing when no display is bound.
  void UpdateDisplayInformation();

  uint32_t GetCGDirectDisplayID() const { return mDisplayID; }
  const std::string& GetCFUUIDRef() const { return mDisplayUUID; }
  std::string GetDeviceUUIDString() const { return mDisplayUUID; }
  DeviceBounds GetDeviceBounds() const { return mDeviceBounds; }
  int16_t GetDisplayDepth() const { return mDepth; }
  // Copies the name into a buffer of at least kNameSize bytes.
  void GetDisplayName(char* buffer) const;
  const char* DisplayName() const { return mDisplayName; }
  uint64_t GetDisplayIndex() const { return mDisplayIndex; }

 private:
  uint64_t mDisplayIndex = 0;
  uint32_t mDisplayID = 0;
  std::string mDisplayUUID;
  DeviceBounds mDeviceBounds;
  int16_t mDepth = 0;
  char mDisplayName[kNameSize] = {};
};
