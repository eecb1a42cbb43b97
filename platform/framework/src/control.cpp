// The control base and hosts: adding controls in inventory order, their
// openings, geometry and locks, the common properties, the mouse rules
// (MouseDown answering True keeps the drag and the release; a press on a
// control with no press behaviour of its own goes to the control it lies
// on) and the routing of keys (focused control, then window, then default
// and cancel buttons).
#include "fw/control.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/text.h"
#include "fw/window.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {

namespace detail {
namespace {

std::unordered_map<const QWidget*, Control*>& ControlWidgets() {
  static std::unordered_map<const QWidget*, Control*> map;
  return map;
}

// The control of a widget that may have gone since (nullptr then).
Control* LiveControlOf(const QPointer<QWidget>& widget) {
  if (!widget) return nullptr;
  auto found = ControlWidgets().find(widget.data());
  return found == ControlWidgets().end() ? nullptr : found->second;
}

QWidget* WidgetOf(const Control& c) { return static_cast<QWidget*>(c.native()); }

// A point of `from` in the coordinates of `to` (both of one window).
QPoint MapBetween(const Control& from, const Control& to, QPoint p) {
  QWidget* a = WidgetOf(from);
  QWidget* b = WidgetOf(to);
  return b->mapFrom(b->window(), a->mapTo(a->window(), p));
}

// The controls that have no press behaviour of their own: a press on one
// whose handler does not take it belongs to the control it lies on.
bool PassesPressOn(const Control& c) {
  return dynamic_cast<const Label*>(&c) || dynamic_cast<const Rectangle*>(&c) || dynamic_cast<const Canvas*>(&c) ||
         dynamic_cast<const Line*>(&c) || dynamic_cast<const GroupBox*>(&c) || dynamic_cast<const RichLabel*>(&c) ||
         dynamic_cast<const ProgressBar*>(&c);
}

struct PressAnswer {
  bool taken = false;  // a handler of the control answered the press
  bool keep = false;   // and kept the drags and the release
};

// Raises MouseDown on `c`. The framework's own MouseDown, reached when
// neither a handler nor a subclass answers, marks the press declined, as
// does an override answering PassPressOn(); a canvas with a double-press
// handler takes its presses all the same.
PressAnswer OfferPress(Control& c, QPoint p) {
  c.data().pressDeclined = false;
  PressAnswer a;
  a.keep = RaiseBool([&] { return ControlAccess::MouseDown(c, p.x(), p.y()); });
  const auto* canvas = dynamic_cast<const Canvas*>(&c);
  a.taken = a.keep || !c.data().pressDeclined || (canvas && canvas->onDoublePressed);
  return a;
}

// True when `c` is `ancestor` or lies on it, through any number of parents.
bool LiesOn(const Control* c, const Control& ancestor) {
  for (; c; c = c->Parent())
    if (c == &ancestor) return true;
  return false;
}

bool HasControlsOnIt(const Control& c) {
  const ControlHost* host = c.Host();
  if (!host) return false;
  for (int i = 0; i < host->ControlCount(); ++i)
    if (host->ControlAt(i)->Parent() == &c) return true;
  return false;
}

// The pointer is over the control when it is over its widget or over a
// control lying on it: a card's label is part of the card.
bool PointerOverOrOn(const Control& c) {
  if (QWidget* w = WidgetOf(c); w && w->underMouse()) return true;
  const ControlHost* host = c.Host();
  if (!host) return false;
  for (int i = 0; i < host->ControlCount(); ++i) {
    Control* other = host->ControlAt(i);
    QWidget* w = WidgetOf(*other);
    if (other != &c && w && w->isVisible() && w->underMouse() && LiesOn(other, c)) return true;
  }
  return false;
}

// The pointer is over the control or not: MouseEnter or MouseExit when that
// changes. Qt's own enter and leave and the crossings seen during a press
// both come here, so the leave Qt sends after a release away from the
// control, when the exit was already reported, is not reported again.
void NotePointer(Control& c, bool inside) {
  if (c.data().pointerInside == inside) return;
  c.data().pointerInside = inside;
  if (!ControlAccess::Live(c)) return;
  Raise([&] {
    if (inside) ControlAccess::MouseEnter(c);
    else ControlAccess::MouseExit(c);
  });
}

// The pointer reached `c`: it is over `c` and over every control `c` lies
// on, the outermost entered first.
void NoteEntered(Control& c) {
  std::vector<QPointer<QWidget>> chain;
  for (Control* a = &c; a; a = a->Parent()) chain.emplace_back(WidgetOf(*a));
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (Control* a = LiveControlOf(*it)) NotePointer(*a, true);
}

void NoteLeft(Control& c);

// The mouse events of a control's widget (and of its viewport).
class ControlFilter : public QObject {
 public:
  static ControlFilter& Get() {
    static ControlFilter* f = new ControlFilter;
    return *f;
  }

