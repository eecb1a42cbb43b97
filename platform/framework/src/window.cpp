// Windows over Qt widgets: a top-level widget holding the window's menu bar
// (document windows) above its content widget, where the controls live and
// where Paint is raised.
#include "fw/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <private/qguiapplication_p.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "fw/application.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/screens.h"
#include "fw/termination.h"
#include "fw/thread.h"
#include "graphics_internal.h"
#include "services_internal.h"
#include "sim/sim.h"
#include "ui_internal.h"

namespace fw {

namespace detail {

// --- the Qt side ----------------------------------------------------------------------------

class WindowContent;

class TopWidget : public QWidget {
 public:
  explicit TopWidget(Window* owner) : owner_(owner) { setAttribute(Qt::WA_DeleteOnClose, false); }
  Window* owner_;
  bool closingFromCode = false;
  bool settingGeometry = false;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
};

class WindowContent : public QWidget {
 public:
  WindowContent(Window* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
  }
  Window* owner_;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragging_ && (e->buttons() & Qt::LeftButton)) {
      // The window follows the pointer by hand, by the distance from this
      // press (the event's own root position, whatever the window's last
      // known place).
      const QPoint delta = e->globalPosition().toPoint() - dragStart_;
      owner_->SetBounds(Rect{dragOrigin_.x() + delta.x(), dragOrigin_.y() + delta.y(), owner_->Width(),
                             owner_->Height()});
      return;
    }
    Raise([&] {
      QPoint p = e->position().toPoint();
      WindowAccess::MouseMove(*owner_, p.x(), p.y());
    });
  }
  void mousePressEvent(QMouseEvent* e) override {
    QWidget* top = window();
    // A borderless window shown without activation becomes active when clicked.
    if (!top->isActiveWindow()) top->activateWindow();
    // Each press starts afresh: a drag belongs to one press only.
    dragging_ = false;
    if (e->button() == Qt::LeftButton && owner_) {
      const QPoint p = e->position().toPoint();
      if (RaiseBool([&] { return WindowAccess::MouseDown(*owner_, p.x(), p.y()); })) return;
    }
    if (e->button() != Qt::LeftButton || !owner_->MovableByBackground()) return QWidget::mousePressEvent(e);
    // No move by the window manager (_NET_WM_MOVERESIZE): asked from a press
    // whose release has already reached the server, it would go on without
    // a button and carry the window with the pointer up to the next press.
    dragging_ = true;
    dragStart_ = e->globalPosition().toPoint();
    dragOrigin_ = QPoint(owner_->Left(), owner_->Top());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    dragging_ = false;
    QWidget::mouseReleaseEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override;
  void enterEvent(QEnterEvent*) override { Raise([&] { WindowAccess::MouseEnter(*owner_); }); }
  void leaveEvent(QEvent*) override { Raise([&] { WindowAccess::MouseExit(*owner_); }); }

 private:
  bool dragging_ = false;
  QPoint dragStart_, dragOrigin_;
};

}  // namespace detail

struct Window::WindowData {
  QPointer<detail::TopWidget> top;
  QPointer<detail::WindowContent> content;
  std::unique_ptr<detail::QtMenuBar> menuBar;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  double lastScale = 1;
  bool maximized = false;  // the maximised state last reported to the window
  bool menuShown = false;
  Picture backdrop;
  // From the window's desktop coordinates to the native ones its frame was
  // last placed at (see LaysDisplaysOntoServerScreens).
  QPoint nativeOffset;
  // Whether the window has shown at that offset: its native place is then
  // where it stands (where the window manager put it), and stays so until
  // the program moves it.
  bool shownAtOffset = false;
};

namespace detail {

QWidget* ContentWidget(const Window& window) { return window.data().content; }

QPoint NativeOffsetOf(const Window& window) { return window.data().nativeOffset; }

Window* WindowOfWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  auto* top = dynamic_cast<TopWidget*>(widget->window());
  return top ? top->owner_ : nullptr;
}

bool ShowsMenuBar(const Window& w) { return w.data().menuShown && w.data().menuBar; }

