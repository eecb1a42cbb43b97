// Test support: input through QWindowSystemInterface (the path a desktop's
// events take into Qt, with mouse grabs, double-click detection and focus
// handling), grabs and pixel probes, and scripted modal steps.
#include "fw/ui_testing.h"

#include <QPointer>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "fw/events.h"
#include "fw/screens.h"
#include "sim/sim.h"
#include "graphics_internal.h"
#include "services_internal.h"
#include "ui_internal.h"

namespace fw::testing {
namespace {

// Collects the text of exceptions that reach the application's handler, so that a test can ask for
// them afterwards through TakeUnhandledExceptions. The exception is rethrown inside the handler
// only to find its type, and the handler returns true for each kind.
class TestApplication : public Application {
 public:
  using Application::Application;
  std::vector<std::string> exceptions;

 protected:
  bool Event_UnhandledException(std::exception_ptr e) override {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      exceptions.push_back(ex.what());
    } catch (...) {
      exceptions.push_back("(not a std::exception)");
    }
    return true;
  }
};

// The one application of the test program, or null before StartApplication and after
// StopApplication.
TestApplication* gApp = nullptr;
// Steps for modal windows still to open, first in, first out; each window that opens uses up one.
std::deque<std::function<void(Window&)>> gSteps;
std::vector<std::string> gModalErrors;

// Throws rather than return null, so the callers below can use the widget without a check.
QWidget* Native(const Control& c) {
  auto* w = static_cast<QWidget*>(c.native());
  if (!w) throw NilObjectException("fw testing: the control has no widget");
  return w;
}

QWidget* Top(const Window& w) {
  auto* t = static_cast<QWidget*>(w.native());
  if (!t) throw NilObjectException("fw testing: the window has no widget");
  return t;
}

// Events are injected per QWindow, which a widget gets only once it has a native window; asking
// for winId() makes Qt create it, so this also works before the first showing.
QWindow* Handle(QWidget* widget) {
  QWidget* top = widget->window();
  if (!top->windowHandle()) top->winId();
  return top->windowHandle();
}

// A negative coordinate stands for the middle of that axis, each on its own: in a control 80 wide,
// x = -1 and y = 5 give the point (40, 5).
QPoint ControlPoint(const Control& c, int x, int y) {
  return QPoint(x < 0 ? c.Width() / 2 : x, y < 0 ? c.Height() / 2 : y);
}

// The buttons held down according to the events sent so far. It is shared by all calls, so a move
// sent between a press and a release carries the pressed button and Qt sees a drag.
Qt::MouseButtons gButtons = Qt::NoButton;

// Qt wants the state after the event: a left press is sent with the left button already in
// gButtons, its release with the button already gone. Delivery is synchronous, so handlers have
// run when the call returns; processEvents then handles what they posted.
void SendMouse(QWidget* widget, QPoint local, QEvent::Type type, Qt::MouseButton button) {
  QWindow* window = Handle(widget);
  const QPoint inWindow = widget->mapTo(widget->window(), local);
  const QPoint global = widget->mapToGlobal(local);
  if (type == QEvent::MouseButtonPress) gButtons |= button;
  if (type == QEvent::MouseButtonRelease) gButtons &= ~button;
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
      window, QPointF(inWindow), QPointF(global), gButtons, button, type);
  QCoreApplication::processEvents();
}

}  // namespace

// Makes the application on the first call and returns the same one afterwards, when the name is
// ignored.
Application& StartApplication(const std::string& name) {
  if (!gApp) {
    // The last argument keeps a value that is already set, so the xcb chosen by XServerEnvironment
    // stays and other runs go offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    gApp = new TestApplication(name);
    gApp->Open();
    // With no step queued, the window is hidden and an error recorded, so a test goes on to report
    // the window instead of waiting for an answer nobody gives.
    detail::SetModalHook([](Window& w) {
      if (gSteps.empty()) {
        gModalErrors.push_back("a modal window opened with no step queued: \"" + w.Title() + "\"");
        w.Hide();
        return;
      }
      // The step leaves the queue before it runs, so if it opens another modal window, that one
      // gets the next step and not this one again.
      auto step = std::move(gSteps.front());
      gSteps.pop_front();
      step(w);
    });
  }
  return *gApp;
}