  bool eventFilter(QObject* obj, QEvent* e) override {
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget) return false;
    auto found = ControlWidgets().find(widget);
    if (found == ControlWidgets().end()) return false;
    Control* c = found->second;
    auto* native = static_cast<QWidget*>(c->native());
    if (!native) return false;
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::Move ||
        e->type() == QEvent::Resize) {
      NoteControlsChanged(widget);
      return false;
    }
    auto point = [&](QMouseEvent* m) { return widget->mapTo(native->window(), m->position().toPoint()) -
                                              native->mapTo(native->window(), QPoint(0, 0)); };
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) return false;
        QPoint p = point(m);
        // The second press of a double click is a press first: down, up,
        // down, double press, up.
        if (!ControlAccess::Live(*c)) return false;
        // A press lies inside the control whatever enter and leave the window
        // system has lost (the pointer left for a box's frame, and the box
        // closed by the window manager is gone from under it): it, and every
        // control it lies on, is entered before it is pressed, so that its
        // release presses it.
        NoteEntered(*c);
        if (!ControlAccess::Live(*c)) return false;
        c->data().pressReceiver = nullptr;
        Control* receiver = c;
        QPoint at = p;
        bool keep = false;
        if (!PassesPressOn(*c)) {
          keep = RaiseBool([&] { return ControlAccess::MouseDown(*c, p.x(), p.y()); });
        } else {
          // Up the controls it lies on until one takes the press; it alone
          // gets it, in its own coordinates.
          PressAnswer answer = OfferPress(*c, p);
          for (Control* up = c->Parent(); !answer.taken && up && ControlAccess::Live(*c); up = up->Parent()) {
            if (!WidgetOf(*up)) break;
            receiver = up;
            at = MapBetween(*c, *up, p);
            answer = OfferPress(*up, at);
          }
          if (!answer.taken) {
            receiver = c;
            at = p;
          }
          keep = answer.keep;
        }
        if (!ControlAccess::Live(*c)) return keep;
        receiver->data().tracking = keep;
        if (keep && receiver != c) c->data().pressReceiver = WidgetOf(*receiver);
        if (e->type() == QEvent::MouseButtonDblClick) ControlAccess::DoublePress(*receiver, at.x(), at.y());
        return keep;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        QPoint p = point(m);
        Control* owner = c;
        if (Control* r = LiveControlOf(c->data().pressReceiver)) {
          owner = r;
          p = MapBetween(*c, *r, p);
        }
        // While a button is held the moves keep coming here wherever the
        // pointer is, and Qt holds back enter and leave until the release:
        // crossing the control's edge is reported as it happens.
        if (m->buttons() != Qt::NoButton) NotePointer(*owner, WidgetOf(*owner)->rect().contains(p));
        if (owner->data().tracking) {
          Raise([&] { ControlAccess::MouseDrag(*owner, p.x(), p.y()); });
          return true;
        }
        if (ControlAccess::Live(*c)) Raise([&] { ControlAccess::MouseMove(*c, p.x(), p.y()); });
        return false;
      }
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        Control* owner = c;
        QPoint p = point(m);
        if (Control* r = LiveControlOf(c->data().pressReceiver)) {
          owner = r;
          p = MapBetween(*c, *r, p);
        }
        if (!owner->data().tracking || m->button() != Qt::LeftButton) return false;
        owner->data().tracking = false;
        c->data().pressReceiver = nullptr;
        Raise([&] { ControlAccess::MouseUp(*owner, p.x(), p.y()); });
        return true;
      }
      case QEvent::Enter:
        if (widget == native) NoteEntered(*c);
        return false;
      case QEvent::Leave:
        if (widget == native) NoteLeft(*c);
        return false;
      case QEvent::FocusIn:
        if (ControlAccess::Live(*c)) Raise([&] { ControlAccess::FocusReceived(*c); });
        return false;
      case QEvent::FocusOut:
        if (ControlAccess::Live(*c)) Raise([&] { ControlAccess::FocusLost(*c); });
        return false;
      default:
        return false;
    }
  }
};

