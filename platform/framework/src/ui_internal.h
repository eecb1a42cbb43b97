// Shared between the windowing sources of fw (application, windows,
// controls, menus, screens); not part of the public interface.
#pragma once

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/control.h"
#include "fw/controls.h"
#include "fw/cursor.h"
#include "fw/exceptions.h"
#include "fw/menu.h"
#include "fw/window.h"
#include "internal.h"

class QTreeWidget;
class QWindow;

class QMimeData;

namespace fw {

// The framework's own access to the protected events of windows.
struct WindowAccess {
  static void Activate(Window& w) { w.Event_Activate(); }
  static void Deactivate(Window& w) { w.Event_Deactivate(); }
  static void Moved(Window& w) { w.Event_Moved(); }
  static void Resized(Window& w) { w.Event_Resized(); }
  static void Minimize(Window& w) { w.Event_Minimize(); }
  static void Maximize(Window& w) { w.Event_Maximize(); }
  static void Restore(Window& w) { w.Event_Restore(); }
  static void ScaleFactorChanged(Window& w) { w.Event_ScaleFactorChanged(); }
  static bool CancelClosing(Window& w, bool quitting) { return w.Event_CancelClosing(quitting); }
  static void MouseMove(Window& w, int x, int y) { w.Event_MouseMove(x, y); }
  static bool MouseDown(Window& w, int x, int y) { return w.Event_MouseDown(x, y); }
  static void MouseEnter(Window& w) { w.Event_MouseEnter(); }
  static void MouseExit(Window& w) { w.Event_MouseExit(); }
  static bool MouseWheel(Window& w, int x, int y, int dx, int dy) { return w.Event_MouseWheel(x, y, dx, dy); }
  static void Paint(Window& w, Graphics& g, const std::vector<Rect>& areas) { w.Event_Paint(g, areas); }
  static void Opening(Window& w) { w.Event_Opening(); }
  static void Closing(Window& w) { w.Event_Closing(); }
  static void NoteGeometry(Window& w, Rect r) { w.bounds_ = r; }
  static void ApplyHostLocks(Window& w, int ow, int oh, int nw, int nh) { w.ApplyLocks(ow, oh, nw, nh); }
  static bool MinimizeButton(const Window& w) { return w.minimizeButton_; }
  static bool MaximizeButton(const Window& w) { return w.maximizeButton_; }
  static bool KeyDown(Window& w, const std::string& key) { return w.Event_KeyDown(key); }
  static void KeyUp(Window& w, const std::string& key) { w.Event_KeyUp(key); }
  static void EnableMenuItems(Window& w) { w.Event_EnableMenuItems(); }
  static void MenuBarSelected(Window& w) { w.Event_MenuBarSelected(); }
};

struct Control::ControlData {
  QPointer<QWidget> widget;
  bool tracking = false;  // the mouse belongs to the control until release
  // The control a press on this one was handed to (a control it lies on):
  // the drags and the release of that press go there too.
  QPointer<QWidget> pressReceiver;
  bool pressDeclined = false;  // the last MouseDown ran with no handler
  bool pointerInside = false;  // the last enter or exit reported (or due) was an enter
  bool opened = false;    // its opening has run
  bool closed = false;    // taken out of its host by Close
};

struct ControlHost::HostData {
  QPointer<QWidget> widget;  // where the host's controls live
};

// ... and of controls.
struct ControlAccess {
  static bool Live(const Control& c) { return c.HandlersLive(); }
  static void Opening(Control& c) { c.Event_Opening(); }
  static void Closing(Control& c) { c.Event_Closing(); }
  static bool MouseDown(Control& c, int x, int y) { return c.Event_MouseDown(x, y); }
  static void MouseDrag(Control& c, int x, int y) { c.Event_MouseDrag(x, y); }
  static void MouseUp(Control& c, int x, int y) { c.Event_MouseUp(x, y); }
  static void MouseMove(Control& c, int x, int y) { c.Event_MouseMove(x, y); }
  static void MouseEnter(Control& c) { c.Event_MouseEnter(); }
  static void MouseExit(Control& c) { c.Event_MouseExit(); }
  static void FocusReceived(Control& c) { c.Event_FocusReceived(); }
  static void FocusLost(Control& c) { c.Event_FocusLost(); }
  static void DoublePress(Control& c, int x, int y);  // canvas.cpp
  static bool KeyDown(Canvas& c, const std::string& key) { return c.Event_KeyDown(key); }
  static void KeyUp(Canvas& c, const std::string& key) { c.Event_KeyUp(key); }
  static bool KeyDown(TextField& c, const std::string& key) { return c.Event_KeyDown(key); }
  static void FinishEditing(TextField& c) { c.ReportPendingEdit(); }
  static void Paint(Canvas& c, Graphics& g, const std::vector<Rect>& areas) { c.Event_Paint(g, areas); }
  static bool Wheel(Canvas& c, int x, int y, int dx, int dy) { return c.Event_MouseWheel(x, y, dx, dy); }
  static bool ConstructMenu(Canvas& c, MenuItem& base, int x, int y) {
    return c.Event_ConstructContextualMenu(base, x, y);
  }
  static bool MenuSelected(Canvas& c, const MenuItem& item) { return c.Event_ContextualMenuItemSelected(item); }
  static bool DragEnter(Canvas& c, const std::vector<FolderItem>& f) { return c.Event_DragEnter(f); }
  static void DragExit(Canvas& c) { c.Event_DragExit(); }
  static void Drop(Canvas& c, const std::vector<FolderItem>& f) { c.Event_DropObject(f); }
  static const std::vector<std::string>& DropTypes(const Canvas& c) { return c.dropTypes_; }
  static void Activated(Canvas& c, bool active) { active ? c.Event_Activated() : c.Event_Deactivated(); }
  static void Activated(ContainerControl& c, bool active) { active ? c.Event_Activate() : c.Event_Deactivate(); }
  static void ScaleFactorChanged(Canvas& c) { c.Event_ScaleFactorChanged(); }
  static bool PaintCellBackground(ListBox& l, Graphics& g, int row, int column) {
    return l.Event_PaintCellBackground(g, row, column);
  }
  static bool PaintCellText(ListBox& l, Graphics& g, int row, int column, int x, int y) {
    return l.Event_PaintCellText(g, row, column, x, y);
  }
  static bool CellPressed(ListBox& l, int row, int column, int x, int y) {
    return l.Event_CellPressed(row, column, x, y);
  }
  static void FitColumns(ListBox& l) { l.FitColumns(); }
  static void Drop(ListBox& l, const std::vector<FolderItem>& f) { l.Event_DropObject(f); }
  static const std::vector<std::string>& DropTypes(const ListBox& l) { return l.dropTypes_; }
  static void Drop(Rectangle& r, const std::vector<FolderItem>& f) { r.Event_DropObject(f); }
  static const std::vector<std::string>& DropTypes(const Rectangle& r) { return r.dropTypes_; }
};

}  // namespace fw