namespace {

int ShownMenuBarHeight(const Window& w) {
  auto& d = w.data();
  if (!d.menuShown || !d.menuBar) return 0;
  return QtMenuBarWidget(*d.menuBar)->sizeHint().height();
}

// The offset a window's frame is placed with: a window that has shown stays
// where it stands until the program moves it (shown again after a box, its
// menu bar changed, the displays changed); moved by the program, or placed
// for the first time, it opens from the window it lies over (a pop-up under
// its field), else where it stood, else as its display is laid.
// A full-screen window opens from none: it covers its display as laid.
QPoint OffsetToPlaceAt(const Window& w, const Rect& frame, bool movedByProgram) {
  const auto& d = w.data();
  if (w.FullScreen()) return NativeOffsetFor(frame);
  if (d.shownAtOffset && !movedByProgram) return d.nativeOffset;
  return NativeOffsetOpeningFrom(frame, &w, d.shownAtOffset ? std::optional<QPoint>(d.nativeOffset) : std::nullopt);
}

// Puts the widgets where the window's bounds say.
void PlaceWidgets(Window& w, bool movedByProgram = false) {
  auto& d = w.data();
  if (!d.top) return;
  const Rect b = w.Bounds();
  const int menu = ShownMenuBarHeight(w);
  d.nativeOffset = OffsetToPlaceAt(w, Rect{b.left, b.top - menu, b.width, b.height + menu}, movedByProgram);
  d.top->settingGeometry = true;
  d.top->setGeometry(b.left + d.nativeOffset.x(), b.top - menu + d.nativeOffset.y(), b.width, b.height + menu);
  if (!w.Resizable() || w.FullScreen()) {
    d.top->setFixedSize(b.width, b.height + menu);
  } else {
    // The window manager keeps a user's drag within the limits too
    // (WM_NORMAL_HINTS).
    d.top->setMinimumSize(d.minWidth, d.minHeight ? d.minHeight + menu : 0);
    d.top->setMaximumSize(d.maxWidth ? d.maxWidth : QWIDGETSIZE_MAX,
                          d.maxHeight ? d.maxHeight + menu : QWIDGETSIZE_MAX);
  }
  d.top->settingGeometry = false;
  // Sized by the program, a zoomed window leaves its zoom; that is no zoom of
  // the user's, so it raises no Maximize.
  d.maximized = d.top->isMaximized() && !d.top->isMinimized();
  if (d.menuBar) {
    QWidget* bar = QtMenuBarWidget(*d.menuBar);
    bar->setVisible(menu > 0);
    bar->setGeometry(0, 0, b.width, menu);
  }
  d.content->setGeometry(0, menu, b.width, b.height);
  NoteControlsChanged(d.top);
}

// Raises Maximize when the widget's maximised state differs from the one
// last reported, so that each zoom in or out is told once.
void NoteMaximized(TopWidget& top, Window& w) {
  const bool now = top.isMaximized() && !top.isMinimized();
  if (now == w.data().maximized) return;
  if (top.settingGeometry) {
    w.data().maximized = now;  // the program's own sizing, not a zoom
    return;
  }
  w.data().maximized = now;
  Raise([&] { WindowAccess::Maximize(w); });
}

}  // namespace

void TopWidget::closeEvent(QCloseEvent* e) {
  if (closingFromCode || !owner_) {
    e->accept();
    return;
  }
  // The user closes the window (its close box, or a window manager's
  // WM_DELETE_WINDOW from its title bar or Alt+F4): it may refuse; otherwise
  // the framework's close runs (and deletes the widgets later).
  e->ignore();
  Window* w = owner_;
  if (RaiseBool([&] { return WindowAccess::CancelClosing(*w, false); })) return;
  if (w->IsClosed()) return;  // its CancelClosing ended it itself
  // A modal dialog closed so is answered as by its Cancel button: whoever
  // waits for the answer hears the one Cancel gives, and a Cancel that only
  // hides the dialog (to be shown again) leaves it open.
  if (w->Visible() && w->ModalWhileShown() && w->PushDefaultOrCancel(1) && (w->IsClosed() || !w->Visible()))
    return;
  w->Close();
}