// The pointer left `c`'s widget. A control nothing lies on is left at once.
// For the others, and for the controls `c` lies on, Qt's enter of the widget
// the pointer went to comes after this leave: whether the pointer is still
// over them (on one of their labels, say) is asked once that has come, the
// innermost first.
void NoteLeft(Control& c) {
  if (!HasControlsOnIt(c)) NotePointer(c, false);
  std::vector<QPointer<QWidget>> chain;
  for (Control* a = HasControlsOnIt(c) ? &c : c.Parent(); a; a = a->Parent()) chain.emplace_back(WidgetOf(*a));
  if (chain.empty()) return;
  QMetaObject::invokeMethod(
      &ControlFilter::Get(),
      [chain] {
        for (const auto& w : chain)
          if (Control* a = LiveControlOf(w); a && a->data().pointerInside && !PointerOverOrOn(*a)) NotePointer(*a, false);
      },
      Qt::QueuedConnection);
}

bool IsKey(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }

// Keys of fw windows, seen once at their first receiver: the focus widget of
// the window the key came to, else that window. A window gets keys while
// another is the active one (or none is): they go to its own focus widget,
// which is then not the application's.
//
// A key's release reaches a window only when its press came to the same
// window: a dialog or box that a press of Return, Escape or Space closed
// leaves the release to the window under it, whose focused control must not
// take it for a key of its own (a button pressed by the release).
class KeyRouter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* target = qobject_cast<QWidget*>(obj);
    if (!target) return false;
    QWidget* top = target->window();
    QWidget* focus = top->focusWidget();
    if (obj != (focus ? focus : top)) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyPress) {
      pressedIn_[ke->key()] = top;
    } else {
      const auto pressed = pressedIn_.find(ke->key());
      const bool here = pressed != pressedIn_.end() && pressed->second == top;
      if (pressed != pressedIn_.end() && !ke->isAutoRepeat()) pressedIn_.erase(pressed);
      if (!here) return true;
    }
    Window* w = WindowOfWidget(target);
    if (!w || w->IsClosed() || !w->IsOpened()) return false;
    const std::string key = KeyText(*ke);
    if (key.empty()) return false;
    Control* c = ControlOfWidget(target);
    if (e->type() == QEvent::KeyRelease) {
      if (auto* canvas = dynamic_cast<Canvas*>(c)) Raise([&] { ControlAccess::KeyUp(*canvas, key); });
      if (!w->IsClosed()) Raise([&] { WindowAccess::KeyUp(*w, key); });
      return false;
    }
    const bool dialogKey = IsKey(key, '\r') || IsKey(key, '\x03') || IsKey(key, '\x1b') || IsKey(key, '\t');
    if (auto* canvas = dynamic_cast<Canvas*>(c)) {
      if (RaiseBool([&] { return ControlAccess::KeyDown(*canvas, key); })) return true;
    } else if (auto* field = dynamic_cast<TextField*>(c)) {
      if (RaiseBool([&] { return ControlAccess::KeyDown(*field, key); })) return true;
      if (!dialogKey) return false;  // typing belongs to the field
      ControlAccess::FinishEditing(*field);  // the field does not see a key taken here
    }
    if (RaiseBool([&] { return WindowAccess::KeyDown(*w, key); })) return true;
    // A key the window left: one without a menu bar still runs the bar's shortcuts.
    if ((ke->modifiers() & Qt::ControlModifier) && !w->IsClosed() && RunShortcutWithoutBar(*w, *ke)) return true;
    if (IsKey(key, '\r') || IsKey(key, '\x03')) return w->PushDefaultOrCancel(0);
    if (IsKey(key, '\x1b')) return w->PushDefaultOrCancel(1);
    return false;
  }

 private:
  // The window each key held down was pressed in.
  std::unordered_map<int, QPointer<QWidget>> pressedIn_;
};

}  // namespace

void RegisterControlWidget(QWidget* widget, Control* control) {
  ControlWidgets()[widget] = control;
  widget->installEventFilter(&ControlFilter::Get());
  QObject::connect(widget, &QObject::destroyed, [widget] { ControlWidgets().erase(widget); });
}

