// The world of the application shell's tests: the dialog tests' two virtual
// displays (with a virtual H colorimeter on display 1 unless a test goes
// without, and the room light it asks for), the plugin libraries and the
// main application's globals, scripted services, the world's runtime folder
// for the system-wide locks, and the application object running. Helpers
// answer the error window; LockHolder holds a lock in a helper process.
#pragma once

#include <string>
#include <vector>

#include "app/App.h"
#include "dialogs_test/dialog_env.h"
#include "test_world/lock_holder.h"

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

// A helper process holding a named lock, as the menu-bar utility does.
using LockHolder = test_world::LockHolder;

}  // namespace shell_test
