// The built program TavrelX2 as a process on the virtual displays (offscreen,
// a fresh configuration, runtime and data folder each): the runs that end by
// themselves (a second copy, a one-click request for a display that is not
// there, a request that cannot be read) with their exit codes, what they
// showed (the description's transcript, standard error), what they left on
// disk, and the single-instance lock free afterwards; and on a private X
// server of one screen, as a person runs it: the second copy's notice up
// until it is answered, and every window of two virtual displays on the
// screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string.h>
#include <thread>
#include <vector>

#include "fw/json.h"
#include "fw/thread.h"
#include "fw/xvfb.h"
#include "test_world/private_tmp.h"
#include "online/WhatsNewCheck.h"
#include "online_test/LocalHTTPServer.h"
#include "sim/sim.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "sim_testing/xvfb.h"
#include "sysinfo/sysinfo.h"

// Xlib last: it defines macros (None, Bool) that clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>


namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two displays side by side, the first the main one.
constexpr const char* kSideBySide = R"("displays": [
      { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
        "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } },
      { "id": 2, "connector": "SIM-2", "bounds": { "x": 1920, "y": 0, "width": 1280, "height": 800 },
        "edid": { "vendor": "TVR", "product": 102, "serial": 2, "name": "Sim 2" } } ],
      "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ])";

// What a world's program shows its messages to: the description's
// transcript, or a person (no dialog scripted).
enum class Answered { kByTranscript, kByAPerson };

// One world for one run of the program: a sandbox of the test's own (this
// process takes its locks in the same runtime folder) whose description the
// program reads.
class ProgramRun {
 public:
  explicit ProgramRun(const char* displays = kSideBySide, Answered answered = Answered::kByTranscript)
      : dir_(sandbox_.Folder()) {
    for (const char* sub : {"config", "data"}) fs::create_directories(dir_ / sub);
    // No server address: nothing the program does can leave the machine.
    sandbox_.Put("settings.json", R"({"updateServer": "", "reportService": ""})");
    std::string description =
        std::string("{ ") + displays + R"(, "settings": ")" + (dir_ / "settings.json").string() + R"(")";
    if (answered == Answered::kByTranscript)
      description += R"(, "dialogs": { "transcript": ")" + (dir_ / "transcript.jsonl").string() + R"(" })";
    sandbox_.Put("description.json", description + " }");
  }

  // The update server (and so the what's-new service) the program asks.
  void UseUpdateServer(const std::string& base) {
    sandbox_.Put("settings.json", R"({"updateServer": ")" + base + R"(", "reportService": ""})");
  }

  fs::path Folder() const { return dir_; }
  fs::path Description() const { return dir_ / "description.json"; }
  fs::path Config() const { return dir_ / "config"; }
  fs::path AppFolder() const { return Config() / "Morvaleen" / "Tavrel X2"; }
  fs::path UtilityFolder() const { return Config() / "Morvaleen" / "TavrelUtility"; }
  std::string Transcript() const { return ReadText(dir_ / "transcript.jsonl"); }
  std::string Errors() const { return ReadText(dir_ / "stderr.txt"); }

  // The main preference file with these keys, as a previous run left it.
  void WritePreferences(const std::vector<std::pair<std::string, std::string>>& values) const {
    fs::create_directories(AppFolder());
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences>\n";
    for (const auto& [key, value] : values) xml += "<" + key + ">" + value + "</" + key + ">\n";
    std::ofstream(AppFolder() / "Preferences.xml") << xml << "</Preferences>\n";
  }

  // Runs the program in this world; its exit code (-1 when it had to be
  // stopped after a minute of real time).
  int Run() const { return Wait(Start()); }

