// The built program TavrelX2PXR as processes on one virtual display, in a
// world of their own (offscreen, fresh configuration and runtime folders,
// the message boxes answered by the description's transcript): one copy at a
// time under the lock "Tavrel3PXR", a second copy that touches no file, and
// the lock free again once the first has gone, killed or quit with Ctrl+Q on
// a private X server, also under a window manager (closed as one closes it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "fw/files.h"
#include "fw/thread.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "sim_testing/xvfb.h"

// Xlib last: it defines macros (None, Bool) that clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr const char* kLock = "Tavrel3PXR";

class AnalysisProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = sandbox_.Folder();
    sandbox_.Put("settings.json", R"({"updateServer": "", "reportService": ""})");
    sandbox_.Put("description.json",
                 std::string(R"({ "displays": [ { "id": 1, "connector": "SIM-1", "main": true,
                      "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
                      "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } } ],
                    "settings": ")") +
                     folder_ + R"(/settings.json", "dialogs": { "transcript": ")" + folder_ +
                     R"(/transcript.jsonl" } })");
    environment_ = sim_testing::WorldEnvironment(folder_, folder_ + "/description.json");
    // This process looks at the programs' locks in their runtime folder.
    for (const std::string& e : environment_)
      if (e.starts_with("XDG_RUNTIME_DIR=")) setenv("XDG_RUNTIME_DIR", e.substr(16).c_str(), 1);
  }
  // True once `ready` holds, within `seconds` of real time (the programs are
  // other processes: no clock of this one drives them).
  template <typename Ready>
  static bool Within(double seconds, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  static bool LockTakenWithin(double seconds) {
    return Within(seconds, [] { return fw::NamedLock::HeldElsewhere(kLock); });
  }
  std::string MainFolder() const { return folder_ + "/config/Morvaleen/Tavrel X2"; }
  static std::string Text(const std::string& path) { return fw::ReadFile(path).value_or("<none>"); }

  sim_testing::Sandbox sandbox_;
  std::string folder_;
  std::vector<std::string> environment_;
};

TEST_F(AnalysisProcess, OneCopyAtATime) {
  sim_testing::RunningProgram first(TAVRELX2PXR_PROGRAM, {}, environment_);
  ASSERT_TRUE(first.Started());
  // The record's own file, not the temporary its atomic write renames.
  const auto records = [this] {
    std::vector<fw::FolderItem> files;
    for (const fw::FolderItem& f : fw::FolderItem(MainFolder() + "/DisplayInformation").Children())
      if (!f.Name().empty() && f.Name()[0] != '.') files.push_back(f);
    return files;
  };
  const bool started = LockTakenWithin(60) && Within(60, [&records] { return records().size() == 1; });
  if (!started) first.Wait(0.2);
  ASSERT_TRUE(started) << "the first copy takes the lock and writes its record";
  const std::string prefs = Text(MainFolder() + "/Preferences.xml");
  const std::string recordPath = records()[0].Path();
  const std::string record = Text(recordPath);

  const sim_testing::ProgramResult second = sim_testing::RunProgram(TAVRELX2PXR_PROGRAM, {}, environment_, 60);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(Text(folder_ + "/transcript.jsonl").find("The application is already running in another window"),
            std::string::npos);
  EXPECT_EQ(Text(MainFolder() + "/Preferences.xml"), prefs) << "the second copy touches no file";
  EXPECT_EQ(Text(recordPath), record);
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere(kLock)) << "the first copy keeps the lock";

  // A killed first copy leaves the lock free: a third start takes it.
  first.Wait(0.2);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock));
  sim_testing::RunningProgram third(TAVRELX2PXR_PROGRAM, {}, environment_);
  EXPECT_TRUE(LockTakenWithin(60));
  third.Wait(0.2);
}

// The largest client window the X server shows, if any (below a window
// manager's frame too).
std::optional<sim_testing::ClientWindow> LargestWindow(const std::string& display) {
  std::optional<sim_testing::ClientWindow> largest;
  for (const sim_testing::ClientWindow& w : sim_testing::ShownClientWindows(display))
    if (!largest || w.width * w.height > largest->width * largest->height) largest = w;
  return largest;
}

enum class Quit { CtrlQ, WindowManagersClose };

