// Test support for code built on fw's windows: the application of a test
// program, input through Qt's window-system event path (as a desktop would
// deliver it), pictures of windows and pixel probes, and modal flows driven
// by queued steps. For tests only (link fw_ui_testing).
//
// A test program starts the application once, after choosing its
// simulation description (so that the offscreen screens are the
// description's displays):
//
//   sim::UseDescription(sim::ParseDescription(json, "ui.json", folder));
//   fw::testing::StartApplication();
//
// Under QT_QPA_PLATFORM=offscreen (the test presets set it; StartApplication
// sets it when nothing else is set) no real display is touched.
#pragma once

#include "fw/picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fw/application.h"
#include "fw/color.h"
#include "fw/control.h"
#include "fw/controls.h"
#include "fw/form.h"
#include "fw/services.h"
#include "fw/window.h"
#include "sim_testing/xvfb.h"

namespace fw::testing {

// The test program's application object, made on first call. It answers
// every unhandled exception as handled and keeps its message.
Application& StartApplication(const std::string& name = "tavrel-test");
// Closes every window and deletes the application object and Qt's
// application (which lets Qt release its fonts); for a test environment's
// tear-down.
void StopApplication();
// Messages of the exceptions that reached the application since the last call.
std::vector<std::string> TakeUnhandledExceptions();

// Lets pending events run (posted events, timers, deferred calls, paints).
void ProcessEvents();
// Closes every open window and lets the deletions run.
void CloseAllWindows();
// Closes the window as its close box does: the window's CancelClosing may
// refuse; otherwise it closes.
void CloseAsUser(Window& window);

// --- input -----------------------------------------------------------------------------
// Points are in the control's (or the window's content) coordinates; -1
// means the middle. The window must be shown.
void Click(Control& control, int x = -1, int y = -1);
void Click(Window& window, int x, int y);
void DoubleClick(Control& control, int x = -1, int y = -1);
void MousePress(Control& control, int x, int y);
void MouseMoveTo(Control& control, int x, int y);  // with the button held when pressed
void MouseRelease(Control& control, int x, int y);
void MoveMouse(Window& window, int x, int y);  // with the button held when pressed
// Puts the system pointer at the point of the window's content (what
// Window::MouseX and MouseY answer from then on), then moves the mouse
// there as MoveMouse does.
void PlacePointer(Window& window, int x, int y);
// A press and a release on the window's content (its background where no
// control lies).
void MousePress(Window& window, int x, int y);
void MouseRelease(Window& window, int x, int y);
// Each character as a key press and release, to the focus of the window.
void Type(Window& window, const std::string& text);
// One key: a framework key text ("\r" Return, "\x03" Enter, "\x1b" Escape,
// "\t" Tab, "\b" Backspace, "\x1c"..."\x1f" arrows) or a character;
// `control` adds the Ctrl key (the framework's Command key), `shift` the
// Shift key (with an arrow it extends the selection of a text field). The
// input-state service's modifiers are the test's to set as well.
void PressKey(Window& window, const std::string& key, bool control = false, bool shift = false);
// What a click on another application's window does on a desktop: the
// window stops being the active one (its Deactivate comes) and no window of
// the program is active; nothing when the window is not active.
void Deactivate(Window& window);
// What a click on the window does when another application's window was
// the active one: the window becomes the active window (its Activate comes,
// then its canvases' and containers'); nothing when it is active already.
void Activate(Window& window);
// The window system tells Qt that the window's content now has this size,
// its top left kept: what a desktop does when the user drags the window's
// edge, or when the window manager answers a size the program asked for
// with one of its own.
void ResizeAsUser(Window& window, int width, int height);
// The window system tells Qt that the window now stands with its content's
// top left here, its size kept: what a desktop does while the user drags the
// window by its title bar.
void MoveAsUser(Window& window, int left, int top);
// What a desktop does for the title bar's maximise button: the window goes
// into the maximised state and takes the available area of the screen it
// stands on; a second zoom takes it out again, back to the bounds it had
// before the first, as a window manager remembers them. The window system
// tells the state before the size.
void ZoomAsUser(Window& window);
// Picks a row of a pop-up menu as a user does: a click on the pop-up opens
// its list, a click on the row's text chooses it.
void ChooseRow(PopupMenu& menu, int row);
// The pop-up's list opened as a user opens it (a click on the pop-up),
// drawn as the list shows its rows; the list is closed again.
Picture GrabOpenRows(PopupMenu& menu);
// Drags the files and folders (absolute paths, in this order) from another
// program onto a point of the control and drops them there, through the
// window system's drag and drop path (enter, move, drop), as a copy.
void DropFiles(Control& control, const std::vector<std::string>& paths, int x = -1, int y = -1);
// A plain dialog of the desktop's own (a file dialog's Save as its default
// button) shown over the control's window and closed by a press of Return;
// the key's release then comes to the control, as the window system hands it
// to the window under a dialog its press closed. How often the dialog was
// accepted, and whether it is still shown.
struct ClosedByReturn {
  int accepted = 0;
  bool stillShown = true;
};
ClosedByReturn CloseADialogByReturnOver(Control& under);
// Wheel steps (positive: right, down) at a point of the control.
void Scroll(Control& control, int dx, int dy, int x = -1, int y = -1);
void Scroll(Window& window, int x, int y, int dx, int dy);
// Triggers the item of the window's menu bar as a click in its menu does
// (after the menu's preparation); false when the bar has no such item or
// it is disabled.
bool ChooseMenuItem(Window& window, const std::string& itemName);
// The captions of the window's menu bar, left to right ("" when it shows none).
std::vector<std::string> MenuBarTitles(Window& window);
// The captions of one menu of the window's bar as shown, by its menu's
// caption; separators are "-".
std::vector<std::string> MenuItemTitles(Window& window, const std::string& menuTitle);

// --- pictures --------------------------------------------------------------------------
// Renders the window (frame content and menu bar) and writes a PNG; false
// on failure.
bool GrabToPNG(Window& window, const std::string& path);
// The colour of the window's content at a point, rendered now (also for a
// hidden window).
Color PixelAt(Window& window, int x, int y);
// Where a list's columns lie: the width of the area its rows show in (left
// of a vertical scroll bar), whether that bar shows, the right edge of each
// column in that area and the column whose heading shows the sort arrow
// (-1 for none).
struct ListColumnsPlace {
  int rowsWidth = 0;
  bool verticalBar = false;
  std::vector<int> rights;
  int sortArrowColumn = -1;
};
ListColumnsPlace ListColumns(ListBox& list);
// What the screen sampler reports at a point of a display.
Color ScreenPixel(uint32_t displayID, double x, double y);

// --- on a real X server (Qt's xcb platform; DISPLAY names it) -----------------------
// The window's X window id (its top-level widget's).
unsigned long XWindowId(const Window& window);
// Where the X server shows the window (sim_testing::PlaceOnServer).
sim_testing::ServerPlace OnTheXServer(const Window& window);
// What a window manager does on the title bar's close or Alt+F4: the
// WM_DELETE_WINDOW message to the window; the events it brings are
// processed by the caller.
void CloseAsWindowManager(const Window& window);
// Processes events until `done` holds, within `seconds` of real time (a
// window manager and the X server answer in their own time): whether it
// held.
bool ProcessEventsUntil(const std::function<bool()>& done, double seconds = 20);
// A person's press and release of the main button at the control's point
// (its own coordinates), made on the X server: whatever the server shows
// there gets it, as a pointer would.
void PressOnTheXServer(const Control& control, int x, int y);
// The middle of the control on the X server's root window, as the server
// shows it (x, y).
std::pair<int, int> MiddleOnTheXServer(const Control& control);
// Whether the program has heard the pointer over the control (its last
// enter or leave from the window system).
bool PointerOver(const Control& control);

// The places a person presses on a card: one point of each shown control
// lying on it (directly or on another that does), where no other control
// covers that one, and one of its bare area, which nothing covers. Points
// are in the named control's coordinates; a label's lies near its start,
// where its text is.
struct CardPart {
  const Control* control;  // the card itself for its bare area
  int x, y;
};
std::vector<CardPart> PartsToPressOn(const Control& card);
// Presses each part of the card on the X server, one after the other:
// before each press `unchoose` makes the card not chosen (or notes its
// box's value), after it the card must be chosen (`chosen`, within a few
// seconds, the button up again) with the choice made once (`choices`,
// counted from `unchoose`). A line for each part that failed, naming it.
std::vector<std::string> PressEachPartOnTheXServer(const Control& card, const std::function<void()>& unchoose,
                                                   const std::function<bool()>& chosen,
                                                   const std::function<int()>& choices);

// --- modal flows -----------------------------------------------------------------------
// The next window shown modally runs the first queued step (from inside its
// modal loop); a modal window with no step queued is hidden at once and
// noted as an error, so a test never blocks on a window.
void QueueModalStep(std::function<void(Window&)> step);
size_t PendingModalSteps();
// Forgets the steps no window used (a test's end); how many there were.
size_t DropModalSteps();
std::vector<std::string> TakeModalErrors();
// The desktop's own message boxes (Qt's), also under a simulation
// description, for a test that answers a box as a person does.
std::shared_ptr<MessageBoxService> DesktopMessageBoxes();
// A person's press of Return on the desktop message box that is up (its
// default button answers it); the key's release comes to the window that
// has the keyboard once the box has gone. False when none is up.
bool PressReturnOnMessageBox();

// --- paint faults ----------------------------------------------------------------------
// Keeps, while it lives, Qt's warnings of a paint begun inside another paint
// ("Recursive repaint detected", "QBackingStore::endPaint() called with
// active painter"); every other message goes on to the handler before it.
// One at a time.
class PaintWarnings {
 public:
  PaintWarnings();
  ~PaintWarnings();
  PaintWarnings(const PaintWarnings&) = delete;
  PaintWarnings& operator=(const PaintWarnings&) = delete;
  // The warnings kept since the last call.
  std::vector<std::string> Take();
};

// The form steps (fw/form.h) that class Form ran while `make` built a form:
// `make` returns a pointer (raw or smart) to the form it made, which is
// released after its steps are read. A table of form classes compares these
// with the steps each class must run, in their order.
template <class Form, class Make>
std::vector<std::string> FormStepsOfBuilding(Make&& make) {
  FormSteps log;
  auto form = make();
  return log.Of<Form>(*form);
}

}  // namespace fw::testing