  // Starts the program in this world with these variables added (or
  // replacing the world's), its standard error going to a file of the world;
  // its process id, -1 when it could not be started.
  // `prefix`: a command the program is run through.
  pid_t Start(const std::vector<std::string>& extra = {}, const std::vector<std::string>& prefix = {}) const {
    std::vector<std::string> env =
        sim_testing::WorldEnvironment(dir_.string(), (dir_ / "description.json").string());
    for (const std::string& e : extra) {
      const std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&name](const std::string& kept) { return kept.starts_with(name); });
      env.push_back(e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = prefix;
    args.push_back(TAVRELX2_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errors = (dir_ / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
  }

  // Waits for the program; its exit code (-1 when it had to be stopped
  // after a minute of real time, -2 when it was not started).
  static int Wait(pid_t pid) {
    if (pid < 0) return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
  }

  // Whether this process can take the single-instance lock of the world.
  bool LockIsFree() const {
    fw::NamedLock lock("Tavrel3");
    return lock.TryEnter();
  }

  // Holds the world's single-instance lock while it lives.
  std::unique_ptr<fw::NamedLock> HoldLock() const {
    auto lock = std::make_unique<fw::NamedLock>("Tavrel3");
    EXPECT_TRUE(lock->TryEnter());
    return lock;
  }

 private:
  sim_testing::Sandbox sandbox_;
  fs::path dir_;
};

const std::vector<std::pair<std::string, std::string>> kAnswered = {
    {"firstRun", "False"}, {"SU_Check", "False"}, {"shareInformation", "True"}, {"startupCounter", "4"}};

// The texts of the boxes the run showed, in order.
std::vector<std::string> ShownTexts(const ProgramRun& world) {
  std::vector<std::string> shown;
  std::istringstream lines(world.Transcript());
  for (std::string line; std::getline(lines, line);)
    shown.push_back(fw::JSONItem::Parse(line).Value("text").StringValue());
  return shown;
}

TEST(TavrelX2Program, ASecondCopyTellsTheUserAndLeavesEverythingAsItWas) {
  ProgramRun world;
  world.WritePreferences(kAnswered);
  const std::string before = ReadText(world.AppFolder() / "Preferences.xml");
  fs::create_directories(world.UtilityFolder());
  std::ofstream(world.UtilityFolder() / "tapwisecalibration.txt") << "1\nSim 2\nTrue\n";
  {
    auto held = world.HoldLock();
    EXPECT_EQ(world.Run(), 1);
  }
  EXPECT_NE(world.Transcript().find("The application is already running in another window"), std::string::npos)
      << world.Transcript();
  EXPECT_NE(world.Errors().find("The application is already running in another window"), std::string::npos)
      << world.Errors();
  EXPECT_EQ(ReadText(world.AppFolder() / "Preferences.xml"), before);
  EXPECT_TRUE(fs::exists(world.UtilityFolder() / "tapwisecalibration.txt"));
  EXPECT_FALSE(fs::exists(world.AppFolder() / "DisplayInformation"));
}

// A dangling link where the lock file belongs: the program names it in one
// box (and on standard error), ends with 1, and leaves the link and the
// preference file as they were.
TEST(TavrelX2Program, ALockFileInTheWayIsNamedInOneBoxAndTheRunEnds) {
  ProgramRun world;
  world.WritePreferences(kAnswered);
  const std::string before = ReadText(world.AppFolder() / "Preferences.xml");
  const std::string lock = fw::NamedLock("Tavrel3").Path();
  fs::create_symlink(world.Folder() / "nowhere", lock);
  EXPECT_EQ(world.Run(), 1);
  const std::string text = "Tavrel X2 cannot start because \"" + lock +
                           "\" is in the way. Tavrel X2 keeps a file there to make sure that only one copy of it "
                           "runs, and what is there now cannot serve. Please remove \"" +
                           lock + "\", then start Tavrel X2 again.";
  EXPECT_EQ(ShownTexts(world), std::vector<std::string>{text}) << world.Transcript();
  EXPECT_NE(world.Errors().find(text), std::string::npos) << world.Errors();
  EXPECT_TRUE(fs::is_symlink(lock));
  EXPECT_FALSE(fs::exists(world.Folder() / "nowhere"));
  EXPECT_EQ(ReadText(world.AppFolder() / "Preferences.xml"), before);
  fs::remove(lock);
}

// XDG_RUNTIME_DIR unset and a fallback folder that is no private folder of
// ours: the program names it in one box (and on standard error), says what
// to do, ends with 1, and leaves the folder and the preference file as they
// were.
TEST(TavrelX2Program, AFallbackFolderThatIsNoPrivateFolderOfOursIsNamedInOneBoxAndTheRunEnds) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    if (row.serves) continue;
    ProgramRun world;
    world.WritePreferences(kAnswered);
    const std::string before = ReadText(world.AppFolder() / "Preferences.xml");
    // Without XDG_RUNTIME_DIR the toolkit makes a runtime folder of its own
    // in TMPDIR: the world's.
    EXPECT_EQ(ProgramRun::Wait(world.Start({"XDG_RUNTIME_DIR=", "TMPDIR=" + world.Folder().string()}, test_world::PrivateTmp("F='" + fallback + "' && " + row.make))), 1);
    const std::string text = test_world::FallbackRefusal("Tavrel X2", fallback, row.why);
    EXPECT_EQ(ShownTexts(world), std::vector<std::string>{text}) << world.Transcript();
    EXPECT_NE(world.Errors().find(text), std::string::npos) << world.Errors();
    EXPECT_EQ(world.Errors().find("nhandled"), std::string::npos) << world.Errors();
    EXPECT_EQ(ReadText(world.AppFolder() / "Preferences.xml"), before);
  }
}

// XDG_RUNTIME_DIR of each kind: a private folder of ours (or a link to one)
// is used, anything else is passed over for the fallback in one line on
// standard error. A FIFO at the lock file of the folder used ends the run at
// once, in the box that names the file.
TEST(TavrelX2Program, ARuntimeFolderThatIsNotPrivateIsPassedOverInOneLine) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    ProgramRun world;
    world.WritePreferences(kAnswered);
    const std::string runtime = (world.Folder() / "xdg").string();
    ASSERT_EQ(std::system(("F='" + runtime + "' && " + row.make).c_str()), 0);
    if (row.serves) {
      ASSERT_EQ(mkfifo((runtime + "/Tavrel3.lock").c_str(), 0600), 0);
    }
    const std::string used = row.serves ? runtime : fallback;
    // The toolkit passes such a folder over for one of its own in TMPDIR:
    // the world's.
    EXPECT_EQ(ProgramRun::Wait(world.Start(
                  {"XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + world.Folder().string()},
                  test_world::PrivateTmp("mkdir -m 0700 " + fallback + " && mkfifo " + fallback + "/Tavrel3.lock"))),
              1);
    EXPECT_NE(world.Transcript().find("Tavrel X2 cannot start because \\\"" + used + "/Tavrel3.lock\\\" is in the way"),
              std::string::npos)
        << world.Transcript();
    EXPECT_EQ(test_world::PassedOverLines(world.Errors()), test_world::PassedOverLinesFor(row, runtime, fallback));
  }
}

TEST(TavrelX2Program, AOneClickRequestForAnAbsentDisplayEndsWithoutCalibrating) {
  ProgramRun world;
  world.WritePreferences(kAnswered);
  fs::create_directories(world.UtilityFolder());
  std::ofstream(world.UtilityFolder() / "tapwiserecal.txt") << "1\nBoardroom Projector\nTrue\n";
  EXPECT_EQ(world.Run(), 1);
  EXPECT_NE(world.Transcript().find("Boardroom Projector"), std::string::npos) << world.Transcript();
  EXPECT_FALSE(fs::exists(world.UtilityFolder() / "tapwiserecal.txt"));
  EXPECT_NE(ReadText(world.AppFolder() / "Preferences.xml").find("<startupCounter>5</startupCounter>"),
            std::string::npos);
  EXPECT_TRUE(world.LockIsFree());
}