bool TopWidget::event(QEvent* e) {
  Window* w = owner_;
  if (!w) return QWidget::event(e);
  switch (e->type()) {
    case QEvent::WindowActivate:
      RaiseInStack(w);
      Raise([&] { WindowAccess::Activate(*w); });
      RaiseCanvasActivation(*w, true);
      break;
    case QEvent::WindowDeactivate:
      Raise([&] { WindowAccess::Deactivate(*w); });
      RaiseCanvasActivation(*w, false);
      break;
    case QEvent::Move:
    case QEvent::Resize: {
      bool r = QWidget::event(e);
      if (settingGeometry || w->FullScreen()) return r;
      // A move or resize by the user or the desktop.
      const int menu = ShownMenuBarHeight(*w);
      const QRect g = geometry().translated(-NativeOffsetOf(*w));
      Rect now{g.x(), g.y() + menu, g.width(), g.height() - menu};
      Rect before = w->Bounds();
      if (now == before) return r;
      // A drop-down has no title bar a user could move it by: a move from
      // the desktop is a window manager placing it as it would a new
      // window, and the drop-down goes back under its control.
      if (w->Kind() == WindowKind::DropDown) {
        PlaceWidgets(*w);
        return r;
      }
      WindowAccess::NoteGeometry(*w, now);
      if (now.width != before.width || now.height != before.height) {
        // A zoom whose new state the desktop told first: Maximize before Resized.
        NoteMaximized(*this, *w);
        if (auto* c = w->data().content.data()) c->setGeometry(0, menu, now.width, now.height);
        WindowAccess::ApplyHostLocks(*w, before.width, before.height, now.width, now.height);
        Raise([&] { WindowAccess::Resized(*w); });
      }
      if (now.left != before.left || now.top != before.top) {
        detail::NoteWindowMovedByUser();
        Raise([&] { WindowAccess::Moved(*w); });
      }
      return r;
    }
    case QEvent::WindowStateChange: {
      bool r = QWidget::event(e);
      auto* change = static_cast<QWindowStateChangeEvent*>(e);
      if (isMinimized() && !(change->oldState() & Qt::WindowMinimized)) {
        Raise([&] { WindowAccess::Minimize(*w); });
      } else if (!isMinimized() && (change->oldState() & Qt::WindowMinimized)) {
        Raise([&] { WindowAccess::Restore(*w); });
      }
      if (!isMinimized()) NoteMaximized(*this, *w);
      return r;
    }
    default:
      break;
  }
  return QWidget::event(e);
}

void WindowContent::paintEvent(QPaintEvent* e) {
  PaintScope paint;
  QPainter p(this);
  if (owner_->HasBackgroundColor()) {
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    p.fillRect(rect(), ToQColor(owner_->BackgroundColor().Value(dark)));
  } else {
    p.fillRect(rect(), palette().color(QPalette::Window));
  }
  std::vector<Rect> areas;
  for (const QRect& r : e->region()) areas.push_back(Rect{r.x(), r.y(), r.width(), r.height()});
  auto g = MakeGraphics(p, width(), height(), owner_->ScaleFactor());
  if (const Picture& back = owner_->Backdrop()) g->DrawPicture(back, 0, 0);
  // The text it draws is what it shows a person; its shapes may be the
  // patches a full-screen window measures, over all of it.
  std::vector<QRect> drawn;
  RecordDrawn(*g, &drawn, false);
  Raise([&] { WindowAccess::Paint(*owner_, *g, areas); });
  RecordDrawn(*g, nullptr, false);
  NoteDrawn(this, e->region(), drawn);
}

void WindowContent::wheelEvent(QWheelEvent* e) {
  QPoint steps = e->angleDelta() / 120;
  QPoint p = e->position().toPoint();
  // Qt's wheel up is positive; the framework's down is.
  bool used = RaiseBool([&] { return WindowAccess::MouseWheel(*owner_, p.x(), p.y(), -steps.x(), -steps.y()); });
  e->setAccepted(used);
}

}  // namespace detail

// --- Window ---------------------------------------------------------------------------------

namespace detail {

// Qt gives a press on a disabled control to nobody: the application-wide
// filter hands it to the window's MouseDown at the press's place in the
// window (once, for the outermost disabled widget under the pointer) and
// drops it when the window used it.
class DisabledPressFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() != Qt::LeftButton || widget->isEnabled()) return false;
    if (widget->parentWidget() && !widget->parentWidget()->isEnabled()) return false;
    auto* top = dynamic_cast<TopWidget*>(widget->window());
    if (!top || !top->owner_) return false;
    Window& owner = *top->owner_;
    const QPoint p = ContentWidget(owner)->mapFromGlobal(mouse->globalPosition().toPoint());
    return RaiseBool([&] { return WindowAccess::MouseDown(owner, p.x(), p.y()); });
  }
};