// The windows are closed while the application and the modal hook still exist; the Qt application
// object goes last. With gApp null again, a second call does nothing and StartApplication can
// begin anew.
void StopApplication() {
  if (!gApp) return;
  CloseAllWindows();
  detail::SetModalHook(nullptr);
  delete gApp;
  gApp = nullptr;
  delete QCoreApplication::instance();
}

std::vector<std::string> TakeUnhandledExceptions() {
  if (!gApp) return {};
  // Moving leaves the old vector in an unspecified state, so it is cleared to be sure that the
  // next call starts empty.
  auto out = std::move(gApp->exceptions);
  gApp->exceptions.clear();
  return out;
}

// Goes round three times, so that work queued by one round's handlers gets its turn in a later
// one.
void ProcessEvents() {
  for (int i = 0; i < 3; ++i) {
    QWindowSystemInterface::flushWindowSystemEvents();
    DoEvents();
  }
}

void CloseAllWindows() {
  for (Window* w : detail::WindowsFrontToBack()) w->Close();
  ProcessEvents();
}

// Closes through QWidget::close, which sends a close event that the window's handlers can still
// refuse; afterwards the window may therefore be open.
void CloseAsUser(Window& window) {
  Top(window)->close();
  ProcessEvents();
}

// Tells Qt that no window is active, as when the user turns to another program. A window without
// the focus is left alone, so this cannot take the focus from a different one.
void Deactivate(Window& window) {
  QWindow* handle = Handle(Top(window));
  if (QGuiApplication::focusWindow() != handle) return;
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      nullptr, Qt::ActiveWindowFocusReason);
  QCoreApplication::processEvents();
}

// Does nothing when the window has the focus already, so no second activation is delivered.
void Activate(Window& window) {
  QWindow* handle = Handle(Top(window));
  if (!handle || QGuiApplication::focusWindow() == handle) return;
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      handle, Qt::ActiveWindowFocusReason);
  QCoreApplication::processEvents();
}

namespace {

// The top-level geometry of the window's content rectangle (the menu bar
// the window shows lies above its content).
QRect TopGeometry(Window& window, Rect content) {
  // The menu bar's height is what the widget has beyond the content. With a widget 322 high and
  // content 300 high it is 22, so content placed at top 100 gives a rectangle from 78 with height
  // 322.
  const int menu = Top(window)->height() - window.Height();
  return QRect(content.left, content.top - menu, content.width, content.height + menu);
}

// Reports the geometry as coming from the window system, so Qt takes the path of a change made by
// the user rather than one asked for by the program.
void TellGeometry(Window& window, const QRect& top) {
  QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(Handle(Top(window)), top);
  ProcessEvents();
}

// What the window manager remembers of each zoomed window: its bounds
// before the zoom.
std::map<const Window*, Rect> gZoomedFrom;

}  // namespace

void ResizeAsUser(Window& window, int width, int height) {
  TellGeometry(window, TopGeometry(window, Rect{window.Left(), window.Top(), width, height}));
}

void MoveAsUser(Window& window, int left, int top) {
  TellGeometry(window, TopGeometry(window, Rect{left, top, window.Width(), window.Height()}));
}

