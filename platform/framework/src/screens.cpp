// Screens from platform/displays, kept in step with its change observer; the
// offscreen platform's screens generated from the simulation's displays (at
// start through a configuration file, later through the platform's own
// reconfiguration hook) so that Qt's screens and the virtual displays agree;
// and the screen sampler that tells platform/sim what a window shows.
#include "fw/screens.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QBackingStore>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "displays/displays.h"
#include "sim/sim.h"
#include "ui_internal.h"

namespace fw {
namespace detail {
sim::Rgb8 SampleScreen(uint32_t display, double x, double y);
}
namespace {

std::atomic<bool> gScreensStale{true};
std::mutex gScreensMutex;
std::vector<Screen> gScreens;
bool gWatching = false;
bool gSamplerWanted = false;

int Round(double v) { return static_cast<int>(std::lround(v)); }

Rect ToRect(const displays::Rect& r) { return Rect{Round(r.x), Round(r.y), Round(r.width), Round(r.height)}; }

QScreen* FindQScreen(const std::string& connector, const Rect& bounds) {
  if (!QGuiApplication::instance() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  const auto screens = QGuiApplication::screens();
  for (QScreen* s : screens)
    if (!connector.empty() && detail::S(s->name()) == connector) return s;
  for (QScreen* s : screens) {
    QRect g = s->geometry();
    if (g.x() == bounds.left && g.y() == bounds.top && g.width() == bounds.width && g.height() == bounds.height) return s;
  }
  return nullptr;
}

// The available area of a virtual display: its bounds less the work-area
// insets of its description (at least one point each way, also after the
// display was resized smaller).
Rect VirtualAvailableArea(uint32_t displayID, const Rect& bounds) {
  const sim::DisplayDesc* desc = sim::FindDisplay(displayID);
  if (!desc) return bounds;
  const sim::Insets& in = desc->workArea;
  const int left = std::min(Round(in.left), bounds.width - 1), top = std::min(Round(in.top), bounds.height - 1);
  const int width = std::max(1, bounds.width - left - Round(in.right));
  const int height = std::max(1, bounds.height - top - Round(in.bottom));
  return Rect{bounds.left + left, bounds.top + top, width, height};
}

std::vector<Screen> ReadScreens() {
  std::vector<Screen> out;
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) {
    Screen s;
    s.displayID = d.id;
    s.name = d.connector;
    s.bounds = ToRect(d.bounds);
    s.available = s.bounds;
    s.scaleFactor = d.scaleFactor;
    s.depth = d.depth;
    if (sim::Enabled()) {
      // The offscreen platform knows no panels: the description says where they are.
      s.available = VirtualAvailableArea(d.id, s.bounds);
    } else if (QScreen* q = FindQScreen(s.name, s.bounds)) {
      QRect a = q->availableGeometry();
      if (!a.isEmpty() && q->geometry() == QRect(s.bounds.left, s.bounds.top, s.bounds.width, s.bounds.height))
        s.available = Rect{a.x(), a.y(), a.width(), a.height()};
    }
    out.push_back(s);
  }
  return out;
}

bool OnMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Gives the offscreen platform the screens of the current displays.
void ReconfigureOffscreen() {
  if (!sim::Enabled() || !OnMainThread() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (QGuiApplication::platformName() != "offscreen") return;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!native) return;
  // The offscreen platform's hook takes its native interface.
  using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
  auto set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
  if (!set) return;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(detail::OffscreenConfiguration()));
  set(doc.object(), native);
}

void DisplaysChanged() {
  gScreensStale = true;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (!OnMainThread()) {
    QMetaObject::invokeMethod(app, [] { DisplaysChanged(); }, Qt::QueuedConnection);
    return;
  }
  ReconfigureOffscreen();
  // A new description (tests) starts without a sampler.
  if (sim::Enabled() && gSamplerWanted) detail::RegisterScreenSampler();
}

}  // namespace

