// The private X server: Xvfb started with -displayfd, which writes the display
// number it chose (and a line break) once it accepts clients; openbox on it
// when asked, waited for until it names its check window on the root
// (_NET_SUPPORTING_WM_CHECK), the sign that it manages the screen.
#include "sim_testing/xvfb.h"

#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace sim_testing {

WindowManager WindowManagerOfTheRun() {
  const char* chosen = std::getenv("TAVREL_TEST_WINDOW_MANAGER");
  return chosen && std::string(chosen) == "openbox" ? WindowManager::Openbox : WindowManager::None;
}

}  // namespace sim_testing

// Xlib last: it defines macros (None, Bool) that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace sim_testing {

namespace {

constexpr double kWindowManagerStartSeconds = 30;

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int keepFd,
            int* error) {
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (keepFd >= 0) posix_spawn_file_actions_addclose(&actions, keepFd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  *error = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(),
                        environment.empty() ? environ : envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return *error == 0 ? pid : -1;
}

// Asks the process to end and waits for it, for a bounded time: one that
// has not ended 5 s after SIGTERM (a window manager caught in a request to a
// server that is going away) is killed, so that a test program's end never
// waits on it without end.
void EndProcess(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int look = 0; look < 500; ++look) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) return;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

// A connection to the X server for one look at its windows. Windows come and
// go while the test looks (a program closes one), so an X error on this
// connection (BadWindow, BadMatch) is only a failed call, checked where it
// is made; Xlib's own handler would end the whole test process, leaving the
// program under test running.
class Look {
 public:
  explicit Look(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
    if (dpy_) previous_ = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~Look() {
    if (!dpy_) return;
    XSync(dpy_, False);  // errors still on their way reach the quiet handler
    XSetErrorHandler(previous_);
    XCloseDisplay(dpy_);
  }
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;
  ::Display* get() const { return dpy_; }

 private:
  ::Display* dpy_;
  XErrorHandler previous_ = nullptr;
};

bool HasSupportingCheck(::Display* dpy) {
  const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool set = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format,
                                      &count, &after, &data) == Success &&
                   type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return set;
}

std::string TitleOf(::Display* dpy, ::Window w) {
  const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False), utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data && type == utf8)
    title.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) title = name;
    if (name) XFree(name);
  }
  return title;
}