void UnregisterControlWidget(QWidget* widget) {
  ControlWidgets().erase(widget);
  widget->removeEventFilter(&ControlFilter::Get());
}

Control* ControlOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    auto it = ControlWidgets().find(w);
    if (it != ControlWidgets().end()) return it->second;
  }
  return nullptr;
}

QWidget* HostWidget(const ControlHost& host) { return host.hostData().widget; }

void InstallKeyRouting() {
  static QPointer<KeyRouter> router;  // goes with the application
  if (router || !WidgetsApp()) return;
  router = new KeyRouter;
  router->setParent(WidgetsApp());
  WidgetsApp()->installEventFilter(router);
}

std::string KeyText(const QKeyEvent& e) {
  // With the Command key (Ctrl) a letter or digit is that character, as the
  // framework's key events give it, not the control code Qt's text holds
  // (Ctrl-A would be Home's chr(1)).
  if (e.modifiers() & Qt::ControlModifier) {
    const int k = e.key();
    const bool shift = e.modifiers() & Qt::ShiftModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return std::string(1, static_cast<char>((shift ? 'A' : 'a') + (k - Qt::Key_A)));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return std::string(1, static_cast<char>('0' + (k - Qt::Key_0)));
  }
  switch (e.key()) {
    case Qt::Key_Return: return "\r";
    case Qt::Key_Enter: return "\x03";
    case Qt::Key_Escape: return "\x1b";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "\t";
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Delete: return "\x7f";
    case Qt::Key_Left: return "\x1c";
    case Qt::Key_Right: return "\x1d";
    case Qt::Key_Up: return "\x1e";
    case Qt::Key_Down: return "\x1f";
    case Qt::Key_Home: return "\x01";
    case Qt::Key_End: return "\x04";
    case Qt::Key_PageUp: return "\x0b";
    case Qt::Key_PageDown: return "\x0c";
    default: return S(e.text());
  }
}

Qt::CursorShape ToQtCursor(MouseCursor cursor) {
  switch (cursor) {
    case MouseCursor::Standard:
    case MouseCursor::Arrow: return Qt::ArrowCursor;
    case MouseCursor::FingerPointer: return Qt::PointingHandCursor;
    case MouseCursor::IBeam: return Qt::IBeamCursor;
    case MouseCursor::Cross: return Qt::CrossCursor;
    case MouseCursor::Wait: return Qt::WaitCursor;
    case MouseCursor::OpenHand: return Qt::OpenHandCursor;
    case MouseCursor::ClosedHand: return Qt::ClosedHandCursor;
    case MouseCursor::SplitterEastWest: return Qt::SplitHCursor;
    case MouseCursor::SplitterNorthSouth: return Qt::SplitVCursor;
    case MouseCursor::Invisible: return Qt::BlankCursor;
    case MouseCursor::MagnifierPlus:
    case MouseCursor::MagnifierMinus: return Qt::BitmapCursor;
  }
  return Qt::ArrowCursor;
}

namespace {

// A 24-point loupe: a ring with a handle to the lower right, a plus or a
// minus inside; drawn white under black so that it shows on any picture.
QCursor MagnifierCursor(bool plus) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (int pass = 0; pass < 2; ++pass) {
    QPen pen(pass == 0 ? Qt::white : Qt::black, pass == 0 ? 4.0 : 2.0);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(9.5, 9.5), 7.0, 7.0);
    p.drawLine(QPointF(14.5, 14.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus) p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
  }
  p.end();
  return QCursor(pixmap, 9, 9);
}

}  // namespace

void ApplyCursor(QWidget* widget, MouseCursor cursor) {
  if (!widget) return;
  if (cursor == MouseCursor::Standard) widget->unsetCursor();
  else if (cursor == MouseCursor::MagnifierPlus || cursor == MouseCursor::MagnifierMinus)
    widget->setCursor(MagnifierCursor(cursor == MouseCursor::MagnifierPlus));
  else widget->setCursor(QCursor(ToQtCursor(cursor)));
}

}  // namespace detail

// --- ControlHost ------------------------------------------------------------------------

ControlHost::ControlHost() : hostData_(std::make_unique<HostData>()) {}
ControlHost::~ControlHost() = default;

Control* ControlHost::ControlAt(int index) const {
  if (index < 0 || index >= ControlCount()) return nullptr;
  return controls_[index].get();
}

