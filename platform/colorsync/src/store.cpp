// The device-profile store file.
//
// Text, one record a line after a version line:
//   <UUID> <flags> <current path> [<associated path>...]
// Paths are percent-encoded, so they hold no blanks or line breaks whatever
// bytes the file names contain.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "colorsync/device_profiles.h"
#include "colorsync/folders.h"
#include "files.h"
#include "utf8/percent_escapes.h"

namespace colorsync {

namespace fs = std::filesystem;

namespace {

// Load compares the first line with this exactly, so changing it makes existing stores unreadable.
constexpr char kVersionLine[] = "tavrel-device-profiles 1";
constexpr size_t kMaxStoreSize = 4u << 20;
constexpr size_t kMaxAssociated = 32;

bool Unreserved(unsigned char c) {
  return std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~' || c == '+' ||
         c == ',' || c == ':' || c == '@' || c == '=';
}

// The percent sign is itself escaped, so decoding restores the exact bytes: "/a b%" becomes
// "/a%20b%25". The loop variable is unsigned so that bytes from 0x80 up index kHex correctly.
std::string Encode(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Accepts only a path from the root. An escaped NUL is refused because file calls taking C strings
// would stop there and name another file.
bool DecodePath(const std::string& token, std::string* out) {
  std::optional<std::string> path = utf8::DecodePercentEscapes(token);
  if (!path || path->empty() || (*path)[0] != '/' || path->find('\0') != std::string::npos) return false;
  *out = std::move(*path);
  return true;
}

// Returns false for a line without a valid UUID, flags and current path, leaving out alone. A bad
// associated path costs only itself, and those past kMaxAssociated are not read.
bool ParseLine(const std::string& line, DeviceProfileRecord* out) {
  std::istringstream in(line);
  std::string uuid, flags, path;
  if (!(in >> uuid >> flags >> path)) return false;
  DeviceProfileRecord r;
  r.displayUUID = NormalizeUUID(uuid);
  if (r.displayUUID.empty()) return false;
  // Checking for digits keeps out a sign, which stoul would accept.
  if (flags.empty() || flags.size() > 10 ||
      !std::all_of(flags.begin(), flags.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  // Bits other than these two are dropped.
  r.flags = static_cast<uint32_t>(std::stoul(flags) & (kProfileIsDefault | kProfileIsCurrent));
  if (!DecodePath(path, &r.profilePath)) return false;
  std::string token, assoc;
  while (in >> token && r.associated.size() < kMaxAssociated)
    if (DecodePath(token, &assoc)) r.associated.push_back(assoc);
  *out = std::move(r);
  return true;
}

std::vector<uint8_t> Format(const std::vector<DeviceProfileRecord>& records) {
  std::string text = std::string(kVersionLine) + "\n";
  for (const DeviceProfileRecord& r : records) {
    text += r.displayUUID + " " + std::to_string(r.flags) + " " + Encode(r.profilePath);
    for (const std::string& a : r.associated) text += " " + Encode(a);
    text += "\n";
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Between two tries of the store's lock while another process holds it.
constexpr int kLockPollMs = 10;

void SleepFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// One wait function for the whole process, set up on first use.
std::function<void(int)>& LockWait() {
  static std::function<void(int)> wait = SleepFor;
  return wait;
}

// Holds an exclusive flock on the store's lock file for its lifetime. The lock
// sits on a file of its own because the store file itself is replaced by
// rename at every write. While another process holds it, the wait polls
// (the installed lock wait between tries) rather than blocking in flock.
class StoreLock {
 public:
  explicit StoreLock(const std::string& storePath) {
    const std::string lockPath = storePath + ".lock";
    // O_CLOEXEC matters because a program started meanwhile would inherit the descriptor and keep
    // the lock alive after this object is gone.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    try {
      while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // A busy lock waits and tries again, an interrupted call tries again at once, and any
        // other error gives up with held() false.
        if (errno == EWOULDBLOCK) {
          LockWait()(kLockPollMs);
        } else if (errno != EINTR) {
          ::close(fd_);
          fd_ = -1;
          return;
        }
      }
    } catch (...) {  // a wait that ends its thread
      ::close(fd_);
      // The destructor does not run for a constructor that throws, hence the close just above.
      throw;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

// Takes the 8-4-4-4-12 form of hex digits and returns it in upper case, so that UUIDs can be
// compared with ==. Anything else gives an empty string.
std::string NormalizeUUID(const std::string& text) {
  if (text.size() != 36) return {};
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? out[i] != '-' : !std::isxdigit(static_cast<unsigned char>(out[i]))) return {};
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
  }
  return out;
}

void DeviceProfileStore::SetLockWait(std::function<void(int milliseconds)> wait) {
  // An empty function restores the plain sleep; calling it as it is would throw.
  LockWait() = wait ? std::move(wait) : SleepFor;
}

std::string DeviceProfileStore::DefaultPath() {
  return (fs::path(ConfigHome()) / "tavrel-colorsync" / "device-profiles").string();
}

// Takes no lock. A missing or empty file is an empty store, not an error, and out is cleared even
// when loading fails.
Status DeviceProfileStore::Load(std::vector<DeviceProfileRecord>* out) const {
  out->clear();
  std::error_code ec;
  if (!fs::exists(path_, ec)) return ec ? Status::kStoreError : Status::kOk;
  std::vector<uint8_t> bytes;
  if (!detail::ReadWholeFile(path_, kMaxStoreSize, &bytes)) return Status::kStoreError;
  if (bytes.empty()) return Status::kOk;  // nothing recorded yet
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  if (!std::getline(in, line) || line != kVersionLine) return Status::kStoreError;
  while (std::getline(in, line)) {
    DeviceProfileRecord r;
    if (!ParseLine(line, &r)) continue;
    auto same = [&](const DeviceProfileRecord& o) { return o.displayUUID == r.displayUUID; };
    // For a UUID that occurs twice, the first line wins.
    if (std::none_of(out->begin(), out->end(), same)) out->push_back(std::move(r));
  }
  return Status::kOk;
}

// False covers a malformed UUID, an unreadable store and a display without a record alike.
bool DeviceProfileStore::Find(const std::string& displayUUID, DeviceProfileRecord* out) const {
  const std::string uuid = NormalizeUUID(displayUUID);
  std::vector<DeviceProfileRecord> records;
  if (uuid.empty() || Load(&records) != Status::kOk) return false;
  for (DeviceProfileRecord& r : records) {
    if (r.displayUUID == uuid) {
      *out = std::move(r);
      return true;
    }
  }
  return false;
}

// The lock is held from before the load until after the write, so two processes cannot overwrite
// each other's changes. The folder comes first because the lock file lies in it. The change must
// not call Update on the same store: the inner call would wait for a lock that its own caller
// holds.
Status DeviceProfileStore::Update(const std::function<void(std::vector<DeviceProfileRecord>&)>& change) {
  const fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty() && !detail::MakeFolders(folder.string(), true)) return Status::kStoreError;
  StoreLock lock(path_);
  if (!lock.held()) return Status::kStoreError;
  std::vector<DeviceProfileRecord> records;
  // An unreadable store is not overwritten: that would lose every record.
  if (Load(&records) != Status::kOk) return Status::kStoreError;
  change(records);
  return detail::WriteFileAtomically(path_, Format(records)) ? Status::kOk : Status::kStoreError;
}

Status DeviceProfileStore::SetCurrentProfile(const std::string& displayUUID,
                                             const std::string& absolutePath) {
  const std::string uuid = NormalizeUUID(displayUUID);
  // ParseLine drops a record whose current path is not absolute or holds a NUL, so such a path is
  // refused before it is written.
  if (uuid.empty() || absolutePath.empty() || absolutePath[0] != '/' ||
      absolutePath.find('\0') != std::string::npos)
    return Status::kStoreError;
  return Update([&](std::vector<DeviceProfileRecord>& records) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const DeviceProfileRecord& r) { return r.displayUUID == uuid; });
    if (it == records.end()) {
      records.push_back({uuid, {}, 0, {}});
      // Adding a record may move the vector's storage, so the iterator is taken anew.
      it = records.end() - 1;
    }
    it->profilePath = absolutePath;
    it->flags = kProfileIsDefault | kProfileIsCurrent;
    // Removing the path before putting it in front keeps it listed once: choosing C in A, B, C
    // gives C, A, B. Beyond 32 paths, those at the end, chosen longest ago, fall off.
    std::erase(it->associated, absolutePath);
    it->associated.insert(it->associated.begin(), absolutePath);
    if (it->associated.size() > kMaxAssociated) it->associated.resize(kMaxAssociated);
  });
}

}  // namespace colorsync
