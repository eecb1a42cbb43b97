// The built TavrelEngage as a child on the virtual hardware, with its own
// mosquitto broker and configuration server on 127.0.0.1: the whole road
// from the start to a toast and its reports, the single instance, URL
// events, and a helper that cannot reach its environment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/un.h>
#include <sys/socket.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <sstream>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "fw/files.h"
#include "fw/json.h"
#include "fw/thread.h"
#include "notifier/Background.h"
#include "notifier_test/Mosquitto.h"
#include "notifier_test/Waiting.h"
#include "online_test/LocalHTTPServer.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "test_values.h"
#include "test_world/private_tmp.h"
#include "test_world/world.h"

namespace {

using notifier_test::WaitUntil;

std::string HelperPath() {
  const char* dir = std::getenv("TAVREL_BINARY_DIR");
  return std::string(dir ? dir : ".") + "/bin/TavrelEngage";
}

// One helper process, its standard output going to a file read as it grows.
class Helper {
 public:
  // `prefix`: a command the helper is run through. With `fileSizeLimit`
  // the child may write no file beyond that many bytes (RLIMIT_FSIZE, the
  // signal it raises ignored): a disk that is full for the helper's files.
  // Its output then goes through pipes, which the limit does not reach, into
  // the same files.
  Helper(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
         const std::string& outPath, const std::vector<std::string>& prefix = {},
         std::optional<rlim_t> fileSizeLimit = std::nullopt)
      : outPath_(outPath) {
    std::vector<std::string> args = prefix;
    args.push_back(HelperPath());
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The helper runs under the leak checker of the sanitizer build, and
    // whatever it reports fails the test (see the destructor).
    std::vector<std::string> env = environment;
    std::erase_if(env, [](const std::string& e) { return e.starts_with("ASAN_OPTIONS="); });
    env.push_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0");
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (fileSizeLimit) {
      StartLimited(argv, envp, *fileSizeLimit);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (outPath_ + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Helper() {
    Stop();
    for (std::thread& t : copiers_) t.join();
    const std::string errors = fw::ReadFile(outPath_ + ".err").value_or("");
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  }

  std::string Out() const { return fw::ReadFile(outPath_).value_or(""); }
  bool Printed(const std::string& piece, double seconds = 30) const {
    return WaitUntil([&] { return Out().find(piece) != std::string::npos; }, seconds);
  }
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
      return false;
    }
    return true;
  }
  // The exit status once it ended by itself within `seconds`; -1 otherwise.
  int Wait(double seconds = 30) {
    if (!WaitUntil([&] { return !Running(); }, seconds)) return -1;
    return status_;
  }
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }
  int Pid() const { return pid_; }
  const std::string& OutPath() const { return outPath_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  void StartLimited(std::vector<char*>& argv, std::vector<char*>& envp, rlim_t limit) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
      close(out[0]);
      close(out[1]);
      return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      // Only calls that are safe between fork and exec.
      const rlimit bound{limit, limit};
      setrlimit(RLIMIT_FSIZE, &bound);
      signal(SIGXFSZ, SIG_IGN);
      dup2(out[1], 1);
      dup2(err[1], 2);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (pid > 0) pid_ = pid;
    copiers_.emplace_back(Copy, out[0], outPath_);
    copiers_.emplace_back(Copy, err[0], outPath_ + ".err");
  }
  // Copies what comes through the pipe into the file until the pipe ends.
  static void Copy(int from, std::string path) {
    const int to = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    char buffer[4096];
    for (ssize_t n; (n = read(from, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
      if (n > 0 && to >= 0 && write(to, buffer, static_cast<size_t>(n)) != n) break;
    if (to >= 0) close(to);
    close(from);
  }

  std::string outPath_;
  int pid_ = -1;
  int status_ = -1;
  std::vector<std::thread> copiers_;
};

class HelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LANG", "de_CH.UTF-8", 1);
    setenv("LANGUAGE", "en", 1);
    server.Script("/config", {200,
                              R"({"pushy_app_id":")" + notifier_test::EncipherAppId("app-e2e", "salt-e2e") +
                                  R"(","event_tracking_url":")" + server.Base() + R"(/events","error_tracking_url":")" +
                                  server.Base() + R"(/errors"})",
                              0, false, "application/json"});
    server.Script("/events", {200, R"({"ok":true})", 0, false, "application/json"});
    server.Script("/errors", {200, R"({"ok":true})", 0, false, "application/json"});
  }
  void TearDown() override {
    unsetenv("LANG");
    unsetenv("LANGUAGE");
  }

  // The settings of the child: the staging service on the test server, the
  // broker of the test.
  std::string Settings(const std::string& endpoint) {
    return R"({"notifierKeyTableA":")" + std::string(notifier_test::kTableA) + R"(","notifierKeyTableB":")" +
           notifier_test::kTableB + R"(","notifierStagingConfigEndpoint":")" + endpoint +
           R"(","notifierStagingApiKey":")" + notifier_test::StoredText("key-e2e") +
           R"(","notifierStagingAppIdSalt":")" + notifier_test::StoredText("salt-e2e") +
           R"(","notifierPushBroker":")" + broker.Address() + R"("})";
  }
  std::vector<std::string> Environment(const std::string& settingsJson) {
    const std::string settingsPath = world_.sandbox().Put("child/settings.json", settingsJson);
    const std::string description = world_.sandbox().Put(
        "child/description.json",
        R"({"displays": [{"id": 1, "main": true, "bounds": {"width": 1920, "height": 1080}, "widthMm": 527}],
            "dialogs": {"transcript": ")" + TranscriptPath() + R"("},
            "settings": ")" + settingsPath + R"("})");
    return sim_testing::WorldEnvironment(world_.sandbox().Folder() + "/child", description);
  }
  std::unique_ptr<Helper> Start(const std::vector<std::string>& arguments, const std::vector<std::string>& env,
                                const std::vector<std::string>& prefix = {},
                                std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    return std::make_unique<Helper>(arguments, env, world_.sandbox().Folder() + "/out-" + std::to_string(++children_),
                                    prefix, fileSizeLimit);
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& r : server.Requests())
      if (r.target == "/events") names.push_back(fw::JSONItem::Parse(r.body).Value("event_name").StringValue());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool Reported(const std::string& name) const {
    return WaitUntil([&] {
      auto names = EventNames();
      return std::find(names.begin(), names.end(), name) != names.end();
    }, 30);
  }
  std::string TranscriptPath() { return world_.sandbox().Folder() + "/child/transcript.jsonl"; }
  // Where the child world's "run" leads: the path the helper itself names.
  std::string RuntimeFile(const std::string& name) {
    return sim_testing::WorldRuntimeFolder(world_.sandbox().Folder() + "/child") + "/" + name;
  }
  std::string DefaultsPath() {
    return world_.sandbox().Folder() + "/child/config/Morvaleen/TavrelEngage/defaults.json";
  }

  test_world::World world_{{.application = false, .services = false}};
  online_test::LocalHTTPServer server;
  notifier_test::Mosquitto broker{world_.sandbox().Folder()};
  int children_ = 0;
};