// Quit with Ctrl+Q, or the main window closed as a window manager closes
// it (the title bar's close, Alt+F4): the program ends and frees its lock.
TEST_F(AnalysisProcess, QuitWithCtrlQOrAWindowManagersCloseTheLockIsFreeForTheNextStartAtOnce) {
  for (const Quit how : {Quit::CtrlQ, Quit::WindowManagersClose}) {
    SCOPED_TRACE(how == Quit::CtrlQ ? "Ctrl+Q" : "window manager's close");
    sim_testing::XvfbServer server("1920x1080x24");
    if (!server.Running()) GTEST_SKIP() << server.Problem();
    Display* dpy = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(dpy, nullptr);
    std::vector<std::string> onTheServer = environment_;
    std::erase_if(onTheServer, [](const std::string& e) { return e.starts_with("QT_QPA_PLATFORM="); });
    onTheServer.insert(onTheServer.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.Display(),
                                           "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tavrel-no-session-bus"});

    sim_testing::RunningProgram first(TAVRELX2PXR_PROGRAM, {}, onTheServer);
    ASSERT_TRUE(first.Started());
    std::optional<sim_testing::ClientWindow> window;
    const bool shown =
        LockTakenWithin(60) && Within(60, [&] { return (window = LargestWindow(server.Display())).has_value(); });
    if (!shown) first.Wait(0.2);
    ASSERT_TRUE(shown) << "the first copy takes the lock and shows its main window";
    EXPECT_EQ(window->x, (1920 - window->width) / 2) << "centred on the display";

    if (how == Quit::CtrlQ) {
      // The person presses Ctrl+Q over the main window once it is the
      // active one (on a busy machine the program takes the focus a while
      // after its window shows).
      ASSERT_TRUE(sim_testing::WithinRealTime(60, [&] { return sim_testing::HasInputFocus(server.Display(), window->id); }))
          << "the main window takes the keyboard focus";
      XTestFakeMotionEvent(dpy, -1, window->x + window->width / 2, window->y + window->height / 2, CurrentTime);
      XSync(dpy, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const KeyCode control = XKeysymToKeycode(dpy, XK_Control_L), q = XKeysymToKeycode(dpy, XK_q);
      XTestFakeKeyEvent(dpy, control, True, CurrentTime);
      XTestFakeKeyEvent(dpy, q, True, CurrentTime);
      XTestFakeKeyEvent(dpy, q, False, CurrentTime);
      XTestFakeKeyEvent(dpy, control, False, CurrentTime);
      XFlush(dpy);
    } else {
      sim_testing::CloseLikeAWindowManager(server.Display(), window->id);
    }
    const sim_testing::ProgramResult quit = first.Wait(60);
    EXPECT_EQ(quit.status, 0) << quit.err;
    EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the quit released the lock";
    XCloseDisplay(dpy);

    // A third start takes the lock at once and is no second copy.
    sim_testing::RunningProgram third(TAVRELX2PXR_PROGRAM, {}, environment_);
    EXPECT_TRUE(LockTakenWithin(60));
    third.Wait(0.2);
    EXPECT_EQ(Text(folder_ + "/transcript.jsonl").find("The application is already running in another window"),
              std::string::npos);
  }
}

// The end of the session (or of the terminal) while the main window shows
// quits as Ctrl+Q does: status 0 and the lock free.
TEST_F(AnalysisProcess, TheEndOfTheSessionQuitsAsCtrlQDoes) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    sim_testing::XvfbServer server("1920x1080x24");
    if (!server.Running()) GTEST_SKIP() << server.Problem();
    std::vector<std::string> onTheServer = environment_;
    std::erase_if(onTheServer, [](const std::string& e) { return e.starts_with("QT_QPA_PLATFORM="); });
    onTheServer.insert(onTheServer.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.Display(),
                                           "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tavrel-no-session-bus"});
    sim_testing::RunningProgram program(TAVRELX2PXR_PROGRAM, {}, onTheServer);
    ASSERT_TRUE(program.Started());
    const bool shown =
        LockTakenWithin(60) && Within(60, [&] { return LargestWindow(server.Display()).has_value(); });
    if (!shown) program.Wait(0.2);
    ASSERT_TRUE(shown) << "the program takes the lock and shows its main window";
    const sim_testing::ProgramResult quit = program.End(60, signal);
    EXPECT_EQ(quit.status, 0) << quit.err;
    EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the quit released the lock";
  }
}

}  // namespace
