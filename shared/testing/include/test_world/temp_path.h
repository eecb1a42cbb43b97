// A file or folder that a test writes in the temporary folder (TMPDIR, the
// tests' own folder under ctest), removed with everything below it when the
// object ends: at the end of the test or of the program, also when the test
// has failed. Header only, for every test program.
//
//   test_world::TempPath picture("decoder_" + std::to_string(getpid()) + ".png");
//   WritePicture(picture.path());
//
// Files that outlive one test's objects go to ProgramTempFolder().
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_world {

class TempPath {
 public:
  // `name` below the temporary folder; nothing is made yet.
  explicit TempPath(const std::string& name) : path_((std::filesystem::temp_directory_path() / name).string()) {}
  ~TempPath() {
    // A child forked by the test that ends through exit() leaves it alone.
    if (getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempPath(const TempPath&) = delete;
  TempPath& operator=(const TempPath&) = delete;

  const std::string& path() const { return path_; }
  operator const std::string&() const { return path_; }

 private:
  std::string path_;
  pid_t owner_ = getpid();
};

// A folder of this test program's own in the temporary folder, made at the
// first call and removed with what it holds when the program ends (under
// ctest a program runs one test).
inline const std::string& ProgramTempFolder() {
  static const TempPath folder("tavrel-test-" + std::to_string(getpid()));
  static const bool made = [] {
    std::error_code ignored;
    std::filesystem::create_directories(folder.path(), ignored);
    return true;
  }();
  (void)made;
  return folder.path();
}

}  // namespace test_world
