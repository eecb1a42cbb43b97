// A helper process that takes a system-wide named lock and holds it until
// Release (or until it has held it ten seconds of real time, so a failing
// test never hangs), as the menu-bar utility holds its locks.
#pragma once

#include <sys/types.h>

#include <string>

namespace test_world {

class LockHolder {
 public:
  explicit LockHolder(const std::string& name);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool Holds() const { return held_; }
  // Returns once the helper has let the lock go.
  void Release();

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  int released_ = -1;
  bool held_ = false;
};

}  // namespace test_world
