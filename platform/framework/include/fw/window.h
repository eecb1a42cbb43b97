// Windows. A window class derives from Window; its constructor is the build:
// window settings first, then its controls in inventory order with their
// handlers bound. NewWindow then runs the openings: each control's, in
// inventory order, then the window's own. No handler runs before that.
//
// The framework owns every open window; code keeps shared_ptrs (or plain
// pointers, valid while the window is open). Close is safe from the window's
// own handlers: the Qt side is deleted once no handler is running any more.
// A closed window answers IsClosed() and ignores further showing.
//
// Geometry is the content area in desktop points (the menu bar the window
// shows and the frame lie outside it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "fw/color.h"
#include "fw/control.h"
#include "fw/cursor.h"
#include "fw/geometry.h"
#include "fw/menu.h"

namespace fw {

class Graphics;
class Picture;
class PushButton;

enum class WindowKind {
  Document,      // title bar, the application's (or its own) menu bar
  MovableModal,  // a dialog with a title bar; modal while shown
  PlainBox,      // a modal box without title bar
  Borderless,    // no frame at all
  Floating,      // a tool window above the document windows
  // A frameless window above every other window, also other applications'
  // (notifications): it takes the focus when clicked.
  GlobalFloating,
  // The same above every window, with a title bar (and the title-bar
  // buttons the window keeps): the kind of alerts and splash windows that
  // must not hide behind another application.
  GlobalFloatingTitled,
  // A frameless box for drop-downs: not modal, above the other windows,
  // active once shown, and deactivated (Event_Deactivate) whenever it stops
  // being active, also when its owner hides it.
  DropDown,
};

class Window : public ControlHost, public std::enable_shared_from_this<Window> {
 public:
  Window();
  ~Window() override;

  // --- settings ------------------------------------------------------------------------
  WindowKind Kind() const { return kind_; }
  void SetKind(WindowKind kind);
  // The title-bar buttons (each on by default).
  void SetTitleBarButtons(bool close, bool minimize, bool maximize, bool fullScreen);
  bool HasCloseButton() const { return closeButton_; }
  bool Resizable() const { return resizable_; }
  void SetResizable(bool on);
  // Limits of the content size; 0 means no limit.
  void SetMinimumSize(int width, int height);
  void SetMaximumSize(int width, int height);
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  // The background colour is painted before Paint when it is on; otherwise
  // the platform's window colour shows.
  bool HasBackgroundColor() const { return hasBackground_; }
  void SetHasBackgroundColor(bool on);
  ColorGroup BackgroundColor() const { return background_; }
  void SetBackgroundColor(ColorGroup color);
  // A picture drawn at the top left of the content, over the background and
  // under Paint and the controls; nil for none.
  const Picture& Backdrop() const;
  void SetBackdrop(const Picture& picture);
  // The window's own menu bar (nil: the application's).
  MenuItem MenuBar() const { return menuBar_; }
  void SetMenuBar(const MenuItem& bar);
  // Whether the window asks for the menu bar: a movable modal window shows
  // its bar (or the application's) only while it does; a document window
  // always carries one.
  bool MenuBarVisible() const { return menuBarVisible_; }
  void SetMenuBarVisible(bool on);
  // The height of the menu bar the window shows above its content, 0 when
  // it shows none.
  int MenuBarHeight() const;

  // --- geometry ------------------------------------------------------------------------
  int Left() const override { return bounds_.left; }
  int Top() const override { return bounds_.top; }
  int Width() const override { return bounds_.width; }
  int Height() const override { return bounds_.height; }
  Rect Bounds() const { return bounds_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);    // InvalidArgumentException when negative
  void SetHeight(int height);  // InvalidArgumentException when negative
  void SetBounds(Rect bounds);
  // Full screen on the display the window stands on (its centre, else the
  // main display): frameless at the display's bounds, recorded as full
  // screen. Off restores the bounds it had before.
  bool FullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on);
  // Full screen on a chosen display; id 0 or a display that is gone means
  // the main display.
  void SetFullScreenOn(uint32_t displayID);
  // The content's bounds where the window server shows them: on a real
  // display server under a description, whose displays are laid onto the
  // server's screens (two displays onto one screen), the bounds moved onto
  // the screen the window's display is laid onto, where windows of
  // different displays can meet; elsewhere the bounds themselves.
  Rect ShownBounds() const;
  // The display the window's centre lies on (else its nearest edge's), 0
  // when there is no display.
  uint32_t DisplayID() const;
  double ScaleFactor() const;  // of that display