TEST_F(HelperTest, FromTheStartToAToastAndItsReports) {
  ASSERT_TRUE(broker.Running());
  auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, Environment(Settings(server.Base() + "/config")));
  ASSERT_TRUE(helper->Printed("] Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully\n")) << helper->Out();
  EXPECT_LT(helper->Out().find("] Unsubscribed from all topics successfully\n"),
            helper->Out().find("] Subscribed to"));
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/config");
  EXPECT_EQ(requests[0].headers.at("x-api-key"), "key-e2e");
  ASSERT_TRUE(Reported("pushy_registered"));
  EXPECT_TRUE(Reported("app_started"));
  EXPECT_EQ(fw::ReadFile(DefaultsPath()).value_or("").find("\"Tavrel X2\"") != std::string::npos, true);

  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-e2e/1_Europe_en_Tavrel.20X2",
                                     R"({"message":"Hello **world**","title":"Tip","url":"https://example.test/x",)"
                                     R"("campaignSegmentId":"c1"})"));
  ASSERT_TRUE(helper->Printed("] Received notification: Tip - Hello **world** | https://example.test/x\n"))
      << helper->Out();
  ASSERT_TRUE(Reported("toast_displayed"));
  EXPECT_TRUE(Reported("notification_received"));

  // The toast on screen: its grab, at the top right of the display.
  helper->Signal(SIGUSR1);
  ASSERT_TRUE(WaitUntil([&] { return fw::ReadFile(RuntimeFile("TavrelEngage-toast.json")).has_value(); }));
  const fw::JSONItem frame = fw::JSONItem::Parse(*fw::ReadFile(RuntimeFile("TavrelEngage-toast.json")));
  EXPECT_EQ(frame.Value("left").IntegerValue() + frame.Value("width").IntegerValue(), 1920);
  EXPECT_EQ(frame.Value("top").IntegerValue(), 0);
  EXPECT_GT(frame.Value("height").IntegerValue(), 50);
  const std::optional<std::string> png = fw::ReadFile(RuntimeFile("TavrelEngage-toast.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  if (const char* keep = std::getenv("TAVREL_KEEP_TOAST_GRAB")) std::ofstream(keep) << *png;

  // OK: reported, and the message's address opened.
  helper->Signal(SIGUSR2);
  ASSERT_TRUE(Reported("ok_clicked"));
  EXPECT_TRUE(WaitUntil([&] {
    return fw::ReadFile(TranscriptPath()).value_or("").find("https://example.test/x") != std::string::npos;
  }));
  EXPECT_TRUE(helper->Running());
}

// The helper's resident memory in kB, now or at its peak ("VmRSS", "VmHWM").
// A number field of the process's /proc status ("VmRSS" in kB, "Threads"); -1 when
// it cannot be read.
int64_t StatusField(int pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stoll(line.substr(field.size() + 1));
  return -1;
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

// The names of the process's threads, as the kernel shows them (a failure's text).
std::string ThreadNames(int pid) {
  std::string names;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    names += name + "; ";
  }
  return names;
}

// Where each of the process's threads waits (a failure's text): its name,
// its state and system call as the kernel shows them, and the stacks as the
// debugger reads them where one is installed.
std::string ThreadStacks(int pid) {
  std::string out;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::string name, stat, call;
    std::getline(std::ifstream(task.path() / "comm"), name);
    std::getline(std::ifstream(task.path() / "stat"), stat);
    std::getline(std::ifstream(task.path() / "syscall"), call);
    // The state follows the name in parentheses, which may hold spaces.
    const size_t close = stat.rfind(')');
    const std::string state = close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2, 1) : "?";
    out += task.path().filename().string() + " " + name + ": state " + state + ", system call " + call + "\n";
  }
  if (access("/usr/bin/gdb", X_OK) != 0) return out;
  const std::string command =
      "timeout 60 /usr/bin/gdb -batch -nx -p " + std::to_string(pid) + " -ex 'thread apply all bt' 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Pushed messages are outside input: a flood of them, while the report