void InstallDisabledPressFilter() {
  static DisabledPressFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new DisabledPressFilter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace detail

Window::Window() : data_(std::make_unique<WindowData>()) {
  detail::RequireWidgets("a window");
  detail::InstallDisabledPressFilter();
  data_->top = new detail::TopWidget(this);
  data_->content = new detail::WindowContent(this, data_->top);
  hostData().widget = data_->content.data();
  data_->top->resize(bounds_.width, bounds_.height);
  data_->content->setGeometry(0, 0, bounds_.width, bounds_.height);
}

Window::~Window() {
  if (data_->top) {
    data_->top->owner_ = nullptr;
    data_->content->owner_ = nullptr;
    delete data_->top.data();
  }
  detail::ForgetOpenWindow(this);
}

void* Window::native() const { return data_->top.data(); }

void Window::OpenWindow(bool mayShow) {
  if (opened_) return;
  opened_ = true;
  detail::RegisterOpenWindow(shared_from_this());
  detail::Raise([this] { AddMenuHandlers(); });
  OpenControls();
  detail::Raise([this] { Event_Opening(); });
  if (mayShow && showAtOpen_ && !closed_) Show();
}

void Window::SetKind(WindowKind kind) { kind_ = kind; }

void Window::SetTitleBarButtons(bool close, bool minimize, bool maximize, bool fullScreen) {
  closeButton_ = close;
  minimizeButton_ = minimize;
  maximizeButton_ = maximize;
  fullScreenButton_ = fullScreen;
}

void Window::SetResizable(bool on) { resizable_ = on; }

void Window::SetMinimumSize(int width, int height) {
  if (width < 0 || height < 0) throw InvalidArgumentException("fw: a window's minimum size cannot be negative");
  data_->minWidth = width;
  data_->minHeight = height;
}

void Window::SetMaximumSize(int width, int height) {
  if (width < 0 || height < 0) throw InvalidArgumentException("fw: a window's maximum size cannot be negative");
  data_->maxWidth = width;
  data_->maxHeight = height;
}

void Window::SetTitle(const std::string& title) {
  title_ = title;
  if (data_->top) data_->top->setWindowTitle(detail::Q(title));
}

void Window::SetHasBackgroundColor(bool on) {
  hasBackground_ = on;
  Refresh();
}

void Window::SetBackgroundColor(ColorGroup color) {
  background_ = color;
  Refresh();
}

const Picture& Window::Backdrop() const { return data_->backdrop; }

void Window::SetBackdrop(const Picture& picture) {
  data_->backdrop = picture;
  Refresh();
}

void Window::SetMenuBar(const MenuItem& bar) {
  menuBar_ = bar;
  detail::RefreshWindowMenuBar(*this);
}

void Window::SetMenuBarVisible(bool on) {
  if (on == menuBarVisible_) return;
  menuBarVisible_ = on;
  detail::RefreshWindowMenuBar(*this);
}

namespace detail {

void RefreshWindowMenuBar(Window& w) {
  auto& d = w.data();
  if (!d.top) return;
  MenuItem bar = w.MenuBar();
  Application* app = Application::Current();
  if (bar.IsNil() && app) bar = app->MenuBar();
  // A document window carries the bar; a movable modal one carries it when
  // it asks for it, as a dialog that keeps the menus reachable does.
  const bool kindShows = w.Kind() == WindowKind::Document ||
                         (w.Kind() == WindowKind::MovableModal && w.MenuBarVisible());
  const bool show = !bar.IsNil() && kindShows && !w.FullScreen();
  if (show) {
    if (!d.menuBar) d.menuBar = MakeQtMenuBar(d.top, &w);
    PrepareMenuBarFor(&w, bar);
    RebuildQtMenuBar(*d.menuBar, bar);
  }
  const bool changed = show != d.menuShown;
  d.menuShown = show;
  if (d.menuBar) QtMenuBarWidget(*d.menuBar)->setVisible(show);
  if (changed) PlaceWidgets(w);
}

}  // namespace detail

// --- geometry ---------------------------------------------------------------------------

void Window::SetLeft(int left) { SetBounds(Rect{left, bounds_.top, bounds_.width, bounds_.height}); }
void Window::SetTop(int top) { SetBounds(Rect{bounds_.left, top, bounds_.width, bounds_.height}); }
void Window::SetWidth(int width) { SetBounds(Rect{bounds_.left, bounds_.top, width, bounds_.height}); }
void Window::SetHeight(int height) { SetBounds(Rect{bounds_.left, bounds_.top, bounds_.width, height}); }

void Window::SetBounds(Rect r) {
  if (r.width < 0 || r.height < 0)
    throw InvalidArgumentException("fw: a window's size cannot be negative (" + std::to_string(r.width) + " x " +
                                   std::to_string(r.height) + ")");
  if (!fullScreen_) {
    if (data_->minWidth) r.width = std::max(r.width, data_->minWidth);
    if (data_->minHeight) r.height = std::max(r.height, data_->minHeight);
    if (data_->maxWidth) r.width = std::min(r.width, data_->maxWidth);
    if (data_->maxHeight) r.height = std::min(r.height, data_->maxHeight);
  }
  const Rect before = bounds_;
  bounds_ = r;
  placed_ = true;
  if (closed_) return;
  detail::PlaceWidgets(*this, r.left != before.left || r.top != before.top);
  if (r.width != before.width || r.height != before.height) {
    ApplyLocks(before.width, before.height, r.width, r.height);
    if (opened_) detail::Raise([this] { Event_Resized(); });
  }
  if ((r.left != before.left || r.top != before.top) && opened_) detail::Raise([this] { Event_Moved(); });
  const double scale = ScaleFactor();
  if (scale != data_->lastScale) {
    data_->lastScale = scale;
    if (opened_) {
      detail::Raise([this] { Event_ScaleFactorChanged(); });
      if (!closed_) detail::RaiseCanvasScaleFactorChanged(*this);
    }
  }
}

void Window::SetFullScreen(bool on) {
  if (on) {
    SetFullScreenOn(DisplayID());
    return;
  }
  if (!fullScreen_) return;
  fullScreen_ = false;
  if (data_->top && data_->top->windowState() & Qt::WindowFullScreen) data_->top->showNormal();
  detail::ApplyWindowFlags(*this);
  detail::RefreshWindowMenuBar(*this);
  SetBounds(boundsBeforeFullScreen_);
}

void Window::SetFullScreenOn(uint32_t displayID) {
  Screen screen = ScreenForDisplayOrMain(displayID);
  if (!fullScreen_) boundsBeforeFullScreen_ = bounds_;
  fullScreen_ = true;
  detail::ApplyWindowFlags(*this);
  detail::RefreshWindowMenuBar(*this);
  SetBounds(screen.bounds);
  if (!detail::VirtualDesktop() && data_->top && Visible()) {
    data_->top->winId();
    if (QScreen* qs = detail::QScreenForDisplay(screen.displayID)) data_->top->windowHandle()->setScreen(qs);
    data_->top->showFullScreen();
  }
}

uint32_t Window::DisplayID() const {
  auto screens = Screens();
  if (screens.empty()) return 0;
  const double cx = bounds_.left + bounds_.width / 2.0, cy = bounds_.top + bounds_.height / 2.0;
  for (const Screen& s : screens)
    if (s.bounds.Contains(cx, cy)) return s.displayID;
  // Else the screen whose bounds come nearest the centre.
  auto distance = [&](const Screen& s) {
    double dx = std::max({0.0, s.bounds.left - cx, cx - s.bounds.Right()});
    double dy = std::max({0.0, s.bounds.top - cy, cy - s.bounds.Bottom()});
    return dx * dx + dy * dy;
  };
  return std::min_element(screens.begin(), screens.end(),
                          [&](const Screen& a, const Screen& b) { return distance(a) < distance(b); })
      ->displayID;
}

double Window::ScaleFactor() const {
  uint32_t id = DisplayID();
  for (const Screen& s : Screens())
    if (s.displayID == id) return s.scaleFactor;
  return 1.0;
}

// --- showing ----------------------------------------------------------------------------

namespace detail {

void ApplyWindowFlags(Window& w) {
  auto& d = w.data();
  if (!d.top) return;
  Qt::WindowFlags f;
  const bool full = w.FullScreen() && VirtualDesktop();
  switch (full ? WindowKind::Borderless : w.Kind()) {
    case WindowKind::Document: f = Qt::Window; break;
    case WindowKind::MovableModal: f = Qt::Dialog; break;
    case WindowKind::PlainBox: f = Qt::Dialog | Qt::FramelessWindowHint; break;
    case WindowKind::Borderless: f = Qt::Window | Qt::FramelessWindowHint; break;
    case WindowKind::Floating: f = Qt::Tool; break;
    case WindowKind::DropDown: f = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint; break;
    case WindowKind::GlobalFloating:
      f = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
      break;
    case WindowKind::GlobalFloatingTitled: f = Qt::Window | Qt::WindowStaysOnTopHint; break;
  }
  if (!(f & Qt::FramelessWindowHint)) {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (w.HasCloseButton()) f |= Qt::WindowCloseButtonHint;
    if (WindowAccess::MinimizeButton(w)) f |= Qt::WindowMinimizeButtonHint;
    if (WindowAccess::MaximizeButton(w) && w.Resizable()) f |= Qt::WindowMaximizeButtonHint;
  }
  // Qt adds the system-menu hint to a titled window's flags itself: it is no
  // change. A change hides a visible window and shows it again, which a
  // window manager can take for a withdrawal after the map.
  if ((d.top->windowFlags() & ~Qt::WindowSystemMenuHint) == (f & ~Qt::WindowSystemMenuHint)) return;
  const bool wasVisible = d.top->isVisible();
  d.top->setWindowFlags(f);  // hides a visible widget
  if (wasVisible) d.top->show();
}

}  // namespace detail

namespace {

// Whether a shown window covers the whole of its display (a full-screen
// patch, also one placed over the display without the full-screen state).
bool CoversItsDisplay(const Window& w) {
  if (w.IsClosed() || !w.Visible() || w.Minimized()) return false;
  if (w.FullScreen()) return true;
  const Rect b = w.Bounds();
  for (const Screen& s : Screens())
    if (s.displayID == w.DisplayID())
      return b.left <= s.bounds.left && b.top <= s.bounds.top && b.Right() >= s.bounds.Right() &&
             b.Bottom() >= s.bounds.Bottom();
  return false;
}

}  // namespace

int Window::MenuBarHeight() const { return detail::ShownMenuBarHeight(*this); }

bool Window::Visible() const { return data_->top && data_->top->isVisible(); }

void Window::SetVisible(bool visible) {
  if (!opened_) {
    showAtOpen_ = visible;
    return;
  }
  if (visible) Show();
  else Hide();
}

void Window::Show() {
  if (closed_ || !data_->top) return;
  if (!opened_) OpenWindow(false);
  if (closed_) return;
  const bool wasShown = Visible() && !data_->top->isMinimized();
  if (!placed_) {
    // First showing without a placement: centred on the main screen.
    auto screens = Screens();
    if (!screens.empty()) {
      const Rect s = screens.front().available;
      bounds_.left = s.left + (s.width - bounds_.width) / 2;
      bounds_.top = s.top + (s.height - bounds_.height) / 2;
    }
    placed_ = true;
  }
  detail::ApplyWindowFlags(*this);
  detail::RefreshWindowMenuBar(*this);
  data_->top->setWindowTitle(detail::Q(title_));
  if (modalDepth_ > 0 || kind_ == WindowKind::MovableModal || kind_ == WindowKind::PlainBox)
    data_->top->setWindowModality(Qt::ApplicationModal);
  detail::PlaceWidgets(*this);
  detail::ApplyCursor(data_->top, cursor_);
  data_->lastScale = ScaleFactor();
  if (QScreen* qs = detail::QScreenForDisplay(DisplayID())) {
    data_->top->winId();
    data_->top->windowHandle()->setScreen(qs);
    detail::PlaceWidgets(*this);
  }
  // While another program's window has the keyboard (a person typing
  // there during a measurement), a patch (a frameless or full-screen
  // window) shown and a window shown again come to the front without
  // taking it; the program's prompts take it when they open.
  const bool activate = activateOnShow_ && !((wasShown || kind_ == WindowKind::Borderless || fullScreen_) &&
                                             detail::AnotherProgramHasTheKeyboard());
  data_->top->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  ApplyTransientParent();
  if (notification_ && !data_->top->isVisible()) detail::MarkAsNotification(data_->top);
  if (!data_->top->isVisible() && !(data_->top->windowFlags() & Qt::FramelessWindowHint))
    detail::TellTitleBarButtons(data_->top, closeButton_, minimizeButton_, maximizeButton_ && resizable_,
                                kind_ == WindowKind::Floating);
  QPointer<QWindow> previouslyActive = QGuiApplication::focusWindow();
  if (fullScreen_ && !detail::VirtualDesktop()) data_->top->showFullScreen();
  else data_->top->show();
  data_->shownAtOffset = true;
  if (QGuiApplication::platformName() != "offscreen") data_->top->raise();  // offscreen has no stacking
  if (activate) data_->top->activateWindow();
  else detail::RestoreActivation(previouslyActive);
  detail::RaiseInStack(this);
  // A patch shown under a waiting prompt takes it as its own.
  if (CoversItsDisplay(*this)) RelinkOthers();
  // The windows this one owns stay in front of it, in their own order.
  const std::vector<Window*> open = detail::WindowsFrontToBack();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (*it != this && (*it)->StaysAbove() == this && (*it)->Visible()) detail::RaiseInStack(*it);
}

Rect Window::ShownBounds() const {
  const QPoint offset = data_->nativeOffset;
  return Rect{bounds_.left + offset.x(), bounds_.top + offset.y(), bounds_.width, bounds_.height};
}

Window* Window::Owner() const {
  const std::shared_ptr<Window> owner = owner_.lock();
  return owner && !owner->IsClosed() ? owner.get() : nullptr;
}

void Window::SetOwner(Window* owner) {
  if (owner == this) owner = nullptr;
  owner_ = owner ? owner->weak_from_this() : std::weak_ptr<Window>();
  if (Visible()) ApplyTransientParent();
}

namespace detail {

void KeepAbovePatch(QWidget& dialog) {
  if (dialog.parentWidget()) return;  // its parent's already
  for (Window* w : WindowsFrontToBack()) {
    if (!CoversItsDisplay(*w) || w->ModalWhileShown() || !w->native()) continue;
    auto* top = static_cast<QWidget*>(w->native());
    dialog.winId();
    if (QWindow* handle = dialog.windowHandle()) handle->setTransientParent(top->windowHandle());
    return;
  }
}

}  // namespace detail

Window* Window::StaysAbove() const {
  Window* owner = Owner();
  if (owner && owner->Visible() && !owner->Minimized()) return owner;
  // A modal window (a prompt, an error box) whose owner does not show, or
  // without one, over a full-screen patch of its display is the patch's:
  // the window manager then keeps it above the patch whatever the person
  // presses, the patch raised with it in front. Linked to a hidden window
  // (or the program's hidden leader window), it is kept in front of none,
  // and a pressed full-screen patch comes over it.
  if (!ModalWhileShown()) return owner;
  const uint32_t display = DisplayID();
  for (Window* w : detail::WindowsFrontToBack())
    if (w != this && CoversItsDisplay(*w) && w->DisplayID() == display && !w->ModalWhileShown()) return w;
  return owner;
}

void Window::RelinkOthers() {
  for (Window* w : detail::WindowsFrontToBack())
    if (w != this && !w->IsClosed() && w->Visible()) w->ApplyTransientParent();
}

void Window::ApplyTransientParent() {
  if (!data_->top) return;
  data_->top->winId();
  QWindow* handle = data_->top->windowHandle();
  if (!handle) return;
  Window* owner = StaysAbove();
  QWidget* ownerTop = owner ? owner->data_->top : nullptr;
  if (ownerTop) ownerTop->winId();
  QWindow* parent = ownerTop ? ownerTop->windowHandle() : nullptr;
  if (handle->transientParent() == parent) return;
  handle->setTransientParent(parent);
  // The toolkit tells the window manager only when it maps the window; a
  // window manager that learns of the owner later leaves the window where
  // it was in its stacking, perhaps behind the owner, until one of them is
  // raised.
  if (handle->isVisible()) {
    detail::SetShownTransientParent(*handle, parent);
    if (parent && parent->isVisible() && QGuiApplication::platformName() != "offscreen") data_->top->raise();
  }
}

void Window::ShowWithoutActivating() {
  activateOnShow_ = false;
  Show();
  activateOnShow_ = true;
}

void Window::Hide() {
  if (!data_->top) return;
  const bool patch = CoversItsDisplay(*this);
  data_->top->hide();
  detail::ReleaseActivation(*this);
  // The prompts it held go to the patch below, if any, or to none.
  if (patch) RelinkOthers();
}

void Window::ShowModal() {
  if (closed_ || !data_->top) return;
  // Once the application has quit (its windows closed, say at the end of the
  // session while a start-up step still runs) no modal window opens: nothing
  // would close it, and nobody is asked any more. Nor once the program's
  // exit steps run: they wait for nobody.
  if (detail::ApplicationHasQuit() || ProgramEnding()) return;
  auto self = shared_from_this();
  QPointer<QWindow> madeModal;  // made modal here, where it was shown
  if (Visible() && data_->top->windowModality() != Qt::ApplicationModal) {
    // Qt takes a window's modality on showing it; a shown window becomes
    // modal where it is. Hidden and mapped again instead, a window manager
    // may take the new map for the old one and withdraw the window after it.
    data_->top->setWindowModality(Qt::ApplicationModal);
    madeModal = data_->top->windowHandle();
    if (madeModal) QGuiApplicationPrivate::showModalWindow(madeModal);
  }
  ++modalDepth_;
  Show();
  if (const auto& hook = detail::GetModalHook()) {
    std::weak_ptr<Window> weak = self;
    CallLater(0, [weak, hook] {
      if (auto w = weak.lock())
        if (!w->IsClosed() && w->Visible()) hook(*w);
    });
  }
  // fw's modal wait: nested on the main thread, a yield inside a Thread.
  RunModalLoop([this] { return closed_ || !Visible(); });
  --modalDepth_;
  if (!closed_ && Visible()) ApplyTransientParent();
  // Qt lets go of a window it made modal itself as it hides it; this one
  // goes from its modal windows here.
  if (madeModal && !madeModal->isVisible()) QGuiApplicationPrivate::hideModalWindow(madeModal);
  if (!closed_ && modalDepth_ == 0 && data_->top && kind_ == WindowKind::Document)
    data_->top->setWindowModality(Qt::NonModal);
}

void Window::Close() {
  if (closed_) return;
  auto self = shared_from_this();
  if (opened_) {
    CloseControls();
    detail::Raise([this] { Event_Closing(); });
  }
  closed_ = true;
  // The windows it owned or held lose the link (which the window system
  // would keep naming the destroyed window).
  for (Window* w : detail::WindowsFrontToBack())
    if (w != this && (w->owner_.lock().get() == this || w->Visible())) w->ApplyTransientParent();
  detail::ForgetOpenWindow(this);
  if (data_->top) {
    data_->top->closingFromCode = true;
    data_->top->hide();
  }
  // The widgets and the framework's reference go once no handler of this
  // window (or any other) is on the stack.
  detail::WhenNoHandlerRuns([self] {
    auto& d = self->data();
    if (d.top) {
      d.top->owner_ = nullptr;
      d.content->owner_ = nullptr;
      delete d.top.data();
    }
    detail::ReleaseOpenWindow(self);
  });
}

void Window::Minimize() {
  if (data_->top && Visible()) data_->top->showMinimized();
}

void Window::Restore() {
  if (data_->top && Minimized()) data_->top->showNormal();
}

bool Window::Minimized() const { return data_->top && data_->top->isMinimized(); }
bool Window::Active() const { return data_->top && data_->top->isActiveWindow(); }

// --- drawing ----------------------------------------------------------------------------

void Window::Refresh(bool immediately) {
  if (!data_->content) return;
  // Inside a paint handler the repaint waits for the paint to end, as a
  // control's does.
  if (immediately && !detail::InPaint()) data_->content->repaint();
  else data_->content->update();
}

void Window::RefreshRect(int left, int top, int width, int height) {
  if (data_->content) data_->content->update(left, top, width, height);
}

void Window::DrawInto(Graphics& g, int x, int y) {
  if (!data_->content) throw NilObjectException("fw: the window has been closed");
  QPainter& p = detail::PainterOf(g);
  p.save();
  p.translate(x, y);
  data_->content->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.restore();
}

Picture Window::BitmapForCaching(int width, int height) const {
  if (width < 0 || height < 0)
    throw InvalidArgumentException("fw: a picture's size cannot be negative (" + std::to_string(width) + " x " +
                                   std::to_string(height) + ")");
  return Picture::ForScale(width, height, ScaleFactor());
}

void Window::SetCursor(MouseCursor cursor) {
  cursor_ = cursor;
  if (data_->content) detail::ApplyCursor(data_->content, cursor);
}

int Window::MouseX() const { return data_->content ? data_->content->mapFromGlobal(QCursor::pos()).x() : 0; }
int Window::MouseY() const { return data_->content ? data_->content->mapFromGlobal(QCursor::pos()).y() : 0; }

Control* Window::FocusedControl() const {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !data_->top || focus->window() != data_->top) return nullptr;
  return detail::ControlOfWidget(focus);
}