// Switches between zoomed and normal. The state is told before the geometry in both directions, so
// handlers of the new size already find the new state.
void ZoomAsUser(Window& window) {
  QWidget* top = Top(window);
  QWindow* handle = Handle(top);
  if (!top->isMaximized()) {
    // Saved before the state changes, because afterwards the bounds are those of the zoomed
    // window.
    gZoomedFrom[&window] = window.Bounds();
    QWindowSystemInterface::handleWindowStateChanged<QWindowSystemInterface::SynchronousDelivery>(
        handle, Qt::WindowMaximized);
    TellGeometry(window, TopGeometry(window, ScreenForDisplayOrMain(window.DisplayID()).available));
  } else {
    auto zoomed = gZoomedFrom.find(&window);
    // A window zoomed in some other way has no entry here; it leaves the zoomed state with the
    // bounds it has now. An entry found is used once and erased, so the next zoom records fresh
    // bounds.
    const Rect before = zoomed == gZoomedFrom.end() ? window.Bounds() : zoomed->second;
    if (zoomed != gZoomedFrom.end()) gZoomedFrom.erase(zoomed);
    QWindowSystemInterface::handleWindowStateChanged<QWindowSystemInterface::SynchronousDelivery>(
        handle, Qt::WindowNoState);
    TellGeometry(window, TopGeometry(window, before));
  }
}

// A press that closes its window frees the widgets it went to before the
// release comes; the release then goes nowhere, as on a desktop.
void Click(Control& control, int x, int y) {
  const QPointer<QWidget> native = Native(control);
  const QPoint point = ControlPoint(control, x, y);
  SendMouse(native, point, QEvent::MouseButtonPress, Qt::LeftButton);
  if (native) SendMouse(native, point, QEvent::MouseButtonRelease, Qt::LeftButton);
}

