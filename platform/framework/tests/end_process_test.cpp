// Finding and ending a process: found by the lock it holds (the very file,
// held, not merely open) or by its program's exact name, ended only when it
// is the user's own and still runs that program, waited for in real time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "fw/services.h"
#include "fw/thread.h"
#include "temp_dir.h"

extern char** environ;

namespace {

// A program of the test's own with a name longer than the kernel's 15
// characters of comm, running until ended.
class Sleeper {
 public:
  explicit Sleeper(const std::string& folder) : path_(folder + "/tavrel-sleeper-helper") {
    std::filesystem::copy_file("/bin/sleep", path_);
    const char* argv[] = {path_.c_str(), "60", nullptr};
    if (posix_spawn(&pid_, path_.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
  }
  ~Sleeper() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t Pid() const { return pid_; }
  // Collects the ended child; its exit status.
  int Reap() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  std::string path_;
  pid_t pid_ = -1;
};

// The file name of the program a process runs, from its /proc folder.
std::string ExecutableOf(const std::string& procDir) {
  std::error_code ec;
  return std::filesystem::read_symlink(procDir + "/exe", ec).filename().string();
}

TEST(EndProcessReal, FindsAChildByItsProgramsNameEndsItAndWaits) {
  TempDir dir;
  Sleeper child(dir.Path());
  ASSERT_GT(child.Pid(), 0);
  auto ws = fw::detail::MakeRealWorkspaceService();
  std::vector<fw::ProcessInfo> found;
  for (int i = 0; i < 200 && found.empty(); ++i) {  // until the child has exec'd
    for (const fw::ProcessInfo& p : ws->Processes())
      if (p.executable == "tavrel-sleeper-helper") found.push_back(p);
    if (found.empty()) usleep(5000);
  }
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].pid, child.Pid());
  EXPECT_EQ(found[0].name, "tavrel-sleeper-");  // the kernel's name is cut

  EXPECT_FALSE(ws->WaitForExit(child.Pid(), 50));  // still running
  EXPECT_FALSE(ws->EndProcess(child.Pid(), "tavrel-sleeper"));  // another program's name
  EXPECT_FALSE(ws->WaitForExit(child.Pid(), 0));
  EXPECT_TRUE(ws->EndProcess(child.Pid(), "tavrel-sleeper-helper"));
  EXPECT_TRUE(ws->WaitForExit(child.Pid(), 5000));
  const int status = child.Reap();
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(EndProcessReal, RefusesTheFirstProcessOtherUsersAndNoProcess) {
  auto ws = fw::detail::MakeRealWorkspaceService();
  EXPECT_FALSE(ws->EndProcess(1, ExecutableOf("/proc/1")));
  EXPECT_FALSE(ws->EndProcess(0, ""));
  EXPECT_FALSE(ws->EndProcess(-5, ""));
  EXPECT_FALSE(ws->EndProcess(int64_t{1} << 40, ""));
  // A process of another user, where the machine has one.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit) || name == "1") continue;
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0 || st.st_uid == getuid()) continue;
    EXPECT_FALSE(ws->EndProcess(std::stoll(name), ExecutableOf(entry.path()))) << name;
    break;
  }
  // No such process: nothing to end, nothing to wait for.
  const int64_t gone = int64_t{1} << 30;
  EXPECT_FALSE(ws->EndProcess(gone, ""));
  EXPECT_TRUE(ws->WaitForExit(gone, 1000));
}

