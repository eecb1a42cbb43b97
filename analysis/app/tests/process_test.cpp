// The built program TavrelX2PXR as processes on one virtual display, in a
// world of their own (offscreen, fresh configuration and runtime folders,
// the message boxes answered by the description's transcript): one copy at a
// time under the lock "Tavrel3PXR", a second copy that touches no file, and
// the lock free again once the first has gone, killed or quit with Ctrl+Q on
// a private X server, also under a window manager (closed as one closes it);
// and the end of the session while the tone test, driven through the main
// window as a person drives it, has the display's calibration off.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string.h>
#include <thread>
#include <vector>

#include "fw/files.h"
#include "fw/thread.h"
#include "sim/sim.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "sim_testing/xvfb.h"
#include "test_world/private_tmp.h"

// Xlib last: it defines macros (None, Bool) that clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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
  // The world's environment for a program whose windows go to `server`; no
  // session bus (libdbus would look for one through the X server).
  std::vector<std::string> OnTheServer(const sim_testing::XvfbServer& server) const {
    std::vector<std::string> environment = environment_;
    std::erase_if(environment, [](const std::string& e) { return e.starts_with("QT_QPA_PLATFORM="); });
    environment.insert(environment.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.Display(),
                                           std::string("DBUS_SESSION_BUS_ADDRESS=") + sim_testing::kNoSessionBus});
    return environment;
  }
  std::string MainFolder() const { return folder_ + "/config/Morvaleen/Tavrel X2"; }
  void ShareAWorldWithACalibration(sim::DisplayState* calibrated);
  ::testing::AssertionResult StartTheToneTest(const sim_testing::XvfbServer& server, Display* dpy,
                                              sim_testing::RunningProgram& program);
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

// XDG_RUNTIME_DIR unset and a fallback folder that is no private folder of
// ours: the application names it in one box with its own name and what to
// do, not the unhandled-exception box, ends with 1 and writes no file.
TEST_F(AnalysisProcess, AFallbackFolderThatIsNoPrivateFolderOfOursIsNamedInOneBoxAndTheStartEnds) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    if (row.serves) continue;
    std::vector<std::string> environment = environment_;
    // Without XDG_RUNTIME_DIR the toolkit makes a runtime folder of its own
    // in TMPDIR: the world's.
    std::erase_if(environment,
                  [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR=") || e.starts_with("TMPDIR="); });
    environment.push_back("TMPDIR=" + folder_);
    std::vector<std::string> command = test_world::PrivateTmp("F='" + fallback + "' && " + row.make);
    command.push_back(TAVRELX2PXR_PROGRAM);
    std::remove((folder_ + "/transcript.jsonl").c_str());
    const sim_testing::ProgramResult run =
        sim_testing::RunProgram(command[0], std::vector<std::string>(command.begin() + 1, command.end()), environment, 60);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string text = test_world::InJson(test_world::FallbackRefusal("Tavrel X2 PXR", fallback, row.why));
    const std::string transcript = Text(folder_ + "/transcript.jsonl");
    EXPECT_EQ(std::count(transcript.begin(), transcript.end(), '\n'), 1) << transcript;
    EXPECT_NE(transcript.find("\"text\":\"" + text + "\""), std::string::npos) << transcript;
    EXPECT_FALSE(fw::FolderItem(MainFolder()).Exists()) << "no preference file, no records";
  }
}