// Checks what happens when one Return key is split between two widgets: the press goes to the
// dialog's default button, which accepts and hides the dialog, and the release then arrives at the
// control beneath. The result counts the acceptances and tells whether the dialog is still
// visible.
ClosedByReturn CloseADialogByReturnOver(Control& under) {
  ClosedByReturn out;
  QDialog dialog;
  auto* save = new QPushButton("Save", &dialog);
  save->setDefault(true);
  QObject::connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(&dialog, &QDialog::accepted, [&out] { ++out.accepted; });
  dialog.show();
  save->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(save, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(Native(under), &release);
  QCoreApplication::processEvents();
  out.stillShown = dialog.isVisible();
  return out;
}

// Plays a whole file drag: over the point, the drop, then a drag without data, which Qt takes as
// the drag leaving. The point is given in the top-level window's coordinates, since the events go
// to that window.
void DropFiles(Control& control, const std::vector<std::string>& paths, int x, int y) {
  QWidget* target = Native(control);
  QWidget* top = target->window();
  const QPoint at = target->mapTo(top, ControlPoint(control, x, y));
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(detail::Q(path));
  QMimeData mime;
  mime.setUrls(urls);
  QWindow* handle = Handle(top);
  QWindowSystemInterface::handleDrag(handle, &mime, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
  QWindowSystemInterface::handleDrop(handle, &mime, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
  QWindowSystemInterface::handleDrag(handle, nullptr, at, Qt::IgnoreAction, Qt::NoButton, Qt::NoModifier);
  ProcessEvents();
}

// Opens the list with a click and then clicks the middle of the row. A bad row throws before
// anything is opened, and a list that stays closed throws instead of clicking on nothing.
void ChooseRow(PopupMenu& menu, int row) {
  auto* combo = static_cast<QComboBox*>(Native(menu));
  if (row < 0 || row >= combo->count()) throw OutOfBoundsException("fw testing: the pop-up has no row " + std::to_string(row));
  Click(menu);
  QAbstractItemView* view = combo->view();
  if (!view->isVisible()) throw NilObjectException("fw testing: the pop-up's list did not open");
  // visualRect gives coordinates within the view's viewport, so the mouse events are sent to the
  // viewport and not to the view.
  const QPoint middle = view->visualRect(combo->model()->index(row, 0)).center();
  SendMouse(view->viewport(), middle, QEvent::MouseButtonPress, Qt::LeftButton);
  SendMouse(view->viewport(), middle, QEvent::MouseButtonRelease, Qt::LeftButton);
  ProcessEvents();
}

// Takes the picture of the list's own top-level window, as the open rows are no part of the
// control's widget. The list is closed again without a choice, and the image's pixel ratio goes
// along so that a picture at double density keeps its size.
Picture GrabOpenRows(PopupMenu& menu) {
  auto* combo = static_cast<QComboBox*>(Native(menu));
  Click(menu);
  QAbstractItemView* view = combo->view();
  if (!view->isVisible()) throw NilObjectException("fw testing: the pop-up's list did not open");
  const QImage rows = view->window()->grab().toImage();
  combo->hidePopup();
  ProcessEvents();
  return detail::PictureFromImage(rows, rows.devicePixelRatio());
}

// The point is in the window's content, and negative values have no special meaning here, unlike
// in the version for controls. The pointer turns null if the press destroys the content.
void Click(Window& window, int x, int y) {
  const QPointer<QWidget> content = detail::ContentWidget(window);
  SendMouse(content, QPoint(x, y), QEvent::MouseButtonPress, Qt::LeftButton);
  if (content) SendMouse(content, QPoint(x, y), QEvent::MouseButtonRelease, Qt::LeftButton);
}

// The two clicks follow each other directly at the same point, from which Qt itself makes the
// double-click.
void DoubleClick(Control& control, int x, int y) {
  Click(control, x, y);
  Click(control, x, y);
}

void MousePress(Control& control, int x, int y) {
  SendMouse(Native(control), ControlPoint(control, x, y), QEvent::MouseButtonPress, Qt::LeftButton);
}

// Names no button of its own; whether this is a hover or a drag depends on an earlier MousePress
// without its MouseRelease.
void MouseMoveTo(Control& control, int x, int y) {
  SendMouse(Native(control), ControlPoint(control, x, y), QEvent::MouseMove, Qt::NoButton);
}

void MouseRelease(Control& control, int x, int y) {
  SendMouse(Native(control), ControlPoint(control, x, y), QEvent::MouseButtonRelease, Qt::LeftButton);
}

void MoveMouse(Window& window, int x, int y) {
  SendMouse(detail::ContentWidget(window), QPoint(x, y), QEvent::MouseMove, Qt::NoButton);
}

// Moves the real cursor first and then sends the move event, so that code asking QCursor for the
// position and code using the event agree. MoveMouse sends the event alone.
void PlacePointer(Window& window, int x, int y) {
  QWidget* content = detail::ContentWidget(window);
  QCursor::setPos(content->mapToGlobal(QPoint(x, y)));
  QCoreApplication::processEvents();
  SendMouse(content, QPoint(x, y), QEvent::MouseMove, Qt::NoButton);
}

void MousePress(Window& window, int x, int y) {
  SendMouse(detail::ContentWidget(window), QPoint(x, y), QEvent::MouseButtonPress, Qt::LeftButton);
}

void MouseRelease(Window& window, int x, int y) {
  SendMouse(detail::ContentWidget(window), QPoint(x, y), QEvent::MouseButtonRelease, Qt::LeftButton);
}

namespace {

// Turns the framework's one-character key strings into Qt's codes: control characters by the
// table, others by their upper-case character, as \"a\" gives 0x41, which is Qt::Key_A. A longer
// string counts by its first character, and an empty one gives 0.
int QtKey(const std::string& key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case '\r': return Qt::Key_Return;
      case '\x03': return Qt::Key_Enter;
      case '\x1b': return Qt::Key_Escape;
      case '\t': return Qt::Key_Tab;
      case '\b': return Qt::Key_Backspace;
      case '\x7f': return Qt::Key_Delete;
      case '\x1c': return Qt::Key_Left;
      case '\x1d': return Qt::Key_Right;
      case '\x1e': return Qt::Key_Up;
      case '\x1f': return Qt::Key_Down;
      default: break;
    }
  }
  QString s = QString::fromStdString(key);
  return s.isEmpty() ? 0 : s.at(0).toUpper().unicode();
}

// Sends press and release to the window, not to a widget; Qt passes them on to whatever has the
// focus there.
void SendKey(Window& window, int key, const QString& text, Qt::KeyboardModifiers mods) {
  QWindow* handle = Handle(Top(window));
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(handle, QEvent::KeyPress, key,
                                                                                        mods, text);
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(handle, QEvent::KeyRelease, key,
                                                                                        mods, text);
  QCoreApplication::processEvents();
}

}  // namespace

// The key code is the upper-case letter while the text keeps its case: \"aB\" sends key A with
// text \"a\", then key B with text \"B\". No Shift is reported, even for capitals.
void Type(Window& window, const std::string& text) {
  for (QChar c : QString::fromStdString(text)) SendKey(window, c.toUpper().unicode(), QString(c), Qt::NoModifier);
}

void PressKey(Window& window, const std::string& key, bool control, bool shift) {
  // Shift-Tab reaches a window as its own key, as a desktop delivers it.
  const int k = shift && key == "\t" ? Qt::Key_Backtab : QtKey(key);
  // The text is what a field would insert: both Return and Enter carry \"\\r\", and the arrow
  // characters 0x1c to 0x1f carry none, so they are not typed into a field.
  QString text;
  if (key.size() == 1 && (key[0] == '\r' || key[0] == '\x03')) text = "\r";
  else if (key.size() == 1 && key[0] == '\x1b') text = QString(QChar(27));
  else if (key.size() == 1 && key[0] == '\t') text = "\t";
  else if (key.size() == 1 && key[0] == '\b') text = QString(QChar(8));
  else if (!(key.size() == 1 && key[0] >= 0x1c && key[0] <= 0x1f)) text = QString::fromStdString(key);
  // With Control held the key is a command, so it carries no text that a field could insert.
  if (control) text.clear();
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  if (control) mods |= Qt::ControlModifier;
  if (shift) mods |= Qt::ShiftModifier;
  SendKey(window, k, text, mods);
}

// One unit is a wheel notch, 120 in Qt's angle: dy = 2 is sent as -240. No synchronous delivery is
// asked for here, so ProcessEvents has to flush the event before the call returns.
void Scroll(Control& control, int dx, int dy, int x, int y) {
  QWidget* w = Native(control);
  QPoint local = ControlPoint(control, x, y);
  QWindow* window = Handle(w);
  const QPoint inWindow = w->mapTo(w->window(), local);
  // The framework's down is Qt's negative angle.
  QWindowSystemInterface::handleWheelEvent(window, QPointF(inWindow), QPointF(w->mapToGlobal(local)), QPoint(),
                                           QPoint(-dx * 120, -dy * 120));
  ProcessEvents();
}

void Scroll(Window& window, int x, int y, int dx, int dy) {
  QWidget* content = detail::ContentWidget(window);
  QWindow* handle = Handle(content);
  const QPoint inWindow = content->mapTo(content->window(), QPoint(x, y));
  QWindowSystemInterface::handleWheelEvent(handle, QPointF(inWindow), QPointF(content->mapToGlobal(QPoint(x, y))),
                                           QPoint(), QPoint(-dx * 120, -dy * 120));
  ProcessEvents();
}

namespace {

// A window may hold several menu bars; the first visible one counts, and null means that none is
// shown.
QMenuBar* BarOf(Window& window) {
  for (QMenuBar* bar : Top(window)->findChildren<QMenuBar*>())
    if (bar->isVisible()) return bar;
  return nullptr;
}

QAction* FindAction(QMenu* menu, const QString& name) {
  // Emitted before actions() is read, so items that a menu builds or enables on opening are up to
  // date.
  emit menu->aboutToShow();  // the preparation a showing runs
  for (QAction* a : menu->actions()) {
    // Matches the item's object name, not its title. An action that opens a submenu is not a
    // result itself; the search goes down into it before moving to the next action.
    if (a->objectName() == name && !a->menu()) return a;
    if (QMenu* sub = a->menu())
      if (QAction* found = FindAction(sub, name)) return found;
  }
  return nullptr;
}

}  // namespace

// False covers three cases: no visible menu bar, no such item, and an item that is disabled. The
// item's handler runs inside trigger(), so a step for a modal window it opens has to be queued
// before this call.
bool ChooseMenuItem(Window& window, const std::string& itemName) {
  QMenuBar* bar = BarOf(window);
  if (!bar) return false;
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    if (QAction* a = FindAction(menu, QString::fromStdString(itemName))) {
      if (!a->isEnabled()) return false;
      a->trigger();
      ProcessEvents();
      return true;
    }
  }
  return false;
}