namespace detail {

std::string OffscreenConfiguration() {
  QJsonArray screens;
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) {
    Rect b = ToRect(d.bounds);
    screens.append(QJsonObject{{"name", Q(d.connector)},
                               {"x", b.left},
                               {"y", b.top},
                               {"width", b.width},
                               {"height", b.height},
                               {"logicalDpi", 96},
                               {"logicalBaseDpi", 96},
                               {"dpr", d.scaleFactor}});
  }
  if (screens.isEmpty()) {
    // Qt needs a screen; a tiny one far away stands for "no display".
    screens.append(QJsonObject{{"name", "none"}, {"x", -100000}, {"y", -100000}, {"width", 1}, {"height", 1}});
  }
  QJsonObject config{{"synchronousWindowSystemEvents", false}, {"windowFrameMargins", false}, {"screens", screens}};
  return QJsonDocument(config).toJson(QJsonDocument::Compact).toStdString();
}

void WatchDisplays() {
  if (gWatching) return;
  gWatching = true;
  displays::AddChangeObserver(&DisplaysChanged);
  gScreensStale = true;
}

namespace {

// The server's screens, its primary one first.
std::vector<QScreen*> ServerScreens() {
  std::vector<QScreen*> out;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return out;
  if (QScreen* primary = QGuiApplication::primaryScreen()) out.push_back(primary);
  for (QScreen* s : QGuiApplication::screens())
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

// The server screen the display at `index` of Screens() is laid onto.
QScreen* LaidOnto(size_t index) {
  const std::vector<QScreen*> server = ServerScreens();
  if (server.empty()) return nullptr;
  return server[index < server.size() ? index : 0];
}

// The index in `screens` of the screen holding the frame's centre, else of
// the one nearest to it (as Window::DisplayID chooses).
size_t ScreenIndexForFrame(const std::vector<Screen>& screens, const Rect& frame) {
  const double cx = frame.left + frame.width / 2.0, cy = frame.top + frame.height / 2.0;
  size_t best = 0;
  double bestDistance = -1;
  for (size_t i = 0; i < screens.size(); ++i) {
    const Rect& b = screens[i].bounds;
    const double dx = std::max({0.0, b.left - cx, cx - b.Right()});
    const double dy = std::max({0.0, b.top - cy, cy - b.Bottom()});
    const double distance = dx * dx + dy * dy;
    if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  return best;
}

// Moves `start` (the frame's native edge) so that the span [start, start +
// length) lies inside [lo, lo + room), or starts at lo when it is longer.
int PushInside(int start, int length, int lo, int room) {
  if (start + length > lo + room) start = lo + room - length;
  return std::max(start, lo);
}

}  // namespace

bool LaysDisplaysOntoServerScreens() { return sim::Enabled() && RealDisplayServer(); }

QPoint NativeOffsetFor(const Rect& frame, std::optional<QPoint> from) {
  if (!LaysDisplaysOntoServerScreens()) return QPoint(0, 0);
  const std::vector<Screen> screens = Screens();
  // Without a display (the last one unplugged) a window stays where it is.
  if (screens.empty()) return from.value_or(QPoint(0, 0));
  const size_t index = ScreenIndexForFrame(screens, frame);
  QScreen* onto = LaidOnto(index);
  if (!onto) return QPoint(0, 0);
  const QRect area = onto->geometry();
  const Rect& display = screens[index].bounds;
  const QPoint start = from.value_or(QPoint(area.x() - display.left, area.y() - display.top));
  const int left = PushInside(frame.left + start.x(), frame.width, area.x(), area.width());
  const int top = PushInside(frame.top + start.y(), frame.height, area.y(), area.height());
  return QPoint(left - frame.left, top - frame.top);
}

QScreen* QScreenForDisplay(uint32_t displayID) {
  const std::vector<Screen> screens = Screens();
  for (size_t i = 0; i < screens.size(); ++i) {
    if (screens[i].displayID != displayID) continue;
    if (LaysDisplaysOntoServerScreens()) return LaidOnto(i);
    return FindQScreen(screens[i].name, screens[i].bounds);
  }
  return nullptr;
}

}  // namespace detail

std::vector<Screen> Screens() {
  if (!gWatching) {
    // Without an application nothing keeps the cache current: read each time.
    return ReadScreens();
  }
  std::lock_guard<std::mutex> lock(gScreensMutex);
  if (gScreensStale.exchange(false)) gScreens = ReadScreens();
  return gScreens;
}

int ScreenCount() { return static_cast<int>(Screens().size()); }

Screen ScreenAt(int index) {
  auto screens = Screens();
  if (index < 0 || index >= static_cast<int>(screens.size()))
    throw OutOfBoundsException("fw: screen index " + std::to_string(index) + " out of range");
  return screens[index];
}

int ScreenIndexForDisplay(uint32_t displayID) {
  auto screens = Screens();
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i].displayID == displayID) return static_cast<int>(i);
  return -1;
}

