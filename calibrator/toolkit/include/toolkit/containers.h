// The toolkit's container bases: the panel (OmbrixContainer), the stage of
// the main window's flow (OmbrixStageContainer) and the modal content shown
// in a modal sheet (OmbrixModalContainer).
//
// fw's container control paints nothing and receives no keys, while the
// bases rely on a container's paint event, background colour and key events.
// SurfaceContainer supplies them: a canvas as wide and high as the container
// lies beneath all its other controls (it is added first) and paints the
// background colour and the container's paint event; it takes the keys when
// it has the focus. Mouse events it leaves to the container itself. It is
// the container's first control (ControlAt(0)), a plain canvas that the
// toolkit's routines pass over. The surface paints through a picture of its
// size (see SurfaceCanvas) until fw's shadow brush draws right on widgets
// that are not at their window's origin.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/json.h"

namespace TavrelUI {

class SurfaceContainer : public fw::ContainerControl {
 public:
  // Painted before the paint event when on; off by default.
  bool HasBackgroundColor() const { return hasBackground_; }
  void SetHasBackgroundColor(bool on);
  fw::ColorGroup BackgroundColor() const { return background_; }
  void SetBackgroundColor(fw::ColorGroup color);

  // The container's paint event and its key events (True: the key was used).
  std::function<void(fw::Graphics& g, const std::vector<fw::Rect>& areas)> onPaint;
  std::function<bool(const std::string& key)> onKeyDown;
  std::function<void(const std::string& key)> onKeyUp;

  // The canvas beneath the controls.
  fw::Canvas& Surface() const { return *surface_; }

 protected:
  // acceptsFocus: whether a click gives the surface the keyboard focus.
  explicit SurfaceContainer(bool acceptsFocus);
  virtual void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);
  virtual bool Event_KeyDown(const std::string& key);
  virtual void Event_KeyUp(const std::string& key);
  // The window's scale factor changed; nothing by default.
  virtual void Event_ScaleFactorChanged() {}
  void Attached() override;

 private:
  class SurfaceCanvas;
  fw::Canvas* surface_ = nullptr;
  bool hasBackground_ = false;
  fw::ColorGroup background_{fw::ColorFromHex(0xFFFFFF)};
};

// The panel: a rectangle of a screen that paints its own background (#FEFEFE,
// or #010101 while IsDark, unless its background colour is on), the backings
// of the push buttons and shadowed panels on it, and then its Paint event,
// with the backing's shadow brush still set. An inert surface: its mouse,
// key and focus events do nothing, for subclasses and placing windows alike;
// its controls get their own. A change of the scale factor redraws it.
class OmbrixContainer : public SurfaceContainer {
 public:
  static constexpr fw::Color kLightFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kDarkFill = fw::ColorFromHex(0x010101);

  OmbrixContainer();

  // When true and the panel is visible, the window or panel it sits on paints
  // a backing with a drop shadow under it. False by default.
  bool HasShadow() const { return hasShadow_; }
  void SetHasShadow(bool on) { hasShadow_ = on; }
  bool IsDark() const { return mIsDark; }
  void SetIsDark(bool dark);  // stores and redraws

  // Raises Changed: a choice in the panel changed.
  void RaiseChanged();
  // Raises Update: the panel is to refresh itself from the flow data.
  void Update();

  // Events. Paint comes last in every paint of the panel, over its background
  // and backings.
  std::function<void()> onChanged, onUpdate;
  std::function<void(fw::Graphics& g)> onPaint;

 protected:
  virtual void Event_Changed();
  virtual void Event_Update();
  // The panel's own drawing; the default calls onPaint.
  virtual void Paint(fw::Graphics& g);
  // A redraw.
  void Event_ScaleFactorChanged() override { Refresh(); }

 private:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) final;
  bool Event_KeyDown(const std::string&) final { return false; }
  void Event_KeyUp(const std::string&) final {}
  bool Event_MouseDown(int, int) final { return false; }
  void Event_MouseDrag(int, int) final {}
  void Event_MouseUp(int, int) final {}
  void Event_MouseMove(int, int) final {}
  void Event_MouseEnter() final {}
  void Event_MouseExit() final {}
  void Event_FocusReceived() final {}
  void Event_FocusLost() final {}

  bool hasShadow_ = false;
  bool mIsDark = false;
};

// The stage: one step of the main window's flow. All stages share one JSON
// object of flow data, by reference. It paints nothing of its own (its paint
// event stays with its subclasses) and is as inert as the panel; a change of
// the scale factor redraws it.
class OmbrixStageContainer : public SurfaceContainer {
 public:
  // With a new, empty JSON object; with the given one. Both raise
  // DataChanged, as every assignment of data does.
  OmbrixStageContainer();
  explicit OmbrixStageContainer(const fw::JSONItem& data);

  fw::JSONItem data() const { return mdata; }
  // Keeps the object itself (no copy) and raises DataChanged.
  void SetData(const fw::JSONItem& data);

  // Stored only: the backing routine does not consider stages.
  bool HasShadow() const { return hasShadow_; }
  void SetHasShadow(bool on) { hasShadow_ = on; }
  bool IsDark() const { return mIsDark; }
  void SetIsDark(bool dark);  // stores and redraws

  void RaiseShown();
  void RaiseHidden();

  std::function<void()> onDataChanged, onShown, onHidden;

 protected:
  virtual void Event_DataChanged();
  virtual void Event_Shown();
  virtual void Event_Hidden();
  // A redraw.
  void Event_ScaleFactorChanged() override { Refresh(); }

 private:
  bool Event_KeyDown(const std::string&) final { return false; }
  void Event_KeyUp(const std::string&) final {}
  bool Event_MouseDown(int, int) final { return false; }
  void Event_MouseDrag(int, int) final {}
  void Event_MouseUp(int, int) final {}
  void Event_MouseMove(int, int) final {}
  void Event_MouseEnter() final {}
  void Event_MouseExit() final {}
  void Event_FocusReceived() final {}
  void Event_FocusLost() final {}

  fw::JSONItem mdata;
  bool hasShadow_ = false;
  bool mIsDark = false;
};

// The modal content: what a modal sheet shows over a window. At its opening
// it switches its background on in #FEFEFE and then raises Opening. It takes
// Return (13) and Escape (27) on key down and raises EnterKeyPressed and
// EscapeKeyPressed when they are released; no other key is taken. Action
// hands the result to whoever opened it, through OnAction.
class OmbrixModalContainer : public SurfaceContainer {
 public:
  static constexpr fw::Color kBackground = fw::ColorFromHex(0xFEFEFE);

  OmbrixModalContainer();

  // Raises OnAction with this very object.
  void Action(const fw::JSONItem& result);
  // Raises Shown (the sheet calls it once its slide-in has ended).
  void RaiseShown();

  std::function<void()> onEnterKeyPressed, onEscapeKeyPressed, onShown;
  std::function<void(const fw::JSONItem& result)> onOnAction;

 protected:
  virtual void Event_EnterKeyPressed();
  virtual void Event_EscapeKeyPressed();
  virtual void Event_OnAction(const fw::JSONItem& result);
  virtual void Event_Shown();
  // Raised at the end of the base's opening; the default calls onOpening.
  virtual void Opening();

 private:
  void Event_Opening() final;
  bool Event_KeyDown(const std::string& key) final;
  void Event_KeyUp(const std::string& key) final;
};

}  // namespace TavrelUI