std::vector<std::string> MenuBarTitles(Window& window) {
  std::vector<std::string> out;
  if (QMenuBar* bar = BarOf(window))
    for (QAction* a : bar->actions()) out.push_back(a->text().toStdString());
  return out;
}

// Lists one level of the menu with the given title, a separator as \"-\". The menu is told that it
// is about to show first, so the titles are those a user would see.
std::vector<std::string> MenuItemTitles(Window& window, const std::string& menuTitle) {
  std::vector<std::string> out;
  QMenuBar* bar = BarOf(window);
  if (!bar) return out;
  for (QAction* top : bar->actions()) {
    if (top->text().toStdString() != menuTitle || !top->menu()) continue;
    emit top->menu()->aboutToShow();
    for (QAction* a : top->menu()->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  }
  return out;
}

bool GrabToPNG(Window& window, const std::string& path) {
  return Top(window)->grab().save(QString::fromStdString(path), "PNG");
}

// Gives each column's right edge as position plus width: columns of 100 and 50 give 100 and 150. A
// list whose widget is not a QTreeWidget returns the default values.
ListColumnsPlace ListColumns(ListBox& list) {
  ListColumnsPlace place;
  auto* tree = qobject_cast<QTreeWidget*>(static_cast<QWidget*>(list.native()));
  if (!tree) return place;
  place.rowsWidth = tree->viewport()->width();
  place.verticalBar = tree->verticalScrollBar()->isVisible();
  const QHeaderView* header = tree->header();
  for (int i = 0; i < header->count(); ++i) place.rights.push_back(header->sectionPosition(i) + header->sectionSize(i));
  if (header->isSortIndicatorShown()) place.sortArrowColumn = header->sortIndicatorSection();
  return place;
}

Color PixelAt(Window& window, int x, int y) {
  QWidget* content = detail::ContentWidget(window);
  // Paints just the one pixel of the content instead of the whole window; outside of what can be
  // grabbed the image is null and the default colour is returned.
  QImage image = content->grab(QRect(x, y, 1, 1)).toImage();
  if (image.isNull()) return Color{};
  QRgb c = image.pixel(0, 0);
  // Color counts transparency, the reverse of Qt's alpha: an opaque pixel with alpha 255 gets 0.
  return Color{static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)), static_cast<uint8_t>(qBlue(c)),
               static_cast<uint8_t>(255 - qAlpha(c))};
}

