// Canvas: a control that its handlers draw. Paint gets a Graphics of the
// canvas's size; the backdrop picture, when set, shows beneath it.
//
// Mouse rules: MouseDown answering True keeps the drag and the release with
// the canvas (see Control); key down, mouse wheel, contextual menu and drag
// handlers answer whether they used the event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fw/control.h"
#include "fw/files.h"
#include "fw/menu.h"
#include "fw/picture.h"

namespace fw {

class Graphics;

class Canvas : public Control {
 public:
  Canvas();
  ~Canvas() override;

  Picture Backdrop() const { return backdrop_; }
  // On by default: each paint starts on the background beneath the canvas.
  // Off, a paint draws over what the canvas showed before (a canvas that
  // covers all of itself, or one that adds to its last picture).
  bool EraseBackground() const { return erase_; }
  void SetEraseBackground(bool on);
  void SetBackdrop(const Picture& picture);
  // Draws the canvas (backdrop and Paint) into g with its top left at (x, y).
  virtual void DrawInto(Graphics& g, int x, int y);
  // File drops of these types (extensions without the dot, "*" for any)
  // and, once AcceptFolderDrop was called, folders are offered to DragEnter
  // and DropObject.
  void AcceptFileDrop(const std::string& extension);
  void AcceptFolderDrop();

  std::function<void(Graphics& g, const std::vector<Rect>& areas)> onPaint;
  std::function<void(int x, int y)> onDoublePressed;
  std::function<bool(const std::string& key)> onKeyDown;
  std::function<void(const std::string& key)> onKeyUp;
  // dx, dy in wheel steps (positive: right, down).
  std::function<bool(int x, int y, int dx, int dy)> onMouseWheel;
  // Fills `base` with the items to show; True shows it.
  std::function<bool(MenuItem& base, int x, int y)> onConstructContextualMenu;
  std::function<bool(const MenuItem& chosen)> onContextualMenuItemSelected;
  // True refuses the drag.
  std::function<bool(const std::vector<FolderItem>& files)> onDragEnter;
  std::function<void()> onDragExit;
  std::function<void(const std::vector<FolderItem>& files)> onDropObject;
  // The canvas's window became the active window, or stopped being it
  // (after the window's own Activate or Deactivate).
  std::function<void()> onActivated, onDeactivated;
  // The window's scale factor changed (after the window's own event).
  std::function<void()> onScaleFactorChanged;

 protected:
  virtual void Event_Paint(Graphics& g, const std::vector<Rect>& areas);
  virtual void Event_DoublePressed(int x, int y);
  virtual bool Event_KeyDown(const std::string& key);
  virtual void Event_KeyUp(const std::string& key);
  virtual bool Event_MouseWheel(int x, int y, int dx, int dy);
  virtual bool Event_ConstructContextualMenu(MenuItem& base, int x, int y);
  virtual bool Event_ContextualMenuItemSelected(const MenuItem& chosen);
  virtual bool Event_DragEnter(const std::vector<FolderItem>& files);
  virtual void Event_DragExit();
  virtual void Event_DropObject(const std::vector<FolderItem>& files);
  virtual void Event_Activated();
  virtual void Event_Deactivated();
  virtual void Event_ScaleFactorChanged();

 private:
  friend struct ControlAccess;
  Picture backdrop_;
  bool erase_ = true;
  std::vector<std::string> dropTypes_;
};

}  // namespace fw
