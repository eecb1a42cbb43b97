// A private X server for the tests that need a real one (the X11 backends,
// the keyboard state): Xvfb on a display number it picks itself, ended with
// the object. Where Xvfb is not installed or does not start, the test skips:
//
//   sim_testing::XvfbServer x;
//   if (!x.Running()) GTEST_SKIP() << x.Problem();
//
// With WindowManager::Openbox a window manager (openbox) runs on it as on a
// user's desktop: it frames, places and closes the windows. The server counts
// as running once openbox has taken the screen.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace sim_testing {

enum class WindowManager { None, Openbox };

// The window manager of this run of the tests: openbox where
// TAVREL_TEST_WINDOW_MANAGER says "openbox" (the <module>_openbox. tests of
// tavrel_add_test's UNDER_WINDOW_MANAGER), none otherwise.
WindowManager WindowManagerOfTheRun();

class XvfbServer {
 public:
  // One screen of this size and depth, "WIDTHxHEIGHTxDEPTH", under the
  // window manager of the run unless told.
  explicit XvfbServer(const std::string& screen = "1280x800x24",
                      WindowManager manager = WindowManagerOfTheRun());
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return !display_.empty(); }
  // The display name for DISPLAY (":N"), empty when it is not running.
  const std::string& Display() const { return display_; }
  // Why it is not running, for the skip message.
  const std::string& Problem() const { return problem_; }
  bool HasWindowManager() const { return managerPid_ > 0; }

 private:
  void StartWindowManager();
  void Stop();

  pid_t pid_ = -1;
  pid_t managerPid_ = -1;
  std::string display_;
  std::string problem_;
  std::string folder_;                    // the home and folders of its user
  std::vector<std::string> environment_;  // the server's and the manager's
};

// What a window manager does on the title bar's close (or Alt+F4): sends the
// client window the WM_DELETE_WINDOW message. `window` is an X window id.
void CloseLikeAWindowManager(const std::string& display, unsigned long window);

// The client windows the X server shows (mapped, below a window manager's
// frames too), each with its title and place on the root window; not a
// window manager's frame that holds no client (its own, or one whose client
// has just gone).
struct ClientWindow {
  unsigned long id = 0;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
};
std::vector<ClientWindow> ShownClientWindows(const std::string& display);

// Where one X window lies on the root window, and whether it is shown
// (viewable); all zero when there is no such window.
struct ServerPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
};
ServerPlace PlaceOnServer(const std::string& display, unsigned long window);

// The frame that holds a client window (the window manager's, else the
// window itself): its place on the root window and its position in the
// root window's stacking, bottom to top (-1 when it is not there).
struct ServerFrame {
  int x = 0, y = 0, width = 0, height = 0;
  int stacking = -1;
};
ServerFrame FrameOnServer(const std::string& display, unsigned long window);

// A 32-bit property of a window (CARDINAL, ATOM, WINDOW...), empty when it
// has none; atoms by name for comparing with an ATOM list.
std::vector<long> WindowProperty32(const std::string& display, unsigned long window, const std::string& name);
long AtomOf(const std::string& display, const std::string& name);

// Whether the X input focus lies in `window` (on it or on a window inside
// it), so that keys pressed now reach it. A program sets the focus on its
// window a while after the window shows; keys pressed before then go to a
// window the program does not yet take for the active one.
bool HasInputFocus(const std::string& display, unsigned long window);

// What a person's Ctrl and another key pressed together make on the X
// server (the key by its X name, "q" for Ctrl+Q): they reach the window
// that has the input focus.
void PressControlAnd(const std::string& display, const char* key);

// What a person's press of the main mouse button at a point of the root
// window makes on the X server: the pointer moves there, the button goes
// down and comes up; the window under the point gets them.
void PressPointerAt(const std::string& display, int x, int y);

// A window put elsewhere than its program asked, as a window manager puts a
// window clear of a panel or of the screen's edge: its top-left corner to
// (x, y) on the root window (a window manager that runs makes the move).
void PlaceLikeAWindowManager(const std::string& display, unsigned long window, int x, int y);

// True once `ready` holds, within `seconds` of real time, looking every few
// milliseconds (for other processes, which no clock of the test drives).
bool WithinRealTime(double seconds, const std::function<bool()>& ready);

}  // namespace sim_testing
