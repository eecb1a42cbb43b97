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
#include <QMenuBar>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "ui_internal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace fw::detail {

namespace {

Display* XDisplayOfApp() {
  if (QGuiApplication::platformName() != "xcb") return nullptr;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native ? static_cast<Display*>(native->nativeResourceForIntegration("display")) : nullptr;
}

// A control's rectangle in the top-level widget's coordinates, cut to it;
// empty for one that does not show.
QRect RectIn(QWidget* top, const Control& c) {
  auto* widget = static_cast<QWidget*>(c.native());
  if (!widget || !c.IsShown() || !widget->isVisible() || widget->window() != top) return {};
  return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()) & top->rect();
}

struct Found {
  QRect rect;
  bool canvas = false;
};

constexpr const char* kDrawn = "fwDrawn";

// What a widget drew (NoteDrawn), moved into the top-level widget's
// coordinates and cut to `within`; false when it has drawn nothing yet.
bool DrawnIn(QWidget* top, QWidget* widget, const QRect& within, std::vector<Found>& out) {
  const QVariant drawn = widget->property(kDrawn);
  if (!drawn.isValid()) return false;
  const QPoint at = widget->mapTo(top, QPoint(0, 0));
  for (const QRect& r : drawn.value<QList<QRect>>()) {
    const QRect shown = r.translated(at) & within;
    if (!shown.isEmpty()) out.push_back({shown, false});
  }
  return true;
}

void CollectControls(const ControlHost& host, QWidget* top, std::vector<Found>& out) {
  for (int i = 0; i < host.ControlCount(); ++i) {
    const Control* c = host.ControlAt(i);
    if (!c) continue;
    if (const auto* container = dynamic_cast<const ContainerControl*>(c)) {
      if (!RectIn(top, *c).isEmpty()) CollectControls(*container, top, out);
      continue;
    }
    if (dynamic_cast<const GroupBox*>(c) || dynamic_cast<const PagePanel*>(c) || dynamic_cast<const Rectangle*>(c) ||
        dynamic_cast<const Line*>(c))
      continue;
    const QRect r = RectIn(top, *c);
    if (r.isEmpty()) continue;
    if (dynamic_cast<const Canvas*>(c) && DrawnIn(top, static_cast<QWidget*>(c->native()), r, out)) continue;
    if (const auto* tabs = dynamic_cast<const TabPanel*>(c)) {
      for (int t = 0; t < tabs->TabCount(); ++t) {
        const Rect b = tabs->TabBounds(t);
        const QRect tab = QRect(r.x() + b.left, r.y() + b.top, b.width, b.height) & r;
        if (!tab.isEmpty()) out.push_back({tab, false});
      }
      continue;
    }
    out.push_back({r, dynamic_cast<const Canvas*>(c) != nullptr});
  }
}

// The rectangles to publish for a shown window, in its X window's pixels.
std::vector<long> ControlRectangles(QWidget* top) {
  std::vector<Found> found;
  if (Window* w = WindowOfWidget(top)) {
    if (QWidget* content = ContentWidget(*w)) DrawnIn(top, content, top->rect(), found);
    CollectControls(*w, top, found);
  }
  if (auto* bar = top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); bar && bar->isVisible())
    found.push_back({QRect(bar->mapTo(top, QPoint(0, 0)), bar->size()) & top->rect(), false});
  std::vector<long> out;
  const double ratio = top->devicePixelRatioF();
  // At most this many, so that the property stays small.
  constexpr size_t kMost = 400;
  for (const Found& f : found) {
    // A canvas under another shown control is that control's background.
    const bool background =
        f.canvas && std::any_of(found.begin(), found.end(), [&](const Found& o) {
          return &o != &f && f.rect.contains(o.rect) && (o.rect != f.rect || &o > &f);
        });
    if (background || out.size() / 4 >= kMost) continue;
    for (int v : {f.rect.x(), f.rect.y(), f.rect.width(), f.rect.height()})
      out.push_back(static_cast<long>(v * ratio + (v >= 0 ? 0.5 : -0.5)));
  }
  return out;
}

