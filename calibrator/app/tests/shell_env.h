// The world of the application shell's tests: the dialog tests' two virtual
// displays (with a virtual H colorimeter on display 1 unless a test goes
// without, and the room light it asks for), the plugin libraries and the
// main application's globals, scripted services, the world's runtime folder
// for the system-wide locks, and the application object running. Helpers
// answer the error window and hold a lock in a helper process.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "dialogs_test/dialog_env.h"

namespace shell_test {

class ShellTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string DescriptionExtras() const override;

  // The messages of the error windows shown next, each closed with OK.
  void ReadErrors(std::vector<std::string>* messages, int count);
  // The texts of the transcript entries of one kind.
  std::vector<std::string> Entries(const std::string& kind) const;

  bool withColorimeter_ = true;
  double lux_ = 120;
  App app_;
};

// A helper process that takes a named lock and holds it until Release (or
// until it has held it ten seconds of real time, so a failing test never
// hangs), as the menu-bar utility does.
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

}  // namespace shell_test