  // --- owner ---------------------------------------------------------------------------
  // The window this one belongs to (nullptr: none; the link does not keep
  // the owner open). A window manager keeps an owned window above its
  // owner, also above a full-screen one in the desktop's high layer (the
  // window system's transient-for link, set at every Show; a shown window
  // given a shown owner comes in front of it at once); in fw's own
  // stacking an owner shown again stays below the windows it owns. A closed
  // owner is none: the windows it owned are no longer linked to it.
  Window* Owner() const;
  void SetOwner(Window* owner);

  // --- showing -------------------------------------------------------------------------
  bool Visible() const;
  // Also brings it to the front. While a window of another program has the
  // keyboard (on a real display server), a frameless or full-screen window
  // (a measuring patch), and a window shown again while shown, come to the
  // front without taking it; any other window takes it as it opens.
  void Show();
  // Shows the window in front of the others without making it the active
  // window, so the user's typing stays where it was; a click on it makes it
  // active as usual.
  void ShowWithoutActivating();
  void Hide();
  // Before the openings: whether NewWindow shows the window once opened
  // (windows start hidden). Afterwards: Show or Hide.
  void SetVisible(bool visible);
  // Shows the window modally and returns once it is hidden or closed. A
  // handler that records an answer before hiding the window has recorded it
  // when ShowModal returns.
  void ShowModal();
  bool IsModal() const { return modalDepth_ > 0; }
  void Close();
  bool IsClosed() const { return closed_; }
  bool IsOpened() const { return opened_; }
  void Minimize();
  void Restore();
  bool Minimized() const;
  bool Active() const;

  // --- drawing -------------------------------------------------------------------------
  void Refresh(bool immediately = false);
  void RefreshRect(int left, int top, int width, int height);
  // Draws the window's content (background, Paint, controls) into g with its
  // top left at (x, y); also for a hidden window.
  void DrawInto(Graphics& g, int x, int y);
  // A picture for drawing width × height points at the window's scale factor.
  Picture BitmapForCaching(int width, int height) const;

  // A press on the window's background (not on a control) starts a move of
  // the window by the desktop, which follows the pointer until the release;
  // where the desktop cannot move windows, the window follows the drag
  // itself. Off by default.
  bool MovableByBackground() const { return movableByBackground_; }
  void SetMovableByBackground(bool on) { movableByBackground_ = on; }

  // A passing notice (a toast): the desktop shows it as a notification, not
  // as a program's window in its task list or pager. Set before showing.
  bool IsNotification() const { return notification_; }
  void SetNotification(bool on) { notification_ = on; }

  MouseCursor Cursor() const { return cursor_; }
  void SetCursor(MouseCursor cursor);
  // The pointer in content coordinates.
  int MouseX() const;
  int MouseY() const;

  // The control with the keyboard focus, nullptr when none.
  Control* FocusedControl() const;
  // The control that holds the window's focus, also while another window is
  // active (it gets the keyboard when this one is activated); nullptr when
  // none.
  Control* FocusControl() const;
  // Presses the first enabled, visible default button (which 0) or cancel
  // button (which 1) in inventory order; true when one was pressed.
  bool PushDefaultOrCancel(int which);
  // Shown modally, or of a kind that is modal while shown (MovableModal,
  // PlainBox). The user's close of such a window (close box, Alt+F4) that
  // its CancelClosing lets through presses its cancel button when it has
  // one (see PushDefaultOrCancel), and closes it unless that Cancel hid or
  // closed it.
  bool ModalWhileShown() const;

  // --- menus ---------------------------------------------------------------------------
  // The window's handler for the item of that name (see Application).
  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  bool HasMenuHandler(const std::string& itemName) const;
  // Runs the handler; false when there is none or it answered false.
  bool HandleMenuItem(const std::string& itemName);

  Window* TrueWindow() const override { return const_cast<Window*>(this); }

  // The top-level Qt widget, for platform/ code and tests only.
  void* native() const;

  struct WindowData;
  WindowData& data() const { return *data_; }