// server takes every request and never answers, leaves the helper's threads
// and memory flat: the reports in flight are at most the pool's, each with
// at most one system thread of its own beside the helper's fixed ones, and
// the reports that do not fit the background queue are dropped and counted.
TEST_F(HelperTest, AFloodOfMessagesLeavesTheMemoryFlatAndDropsTheReportsThatDoNotFit) {
  ASSERT_TRUE(broker.Running());
  auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, Environment(Settings(server.Base() + "/config")));
  ASSERT_TRUE(helper->Printed("] Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully\n")) << helper->Out();
  ASSERT_TRUE(Reported("pushy_registered"));
  // The reports so far have their answers; from now on the server holds
  // every answer. The fixed threads are counted once those answers are in,
  // when no report has a thread.
  const size_t answered = EventNames().size();
  server.Script("/events", {200, "", 0, true, "application/json"});
  ASSERT_TRUE(WaitUntil([&] { return Count(helper->Out(), "Response: ") >= answered; })) << helper->Out();
  const int64_t before = StatusField(helper->Pid(), "VmRSS");
  const int64_t fixedThreads = StatusField(helper->Pid(), "Threads");
  const std::string fixedNames = ThreadNames(helper->Pid());
  ASSERT_GT(fixedThreads, 0);
  // More reports than the pool's threads and queue hold together, published
  // while the threads are counted.
  constexpr int kFlood = 200;
  std::vector<std::string> payloads;
  for (int i = 0; i < kFlood; ++i) payloads.push_back(R"({"message":"m)" + std::to_string(i) + R"("})");
  std::atomic<bool> publishing = true, published = false;
  std::thread publisher([&] {
    published = notifier_test::Publish(broker.Address(), "app-e2e/1_Europe_en_Tavrel.20X2", payloads);
    publishing = false;
  });
  // The threads counted all through the flood, until its last message has
  // been taken. Each message is waited for in turn, from the moment the one
  // before it was taken: a slow machine slows the flood down and fails
  // nothing, and a message that never comes is named, with what the broker
  // took and sent and what the helper wrote on its standard error.
  constexpr double kLongestPauseSeconds = 120;
  int64_t mostThreads = fixedThreads;
  std::string mostNames = fixedNames;
  int taken = 0;
  for (; taken < kFlood; ++taken) {
    const std::string line = "] Received notification: no title - m" + std::to_string(taken) + " | nil\n";
    const bool came = WaitUntil([&] {
      const int64_t now = StatusField(helper->Pid(), "Threads");
      if (now > mostThreads) mostNames = ThreadNames(helper->Pid());
      mostThreads = std::max(mostThreads, now);
      return helper->Out().find(line) != std::string::npos || (!publishing && !published);
    }, kLongestPauseSeconds);
    if (!came || (!publishing && !published)) break;
  }
  publisher.join();
  ASSERT_TRUE(published);
  ASSERT_EQ(taken, kFlood) << "m" << taken << " has not reached the helper, which "
                           << (helper->Running() ? "runs" : "has ended") << ":\n"
                           << helper->Out() << "\nIts errors:\n"
                           << fw::ReadFile(helper->OutPath() + ".err").value_or("") << "\nIts threads:\n"
                           << (helper->Running() ? ThreadStacks(helper->Pid()) : "") << "\nThe broker's log:\n"
                           << broker.Log();
  mostThreads = std::max(mostThreads, StatusField(helper->Pid(), "Threads"));
  EXPECT_LE(mostThreads, fixedThreads + static_cast<int64_t>(notifier::kBackgroundWorkers))
      << fixedThreads << " threads before the flood: " << fixedNames << "\nat the most: " << mostNames;
  const int64_t peak = StatusField(helper->Pid(), "VmHWM");
  EXPECT_LT(peak - before, 256 * 1024) << "kB more at the peak";
  EXPECT_NE(helper->Out().find("Background queue full, tasks dropped: 1\n"), std::string::npos) << helper->Out();
  EXPECT_TRUE(helper->Running()) << helper->Out();
}