// XDG_RUNTIME_DIR of each kind: a private folder of ours (or a link to one)
// is used, anything else is passed over for the fallback in one line on
// standard error. A FIFO at the lock file of the folder used ends the start
// at once, in the box that names the file.
TEST_F(AnalysisProcess, ARuntimeFolderThatIsNotPrivateIsPassedOverInOneLine) {
  if (!test_world::PrivateTmpWorks()) GTEST_SKIP() << "this machine gives no private /tmp (mount namespace) to a program";
  const std::string fallback = test_world::kPrivateTmpFallback;
  int n = 0;
  for (const test_world::FolderRow& row : test_world::FolderRowsToTry()) {
    SCOPED_TRACE(row.what);
    const std::string runtime = folder_ + "/xdg-" + std::to_string(++n);
    ASSERT_EQ(std::system(("F='" + runtime + "' && " + row.make).c_str()), 0);
    if (row.serves) {
      ASSERT_EQ(mkfifo((runtime + "/" + kLock + ".lock").c_str(), 0600), 0);
    }
    const std::string used = row.serves ? runtime : fallback;
    std::vector<std::string> environment = environment_;
    // The toolkit passes such a folder over for one of its own in TMPDIR:
    // the world's.
    std::erase_if(environment,
                  [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR=") || e.starts_with("TMPDIR="); });
    environment.insert(environment.end(), {"XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + folder_});
    std::vector<std::string> command = test_world::PrivateTmp("mkdir -m 0700 " + fallback + " && mkfifo " + fallback + "/" +
                                                              kLock + ".lock");
    command.push_back(TAVRELX2PXR_PROGRAM);
    std::remove((folder_ + "/transcript.jsonl").c_str());
    const sim_testing::ProgramResult run =
        sim_testing::RunProgram(command[0], std::vector<std::string>(command.begin() + 1, command.end()), environment, 60);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string transcript = Text(folder_ + "/transcript.jsonl");
    EXPECT_NE(transcript.find("Tavrel X2 PXR cannot start because \\\"" + used + "/" + kLock + ".lock\\\" is in the way"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(test_world::PassedOverLines(run.err), test_world::PassedOverLinesFor(row, runtime, fallback));
  }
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
    const std::vector<std::string> onTheServer = OnTheServer(server);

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
      sim_testing::PressControlAnd(server.Display(), "q");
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
// quits as Ctrl+Q does: the window closes, the status is 0 with nothing for
// the sanitizers to report, and the lock is free. One row a signal.
class AnalysisSessionEnd : public AnalysisProcess, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Signals, AnalysisSessionEnd, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

TEST_P(AnalysisSessionEnd, TheEndOfTheSessionQuitsAsCtrlQDoes) {
  sim_testing::XvfbServer server("1920x1080x24");
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  const std::vector<std::string> onTheServer = OnTheServer(server);
  sim_testing::RunningProgram program(TAVRELX2PXR_PROGRAM, {}, onTheServer);
  ASSERT_TRUE(program.Started());
  const bool shown = LockTakenWithin(60) && Within(60, [&] { return LargestWindow(server.Display()).has_value(); });
  if (!shown) program.Wait(0.2);
  ASSERT_TRUE(shown) << "the program takes the lock and shows its main window";
  const sim_testing::ProgramResult quit = program.End(60, GetParam());
  EXPECT_EQ(quit.status, 0) << quit.err;
  EXPECT_EQ(quit.err.find("Sanitizer"), std::string::npos) << quit.err;
  EXPECT_TRUE(sim_testing::ShownClientWindows(server.Display()).empty()) << "its windows are gone";
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the quit released the lock";
}

// One display whose native response (gamma 1.8) its calibration to 2.2
// corrects, the colorimeter on it.
constexpr const char* kDisplayToAnalyse = R"("displays": [
      { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
        "capacity": 256, "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" },
        "model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                   "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 1.8 } } } ],
      "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ])";

// A grey calibration's task list (engine-run's codes).
constexpr const char* kGreyList = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33";

// Whether a channel of a loaded table is the identity.
bool IsLinear(const std::vector<float>& channel) {
  if (channel.size() < 2) return false;
  for (size_t i = 0; i < channel.size(); ++i)
    if (std::abs(channel[i] - static_cast<float>(i) / static_cast<float>(channel.size() - 1)) > 1e-6f) return false;
  return true;
}

// This process and the programs share one virtual world, as a session's
// programs do (the tables they load are the ones this process reads), and
// a calibration saved for the display puts its profile's table on it.
void AnalysisProcess::ShareAWorldWithACalibration(sim::DisplayState* calibrated) {
  const std::string description = sandbox_.Put(
      "description.json", std::string("{ ") + kDisplayToAnalyse + R"(, "settings": ")" + folder_ +
                              R"(/settings.json", "dialogs": { "transcript": ")" + folder_ + R"(/transcript.jsonl" } })");
  sandbox_.ShareWorld();
  sandbox_.UseDescription(description);
  sim::Reset();  // this process joins the shared world now, before the programs
  sim::DisplayState joined;
  ASSERT_TRUE(sim::GetDisplayState(1, &joined) && sim::SharesWorld());
  environment_ = sim_testing::WorldEnvironment(folder_, description);
  const sim_testing::ProgramResult saved =
      sim_testing::RunProgram(ENGINE_RUN, {"--save", "Session", kGreyList}, environment_);
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_TRUE(sim::GetDisplayState(1, calibrated));
  ASSERT_FALSE(IsLinear(calibrated->red)) << saved.out;
}

// The colours of a rectangle of an X window (in the window's own pixels).
std::vector<unsigned long> Pixels(Display* dpy, unsigned long window, int x, int y, int width, int height) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(dpy, window, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row));
  XDestroyImage(image);
  return pixels;
}

