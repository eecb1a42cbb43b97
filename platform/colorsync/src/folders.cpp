#include "colorsync/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "colorsync/icc.h"
#include "files.h"
#include "regularfile/regularfile.h"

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

// The first `size` bytes of a regular file; false when it has fewer, or is
// none (what took the place of the file the walk saw may be a FIFO).
bool ReadHead(const fs::path& p, uint8_t* head, size_t size) {
  const int fd = regularfile::OpenForReading(p.string());
  if (fd < 0) return false;
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, head + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return got == size;
}

// A look at the header first keeps the walk from reading large printer
// profiles whole.
// The size the header declares is the file's, and it holds a tag table.
bool HeaderSizeMatches(const fs::path& p) {
  uint8_t header[132];
  if (!ReadHead(p, header, sizeof header)) return false;
  const uint32_t declared = (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16) | (uint32_t(header[2]) << 8) |
                            uint32_t(header[3]);
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  return !ec && declared >= 132 && declared <= size;
}

bool LooksLikeProfile(const fs::path& p, bool displayOnly) {
  uint8_t header[128];
  if (!ReadHead(p, header, sizeof header)) return false;
  const Header h = DecodeHeader(header);
  return h.fileSignature == kFileSignature && (!displayOnly || h.profileClass == kDisplayClass);
}

void CollectProfiles(const fs::path& folder, bool displayOnly, std::vector<std::string>* out) {
  std::error_code ec;
  std::vector<std::string> found;
  // Folder symlinks are not followed, so a loop cannot trap the walk.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.filename().string().starts_with(".")) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it.depth() >= kMaxFolderDepth) it.disable_recursion_pending();
    if (!it->is_regular_file(ec) || !LooksLikeProfile(p, displayOnly)) continue;
    // Display profiles are read whole (their tags are what the callers
    // use); for the other classes the header's size must match the file.
    if (displayOnly) {
      Profile profile;
      if (Profile::ReadFile(p.string(), &profile) == Status::kOk) found.push_back(p.string());
    } else if (HeaderSizeMatches(p)) {
      found.push_back(p.string());
    }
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