Control* Window::FocusControl() const {
  QWidget* focus = data_->top ? data_->top->focusWidget() : nullptr;
  return focus ? detail::ControlOfWidget(focus) : nullptr;
}

bool Window::ModalWhileShown() const {
  return modalDepth_ > 0 || kind_ == WindowKind::MovableModal || kind_ == WindowKind::PlainBox;
}

bool Window::PushDefaultOrCancel(int which) {
  if (which != 0 && which != 1) return false;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* b = dynamic_cast<PushButton*>(ControlAt(i));
    if (!b || !b->Enabled() || !b->IsShown()) continue;
    if ((which == 0 && b->Default()) || (which == 1 && b->Cancel())) {
      b->Press();
      return true;
    }
  }
  return false;
}

// --- menus ------------------------------------------------------------------------------

void Window::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_[itemName] = std::move(handler);
}

bool Window::HasMenuHandler(const std::string& itemName) const {
  auto it = menuHandlers_.find(itemName);
  return it != menuHandlers_.end() && it->second;
}

bool Window::HandleMenuItem(const std::string& itemName) {
  auto it = menuHandlers_.find(itemName);
  if (it == menuHandlers_.end() || !it->second) return false;
  auto handler = it->second;
  return detail::RaiseBool([&] { return handler(); });
}

// --- default events -------------------------------------------------------------------

bool Window::Event_CancelClosing(bool) { return false; }
bool Window::Event_KeyDown(const std::string&) { return false; }
void Window::Event_MouseMove(int, int) {}
bool Window::Event_MouseDown(int, int) { return false; }
bool Window::Event_MouseWheel(int, int, int, int) { return false; }
void Window::Event_Paint(Graphics&, const std::vector<Rect>&) {}

}  // namespace fw