// Something drawn there: more than one colour.
bool Drawn(const std::vector<unsigned long>& pixels) {
  return std::adjacent_find(pixels.begin(), pixels.end(), std::not_equal_to<>()) != pixels.end();
}

// The height of the main window's content (the control table's, below the
// menu bar the window has on this platform).
constexpr int kContentHeight = 677;

// A person's click with the first button at a point of the main window's
// content.
void Click(Display* dpy, const sim_testing::ClientWindow& window, int x, int y) {
  const int menuBar = window.height - kContentHeight;
  XTestFakeMotionEvent(dpy, -1, window.x + x, window.y + menuBar + y, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XFlush(dpy);
}

// The end of the session while the tone test measures the bare display (its
// calibration switched off, a linear table loaded) quits as Ctrl+Q does: the
// display gets its profile's table back and the status is 0.
// Waits until the program shows its main window with the keyboard focus,
// then ticks the test whose check box stands `boxTop` points down the
// first page, presses Begin Tests and waits until the test's own page shows:
// a person's clicks, each once the window shows the one before.
::testing::AssertionResult OpenTestPage(const std::string& display, Display* dpy, int boxTop,
                                        std::optional<sim_testing::ClientWindow>& window) {
  const auto within = [](const std::function<bool()>& ready) { return sim_testing::WithinRealTime(60, ready); };
  if (!within([] { return fw::NamedLock::HeldElsewhere(kLock); }) || !within([&] {
        return (window = LargestWindow(display)).has_value() && sim_testing::HasInputFocus(display, window->id);
      }))
    return ::testing::AssertionFailure() << "the program shows its main window and takes the focus";
  const int menuBar = window->height - kContentHeight;
  const auto title = [&] { return Pixels(dpy, window->id, 182, menuBar + 135, 752, 26); };
  const auto box = [&] { return Pixels(dpy, window->id, 200, menuBar + boxTop + 3, 26, 28); };
  std::vector<unsigned long> selection, unticked;
  if (!within([&] { return Drawn(selection = title()) && Drawn(unticked = box()); }))
    return ::testing::AssertionFailure() << "the first page is drawn";
  Click(dpy, *window, 213, boxTop + 17);
  if (!within([&] { return box() != unticked; })) return ::testing::AssertionFailure() << "the test is ticked";
  Click(dpy, *window, 302, 603);
  if (!within([&] {
        const std::vector<unsigned long> now = title();
        return Drawn(now) && now != selection;
      }))
    return ::testing::AssertionFailure() << "the test's page shows";
  return ::testing::AssertionSuccess();
}

constexpr int kToneBoxTop = 235, kContrastBoxTop = 305;

// Opens the tone test's page, answers its "No" (no gamma presets: one set
// of readings) and waits until the test measures the bare display, its
// calibration switched off. On a failure the program is given a moment to
// write its transcript, which the failure then shows.
::testing::AssertionResult AnalysisProcess::StartTheToneTest(const sim_testing::XvfbServer& server, Display* dpy,
                                                             sim_testing::RunningProgram& program) {
  std::optional<sim_testing::ClientWindow> window;
  if (::testing::AssertionResult page = OpenTestPage(server.Display(), dpy, kToneBoxTop, window); !page) {
    program.Wait(0.2);
    return page << "; " << Text(folder_ + "/transcript.jsonl");
  }
  Click(dpy, *window, 883, 591);
  sim::DisplayState measuring;
  if (!Within(60, [&] { return sim::GetDisplayState(1, &measuring) && IsLinear(measuring.red); })) {
    program.Wait(0.2);
    return ::testing::AssertionFailure() << "the tone test switches the calibration off; "
                                         << Text(folder_ + "/transcript.jsonl");
  }
  return ::testing::AssertionSuccess();
}

TEST_P(AnalysisSessionEnd, TheEndOfTheSessionDuringTheToneTestPutsTheProfilesTableBack) {
  sim_testing::XvfbServer server("1920x1080x24");
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  sim::DisplayState calibrated;
  ASSERT_NO_FATAL_FAILURE(ShareAWorldWithACalibration(&calibrated));

  const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
  Display* dpy = connection.get();
  ASSERT_NE(dpy, nullptr);
  sim_testing::RunningProgram program(TAVRELX2PXR_PROGRAM, {}, OnTheServer(server));
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(StartTheToneTest(server, dpy, program));

  const sim_testing::ProgramResult quit = program.End(60, GetParam());
  EXPECT_EQ(quit.status, 0) << quit.err;
  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(1, &after));
  EXPECT_EQ(after.red, calibrated.red) << "the profile's table is back";
  EXPECT_EQ(after.green, calibrated.green);
  EXPECT_EQ(after.blue, calibrated.blue);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the quit released the lock";
}