Screen ScreenForDisplayOrMain(uint32_t displayID) {
  auto screens = Screens();
  if (screens.empty()) throw NilObjectException("fw: there is no screen");
  for (const Screen& s : screens)
    if (displayID != 0 && s.displayID == displayID) return s;
  return screens.front();
}

int ScreenIndexAt(double x, double y) {
  auto screens = Screens();
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i].bounds.Contains(x, y)) return static_cast<int>(i);
  return -1;
}

namespace detail {
namespace {

// The top-level widget of a window that is shown (visible, not minimised);
// null for any other.
QWidget* ShownWidget(Window& w) {
  auto* top = static_cast<QWidget*>(w.native());
  return top && top->isVisible() && !top->isMinimized() ? top : nullptr;
}

// The frontmost shown window at a desktop point (other than `besides`),
// null where none is; `top` its widget, `frame` its frame in desktop
// coordinates, where the displays' points are.
Window* FrontWindowAt(int x, int y, QWidget** top, QRect* frame, const Window* besides = nullptr) {
  for (Window* w : WindowsFrontToBack()) {
    if (w == besides) continue;
    QWidget* widget = ShownWidget(*w);
    if (!widget) continue;
    const QRect f = widget->geometry().translated(-NativeOffsetOf(*w));
    if (!f.contains(x, y)) continue;
    *top = widget;
    *frame = f;
    return w;
  }
  return nullptr;
}

// The pixel of a widget's backing store at a point of its frame, as it was
// last painted, without any colour conversion; black when it cannot be read.
// The backing store itself where the platform gives it: a grab of the window
// from a real display server shows whatever another program's window over
// it shows (the virtual hardware's panel, which stays above).
sim::Rgb8 PixelOf(QWidget* top, const QRect& frame, int x, int y) {
  const int lx = x - frame.x(), ly = y - frame.y();
  QRgb c = 0;
  QPlatformBackingStore* store = top->backingStore() ? top->backingStore()->handle() : nullptr;
  const QImage image = store ? store->toImage() : QImage();
  const QPoint at(static_cast<int>(std::floor(lx * image.devicePixelRatio())),
                  static_cast<int>(std::floor(ly * image.devicePixelRatio())));
  if (!image.isNull() && image.rect().contains(at)) {
    c = image.pixel(at);
  } else {
    QScreen* qs = top->screen();
    if (!qs) return {};
    QImage pixel = qs->grabWindow(top->winId(), lx, ly, 1, 1).toImage();
    if (pixel.isNull()) return {};
    c = pixel.pixel(0, 0);
  }
  return sim::Rgb8{static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)), static_cast<uint8_t>(qBlue(c))};
}