Control* ControlHost::FindControl(const std::string& name, int index) const {
  for (const auto& c : controls_)
    if (c->Name() == name && (index < 0 || c->Index() == index)) return c.get();
  return nullptr;
}

Control& ControlHost::AddControl(std::unique_ptr<Control> control, const std::string& name, Rect bounds) {
  if (bounds.width < 0 || bounds.height < 0)
    throw InvalidArgumentException("fw: control \"" + name + "\" cannot have a negative size (" +
                                   std::to_string(bounds.width) + " x " + std::to_string(bounds.height) + ")");
  Control& c = *control;
  controls_.push_back(std::move(control));
  c.Attach(this, name, bounds);
  return c;
}

void ControlHost::OpenControls() {
  // Focus order: numbered controls first, then the rest, in inventory order.
  std::vector<Control*> order;
  for (auto& c : controls_) order.push_back(c.get());
  std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) {
    auto key = [](Control* c) { return c->TabIndex() < 0 ? INT32_MAX : c->TabIndex(); };
    return key(a) < key(b);
  });
  for (size_t i = 1; i < order.size(); ++i) {
    auto* a = static_cast<QWidget*>(order[i - 1]->native());
    auto* b = static_cast<QWidget*>(order[i]->native());
    if (a && b) QWidget::setTabOrder(a, b);
  }
  // Indexes: an opening may add controls.
  for (size_t i = 0; i < controls_.size(); ++i) {
    Control* c = controls_[i].get();
    if (c->data().opened) continue;  // embedded into an open window, opened then
    c->data().opened = true;
    if (auto* container = dynamic_cast<ContainerControl*>(c)) container->OpenControls();
    detail::Raise([c] { ControlAccess::Opening(*c); });
  }
}

void ControlHost::CloseControls() {
  for (size_t i = 0; i < controls_.size(); ++i) {
    Control* c = controls_[i].get();
    if (auto* container = dynamic_cast<ContainerControl*>(c)) container->CloseControls();
    detail::Raise([c] { ControlAccess::Closing(*c); });
  }
}

void ControlHost::ApplyLocks(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  const int dw = newWidth - oldWidth, dh = newHeight - oldHeight;
  if (dw == 0 && dh == 0) return;
  for (auto& c : controls_) {
    Rect b = c->Bounds();
    if (c->LockRight()) {
      if (c->LockLeft()) b.width = std::max(0, b.width + dw);
      else b.left += dw;
    }
    if (c->LockBottom()) {
      if (c->LockTop()) b.height = std::max(0, b.height + dh);
      else b.top += dh;
    }
    if (!(b == c->Bounds())) c->SetBounds(b);
  }
}

void ControlHost::RefreshChildrenOf(const Control* parent) {
  for (auto& c : controls_) {
    if (c->Parent() == parent) {
      c->ApplyState();
      RefreshChildrenOf(c.get());
    }
  }
}

// --- Control --------------------------------------------------------------------------------

Control::Control() : data_(std::make_unique<ControlData>()) { detail::RequireWidgets("a control"); }

Control::~Control() {
  if (QWidget* w = data_->widget) {
    detail::UnregisterControlWidget(w);
    if (!w->parentWidget()) delete w;  // never attached
  }
}

void Control::SetNative(void* widget) {
  auto* w = static_cast<QWidget*>(widget);
  data_->widget = w;
  w->hide();
  w->setMouseTracking(true);
  detail::RegisterControlWidget(w, this);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    area->viewport()->setMouseTracking(true);
    detail::RegisterControlWidget(area->viewport(), this);
  }
}

void* Control::native() const { return data_->widget.data(); }

void Control::Attach(ControlHost* host, const std::string& name, Rect bounds) {
  host_ = host;
  name_ = name;
  bounds_ = bounds;
  if (QWidget* w = data_->widget) {
    w->setParent(detail::HostWidget(*host));
    w->setObjectName(detail::Q(name));
    ApplyGeometry();
    ApplyStyle();
    ApplyState();
  }
  Attached();
  // Added to an open window: its opening runs now (a container's ran in
  // Attached, after its own controls').
  if (HandlersLive() && !data_->opened) {
    data_->opened = true;
    detail::Raise([this] { Event_Opening(); });
  }
}

Window* Control::TrueWindow() const { return host_ ? host_->TrueWindow() : nullptr; }