// The helper's settings folder where defaults.json cannot be saved: it says so in one
// line naming defaults.json and the reason, runs on with the product line it
// was given and still shows a pushed message. The read-only folder does not
// hold for the superuser, who writes there all the same.
TEST_F(HelperTest, ASettingThatCannotBeSavedIsToldAndTheHelperRunsOn) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder)> prepare;
    std::optional<rlim_t> fileSizeLimit;
    const char* reason;  // empty: the control, which saves
    bool rootWritesAnyway = false;
  };
  const Case cases[] = {
      // Room for the small files (push-state.json, the platform's) but not
      // for the defaults, which hold a long key the rewrite keeps.
      {"a full disk",
       [](const std::string& folder) {
         std::filesystem::create_directories(folder);
         std::ofstream(folder + "/defaults.json") << R"({"pad":")" << std::string(64 << 10, 'x') << R"("})";
       },
       rlim_t{16} << 10, "File too large"},
      {"a read-only folder",
       [](const std::string& folder) {
         std::filesystem::create_directories(folder);
         std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       },
       std::nullopt, "Permission denied", true},
      {"a file where the folder belongs",
       [](const std::string& folder) {
         std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
         std::ofstream(folder) << "not a folder";
       },
       std::nullopt, "Not a directory"},
      {"a writable folder", [](const std::string&) {}, std::nullopt, ""},
  };
  const std::string folder = world_.sandbox().Folder() + "/child/config/Morvaleen/TavrelEngage";
  int topic = 0;
  long shown = 0;  // toasts displayed so far, as reported
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootWritesAnyway && geteuid() == 0) continue;
    std::filesystem::remove_all(folder);
    c.prepare(folder);
    const std::string line = "Tavrel " + std::to_string(++topic);
    auto helper = Start({"productLine=Tavrel%20" + std::to_string(topic), "env=staging"},
                        Environment(Settings(server.Base() + "/config")), {}, c.fileSizeLimit);
    const std::string brokerTopic = "1_Europe_en_Tavrel.20" + std::to_string(topic);
    ASSERT_TRUE(helper->Printed("] Subscribed to " + brokerTopic + " topic successfully\n")) << helper->Out();
    ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-e2e/" + brokerTopic,
                                       R"({"message":"Saved or not","title":"Tip","campaignSegmentId":"c1"})"));
    EXPECT_TRUE(helper->Printed("] Received notification: Tip - Saved or not")) << helper->Out();
    ++shown;
    EXPECT_TRUE(WaitUntil([&] {
      const auto names = EventNames();
      return std::count(names.begin(), names.end(), "toast_displayed") == shown;
    }, 30));
    EXPECT_TRUE(helper->Running());
    const std::string errors = fw::ReadFile(helper->OutPath() + ".err").value_or("");
    if (*c.reason) {
      const std::string said = folder + "/defaults.json: " + c.reason + "; the helper goes on without saving it\n";
      EXPECT_EQ(Count(errors, "defaults.json"), 1u) << errors;
      EXPECT_NE(errors.find(said), std::string::npos) << errors;
    } else {
      EXPECT_EQ(errors.find("defaults.json"), std::string::npos) << errors;
      EXPECT_NE(fw::ReadFile(folder + "/defaults.json").value_or("").find("\"" + line + "\""), std::string::npos);
    }
    helper->Signal(SIGTERM);
    EXPECT_EQ(helper->Wait(), 0) << helper->Out();
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
  }
}

