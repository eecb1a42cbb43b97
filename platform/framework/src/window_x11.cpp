// A shown window's transient-for hint, set on the X server itself: the
// toolkit writes WM_TRANSIENT_FOR only when it maps a window, so an owner
// given to a window already on the screen would otherwise stay unknown to
// the window manager (which keeps the window above the program's hidden
// leader window instead of above its owner).
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "ui_internal.h"

// After the toolkit's headers: Xlib's macros (None, Bool) break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fw::detail {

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
