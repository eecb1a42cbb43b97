// The display list: one calibration object per active display, built at
// start-up from each display's current profile, and the current display.
#pragma once

#include <cstdint>
#include <string>

namespace plugin {
struct Object;
}
class Gamma;

constexpr int kGTCalNone = 0;
constexpr int kGTCalG = 1;
constexpr int kGTCalGB = 2;
constexpr int kGTCalRGB = 3;
constexpr int kMaxDisplays = 64;

// Creates a host object of the solver class for a calibration type ("CCalG",
// "CCalGB", "CCalRGB") with the list's reference; false (nothing created)
// for another type or when the class cannot be made.
bool NewGammaObj(int type, Gamma** native, plugin::Object** host);

class GammaTracker {
 public:
  GammaTracker() = default;
  virtual ~GammaTracker();
  GammaTracker(const GammaTracker&) = delete;
  GammaTracker& operator=(const GammaTracker&) = delete;

  virtual void Initialize();
  virtual Gamma* GetGammaObjectREAL(int64_t index) const;
  virtual void SetCurrentGammaObject(int64_t index);
  virtual void SetCurrentGammaObjectREAL(plugin::Object* object);
  virtual int32_t GetCurrentGammaIndex() const { return mCurrent; }
  virtual int32_t CreateDefault();
  virtual plugin::Object* GetGammaObject(int64_t index) const;

  int32_t GetCount() const { return mCount; }
  plugin::Object* GetCurrentGammaObjectREAL() const;
  Gamma* GetFirstGammaObject() const { return GetGammaObjectREAL(0); }
  plugin::Object* GetFirstGammaObjectREAL() const { return GetGammaObject(0); }
  // The entry after the one holding object; nullptr after the last entry,
  // for an object not in the list and for nullptr.
  Gamma* GetNextGammaObject(const Gamma* object) const;
  plugin::Object* GetNextGammaObjectREAL(const plugin::Object* object) const;
  // Appends an entry; false when the list is full.
  bool AddGammaObject(Gamma* native, plugin::Object* host);
  // Replaces the current entry's object by one of the class for type that
  // takes over its state; nothing for an unknown type or an empty list.
  void ReplaceCurrent(int64_t type);
  // The calibration type that the display's current profile names; 2 when it
  // names none.
  static int GetProfileFlavor(const std::string& displayUUID);

 private:
  struct Entry {
    Gamma* native = nullptr;
    plugin::Object* host = nullptr;
  };
  int IndexOfHost(const plugin::Object* host) const;

  int32_t mCount = 0;
  int32_t mCurrent = 0;
  Entry mEntries[kMaxDisplays];
};
