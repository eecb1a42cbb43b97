// What the tests of the panel look at on the X server: where a window's
// frame and controls lie on the root window, and a person's click there.
#pragma once

#include <vector>

#include "fw/geometry.h"
#include "fw/ui_testing.h"
#include "fw/window.h"

// Xlib last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace server_look {

// The root's child that holds a client window (the window itself without a
// window manager).
inline ::Window TopLevelOf(Display* d, ::Window w) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  while (XQueryTree(d, w, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    w = parent;
  }
  return w;
}

// The frame the server shows a client window in.
inline fw::Rect FrameOf(unsigned long client) {
  fw::Rect f;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return f;
  XWindowAttributes a;
  if (XGetWindowAttributes(d, TopLevelOf(d, client), &a))
    f = fw::Rect{a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
  XCloseDisplay(d);
  return f;
}

// Where a point of a window's content lies on the root window.
inline fw::Rect OnRoot(const fw::Window& w, const fw::Rect& r) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return r;
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(d, fw::testing::XWindowId(w), DefaultRootWindow(d), r.left, r.top, &x, &y, &child);
  XCloseDisplay(d);
  return fw::Rect{x, y, r.width, r.height};
}

inline bool Meet(const fw::Rect& a, const fw::Rect& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// Where the window's shown controls and these parts of its content lie on
// the root window, and its title bar above its content (the frame's part
// above the window itself).
inline std::vector<fw::Rect> ControlsOnServer(const fw::Window& w, const std::vector<fw::Rect>& parts = {}) {
  std::vector<fw::Rect> out;
  for (int i = 0; i < w.ControlCount(); ++i) {
    const fw::Control* c = w.ControlAt(i);
    if (c && c->Visible()) out.push_back(OnRoot(w, fw::Rect{c->Left(), c->Top(), c->Width(), c->Height()}));
  }
  for (const fw::Rect& p : parts) out.push_back(OnRoot(w, p));
  const fw::Rect content = OnRoot(w, fw::Rect{0, 0, 0, 0});
  const fw::Rect frame = FrameOf(fw::testing::XWindowId(w));
  if (content.top > frame.top) out.push_back(fw::Rect{frame.left, frame.top, frame.width, content.top - frame.top});
  return out;
}

// Whether the panel's frame meets none of these rectangles of the root window.
inline bool ClearOf(unsigned long panelId, const std::vector<fw::Rect>& rects) {
  const fw::Rect panel = FrameOf(panelId);
  for (const fw::Rect& r : rects)
    if (Meet(panel, r)) return false;
  return true;
}

// A person's click at a point of the root window.
inline void ClickAt(int x, int y) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  XCloseDisplay(d);
}

}  // namespace server_look