TEST(TavrelX2Program, ARequestThatCannotBeReadIsShownAndEndsTheRun) {
  ProgramRun world;
  world.WritePreferences(kAnswered);
  fs::create_directories(world.UtilityFolder());
  fs::create_symlink(world.Config() / "nowhere", world.UtilityFolder() / "tapwisecalibration.txt");
  EXPECT_EQ(world.Run(), 1);
  const std::string transcript = world.Transcript();
  EXPECT_NE(transcript.find("App.UnhandledException\\nIOException\\nError = 0\\nMessage = the one-click request"),
            std::string::npos)
      << transcript;
  EXPECT_FALSE(fs::is_symlink(world.UtilityFolder() / "tapwisecalibration.txt"));
  EXPECT_TRUE(world.LockIsFree());
}

// --- the end of the session --------------------------------------------------------------

// This process and the programs of a run on one shared virtual world, as a
// desktop session's programs share it: the tables the program loads are the
// ones this process reads and sets. The sim and this process's description
// are put back at the end.
class SharedWorld {
 public:
  explicit SharedWorld(const ProgramRun& run) {
    for (const char* name : {"TAVREL_SIM_WORLD", sim::kDescriptionVariable}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("TAVREL_SIM_WORLD", "shared", 1);
    setenv(sim::kDescriptionVariable, run.Description().c_str(), 1);
    sim::Reset();
    // This process joins the world now: it is kept while one of its
    // programs runs, and would be cleared when the first program ended.
    sim::DisplayState joined;
    EXPECT_TRUE(sim::GetDisplayState(1, &joined) && sim::SharesWorld());
    environment_ = sim_testing::WorldEnvironment(run.Folder().string(), run.Description().string());
    std::erase_if(environment_, [](const std::string& e) { return e.starts_with("TAVREL_SIM_WORLD="); });
    environment_.push_back("TAVREL_SIM_WORLD=shared");
  }
  ~SharedWorld() {
    sim::Reset();
    for (const auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  SharedWorld(const SharedWorld&) = delete;
  SharedWorld& operator=(const SharedWorld&) = delete;

  // The environment of the world's programs.
  const std::vector<std::string>& Environment() const { return environment_; }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::vector<std::string> environment_;
};

// Whether the process has ended (it stays to be waited for).
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// --- a preference file that is no preference file --------------------------------------

// What lies where the main preference file should be: no kind of file holds
// the start. The program tells once and starts with its defaults (the first
// run's questions come again), a file far too long is kept whole beside the
// new one, and the end of the session ends it with 0.
enum class PreferencesKind { kFifo, kFolder, kTooLong };

class APreferenceFileOfAnotherKind : public ::testing::TestWithParam<PreferencesKind> {};

INSTANTIATE_TEST_SUITE_P(TavrelX2Program, APreferenceFileOfAnotherKind,
                         ::testing::Values(PreferencesKind::kFifo, PreferencesKind::kFolder, PreferencesKind::kTooLong),
                         [](const ::testing::TestParamInfo<PreferencesKind>& info) {
                           return std::string(info.param == PreferencesKind::kFifo     ? "Fifo"
                                              : info.param == PreferencesKind::kFolder ? "Folder"
                                                                                       : "TooLong");
                         });

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_P(APreferenceFileOfAnotherKind, IsToldOnceTheStartGoesOnWithTheDefaultsAndTheEndOfTheSessionEndsIt) {
  ProgramRun world;
  const fs::path file = world.AppFolder() / "Preferences.xml";
  fs::create_directories(world.AppFolder());
  switch (GetParam()) {
    case PreferencesKind::kFifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); break;
    case PreferencesKind::kFolder: fs::create_directory(file); break;
    case PreferencesKind::kTooLong:
      // One element no key names, longer than any preference file.
      std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences><firstRun>False</firstRun><x>"
                          << std::string(size_t{20} << 20, 'x') << "</x></Preferences>\n";
      break;
  }
  const pid_t pid = world.Start();
  ASSERT_GT(pid, 0);
  // Told, and gone on: the displays' records are written once the
  // preferences are read; a file too long is replaced by the defaults, and
  // the person is told where its copy is before the start goes on.
  const bool told = sim_testing::WithinRealTime(60, [&] {
    const std::string transcript = world.Transcript();
    if (transcript.find("Preferences.ReadPrefs") == std::string::npos) return false;
    if (GetParam() == PreferencesKind::kTooLong)
      return fs::exists(world.AppFolder() / "Preferences.xml.bad") &&
             ReadText(file).find("<firstRun>True</firstRun>") != std::string::npos;
    return fs::exists(world.AppFolder() / "DisplayInformation") && !fs::is_empty(world.AppFolder() / "DisplayInformation");
  });
  if (!told || Ended(pid)) kill(pid, SIGKILL);
  ASSERT_TRUE(told) << world.Transcript() << world.Errors();
  ASSERT_FALSE(Ended(pid)) << world.Errors();
  EXPECT_EQ(Occurrences(world.Transcript(), "Preferences.ReadPrefs"), 1u) << world.Transcript();
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  EXPECT_TRUE(world.LockIsFree());
  if (GetParam() == PreferencesKind::kTooLong) {
    EXPECT_GT(fs::file_size(world.AppFolder() / "Preferences.xml.bad"), size_t{20} << 20) << "kept whole";
    EXPECT_LT(fs::file_size(file), 65536u);
  } else {
    EXPECT_EQ(fs::status(file).type(), GetParam() == PreferencesKind::kFifo ? fs::file_type::fifo : fs::file_type::directory)
        << "left as it was";
  }
}

// One display whose native response (gamma 1.8) its calibration to 2.2
// corrects, the colorimeter on it.
constexpr const char* kOneDisplayToCalibrate = R"("displays": [
      { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
        "capacity": 256, "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" },
        "model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                   "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 1.8 } } } ],
      "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ])";

// A grey calibration's task list (engine-run's codes).
constexpr const char* kGreyList = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33";

