// What the X desktop is told of a window beyond Qt's own hints: a passing
// notice is the desktop's notification window and stays out of its task
// list and pager (EWMH _NET_WM_WINDOW_TYPE and _NET_WM_STATE); and a shown
// window's transient-for hint is set on the X server itself, since the
// toolkit writes WM_TRANSIENT_FOR only when it maps a window, so an owner
// given to a window already on the screen would otherwise stay unknown to
// the window manager (which keeps the window above the program's hidden
// leader window instead of above its owner).

// Qt's headers first: Xlib defines macros (None, Bool) that clash with them.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "ui_internal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace fw::detail {

void MarkAsNotification(QWidget* top) {
  if (!top) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* dpy = x11 ? x11->display() : nullptr;
  if (!dpy) return;  // no X server (offscreen, another platform)
  const ::Window id = static_cast<::Window>(top->winId());
  auto atom = [dpy](const char* name) { return XInternAtom(dpy, name, False); };
  const Atom type = atom("_NET_WM_WINDOW_TYPE_NOTIFICATION");
  XChangeProperty(dpy, id, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  // Set on the window before it is mapped, where the window manager reads
  // it; Qt adds its own states to those it finds there.
  const Atom stateName = atom("_NET_WM_STATE");
  std::vector<Atom> states;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, id, stateName, 0, 1024, False, XA_ATOM, &actual, &format, &count, &after, &data) ==
          Success &&
      data) {
    if (actual == XA_ATOM && format == 32) {
      const auto* held = reinterpret_cast<const Atom*>(data);
      states.assign(held, held + count);
    }
    XFree(data);
  }
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const Atom a = atom(name);
    bool held = false;
    for (Atom s : states) held = held || s == a;
    if (!held) states.push_back(a);
  }
  XChangeProperty(dpy, id, stateName, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
  XFlush(dpy);
}

void SetShownTransientParent(QWindow& window, QWindow* parent) {
  if (QGuiApplication::platformName() != "xcb") return;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  auto* dpy = native ? static_cast<Display*>(native->nativeResourceForIntegration("display")) : nullptr;
  if (!dpy) return;
  const ::Window id = static_cast<::Window>(window.winId());
  if (parent) XSetTransientForHint(dpy, id, static_cast<::Window>(parent->winId()));
  else XDeleteProperty(dpy, id, XA_WM_TRANSIENT_FOR);
  XFlush(dpy);
}

}  // namespace fw::detail
