// Profiles as colorsync containers: a display's current profile is read from
// the file the device-profile store names for it, a file profile from its
// path; the handle is a heap copy the caller owns. The application keeps one
// remembered file and display id, set by the opens and cleared by the close,
// to which ICC_UpdateProfile_Mac writes back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "colorsync/device_profiles.h"
#include "icc/ICCSupportMac.h"
#include "quadrel/quadrel.h"

namespace ICCSupportMac {
namespace {

struct ModuleState {
  fw::FolderItem mMacProfileFolderItem;  // invalid: none
  int64_t mMacDisplayID = 0;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

std::function<void()>& BeforeReplaceHook() {
  static std::function<void()> hook;
  return hook;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t OpenFromFile(const std::string& path, ProfileRef& profile) {
  if (!IsFile(path)) return -1;
  try {
    auto copy = std::make_unique<colorsync::Profile>();
    if (colorsync::Profile::ReadFile(path, copy.get()) != colorsync::Status::kOk) return -1;
    profile = copy.release();
    return 0;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// Writes all bytes to a new file at path (a file or link of that name is
// removed first, so nothing it points at is written) with the given mode,
// flushed to disk. False, and no file left, on any failure.
bool WriteCopy(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// "Office.icc" gives "Office" and "icc"; a name without a dot (or only a
// leading one) has an empty extension.
void SplitName(const std::string& name, std::string& base, std::string& ext) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

}  // namespace

int64_t ICC_OpenMonitorProfile_Mac(uint32_t displayID, ProfileRef& profile) {
  ModuleState& s = State();
  const std::string path = colorsync::CurrentProfilePath(displayID);
  const int64_t status = OpenFromFile(path, profile);
  if (status == 0) {
    s.mMacProfileFolderItem = fw::FolderItem(path);
    s.mMacDisplayID = displayID;
  } else {
    s.mMacProfileFolderItem = fw::FolderItem();
  }
  return status;
}

int64_t ICC_OpenProfile_Mac(const fw::FolderItem& file, ProfileRef& profile) {
  ModuleState& s = State();
  const int64_t status = file.IsValid() ? OpenFromFile(file.Path(), profile) : -1;
  s.mMacProfileFolderItem = status == 0 ? file : fw::FolderItem();
  s.mMacDisplayID = 0;
  return status;
}

int64_t ICC_CloseProfile_Mac(ProfileRef profile) {
  ModuleState& s = State();
  s.mMacProfileFolderItem = fw::FolderItem();
  s.mMacDisplayID = 0;
  if (!profile) return ICCSupport::kCloseFailed;
  delete profile;
  return 0;
}

bool ICC_TagExists_Mac(ProfileRef profile, OSType tag) { return profile && profile->HasTag(tag); }

int64_t ICC_GetTagSize_Mac(ProfileRef profile, OSType tag, uint32_t& size) {
  const std::vector<uint8_t>* bytes = profile ? profile->Tag(tag) : nullptr;
  if (!bytes) return -1;
  size = static_cast<uint32_t>(bytes->size());
  return 0;
}

int64_t ICC_GetTagData_Mac(ProfileRef profile, OSType tag, const uint32_t& size, void* data) {
  const std::vector<uint8_t>* bytes = profile ? profile->Tag(tag) : nullptr;
  if (!bytes || bytes->empty() || bytes->size() < size || (size > 0 && !data)) return -1;
  if (size > 0) std::memcpy(data, bytes->data(), size);
  return 0;
}

int64_t ICC_SetTagData_Mac(ProfileRef profile, OSType tag, uint32_t size, const void* data) {
  if (!profile || (size > 0 && !data)) return -1;
  try {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    profile->SetTag(tag, size > 0 ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>());
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

int64_t ICC_DeleteTag_Mac(ProfileRef profile, OSType tag) {
  if (!profile) return -1;
  profile->RemoveTag(tag);
  return 0;
}

int64_t ICC_UpdateProfile_Mac(ProfileRef profile) {
  if (!profile) return -1;
  const ModuleState& s = State();
  const std::string original = s.mMacProfileFolderItem.IsValid() ? s.mMacProfileFolderItem.Path() : "";
  struct stat st {};
  if (original.empty() || ::stat(original.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  std::vector<uint8_t> bytes;
  try {
    bytes = profile->Serialize();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const fw::FolderItem file(original);
  const std::string folder = file.Parent().Path();
  if (folder.empty()) return -1;
  std::string base, ext;
  SplitName(file.Name(), base, ext);
  const std::string temp1 = folder + "/" + base + "_temp1." + ext;
  const std::string temp2 = folder + "/" + base + "_temp2." + ext;
  const mode_t mode = st.st_mode & 07777;
  const uint32_t displayID = static_cast<uint32_t>(s.mMacDisplayID & 0xFFFFFFFF);

  // remove() also takes an empty folder that stands in the way of a rename.
  auto removeCopies = [&] {
    std::remove(temp1.c_str());
    std::remove(temp2.c_str());
  };
  if (!WriteCopy(temp1, bytes, mode) || !WriteCopy(temp2, bytes, mode)) {
    removeCopies();
    return -1;
  }
  // A display that refuses the bytes would refuse the replaced file too: the
  // file keeps the profile the display can still take.
  if (!quadrel::SetProfile(displayID, temp1)) {
    removeCopies();
    return -1;
  }
  if (BeforeReplaceHook()) BeforeReplaceHook()();
  if (::rename(temp2.c_str(), original.c_str()) != 0) {
    // The display goes back to the file, which is unchanged.
    quadrel::SetProfile(displayID, original);
    removeCopies();
    return -1;
  }
  int64_t status = SyncFolder(folder) ? 0 : -1;
  if (!quadrel::SetProfile(displayID, original)) status = -1;
  removeCopies();
  return status;
}

int64_t GetTagSig(const std::string& name) {
  uint8_t buffer[8] = {};
  std::memcpy(buffer, name.data(), std::min<size_t>(name.size(), 7));
  const uint32_t value = (uint32_t{buffer[0]} << 24) | (uint32_t{buffer[1]} << 16) | (uint32_t{buffer[2]} << 8) |
                         uint32_t{buffer[3]};
  return static_cast<int32_t>(value);
}

namespace testing {
void SetBeforeReplaceHook(std::function<void()> hook) { BeforeReplaceHook() = std::move(hook); }
}  // namespace testing

}  // namespace ICCSupportMac
