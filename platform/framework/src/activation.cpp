// The activation of windows where no window manager decides it: under the
// offscreen platform (and any virtual desktop) Qt keeps a hidden window as
// its focus window, so showing it again would not activate it and nothing
// else would; the window hands the activation back when it is hidden.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include "fw/window.h"
#include "services_internal.h"
#include "ui_internal.h"

namespace fw::detail {

void ReleaseActivation(Window& window) {
  auto* top = static_cast<QWidget*>(window.native());
  if (!top || !VirtualDesktop()) return;
  QWindow* handle = top->windowHandle();
  if (!handle || QGuiApplication::focusWindow() != handle) return;
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      nullptr, Qt::ActiveWindowFocusReason);
}

void RestoreActivation(QWindow* previous) {
  if (!VirtualDesktop()) return;
  // The offscreen platform activates every window it shows; the window
  // system's queue holds that activation until it is flushed.
  QWindowSystemInterface::flushWindowSystemEvents();
  if (QGuiApplication::focusWindow() == previous) return;
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      previous, Qt::ActiveWindowFocusReason);
}

bool AnotherProgramHasTheKeyboard() {
  if (!RealDisplayServer()) return false;
  if (QGuiApplication::platformName() == "xcb") {
    // The server's focus: Qt notes the focus leaving its windows only a
    // while later.
    const unsigned long focus = X11FocusWindow();
    if (!focus) return false;
    for (QWindow* w : QGuiApplication::allWindows())
      if (w->handle() && w->winId() == focus) return false;
    return true;
  }
  return !QGuiApplication::focusWindow();
}

}  // namespace fw::detail
