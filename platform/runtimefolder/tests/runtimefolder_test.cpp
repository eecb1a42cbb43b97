// Which runtime folder is chosen, for each kind of thing XDG_RUNTIME_DIR or
// the fallback may name: a private folder of the user's own (and a link to
// one) serves as XDG_RUNTIME_DIR; anything else is passed over with its
// reason, and a fallback that is no private folder of the user's own is
// refused, also when it is a link.
#include "runtimefolder/runtimefolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

// What lies at `path` for one row; false when it could not be made.
struct Kind {
  const char* what;
  std::function<bool(const std::string& path, const std::string& folder)> make;
  bool needsRoot;           // another user's: chown needs the superuser
  const char* asRuntime;    // WhyNotPrivate of XDG_RUNTIME_DIR ("" serves)
  const char* asFallback;   // what the fallback's refusal says ("" serves)
};

bool Folder(const std::string& path, mode_t mode) { return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), mode) == 0; }

bool OthersFolder(const std::string& path) { return Folder(path, 0700) && chown(path.c_str(), kOtherUser, kOtherUser) == 0; }

const Kind kKinds[] = {
    {"a private folder of ours", [](const std::string& p, const std::string&) { return Folder(p, 0700); }, false, "", ""},
    {"a link to a private folder of ours",
     [](const std::string& p, const std::string& f) { return Folder(f + "/own", 0700) && symlink((f + "/own").c_str(), p.c_str()) == 0; },
     false, "", "is a symbolic link, not a folder"},
    {"a folder of ours open to everyone", [](const std::string& p, const std::string&) { return Folder(p, 0777); }, false,
     "is open to others (mode 0777, not 0700)", "is open to others (mode 0777, not 0700)"},
    {"a folder of ours others may read", [](const std::string& p, const std::string&) { return Folder(p, 0755); }, false,
     "is open to others (mode 0755, not 0700)", "is open to others (mode 0755, not 0700)"},
    {"a folder of ours the group may write", [](const std::string& p, const std::string&) { return Folder(p, 0770); },
     false, "is open to others (mode 0770, not 0700)", "is open to others (mode 0770, not 0700)"},
    {"another user's folder", [](const std::string& p, const std::string&) { return OthersFolder(p); }, true,
     "is held by another user (uid 65534)", "is held by another user (uid 65534)"},
    {"another user's link to their folder",
     [](const std::string& p, const std::string& f) {
       return OthersFolder(f + "/theirs") && symlink((f + "/theirs").c_str(), p.c_str()) == 0 &&
              lchown(p.c_str(), kOtherUser, kOtherUser) == 0;
     },
     true, "is held by another user (uid 65534)", "is held by another user (uid 65534)"},
    {"a file", [](const std::string& p, const std::string&) { return std::ofstream(p).good(); }, false,
     "is a file, not a folder", "is a file, not a folder"},
    {"a FIFO", [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600) == 0; }, false,
     "is a FIFO, not a folder", "is a FIFO, not a folder"},
};

class RuntimeFolderTest : public ::testing::Test {
 protected:
  RuntimeFolderTest() {
    std::string pattern = (fs::temp_directory_path() / "runtimefolder-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~RuntimeFolderTest() override { fs::remove_all(dir_); }
  // The test's folder emptied for kind `k`; false when `k` cannot be made
  // by this user (said on standard output).
  bool Empty(const Kind& k) {
    if (k.needsRoot && getuid() != 0) {
      std::printf("skipped: %s needs the superuser to give it to another user\n", k.what);
      return false;
    }
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    return true;
  }
  std::string dir_;
};

TEST_F(RuntimeFolderTest, XdgRuntimeDirServesOnlyAsAPrivateFolderOfOursAndIsOtherwisePassedOverWithItsReason) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.what);
    if (!Empty(k)) continue;
    const std::string runtime = dir_ + "/runtime", fallback = dir_ + "/fallback";
    ASSERT_TRUE(k.make(runtime, dir_));
    const runtimefolder::Choice choice = runtimefolder::Choose(runtime.c_str(), fallback);
    EXPECT_EQ(choice.whyPassed, k.asRuntime);
    EXPECT_EQ(choice.refused, "");
    if (std::string(k.asRuntime).empty()) {
      EXPECT_EQ(choice.folder, runtime);
      EXPECT_EQ(choice.passedOver, "");
      EXPECT_EQ(runtimefolder::PassedOverLine(choice), "");
      EXPECT_FALSE(fs::exists(fallback));
    } else {
      EXPECT_EQ(choice.folder, fallback);
      EXPECT_EQ(runtimefolder::PassedOverLine(choice), "The runtime folder \"" + runtime +
                                                           "\" (XDG_RUNTIME_DIR) is not used: it " + k.asRuntime +
                                                           "; \"" + fallback + "\" is used instead");
      struct stat st {};
      ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
  }
}

TEST_F(RuntimeFolderTest, AFallbackThatIsNoPrivateFolderOfOursIsRefusedAndLeftAsItIs) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.what);
    if (!Empty(k)) continue;
    const std::string fallback = dir_ + "/fallback";
    ASSERT_TRUE(k.make(fallback, dir_));
    struct stat before {};
    ASSERT_EQ(lstat(fallback.c_str(), &before), 0);
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run"}) {
      const runtimefolder::Choice choice = runtimefolder::Choose(runtime, fallback);
      EXPECT_EQ(choice.refused, k.asFallback);
      EXPECT_EQ(choice.folder, std::string(k.asFallback).empty() ? fallback : "");
    }
    struct stat after {};
    ASSERT_EQ(lstat(fallback.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
  // A fallback not yet there is made private to us.
  fs::remove_all(dir_);
  fs::create_directory(dir_);
  const runtimefolder::Choice made = runtimefolder::Choose(nullptr, dir_ + "/fallback");
  EXPECT_EQ(made.folder, dir_ + "/fallback");
  EXPECT_EQ(made.refused, "");
}

TEST(RuntimeFolder, ARelativeOrMissingFolderIsNoPrivateFolder) {
  EXPECT_EQ(runtimefolder::WhyNotPrivate("run/user", true), "is not named from the root");
  EXPECT_EQ(runtimefolder::WhyNotPrivate("/no/such/folder", true), "cannot be looked at (No such file or directory)");
  EXPECT_EQ(runtimefolder::FallbackFolder(), "/tmp/tavrel-" + std::to_string(getuid()));
}

}  // namespace
