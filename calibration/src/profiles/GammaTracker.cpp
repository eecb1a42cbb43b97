/*
 * Keeps the array of calibration objects, each entry pairing the native Gamma with the host object
 * that carries it. CreateDefault fills it by choosing a class from the display's profile, creating
 * the object, restoring its state and computing its curves. The list owns one reference per host
 * object, released in the destructor or when ReplaceCurrent swaps an entry. Lookups by index,
 * native pointer or host pointer answer null or -1 when nothing matches.
 */
#include "GammaTracker.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "CurrentProfile.h"
#include "Gamma.h"
#include "Registration.h"
#include "Status.h"
#include "VaridexTarget.h"
#include "displays/displays.h"
#include "plugin/plugin.h"

namespace {

const char* ClassForType(int type) {
  switch (type) {
    case kGTCalG: return "CCalG";
    case kGTCalGB: return "CCalGB";
    case kGTCalRGB: return "CCalRGB";
    default: return nullptr;
  }
}

// Looks for the words anywhere in the lower-cased name, so "Cinema HD" and "iMac" both count.
bool IsAppleDisplayName(const char* name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"apple", "cinema", "imac", "color lcd"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

// On success the caller holds the new reference and must either release it or hand it to
// AddGammaObject. The outputs are written only on success.
bool NewGammaObj(int type, Gamma** native, plugin::Object** host) {
  const char* name = ClassForType(type);
  if (!name) return false;
  plugin::Object* o = plugin::NewObject(name);
  Gamma* g = GammaOf(o);
  if (!g) {
    plugin::Release(o);
    return false;
  }
  *native = g;
  *host = o;
  return true;
}

GammaTracker::~GammaTracker() {
  for (int i = 0; i < mCount; ++i) plugin::Release(mEntries[i].host);
}

void GammaTracker::Initialize() { CreateDefault(); }

int32_t GammaTracker::CreateDefault() {
  std::vector<displays::DisplayInfo> active = displays::ActiveDisplays();
  if (active.empty()) return kMVINoDisplays;
  // The list holds the first 64 displays.
  if (active.size() > static_cast<size_t>(kMaxDisplays)) active.resize(kMaxDisplays);
  // p is the position among the active displays. It can run ahead of the list index, because a
  // display whose object cannot be created is skipped.
  for (size_t p = 0; p < active.size(); ++p) {
    const std::string uuid = displays::UUIDForDisplayID(active[p].id);
    Gamma* g = nullptr;
    plugin::Object* host = nullptr;
    if (!NewGammaObj(GetProfileFlavor(uuid), &g, &host)) continue;
    // The order matters: defaults come first so that the profile can overwrite them, and the
    // descriptor is filled before its name is examined. The status of LoadFromProfile is ignored,
    // so a display without usable data keeps the defaults, and the curves are computed from
    // whatever state results.
    g->CreateDefault();
    g->GetDisplayDescriptor().SetDisplayInformation(uuid, p);
    if (IsAppleDisplayName(g->GetDisplayDescriptor().DisplayName())) g->mIsAppleDisplay = 1;
    g->LoadFromProfile(uuid);
    g->GammaOn();
    g->CalcSamples(nullptr);
    g->CalcCorrected();
    g->CalcCorrection(nullptr, 0);
    if (!AddGammaObject(g, host)) plugin::Release(host);
  }
  return kMVINoError;
}

// Takes over the caller's reference when it returns true; on false the caller still has to release
// it.
bool GammaTracker::AddGammaObject(Gamma* native, plugin::Object* host) {
  if (mCount >= kMaxDisplays || !native || !host) return false;
  mEntries[mCount++] = Entry{native, host};
  return true;
}

Gamma* GammaTracker::GetGammaObjectREAL(int64_t index) const {
  return index >= 0 && index < mCount ? mEntries[index].native : nullptr;
}

plugin::Object* GammaTracker::GetGammaObject(int64_t index) const {
  return index >= 0 && index < mCount ? mEntries[index].host : nullptr;
}

plugin::Object* GammaTracker::GetCurrentGammaObjectREAL() const { return GetGammaObject(mCurrent); }

int GammaTracker::IndexOfHost(const plugin::Object* host) const {
  if (!host) return -1;
  for (int i = 0; i < mCount; ++i)
    if (mEntries[i].host == host) return i;
  return -1;
}

Gamma* GammaTracker::GetNextGammaObject(const Gamma* object) const {
  if (!object) return nullptr;
  // Stopping one short of the end makes the last entry fall through to nullptr.
  for (int i = 0; i + 1 < mCount; ++i)
    if (mEntries[i].native == object) return mEntries[i + 1].native;
  return nullptr;
}

plugin::Object* GammaTracker::GetNextGammaObjectREAL(const plugin::Object* object) const {
  int i = IndexOfHost(object);
  return i >= 0 && i + 1 < mCount ? mEntries[i + 1].host : nullptr;
}

void GammaTracker::SetCurrentGammaObject(int64_t index) {
  // An index outside the list leaves the current display unchanged.
  if (index < 0 || index >= mCount || index >= kMaxDisplays) return;
  mCurrent = static_cast<int32_t>(index);
  Gamma* g = mEntries[mCurrent].native;
  // Rebuilds the RGB to XYZ conversion from the display's own uncorrected readings, provided the
  // object can create a calibration.
  if (g->CanCreateCalibration())
    g->InitRGB2XYZ(&g->mUncorrectedRed, &g->mUncorrectedGreen, &g->mUncorrectedBlue, &g->mUncorrectedWhite);
}

void GammaTracker::SetCurrentGammaObjectREAL(plugin::Object* object) {
  int i = IndexOfHost(object);
  if (i >= 0) SetCurrentGammaObject(i);
}

void GammaTracker::ReplaceCurrent(int64_t type) {
  if (mCount == 0 || type < kGTCalG || type > kGTCalRGB) return;
  Gamma* g = nullptr;
  plugin::Object* host = nullptr;
  if (!NewGammaObj(static_cast<int>(type), &g, &host)) return;
  Entry& entry = mEntries[mCurrent];
  *g = entry.native;
  // Set after the state was copied from the old object, since the new type must hold in the end.
  // The old host object is released only once the entry no longer refers to it.
  g->SetCalType(static_cast<int>(type));
  plugin::Object* old = entry.host;
  entry = Entry{g, host};
  plugin::Release(old);
}

int GammaTracker::GetProfileFlavor(const std::string& displayUUID) {
  VaridexTarget target;
  // The grey-balanced type stands unless the profile can be read and has usable private data,
  // which is also the condition under which CalibrationTypeOf may be called.
  int type = kGTCalGB;
  if (ReadCurrentProfile(displayUUID, &target) == 0 && HasUsablePrivateData(target))
    type = CalibrationTypeOf(target);
  target.CloseTarget();
  return type;
}