Color ScreenPixel(uint32_t displayID, double x, double y) {
  sim::Rgb8 c = sim::SampleScreen(displayID, x, y);
  return Color{c.r, c.g, c.b, 0};
}

// To be called before the action that opens the window, since the hook looks for a step at the
// moment of opening.
void QueueModalStep(std::function<void(Window&)> step) { gSteps.push_back(std::move(step)); }
size_t PendingModalSteps() { return gSteps.size(); }

// Returns how many steps were left, so a test can tell that an expected modal window never opened.
size_t DropModalSteps() {
  const size_t dropped = gSteps.size();
  gSteps.clear();
  return dropped;
}

std::vector<std::string> TakeModalErrors() {
  auto out = std::move(gModalErrors);
  gModalErrors.clear();
  return out;
}

std::shared_ptr<MessageBoxService> DesktopMessageBoxes() { return detail::MakeRealMessageBoxService(); }

// Finds the first visible message box among the top-level widgets and presses Return on it; false
// means there was none. Press and release are sent apart because they can go to different windows.
bool PressReturnOnMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->isVisible()) continue;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        Handle(box), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::processEvents();
    // The press has closed the box: the window system hands the release to
    // the window that has the keyboard now.
    if (QWindow* under = QGuiApplication::focusWindow())
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
          under, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::processEvents();
    return true;
  }
  return false;
}

// --- on a real X server -----------------------------------------------------------------