std::vector<float> Ramp(size_t size, float top) {
  std::vector<float> ramp(size);
  for (size_t i = 0; i < size; ++i) ramp[i] = top * static_cast<float>(i) / static_cast<float>(size - 1);
  return ramp;
}

// A calibration saved for the first display of the world (its profile's
// table then on it) and the preferences of a program started before; the
// display's state with that table, for the test to compare against.
sim::DisplayState SaveACalibration(const ProgramRun& world, const SharedWorld& session) {
  const sim_testing::ProgramResult saved =
      sim_testing::RunProgram(ENGINE_RUN, {"--save", "Session", kGreyList}, session.Environment());
  EXPECT_EQ(saved.status, 0) << saved.err;
  world.WritePreferences(kAnswered);
  sim::DisplayState calibrated;
  EXPECT_TRUE(sim::GetDisplayState(1, &calibrated));
  EXPECT_NE(calibrated.red, Ramp(calibrated.red.size(), 1.0f)) << saved.out;
  return calibrated;
}

// As SaveACalibration, and the tray utility has asked for a one-click
// recalibration of that display, which the program's next start runs.
sim::DisplayState SaveACalibrationAndAskForARecalibration(const ProgramRun& world, const SharedWorld& session) {
  const sim::DisplayState calibrated = SaveACalibration(world, session);
  fs::create_directories(world.UtilityFolder());
  std::ofstream(world.UtilityFolder() / "tapwiserecal.txt") << "1\nTVR Tavrel Sim 24-1\nFalse\n";
  return calibrated;
}

// The end of the session (or of the terminal) while the program runs quits
// it as Ctrl+Q does: the display gets its profile's table back, whatever a
// measurement left on it, and the status is 0.
class TheEndOfTheSession : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(TavrelX2Program, TheEndOfTheSession, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

TEST_P(TheEndOfTheSession, QuitsAsCtrlQDoesPuttingTheProfilesTableBack) {
  const int signal = GetParam();
  {
    ProgramRun world(kOneDisplayToCalibrate);
    SharedWorld session(world);
    const sim::DisplayState calibrated = SaveACalibration(world, session);
    ASSERT_FALSE(::testing::Test::HasFailure());

    const pid_t pid = world.Start(session.Environment());
    ASSERT_GT(pid, 0);
    // Its start has counted itself in the preferences once the displays are
    // open.
    const bool started = sim_testing::WithinRealTime(60, [&] {
      return ReadText(world.AppFolder() / "Preferences.xml").find("<startupCounter>5</startupCounter>") !=
             std::string::npos;
    });
    if (!started) kill(pid, SIGKILL);
    ASSERT_TRUE(started) << world.Errors();
    // What a measurement leaves on the display, then the session ends.
    const std::vector<float> dim = Ramp(calibrated.red.size(), 0.25f);
    ASSERT_TRUE(sim::SetTable(1, dim, dim, dim));
    kill(pid, signal);
    EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
    sim::DisplayState after;
    ASSERT_TRUE(sim::GetDisplayState(1, &after));
    EXPECT_EQ(after.red, calibrated.red) << "the profile's table is back";
    EXPECT_EQ(after.blue, calibrated.blue);
    EXPECT_TRUE(world.LockIsFree());
  }
}

// The end of the session while the start-up's what's-new check waits for an
// answer that the service holds: the check's wait ends, nothing the quit
// closes is read afterwards (the sanitizer build would stop at it), and the
// program ends in order.
TEST(TavrelX2Program, TheEndOfTheSessionWhileTheStartUpCheckWaitsForItsAnswerQuits) {
  online_test::LocalHTTPServer service;
  service.Script(WhatsNewCheck::kDocumentPath, {200, "", 0, true});
  ProgramRun world;
  world.UseUpdateServer(service.Base());
  world.WritePreferences(kAnswered);
  const pid_t pid = world.Start();
  ASSERT_GT(pid, 0);
  const bool asked = sim_testing::WithinRealTime(60, [&] { return Ended(pid) || !service.Requests().empty(); });
  if (!asked || Ended(pid)) kill(pid, SIGKILL);
  ASSERT_TRUE(asked && !service.Requests().empty()) << world.Errors();
  EXPECT_EQ(service.Requests()[0].target, WhatsNewCheck::kDocumentPath);
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  EXPECT_EQ(world.Errors().find("Sanitizer"), std::string::npos) << world.Errors();
  EXPECT_TRUE(world.LockIsFree());
}

// A mask of the process's main thread from its /proc status ("SigBlk",
// "SigCgt"); nullopt once it cannot be read.
std::optional<uint64_t> SignalMask(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
  return std::nullopt;
}

// Where a signal sent at the program's start arrived: while the program held
// it back before its handler was there, after the handler (the moment went
// by between two looks of this process, which a busy machine can make
// long), or never (the program ended or did not get so far).
enum class Arrival { kHeld, kMissed, kNever };

Arrival SignalBeforeTheHandler(pid_t pid) {
  const uint64_t term = uint64_t{1} << (SIGTERM - 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Ended(pid) && std::chrono::steady_clock::now() < deadline) {
    const std::optional<uint64_t> held = SignalMask(pid, "SigBlk");
    const std::optional<uint64_t> caught = SignalMask(pid, "SigCgt");
    if (caught && (*caught & term)) return Arrival::kMissed;
    if (held && (*held & term)) {
      kill(pid, SIGTERM);
      return Arrival::kHeld;
    }
  }
  return Arrival::kNever;
}

// The end of the session in the program's first milliseconds, after main
// began and before its handler is there (the signal is held, not yet
// caught): it waits for the handler and the program quits in order. A start
// whose moment went by unseen is tried again.
TEST(TavrelX2Program, TheEndOfTheSessionBeforeTheHandlerIsReadyQuitsInOrder) {
  for (int start = 0; start < 10; ++start) {
    ProgramRun world;
    world.WritePreferences(kAnswered);
    const pid_t pid = world.Start();
    ASSERT_GT(pid, 0);
    const Arrival arrival = SignalBeforeTheHandler(pid);
    if (arrival != Arrival::kHeld) {
      kill(pid, SIGKILL);
      ProgramRun::Wait(pid);
      ASSERT_EQ(arrival, Arrival::kMissed) << world.Errors();
      continue;
    }
    EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
    EXPECT_TRUE(world.LockIsFree());
    return;
  }
  FAIL() << "at no start did the program hold the signal back before its handler was there";
}

// A one-click calibration the tray utility asked for runs when the session
// ends: the program quits as Ctrl+Q does, the profile's table back and
// status 0. The program runs as for a person (sim time with real time, not
// driven), so that the calibration still runs when the signal comes.
TEST(TavrelX2Program, TheEndOfTheSessionDuringAMeasurementPutsTheProfilesTableBack) {
  ProgramRun world(kOneDisplayToCalibrate);
  SharedWorld session(world);
  const sim::DisplayState calibrated = SaveACalibrationAndAskForARecalibration(world, session);
  ASSERT_FALSE(::testing::Test::HasFailure());

  std::vector<std::string> asForAPerson = session.Environment();
  std::erase_if(asForAPerson, [](const std::string& e) { return e.starts_with(std::string(sim::kPacingVariable) + "="); });
  asForAPerson.push_back(std::string(sim::kPacingVariable) + "=real");
  const pid_t pid = world.Start(asForAPerson);
  ASSERT_GT(pid, 0);
  // The calibration runs (it keeps the computer awake meanwhile), with a
  // table of its measuring on the display (the test's stands in for it).
  const bool measuring = sim_testing::WithinRealTime(120, [&] {
    return Ended(pid) || world.Transcript().find("display calibration in progress") != std::string::npos;
  });
  if (!measuring || Ended(pid)) kill(pid, SIGKILL);
  ASSERT_TRUE(measuring && !Ended(pid)) << world.Errors() << world.Transcript();
  const std::vector<float> dim = Ramp(calibrated.red.size(), 0.25f);
  ASSERT_TRUE(sim::SetTable(1, dim, dim, dim));
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(1, &after));
  EXPECT_EQ(after.red, calibrated.red) << "the profile's table is back";
  EXPECT_EQ(after.green, calibrated.green);
  EXPECT_TRUE(fs::exists(world.Folder() / "data" / "icc" / "Session.icc"));
  EXPECT_TRUE(world.LockIsFree());
}