TEST_F(HelperTest, ASecondCopyEndsAtOnceAndLeavesTheDefaultsAlone) {
  const auto env = Environment(Settings(server.Base() + "/config"));
  auto first = Start({"productLine=Tavrel%20X2", "env=staging"}, env);
  ASSERT_TRUE(first->Printed("topic successfully\n")) << first->Out();
  const std::optional<std::string> before = fw::ReadFile(DefaultsPath());
  ASSERT_TRUE(before);

  auto second = Start({"productLine=x"}, env);
  EXPECT_EQ(second->Wait(), 0);
  EXPECT_EQ(second->Out(), "Another instance is running\n");
  EXPECT_EQ(fw::ReadFile(DefaultsPath()), before);
  EXPECT_TRUE(first->Running());
}

// A FIFO where the lock file belongs: the helper says on standard error
// which file is in the way, ends with 1 at once, and leaves it as it was.
TEST_F(HelperTest, ALockFileInTheWayIsNamedAndTheHelperEndsWithOne) {
  const auto env = Environment(Settings(server.Base() + "/config"));
  const std::string lock = RuntimeFile("TavrelEngage.lock");
  ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
  auto helper = Start({"productLine=x"}, env);
  EXPECT_EQ(helper->Wait(), 1) << helper->Out();
  EXPECT_EQ(helper->Out(), "");
  EXPECT_EQ(fw::ReadFile(helper->OutPath() + ".err").value_or(""),
            "TavrelEngage cannot start because \"" + lock +
                "\" is in the way. TavrelEngage keeps a file there to make sure that only one copy of it runs, and "
                "what is there now cannot serve. Please remove \"" +
                lock + "\", then start TavrelEngage again.\n");
  struct stat st {};
  EXPECT_TRUE(lstat(lock.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
  unlink(lock.c_str());
}

TEST_F(HelperTest, AURLGoesToTheRunningCopyOrStartsOne) {
  const auto env = Environment(Settings(server.Base() + "/config"));
  {
    auto first = Start({"productLine=First", "env=staging"}, env);
    ASSERT_TRUE(first->Printed("] Subscribed to 1_Europe_en_First topic successfully\n")) << first->Out();
    const size_t before = first->Out().size();
    struct stat socketState {};
    ASSERT_EQ(stat(RuntimeFile("TavrelEngage.url").c_str(), &socketState), 0);
    EXPECT_TRUE(S_ISSOCK(socketState.st_mode));
    EXPECT_EQ(socketState.st_mode & 0777, 0600u);  // the user's alone

    auto opener = Start({"tavrelengage://open?productLine=Tavrel%2520X2"}, env);
    EXPECT_EQ(opener->Wait(), 0);
    EXPECT_EQ(opener->Out(), "");
    ASSERT_TRUE(first->Printed("] Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully\n")) << first->Out();
    const std::string after = first->Out().substr(before);
    EXPECT_LT(after.find("] Unsubscribed from all topics successfully\n"), after.find("] Subscribed to"));
    EXPECT_NE(fw::ReadFile(DefaultsPath()).value_or("").find("\"Tavrel X2\""), std::string::npos);

    // Another scheme's text is no URL event: an ordinary second copy.
    auto other = Start({"https://example.test/?productLine=x"}, env);
    EXPECT_EQ(other->Wait(), 0);
    EXPECT_EQ(other->Out(), "Another instance is running\n");
  }
  // With no copy running, the URL starts one with its parameters.
  auto started = Start({"tavrelengage://open?productLine=Via%2520URL&env=staging"}, env);
  ASSERT_TRUE(started->Printed("] Subscribed to 1_Europe_en_Via.20URL topic successfully\n")) << started->Out();
}

// A copy started while the running one is ending (held at its exit, its
// lock still held) waits for that end and runs, with its own parameters,
// from its command line or from a URL.
TEST_F(HelperTest, ACopyStartedWhileTheRunningOneEndsWaitsForThatEndAndRuns) {
  struct Case {
    std::vector<std::string> arguments;
    std::string subscribed;
  };
  const Case cases[] = {
      {{"productLine=Second", "env=staging"}, "] Subscribed to 1_Europe_en_Second topic successfully\n"},
      {{"tavrelengage://open?productLine=Via%2520URL&env=staging"},
       "] Subscribed to 1_Europe_en_Via.20URL topic successfully\n"},
  };
  const auto env = Environment(Settings(server.Base() + "/config"));
  const std::string gate = RuntimeFile("TavrelEngage-exit-gate");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    auto first = Start({"productLine=First", "env=staging"}, env);
    ASSERT_TRUE(first->Printed("topic successfully\n")) << first->Out();
    std::ofstream(gate) << "";
    first->Signal(SIGTERM);
    ASSERT_TRUE(first->Printed("Held at the exit\n")) << first->Out();
    auto second = Start(c.arguments, env);
    ASSERT_TRUE(second->Printed("Waiting for the instance that is ending\n")) << second->Out();
    std::filesystem::remove(gate);
    EXPECT_EQ(first->Wait(), 0) << first->Out();
    EXPECT_TRUE(second->Printed(c.subscribed)) << second->Out();
    EXPECT_EQ(second->Out().find("Another instance is running"), std::string::npos) << second->Out();
    EXPECT_TRUE(second->Running());
  }
}

// The end of the session (or of the terminal) quits the helper in order: the
// URL socket's file is gone and the status is 0.
TEST_F(HelperTest, TheEndOfTheSessionQuitsInOrderAndRemovesTheURLSocket) {
  const auto env = Environment(Settings(server.Base() + "/config"));
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, env);
    ASSERT_TRUE(helper->Printed("topic successfully\n")) << helper->Out();
    ASSERT_TRUE(std::filesystem::exists(RuntimeFile("TavrelEngage.url")));
    helper->Signal(signal);
    EXPECT_EQ(helper->Wait(), 0) << helper->Out();
    EXPECT_FALSE(std::filesystem::exists(RuntimeFile("TavrelEngage.url")));
  }
}

