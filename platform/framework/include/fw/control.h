// Controls and what holds them. A ControlHost (a window or a container
// control) keeps its controls in inventory order, the order they were added
// in; that order is the order of their openings and of ControlAt.
//
// Coordinates of a control are in points relative to its host ("parent
// window"): the window's content area, or the container control it was added
// to. A group box is a control's Parent (it groups radio buttons) but not its
// host: controls over a group box keep host coordinates.
//
// Handlers are std::function members named after their events (onAction,
// onChange, onMouseDown, ...); a subclass may override the Event_ methods
// instead, whose defaults call the handler. No handler runs while the window
// is being built: from the controls' openings on, they do. An exception that
// leaves a handler goes to the unhandled-exception handler; the control and
// its window stay usable.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/cursor.h"
#include "fw/exceptions.h"
#include "fw/fontmetrics.h"
#include "fw/geometry.h"
#include "fw/variant.h"

namespace fw {

class Control;
class Window;

class ControlHost {
 public:
  virtual ~ControlHost();
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // Adds a control of class T (made with `args`) at the given bounds; the
  // host owns it for the host's whole life. InvalidArgumentException for a
  // negative width or height.
  template <class T, class... A>
  T& Add(const std::string& name, int left, int top, int width, int height, A&&... args) {
    auto control = std::make_unique<T>(std::forward<A>(args)...);
    T& added = *control;
    AddControl(std::move(control), name, Rect{left, top, width, height});
    return added;
  }

  // Adds a control made elsewhere (a container built on its own).
  Control& AddControl(std::unique_ptr<Control> control, const std::string& name, Rect bounds);

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  Control* ControlAt(int index) const;  // nullptr outside 0 ... ControlCount() - 1
  // The first control of that name (with that control-set index when index
  // is 0 or more); nullptr when none.
  Control* FindControl(const std::string& name, int index = -1) const;
  template <class T>
  T* Find(const std::string& name, int index = -1) const {
    return dynamic_cast<T*>(FindControl(name, index));
  }

  // The host's own position: a window's in desktop points, a container's in
  // its own host's coordinates.
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The window the host finally lies in; nullptr for a container not
  // embedded anywhere yet.
  virtual Window* TrueWindow() const = 0;

  struct HostData;
  HostData& hostData() const { return *hostData_; }
  // Re-applies the visibility and enabled state of every control whose
  // Parent is `parent` (after the parent's own changed).
  void RefreshChildrenOf(const Control* parent);

 protected:
  ControlHost();
  // Runs the openings of the controls (a container's own controls before the
  // container itself), in inventory order.
  void OpenControls();
  void CloseControls();
  // Moves and sizes the controls locked to the right or bottom after the
  // host's size changed from `before` to `after`.
  void ApplyLocks(int oldWidth, int oldHeight, int newWidth, int newHeight);

 private:
  friend class Control;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<HostData> hostData_;
};

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  // The control-set index, -1 for a control outside a set.
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  // The host the control was added to ("parent window": the window, or the
  // container control it lies in), the control it lies in (a group box or
  // container, nullptr when directly on the window) and the window.
  ControlHost* Host() const { return host_; }
  Control* Parent() const { return parent_; }
  void SetParent(Control* parent);  // a group box or tab panel of the same host
  Window* TrueWindow() const;
  // The panel of its Parent the control lies on (a tab of a tab panel), -1
  // for none. A control on a panel shows only while its parent shows that
  // panel; one on no panel shows with its parent.
  int PanelIndex() const { return panelIndex_; }
  void SetPanelIndex(int index);

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  Rect Bounds() const { return bounds_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);    // InvalidArgumentException when negative
  void SetHeight(int height);  // InvalidArgumentException when negative
  void SetBounds(Rect bounds);
  // The position on the desktop: the control's left plus the lefts of every
  // container it lies in plus the window's left (and the same for top).
  int DesktopLeft() const;
  int DesktopTop() const;

  // Anchors: a control locked left and right grows with its host, one locked
  // right only moves with the host's right edge (likewise top and bottom).
  bool LockLeft() const { return lockLeft_; }
  bool LockTop() const { return lockTop_; }
  bool LockRight() const { return lockRight_; }
  bool LockBottom() const { return lockBottom_; }
  void SetLocks(bool left, bool top, bool right, bool bottom);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Visible itself, and so is every group box and container it lies in
  // (whether the window shows is not asked).
  bool IsShown() const;
  // Enabled itself, and so is every group box and container it lies in.
  bool IsEnabledInChain() const;