TEST(EndProcessScripted, RecordsAndRemovesTheProcessAndItsLocks) {
  auto s = fw::ScriptedServices::Install();
  s->processes = {{41, "TavrelNotifier", "TavrelNotifier"}, {42, "sh", "bash"}};
  s->lockHolders["/run/user/7/TavrelNotifier.lock"] = {41};
  ASSERT_EQ(fw::Workspace().LockHolders("/run/user/7/TavrelNotifier.lock").size(), 1u);
  EXPECT_TRUE(fw::Workspace().LockHolders("/run/user/8/TavrelNotifier.lock").empty());
  EXPECT_FALSE(fw::Workspace().WaitForExit(41, 0));
  EXPECT_FALSE(fw::Workspace().EndProcess(42, "sh"));  // its program is bash
  EXPECT_TRUE(fw::Workspace().EndProcess(41, "TavrelNotifier"));
  EXPECT_FALSE(fw::Workspace().EndProcess(99, "TavrelNotifier"));
  EXPECT_TRUE(fw::Workspace().WaitForExit(41, 0));
  EXPECT_TRUE(fw::Workspace().LockHolders("/run/user/7/TavrelNotifier.lock").empty());
  ASSERT_EQ(s->Processes().size(), 1u);
  EXPECT_EQ(s->Processes()[0].pid, 42);
  ASSERT_EQ(s->Transcript().size(), 3u);
  EXPECT_EQ(s->Transcript()[0].kind, "end-process");
  EXPECT_EQ(s->Transcript()[0].text, "42");
  EXPECT_EQ(s->Transcript()[1].text, "41");
  EXPECT_EQ(s->Transcript()[2].text, "99");
  fw::ScriptedServices::Uninstall();
}

// A child of this test program in a runtime folder of its own that takes
// the named lock there, or only opens its file, and stays so until the test
// ends it (or ten seconds have passed: a failing test never hangs).
class LockChild {
 public:
  enum class Does { kHold, kOpenOnly };
  LockChild(const std::string& runtime, const std::string& name, Does does) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      fw::NamedLock lock(name);
      const int fd = does == Does::kHold ? -1 : open(lock.Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      const char ok = (does == Does::kHold ? lock.TryEnter() : fd >= 0) ? '1' : '0';
      if (write(ready[1], &ok, 1) != 1) _exit(2);
      poll(nullptr, 0, 10000);
      _exit(0);
    }
    close(ready[1]);
    char ok = 0;
    ready_ = pid_ > 0 && read(ready[0], &ok, 1) == 1 && ok == '1';
    close(ready[0]);
  }
  ~LockChild() { End(); }
  bool Ready() const { return ready_; }
  pid_t Pid() const { return pid_; }
  // Ends the child, so the kernel gives up what it held, and collects it.
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

TEST(LockHolders, FindsTheProcessHoldingTheLockFileItselfNotOneThatOnlyOpensItOrHoldsAnotherFolders) {
  TempDir dir;
  const std::string one = dir.File("one"), two = dir.File("two");
  for (const std::string& folder : {one, two}) {
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), 0700);
  }
  // The same folder by another path: the lock file is the same file.
  std::filesystem::create_directory_symlink(one, dir.File("one-linked"));
  const std::string name = "fwtest-holders-" + std::to_string(getpid());
  LockChild holder(one, name, LockChild::Does::kHold);
  LockChild opener(one, name, LockChild::Does::kOpenOnly);
  LockChild elsewhere(two, name, LockChild::Does::kHold);
  ASSERT_TRUE(holder.Ready() && opener.Ready() && elsewhere.Ready());
  auto ws = fw::detail::MakeRealWorkspaceService();
  const std::string lock = "/" + name + ".lock";
  for (const std::string& path : {one + lock, dir.File("one-linked") + lock}) {
    SCOPED_TRACE(path);
    const std::vector<fw::ProcessInfo> found = ws->LockHolders(path);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pid, holder.Pid());
    EXPECT_EQ(found[0].executable, ExecutableOf("/proc/self"));
  }
  const std::vector<fw::ProcessInfo> inTwo = ws->LockHolders(two + lock);
  ASSERT_EQ(inTwo.size(), 1u);
  EXPECT_EQ(inTwo[0].pid, elsewhere.Pid());
  // Once the holder has ended, the file (still open in the opener) has none.
  holder.End();
  EXPECT_TRUE(ws->LockHolders(one + lock).empty());
  EXPECT_TRUE(ws->LockHolders(dir.File("none") + lock).empty());
}

}  // namespace