// A runtime folder whose path leaves no room for the URL socket: each copy
// that needs the socket names the path once, on its standard error; the
// running copy runs on and ends in order, the URL's copy ends as after a
// handed-over URL.
TEST_F(HelperTest, ARuntimeFolderTooLongForTheURLSocketIsNamedOnceAndTheHelperRunsOn) {
  std::string runtime = world_.sandbox().Folder() + "/a-runtime-folder-too-long-for-a-socket";
  while (runtime.size() < 120) runtime += "-x";
  ASSERT_TRUE(std::filesystem::create_directories(runtime));
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::vector<std::string> env = Environment(Settings(server.Base() + "/config"));
  std::erase_if(env, [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR="); });
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  const std::string socket = runtime + "/TavrelEngage.url";
  const std::string said = "The URL socket's path is too long for a socket (" + std::to_string(socket.size()) +
                           " bytes, at most 107): " + socket + "; links are not passed between copies\n";
  auto count = [](const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  };

  auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, env);
  ASSERT_TRUE(helper->Printed("] Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully\n")) << helper->Out();
  const std::string errors = fw::ReadFile(helper->OutPath() + ".err").value_or("");
  EXPECT_EQ(count(errors, said), 1u) << errors;
  EXPECT_FALSE(std::filesystem::exists(socket));

  auto opener = Start({"tavrelengage://open?productLine=Other"}, env);
  EXPECT_EQ(opener->Wait(), 0);
  EXPECT_EQ(count(fw::ReadFile(opener->OutPath() + ".err").value_or(""), said), 1u);
  EXPECT_EQ(opener->Out(), "");

  EXPECT_TRUE(helper->Running());
  helper->Signal(SIGTERM);
  EXPECT_EQ(helper->Wait(), 0) << helper->Out();
  EXPECT_EQ(helper->Out().find("Other"), std::string::npos) << helper->Out();
}

// The end of the session while an event report waits for the answer that
// the report server holds: the report's thread ends with the quit, the quit
// ends in order, and the leak checker finds nothing the thread held.
TEST_F(HelperTest, TheEndOfTheSessionWhileAReportWaitsForItsAnswerQuitsInOrder) {
  server.Script("/events", {200, "", 0, true, "application/json"});
  auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, Environment(Settings(server.Base() + "/config")));
  ASSERT_TRUE(helper->Printed("topic successfully\n")) << helper->Out();
  ASSERT_TRUE(Reported("app_started")) << "the report is sent and its answer held";
  helper->Signal(SIGTERM);
  EXPECT_EQ(helper->Wait(), 0) << helper->Out();
  const std::string errors = fw::ReadFile(helper->OutPath() + ".err").value_or("");
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(RuntimeFile("TavrelEngage.url")));
}