// The end of the session while the tone test measures, sim time passing
// with real time as for a person: the test's thread ends in its wait for
// the patch to settle, the quit's exit steps take the window away within
// 2 s, and the program ends with status 0, the profile's table back.
TEST_F(AnalysisProcess, TheEndOfTheSessionWhileATestMeasuresAsForAPersonQuitsWithinTwoSeconds) {
  sim_testing::XvfbServer server("1920x1080x24");
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  sim::DisplayState calibrated;
  ASSERT_NO_FATAL_FAILURE(ShareAWorldWithACalibration(&calibrated));

  const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
  Display* dpy = connection.get();
  ASSERT_NE(dpy, nullptr);
  std::vector<std::string> asForAPerson = OnTheServer(server);
  std::erase_if(asForAPerson, [](const std::string& e) { return e.starts_with(std::string(sim::kPacingVariable) + "="); });
  asForAPerson.push_back(std::string(sim::kPacingVariable) + "=real");
  sim_testing::RunningProgram program(TAVRELX2PXR_PROGRAM, {}, asForAPerson);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(StartTheToneTest(server, dpy, program));
  // A few readings on.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));

  // The windows are looked at beside the wait for the program's end.
  const auto signalled = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> gone;
  std::thread watcher([&] {
    if (Within(60, [&] { return sim_testing::ShownClientWindows(server.Display()).empty(); }))
      gone = std::chrono::steady_clock::now();
  });
  const sim_testing::ProgramResult quit = program.End(60, SIGTERM);
  watcher.join();
  ASSERT_TRUE(gone.has_value()) << "its windows are gone";
  EXPECT_LE(*gone - signalled, std::chrono::seconds(2)) << "the windows still showed 2 s after the signal";
  EXPECT_EQ(quit.status, 0) << quit.err;
  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(1, &after));
  EXPECT_EQ(after.red, calibrated.red) << "the profile's table is back";
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the quit released the lock";
}

// The end of the session while the contrast test's first prompt waits for
// the person: the prompt closes with the quit, and the test does not take
// that for an answer and go on to its brightness prompts.
TEST_F(AnalysisProcess, TheEndOfTheSessionAtATestsPromptQuits) {
  sim_testing::XvfbServer server("1920x1080x24");
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  const std::string description = sandbox_.Put(
      "description.json", std::string("{ ") + kDisplayToAnalyse + R"(, "settings": ")" + folder_ +
                              R"(/settings.json", "dialogs": { "transcript": ")" + folder_ + R"(/transcript.jsonl" } })");
  sandbox_.UseDescription(description);
  environment_ = sim_testing::WorldEnvironment(folder_, description);
  const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
  Display* dpy = connection.get();
  ASSERT_NE(dpy, nullptr);
  sim_testing::RunningProgram program(TAVRELX2PXR_PROGRAM, {}, OnTheServer(server));
  ASSERT_TRUE(program.Started());
  std::optional<sim_testing::ClientWindow> window;
  const ::testing::AssertionResult page = OpenTestPage(server.Display(), dpy, kContrastBoxTop, window);
  if (!page) program.Wait(0.2);
  ASSERT_TRUE(page) << Text(folder_ + "/transcript.jsonl");
  // Its Start Test: the prompt to place the colorimeter opens and waits.
  const size_t before = sim_testing::ShownClientWindows(server.Display()).size();
  Click(dpy, *window, 883, 591);
  const bool prompt = Within(60, [&] { return sim_testing::ShownClientWindows(server.Display()).size() > before; });
  if (!prompt) program.Wait(0.2);
  ASSERT_TRUE(prompt) << "the test's first prompt opens; " << Text(folder_ + "/transcript.jsonl");

  const sim_testing::ProgramResult quit = program.End(60, SIGTERM);
  EXPECT_EQ(quit.status, 0) << quit.err;
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the quit released the lock";
}

}  // namespace