bool Control::HandlersLive() const {
  Window* w = TrueWindow();
  return w && w->IsOpened() && !w->IsClosed();
}

void Control::SetParent(Control* parent) {
  if (parent == this) throw InvalidParentException("fw: a control cannot be its own parent");
  if (parent && parent->Host() != host_)
    throw InvalidParentException("fw: control \"" + name_ + "\" and its parent \"" + parent->Name() +
                                 "\" lie in different hosts");
  parent_ = parent;
  ApplyState();
  if (parent && data_->widget && parent->native()) data_->widget->raise();
}

void Control::SetPanelIndex(int index) {
  panelIndex_ = index < 0 ? -1 : index;
  ApplyState();
  if (host_) host_->RefreshChildrenOf(this);
}

void Control::ApplyGeometry() {
  if (QWidget* w = data_->widget) w->setGeometry(bounds_.left, bounds_.top, bounds_.width, bounds_.height);
}

void Control::SetLeft(int left) { SetBounds(Rect{left, bounds_.top, bounds_.width, bounds_.height}); }
void Control::SetTop(int top) { SetBounds(Rect{bounds_.left, top, bounds_.width, bounds_.height}); }
void Control::SetWidth(int width) { SetBounds(Rect{bounds_.left, bounds_.top, width, bounds_.height}); }
void Control::SetHeight(int height) { SetBounds(Rect{bounds_.left, bounds_.top, bounds_.width, height}); }

void Control::SetBounds(Rect bounds) {
  if (bounds.width < 0 || bounds.height < 0)
    throw InvalidArgumentException("fw: control \"" + name_ + "\" cannot have a negative size");
  const Rect before = bounds_;
  bounds_ = bounds;
  ApplyGeometry();
  if (auto* host = dynamic_cast<ControlHost*>(this))
    host->ApplyLocks(before.width, before.height, bounds.width, bounds.height);
}

int Control::DesktopLeft() const {
  int x = bounds_.left;
  const ControlHost* h = host_;
  while (h) {
    x += h->Left();
    auto* container = dynamic_cast<const ContainerControl*>(h);
    h = container ? container->Host() : nullptr;
  }
  return x;
}

int Control::DesktopTop() const {
  int y = bounds_.top;
  const ControlHost* h = host_;
  while (h) {
    y += h->Top();
    auto* container = dynamic_cast<const ContainerControl*>(h);
    h = container ? container->Host() : nullptr;
  }
  return y;
}

void Control::SetLocks(bool left, bool top, bool right, bool bottom) {
  lockLeft_ = left;
  lockTop_ = top;
  lockRight_ = right;
  lockBottom_ = bottom;
}

bool Control::IsShown() const {
  if (!visible_) return false;
  if (parent_ && !(parent_->IsShown() && parent_->ShowsChild(*this))) return false;
  if (auto* container = dynamic_cast<const ContainerControl*>(host_)) return container->IsShown();
  return true;
}

bool Control::IsEnabledInChain() const {
  if (!enabled_) return false;
  if (parent_ && !parent_->IsEnabledInChain()) return false;
  if (auto* container = dynamic_cast<const ContainerControl*>(host_)) return container->IsEnabledInChain();
  return true;
}

void Control::ApplyState() {
  QWidget* w = data_->widget;
  if (!w || !host_) return;
  // Within a container the Qt parent already hides and disables; a group
  // box or tab panel is no Qt parent, so its state is applied here.
  const bool shown = visible_ && (!parent_ || (parent_->IsShown() && parent_->ShowsChild(*this)));
  const bool enabled = enabled_ && (!parent_ || parent_->IsEnabledInChain());
  // A hidden control gives up the keyboard focus, also while its window is
  // not the active one: otherwise Return would still click a hidden button.
  if (!shown && w->window()->focusWidget() == w) w->clearFocus();
  w->setVisible(shown);
  w->setEnabled(enabled);
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ApplyState();
  if (host_) host_->RefreshChildrenOf(this);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  ApplyState();
  if (host_) host_->RefreshChildrenOf(this);
}