 protected:
  // Raised once for a new window, first in its opening (before its
  // controls' openings and its own): the window registers its menu
  // handlers here (AddMenuHandler).
  virtual void AddMenuHandlers() {}
  virtual void Event_Opening() {}
  virtual void Event_Closing() {}
  // True keeps the window open. appQuitting: the application is quitting.
  // Asked for the user's close too (close box, Alt+F4; see ModalWhileShown
  // for what follows in a modal dialog).
  virtual bool Event_CancelClosing(bool appQuitting);
  virtual void Event_Activate() {}
  virtual void Event_Deactivate() {}
  virtual void Event_Moved() {}
  virtual void Event_Resized() {}
  virtual void Event_Minimize() {}
  // The window was zoomed by the user or the desktop (the title bar's
  // maximise button, a double click on the title bar): raised each time it
  // goes into its maximised state and each time it comes out of it, before
  // the Resized of the new size whenever the desktop tells the state first.
  virtual void Event_Maximize() {}
  // Back from being minimised.
  virtual void Event_Restore() {}
  virtual void Event_ScaleFactorChanged() {}
  // True: the key was used; Return, Enter and Escape that no handler used
  // press the default or cancel button. Keys are texts: a character, or
  // chr(13) Return, chr(3) Enter, chr(27) Escape, chr(9) Tab, chr(8)
  // Backspace, chr(127) Delete, chr(28) ... chr(31) left, right, up, down.
  virtual bool Event_KeyDown(const std::string& key);
  // A key released in the window, after the focused canvas (if any) saw the
  // release; a window that took the key down can tell its release here.
  virtual void Event_KeyUp(const std::string& /*key*/) {}
  virtual void Event_MouseMove(int x, int y);
  // A press of the left button, in content coordinates, that no control
  // took: on the window's background or on a disabled control (which Qt
  // would otherwise drop). True: the window used it.
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_MouseEnter() {}
  virtual void Event_MouseExit() {}
  // dx, dy in wheel steps (positive: right, down); true when used.
  virtual bool Event_MouseWheel(int x, int y, int dx, int dy);
  // Raised first in every paint of the window, after the background colour.
  virtual void Event_Paint(Graphics& g, const std::vector<Rect>& areas);
  virtual void Event_EnableMenuItems() {}
  // The user is about to use the window's menu bar: before any of its menus
  // opens and before a shortcut of it runs its handler (after auto-enable,
  // before EnableMenuItems), so that what is set here holds for that use.
  virtual void Event_MenuBarSelected() {}

 private:
  friend struct WindowAccess;
  template <class T, class... A>
  friend std::shared_ptr<T> NewWindow(A&&... args);
  template <class T>
  friend std::shared_ptr<T> ImplicitInstance();
  // Registers the window as open and runs the openings; then shows it when
  // its settings made it visible and `mayShow`.
  void OpenWindow(bool mayShow);
  // The window system's transient-for link to StaysAbove (or none).
  void ApplyTransientParent();
  // The window the window manager keeps this one above: its owner while it
  // shows, else for a modal window the full-screen patch of its display.
  Window* StaysAbove() const;
  // The links of the other shown windows, after this one came or went as a patch.
  void RelinkOthers();

  WindowKind kind_ = WindowKind::Document;
  bool closeButton_ = true, minimizeButton_ = true, maximizeButton_ = true, fullScreenButton_ = true;
  bool resizable_ = true;
  std::string title_;
  bool hasBackground_ = false;
  ColorGroup background_{Color{255, 255, 255, 0}};
  MenuItem menuBar_;
  bool menuBarVisible_ = true;
  Rect bounds_{0, 0, 300, 200};
  Rect boundsBeforeFullScreen_;
  bool placed_ = false;
  bool showAtOpen_ = false;
  bool fullScreen_ = false;
  bool movableByBackground_ = false;
  bool notification_ = false;
  bool activateOnShow_ = true;
  bool opened_ = false;
  bool closed_ = false;
  int modalDepth_ = 0;
  MouseCursor cursor_ = MouseCursor::Standard;
  std::map<std::string, std::function<bool()>> menuHandlers_;
  std::weak_ptr<Window> owner_;
  std::unique_ptr<WindowData> data_;
};

// Makes a window of class T, runs its openings and registers it as open.
template <class T, class... A>
std::shared_ptr<T> NewWindow(A&&... args) {
  auto window = std::make_shared<T>(std::forward<A>(args)...);
  window->OpenWindow(true);
  return window;
}

namespace detail {
std::shared_ptr<Window> FindOpenWindow(const std::type_info& type);
}

// The implicit instance of a window class: the open window of exactly that
// class, or a new one, made hidden with its openings run.
template <class T>
std::shared_ptr<T> ImplicitInstance() {
  if (auto found = detail::FindOpenWindow(typeid(T))) return std::static_pointer_cast<T>(found);
  auto window = std::make_shared<T>();
  window->OpenWindow(false);
  return window;
}

}  // namespace fw