// The window that shows the measuring patch: the frontmost full-screen
// window (also under the program's smaller windows over it), else the
// frontmost window.
Window* PatchWindow() {
  Window* front = nullptr;
  for (Window* w : WindowsFrontToBack()) {
    if (!ShownWidget(*w)) continue;
    if (w->FullScreen()) return w;
    if (!front) front = w;
  }
  return front;
}

// The controls a window shows over its own surface: the direct children of
// its content, front first, each with its frame in desktop coordinates.
struct ControlFrame {
  const QWidget* widget;
  QRect frame;
};
std::vector<ControlFrame> ControlFramesOf(const Window& window, QWidget* top, const QRect& frame) {
  std::vector<ControlFrame> out;
  QWidget* content = ContentWidget(window);
  if (!content || !top->isAncestorOf(content)) return out;
  const QPoint origin = frame.topLeft() + content->mapTo(top, QPoint(0, 0));
  const QObjectList& children = content->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* child = qobject_cast<QWidget*>(*it);
    if (!child || child->isWindow() || !child->isVisibleTo(content)) continue;
    out.push_back(ControlFrame{child, child->geometry().translated(origin)});
  }
  return out;
}

}  // namespace

QPoint NativeOffsetOpeningFrom(const Rect& frame, const Window* besides, std::optional<QPoint> otherwise) {
  QWidget* top = nullptr;
  QRect shown;
  const Window* opener = FrontWindowAt(frame.left, frame.top, &top, &shown, besides);
  return NativeOffsetFor(frame, opener ? std::optional<QPoint>(NativeOffsetOf(*opener)) : otherwise);
}

// What the topmost visible window shows at a point of a display: the pixel
// of its backing store there. Black where no window is (and off the main
// thread, where Qt's widgets may not be touched).
sim::Rgb8 SampleScreen(uint32_t display, double x, double y) {
  if (!OnMainThread()) return {};
  int index = ScreenIndexForDisplay(display);
  if (index < 0) return {};
  const Screen screen = ScreenAt(index);
  const int dx = static_cast<int>(std::floor(screen.bounds.left + x));
  const int dy = static_cast<int>(std::floor(screen.bounds.top + y));
  QWidget* top = nullptr;
  QRect frame;
  if (!FrontWindowAt(dx, dy, &top, &frame)) return {};
  return PixelOf(top, frame, dx, dy);
}