unsigned long XWindowId(const Window& window) {
  auto* top = static_cast<QWidget*>(window.native());
  return top ? static_cast<unsigned long>(top->winId()) : 0;
}

namespace {
std::string XDisplayName() {
  const char* d = std::getenv("DISPLAY");
  return d ? d : "";
}
}  // namespace

// Asks the X server where the window lies instead of Qt, whose own idea of the place may differ
// from the server's.
sim_testing::ServerPlace OnTheXServer(const Window& window) {
  return sim_testing::PlaceOnServer(XDisplayName(), XWindowId(window));
}

void CloseAsWindowManager(const Window& window) {
  sim_testing::CloseLikeAWindowManager(XDisplayName(), XWindowId(window));
}

// Adds the control's middle, taken within its top-level widget, to the window's place on the
// server. A window at (200, 100) with an 80 by 20 control at (30, 40) gives (270, 150).
std::pair<int, int> MiddleOnTheXServer(const Control& control) {
  QWidget* widget = Native(control);
  Window* window = control.TrueWindow();
  if (!widget || !window) throw NilObjectException("fw testing: the control lies in no window");
  const sim_testing::ServerPlace top = OnTheXServer(*window);
  const QPoint at = widget->mapTo(widget->window(), QPoint(widget->width() / 2, widget->height() / 2));
  return {top.x + at.x(), top.y + at.y()};
}

bool PointerOver(const Control& control) {
  QWidget* widget = Native(control);
  return widget && widget->underMouse();
}

// Goes through the X server and not through SendMouse, so the events reach Qt later: the caller
// has to process events until the effect shows, as PressEachPartOnTheXServer does.
void PressOnTheXServer(const Control& control, int x, int y) {
  QWidget* widget = Native(control);
  Window* window = control.TrueWindow();
  if (!widget || !window) throw NilObjectException("fw testing: the control lies in no window");
  const sim_testing::ServerPlace top = OnTheXServer(*window);
  const QPoint at = widget->mapTo(widget->window(), QPoint(x, y));
  sim_testing::PressPointerAt(XDisplayName(), top.x + at.x(), top.y + at.y());
}

namespace {

// Whether a press at the control's point lands on it: the topmost widget
// there is the control's.
bool Uncovered(const Control& control, QPoint p) {
  QWidget* widget = Native(control);
  QWidget* host = widget->parentWidget();
  if (!host || !widget->rect().contains(p)) return false;
  // childAt finds the topmost child at the point, which may be a widget inside the control;
  // ControlOfWidget leads from there back to the control. A sibling lying on top gives another
  // control and so false.
  QWidget* found = host->childAt(widget->mapTo(host, p));
  return found && detail::ControlOfWidget(found) == &control;
}

// A point where the control is uncovered: near a label's start, where its
// text lies, else the middle first, then anywhere on a grid.
std::optional<QPoint> UncoveredPoint(const Control& control) {
  const QRect r = Native(control)->rect();
  std::vector<QPoint> tries;
  // At most 12 from the left edge, or half the width if the label is narrower than 24: a label 100
  // by 20 is tried at (12, 10), one 16 wide at x = 8.
  if (dynamic_cast<const Label*>(&control)) tries.emplace_back(std::min(12, r.width() / 2), r.height() / 2);
  tries.push_back(r.center());
  const int step = 3;
  // Starts near the bottom right corner and goes left and up in steps of 3, keeping off the edges.
  // In a 30 by 20 control the first point is (27, 17).
  for (int y = r.bottom() - 2; y > r.top(); y -= step)
    for (int x = r.right() - 2; x > r.left(); x -= step) tries.emplace_back(x, y);
  for (const QPoint& p : tries)
    if (Uncovered(control, p)) return p;
  return std::nullopt;
}

// Follows the parents upwards, so a control nested several levels deep counts too; the card does
// not lie on itself.
bool LiesOn(const Control& c, const Control& card) {
  for (const Control* p = c.Parent(); p; p = p->Parent())
    if (p == &card) return true;
  return false;
}

}  // namespace

