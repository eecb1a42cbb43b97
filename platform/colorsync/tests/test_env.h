// Temporary folders and environment variables for the tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "sim_testing/sandbox.h"
#include "test_world/temp_path.h"

namespace colorsync::testing {

// A fresh folder of the temporary folder (TMPDIR), removed afterwards;
// or the folder of a sandbox, which the sandbox removes (or keeps).
class TempDir {
 public:
  TempDir() : owned_(std::make_unique<test_world::TempFolder>("colorsync-test")), path_(owned_->path()) {}
  explicit TempDir(const sim_testing::Sandbox& sandbox) : path_(sandbox.Folder()) {}
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::unique_ptr<test_world::TempFolder> owned_;
  std::string path_;
};

// Sets (or, with nullopt, unsets) an environment variable for its lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A user of its own for a test: the config, data and runtime folders of a
// sandbox (sim_testing/sandbox.h), and no X display.
struct IsolatedUser {
  sim_testing::Sandbox sandbox;
  TempDir dir{sandbox};
  ScopedEnv display{"DISPLAY", std::nullopt};
};

}  // namespace colorsync::testing