void Control::SetTextFont(const Font& font) {
  font_ = font;
  ApplyStyle();
}
void Control::SetFontName(const std::string& name) {
  font_.name = name;
  ApplyStyle();
}
void Control::SetFontSize(double size) {
  font_.size = size;
  ApplyStyle();
}
void Control::SetBold(bool on) {
  font_.bold = on;
  ApplyStyle();
}
void Control::SetItalic(bool on) {
  font_.italic = on;
  ApplyStyle();
}
void Control::SetUnderline(bool on) {
  font_.underline = on;
  ApplyStyle();
}
void Control::SetTextColor(std::optional<Color> color) {
  textColor_ = color;
  ApplyStyle();
}
void Control::SetTransparent(bool on) {
  transparent_ = on;
  ApplyStyle();
}

void Control::SetTooltip(const std::string& text) {
  tooltip_ = text;
  if (QWidget* w = data_->widget) w->setToolTip(detail::Q(text));
}

void Control::ApplyStyle() {
  QWidget* w = data_->widget;
  if (!w) return;
  w->setFont(detail::ToQFont(font_, w));
  QPalette p = w->palette();
  if (textColor_) {
    QColor c = detail::ToQColor(*textColor_);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
  } else {
    QPalette base = QApplication::palette(w);
    p.setColor(QPalette::WindowText, base.color(QPalette::WindowText));
    p.setColor(QPalette::ButtonText, base.color(QPalette::ButtonText));
    p.setColor(QPalette::Text, base.color(QPalette::Text));
  }
  w->setPalette(p);
  w->setAttribute(Qt::WA_TranslucentBackground, transparent_);
}

void Control::SetTabIndex(int index) { tabIndex_ = index; }

void Control::SetAllowFocus(bool on) {
  allowFocus_ = on;
  if (QWidget* w = data_->widget) {
    if (!on) w->setFocusPolicy(Qt::NoFocus);
    else if (w->focusPolicy() == Qt::NoFocus) w->setFocusPolicy(Qt::StrongFocus);
  }
}

void Control::SetFocus() {
  if (QWidget* w = data_->widget) w->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const {
  QWidget* w = data_->widget;
  return w && (w->hasFocus() || (QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())));
}

void Control::SetCursor(MouseCursor cursor) {
  cursor_ = cursor;
  detail::ApplyCursor(data_->widget, cursor);
}

void Control::Refresh(bool immediately) {
  QWidget* w = data_->widget;
  if (!w) return;
  // Inside a paint handler an immediate repaint would start a second paint
  // of the window while the first one's painter is still active, and the
  // first paint would be lost: there the repaint waits for the paint to end.
  if (immediately && !detail::InPaint()) w->repaint();
  else w->update();
}

bool Control::IsEventImplemented(const std::string& eventName) const {
  const std::pair<const char*, bool> events[] = {
      {"Opening", static_cast<bool>(onOpening)},         {"Closing", static_cast<bool>(onClosing)},
      {"MouseDown", static_cast<bool>(onMouseDown)},     {"MouseDrag", static_cast<bool>(onMouseDrag)},
      {"MouseUp", static_cast<bool>(onMouseUp)},         {"MouseMove", static_cast<bool>(onMouseMove)},
      {"MouseEnter", static_cast<bool>(onMouseEnter)},   {"MouseExit", static_cast<bool>(onMouseExit)},
      {"FocusReceived", static_cast<bool>(onFocusReceived)}, {"FocusLost", static_cast<bool>(onFocusLost)},
  };
  for (const auto& [name, handled] : events)
    if (EqualsIgnoringCase(eventName, name)) return handled;
  return false;
}

void Control::Event_Opening() {
  if (onOpening) onOpening();
}
void Control::Event_Closing() {
  if (onClosing) onClosing();
}
bool Control::Event_MouseDown(int x, int y) { return onMouseDown ? onMouseDown(x, y) : PassPressOn(); }

bool Control::PassPressOn() {
  data_->pressDeclined = true;
  return false;
}
void Control::Event_MouseDrag(int x, int y) {
  if (onMouseDrag) onMouseDrag(x, y);
}
void Control::Event_MouseUp(int x, int y) {
  if (onMouseUp) onMouseUp(x, y);
}
void Control::Event_MouseMove(int x, int y) {
  if (onMouseMove) onMouseMove(x, y);
}
void Control::Event_MouseEnter() {
  if (onMouseEnter) onMouseEnter();
}
void Control::Event_MouseExit() {
  if (onMouseExit) onMouseExit();
}
void Control::Event_FocusReceived() {
  if (onFocusReceived) onFocusReceived();
}
void Control::Event_FocusLost() {
  if (onFocusLost) onFocusLost();
}

}  // namespace fw
