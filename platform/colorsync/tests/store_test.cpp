/*
 * Runs DeviceProfileStore and detail::WriteFileAtomically against real files, with forked children
 * acting as the other processes. The StoreTest cases share a sandbox's configuration folder, so a
 * store built without a path, in the parent or in a child, reaches the same file. Two helpers make
 * the states that one process can't make alone: a writer that exits just before its rename, and a
 * process that holds the lock file. Results are read back through Load, Find or the raw bytes of
 * the file.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "colorsync/device_profiles.h"
#include "files.h"
#include "test_env.h"

namespace colorsync {
namespace {

using testing::TempDir;

constexpr char kUUID1[] = "0A1B2C3D-0000-4000-8000-00000000AB01";
constexpr char kUUID2[] = "0A1B2C3D-0000-4000-8000-00000000AB02";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class StoreTest : public ::testing::Test {
 protected:
  sim_testing::Sandbox sandbox_;  // XDG_CONFIG_HOME is its config folder
  // Must stay below sandbox_: members are initialised in the order of declaration, and this one
  // takes its folder from sandbox_.
  TempDir dir_{sandbox_};
};

TEST_F(StoreTest, LivesUnderXdgConfigHomeAndSurvivesARestart) {
  EXPECT_EQ(DeviceProfileStore::DefaultPath(), dir_ / "config/tavrel-colorsync/device-profiles");
  {
    DeviceProfileStore store;
    ASSERT_EQ(store.SetCurrentProfile(kUUID1, "/p/A.icc"), Status::kOk);
    // The lower-case form of kUUID2. The record must come back in upper case, so one display can't
    // get two records through its spelling.
    ASSERT_EQ(store.SetCurrentProfile("0a1b2c3d-0000-4000-8000-00000000ab02", "/p/B.icc"), Status::kOk);
    ASSERT_EQ(store.SetCurrentProfile(kUUID1, "/p/C.icc"), Status::kOk);
  }
  DeviceProfileStore reopened;  // a new process would see the same file
  std::vector<DeviceProfileRecord> records;
  ASSERT_EQ(reopened.Load(&records), Status::kOk);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].displayUUID, kUUID1);
  EXPECT_EQ(records[0].profilePath, "/p/C.icc");
  EXPECT_EQ(records[0].flags, kProfileIsDefault | kProfileIsCurrent);
  // Newest first: A.icc was set, then C.icc, and the older path stays associated after it stops
  // being current.
  EXPECT_EQ(records[0].associated, (std::vector<std::string>{"/p/C.icc", "/p/A.icc"}));
  EXPECT_EQ(records[1].displayUUID, kUUID2);
  EXPECT_EQ(records[1].profilePath, "/p/B.icc");
}

TEST_F(StoreTest, KeepsPathsWithAnyBytes) {
  // The space, percent sign and line break matter most, as a record is one line with its fields
  // parted by spaces.
  const std::string odd = "/p/Office Display 50%\n\"x\"\t\xC3\xA9.icc";
  DeviceProfileStore store;
  ASSERT_EQ(store.SetCurrentProfile(kUUID1, odd), Status::kOk);
  DeviceProfileRecord r;
  ASSERT_TRUE(store.Find(kUUID1, &r));
  EXPECT_EQ(r.profilePath, odd);
  EXPECT_FALSE(store.Find(kUUID2, &r));
}

TEST_F(StoreTest, RefusesBadInput) {
  DeviceProfileStore store;
  EXPECT_EQ(store.SetCurrentProfile("not-a-uuid", "/p/A.icc"), Status::kStoreError);
  EXPECT_EQ(store.SetCurrentProfile(kUUID1, "relative.icc"), Status::kStoreError);
  // The explicit length of 6 keeps the NUL and the 'b' in the string. Without it the path would
  // end as "/p/a", which is absolute and has nothing wrong with it.
  EXPECT_EQ(store.SetCurrentProfile(kUUID1, std::string("/p/a\0b", 6)), Status::kStoreError);
  std::vector<DeviceProfileRecord> records;
  EXPECT_EQ(store.Load(&records), Status::kOk);
  EXPECT_TRUE(records.empty());
}

TEST_F(StoreTest, SkipsDamagedLinesAndNeverOverwritesAnUnreadableStore) {
  DeviceProfileStore store;
  ASSERT_EQ(store.SetCurrentProfile(kUUID1, "/p/A.icc"), Status::kOk);
  {
    std::ofstream out(store.path(), std::ios::app);
    // Three kinds of damage: a line without the fields, an escape that isn't hexadecimal, and a
    // letter where the line before has a number. Load passes over them and still reports kOk.
    out << "garbage\n" << kUUID2 << " 3 %zz\n" << kUUID2 << " x /p/B.icc\n";
  }
  std::vector<DeviceProfileRecord> records;
  ASSERT_EQ(store.Load(&records), Status::kOk);
  ASSERT_EQ(records.size(), 1u);

  { std::ofstream(store.path(), std::ios::trunc); }  // an empty file holds no records
  ASSERT_EQ(store.Load(&records), Status::kOk);
  EXPECT_TRUE(records.empty());

  { std::ofstream(store.path(), std::ios::trunc) << "some other format\n"; }
  // Text of another format at the start is an error, not a damaged line to skip. The writer has to
  // refuse as well, or it would replace contents it couldn't read.
  EXPECT_EQ(store.Load(&records), Status::kStoreError);
  EXPECT_EQ(store.SetCurrentProfile(kUUID2, "/p/B.icc"), Status::kStoreError);
  EXPECT_EQ(ReadText(store.path()), "some other format\n");
}

// A writer in a child process that dies after writing its temporary file,
// before the rename; false when it did not get there.
bool WriterDiesBeforeItsRename(const std::string& storePath) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // Set after the fork, so only the child's copy of the hook changes and the parent can go on
    // writing. _exit also skips the child's destructors and exit handlers. Status 7 tells this
    // death from a write that returned, which ends in 0.
    detail::gBeforeRenameHook = [] { ::_exit(7); };
    DeviceProfileStore(storePath).SetCurrentProfile(kUUID1, "/p/New.icc");
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 7;
}

// A writer that dies after writing its temporary file but before the rename
// leaves the old store whole; the next writer gets the lock and succeeds.
TEST_F(StoreTest, ACrashMidWriteLeavesTheOldContent) {
  DeviceProfileStore store;
  ASSERT_EQ(store.SetCurrentProfile(kUUID1, "/p/Old.icc"), Status::kOk);
  const std::string before = ReadText(store.path());

  ASSERT_TRUE(WriterDiesBeforeItsRename(store.path())) << "the child did not reach the rename";

  EXPECT_EQ(ReadText(store.path()), before);
  DeviceProfileRecord r;
  ASSERT_TRUE(store.Find(kUUID1, &r));
  EXPECT_EQ(r.profilePath, "/p/Old.icc");

  ASSERT_EQ(store.SetCurrentProfile(kUUID1, "/p/New.icc"), Status::kOk);
  ASSERT_TRUE(store.Find(kUUID1, &r));
  EXPECT_EQ(r.profilePath, "/p/New.icc");
}

// Writers in several processes never lose each other's records.
TEST_F(StoreTest, ConcurrentWritersKeepEveryRecord) {
  const int kWriters = 4, kRounds = 15;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      char uuid[40];
      // Each writer has a UUID of its own, ending in 00 to 03; its 36 characters and the NUL fit
      // the 40 bytes.
      std::snprintf(uuid, sizeof uuid, "0A1B2C3D-0000-4000-8000-0000000000%02d", w);
      for (int i = 0; i < kRounds; ++i)
        if (DeviceProfileStore().SetCurrentProfile(uuid, "/p/" + std::to_string(i) + ".icc") != Status::kOk)
          ::_exit(1);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // Waiting starts only after all the forks, so that the writers overlap, and the store is loaded
  // only once they have all ended.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<DeviceProfileRecord> records;
  ASSERT_EQ(DeviceProfileStore().Load(&records), Status::kOk);
  ASSERT_EQ(records.size(), static_cast<size_t>(kWriters));
  // The last path alone would hide a lost update, since a later round writes over it. The
  // associated list shows one: 15 rounds with 15 different paths must leave 15 entries, with
  // /p/14.icc current.
  for (const DeviceProfileRecord& r : records) {
    EXPECT_EQ(r.profilePath, "/p/" + std::to_string(kRounds - 1) + ".icc");
    EXPECT_EQ(r.associated.size(), static_cast<size_t>(kRounds));
  }
}

// Sets the file's times `seconds` into the past.
void Age(const std::string& path, int seconds) {
  struct timespec t[2];
  t[0].tv_sec = t[1].tv_sec = ::time(nullptr) - seconds;
  t[0].tv_nsec = t[1].tv_nsec = 0;
  // A failed ASSERT_EQ returns from Age only; the calling test carries on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << path;
}

bool Exists(const std::filesystem::path& p) {
  // With an error code, exists() reports a failure as false instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

TEST_F(StoreTest, TheNextWriterRemovesOldLeftoversOfItsOwnFileOnly) {
  DeviceProfileStore store;
  ASSERT_EQ(store.SetCurrentProfile(kUUID1, "/p/Old.icc"), Status::kOk);
  // Has the real writer make the leftover, so its name is one the cleanup must recognise.
  ASSERT_TRUE(WriterDiesBeforeItsRename(store.path()));
  const std::filesystem::path folder = std::filesystem::path(store.path()).parent_path();
  std::vector<std::filesystem::path> leftovers;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind(".device-profiles.", 0) == 0) leftovers.push_back(e.path());
  ASSERT_EQ(leftovers.size(), 1u);
  Age(leftovers[0], 120);
  struct Other {
    const char* name;
    int age;
  };
  const Other others[] = {
      {".device-profiles.Zz99Yy", 0},    // fresh: a writer may still be at work
      {".other-file.Ab12Cd", 120},       // another file's
      {".device-profiles.Ab12C", 120},   // not a name the writer makes
      {"device-profiles.Ab12Cd", 120},   // not hidden: not a temporary
  };
  for (const Other& o : others) {
    // The stream is a temporary that closes at the end of this statement. Ageing has to come
    // after, because writing would set the file's time to now again.
    std::ofstream(folder / o.name) << "x";
    Age(folder / o.name, o.age);
  }
  ASSERT_EQ(store.SetCurrentProfile(kUUID2, "/p/B.icc"), Status::kOk);
  EXPECT_FALSE(Exists(leftovers[0])) << leftovers[0];
  for (const Other& o : others) EXPECT_TRUE(Exists(folder / o.name)) << o.name;
}

TEST(AtomicWrite, AFileNameOfTheFullLengthIsWrittenAndLeavesNoTemporary) {
  TempDir dir;
  // A temporary named like those in the store's folder is eight characters longer than its target:
  // two dots and six characters. 247 + 8 = 255 still fits the usual limit of 255 bytes for a name,
  // 248 + 8 = 256 doesn't, and 255 is a target that fills the limit itself.
  for (const size_t length : {247u, 248u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".icc";
    ASSERT_TRUE(detail::WriteFileAtomically(dir / name, {'a'})) << length;
    EXPECT_TRUE(Exists(dir / name)) << length;
    ASSERT_TRUE(detail::WriteFileAtomically(dir / name, {'b'})) << "replaced, " << length;
  }
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 3u) << "no temporary is left";
}

// A child process holds the store's lock until the pipe closes (or five
// seconds have passed, so that a failing test does not hang).
pid_t HoldStoreLock(const std::string& lockPath, int* release) {
  // The child sends one byte through ready once it has tried the lock. Nothing is ever written to
  // done: closing its write end is the signal to let go, so the child must first close its own
  // copy of that end.
  int ready[2], done[2];
  if (::pipe(ready) != 0 || ::pipe(done) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::close(done[1]);
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    // poll reports a hang-up even though only POLLIN is asked for, so the parent's close wakes the
    // child. Its exit then drops the lock.
    pollfd p{done[0], POLLIN, 0};
    ::poll(&p, 1, 5000);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char ok = 0;
  // The parent has closed its write end of ready, so a child that dies early makes this read
  // return 0 instead of blocking.
  const bool held = ::read(ready[0], &ok, 1) == 1 && ok == '1';
  ::close(ready[0]);
  *release = done[1];
  return held ? pid : -1;
}

TEST_F(StoreTest, AWriterWaitingForAnotherProcessUsesTheInstalledWait) {
  DeviceProfileStore store;
  ASSERT_EQ(store.SetCurrentProfile(kUUID1, "/p/A.icc"), Status::kOk);
  int release = -1;
  const pid_t holder = HoldStoreLock(store.path() + ".lock", &release);
  ASSERT_GT(holder, 0);
  int waits = 0, waitsBeforeRelease = -1;
  DeviceProfileStore::SetLockWait([&](int ms) {
    EXPECT_GT(ms, 0);
    // The writer calls this while the lock is taken. The fifth call releases the holder, so a
    // later attempt can succeed.
    if (++waits == 5) {  // the other threads ran five times: let the holder go
      waitsBeforeRelease = waits;
      ::close(release);
    }
    ::usleep(static_cast<useconds_t>(ms) * 1000);
  });
  EXPECT_EQ(store.SetCurrentProfile(kUUID2, "/p/B.icc"), Status::kOk);
  // The lambda refers to locals of this test, so it must be uninstalled before they go out of
  // scope.
  DeviceProfileStore::SetLockWait(nullptr);
  // Closes the pipe only if the lambda didn't, so that it is closed once and the waitpid below
  // needn't sit out the holder's five seconds.
  if (waitsBeforeRelease < 0) ::close(release);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_EQ(waitsBeforeRelease, 5);
  DeviceProfileRecord r;
  EXPECT_TRUE(store.Find(kUUID2, &r));
}

}  // namespace
}  // namespace colorsync
