// The utility's life: the start-up order, a second copy, the switch file,
// the log and the status log, the fatal path, the busy lock and quitting;
// in process (UtilityApp driven directly, the framework's quit recorded) and
// as processes of the built program on the virtual hardware.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "sim_testing/xvfb.h"
#include "test_world/lock_holder.h"
#include "test_world/private_tmp.h"
#include "test_world/world.h"
#include "fw/ui_testing.h"
#include "utility/AlertDialog.h"
#include "utility/SplashScreen.h"
#include "utility/Jobs.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

extern char** environ;

namespace {

using utility::UtilityApp;
namespace G = utility::Globals;

// The driven clock's wall start, 1.7e9 s, in UTC.
constexpr const char* kDate = "11/14/23";
constexpr const char* kTime = "10:13 PM";

// The first display check's entries for the two displays, each after `entry`.
std::string Appeared(const std::string& entry) {
  return entry + "Monitor Appeared-- Tavrel Panel-1 ( 200, -1512, 1512, 982) 8 DI:-1\n" + entry +
         "Monitor Appeared-- Tavrel Sim 27-2 ( 0, 0, 2560, 1440) 8 DI:-1\n";
}

// A child process holding the named lock until it is dropped.
using ChildHolder = test_world::LockHolder;

// Whether another process can take the lock now.
bool ChildCanTake(const std::string& name) {
  const pid_t pid = fork();
  if (pid == 0) {
    fw::NamedLock lock(name);
    _exit(lock.TryEnter() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The next alert is answered with its OK or Cancel button; its message is
// kept in `shown`.
void AnswerAlert(std::vector<std::string>& shown, bool cancel) {
  fw::testing::QueueModalStep([&shown, cancel](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    shown.push_back(alert.AlertText.Text());
    fw::testing::Click(cancel ? alert.CancelButton : alert.OKButton);
  });
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class UtilityLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    G::gSemaphore.reset();
    utility::SetStartupTrace([this](const std::string& step) { trace_.push_back(step); });
    app_.emplace();
    app_->fQuitter = [this](int code) { quits_.push_back(code); };
  }
  void TearDown() override {
    EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
    EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
    if (fw::Application* app = fw::Application::Current()) app->ShowAll();
    app_.reset();
    utility::SetStartupTrace(nullptr);
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    G::gSemaphore.reset();
    ::Globals::gT3U_Prefs.reset();
    ::Globals::gRBA.reset();
  }

  std::string Folder() const { return UtilityApp::PreferencesFolder().Path(); }
  void WriteSwitches(const std::string& text) const { std::ofstream(Folder() + "/TavrelUtility.config") << text; }
  std::string LogPath() const { return Folder() + "/TavrelUtility.log"; }

  test_world::World world_{{.description = "two-displays.json", .drivenClock = true, .plugins = true}};
  std::optional<UtilityApp> app_;
  std::vector<std::string> trace_;
  std::vector<int> quits_;
};

TEST_F(UtilityLifecycle, StartUpTakesItsStepsInOrderAndHoldsTheLock) {
  app_->Event_Open();
  const std::vector<std::string> expected = {
      "lock Tavrel3Utility",
      "FlagsInit",
      "LogInit",
      "RB_Access",
      "gSemaphore",
      "CommandTimer.Constructor",
      "ButtonPushTimer.Constructor",
      "T3U_Prefs",
      "SetMainAppName",
      "MonitorMonitors.Constructor",
      "MonitorMonitors.MonitorMonitorsEvent",
      "DoRefreshRLSDisplays false",
      "MonitorMonitors.Start -1",
      "MonitorMonitors.Start 20000",
      "LUTLoadTimer.Constructor",
      "RecalReminderTimer.Constructor",
      "RecalReminderTimer.Start 40000",
      "CertificationTimer.Constructor",
      "CertificationTimer.Start 50000",
      "AmbientLightTimer.Constructor",
      "AmbientLightTimer.Start 60000",
      "DoWhatsNewCheck",
      "DoSetVisibility false",
      "DoBuildTavrel3Menu",
      "MyLoadAllLUTs true",
      "DoNotificationWelcome false",
      "WhatsNewTimer.Constructor",
      "WhatsNewTimer.Start 15000",
      "DoLaunchTavrelEngage",
  };
  EXPECT_EQ(trace_, expected);
  EXPECT_FALSE(ChildCanTake("Tavrel3Utility"));
  // The launch, then the start-up load's frame (no display has a record).
  const std::string entry = std::string(kDate) + " " + kTime + " - ";
  EXPECT_EQ(app_->fStatusLog, entry + "Application Launch\n" + Appeared(entry) + entry + "\n" + entry + "\n");
  EXPECT_TRUE(quits_.empty());
  // The start values of the table.
  EXPECT_FALSE(app_->fIsOpening);
  EXPECT_EQ(app_->fFirstTapwiseCommand, 2500);
  EXPECT_EQ(app_->fLastTapwiseRecalCommand, 2600);
  EXPECT_EQ(app_->fCurrentAmbientAverageVal, -1);
  EXPECT_EQ(app_->fAppName, "TavrelUtility");
  EXPECT_EQ(app_->fMyModuleNumber, 1);
  EXPECT_EQ(app_->fMenuIconCode, 0);  // the first build of the menu shows the OK icon
  EXPECT_TRUE(app_->fIsActive);
  EXPECT_FALSE(app_->fTimerLUTLoad->Running());
  EXPECT_FALSE(app_->fTimerCommand->Running());
  EXPECT_EQ(app_->fProfileListWidths, "72%,28%");
  EXPECT_EQ(app_->fSortDirection, 1);
  ASSERT_NE(G::gSemaphore, nullptr);
  EXPECT_TRUE(::Globals::gRBA);
  EXPECT_NE(::Globals::gT3U_Prefs, nullptr);
  EXPECT_TRUE(world_.Messages().empty());
}

// A FIFO where the lock file belongs: the start says in one box which file
// is in the way of TavrelUtility and ends with 1, before anything is
// logged, without the fatal box; the FIFO stays as it was.
TEST_F(UtilityLifecycle, ALockFileInTheWayIsNamedInOneBoxAndTheStartEndsWithStatusOne) {
  WriteSwitches("log\n");
  const std::string lock = fw::NamedLock("Tavrel3Utility").Path();
  ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
  app_->Event_Open();
  EXPECT_EQ(world_.Messages(),
            std::vector<std::string>{"TavrelUtility cannot start because \"" + lock +
                                     "\" is in the way. TavrelUtility keeps a file there to make sure that only one "
                                     "copy of it runs, and what is there now cannot serve. Please remove \"" +
                                     lock + "\", then start TavrelUtility again."});
  EXPECT_EQ(quits_, std::vector<int>{1});
  EXPECT_EQ(trace_, std::vector<std::string>{"lock file in the way"});
  EXPECT_FALSE(app_->fMutexEntered);
  app_.reset();
  EXPECT_FALSE(fw::FolderItem(LogPath()).Exists());
  struct stat st {};
  EXPECT_TRUE(lstat(lock.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
  unlink(lock.c_str());
}

TEST_F(UtilityLifecycle, ASecondCopySaysSoAndEndsWithStatusOneBeforeAnythingIsLogged) {
  WriteSwitches("log\n");
  ChildHolder other("Tavrel3Utility");
  ASSERT_TRUE(other.Holds());
  app_->Event_Open();
  EXPECT_EQ(world_.Messages(), std::vector<std::string>{"There is already a copy of TavrelUtility running on your "
                                                        "system.  Please do not launch a second copy."});
  EXPECT_EQ(quits_, std::vector<int>{1});
  EXPECT_EQ(trace_, std::vector<std::string>{"already running"});
  EXPECT_TRUE(app_->fStatusLog.empty());
  app_.reset();
  EXPECT_FALSE(fw::FolderItem(LogPath()).Exists());
  EXPECT_FALSE(ChildCanTake("Tavrel3Utility"));  // still the other copy's
}

TEST_F(UtilityLifecycle, TheSwitchFileSetsWholeLinesInAnyCaseAndSaysWhichAreOn) {
  struct Case {
    std::optional<std::string> file;
    bool log, debug, sound;
    const char* message;
  };
  const Case cases[] = {
      {"LOG\n", true, false, false, "LogFile "},
      {"log \n", false, false, false, nullptr},
      {" log", false, false, false, nullptr},
      {"Debug", false, true, false, "DEBUG_  "},
      {"sound\n", false, false, true, "PlaySounds "},
      {"sound\r\nLog\r\ndebug\r\n", true, true, true, "LogFile DEBUG_  PlaySounds "},
      {"", false, false, false, nullptr},
      {"log" + std::string(1100, ' '), false, false, false, nullptr},
      {std::nullopt, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    fw::FolderItem(Folder() + "/TavrelUtility.config").Delete();
    if (c.file) WriteSwitches(*c.file);
    world_.TakeMessages();
    app_->FlagsInit();
    const std::string label = c.file ? *c.file : "(no file)";
    EXPECT_EQ(G::gLogFile, c.log) << label;
    EXPECT_EQ(G::DEBUG_, c.debug) << label;
    EXPECT_EQ(G::gPlaySounds, c.sound) << label;
    const std::vector<std::string> messages = world_.TakeMessages();
    if (c.message) {
      EXPECT_EQ(messages, std::vector<std::string>{c.message}) << label;
    } else {
      EXPECT_TRUE(messages.empty()) << label;
    }
  }
}

TEST_F(UtilityLifecycle, TheLogOpensWithTheBannersAndClosesWithExitAndTheClosingBanner) {
  WriteSwitches("log\n");
  app_->Event_Open();
  // The start's one box: the switches that are on.
  EXPECT_EQ(world_.TakeMessages(), std::vector<std::string>{"LogFile "});
  const std::string stamp = std::string("[") + kTime + "] ";
  const std::string start = "\n" + stamp + "------- Starting session, " + kDate + ", " + kTime + " -------\n" +
                            stamp + "------- OSX version, build 6.5, created ";
  const std::string opened = ReadFile(LogPath());
  ASSERT_EQ(opened.substr(0, start.size()), start) << opened;
  const std::string entry = std::string(kDate) + " " + kTime + " - ";
  const std::string afterBanner = " -------\n\n" + stamp + ">>>> Starting application Open\n" + entry +
                                  "Application Launch\n" + Appeared(entry) + stamp +
                                  "<<<< Finished application Open\n\n" + entry +
                                  "\n" + entry + "\n";
  ASSERT_GE(opened.size(), afterBanner.size());
  EXPECT_EQ(opened.substr(opened.size() - afterBanner.size()), afterBanner) << opened;
  EXPECT_NE(opened.find(", modified "), std::string::npos);

  app_->DoQuit();
  EXPECT_EQ(quits_, std::vector<int>{0});
  EXPECT_TRUE(ChildCanTake("Tavrel3Utility"));
  app_->Event_Close();
  EXPECT_EQ(::Globals::gT3U_Prefs, nullptr);
  app_.reset();
  const std::string closing = std::string(kDate) + " " + kTime + " - Application Exit\n\n" + stamp +
                              "------- Ending session normally, " + kDate + ", " + kTime + " -------\n\n";
  const std::string all = ReadFile(LogPath());
  EXPECT_EQ(all, opened + closing);
}

TEST_F(UtilityLifecycle, AboutIsFramedInTheLogAndItsWindowStaysUpWhileTheCallReturns) {
  WriteSwitches("log\n");
  app_->Event_Open();
  world_.TakeMessages();  // "LogFile "
  const std::string before = ReadFile(LogPath());
  app_->DoAbout(false, false);
  const std::string stamp = std::string("[") + kTime + "] ";
  EXPECT_EQ(ReadFile(LogPath()), before + stamp + ">>>> In app.DoAbout\n" + stamp + "<<<< Exiting app.DoAbout\n\n");
  ASSERT_TRUE(app_->m_SplashScreen);
  EXPECT_TRUE(app_->m_SplashScreen->Visible());
  fw::testing::CloseAllWindows();
}

TEST_F(UtilityLifecycle, WithoutTheLogSwitchNoFileIsWrittenAndTheStatusLogStillGrows) {
  app_->Event_Open();
  app_->StatusLogAdd("Display appeared");
  app_->Event_Close();
  const std::string entry = std::string(kDate) + " " + kTime + " - ";
  EXPECT_EQ(app_->fStatusLog, entry + "Application Launch\n" + Appeared(entry) + entry + "\n" + entry + "\n" +
                                  entry + "Display appeared\n" + entry + "Application Exit\n");
  app_.reset();
  EXPECT_FALSE(fw::FolderItem(LogPath()).Exists());
}

TEST_F(UtilityLifecycle, DebugNoticesAreSpokenOnlyWithTheDebugSwitch) {
  G::BugSpeak("Load had to wait");
  EXPECT_TRUE(world_.Entries("speech").empty());
  G::DEBUG_ = true;
  G::BugSpeak("Load had to wait");
  const std::vector<fw::TranscriptEntry> spoken = world_.Entries("speech");
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].text, "Load had to wait");
  EXPECT_EQ(G::quoteChar(), "\"");
}

TEST_F(UtilityLifecycle, EmptyLinesAroundAnEntryOnlyFromOneToSeven) {
  G::gLogFile = true;
  struct Case {
    int64_t before, after;
    const char* text;
  };
  const Case cases[] = {{0, 0, "a\n"}, {1, 2, "\nb\n\n\n"}, {7, 0, "\n\n\n\n\n\n\nc\n"},
                        {8, 8, "d\n"}, {-1, -3, "e\n"}};
  for (const Case& c : cases) {
    fw::FolderItem(LogPath()).Delete();
    const std::string entry(1, c.text[std::string(c.text).find_first_not_of('\n')]);
    app_->LogWrite(entry, false, c.before, c.after);
    EXPECT_EQ(ReadFile(LogPath()), c.text) << c.before << " " << c.after;
  }
}

TEST_F(UtilityLifecycle, AnEntryWithControlCharactersStaysOneLine) {
  G::gLogFile = true;
  fw::FolderItem(LogPath()).Delete();
  app_->LogWrite(std::string("Display \"A\nforged\0\x1B[2J\"", 23), false, 0, 0);
  EXPECT_EQ(ReadFile(LogPath()), "Display \"A\\nforged\\x00\\x1B[2J\"\n");
}

TEST_F(UtilityLifecycle, ALogThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
  G::gLogFile = true;
  fw::FolderItem(LogPath()).CreateFolder();  // no file can be had there
  app_->LogWrite("one", true, 0, 0);
  app_->LogWrite("two", true, 0, 0);
  EXPECT_EQ(world_.TakeMessages(), std::vector<std::string>{"TavrelUtility - can't write to log file! (1)"});
  EXPECT_TRUE(quits_.empty());
}

// A log entry goes whole or not at all. A child process writes the log:
// with a file-size limit just past the old log (a full disk; SIGXFSZ
// ignored, so the write fails) the entry is not written, the box says so
// once and the next entry, once there is room, is a line of its own; killed
// while it writes entry after entry, the log holds whole entries only. A
// sound disk is the control. The child's exit status names the check that
// failed.
TEST_F(UtilityLifecycle, ALogEntryIsWrittenWholeOrNotAtAll) {
  enum class Fault { kNone, kFileSizeLimit, kKill };
  const std::string stamp = "[" + std::string(kTime) + "] ", old = stamp + "first entry\n";
  for (const Fault fault : {Fault::kNone, Fault::kFileSizeLimit, Fault::kKill}) {
    SCOPED_TRACE(static_cast<int>(fault));
    G::gLogFile = true;
    fw::WriteFileAtomically(LogPath(), old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (fault == Fault::kKill) {
        for (int i = 0;; ++i) app_->LogWrite("entry " + std::to_string(i) + std::string(200, '.'), false, 1, 0);
      }
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      if (fault == Fault::kFileSizeLimit) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        small.rlim_cur = old.size() + 10;  // room for part of the entry
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
        app_->LogWrite("a second entry", true, 1, 0);
        if (ReadFile(LogPath()) != old) _exit(11);
        if (world_.TakeMessages() != std::vector<std::string>{"TavrelUtility - can't write to log file! (2)"})
          _exit(12);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(13);
      }
      app_->LogWrite("a third entry", true, 0, 0);
      if (ReadFile(LogPath()) != old + stamp + "a third entry\n") _exit(14);
      if (!world_.TakeMessages().empty()) _exit(15);
      _exit(0);
    }
    if (fault == Fault::kKill) {
      // Killed once it has written a good many entries (within a bound).
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (ReadFile(LogPath()).size() < 5000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (fault == Fault::kKill) {
      const std::string log = ReadFile(LogPath());
      ASSERT_EQ(log.substr(0, old.size()), old);
      std::istringstream lines(log.substr(old.size()));
      int entries = 0;
      for (std::string blank, entry; std::getline(lines, blank);) {
        EXPECT_EQ(blank, "");
        ASSERT_TRUE(std::getline(lines, entry));
        EXPECT_EQ(entry, "entry " + std::to_string(entries++) + std::string(200, '.'));
      }
      EXPECT_EQ(log.back(), '\n');
      EXPECT_GT(entries, 0);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
  }
}

TEST_F(UtilityLifecycle, TheFatalBoxNamesTheKindNumberMessageCodeAndStackAndQuitsWithOne) {
  struct Case {
    int64_t module, place;
    const char* code;
  };
  for (const Case& c : {Case{1, 0, "[001:000]"}, Case{10, 3, "[010:003]"}, Case{14, 28, "[014:028]"},
                        Case{1, 280, "[001:280]"}, Case{1000, 1, "[1000:001]"}})
    EXPECT_EQ(UtilityApp::ErrorCode(c.module, c.place), c.code);

  app_->fAppName = "TavrelUtility";
  const fw::NilObjectException error("the display list is gone");
  const std::string text = app_->FatalText(&error, 1, 5);
  std::string head = UtilityStrings::kErrExceptionNumber();
  for (size_t at; (at = head.find("{appname}")) != std::string::npos;) head.replace(at, 9, "TavrelUtility");
  const std::string expected = head + "\nNilObjectException\nError = " + std::to_string(error.ErrorNumber()) +
                               "\nMessage = the display list is gone\n[001:005]\n\nStack\n";
  ASSERT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_NE(head.find("TavrelUtility will now quit"), std::string::npos);

  // An exception nothing caught: module 1, place 0; the run ends with 1 and
  // leaves no closing banner.
  G::gLogFile = true;
  app_->fMyModuleNumber = 1;
  const std::runtime_error other("odd");
  EXPECT_TRUE(app_->Event_UnhandledException(std::make_exception_ptr(other)));
  const std::vector<std::string> messages = world_.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("\nUnknownException\nError = 0\nMessage = odd\n[001:000]\n"), std::string::npos)
      << messages[0];
  EXPECT_EQ(quits_, std::vector<int>{1});
  app_.reset();
  EXPECT_FALSE(fw::FolderItem(LogPath()).Exists());
}

TEST_F(UtilityLifecycle, TheJobSemaphoreIsGivenBackOnEveryPath) {
  G::gSemaphore = std::make_unique<fw::Semaphore>();
  {
    utility::JobSlot slot = utility::JobSlot::TryTake();
    ASSERT_TRUE(slot.Taken());
    EXPECT_FALSE(utility::JobSlot::TryTake().Taken());  // one slot
  }
  EXPECT_FALSE(G::gSemaphore->Taken());
  try {
    utility::JobSlot slot = utility::JobSlot::TryTake();
    ASSERT_TRUE(slot.Taken());
    throw fw::NilObjectException("a job failed");
  } catch (const fw::NilObjectException& e) {
    app_->HandleExceptionByCode(&e, 1, 0, true);  // still reported
  }
  EXPECT_FALSE(G::gSemaphore->Taken());
  EXPECT_EQ(world_.TakeMessages().size(), 1u);
}

TEST_F(UtilityLifecycle, ABusyLockHeldElsewhereSkipsTheOperationAndKeepsRunning) {
  app_->Event_Open();
  app_->DoMutexClearBusy();  // nothing held: nothing happens
  ASSERT_TRUE(app_->DoMutexSetBusy());
  EXPECT_FALSE(ChildCanTake("Tavrel3Busy"));
  app_->DoMutexClearBusy();
  EXPECT_TRUE(ChildCanTake("Tavrel3Busy"));
  ASSERT_TRUE(app_->DoMutexSetBusy());  // taken again
  app_->DoMutexClearBusy();
  {
    ChildHolder main("Tavrel3Busy");
    ASSERT_TRUE(main.Holds());
    EXPECT_FALSE(app_->DoMutexSetBusy());
    EXPECT_FALSE(app_->fMutexBusyEntered);
    EXPECT_TRUE(quits_.empty());
    EXPECT_TRUE(world_.Messages().empty());
    EXPECT_NE(app_->fStatusLog.find(" - Colorimeter busy in another application: operation skipped\n"),
              std::string::npos);
    app_->DoMutexClearBusy();
    EXPECT_FALSE(ChildCanTake("Tavrel3Busy"));  // still the child's
  }
  // Taking our own lock a second time is the utility's own fault.
  ASSERT_TRUE(app_->DoMutexSetBusy());
  std::vector<std::string> alerts;
  AnswerAlert(alerts, false);
  EXPECT_FALSE(app_->DoMutexSetBusy());
  EXPECT_EQ(alerts, std::vector<std::string>{"Tried to re-lock a busy Tavrel! Utility will now quit."});
  EXPECT_EQ(quits_, std::vector<int>{1});
}

TEST_F(UtilityLifecycle, TheQuitConfirmationCancelledKeepsRunningAndOKReleasesTheLock) {
  app_->Event_Open();
  std::vector<std::string> alerts;
  AnswerAlert(alerts, true);
  app_->DoQuitCommand();
  EXPECT_TRUE(quits_.empty());
  EXPECT_FALSE(app_->fQuitting);
  EXPECT_FALSE(ChildCanTake("Tavrel3Utility"));
  AnswerAlert(alerts, false);
  app_->DoQuitCommand();
  EXPECT_EQ(quits_, std::vector<int>{0});
  EXPECT_TRUE(app_->fQuitting);
  EXPECT_TRUE(ChildCanTake("Tavrel3Utility"));
  app_->DoQuit();  // twice: released once, no harm
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], UtilityStrings::kQuitConfirm());
  EXPECT_EQ(alerts[1], UtilityStrings::kQuitConfirm());
}

TEST_F(UtilityLifecycle, AMissingFolderIsSaidWithItsNameInQuotesThenTheUtilityQuits) {
  G::gLogFile = true;
  app_->DoQuitIfMissingFolder(fw::FolderItem(Folder()), "Preferences");
  EXPECT_TRUE(quits_.empty());
  std::vector<std::string> alerts;
  AnswerAlert(alerts, false);
  app_->DoQuitIfMissingFolder(fw::FolderItem(Folder() + "/Gone"), "Gone");
  EXPECT_EQ(alerts,
            std::vector<std::string>{"Folder \"Gone\" is missing! Please reinstall the software and try again."});
  EXPECT_EQ(quits_, std::vector<int>{0});
  const std::string stamp = std::string("[") + kTime + "] ";
  EXPECT_EQ(ReadFile(LogPath()), stamp + "Alerting missing folder...\n" + stamp + "Done alerting, about to quit...\n");
}

// --- the notification helper ---------------------------------------------------

// A program folder of the test's own, holding the helper's executable (or
// not); the Application folder points there while the object lives.
class ProgramFolder {
 public:
  ProgramFolder(const std::string& path, bool withHelper)
      : resources_(fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path()),
        application_(fw::GetSpecialFolder(fw::SpecialFolder::Application).Path()),
        folder_(path) {
    folder_.CreateFolders();
    if (withHelper) fw::WriteFileAtomically(folder_.Child("TavrelEngage").Path(), "helper");
    fw::SetApplicationFolders(folder_.Path(), resources_);
  }
  ~ProgramFolder() { fw::SetApplicationFolders(application_, resources_); }
  fw::FolderItem Helper() const { return folder_.Child("TavrelEngage"); }
  std::string Folder() const { return folder_.Path(); }

 private:
  std::string resources_, application_;
  fw::FolderItem folder_;
};

TEST_F(UtilityLifecycle, TheHelperHoldingThisWorldsLockIsEndedThenStartedWithAnArgumentVector) {
  // Quotes, a dollar sign and blanks in the path: no shell ever reads it.
  const ProgramFolder programs(world_.Folder() + "/pro\"grams $HOME `x`", true);
  fw::ScriptedServices& services = world_.Services();
  // 102 is another world's helper (it holds no lock of this one); among the
  // holders the look-alike is passed over, and of two helpers only the
  // first is ended.
  services.processes = {{101, "TavrelEngageX", "TavrelEngageX"},
                        {102, "TavrelEngage", "TavrelEngage"},
                        {103, "TavrelEngage", "TavrelEngage"},
                        {104, "TavrelEngage", "TavrelEngage"}};
  services.lockHolders[fw::NamedLock("TavrelEngage").Path()] = {101, 103, 104};
  services.ClearTranscript();
  app_->DoLaunchTavrelEngage();
  std::vector<std::string> steps;
  for (const fw::TranscriptEntry& e : services.Transcript()) {
    if (e.kind != "end-process" && e.kind != "launch") continue;
    std::string step = e.kind + " " + e.text;
    for (const std::string& d : e.details) step += " [" + d + "]";
    steps.push_back(step);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"end-process 103",
                                             "launch " + programs.Helper().Path() + " [productLine=Tavrel%20X2]"}));
  ASSERT_EQ(services.processes.size(), 3u);
  EXPECT_EQ(services.processes[1].pid, 102);
  EXPECT_EQ(services.processes[2].pid, 104);
}

TEST_F(UtilityLifecycle, WithoutTheHelperNothingIsEndedOrStarted) {
  const ProgramFolder programs(world_.Folder() + "/programs", false);
  fw::ScriptedServices& services = world_.Services();
  services.processes = {{102, "TavrelEngage", "TavrelEngage"}};
  services.lockHolders[fw::NamedLock("TavrelEngage").Path()] = {102};
  services.ClearTranscript();
  app_->DoLaunchTavrelEngage();
  for (const fw::TranscriptEntry& e : services.Transcript()) {
    EXPECT_NE(e.kind, "end-process");
    EXPECT_NE(e.kind, "launch");
  }
  EXPECT_EQ(services.processes.size(), 1u);
}

// The real process list, lock holders, ends, waits and starts, with the
// lists narrowed to the test's own helpers, so that no other program of
// this user is touched, whatever the utility asks.
class OwnHelpersWorkspace : public fw::WorkspaceService {
 public:
  std::vector<int64_t> pids;
  // What the utility asked for: the pids it ended, the programs it started.
  std::vector<int64_t> ended;
  std::vector<std::string> launched;
  bool OpenAddress(const std::string& url) override { return real_->OpenAddress(url); }
  bool Reveal(const std::string& path) override { return real_->Reveal(path); }
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override {
    launched.push_back(program);
    return real_->Launch(program, arguments);
  }
  std::vector<fw::ProcessInfo> Processes() override { return Own(real_->Processes()); }
  std::vector<fw::ProcessInfo> LockHolders(const std::string& lockPath) override {
    return Own(real_->LockHolders(lockPath));
  }
  bool EndProcess(int64_t pid, const std::string& executable) override {
    ended.push_back(pid);
    return std::find(pids.begin(), pids.end(), pid) != pids.end() && real_->EndProcess(pid, executable);
  }
  bool WaitForExit(int64_t pid, int64_t ms) override { return real_->WaitForExit(pid, ms); }
  bool Notify(const std::string& title, const std::string& body) override { return real_->Notify(title, body); }
  uint64_t BeginKeepAwake(const std::string& reason) override { return real_->BeginKeepAwake(reason); }
  void EndKeepAwake(uint64_t id) override { real_->EndKeepAwake(id); }
  void DeclareUserActivity(const std::string& name) override { real_->DeclareUserActivity(name); }

