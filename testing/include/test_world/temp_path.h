// A file or folder that a test writes in the temporary folder (TMPDIR, the
// tests' own folder under ctest), removed with everything below it when the
// object ends: at the end of the test or of the program, also when the test
// has failed. Header only, for every test program.
//
//   test_world::TempPath picture("decoder_" + std::to_string(getpid()) + ".png");
//   WritePicture(picture.path());
//
// A folder of a name no other test takes, made now, is a TempFolder:
//
//   test_world::TempFolder folder("prefs-test");  // $TMPDIR/prefs-test-XXXXXX
//
// Files that outlive one test's objects go to ProgramTempFolder(). These are
// the one way a test names a place of its own to write: never /tmp or the
// user's folders, whose files belong to other programs and other runs.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace test_world {

class TempPath {
 public:
  // `name` below the temporary folder; nothing is made yet.
  explicit TempPath(const std::string& name) : path_((std::filesystem::temp_directory_path() / name).string()) {}
  ~TempPath() {
    // A child forked by the test that ends through exit() leaves it alone.
    if (getpid() != owner_ || path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempPath(const TempPath&) = delete;
  TempPath& operator=(const TempPath&) = delete;

  const std::string& path() const { return path_; }
  operator const std::string&() const { return path_; }

 protected:
  struct Exact {};
  // This very path ("" for none: then nothing is removed).
  TempPath(Exact, std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
  pid_t owner_ = getpid();
};

// A fresh folder "<prefix>-XXXXXX" of the temporary folder, made by the
// constructor (mkdtemp: no other test or program has that name), removed with
// what it holds at the end. path() is "" when it could not be made, which a
// test asserts on before it writes.
class TempFolder : public TempPath {
 public:
  explicit TempFolder(const std::string& prefix = "tavrel-test") : TempPath(Exact{}, Make(prefix)) {}
  // A file or folder below it.
  std::string File(const std::string& name) const { return path() + "/" + name; }

 private:
  static std::string Make(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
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

// Where the pictures a test keeps for a person to look at go (made at the
// call): dialog-grabs of the build tree (TAVREL_BINARY_DIR, as ctest sets
// it), of the temporary folder for a test program run by hand.
inline std::filesystem::path PicturesToLookAt() {
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  const std::filesystem::path folder =
      (binary && *binary ? std::filesystem::path(binary) : std::filesystem::temp_directory_path()) / "dialog-grabs";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace test_world
