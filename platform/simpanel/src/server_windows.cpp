// fw's headers first: Xlib defines macros (None, Status) that clash with them.
#include "server_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace simpanel {
namespace {

Display* Connection() {
  static Display* display = [] {
    // The windows are on the X server only where the programs show them
    // there (not under Qt's offscreen platform).
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0) return static_cast<Display*>(nullptr);
    const char* name = std::getenv("DISPLAY");
    return name && *name ? XOpenDisplay(name) : nullptr;
  }();
  return display;
}

bool HasProperty(Display* d, Window w, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &type, &format, &items, &after,
                                      &data) == Success &&
                   type != 0;
  if (data) XFree(data);
  return has;
}

// The client window a top-level frame holds: the one with WM_STATE (the
// frame itself without a window manager), 0 for none.
Window ClientOf(Display* d, Window w, Atom wmState, int depth = 0) {
  if (HasProperty(d, w, wmState)) return w;
  if (depth >= 3) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = ClientOf(d, children[i], wmState, depth + 1);
  if (children) XFree(children);
  return found;
}

long Pid(Display* d, Window w) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                         &items, &after, &data) == Success &&
      data && items == 1 && format == 32)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

std::string Title(Display* d, Window w) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after, &data) == Success &&
      data && format == 8)
    title.assign(reinterpret_cast<char*>(data), items);
  if (data) XFree(data);
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) title = name;
    if (name) XFree(name);
  }
  return title;
}

// Whether the window's state holds `state` (an atom of _NET_WM_STATE).
bool HasState(Display* d, Window w, Atom state) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool has = false;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format, &items,
                         &after, &data) == Success &&
      data && type == XA_ATOM && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    has = std::find(atoms, atoms + items, state) != atoms + items;
  }
  if (data) XFree(data);
  return has;
}

// The control rectangles a program published on its window, moved onto
// the root window; false when it published none.
bool PublishedControls(Display* d, Window w, int x, int y, std::vector<fw::Rect>* out) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(d, w, XInternAtom(d, "_TAVREL_CONTROLS", False), 0, 4 * 1024, False,
                                        XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
                     type == XA_CARDINAL && format == 32;
  if (found && data) {
    // Xlib hands 32-bit items over as longs.
    const auto* v = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i + 3 < items; i += 4)
      out->push_back(fw::Rect{x + static_cast<int>(v[i]), y + static_cast<int>(v[i + 1]), static_cast<int>(v[i + 2]),
                              static_cast<int>(v[i + 3])});
  }
  if (data) XFree(data);
  return found;
}

}  // namespace

ServerView ReadServer(const std::string& ownTitle) {
  ServerView view;
  Display* d = Connection();
  if (!d) return view;
  view.connected = true;
  const Window root = DefaultRootWindow(d);
  view.root = fw::Rect{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};

  int count = 0;
  if (XRRMonitorInfo* monitors = XRRGetMonitors(d, root, True, &count)) {
    for (int i = 0; i < count; ++i) {
      const fw::Rect r{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
      if (monitors[i].primary) view.screens.insert(view.screens.begin(), r);
      else view.screens.push_back(r);
    }
    XRRFreeMonitors(monitors);
  }
  if (view.screens.empty()) view.screens.push_back(view.root);

  view.managed = HasProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False));
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  Window rootBack = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &rootBack, &parent, &children, &n)) return view;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable || a.override_redirect) continue;
    // The client inside a window manager's frame; without a window manager
    // a program's window is the top level itself. Others are the window
    // manager's own.
    Window client = ClientOf(d, children[i], wmState);
    if (!client && Pid(d, children[i]) > 0) client = children[i];
    if (!client) continue;
    const fw::Rect frame{a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
    if (Pid(d, client) == static_cast<long>(getpid()) && Title(d, client) == ownTitle) {
      view.ownShown = true;
      view.ownId = client;
      view.ownFrame = frame;
      view.ownAt = view.windows.size();
      continue;
    }
    ShownWindow shown;
    shown.id = client;
    shown.frame = frame;
    shown.client = frame;
    int x = 0, y = 0;
    Window child = 0;
    XWindowAttributes c;
    if (XTranslateCoordinates(d, client, root, 0, 0, &x, &y, &child) && XGetWindowAttributes(d, client, &c))
      shown.client = fw::Rect{x, y, c.width, c.height};
    shown.published = PublishedControls(d, client, shown.client.left, shown.client.top, &shown.controls);
    shown.modal = HasState(d, client, XInternAtom(d, "_NET_WM_STATE_MODAL", False));
    view.windows.push_back(std::move(shown));
  }
  if (children) XFree(children);
  return view;
}

void KeepAbove(const ServerView& view, unsigned long window) {
  Display* d = Connection();
  if (!d || !view.ownShown || !view.ownId) return;
  size_t at = view.windows.size();
  for (size_t i = 0; i < view.windows.size(); ++i)
    if (window && view.windows[i].id == window) at = i;
  // Told only when it changes: the window manager stacks the window anew
  // on each change.
  Window held = 0;
  const bool holds = XGetTransientForHint(d, view.ownId, &held) && held != 0;
  if (window && (!holds || held != window)) XSetTransientForHint(d, view.ownId, window);
  if (!window && holds) XDeleteProperty(d, view.ownId, XA_WM_TRANSIENT_FOR);
  // Raised when a window lies above it without a window manager, and with
  // one when it still lies below the patch (the manager stacks it anew when
  // the patch takes the keyboard).
  if (view.managed ? at < view.windows.size() && view.ownAt <= at : view.ownAt < view.windows.size())
    XRaiseWindow(d, view.ownId);
  XFlush(d);
}

}  // namespace simpanel
