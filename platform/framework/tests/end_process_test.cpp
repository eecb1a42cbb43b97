// Ending a process: found by the exact name of its program, ended only when
// it is the user's own, waited for in real time.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "fw/services.h"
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
  EXPECT_TRUE(ws->EndProcess(child.Pid()));
  EXPECT_TRUE(ws->WaitForExit(child.Pid(), 5000));
  const int status = child.Reap();
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(EndProcessReal, RefusesTheFirstProcessOtherUsersAndNoProcess) {
  auto ws = fw::detail::MakeRealWorkspaceService();
  EXPECT_FALSE(ws->EndProcess(1));
  EXPECT_FALSE(ws->EndProcess(0));
  EXPECT_FALSE(ws->EndProcess(-5));
  EXPECT_FALSE(ws->EndProcess(int64_t{1} << 40));
  // A process of another user, where the machine has one.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit) || name == "1") continue;
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0 || st.st_uid == getuid()) continue;
    EXPECT_FALSE(ws->EndProcess(std::stoll(name))) << name;
    break;
  }
  // No such process: nothing to end, nothing to wait for.
  const int64_t gone = int64_t{1} << 30;
  EXPECT_FALSE(ws->EndProcess(gone));
  EXPECT_TRUE(ws->WaitForExit(gone, 1000));
}

TEST(EndProcessScripted, RecordsAndRemovesTheProcess) {
  auto s = fw::ScriptedServices::Install();
  s->processes = {{41, "TavrelNotifier", "TavrelNotifier"}, {42, "sh", "bash"}};
  EXPECT_FALSE(fw::Workspace().WaitForExit(41, 0));
  EXPECT_TRUE(fw::Workspace().EndProcess(41));
  EXPECT_FALSE(fw::Workspace().EndProcess(99));
  EXPECT_TRUE(fw::Workspace().WaitForExit(41, 0));
  ASSERT_EQ(s->Processes().size(), 1u);
  EXPECT_EQ(s->Processes()[0].pid, 42);
  ASSERT_EQ(s->Transcript().size(), 2u);
  EXPECT_EQ(s->Transcript()[0].kind, "end-process");
  EXPECT_EQ(s->Transcript()[0].text, "41");
  EXPECT_EQ(s->Transcript()[1].text, "99");
  fw::ScriptedServices::Uninstall();
}

}  // namespace