// --- on a real X server -------------------------------------------------------------------

// The displays of two-displays.json: the main one, a built-in panel with the
// colorimeter on it, left of a 27-inch display at the origin.
constexpr const char* kPanelLeftOfTheMain = R"("displays": [
      { "id": 1, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 2560, "height": 1440 },
        "edid": { "vendor": "TVR", "product": 4097, "serial": 2001, "name": "Tavrel Sim 27" } },
      { "id": 2, "connector": "SIM-2", "main": true, "builtIn": true, "scale": 2.0,
        "bounds": { "x": -1512, "y": 200, "width": 1512, "height": 982 },
        "edid": { "vendor": "TVR", "product": 8193, "serial": 2002, "name": "Tavrel Panel" } } ],
      "colorimeters": [ { "kind": "H", "serial": "00000002", "display": 2, "position": { "x": 756, "y": 491 } } ])";

// One X screen, as under `Xvfb :1 -screen 0 1920x1200x24`.
constexpr int kXWidth = 1920, kXHeight = 1200;

// The program on the X server; no session bus (libdbus would look for one
// through the X server).
std::vector<std::string> OnTheServer(const fw::testing::XvfbServer& server) {
  return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.display(),
          std::string("DBUS_SESSION_BUS_ADDRESS=") + sim_testing::kNoSessionBus};
}

// Starts the world's program on the X server, as one started before (the
// first-run questions answered); its process id, -1 when it could not start.
pid_t StartOnTheServer(const ProgramRun& world, const SharedWorld& session, const fw::testing::XvfbServer& server) {
  world.WritePreferences(kAnswered);
  std::vector<std::string> environment = session.Environment();
  for (const std::string& e : OnTheServer(server)) environment.push_back(e);
  return world.Start(environment);
}

// The client windows the X server shows (below a window manager's frames
// too, and without the manager's own windows).
using XFrame = sim_testing::ClientWindow;
std::vector<XFrame> ViewableWindows(const std::string& display) { return sim_testing::ShownClientWindows(display); }

// Whether the ended program's windows are all gone from the server. The X
// server drops them when it sees the connection close, and a window manager
// unmaps its frames after that: on a busy machine both can come a moment
// after the process has been reaped.
bool WindowsGoneSoon(const std::string& display) {
  return sim_testing::WithinRealTime(30, [&] { return ViewableWindows(display).empty(); });
}