namespace fw::detail {

// Tells the window manager the owner (null: none) of a window it already
// shows; nothing on a platform other than X.
void SetShownTransientParent(QWindow& window, QWindow* parent);
// A dialog of Qt's own without a parent, about to show: linked to the
// program's front full-screen patch, so that the window manager keeps it
// above the patch (as a modal fw window over its patch).
void KeepAbovePatch(QWidget& dialog);

// The local files and folders of a drag that the drop types take, in the
// order dragged: an extension (lower case, no dot), "*" for any item, "/"
// for folders.
std::vector<FolderItem> DroppedItems(const QMimeData* mime, const std::vector<std::string>& types);
// An extension as a drop type: without its dot, in lower case (empty for none).
std::string DropType(const std::string& extension);
// The drop type that stands for folders.
inline constexpr const char* kFolderDropType = "/";

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue, 255 - c.alpha); }

// The Qt widget of a control as its adapter made it.
template <class W>
W* NativeOf(const Control& c) {
  return static_cast<W*>(c.native());
}

inline Qt::Alignment ToQtAlignment(TextAlignment a) {
  switch (a) {
    case TextAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::Left:
    case TextAlignment::Default: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The widgets application, or nullptr when there is none (a plain core
// application, or none at all).
QApplication* WidgetsApp();
// UnsupportedOperationException naming `what` when there is no widgets
// application (windows need the Application object first).
void RequireWidgets(const char* what);
// True under Qt's offscreen platform or a simulation description: full screen
// is then done by hand (frameless at the display's bounds).
bool VirtualDesktop();
// True when the widgets application shows its windows on a real display
// server (neither Qt's offscreen nor its minimal platform): a person sees them.
bool RealDisplayServer();
// True on a real display server while a window of another program has the
// keyboard (activation.cpp).
bool AnotherProgramHasTheKeyboard();

// --- handlers ------------------------------------------------------------------------------
// Every event handler runs inside a HandlerScope. An exception that leaves it
// goes to the unhandled-exception handler (a thread-end exception inside a
// thread goes on, so that the killed thread ends).
class HandlerScope {
 public:
  HandlerScope();
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};
int HandlerDepth();
void ReportHandlerException(std::exception_ptr e);

template <class F>
void Raise(F&& fn) {
  HandlerScope scope;
  try {
    fn();
  } catch (...) {
    ReportHandlerException(std::current_exception());
  }
}

template <class F>
bool RaiseBool(F&& fn) {
  HandlerScope scope;
  try {
    return fn();
  } catch (...) {
    ReportHandlerException(std::current_exception());
    return false;
  }
}

// Runs `fn` from the event loop once no handler is on the stack any more
// (deferred deletion of closed windows).
void WhenNoHandlerRuns(std::function<void()> fn);
// Runs the work WhenNoHandlerRuns deferred, and Qt's deferred deletions, now
// (when no handler runs): the last step of a program's run, after which
// nothing else of the schedule runs.
void RunWorkWhenNoHandlerRuns();
// QObject::deleteLater for fw's loop, which never enters Qt's own: the
// object goes once no handler is on the stack.
void DeleteWhenIdle(QObject* object);

// Test support's hook: called each time a window enters its modal loop, from
// inside the loop (on its first pass).
using ModalHook = std::function<void(Window&)>;
void SetModalHook(ModalHook hook);
const ModalHook& GetModalHook();

// --- painting ------------------------------------------------------------------------------
class PaintScope {
 public:
  PaintScope();
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
};

// --- windows -------------------------------------------------------------------------------
// Open windows, front to back: modal windows first, then floating, then the
// others, each layer most recently raised first.
std::vector<Window*> WindowsFrontToBack();
// The framework's references to open windows: registered when opened,
// out of the stacking order when closed, released once deleted.
void RegisterOpenWindow(std::shared_ptr<Window> window);
void ForgetOpenWindow(Window* window);
void ReleaseOpenWindow(const std::shared_ptr<Window>& window);
void RaiseInStack(Window* window);
Window* WindowOfWidget(const QWidget* widget);  // the fw window of a widget, or nullptr
Control* ControlOfWidget(const QWidget* widget);  // the fw control whose native widget it is (or lies in)
QWidget* ContentWidget(const Window& window);     // where a window's controls live
QWidget* HostWidget(const ControlHost& host);     // where a host's controls live
void RegisterControlWidget(QWidget* widget, Control* control);
void UnregisterControlWidget(QWidget* widget);
// Dispatches a chosen item: the window's handler, then the application's.
bool DispatchMenuItem(Window* window, const std::string& itemName);
// Auto-enable of the bar as seen from `window`, then (when the user is about
// to use the bar: a menu opens, a shortcut runs) the window's MenuBarSelected,
// then the EnableMenuItems events of the window and the application.
void PrepareMenuBarFor(Window* window, const MenuItem& bar, bool selected = false);
// Rebuilds the Qt menu bar the window shows (its own bar or the application's).
void RefreshWindowMenuBar(Window& window);
// Whether the window shows a menu bar (whose shortcuts Qt then runs).
bool ShowsMenuBar(const Window& window);
// A key pressed in a window that shows no menu bar: the enabled item of the
// window's bar (else the application's) with that shortcut is prepared and
// dispatched as a shortcut in a window with the bar is; false when no item
// has the shortcut.
bool RunShortcutWithoutBar(Window& window, const QKeyEvent& key);
// The Qt window flags of the window's kind, buttons and full-screen state.
void ApplyWindowFlags(Window& window);
// On an X server: the rectangles of the window's controls that a person
// presses or reads, in its X window's pixels, as the property
// _TAVREL_CONTROLS (CARDINAL, x y width height of each), for the programs
// beside it that keep clear of them (the virtual hardware's panel). Not the
// controls that only hold others (containers, group boxes, page panels,
// rectangles, lines); of a canvas and of the window's own drawing, what
// they drew (NoteDrawn), and of a canvas not drawn yet its whole rectangle
// unless it lies beneath a shown control (a background); the menu bar the
// window shows is one, each tab of a tab panel another. A show, hide, move or resize of a control's widget (or
// the window's menu bar) marks the window; it is published once the events
// have run, and only when it changed. Nothing elsewhere.
void NoteControlsChanged(QWidget* widget);
// On an X server: what a canvas, or a window's content, drew in a paint
// over `painted` (the bounds RecordDrawn gave, in the widget's
// coordinates) is what it shows a person, published in its place (a
// canvas that drew nothing shows nothing); what it drew before outside
// `painted` stays. The window is marked when that changed. Nothing
// elsewhere.
void NoteDrawn(QWidget* widget, const QRegion& painted, const std::vector<QRect>& drawn);
// On an X server: a titled window (not yet mapped) with none of the close,
// minimise and maximise buttons asks the window manager for none of them
// (a floating one is a torn-off toolbar).
void TellTitleBarButtons(QWidget* top, bool close, bool minimize, bool maximize, bool floating);
// On an X server: the window (not yet mapped) becomes the desktop's
// notification window, kept out of the task list and the pager. Nothing
// elsewhere.
void MarkAsNotification(QWidget* top);
// After a window was hidden: a virtual desktop has no window manager to move
// the activation elsewhere, so the hidden window hands it back to nobody
// (and is activated again when shown again).
void ReleaseActivation(Window& window);
// After a window was shown without activation: the activation goes back to
// the window that had it (none when none had it) where no window manager
// decides it.
void RestoreActivation(QWindow* previous);

// --- keys ----------------------------------------------------------------------------------
// The framework's key text of a Qt key event ("" for a bare modifier).
std::string KeyText(const QKeyEvent& event);
// Installed once on the widgets application: keys go to the focused control's
// key handler, then the window's, then the default and cancel buttons.
void InstallKeyRouting();

// --- menus ---------------------------------------------------------------------------------
// Fills a Qt menu bar from a framework bar, with the application menu first.
class QtMenuBar {
 public:
  QtMenuBar(QWidget* parent, Window* owner);
  ~QtMenuBar();
  QPointer<QMenuBar> bar_;
  Window* owner_;
  MenuItem source_;
  // The menus of hidden menus of the bar: never shown, their items' actions
  // sit on the bar's window so that their shortcuts stay active.
  std::vector<QPointer<QWidget>> hidden_;
};
std::unique_ptr<QtMenuBar> MakeQtMenuBar(QWidget* parent, Window* owner);
void RebuildQtMenuBar(QtMenuBar& bar, const MenuItem& source);
QWidget* QtMenuBarWidget(QtMenuBar& bar);
QKeySequence ShortcutSequence(const std::string& shortcut);

// --- screens -------------------------------------------------------------------------------
// The Qt screen that shows the display (by connector name, else by bounds;
// under a description on a real display server, the screen it is laid onto).
class QScreenFinder;
QScreen* QScreenForDisplay(uint32_t displayID);
// Under a description on a real display server, the virtual displays are
// laid onto the server's screens: the main display onto its primary screen,
// the others onto the next screens in turn (onto the primary one when there
// are fewer screens), each display's top-left corner onto its screen's. A
// window keeps its desktop coordinates; its native frame is its frame moved
// by the offset of its display's screen, then pushed inside that screen
// where it would stick out. Once shown it keeps the offset it stands at (a
// window manager's move moves its desktop place instead) until the program
// moves it; moved, it takes the offset of the window it opens over, so that
// a place taken from another window's is where that window shows it.
// Nothing moves without a description or under
// the offscreen platform, whose screens are the displays themselves.
bool LaysDisplaysOntoServerScreens();
// The offset from desktop to native coordinates for a top-level frame given
// in desktop coordinates ((0, 0) when nothing is laid). `from`, the offset a
// window already stands at (where the window manager put it) or that of the
// window it opens from, is kept as far as the frame stays inside its screen
// with it, so that desktop places agree with where the windows are; without
// one the display's top-left corner goes onto its screen's.
QPoint NativeOffsetFor(const Rect& frame, std::optional<QPoint> from = std::nullopt);
// The offset for a frame that opens from the front shown window (other than
// `besides`) at its top-left corner, a pop-up from the window it lies over:
// that window's offset, else `otherwise`, kept as NativeOffsetFor keeps it.
QPoint NativeOffsetOpeningFrom(const Rect& frame, const Window* besides = nullptr,
                               std::optional<QPoint> otherwise = std::nullopt);
// The offset the window's native frame was placed with (window.cpp).
QPoint NativeOffsetOf(const Window& window);
// Starts following the display list (screens cache, offscreen configuration).
void WatchDisplays();
// The offscreen platform's configuration for the simulation's displays.
std::string OffscreenConfiguration();
void RegisterScreenSampler();
void UnregisterScreenSampler();

// --- lists ---------------------------------------------------------------------------------
// The list box's Qt widget, with its cell hooks (list_cells.cpp).
QTreeWidget* NewListWidget(ListBox& owner);
// Raises the Activated (or Deactivated) event of every canvas of the window
// and the Activate (or Deactivate) event of every container, in inventory
// order, a container before what it holds (canvas.cpp).
void RaiseCanvasActivation(Window& window, bool active);
// Raises the ScaleFactorChanged event of every canvas of the window, in
// inventory order (canvas.cpp).
void RaiseCanvasScaleFactorChanged(Window& window);

// --- cursors -------------------------------------------------------------------------------
Qt::CursorShape ToQtCursor(MouseCursor cursor);
void ApplyCursor(QWidget* widget, MouseCursor cursor);

}  // namespace fw::detail
