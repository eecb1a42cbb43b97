/*
 * Keeps the simulated hardware of several programs in step through one JSON state file in a shared
 * folder. A program holds a shared flock on the members file while it takes part, and a short
 * exclusive flock on the lock file orders joining, changing and leaving. Store replaces the state
 * file by rename, so Refresh can read it without the lock and notices a change by the new inode. A
 * program that can no longer load the file as its own description's detaches and works on its own
 * state from then on.
 */
#include "shared_world.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "regularfile/regularfile.h"
#include "runtimefolder/runtimefolder.h"

namespace sim::internal {
namespace {

// The description and the shared state are a few kilobytes; a file far
// past that is no file of the world.
constexpr size_t kMaxWorldFileBytes = size_t{16} << 20;

using nlohmann::json;

// Holds an flock for a scope; the kernel drops it too when the program dies.
class FileLock {
 public:
  FileLock(int fd, int operation) : fd_(fd) {
    while (flock(fd_, operation) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() { flock(fd_, LOCK_UN); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

json ToJson(const Controls& c) {
  return json{{"brightness", c.brightness}, {"contrast", c.contrast}, {"gains", c.gains}, {"preset", c.preset}};
}

// An unset lux is written as null, which FromJson reads back as no value; the identity lets Load
// tell whose description the state belongs to.
json ToJson(const SharedState& s, const std::string& identity) {
  json displays = json::array();
  for (const auto& [id, d] : s.displays) {
    displays.push_back(json{{"id", id},
                            {"attached", d.attached},
                            {"bounds", {d.bounds.x, d.bounds.y, d.bounds.width, d.bounds.height}},
                            {"controls", ToJson(d.controls)},
                            {"red", d.red},
                            {"green", d.green},
                            {"blue", d.blue}});
  }
  json moved = json::object();
  for (const auto& [place, p] : s.moved) moved[place] = json{{"display", p.display}, {"x", p.x}, {"y", p.y}};
  return json{{"description", identity}, {"displays", displays}, {"moved", moved}, {"unplugged", s.unplugged},
              {"following", s.following},
              {"lux", s.lux ? json(*s.lux) : json()},
              {"asleep", s.asleep},
              {"sleeps", s.sleeps},
              {"wakes", s.wakes}};
}

// Reads the state back into `s`, for the displays `s` already knows. Throws
// on a malformed file.
void FromJson(const json& j, SharedState* s) {
  // Fills a copy, so an exception halfway leaves the caller's state as it was.
  SharedState out = *s;
  for (const json& d : j.at("displays")) {
    auto found = out.displays.find(d.at("id").get<uint32_t>());
    // Displays this program does not know are skipped, and displays the file does not name keep
    // their present state.
    if (found == out.displays.end()) continue;
    DisplayState& state = found->second;
    const size_t capacity = state.red.size();
    state.attached = d.at("attached").get<bool>();
    const auto b = d.at("bounds").get<std::vector<double>>();
    if (b.size() == 4) state.bounds = Rect{b[0], b[1], b[2], b[3]};
    const json& c = d.at("controls");
    state.controls.brightness = c.at("brightness").get<double>();
    state.controls.contrast = c.at("contrast").get<double>();
    state.controls.gains = c.at("gains").get<std::array<double, 3>>();
    state.controls.preset = c.at("preset").get<std::string>();
    auto red = d.at("red").get<std::vector<float>>(), green = d.at("green").get<std::vector<float>>(),
         blue = d.at("blue").get<std::vector<float>>();
    // Red, green and blue are taken together or not at all, and only at the length this program
    // already uses: with 256 entries each here, a file with 1024 leaves them unchanged.
    if (red.size() == capacity && green.size() == capacity && blue.size() == capacity) {
      state.red = std::move(red);
      state.green = std::move(green);
      state.blue = std::move(blue);
    }
  }
  // The loop below only adds or overwrites, so entries the file no longer has must go first.
  out.moved.clear();
  for (const auto& [place, p] : j.at("moved").items()) {
    out.moved[place] = ColorimeterPlace{p.at("display").get<uint32_t>(), p.at("x").get<double>(), p.at("y").get<double>()};
  }
  out.unplugged = j.at("unplugged").get<std::set<std::string>>();
  out.following = j.at("following").get<std::set<std::string>>();
  const json& lux = j.at("lux");
  out.lux = lux.is_number() ? std::optional<double>(lux.get<double>()) : std::nullopt;
  out.asleep = j.at("asleep").get<bool>();
  out.sleeps = j.value("sleeps", int64_t{0});  // a world written before sleeps were counted has none
  out.wakes = j.at("wakes").get<int64_t>();
  *s = std::move(out);
}

bool MakeFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) == 0) return true;
  struct stat st {};
  // An existing path is accepted only when it is a directory owned by the effective user.
  return errno == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// FNV-1a, the same in every program.
uint64_t Hash(const std::string& text) {
  uint64_t h = 0xCBF29CE484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

}  // namespace

std::string SharedWorldFolder() {
  const char* mode = std::getenv(kWorldVariable);
  if (mode && std::strcmp(mode, "private") == 0) return "";
  // Only the runtime folder the locks take (runtimefolder.h), never its
  // fallback: a relative name would put the world in whatever folder each
  // program starts in, and a folder others may reach is not this session's.
  const std::string runtime = runtimefolder::ServingRuntimeFolder();
  return runtime.empty() ? "" : runtime + "/tavrel-sim";
}

std::string DescriptionIdentity(const std::string& path) {
  const std::string text = regularfile::ReadWhole(path, kMaxWorldFileBytes).value_or("");
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(text)));
  // The same file named another way is the same description.
  char* real = realpath(path.c_str(), nullptr);
  // realpath gives null when the path cannot be resolved; the path as given is then used, and
  // freeing null does nothing.
  const std::string name = real ? real : path;
  std::free(real);
  return name + " " + hex;
}

SharedWorld::SharedWorld(std::string folder, std::string identity, int lockFd, int memberFd)
    : folder_(std::move(folder)), identity_(std::move(identity)), lockFd_(lockFd), memberFd_(memberFd) {}

std::unique_ptr<SharedWorld> SharedWorld::Join(const std::string& folder, const std::string& identity,
                                               SharedState* state) {
  const int lockFd = MakeFolder(folder) ? open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) : -1;
  // Each open runs only if the step before it worked, so a negative memberFd covers the failure of
  // any of them.
  const int memberFd = lockFd >= 0 ? open((folder + "/members").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) : -1;
  if (memberFd < 0) {
    std::fprintf(stderr, "Simulation: %s cannot hold the shared virtual hardware (%s); this program keeps its own\n",
                 folder.c_str(), std::strerror(errno));
    if (lockFd >= 0) close(lockFd);
    return nullptr;
  }
  std::unique_ptr<SharedWorld> world(new SharedWorld(folder, identity, lockFd, memberFd));
  // Held until the return, so no program can join or leave between the test of the members' lock
  // and the writing of the state file.
  FileLock lock(lockFd, LOCK_EX);
  // No program holds the members' lock: every earlier one has ended (or
  // died), and their world is gone with them.
  const bool alone = flock(memberFd, LOCK_EX | LOCK_NB) == 0;
  // Turns the exclusive lock into a shared one, or takes a shared one beside the other members; it
  // lasts until memberFd is closed.
  flock(memberFd, LOCK_SH);
  if (alone || !world->Load(state)) world->Store(*state);
  return world;
}

SharedWorld::~SharedWorld() {
  {
    // Keeps others from joining between the test for the last member and the unlink. The inner
    // scope releases this lock before lockFd_ is closed.
    FileLock lock(lockFd_, LOCK_EX);
    // The exclusive lock is granted only if no other program still holds its shared one. A
    // detached program leaves the file alone, as it may be another description's world.
    if (flock(memberFd_, LOCK_EX | LOCK_NB) == 0 && !detached_) unlink(StatePath().c_str());
    close(memberFd_);
  }
  close(lockFd_);
  Hold(-1);
}

void SharedWorld::Hold(int fd) {
  if (heldFd_ >= 0) close(heldFd_);
  heldFd_ = fd;
}

// Unless the whole file is read, parsed and found to be of this description, the state and the
// held descriptor stay as they were.
bool SharedWorld::Load(SharedState* state) {
  const int fd = regularfile::OpenForReading(StatePath());
  if (fd < 0) return false;
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() + static_cast<size_t>(n) > kMaxWorldFileBytes) {
      close(fd);
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  try {
    const json j = json::parse(text);
    if (j.at("description").get<std::string>() != identity_) {
      close(fd);
      return false;
    }
    FromJson(j, state);
  } catch (const json::exception&) {
    close(fd);
    return false;
  }
  // Keeps the very descriptor the text came from: reopening the path could give a newer file, and
  // Refresh would then miss that change.
  Hold(fd);
  return true;
}

// Writes a complete file beside the old one and renames it over the old, so a reader sees either
// the old or the new text. Callers hold the lock, because the temporary name is the same for every
// program. On failure the old file stays in place and nothing is reported.
void SharedWorld::Store(const SharedState& state) {
  const std::string path = StatePath(), temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << ToJson(state, identity_).dump();
    if (!out.flush()) return;
  }
  // Opened before the rename, so it is surely the file written here, and the next Refresh does not
  // take it for another program's change.
  const int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    close(fd);
    return;
  }
  Hold(fd);
}

bool SharedWorld::Refresh(SharedState* state) {
  if (detached_) return false;
  struct stat now {}, held {};
  if (stat(StatePath().c_str(), &now) != 0) return false;
  if (heldFd_ >= 0 && fstat(heldFd_, &held) == 0 && held.st_ino == now.st_ino && held.st_dev == now.st_dev) {
    return false;
  }
  if (Load(state)) return true;
  // Another description has the session's world now: this program goes on
  // with its own.
  detached_ = true;
  return false;
}

void SharedWorld::Change(SharedState* state, const std::function<void(SharedState&)>& change) {
  if (detached_) {
    change(*state);
    return;
  }
  FileLock lock(lockFd_, LOCK_EX);
  // Takes in what others wrote first, or Store would overwrite it with this program's older state.
  // Refresh may also detach, so detached_ is tested again before Store.
  Refresh(state);
  change(*state);
  if (!detached_) Store(*state);
}

}  // namespace sim::internal