 private:
  // Those of `all` that are the test's, in the order the test started them.
  std::vector<fw::ProcessInfo> Own(const std::vector<fw::ProcessInfo>& all) const {
    std::vector<fw::ProcessInfo> own;
    for (int64_t pid : pids)
      for (const fw::ProcessInfo& p : all)
        if (p.pid == pid) own.push_back(p);
    return own;
  }
  std::shared_ptr<fw::WorkspaceService> real_ = fw::detail::MakeRealWorkspaceService();
};

// Copies of the stand-in helper (tests/fake_helper.cpp) run as processes:
// "TavrelEngage" and a look-alike "TavrelEngageX" in a program folder whose
// path holds quotation marks, a dollar sign and back quotes.
// The configuration folder cannot be had: the utility's files go beside the
// program, and the user is told once, in words, where.
TEST_F(UtilityLifecycle, AnUnusableConfigurationFolderIsToldOnceNamingWhereTheFilesAre) {
  const ProgramFolder program(world_.Folder() + "/program", false);
  const fw::FolderItem company = fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Child("Morvaleen");
  ASSERT_TRUE(company.DeleteTree() || !company.Exists());
  company.Parent().CreateFolders();
  fw::WriteFileAtomically(company.Path(), "a file, not a folder");
  std::vector<std::string> told;
  fw::testing::QueueModalStep([&told](fw::Window& w) {
    auto& error = dynamic_cast<DisplayErrorDial&>(w);
    told.push_back(error.msg.Text());
    fw::testing::Click(error.PB_OK1);
  });
  app_->Event_Open();
  EXPECT_TRUE(quits_.empty());
  EXPECT_EQ(told, std::vector<std::string>{"The folder \"" + company.Path() +
                                     "\" could not be created or written, so your preferences, display records and "
                                     "results are kept in \"" + program.Folder() + "\"."});
  EXPECT_TRUE(fw::FolderItem(program.Folder() + "/Preferences.xml").Exists());
}

class HelperProcesses : public UtilityLifecycle {
 protected:
  void SetUp() override {
    UtilityLifecycle::SetUp();
    records_ = world_.Folder() + "/records";
    fw::FolderItem(records_).CreateFolders();
    setenv("TAVREL_FAKE_HELPER_RECORDS", records_.c_str(), 1);
    programs_.emplace(world_.Folder() + "/pro\"grams $HOME `x`", false);
    for (const char* name : {"TavrelEngage", "TavrelEngageX"})
      std::filesystem::copy_file(FAKE_HELPER, programs_->Folder() + "/" + name);
    workspace_ = std::make_shared<OwnHelpersWorkspace>();
    fw::SetWorkspaceService(workspace_);
    G::gLogFile = true;
  }
  void TearDown() override {
    fw::SetWorkspaceService(world_.ServicesPointer());
    for (pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    // The copy the utility started is no child of the test; one that did
    // not get the lock has ended by itself.
    for (const Record& r : Records("TavrelEngage"))
      if (std::find(started_.begin(), started_.end(), r.pid) == started_.end() && !r.lines.empty() &&
          r.lines.back() == "locked")
        kill(r.pid, SIGKILL);
    programs_.reset();
    unsetenv("TAVREL_FAKE_HELPER_RECORDS");
    UtilityLifecycle::TearDown();
  }
  // A copy started by the test, once it holds its lock (in the runtime
  // folder `runtime`, else the world's); its pid.
  pid_t Start(const std::string& name, const std::string& argument, const std::string& runtime = "") {
    const std::string path = programs_->Folder() + "/" + name;
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (runtime.empty() || !std::string(*e).starts_with("XDG_RUNTIME_DIR=")) env.push_back(*e);
    if (!runtime.empty()) env.push_back("XDG_RUNTIME_DIR=" + runtime);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    started_.push_back(pid);
    workspace_->pids.push_back(pid);
    EXPECT_TRUE(RecordSoon(name, [pid](const Record& r) { return r.pid == pid; }).has_value());
    return pid;
  }
  struct Record {
    pid_t pid = 0;
    std::vector<std::string> lines;  // the arguments, then "locked" or "another instance"
  };
  std::vector<Record> Records(const std::string& name) const {
    std::vector<Record> records;
    for (const auto& entry : std::filesystem::directory_iterator(records_)) {
      const std::string file = entry.path().filename();
      if (file.rfind(name + "-", 0) != 0 || file.size() < 4 || file.substr(file.size() - 4) != ".txt") continue;
      Record r;
      r.pid = std::stoi(file.substr(name.size() + 1));
      std::istringstream text(ReadFile(entry.path()));
      for (std::string line; std::getline(text, line);) r.lines.push_back(line);
      records.push_back(r);
    }
    return records;
  }
  // Waits (real time: other processes; at most 20 s) for a record that
  // `wanted` accepts.
  std::optional<Record> RecordSoon(const std::string& name, const std::function<bool(const Record&)>& wanted) const {
    for (int i = 0; i < 2000; ++i) {
      for (const Record& r : Records(name))
        if (wanted(r)) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  std::optional<Record> NewCopy(pid_t old) const {
    return RecordSoon("TavrelEngage", [this, old](const Record& r) {
      return r.pid != old && std::find(started_.begin(), started_.end(), r.pid) == started_.end();
    });
  }
  // Whether the test's child has ended; collected when it has.
  static bool Ended(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

  std::string records_;
  std::optional<ProgramFolder> programs_;
  std::shared_ptr<OwnHelpersWorkspace> workspace_;
  std::vector<pid_t> started_;
};

TEST_F(HelperProcesses, TheRunningHelperIsEndedAndGoneBeforeTheNewOneStartsWithItsProductLine) {
  const pid_t lookalike = Start("TavrelEngageX", "other");  // listed first: a name that only begins the same
  const pid_t old = Start("TavrelEngage", "old");
  ASSERT_GT(old, 0);
  app_->DoLaunchTavrelEngage();
  // The old copy was waited for: it has ended, and the new one got the lock.
  EXPECT_EQ(workspace_->ended, std::vector<int64_t>{old});
  EXPECT_TRUE(Ended(old));
  const std::optional<Record> fresh = NewCopy(old);
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(fresh->lines, (std::vector<std::string>{programs_->Helper().Path(), "productLine=Tavrel%20X2", "locked"}));
  EXPECT_FALSE(Ended(lookalike));
  EXPECT_FALSE(fw::FolderItem(LogPath()).Exists());  // nothing to say
}

TEST_F(HelperProcesses, AHelperThatWillNotEndIsWaitedForTwoSecondsThenTheNewOneStartsAndItIsLogged) {
  const pid_t old = Start("TavrelEngage", "stubborn");
  ASSERT_GT(old, 0);
  const auto before = std::chrono::steady_clock::now();
  app_->DoLaunchTavrelEngage();
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(UtilityApp::kHelperExitWaitMs));
  EXPECT_FALSE(Ended(old));
  const std::optional<Record> fresh = NewCopy(old);
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(fresh->lines.back(), "another instance");  // the old one still holds the lock
  EXPECT_NE(ReadFile(LogPath()).find("] TavrelEngage (process " + std::to_string(old) +
                                     ") had not ended; starting it anyway\n"),
            std::string::npos)
      << ReadFile(LogPath());
}

// Two worlds of this user side by side, as another session's or another
// test run's: each its own runtime folder, with a helper holding its lock
// there or not. The utility runs in the second.
class TwoWorlds : public HelperProcesses {
 protected:
  void SetUp() override {
    HelperProcesses::SetUp();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    runtime_ = runtime ? runtime : "";
    for (const std::string* folder : {&a_, &b_}) {
      fw::FolderItem(*folder).CreateFolders();
      chmod(folder->c_str(), 0700);  // a runtime folder is its user's alone
    }
  }
  void TearDown() override {
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    HelperProcesses::TearDown();
  }
  // The utility's start-up step, run in world B.
  void LaunchInB() {
    setenv("XDG_RUNTIME_DIR", b_.c_str(), 1);
    app_->DoLaunchTavrelEngage();
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  // The copy the utility started, once it has tried its lock: it must hold
  // B's.
  void ExpectTheNewCopyHoldsTheLockOfB(pid_t old) {
    const std::optional<Record> fresh = NewCopy(old);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->lines.back(), "locked");
    std::vector<int64_t> holders;
    for (const fw::ProcessInfo& p : fw::detail::MakeRealWorkspaceService()->LockHolders(b_ + "/TavrelEngage.lock"))
      holders.push_back(p.pid);
    EXPECT_EQ(holders, std::vector<int64_t>{fresh->pid});
  }

  std::string a_ = world_.Folder() + "/world-a", b_ = world_.Folder() + "/world-b";
  std::string runtime_;
};

TEST_F(TwoWorlds, OnlyTheHelperOfTheUtilitysOwnWorldIsEnded) {
  const pid_t inA = Start("TavrelEngage", "a", a_);  // found first by a walk through every process
  const pid_t inB = Start("TavrelEngage", "b", b_);
  ASSERT_GT(inA, 0);
  ASSERT_GT(inB, 0);
  LaunchInB();
  EXPECT_EQ(workspace_->ended, std::vector<int64_t>{inB});
  EXPECT_TRUE(Ended(inB));
  EXPECT_FALSE(Ended(inA));
  ExpectTheNewCopyHoldsTheLockOfB(inB);
}

TEST_F(TwoWorlds, WithNoHelperInItsOwnWorldNothingIsEndedAndTheHelperStarts) {
  const pid_t inA = Start("TavrelEngage", "a", a_);
  ASSERT_GT(inA, 0);
  LaunchInB();
  EXPECT_TRUE(workspace_->ended.empty());
  EXPECT_EQ(workspace_->launched, std::vector<std::string>{programs_->Helper().Path()});
  EXPECT_FALSE(Ended(inA));
  ExpectTheNewCopyHoldsTheLockOfB(0);
}

TEST_F(HelperProcesses, WithoutTheHelperProgramNothingIsEndedOrStarted) {
  const pid_t old = Start("TavrelEngage", "old");
  ASSERT_GT(old, 0);
  std::filesystem::remove(programs_->Helper().Path());
  app_->DoLaunchTavrelEngage();
  EXPECT_TRUE(workspace_->ended.empty());
  EXPECT_TRUE(workspace_->launched.empty());
  EXPECT_FALSE(Ended(old));
}

// The built helper, each copy started as the utility starts it (its program
// and argument vector) but as a child of the test, its output in a file, and
// the process list narrowed to those copies.
class ChildHelpersWorkspace : public OwnHelpersWorkspace {
 public:
  explicit ChildHelpersWorkspace(std::string folder) : folder_(std::move(folder)) {}
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override {
    launched.push_back(program);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = Out(children.size());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    children.push_back(pid);
    pids.push_back(pid);
    return true;
  }
  // What the n-th copy has written so far.
  std::string Output(size_t n) const { return ReadFile(Out(n)); }
  // Whether the n-th copy still runs; its exit status is kept once it has ended.
  bool Running(size_t n) {
    if (statuses.size() <= n) statuses.resize(n + 1, -1);
    if (statuses[n] != -1) return false;
    int status = 0;
    if (waitpid(children[n], &status, WNOHANG) != children[n]) return true;
    statuses[n] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  // Every copy still running ended as the session's end does, and waited for.
  void EndAll() {
    for (size_t n = 0; n < children.size(); ++n) {
      if (!Running(n)) continue;
      kill(children[n], SIGTERM);
      waitpid(children[n], nullptr, 0);
    }
  }
  std::vector<pid_t> children;
  std::vector<int> statuses;

 private:
  std::string Out(size_t n) const { return folder_ + "/helper-" + std::to_string(n) + ".txt"; }
  std::string folder_;
};

class EndingHelper : public UtilityLifecycle {
 protected:
  void SetUp() override {
    UtilityLifecycle::SetUp();
    programs_.emplace(world_.Folder() + "/programs", false);
    std::filesystem::create_symlink(HELPER_PROGRAM, programs_->Helper().Path());
    workspace_ = std::make_shared<ChildHelpersWorkspace>(world_.Folder());
    fw::SetWorkspaceService(workspace_);
    G::gLogFile = true;
  }
  void TearDown() override {
    fw::SetWorkspaceService(world_.ServicesPointer());
    std::filesystem::remove(Gate());
    workspace_->EndAll();
    programs_.reset();
    UtilityLifecycle::TearDown();
  }
  // The file that holds a helper at its exit while it is there.
  static std::string Gate() {
    const std::string lock = fw::NamedLock("TavrelEngage").Path();
    return lock.substr(0, lock.rfind('/') + 1) + "TavrelEngage-exit-gate";
  }
  // Waits (real time: other processes; at most 30 s) until `done` holds.
  static bool Soon(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  // Whether the n-th copy writes `line`: waited for while it runs.
  bool Printed(size_t n, const std::string& line) const {
    const auto found = [&] { return workspace_->Output(n).find(line + "\n") != std::string::npos; };
    Soon([&] { return found() || !workspace_->Running(n); });
    return found();
  }

  std::optional<ProgramFolder> programs_;
  std::shared_ptr<ChildHelpersWorkspace> workspace_;
};

// The utility starts its helper while the one it ended is still ending (held
// at its exit, its lock still held, for longer than the utility waits): the
// new copy waits for that end instead of ending itself, and exactly one
// helper runs after.
TEST_F(EndingHelper, AHelperStartedWhileTheOldOneEndsWaitsForItAndRuns) {
  ASSERT_TRUE(workspace_->Launch(programs_->Helper().Path(), {"productLine=Old"}));
  // Past its lock: the shipped settings name no service.
  ASSERT_TRUE(Printed(0, "Endpoints not set.")) << workspace_->Output(0);
  std::ofstream(Gate()) << "";
  app_->DoLaunchTavrelEngage();
  ASSERT_EQ(workspace_->children.size(), 2u);
  EXPECT_EQ(workspace_->ended, std::vector<int64_t>{workspace_->children[0]});
  EXPECT_TRUE(Printed(0, "Held at the exit")) << workspace_->Output(0);
  EXPECT_NE(ReadFile(LogPath()).find("] TavrelEngage (process " + std::to_string(workspace_->children[0]) +
                                     ") had not ended; starting it anyway\n"),
            std::string::npos)
      << ReadFile(LogPath());
  // The new copy has found the old one ending, before the old one ends.
  ASSERT_TRUE(Printed(1, "Waiting for the instance that is ending")) << workspace_->Output(1);
  std::filesystem::remove(Gate());
  ASSERT_TRUE(Soon([&] { return !workspace_->Running(0); }));
  EXPECT_EQ(workspace_->statuses[0], 0);
  EXPECT_TRUE(Printed(1, "Endpoints not set.")) << workspace_->Output(1);
  EXPECT_EQ(workspace_->Output(1).find("Another instance is running"), std::string::npos) << workspace_->Output(1);
  EXPECT_TRUE(workspace_->Running(1)) << workspace_->Output(1);
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere("TavrelEngage"));
}

// The run script starts a helper before the utility (scripts/helper.sh),
// and the utility, on a real desktop, ends it and starts its own. The
// script's start returns only once its helper holds its lock and running
// mark, so the utility, started at once after it, finds that helper
// running, ends it and waits for it: its own copy is the one that runs,
// never told that another instance runs.
TEST_F(EndingHelper, TheRunScriptsHelperRunsOnceItsStartReturnsAndTheUtilitysCopyTakesItsPlace) {
  const char* source = std::getenv("TAVREL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (size_t round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const std::string folder = world_.Folder() + "/script-" + std::to_string(round);
    std::filesystem::create_directories(folder);
    // The script's start, then its helper's pid; the script's end leaves
    // the helper running, as the script does while the utility runs.
    const std::string command = "cd \"$1\" && helper_locks=\"$4\" && . scripts/helper.sh && helper_start \"$2\" productLine=Script >\"$3/helper.txt\" && trap - EXIT && echo \"$program_pid\"";
    std::vector<std::string> args{"bash", "-c", command, "bash", source, programs_->Helper().Path(), folder,
                                  HELPER_LOCKS_TOOL};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string pidFile = folder + "/pid.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, pidFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t script = -1;
    ASSERT_EQ(posix_spawn(&script, "/bin/bash", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    ASSERT_EQ(waitpid(script, &status, 0), script);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const int64_t scriptHelper = std::stoll(ReadFile(pidFile));
    EXPECT_TRUE(fw::NamedLock::HeldElsewhere("TavrelEngage.running")) << "the script's start returned before its helper ran";
    workspace_->pids.push_back(scriptHelper);

    const size_t mine = workspace_->children.size();
    app_->DoLaunchTavrelEngage();
    ASSERT_EQ(workspace_->children.size(), mine + 1);
    EXPECT_EQ(workspace_->ended.back(), scriptHelper);
    EXPECT_TRUE(Printed(mine, "Endpoints not set.")) << workspace_->Output(mine);
    EXPECT_EQ(workspace_->Output(mine).find("Another instance is running"), std::string::npos)
        << workspace_->Output(mine);
    EXPECT_TRUE(workspace_->Running(mine)) << workspace_->Output(mine);
    EXPECT_TRUE(fw::detail::MakeRealWorkspaceService()->WaitForExit(scriptHelper, 0))
        << "the script's helper runs beside the utility's";
    workspace_->EndAll();
  }
}

// --- the built program -----------------------------------------------------------

// The program in a world of its own (the sandbox's folders), its pid.
class ProgramRun {
 public:
  explicit ProgramRun(const test_world::World& world) : folder_(world.Folder()) {}

  // With `testPacing` false it runs as scripts/run-utility runs it: sim time
  // is not driven by the test.
  // `extra`: variables added (or replacing the world's); `prefix`: a command
  // the program is run through.
  pid_t Start(bool testPacing = true, const std::vector<std::string>& extra = {},
              const std::vector<std::string>& prefix = {}) const {
    // The description the world took into use.
    const char* description = std::getenv("TAVREL_SIMULATION");
    std::vector<std::string> env = sim_testing::WorldEnvironment(folder_, description ? description : "");
    if (!testPacing)
      std::erase_if(env, [](const std::string& e) { return e.starts_with(std::string(sim::kPacingVariable) + "="); });
    env.push_back("TZ=UTC");
    for (const std::string& e : extra) {
      const std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&name](const std::string& kept) { return kept.starts_with(name); });
      env.push_back(e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = prefix;
    args.push_back(UTILITY_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errors = folder_ + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
  }

  // Its exit status; -1 when it had to be killed after a minute.
  static int Wait(pid_t pid) {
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

  std::string PrefsFolder() const { return folder_ + "/config/Morvaleen/TavrelUtility"; }
  std::string Errors() const { return ReadFile(folder_ + "/stderr.txt"); }

 private:
  std::string folder_;
};

// Waits (real time: another process) until the lock is held elsewhere.
bool HeldSoon(const std::string& name) {
  for (int i = 0; i < 400; ++i) {
    if (fw::NamedLock::HeldElsewhere(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The two virtual displays, the messages shown written to the transcript
// file beside the description.
std::string TranscribedDescription() {
  std::string text = sim_testing::DescriptionText("two-displays.json");
  text.insert(text.find('{') + 1, R"( "dialogs": { "transcript": "transcript.jsonl" },)");
  return text;
}

// XDG_RUNTIME_DIR unset and a fallback folder that is no private folder of
// ours: the utility names it in one box with its own name and what to do,
// not the unexpected-error box, and ends with 1.
TEST(TavrelUtilityProgram, AFallbackFolderThatIsNoPrivateFolderOfOursIsNamedInOneBoxAndTheStartEnds) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    if (row.serves) continue;
    test_world::World world({.description = TranscribedDescription(), .application = false});
    ProgramRun run(world);
    // Without XDG_RUNTIME_DIR the toolkit makes a runtime folder of its own
    // in TMPDIR: the world's.
    EXPECT_EQ(ProgramRun::Wait(run.Start(true, {"XDG_RUNTIME_DIR=", "TMPDIR=" + world.Folder()},
                                         test_world::PrivateTmp("F='" + fallback + "' && " + row.make))),
              1)
        << run.Errors();
    const std::string text = test_world::InJson(test_world::FallbackRefusal("TavrelUtility", fallback, row.why));
    const std::string transcript = ReadFile(world.Folder() + "/transcript.jsonl");
    EXPECT_EQ(transcript, R"x({"details":["buttons: OK","answer: OK (default)"],"kind":"message","text":")x" + text +
                              "\"}\n");
    EXPECT_EQ(run.Errors().find("nexpected"), std::string::npos) << run.Errors();
  }
}

// XDG_RUNTIME_DIR of each kind: a private folder of ours (or a link to one)
// is used, anything else is passed over for the fallback in one line on
// standard error. A FIFO at the lock file of the folder used ends the start
// at once, in the box that names the file.
TEST(TavrelUtilityProgram, ARuntimeFolderThatIsNotPrivateIsPassedOverInOneLine) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    test_world::World world({.description = TranscribedDescription(), .application = false});
    ProgramRun run(world);
    const std::string runtime = world.Folder() + "/xdg";
    ASSERT_EQ(std::system(("F='" + runtime + "' && " + row.make).c_str()), 0);
    if (row.serves) {
      ASSERT_EQ(mkfifo((runtime + "/Tavrel3Utility.lock").c_str(), 0600), 0);
    }
    const std::string used = row.serves ? runtime : fallback;
    // The toolkit passes such a folder over for one of its own in TMPDIR:
    // the world's.
    EXPECT_EQ(ProgramRun::Wait(run.Start(true, {"XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + world.Folder()},
                                         test_world::PrivateTmp("mkdir -m 0700 " + fallback + " && mkfifo " + fallback +
                                                                "/Tavrel3Utility.lock"))),
              1)
        << run.Errors();
    const std::string transcript = ReadFile(world.Folder() + "/transcript.jsonl");
    EXPECT_NE(transcript.find("TavrelUtility cannot start because \\\"" + used + "/Tavrel3Utility.lock\\\" is in the way"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(test_world::PassedOverLines(run.Errors()), test_world::PassedOverLinesFor(row, runtime, fallback));
  }
}

TEST(TavrelUtilityProgram, RunsHoldingItsLockAndTheSessionsEndClosesItWithStatusZero) {
  test_world::World world({.description = TranscribedDescription(), .application = false});
  ProgramRun run(world);
  fw::FolderItem(run.PrefsFolder()).CreateFolders();
  std::ofstream(run.PrefsFolder() + "/TavrelUtility.config") << "log\n";
  const pid_t pid = run.Start();
  ASSERT_GT(pid, 0);
  // A failed assertion leaves no copy running behind the test.
  struct Stopper {
    pid_t pid;
    ~Stopper() {
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } stopper{pid};
  ASSERT_TRUE(HeldSoon("Tavrel3Utility")) << run.Errors();
  // A second copy says so and ends with 1; the first keeps running.
  const pid_t second = run.Start();
  ASSERT_GT(second, 0);
  EXPECT_EQ(ProgramRun::Wait(second), 1);
  // Its message, shown once as a message box.
  const std::string transcript = ReadFile(world.Folder() + "/transcript.jsonl");
  std::vector<std::string> shown;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);)
    if (line.find("There is already a copy") != std::string::npos) shown.push_back(line);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       R"x({"details":["buttons: OK","answer: OK (default)"],"kind":"message","text":"There is )x"
                       R"x(already a copy of TavrelUtility running on your system.  Please do not launch a second )x"
                       R"x(copy."})x"}))
      << transcript;
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere("Tavrel3Utility"));
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "still running";

  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << run.Errors();
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere("Tavrel3Utility"));
  const std::string log = ReadFile(run.PrefsFolder() + "/TavrelUtility.log");
  EXPECT_NE(log.find(">>>> Starting application Open"), std::string::npos) << log;
  EXPECT_NE(log.find(" - Application Exit\n\n["), std::string::npos) << log;
  const std::string ending = " -------\n\n";
  ASSERT_GE(log.size(), ending.size());
  EXPECT_EQ(log.substr(log.size() - ending.size()), ending);
  EXPECT_NE(log.rfind("------- Ending session normally, "), std::string::npos);
  // Only one run was logged: the second copy wrote nothing.
  EXPECT_EQ(log.find("Starting session"), log.rfind("Starting session"));
}

// The processor time a process has used so far, in clock ticks.
long ProcessorTicks(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // past the program's name
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

size_t LineCount(const std::string& path) {
  std::istringstream text(ReadFile(path));
  size_t n = 0;
  for (std::string line; std::getline(text, line);) ++n;
  return n;
}

// The utility under the offscreen platform after its start-up: run as
// scripts/run-utility runs it (a description, no test driving sim time) it
// waits between its periodic jobs in real time, so over three seconds its
// jobs (among them the colorimeter's checks, each transfer a line of the
// description's USB trace) do not run back to back and it leaves the
// processor alone; under the tests' pacing its waits jump to their deadlines
// and sim time runs far ahead.
struct PacingCase {
  const char* name;
  bool testPacing;
  bool idles;
};

void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

class TavrelUtilityPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(TavrelUtilityPacing, SimTimeFollowsTheRunsPacing) {
  std::string text = sim_testing::DescriptionText("two-displays.json");
  text.insert(text.find('{') + 1,
              R"( "dialogs": { "transcript": "transcript.jsonl" }, "usb": { "trace": "usb-trace.txt" },)");
  test_world::World world({.description = text, .application = false});
  ProgramRun run(world);
  const pid_t pid = run.Start(GetParam().testPacing);
  ASSERT_GT(pid, 0);
  struct Stopper {
    pid_t pid;
    ~Stopper() {
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } stopper{pid};
  // The start-up ends with the notification helper's launch.
  const std::string transcript = world.Folder() + "/transcript.jsonl";
  const auto launched = [&] { return ReadFile(transcript).find(R"("kind":"launch")") != std::string::npos; };
  ASSERT_TRUE(sim_testing::WithinRealTime(60, launched)) << run.Errors() << ReadFile(transcript);

  const std::string trace = world.Folder() + "/usb-trace.txt";
  const size_t transfersBefore = LineCount(trace);
  if (GetParam().idles) {
    const long ticks = ProcessorTicks(pid);
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const double used = static_cast<double>(ProcessorTicks(pid) - ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    // Three seconds hold no job's period: a job that ran did so once at most.
    EXPECT_LE(LineCount(trace) - transfersBefore, 10u);
    EXPECT_LT(used, seconds / 10) << used << " s of the processor in " << seconds << " s";
  } else {
    // Hours of sim time: more than a hundred transfers, as fast as the
    // processor lets the program go. Twenty seconds hold at most seven job
    // periods, fewer than a hundred transfers at the real pace.
    size_t transfers = 0;
    EXPECT_TRUE(sim_testing::WithinRealTime(20, [&] {
      transfers = LineCount(trace) - transfersBefore;
      return transfers > 100;
    })) << transfers << " transfers";
  }
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "still running";
  kill(pid, SIGTERM);
  EXPECT_EQ(ProgramRun::Wait(pid), 0) << run.Errors();
}

INSTANTIATE_TEST_SUITE_P(Runs, TavrelUtilityPacing,
                         ::testing::Values(PacingCase{"AsScriptsRunUtilityRunsIt", false, true},
                                           PacingCase{"UnderTheTestsPacing", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
