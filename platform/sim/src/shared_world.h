// The world the programs of one desktop session share: the displays' state
// and the colorimeters' places in a file below XDG_RUNTIME_DIR, changed under
// a lock that the kernel lets go when a program dies.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "sim/sim.h"

namespace sim::internal {

// Where a user has put a described colorimeter.
struct ColorimeterPlace {
  uint32_t display = 0;
  double x = 0, y = 0;
};

// What the programs of a session share.
struct SharedState {
  std::map<uint32_t, DisplayState> displays;
  std::map<std::string, ColorimeterPlace> moved;  // by the description's place
  std::set<std::string> unplugged;                 // places of unplugged colorimeters
  std::set<std::string> following;                 // places of colorimeters that follow the patch
  std::optional<double> lux;                       // the room light a user set, in lux
  bool asleep = false;                             // the computer sleeps: its displays are dark
  int64_t sleeps = 0;                              // how often it went to sleep
  int64_t wakes = 0;                               // how often it woke
};

// The environment variable that keeps a program's world its own ("private")
// instead of the session's; tests set it.
constexpr const char* kWorldVariable = "TAVREL_SIM_WORLD";

// The folder of the session's shared world, "" when this program keeps a
// world of its own (XDG_RUNTIME_DIR names no private folder of this user's,
// runtimefolder.h, or TAVREL_SIM_WORLD is "private").
std::string SharedWorldFolder();

// A text that changes whenever the description file (its path or its
// contents) does.
std::string DescriptionIdentity(const std::string& path);

class SharedWorld {
 public:
  // Joins the session's world in `folder` for the description `identity`.
  // When the world was left by every program, is of another description or
  // cannot be read, it starts afresh from `state`; else `state` becomes the
  // world's. Null when the folder cannot be used (the program then keeps its
  // world to itself, with a line on stderr).
  static std::unique_ptr<SharedWorld> Join(const std::string& folder, const std::string& identity,
                                           SharedState* state);
  // Leaves the world: the last program to leave clears it.
  ~SharedWorld();
  SharedWorld(const SharedWorld&) = delete;
  SharedWorld& operator=(const SharedWorld&) = delete;

  // Takes the world's state when another program has changed it since; true
  // when it did. A world that another description took over is no longer
  // followed.
  bool Refresh(SharedState* state);
  // Under the lock: takes the latest state, applies the change and writes the
  // result for every program.
  void Change(SharedState* state, const std::function<void(SharedState&)>& change);

  const std::string& Folder() const { return folder_; }

 private:
  SharedWorld(std::string folder, std::string identity, int lockFd, int memberFd);
  bool Load(SharedState* state);
  void Store(const SharedState& state);
  std::string StatePath() const { return folder_ + "/world.json"; }

  std::string folder_, identity_;
  int lockFd_ = -1, memberFd_ = -1;
  // The state file as last read or written, held open: while it is, no new
  // file can take its inode, so another inode at the path is a change.
  int heldFd_ = -1;
  void Hold(int fd);
  bool detached_ = false;
};

}  // namespace sim::internal