bool HasWmState(::Display* dpy, ::Window w) {
  const Atom state = XInternAtom(dpy, "WM_STATE", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(dpy, w, state, 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                                      &data) == Success &&
                   type != 0;
  if (data) XFree(data);
  return has;
}

// The client window in a window manager's frame: the one with WM_STATE.
::Window ClientIn(::Display* dpy, ::Window w, int depth) {
  if (HasWmState(dpy, w)) return w;
  if (depth == 0) return 0;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  ::Window found = 0;
  if (XQueryTree(dpy, w, &root, &parent, &children, &count))
    for (unsigned int i = 0; i < count && !found; ++i) found = ClientIn(dpy, children[i], depth - 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

XvfbServer::XvfbServer(const std::string& screen, WindowManager manager) {
  // The server and its window manager keep what they write of a user's
  // (openbox its log in the cache folder) in a home of their own.
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-x-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    problem_ = "no folder for the X server's user: " + pattern;
    return;
  }
  folder_ = pattern;
  environment_ = WorldEnvironment(folder_, "");
  int fds[2];
  if (::pipe(fds) != 0) {
    problem_ = std::string("no pipe for Xvfb: ") + std::strerror(errno);
    return;
  }
  const std::string fd = std::to_string(fds[1]);
  // -noreset: what a client set on the root window (properties) outlives it.
  // -nolisten unix, -nolock: the server listens on its abstract socket alone
  // (which is what picks a display number no other server has) and writes
  // no socket or lock file into the system's /tmp, which belongs to other
  // programs; the X libraries look for the abstract socket first.
  int rc = 0;
  pid_ = Spawn({"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-nolisten", "unix", "-nolock", "-noreset", "-screen", "0",
                screen},
               environment_, fds[0], &rc);
  ::close(fds[1]);
  if (pid_ <= 0) {
    ::close(fds[0]);
    problem_ = rc == ENOENT ? "Xvfb is not installed (Debian package xvfb); this test needs a real X server"
                            : std::string("Xvfb could not be started: ") + std::strerror(rc);
    return;
  }
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    problem_ = "Xvfb started but named no display";
    return;
  }
  display_ = ":" + number;
  if (manager == WindowManager::Openbox) StartWindowManager();
}

void XvfbServer::StartWindowManager() {
  ::Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) {
    problem_ = "Xvfb on " + display_ + " accepts no client";
    Stop();
    return;
  }
  XSelectInput(dpy, DefaultRootWindow(dpy), PropertyChangeMask);
  XSync(dpy, False);
  std::vector<std::string> env;
  for (const std::string& e : environment_)
    if (!e.starts_with("DISPLAY=")) env.push_back(e);
  env.push_back("DISPLAY=" + display_);
  int rc = 0;
  // Its own configuration only: no user's rc.xml or autostart reaches the test.
  managerPid_ = Spawn({"openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"}, env, -1, &rc);
  if (managerPid_ <= 0) {
    XCloseDisplay(dpy);
    problem_ = rc == ENOENT ? "openbox is not installed (Debian package openbox); this test needs a window manager"
                            : std::string("openbox could not be started: ") + std::strerror(rc);
    Stop();
    return;
  }
  // Each event (a property change on the root or the probe) wakes the
  // waits; bounded as a whole.
  using Clock = std::chrono::steady_clock;
  auto after = [](double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  };
  const Clock::time_point end = after(kWindowManagerStartSeconds);
  auto waitUntil = [&](const std::function<bool()>& done, double seconds) {
    const Clock::time_point until = std::min(end, after(seconds));
    bool held = done();
    while (!held && Clock::now() < until) {
      int status = 0;
      if (::waitpid(managerPid_, &status, WNOHANG) == managerPid_) {
        managerPid_ = -1;
        return false;
      }
      if (!XPending(dpy)) {
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&p, 1, 100);
      }
      while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
      }
      held = done();
    }
    return held;
  };
  bool taken = waitUntil([&] { return HasSupportingCheck(dpy); }, kWindowManagerStartSeconds);
  // openbox names its check window while it still sets itself up; a window
  // mapped then may never be managed. It manages windows once a probe of
  // ours is framed (carries WM_STATE); the probe asks again as long as it
  // is not.
  bool manages = false;
  int asks = 0;
  if (taken) {
    const ::Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, probe, PropertyChangeMask | StructureNotifyMask);
    while (!manages && managerPid_ > 0 && Clock::now() < end) {
      ++asks;
      XMapWindow(dpy, probe);
      XFlush(dpy);
      manages = waitUntil([&] { return HasWmState(dpy, probe); }, 1);
    }
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
  }
  XCloseDisplay(dpy);
  if (!taken || !manages) {
    problem_ = !taken ? "openbox did not take the screen of " + display_
                      : "openbox took the screen of " + display_ + " but manages no window";
    Stop();
  }
}

void XvfbServer::Stop() {
  EndProcess(managerPid_);
  managerPid_ = -1;
  EndProcess(pid_);
  pid_ = -1;
  display_.clear();
  if (!folder_.empty()) RemoveTree(folder_);
  folder_.clear();
}

XvfbServer::~XvfbServer() { Stop(); }


void CloseLikeAWindowManager(const std::string& display, unsigned long window) {
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, window, False, NoEventMask, &e);
}