// Looks at the server's windows every 50 ms of real time until `enough`
// says so, the program ended or a minute has passed; every window seen on
// the way.
std::vector<XFrame> WatchUntil(const std::string& display, pid_t pid, const std::function<bool(const std::vector<XFrame>&)>& enough) {
  std::vector<XFrame> seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline && !Ended(pid)) {
    const std::vector<XFrame> now = ViewableWindows(display);
    seen.insert(seen.end(), now.begin(), now.end());
    if (enough(now)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return seen;
}

TEST(TavrelX2Program, OnAnXServerASecondCopyShowsItsNoticeUntilThePersonAnswersIt) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  Display* dpy = XOpenDisplay(server.display().c_str());
  ASSERT_NE(dpy, nullptr);
  ProgramRun world(kSideBySide, Answered::kByAPerson);
  world.WritePreferences(kAnswered);
  auto held = world.HoldLock();
  const pid_t pid = world.Start(OnTheServer(server));
  ASSERT_GT(pid, 0);

  const std::vector<XFrame> shown = WatchUntil(server.display(), pid, [](const std::vector<XFrame>& now) { return !now.empty(); });
  ASSERT_FALSE(shown.empty()) << "no notice on the screen; " << world.Errors();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(Ended(pid)) << "the program waits for the answer";
  EXPECT_NE(world.Errors().find("The application is already running in another window"), std::string::npos)
      << world.Errors();

  // The person presses Return over the notice once it has the keyboard.
  const XFrame& box = shown.back();
  ASSERT_TRUE(sim_testing::WithinRealTime(60, [&] { return sim_testing::HasInputFocus(server.display(), box.id); }))
      << "the notice takes the keyboard focus";
  XTestFakeMotionEvent(dpy, -1, box.x + box.width / 2, box.y + box.height / 2, CurrentTime);
  const KeyCode enter = XKeysymToKeycode(dpy, XK_Return);
  XTestFakeKeyEvent(dpy, enter, True, CurrentTime);
  XTestFakeKeyEvent(dpy, enter, False, CurrentTime);
  XFlush(dpy);
  EXPECT_EQ(ProgramRun::Wait(pid), 1);
  EXPECT_TRUE(WindowsGoneSoon(server.display()));
  XCloseDisplay(dpy);
}

// Only the launcher the program itself starts the analysis application with
// watches that application's lock: a program started while the analysis
// application holds it shows its main window, and nothing hides it at the
// launcher's first look, 10 s on, or later.
TEST(TavrelX2Program, OnAnXServerStartedWhileTheAnalysisApplicationRunsItShowsItsMainWindowAndKeepsItShown) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramRun world(kSideBySide, Answered::kByAPerson);
  world.WritePreferences(kAnswered);
  fw::NamedLock analysis("Tavrel3PXR");  // as the running analysis application holds it
  ASSERT_TRUE(analysis.TryEnter());
  const pid_t pid = world.Start(OnTheServer(server));
  ASSERT_GT(pid, 0);
  // The main window with its checklist (1280 points wide).
  std::optional<XFrame> main;
  WatchUntil(server.display(), pid, [&](const std::vector<XFrame>& now) {
    for (const XFrame& w : now)
      if (w.width == 1280) main = w;
    return main.has_value();
  });
  if (!main) kill(pid, SIGKILL);
  ASSERT_TRUE(main.has_value()) << "the main window opened; " << world.Errors();
  // Past the first look a launcher would take: at every look the window is
  // on the screen.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(12);
  bool hidden = false;
  WatchUntil(server.display(), pid, [&](const std::vector<XFrame>& now) {
    hidden = std::none_of(now.begin(), now.end(), [&](const XFrame& w) { return w.id == main->id; });
    return hidden || std::chrono::steady_clock::now() > until;
  });
  EXPECT_FALSE(hidden) << "the main window was hidden";
  EXPECT_FALSE(Ended(pid)) << world.Errors();
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
}

// A modal window that waits for a person (the second copy's notice): the
// end of the session quits from inside it, as the program's Quit, with
// status 0.
TEST(TavrelX2Program, OnAnXServerTheEndOfTheSessionQuitsWhileAModalWindowWaits) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramRun world(kSideBySide, Answered::kByAPerson);
  world.WritePreferences(kAnswered);
  auto held = world.HoldLock();
  const pid_t pid = world.Start(OnTheServer(server));
  ASSERT_GT(pid, 0);
  const std::vector<XFrame> shown = WatchUntil(server.display(), pid, [](const std::vector<XFrame>& now) { return !now.empty(); });
  ASSERT_FALSE(shown.empty()) << "no notice on the screen; " << world.Errors();
  // The notice's text reaches standard error just before the notice opens:
  // the window seen may be the window manager's own.
  ASSERT_TRUE(sim_testing::WithinRealTime(60, [&] {
    return world.Errors().find("The application is already running in another window") != std::string::npos;
  })) << world.Errors();
  ASSERT_FALSE(Ended(pid)) << "the notice waits for its answer";
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  EXPECT_TRUE(WindowsGoneSoon(server.display()));
}

// The names of the process's threads (as the kernel keeps them), from a
// whole listing of its threads; false when none could be taken.
bool ThreadNamesOf(pid_t pid, std::vector<std::string>* names) {
  std::vector<int> ids;
  if (!sysinfo::ThreadIDs(pid, &ids)) return false;
  names->clear();
  for (const int id : ids)
    names->push_back(ReadText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(id) + "/comm"));
  return true;
}

bool HasThreadNamed(pid_t pid, const std::string& name) {
  std::vector<std::string> names;
  return ThreadNamesOf(pid, &names) && std::find(names.begin(), names.end(), name + "\n") != names.end();
}

// The end of the session while the start-up check's lookup of its server's
// name gets no answer (the virtual world holds it, as a resolver that never
// answers would): the program ends in order with status 0, nothing of it
// running after main, and the lookup is left behind.
TEST(TavrelX2Program, OnAnXServerTheEndOfTheSessionWhileTheServersNameIsLookedUpQuits) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string heldLookup = std::string(kSideBySide) + R"(, "hosts": { "updates.tavrel.example": "held" })";
  ProgramRun world(heldLookup.c_str());
  world.UseUpdateServer("https://updates.tavrel.example");
  world.WritePreferences(kAnswered);
  const pid_t pid = world.Start(OnTheServer(server));
  ASSERT_GT(pid, 0);
  const bool lookingUp = sim_testing::WithinRealTime(60, [&] { return Ended(pid) || HasThreadNamed(pid, "fw-host-lookup"); });
  if (!lookingUp || Ended(pid)) kill(pid, SIGKILL);
  ASSERT_TRUE(lookingUp && !Ended(pid)) << world.Errors();
  // Qt's own lookup pool, which nothing can end, has not been started.
  std::vector<std::string> names;
  ASSERT_TRUE(ThreadNamesOf(pid, &names));
  EXPECT_EQ(std::find(names.begin(), names.end(), "Thread (pooled)\n"), names.end());
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  EXPECT_EQ(world.Errors().find("Sanitizer"), std::string::npos) << world.Errors();
  EXPECT_TRUE(world.LockIsFree());
}