  const Font& TextFont() const { return font_; }
  void SetTextFont(const Font& font);
  std::string FontName() const { return font_.name; }
  void SetFontName(const std::string& name);
  double FontSize() const { return font_.size; }
  void SetFontSize(double size);
  bool Bold() const { return font_.bold; }
  void SetBold(bool on);
  bool Italic() const { return font_.italic; }
  void SetItalic(bool on);
  bool Underline() const { return font_.underline; }
  void SetUnderline(bool on);
  // nullopt: the platform's colour.
  std::optional<Color> TextColor() const { return textColor_; }
  void SetTextColor(std::optional<Color> color);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  const std::string& Tooltip() const { return tooltip_; }
  void SetTooltip(const std::string& text);

  // Focus order within the host: lower first; -1 (the default) after the
  // numbered ones, in inventory order.
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int index);
  bool AllowFocus() const { return allowFocus_; }
  void SetAllowFocus(bool on);
  void SetFocus();
  bool HasFocus() const;

  const Variant& Tag() const { return tag_; }
  void SetTag(const Variant& tag) { tag_ = tag; }

  MouseCursor Cursor() const { return cursor_; }
  void SetCursor(MouseCursor cursor);

  // Asks for a repaint on the next pass of the event loop, or at once (asked
  // while a paint handler runs, at once means as soon as the paint ends).
  void Refresh(bool immediately = false);

  // Takes the control out of its host for good: first the controls whose
  // Parent it is (in inventory order), then, for a container, its own
  // controls' closing, then its own closing event; it is hidden at once and
  // its object deleted once no handler runs, so closing from the control's
  // own handler is safe. Pointers to it stay valid until then; a second
  // Close does nothing. A control never added to a host does nothing.
  void Close();
  bool IsClosed() const;

  // The Qt widget behind the control, for platform/ code and tests only
  // (nullptr once the window has been deleted).
  void* native() const;

  // --- events ----------------------------------------------------------------------------
  std::function<void()> onOpening, onClosing;
  // True from onMouseDown keeps the mouse with the control until the button
  // is released: the drag and the release come here, the control's own
  // handling of the press does not run.
  std::function<bool(int x, int y)> onMouseDown;
  std::function<void(int x, int y)> onMouseDrag, onMouseUp, onMouseMove;
  // Enter and exit come once per crossing of the control's edge. While a
  // button is held, the control the press began on reports its crossings as
  // they happen; the others learn where the pointer is at the release.
  std::function<void()> onMouseEnter, onMouseExit, onFocusReceived, onFocusLost;

  // Whether this instance has a handler for the event of that name: the
  // handler member's name without "on" ("MouseDown", "MouseEnter", ...),
  // compared without regard to case. False for a name that is no event of
  // the control's class.
  virtual bool IsEventImplemented(const std::string& eventName) const;

  struct ControlData;
  ControlData& data() const { return *data_; }

 protected:
  Control();
  // Adapters make their Qt widget here (see controls.cpp).
  void SetNative(void* widget);
  // True once the window's build is over: from the controls' openings on.
  bool HandlersLive() const;

  virtual void Event_Opening();
  virtual void Event_Closing();
  // Without a handler (and in an override answering PassPressOn()), a press
  // on a label, picture, canvas or rectangle goes on to the control it lies
  // on (its Parent), and up the chain to the first that takes presses.
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_MouseDrag(int x, int y);
  virtual void Event_MouseUp(int x, int y);
  virtual void Event_MouseMove(int x, int y);
  virtual void Event_MouseEnter();
  virtual void Event_MouseExit();
  virtual void Event_FocusReceived();
  virtual void Event_FocusLost();

  // The answer of an Event_MouseDown override of a control that takes no
  // presses: the press is handled as on a control without a handler.
  bool PassPressOn();

  // The adapter's part of attaching, after the widget sits in its host.
  virtual void Attached() {}
  // Whether `child`, a control whose Parent this is, shows while this does
  // (a tab panel shows the controls of its selected tab only).
  virtual bool ShowsChild(const Control& /*child*/) const { return true; }
  // Applies the font, colours and transparency to the widget.
  virtual void ApplyStyle();

 private:
  friend class ControlHost;
  friend struct ControlAccess;
  void Attach(ControlHost* host, const std::string& name, Rect bounds);
  void ApplyGeometry();
  void ApplyState();  // visibility and enabled state of the widget

  std::string name_;
  int index_ = -1;
  int panelIndex_ = -1;
  ControlHost* host_ = nullptr;
  Control* parent_ = nullptr;
  Rect bounds_;
  bool lockLeft_ = true, lockTop_ = true, lockRight_ = false, lockBottom_ = false;
  bool enabled_ = true, visible_ = true, transparent_ = false, allowFocus_ = true;
  Font font_;
  std::optional<Color> textColor_;
  std::string tooltip_;
  int tabIndex_ = -1;
  Variant tag_;
  MouseCursor cursor_ = MouseCursor::Standard;
  std::unique_ptr<ControlData> data_;
};

}  // namespace fw