std::vector<ClientWindow> ShownClientWindows(const std::string& display) {
  std::vector<ClientWindow> shown;
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return shown;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // Under a window manager every client window is in one of its frames
  // and carries WM_STATE; a shown frame that holds none is the manager's
  // own, as is one whose client has just gone (the manager unmaps it a
  // moment later, on a busy machine well after the program has ended).
  const bool managed = HasSupportingCheck(dpy);
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes top;
      if (!XGetWindowAttributes(dpy, children[i], &top) || top.map_state != IsViewable) continue;
      ::Window client = ClientIn(dpy, children[i], 2);
      // Without a window manager a top-level window carries no WM_STATE.
      if (!client && !top.override_redirect && !managed) client = children[i];
      XWindowAttributes a;
      if (!client || !XGetWindowAttributes(dpy, client, &a) || a.map_state != IsViewable) continue;
      ClientWindow w;
      w.id = client;
      w.title = TitleOf(dpy, client);
      ::Window child = 0;
      XTranslateCoordinates(dpy, client, DefaultRootWindow(dpy), 0, 0, &w.x, &w.y, &child);
      w.width = a.width;
      w.height = a.height;
      shown.push_back(w);
    }
  }
  if (children) XFree(children);
  return shown;
}

ServerPlace PlaceOnServer(const std::string& display, unsigned long window) {
  ServerPlace place;
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return place;
  XWindowAttributes a;
  if (XGetWindowAttributes(dpy, window, &a)) {
    ::Window child = 0;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &place.x, &place.y, &child);
    place.width = a.width;
    place.height = a.height;
    place.viewable = a.map_state == IsViewable;
  }
  return place;
}

ServerFrame FrameOnServer(const std::string& display, unsigned long window) {
  ServerFrame frame;
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return frame;
  ::Window w = window, root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  while (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    children = nullptr;
    if (parent == root || parent == 0) break;
    w = parent;
  }
  XWindowAttributes a;
  if (XGetWindowAttributes(dpy, w, &a)) {
    frame.x = a.x;
    frame.y = a.y;
    frame.width = a.width + 2 * a.border_width;
    frame.height = a.height + 2 * a.border_width;
  }
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i)
      if (children[i] == w) frame.stacking = static_cast<int>(i);
    if (children) XFree(children);
  }
  return frame;
}

std::vector<long> WindowProperty32(const std::string& display, unsigned long window, const std::string& name) {
  std::vector<long> out;
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return out;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, window, XInternAtom(dpy, name.c_str(), False), 0, 4096, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* v = reinterpret_cast<const long*>(data);
    out.assign(v, v + count);
  }
  if (data) XFree(data);
  return out;
}

long AtomOf(const std::string& display, const std::string& name) {
  Look look(display);
  ::Display* dpy = look.get();
  return dpy ? static_cast<long>(XInternAtom(dpy, name.c_str(), False)) : 0;
}

bool HasInputFocus(const std::string& display, unsigned long window) {
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return false;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy, &focus, &revert);
  bool inside = false;
  // None and PointerRoot are no window; otherwise walk up to the root.
  while (focus != None && focus != PointerRoot && !inside) {
    inside = focus == window;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, focus, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    focus = parent == root ? None : parent;
  }
  return inside;
}

void PressControlAnd(const std::string& display, const char* key) {
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return;
  const KeyCode control = XKeysymToKeycode(dpy, XK_Control_L), other = XKeysymToKeycode(dpy, XStringToKeysym(key));
  XTestFakeKeyEvent(dpy, control, True, CurrentTime);
  XTestFakeKeyEvent(dpy, other, True, CurrentTime);
  XTestFakeKeyEvent(dpy, other, False, CurrentTime);
  XTestFakeKeyEvent(dpy, control, False, CurrentTime);
  XSync(dpy, False);
}

void PressPointerAt(const std::string& display, int x, int y) {
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return;
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
}

void PlaceLikeAWindowManager(const std::string& display, unsigned long window, int x, int y) {
  Look look(display);
  ::Display* dpy = look.get();
  if (!dpy) return;
  XMoveWindow(dpy, window, x, y);
  XSync(dpy, False);
}

bool WithinRealTime(double seconds, const std::function<bool()>& ready) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

}  // namespace sim_testing