// The colour of one pixel of the X screen.
unsigned long ScreenPixel(Display* dpy, int x, int y) {
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

// The end of the session while the calibration window measures, sim time
// passing with real time as for a person: the signal comes right after the
// window has shown a step's patch, while the step waits for the patch to
// settle. That wait ends at its next look, and the quit's exit steps take
// the windows away within 2 s; the program ends with status 0, the
// profile's table back and the lock free.
TEST(TavrelX2Program, OnAnXServerTheEndOfTheSessionDuringAMeasurementsSettleWaitQuitsWithinTwoSeconds) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramRun world(kOneDisplayToCalibrate);
  SharedWorld session(world);
  const sim::DisplayState calibrated = SaveACalibrationAndAskForARecalibration(world, session);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(server.display().c_str()), XCloseDisplay);
  Display* dpy = connection.get();
  ASSERT_NE(dpy, nullptr);

  std::vector<std::string> environment = session.Environment();
  for (const std::string& e : OnTheServer(server)) environment.push_back(e);
  environment.push_back(std::string(sim::kPacingVariable) + "=real");
  const pid_t pid = world.Start(environment);
  ASSERT_GT(pid, 0);
  // The calibration window covers the display and asks for the colorimeter
  // at its foot: a person clicks its Continue (65 points above the foot, in
  // the middle).
  std::optional<XFrame> prompt;
  WatchUntil(server.display(), pid, [&](const std::vector<XFrame>& now) {
    for (const XFrame& w : now)
      if (w.width == 1920 && w.height == 1080) prompt = w;
    return prompt.has_value();
  });
  if (!prompt) kill(pid, SIGKILL);
  ASSERT_TRUE(prompt.has_value()) << "the calibration window shows; " << world.Errors();
  const unsigned long before = ScreenPixel(dpy, 100, 100);
  const bool started = sim_testing::WithinRealTime(60, [&] {
    XTestFakeMotionEvent(dpy, -1, prompt->x + prompt->width / 2, prompt->y + prompt->height - 65, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    return sim_testing::WithinRealTime(1, [&] { return ScreenPixel(dpy, 100, 100) != before; });
  });
  if (!started) kill(pid, SIGKILL);
  ASSERT_TRUE(started) << "the measuring's patches show; " << world.Errors();
  // A few steps on, the moment a new patch shows.
  unsigned long patch = ScreenPixel(dpy, 100, 100);
  int changes = 0;
  const bool stepping = sim_testing::WithinRealTime(60, [&] {
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
         std::chrono::steady_clock::now() < until;) {
      const unsigned long now = ScreenPixel(dpy, 100, 100);
      if (now != patch && ++changes == 4) return true;
      patch = now;
    }
    return Ended(pid);
  });
  if (!stepping || Ended(pid)) kill(pid, SIGKILL);
  ASSERT_TRUE(stepping && !Ended(pid)) << "the measuring goes from patch to patch; " << world.Errors();
  kill(pid, SIGTERM);
  const bool gone = sim_testing::WithinRealTime(2, [&] { return Ended(pid) || ViewableWindows(server.display()).empty(); });
  if (!gone) kill(pid, SIGKILL);
  EXPECT_TRUE(gone) << "the windows still showed 2 s after the signal";
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(1, &after));
  EXPECT_EQ(after.red, calibrated.red) << "the profile's table is back";
  EXPECT_EQ(after.blue, calibrated.blue);
  EXPECT_TRUE(world.LockIsFree());
}

// A first run asks its consent questions one after another, each waiting
// for a person: the end of the session closes the one shown, and the next
// must not open in its place and keep the program from ending.
TEST(TavrelX2Program, OnAnXServerTheEndOfTheSessionDuringTheFirstRunsQuestionsQuits) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramRun world(kSideBySide, Answered::kByAPerson);  // no preferences yet: a first run
  const pid_t pid = world.Start(OnTheServer(server));
  ASSERT_GT(pid, 0);
  const auto question = [](const std::vector<XFrame>& now) {
    return std::any_of(now.begin(), now.end(), [](const XFrame& w) { return w.title.starts_with("Tavrel X2 "); });
  };
  const std::vector<XFrame> shown = WatchUntil(server.display(), pid, question);
  if (!question(shown)) kill(pid, SIGKILL);
  ASSERT_TRUE(question(shown)) << "no consent question on the screen; " << world.Errors();
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  EXPECT_TRUE(WindowsGoneSoon(server.display()));
  EXPECT_TRUE(world.LockIsFree());
}

// A quit with a display that is no longer attached (unplugged while the
// program ran) waits for nobody: Ctrl+Q on the main window, or the end of
// the session while its checklist shows, ends the program with status 0,
// no box shown on the way, and the lock free.
enum class QuitBy { kCtrlQ, kSignal };

class AQuitWithADisplayGone : public ::testing::TestWithParam<QuitBy> {};

INSTANTIATE_TEST_SUITE_P(TavrelX2Program, AQuitWithADisplayGone, ::testing::Values(QuitBy::kCtrlQ, QuitBy::kSignal),
                         [](const ::testing::TestParamInfo<QuitBy>& info) {
                           return std::string(info.param == QuitBy::kCtrlQ ? "CtrlQ" : "SIGTERM");
                         });