// Gives one point for each visible control on the card and, last, one for the card's own bare
// surface. Parts that are covered at every point tried are left out, as no press could reach them.
std::vector<CardPart> PartsToPressOn(const Control& card) {
  std::vector<CardPart> parts;
  const ControlHost* host = card.Host();
  if (!host) return parts;
  for (int i = 0; i < host->ControlCount(); ++i) {
    const Control* c = host->ControlAt(i);
    if (!LiesOn(*c, card) || !Native(*c) || !Native(*c)->isVisible()) continue;
    if (auto p = UncoveredPoint(*c)) parts.push_back({c, p->x(), p->y()});
  }
  if (auto p = UncoveredPoint(card)) parts.push_back({&card, p->x(), p->y()});
  return parts;
}

// Presses each part in turn and returns a line for each failure, so an empty result means that
// every part chose the card exactly once. unchoose has to reset the count behind choices as well,
// since it must read 1 after each press.
std::vector<std::string> PressEachPartOnTheXServer(const Control& card, const std::function<void()>& unchoose,
                                                   const std::function<bool()>& chosen,
                                                   const std::function<int()>& choices) {
  std::vector<std::string> failed;
  for (const CardPart& part : PartsToPressOn(card)) {
    unchoose();
    ProcessEvents();
    PressOnTheXServer(*part.control, part.x, part.y);
    const std::string where = card.Name() + " pressed on " + part.control->Name() + " at " +
                              std::to_string(part.x) + "," + std::to_string(part.y);
    // Waits for the button to be up as well, so that a second choice made on the release is
    // counted and the next press starts with no button held.
    const bool came = ProcessEventsUntil([&] { return chosen() && QGuiApplication::mouseButtons() == Qt::NoButton; }, 5);
    if (!came) failed.push_back(where + ": not chosen");
    else if (choices() != 1) failed.push_back(where + ": chosen " + std::to_string(choices()) + " times");
  }
  return failed;
}

// The condition is tested first, so it can succeed even with 0 seconds. The limit is real time in
// seconds, compared in milliseconds, and is checked between rounds; a slow handler can make the
// call last longer.
bool ProcessEventsUntil(const std::function<bool()>& done, double seconds) {
  QElapsedTimer real;
  real.start();
  while (!done()) {
    if (real.elapsed() > seconds * 1000) return false;
    ProcessEvents();
    WaitRealTime(5);
  }
  return true;
}

namespace {

QtMessageHandler gHandlerBeforePaintWarnings = nullptr;
// Not null exactly while a PaintWarnings object lives; the message handler writes to it.
std::vector<std::string>* gPaintWarnings = nullptr;

// Keeps Qt's two complaints about painting inside a painting and swallows them; other messages go
// on to the earlier handler, or to stderr if there was none.
void KeepPaintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (gPaintWarnings && (message.contains(QStringLiteral("Recursive repaint detected")) ||
                         message.contains(QStringLiteral("called with active painter")))) {
    gPaintWarnings->push_back(message.toStdString());
    return;
  }
  if (gHandlerBeforePaintWarnings)
    gHandlerBeforePaintWarnings(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

// A second object would replace the first one's list, so it throws before changing anything. The
// list exists before the handler is installed, as a message may come at once.
PaintWarnings::PaintWarnings() {
  if (gPaintWarnings) throw std::logic_error("fw::testing::PaintWarnings: one at a time");
  gPaintWarnings = new std::vector<std::string>;
  gHandlerBeforePaintWarnings = qInstallMessageHandler(KeepPaintWarnings);
}

// The reverse order: the earlier handler is put back before the list it could write to is deleted.
PaintWarnings::~PaintWarnings() {
  qInstallMessageHandler(gHandlerBeforePaintWarnings);
  gHandlerBeforePaintWarnings = nullptr;
  delete gPaintWarnings;
  gPaintWarnings = nullptr;
}

// Hands over what was collected so far and leaves an empty list, so a test can check one step
// after another.
std::vector<std::string> PaintWarnings::Take() { return std::exchange(*gPaintWarnings, {}); }

}  // namespace fw::testing