// Where a cooperative user puts the colorimeter: on the measuring patch, on
// the display the program put the patch's window on. A grid of samples over
// the window tells what a colorimeter would see there: nothing where another
// window of the program covers it, else the window's pixel, on the window's
// own surface or on the control in front there. The patch is what shows on
// the surface most samples fall on (the window, or a control that fills most
// of it: the full-window patch of the measuring windows), so that the
// program's own controls (a progress panel, buttons, texts) over it are
// never taken for it. On that surface a spot on a field of one colour (a lit
// cell on black) is the patch when the field takes most of what is seen,
// else the surface's main colour is. The colorimeter goes to the middle of
// the patch's samples, or to the patch's sample nearest to it when the
// middle shows something else.
std::optional<sim::ScreenPoint> LocatePatch() {
  if (!OnMainThread()) return std::nullopt;
  Window* patchWindow = PatchWindow();
  if (!patchWindow) return std::nullopt;
  const int index = ScreenIndexForDisplay(patchWindow->DisplayID());
  if (index < 0) return std::nullopt;
  const Screen screen = ScreenAt(index);
  const Rect bounds = patchWindow->Bounds();
  QWidget* patchTop = ShownWidget(*patchWindow);
  if (!patchTop) return std::nullopt;
  const std::vector<ControlFrame> controls =
      ControlFramesOf(*patchWindow, patchTop, patchTop->geometry().translated(-NativeOffsetOf(*patchWindow)));
  // What shows at a desktop point: the patch window's pixel and the surface
  // it lies on (-1 the window's own, else the index of the control in
  // `controls`); nothing where another window stands over it.
  struct Seen {
    uint32_t colour;
    int surface;
    bool operator==(const Seen& o) const { return colour == o.colour && surface == o.surface; }
    bool operator!=(const Seen& o) const { return !(*this == o); }
  };
  auto seen = [&](int x, int y) -> std::optional<Seen> {
    QWidget* top = nullptr;
    QRect frame;
    if (FrontWindowAt(x, y, &top, &frame) != patchWindow) return std::nullopt;
    const sim::Rgb8 rgb = PixelOf(top, frame, x, y);
    int surface = -1;
    for (size_t i = 0; i < controls.size() && surface < 0; ++i)
      if (controls[i].frame.contains(x, y)) surface = static_cast<int>(i);
    return Seen{static_cast<uint32_t>(rgb.r) << 16 | rgb.g << 8 | rgb.b, surface};
  };
  constexpr int kColumns = 24, kRows = 18;
  const double cellWidth = static_cast<double>(bounds.width) / kColumns;
  const double cellHeight = static_cast<double>(bounds.height) / kRows;
  auto pointOf = [&](int cell) {
    return QPoint(bounds.left + Round((cell % kColumns + 0.5) * cellWidth),
                  bounds.top + Round((cell / kColumns + 0.5) * cellHeight));
  };
  std::vector<std::optional<Seen>> grid(kColumns * kRows);
  std::map<int, size_t> perSurface;
  for (int cell = 0; cell < kColumns * kRows; ++cell) {
    const QPoint p = pointOf(cell);
    grid[cell] = seen(p.x(), p.y());
    if (grid[cell]) ++perSurface[grid[cell]->surface];
  }
  if (perSurface.empty()) return std::nullopt;  // covered all over
  const int surface = std::max_element(perSurface.begin(), perSurface.end(), [](const auto& a, const auto& b) {
                        return a.second < b.second;
                      })->first;
  std::map<uint32_t, size_t> colours;
  for (const auto& s : grid)
    if (s && s->surface == surface) ++colours[s->colour];
  auto largest = [&](std::optional<uint32_t> skip) {
    auto best = colours.end();
    for (auto it = colours.begin(); it != colours.end(); ++it)
      if (it->first != skip && (best == colours.end() || it->second > best->second)) best = it;
    return best->first;
  };
  const Seen patch{largest(std::nullopt), surface};
  const Seen shown = colours.size() > 1 && colours[patch.colour] * 4 >= perSurface[surface] * 3
                         ? Seen{largest(patch.colour), surface}
                         : patch;
  // The middle of the patch's samples when the patch shows there, else the
  // patch's sample nearest to it (the patch seen around a control or
  // another window over its middle).
  std::vector<QPoint> points;
  for (int cell = 0; cell < kColumns * kRows; ++cell)
    if (grid[cell] == shown) points.push_back(pointOf(cell));
  double x = 0, y = 0;
  for (const QPoint& p : points) x += p.x(), y += p.y();
  x /= points.size();
  y /= points.size();
  if (seen(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) != shown) {
    auto distance = [&](const QPoint& p) { return std::hypot(p.x() - x, p.y() - y); };
    const QPoint nearest = *std::min_element(points.begin(), points.end(),
                                             [&](const QPoint& a, const QPoint& b) { return distance(a) < distance(b); });
    x = nearest.x();
    y = nearest.y();
  }
  return sim::ScreenPoint{screen.displayID, x - screen.bounds.left, y - screen.bounds.top};
}

void RegisterScreenSampler() {
  gSamplerWanted = true;
  sim::SetScreenSampler(&SampleScreen);
  sim::SetPatchLocator(&LocatePatch);
}

void UnregisterScreenSampler() {
  if (!gSamplerWanted) return;
  gSamplerWanted = false;
  if (sim::Enabled()) {
    sim::SetScreenSampler(nullptr);
    sim::SetPatchLocator(nullptr);
  }
}

}  // namespace detail
}  // namespace fw