void PublishControls(QWidget* top) {
  Display* dpy = XDisplayOfApp();
  if (!dpy || !top || !top->isVisible() || !top->testAttribute(Qt::WA_WState_Created)) return;
  const std::vector<long> rects = ControlRectangles(top);
  const QVariant last = top->property("fwPublishedControls");
  QList<qlonglong> now;
  for (long v : rects) now.append(v);
  if (last.isValid() && last.value<QList<qlonglong>>() == now) return;
  top->setProperty("fwPublishedControls", QVariant::fromValue(now));
  const ::Window id = static_cast<::Window>(top->winId());
  XChangeProperty(dpy, id, XInternAtom(dpy, "_TAVREL_CONTROLS", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(rects.data()), static_cast<int>(rects.size()));
  XFlush(dpy);
}

}  // namespace

void NoteControlsChanged(QWidget* widget) {
  if (!widget || QGuiApplication::platformName() != "xcb") return;
  static std::vector<QPointer<QWidget>>* marked = new std::vector<QPointer<QWidget>>;
  QWidget* top = widget->window();
  if (std::find(marked->begin(), marked->end(), top) != marked->end()) return;
  marked->push_back(top);
  if (marked->size() > 1) return;  // already scheduled
  QTimer::singleShot(0, qApp, [] {
    std::vector<QPointer<QWidget>> tops;
    tops.swap(*marked);
    for (const QPointer<QWidget>& top : tops) PublishControls(top);
  });
}

void NoteDrawn(QWidget* widget, const QRegion& painted, const std::vector<QRect>& drawn) {
  if (!widget || QGuiApplication::platformName() != "xcb") return;
  const QVariant before = widget->property(kDrawn);
  const QList<QRect> last = before.value<QList<QRect>>();
  std::vector<QRect> now(drawn.begin(), drawn.end());
  for (const QRect& r : last)
    if (!painted.intersects(r)) now.push_back(r);
  // Those that meet are one: a paragraph's lines, a table's column.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < now.size(); ++i)
      for (size_t j = i + 1; j < now.size();) {
        if (now[i].intersects(now[j])) {
          now[i] |= now[j];
          now.erase(now.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        } else {
          ++j;
        }
      }
  }
  const QList<QRect> shown(now.begin(), now.end());
  if (before.isValid() && shown == last) return;
  widget->setProperty(kDrawn, QVariant::fromValue(shown));
  NoteControlsChanged(widget);
}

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

void TellTitleBarButtons(QWidget* top, bool close, bool minimize, bool maximize, bool floating) {
  Display* dpy = XDisplayOfApp();
  if (!dpy || !top || close || minimize || maximize) return;
  const ::Window id = static_cast<::Window>(top->winId());
  // The toolkit asks for every function of a titled window without any of
  // its buttons; the window manager is told only the move (the Motif hints:
  // functions and decorations, border and title).
  constexpr long kFunctions = 1, kDecorations = 2, kMove = 4, kBorder = 2, kTitle = 8;
  const long hints[5] = {kFunctions | kDecorations, kMove, kBorder | kTitle, 0, 0};
  const Atom atom = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
  XChangeProperty(dpy, id, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
  // Window managers that draw their buttons whatever those hints say (openbox
  // draws minimise and maximise on every utility window) leave them off a
  // torn-off toolbar, which a floating window of buttons without buttons of
  // its title bar is; the utility type after it for those that know no
  // toolbars.
  if (floating) {
    const Atom types[2] = {XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_TOOLBAR", False),
                           XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_UTILITY", False)};
    XChangeProperty(dpy, id, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types), 2);
  }
  XFlush(dpy);
}

void SetShownTransientParent(QWindow& window, QWindow* parent) {
  Display* dpy = XDisplayOfApp();
  if (!dpy) return;
  const ::Window id = static_cast<::Window>(window.winId());
  if (parent) XSetTransientForHint(dpy, id, static_cast<::Window>(parent->winId()));
  else XDeleteProperty(dpy, id, XA_WM_TRANSIENT_FOR);
  XFlush(dpy);
}

}  // namespace fw::detail
