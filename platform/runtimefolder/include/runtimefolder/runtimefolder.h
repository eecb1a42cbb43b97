// Which folder the programs keep their runtime files in (single-instance
// locks, the helper's URL socket, the virtual hardware's shared world): the
// one rule every program and the run scripts (through tavrel-helper-locks)
// follow. $XDG_RUNTIME_DIR serves when it names, from the root, a folder of
// this user's own that no one else may enter (mode 0700; a symbolic link to
// such a folder serves as the folder does). Otherwise the private fallback
// /tmp/tavrel-<uid> is used, made when missing; a fallback that is no such
// folder (another user's folder of any mode, a link, a file, a FIFO, a
// folder of ours open to others) is refused, since another user could then
// reach or take the lock files.
#pragma once

#include <string>

namespace runtimefolder {

// Why `path` is no private folder of this user's, in words that follow
// "it " (for example "belongs to another user (uid 1001)"); empty when it is
// one. A final symbolic link is followed when `followLink` is true and is
// itself the reason otherwise.
std::string WhyNotPrivate(const std::string& path, bool followLink);

// "/tmp/tavrel-<uid>".
std::string FallbackFolder();

struct Choice {
  std::string folder;      // the folder to use; empty when refused
  std::string passedOver;  // XDG_RUNTIME_DIR's value when it was set and passed over
  std::string whyPassed;   // why it was, as WhyNotPrivate says it
  std::string refused;     // why the fallback cannot serve; empty when it can
};

// The choice for the value of XDG_RUNTIME_DIR (nullptr when unset) with
// `fallback` as the fallback, which is made (mode 0700) when missing.
Choice Choose(const char* runtime, const std::string& fallback);

// The choice for this process: Choose with $XDG_RUNTIME_DIR and
// FallbackFolder().
Choice Choose();

// $XDG_RUNTIME_DIR when it serves; empty otherwise (nothing is made).
std::string ServingRuntimeFolder();

// The one line a program tells on standard error when the choice passed
// XDG_RUNTIME_DIR over; empty when it did not.
std::string PassedOverLine(const Choice& choice);

}  // namespace runtimefolder