TEST_P(AQuitWithADisplayGone, EndsWithoutABox) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramRun world(kSideBySide, Answered::kByAPerson);
  SharedWorld session(world);
  const pid_t pid = StartOnTheServer(world, session, server);
  ASSERT_GT(pid, 0);
  // The main window with its checklist (1280 points wide).
  std::optional<XFrame> main;
  const std::vector<XFrame> seen = WatchUntil(server.display(), pid, [&](const std::vector<XFrame>& now) {
    for (const XFrame& w : now)
      if (w.width == 1280) main = w;
    return main.has_value();
  });
  if (!main) kill(pid, SIGKILL);
  std::string shown;
  if (!seen.empty()) shown = " \"" + seen.back().title + "\" " + std::to_string(seen.back().width) + "x" + std::to_string(seen.back().height);
  ASSERT_TRUE(main.has_value()) << "the main window opened; seen:" << shown << "; " << world.Errors();
  ASSERT_TRUE(sim::RemoveDisplay(2));
  std::vector<unsigned long> before;
  for (const XFrame& w : ViewableWindows(server.display())) before.push_back(w.id);

  if (GetParam() == QuitBy::kCtrlQ) {
    const bool focused =
        sim_testing::WithinRealTime(60, [&] { return sim_testing::HasInputFocus(server.display(), main->id); });
    if (!focused) kill(pid, SIGKILL);
    ASSERT_TRUE(focused) << "the main window takes the keyboard focus";
    sim_testing::PressControlAnd(server.display(), "q");
  } else {
    kill(pid, SIGTERM);
  }
  const auto asked = std::chrono::steady_clock::now();
  // Until the program's windows are gone or it has ended, or a window it
  // did not show before (a box) appears.
  std::optional<XFrame> box;
  std::optional<std::chrono::steady_clock::time_point> gone;
  WatchUntil(server.display(), pid, [&](const std::vector<XFrame>& now) {
    for (const XFrame& w : now)
      if (std::find(before.begin(), before.end(), w.id) == before.end()) box = w;
    if (now.empty()) gone = std::chrono::steady_clock::now();
    return box.has_value() || gone.has_value();
  });
  if (!gone && !box && WindowsGoneSoon(server.display())) gone = std::chrono::steady_clock::now();
  const bool ended = sim_testing::WithinRealTime(30, [&] { return Ended(pid); });
  if (!ended) kill(pid, SIGKILL);
  EXPECT_FALSE(box.has_value()) << "a window showed in the quit: " << (box ? box->title : "");
  ASSERT_TRUE(gone.has_value()) << "its windows are gone";
  EXPECT_LE(*gone - asked, std::chrono::seconds(2)) << "the windows still showed 2 s after the quit was asked";
  EXPECT_TRUE(ended) << "still running 30 s after the quit; " << world.Errors();
  EXPECT_EQ(ProgramRun::Wait(pid), ended ? 0 : -3) << world.Errors();
  EXPECT_TRUE(world.LockIsFree());
}

// The only display unplugged while the program starts (once the start has
// counted itself, before its splash shows): the start goes on with no
// display to centre a window on, and the end of the session then ends the
// program with status 0 and the lock free, as with the display attached.
TEST(TavrelX2Program, OnAnXServerTheEndOfTheSessionAfterTheOnlyDisplayWentQuitsWithStatusZero) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramRun world(kOneDisplayToCalibrate, Answered::kByAPerson);
  SharedWorld session(world);
  const pid_t pid = StartOnTheServer(world, session, server);
  ASSERT_GT(pid, 0);
  const bool started = sim_testing::WithinRealTime(60, [&] {
    return ReadText(world.AppFolder() / "Preferences.xml").find("<startupCounter>5</startupCounter>") !=
           std::string::npos;
  });
  if (!started) kill(pid, SIGKILL);
  ASSERT_TRUE(started) << world.Errors();
  ASSERT_TRUE(sim::RemoveDisplay(1));
  // The start shows its next window (the splash, or a message of the
  // display that is gone); a start that failed on the way ends instead.
  const std::vector<XFrame> seen = WatchUntil(server.display(), pid, [](const std::vector<XFrame>& now) { return !now.empty(); });
  const bool running = !Ended(pid);
  if (running) kill(pid, SIGTERM);
  EXPECT_TRUE(running) << "the start ended by itself";
  EXPECT_FALSE(seen.empty()) << "no window showed";
  const bool ended = sim_testing::WithinRealTime(60, [&] { return Ended(pid); });
  if (!ended) kill(pid, SIGKILL);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << world.Errors();
  EXPECT_EQ(world.Errors().find("unhandled"), std::string::npos) << world.Errors();
  EXPECT_TRUE(world.LockIsFree());
}

TEST(TavrelX2Program, OnAnXServerOfOneScreenEveryWindowOfTwoDisplaysLiesOnIt) {
  fw::testing::XvfbServer server(kXWidth, kXHeight);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  Display* dpy = XOpenDisplay(server.display().c_str());
  ASSERT_NE(dpy, nullptr);
  ProgramRun world(kPanelLeftOfTheMain, Answered::kByAPerson);
  world.WritePreferences(kAnswered);
  const pid_t pid = world.Start(OnTheServer(server));
  ASSERT_GT(pid, 0);

  // The splash, then the main window with its checklist (1280 points wide).
  const auto isMainWindow = [](const XFrame& f) { return f.width == 1280; };
  const std::vector<XFrame> seen = WatchUntil(server.display(), pid, [&](const std::vector<XFrame>& now) {
    return std::any_of(now.begin(), now.end(), isMainWindow);
  });
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), isMainWindow)) << "the main window opened; " << world.Errors();
  for (const XFrame& f : seen) {
    EXPECT_GE(f.x, 0) << f.width << " x " << f.height;
    EXPECT_GE(f.y, 0) << f.width << " x " << f.height;
    EXPECT_LE(f.x + f.width, kXWidth) << f.width << " x " << f.height;
    EXPECT_LE(f.y + f.height, kXHeight) << f.width << " x " << f.height;
  }
  kill(pid, SIGTERM);
  ProgramRun::Wait(pid);
  XCloseDisplay(dpy);
}

}  // namespace