TEST_F(HelperTest, WithoutItsEnvironmentTheHelperKeepsRunning) {
  struct Case {
    std::string settings;
    std::string line;
  };
  const std::string shipped =
      fw::ReadFile(std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/shared/settings/data/settings.json").value_or("");
  ASSERT_FALSE(shipped.empty());
  const notifier_test::RefusingPort down;
  ASSERT_NE(down.Port(), 0);
  const Case cases[] = {
      // A configuration server that is down.
      {Settings(down.Address("http") + "/config"),
       "Failed EnvironmentInfoReceived\n"},
      // The shipped settings file: no values.
      {shipped, "Endpoints not set.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, Environment(c.settings));
    ASSERT_TRUE(helper->Printed(c.line)) << helper->Out();
    EXPECT_TRUE(helper->Printed("Failed EnvironmentInfoReceived\n"));
    fw::WaitRealTime(300);
    EXPECT_TRUE(helper->Running());
    EXPECT_EQ(helper->Out().find("Subscribed"), std::string::npos);
  }
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace

// --- the runtime folder -------------------------------------------------------

// XDG_RUNTIME_DIR of each kind: the helper runs in it when it is a private
// folder of ours, and otherwise says so in one line and runs in its private
// fallback.
TEST_F(HelperTest, ARuntimeFolderThatIsNotPrivateIsPassedOverInOneLineForTheFallback) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    // In the short folder of the worlds' runtime folders: room for the socket.
    const std::string runtime = RuntimeFile("xdg-" + std::to_string(children_));
    ASSERT_EQ(std::system(("F='" + runtime + "' && " + row.make).c_str()), 0);
    std::vector<std::string> env = Environment(Settings(server.Base() + "/config"));
    // The toolkit passes such a folder over for one of its own in TMPDIR:
    // the world's.
    std::erase_if(env, [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR=") || e.starts_with("TMPDIR="); });
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    env.push_back("TMPDIR=" + world_.sandbox().Folder());
    auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, env, test_world::PrivateTmp(":"));
    ASSERT_TRUE(helper->Printed("topic successfully\n")) << helper->Out();
    // Its URL socket shows which folder it took.
    EXPECT_EQ(std::filesystem::exists(runtime + "/TavrelEngage.url"), row.serves);
    // Our lines (the toolkit and the sanitizer have lines of their own).
    std::vector<std::string> ours;
    std::istringstream errors(fw::ReadFile(helper->OutPath() + ".err").value_or(""));
    for (std::string line; std::getline(errors, line);)
      if (line.find(runtime) != std::string::npos && !line.starts_with("QStandardPaths")) ours.push_back(line);
    EXPECT_EQ(ours, test_world::PassedOverLinesFor(row, runtime, fallback));
    helper->Signal(SIGTERM);
    EXPECT_EQ(helper->Wait(), 0) << helper->Out();
  }
}

// A fallback folder that is no private folder of ours, XDG_RUNTIME_DIR
// unset: the helper refuses it at once in one line that names it and says
// what to do, and leaves it as it was.
TEST_F(HelperTest, AFallbackFolderAnotherUserHoldsIsRefusedInOneLine) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> env = Environment(Settings(server.Base() + "/config"));
    // Without XDG_RUNTIME_DIR the toolkit makes a runtime folder of its own
    // in TMPDIR: the world's.
    std::erase_if(env, [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR=") || e.starts_with("TMPDIR="); });
    env.push_back("TMPDIR=" + world_.sandbox().Folder());
    // A link is refused as the fallback, whatever it leads to.
    const bool ourLink = row.serves && std::string(row.what).starts_with("a link");
    const bool refused = !row.serves || ourLink;
    auto helper = Start({"productLine=Tavrel%20X2", "env=staging"}, env, test_world::PrivateTmp("F='" + fallback + "' && " + row.make));
    if (!refused) {
      ASSERT_TRUE(helper->Printed("topic successfully\n")) << helper->Out();
      EXPECT_EQ(fw::ReadFile(helper->OutPath() + ".err").value_or("").find(fallback), std::string::npos);
      helper->Signal(SIGTERM);
      EXPECT_EQ(helper->Wait(), 0);
      continue;
    }
    EXPECT_EQ(helper->Wait(), 1) << helper->Out();
    EXPECT_EQ(helper->Out(), "");
    const std::string why = ourLink ? "is a symbolic link, not a folder" : row.why;
    std::string errors = fw::ReadFile(helper->OutPath() + ".err").value_or("");
    errors = std::regex_replace(errors, std::regex("==[0-9]+==WARNING: ASan doesn't fully support makecontext[^\n]*\n"), "");
    EXPECT_EQ(errors,
              test_world::FallbackRefusal("TavrelEngage", fallback, why) + "\n");
  }
}

// A listener at the running copy's URL socket: it takes one connection and
// writes what it was sent to `told`. As another user (`uid`), when given,
// which it becomes after it has bound the socket and before it listens: the
// kernel records the listener's credentials then.
pid_t ListenAt(const std::string& path, std::optional<uid_t> uid, int told) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(2);
  if (uid && (setresgid(*uid, *uid, *uid) != 0 || setresuid(*uid, *uid, *uid) != 0)) _exit(3);
  if (listen(fd, 1) != 0 || write(told, "L", 1) != 1) _exit(4);
  pollfd one{fd, POLLIN, 0};
  if (poll(&one, 1, 30000) != 1) _exit(5);
  const int client = accept(fd, nullptr, nullptr);
  char buffer[256];
  ssize_t n = 0;
  pollfd in{client, POLLIN, 0};
  while (poll(&in, 1, 2000) == 1 && (n = read(client, buffer, sizeof buffer)) > 0)
    if (write(told, buffer, static_cast<size_t>(n)) != n) _exit(6);
  _exit(0);
}

// A copy started with a URL while another copy holds the lock: the URL goes
// to a listener of this user (the control); a listener of another user gets
// nothing, the copy says so in one line and ends as a second copy does.
TEST_F(HelperTest, AHandOverWhoseListenerIsAnotherUserIsToldAndEndsAsASecondCopy) {
  if (getuid() != 0) GTEST_SKIP() << "a listener of another user needs the superuser to change its user";
  const std::string runtime = RuntimeFile("handover");  // room for the socket's path
  ASSERT_TRUE(std::filesystem::create_directory(runtime));
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::vector<std::string> env = Environment(Settings(server.Base() + "/config"));
  std::erase_if(env, [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR="); });
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  // This process is the running copy, as far as its locks go.
  const char* kept = std::getenv("XDG_RUNTIME_DIR");
  const std::string before = kept ? kept : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  fw::NamedLock lock("TavrelEngage"), running("TavrelEngage.running");
  ASSERT_TRUE(lock.TryEnter() && running.TryEnter());
  const std::string socket = runtime + "/TavrelEngage.url";
  const std::string url = "tavrelengage://open?productLine=Other";
  for (const std::optional<uid_t> listener : {std::optional<uid_t>(), std::optional<uid_t>(65534)}) {
    SCOPED_TRACE(listener ? "another user's listener" : "our own listener");
    unlink(socket.c_str());
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t pid = ListenAt(socket, listener, pipe[1]);
    close(pipe[1]);
    char mark = 0;
    ASSERT_EQ(read(pipe[0], &mark, 1), 1);
    auto sender = Start({url}, env);
    EXPECT_EQ(sender->Wait(), 0);
    std::string received;
    char buffer[256];
    for (ssize_t n; (n = read(pipe[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
    close(pipe[0]);
    waitpid(pid, nullptr, 0);
    std::string errors = fw::ReadFile(sender->OutPath() + ".err").value_or("");
    errors = std::regex_replace(errors, std::regex("==[0-9]+==WARNING: ASan doesn't fully support makecontext[^\n]*\n"), "");
    if (!listener) {
      EXPECT_EQ(received, url);
      EXPECT_EQ(sender->Out(), "");
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(received, "");
      EXPECT_EQ(sender->Out(), "Another instance is running\n");
      EXPECT_EQ(errors, "The URL socket " + socket + " is listened on by another user; the link was not handed on\n");
    }
  }
  unlink(socket.c_str());
  lock.Leave();
  running.Leave();
  setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
}
