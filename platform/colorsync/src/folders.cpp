#include "colorsync/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "bytes.h"
#include "colorsync/icc.h"
#include "files.h"

namespace colorsync {

namespace fs = std::filesystem;

namespace {

// A variable that names a folder counts only as a path from the root that
// the kernel can take; nullptr for anything else, and the fallback stands.
const char* PathVariable(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] == '/' && std::strlen(v) < PATH_MAX ? v : nullptr;
}

std::string XdgVariable(const char* name, const char* fallbackBelowHome) {
  if (const char* v = PathVariable(name)) return fs::path(v).lexically_normal().string();
  return (fs::path(HomeFolder()) / fallbackBelowHome).lexically_normal().string();
}

std::string WithoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

constexpr int kMaxFolderDepth = 8;
constexpr size_t kHeaderAndCount = 132;

// Whether the walk lists a file, from its header and tag table at most: a
// display profile as Profile::ReadFile takes it (the callers read its tags),
// without reading the tags; a profile of another class when the size its
// header declares is within the file and leaves room for a tag count.
bool Listed(const fs::path& p, bool displayOnly) {
  if (displayOnly) {
    Header header;
    return ReadFileLayout(p.string(), &header) == Status::kOk && header.profileClass == kDisplayClass;
  }
  std::vector<uint8_t> head;
  uint64_t size = 0;
  if (!detail::ReadFileHead(p.string(), kHeaderAndCount, SIZE_MAX, &head, &size) || head.size() < kHeaderAndCount)
    return false;
  const uint32_t declared = detail::Get32(head.data());
  return detail::Get32(head.data() + 36) == kFileSignature && declared >= kHeaderAndCount && declared <= size;
}

void CollectProfiles(const fs::path& folder, bool displayOnly, std::vector<std::string>* out) {
  const detail::WalkLimits limits = detail::gWalkLimits;
  std::error_code ec;
  std::vector<std::string> found;
  size_t entries = 0;
  // Folder symlinks are not followed, so a loop cannot trap the walk.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (++entries > limits.entries) {
      std::fprintf(stderr, "profile folders: %s holds more than %zu entries; the profiles among the first are listed\n",
                   folder.c_str(), limits.entries);
      break;
    }
    const fs::path& p = it->path();
    if (p.filename().string().starts_with(".")) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it.depth() >= kMaxFolderDepth) it.disable_recursion_pending();
    if (!it->is_regular_file(ec) || !Listed(p, displayOnly)) continue;
    if (found.size() == limits.profiles) {
      std::fprintf(stderr, "profile folders: %s holds more than %zu profiles; the first found are listed\n",
                   folder.c_str(), limits.profiles);
      break;
    }
    found.push_back(p.string());
  }
  std::sort(found.begin(), found.end());
  out->insert(out->end(), found.begin(), found.end());
}

}  // namespace

std::string HomeFolder() {
  if (const char* home = PathVariable("HOME")) return WithoutTrailingSlash(home);
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return WithoutTrailingSlash(pw->pw_dir);
  return "/";
}

std::string ConfigHome() { return WithoutTrailingSlash(XdgVariable("XDG_CONFIG_HOME", ".config")); }

namespace {

std::string FolderOr(const char* variable, const char* fallback) {
  const char* value = PathVariable(variable);
  return value ? std::string(value) : std::string(fallback);
}

}  // namespace

std::string ProfileFolder(Domain domain) {
  switch (domain) {
    case Domain::kUser:
      return (fs::path(XdgVariable("XDG_DATA_HOME", ".local/share")) / "icc").string();
    // The test world moves the computer's and the system's folders into its
    // own, so that what a machine has installed never reaches a test.
    case Domain::kLocal: return FolderOr("TAVREL_LOCAL_PROFILES", "/usr/local/share/color/icc");
    case Domain::kSystem: return FolderOr("TAVREL_SYSTEM_PROFILES", "/usr/share/color/icc");
  }
  return {};
}

bool EnsureUserProfileFolder() { return detail::MakeFolders(ProfileFolder(Domain::kUser), false); }

std::vector<std::string> InstalledDisplayProfilePaths() {
  std::vector<std::string> paths;
  for (Domain d : {Domain::kUser, Domain::kLocal, Domain::kSystem})
    CollectProfiles(ProfileFolder(d), true, &paths);
  return paths;
}

std::vector<std::string> InstalledProfilePaths(const std::string& folder) {
  std::vector<std::string> paths;
  if (!folder.empty()) CollectProfiles(folder, false, &paths);
  return paths;
}

std::vector<std::string> InstalledProfilePaths(Domain domain) { return InstalledProfilePaths(ProfileFolder(domain)); }

}  // namespace colorsync
