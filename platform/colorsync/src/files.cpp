#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "regularfile/regularfile.h"

namespace colorsync::detail {

void (*gBeforeRenameHook)() = nullptr;
WalkLimits gWalkLimits;

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The start of the temporary names WriteFileAtomically makes for `base`:
// "." base ".", with base shortened so that the whole name, with the six
// letters or digits mkostemp puts in, stays within a file name's 255 bytes
// (a target name of up to 255 bytes can still be written).
std::string TemporaryHead(const std::string& base) {
  constexpr size_t kNameMax = 255, kAround = 1 + 1 + 6;
  return "." + base.substr(0, kNameMax - kAround) + ".";
}

// The temporary names WriteFileAtomically makes for `base`: TemporaryHead
// and the six letters or digits mkostemp puts in.
bool IsOwnTemporaryName(const std::string& name, const std::string& base) {
  const std::string head = TemporaryHead(base);
  if (name.size() != head.size() + 6 || name.compare(0, head.size(), head) != 0) return false;
  for (size_t i = head.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// A writer killed before its rename leaves its temporary behind. The next
// writer of the same file removes those untouched for a minute; a younger
// one may belong to a writer still at work in another process.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::string& base) {
  constexpr time_t kLeftoverAgeSeconds = 60;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (dirent* e = ::readdir(dir)) {
    if (!IsOwnTemporaryName(e->d_name, base)) continue;
    const std::string path = (folder / e->d_name).string();
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kLeftoverAgeSeconds)
      ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>* out) {
  const std::optional<std::string> bytes = regularfile::ReadWhole(path, maxSize);
  if (!bytes) return false;
  out->assign(bytes->begin(), bytes->end());
  return true;
}

FilePart::~FilePart() {
  if (fd_ >= 0) ::close(fd_);
}

bool FilePart::Open(const std::string& path, size_t maxSize) {
  Fd fd(regularfile::OpenForReading(path));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_size < 0) return false;
  if (static_cast<uint64_t>(st.st_size) > maxSize) return false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd.release();
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

bool FilePart::Read(uint64_t offset, size_t count, std::vector<uint8_t>* out) const {
  out->clear();
  if (fd_ < 0) return false;
  if (offset >= size_) return true;
  out->resize(static_cast<size_t>(std::min<uint64_t>(count, size_ - offset)));
  size_t got = 0;
  while (got < out->size()) {
    const ssize_t n = ::pread(fd_, out->data() + got, out->size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out->resize(got);
  return true;
}

bool ReadFileHead(const std::string& path, size_t headBytes, size_t maxSize, std::vector<uint8_t>* head,
                  uint64_t* size) {
  FilePart file;
  if (!file.Open(path, maxSize) || !file.Read(0, headBytes, head)) return false;
  *size = head->size() < std::min<uint64_t>(headBytes, file.Size()) ? head->size() : file.Size();
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  RemoveLeftoverTemporaries(folder, target.filename().string());
  std::string pattern = (folder / (TemporaryHead(target.filename().string()) + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Fd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  std::string tempPath(name.data());
  // Keep the old file's permissions when replacing one; new files get 0644.
  struct stat st {};
  mode_t mode = (::stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes.data(), bytes.size()) &&
            ::fsync(fd.get()) == 0;
  ok = (::close(fd.release()) == 0) && ok;
  if (ok && gBeforeRenameHook) gBeforeRenameHook();
  if (!ok || ::rename(tempPath.c_str(), path.c_str()) != 0) {
    ::unlink(tempPath.c_str());
    return false;
  }
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

bool MakeFolders(const std::string& path, bool privateMode) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  // A path no folder can have is refused before any of it is made.
  if (path.empty() || path.size() >= PATH_MAX) return false;
  // Each folder from the top down, one name at a time.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (folder.back() != '/' && ::mkdir(folder.c_str(), privateMode ? 0700 : 0755) != 0 && errno != EEXIST)
      return false;
    if (end == std::string::npos) break;
  }
  return std::filesystem::is_directory(path, ec);
}

}  // namespace colorsync::detail
