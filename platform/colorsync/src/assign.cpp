// Assignment of profiles to displays and the look-ups built on the store.
#include <filesystem>

#include "colord.h"
#include "colorsync/device_profiles.h"
#include "colorsync/vcgt.h"
#include "files.h"
#include "x11_profile.h"

namespace colorsync {

namespace fs = std::filesystem;

namespace {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The curves a profile puts into the display's table: its 'vcgt', or the
// identity when it has none.
Status CurvesOf(const Profile& profile, VideoCardGamma* curves) {
  if (const std::vector<uint8_t>* tag = profile.Tag(kVideoCardGammaTag))
    return DecodeVideoCardGamma(*tag, curves);
  *curves = VideoCardGamma{};
  curves->form = VideoCardGamma::Form::kFormula;  // gamma 1 from 0 to 1
  return Status::kOk;
}

// The display's profiles as the desktop's colour service lists them, default
// first, those whose files exist; empty when the service has no answer.
std::vector<std::string> ServiceProfiles(const std::string& displayUUID) {
  std::vector<std::string> paths;
  const std::string uuid = NormalizeUUID(displayUUID);
  const displays::DisplayID id = uuid.empty() ? 0 : displays::DisplayIDForUUID(uuid);
  displays::DisplayInfo info;
  if (id == 0 || !displays::GetDisplayInfo(id, &info) ||
      detail::ProfilesInColorService(info, &paths) != detail::ColorService::kDone)
    return {};
  std::erase_if(paths, [](const std::string& p) { return !FileExists(p); });
  return paths;
}

}  // namespace

Status AssignProfile(const std::string& displayUUID, const std::string& path) {
  const std::string uuid = NormalizeUUID(displayUUID);
  const displays::DisplayID id = uuid.empty() ? 0 : displays::DisplayIDForUUID(uuid);
  displays::DisplayInfo info;
  if (id == 0 || !displays::GetDisplayInfo(id, &info)) return Status::kNoSuchDisplay;
  if (path.empty() || path.find('\0') != std::string::npos) return Status::kIOError;

  // Everything is checked before the display or the store changes.
  std::error_code ec;
  const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
  if (ec) return Status::kIOError;
  std::vector<uint8_t> bytes;
  if (!detail::ReadWholeFile(absolute, detail::kMaxProfileFileSize, &bytes)) return Status::kIOError;
  Profile profile;
  if (Status s = Profile::Parse(bytes, &profile); s != Status::kOk) return s;
  if (profile.header().profileClass != kDisplayClass) return Status::kNotDisplayProfile;
  VideoCardGamma curves;
  if (Status s = CurvesOf(profile, &curves); s != Status::kOk) return s;
  const uint32_t capacity = displays::TransferTableCapacity(id);
  if (capacity < 2) return Status::kNoSuchDisplay;

  // Keep the table in use, to put it back if the store cannot be written.
  std::vector<float> oldR(capacity), oldG(capacity), oldB(capacity);
  uint32_t oldCount = 0;
  const bool haveOld = displays::GetTransferByTable(id, capacity, oldR.data(), oldG.data(),
                                                    oldB.data(), &oldCount) == displays::kSuccess &&
                       oldCount >= 2;

  std::vector<float> r, g, b;
  curves.Sample(capacity, &r, &g, &b);
  if (displays::SetTransferByTable(id, capacity, r.data(), g.data(), b.data()) != displays::kSuccess)
    return Status::kDisplayRefused;
  if (DeviceProfileStore().SetCurrentProfile(uuid, absolute) != Status::kOk) {
    if (haveOld) displays::SetTransferByTable(id, oldCount, oldR.data(), oldG.data(), oldB.data());
    return Status::kStoreError;
  }
  detail::PublishX11Profile(info, bytes);
  // Our store has recorded it either way; a refusal is reported all the same,
  // since the desktop would put its own default back.
  if (detail::AssignInColorService(info, absolute, bytes) == detail::ColorService::kFailed)
    return Status::kColorServiceRefused;
  return Status::kOk;
}

Status AssignProfile(displays::DisplayID id, const std::string& path) {
  const std::string uuid = displays::UUIDForDisplayID(id);
  if (uuid.empty()) return Status::kNoSuchDisplay;
  return AssignProfile(uuid, path);
}

std::string CurrentProfilePath(const std::string& displayUUID) {
  if (std::vector<std::string> service = ServiceProfiles(displayUUID); !service.empty()) return service.front();
  DeviceProfileRecord r;
  if (!DeviceProfileStore().Find(displayUUID, &r) || !(r.flags & kProfileIsCurrent) ||
      !FileExists(r.profilePath))
    return {};
  return r.profilePath;
}

std::string CurrentProfilePath(displays::DisplayID id) {
  const std::string uuid = displays::UUIDForDisplayID(id);
  return uuid.empty() ? std::string() : CurrentProfilePath(uuid);
}

void IterateDeviceProfiles(const std::function<bool(const DeviceProfileEntry&)>& fn) {
  std::vector<DeviceProfileRecord> records;
  if (DeviceProfileStore().Load(&records) != Status::kOk) return;
  for (const DeviceProfileRecord& r : records) {
    DeviceProfileEntry e;
    e.deviceID = r.displayUUID;
    displays::DisplayInfo info;
    const displays::DisplayID id = displays::DisplayIDForUUID(r.displayUUID);
    if (id != 0 && displays::GetDisplayInfo(id, &info))
      e.deviceDescription = !info.localizedName.empty() ? info.localizedName : info.productName;
    e.profilePath = r.profilePath;
    e.isDefault = (r.flags & kProfileIsDefault) != 0;
    e.isCurrent = (r.flags & kProfileIsCurrent) != 0;
    if (!fn(e)) return;
  }
}

std::vector<std::string> AssociatedProfilePaths(displays::DisplayID id) {
  std::vector<std::string> paths;
  DeviceProfileRecord r;
  const std::string uuid = displays::UUIDForDisplayID(id);
  if (uuid.empty()) return paths;
  if (paths = ServiceProfiles(uuid); !paths.empty()) return paths;
  if (!DeviceProfileStore().Find(uuid, &r)) return paths;
  for (const std::string& p : r.associated)
    if (FileExists(p)) paths.push_back(p);
  return paths;
}

}  // namespace colorsync
