// GraffitiMenuWindow: the frameless drop-down that shows a container of
// controls under the control that opened it (or at a screen position), kept
// inside the usable area of the display its caller's window stands on. It
// opens with a 150 ms slide of its height from 0 (none under reduced motion)
// and hides itself, raising Hidden, whenever it stops being the active
// window: a click elsewhere, or its user hiding it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "fw/color.h"
#include "fw/controls.h"
#include "fw/screens.h"
#include "fw/window.h"
#include "graffiti/animator.h"

namespace TavrelUI {

class GraffitiMenuWindow : public fw::Window {
 public:
  static constexpr int kWidth = 326, kHeight = 400;
  // The smallest size a user could give the window; the window is not
  // resizable, and its own height runs from 0 while it slides open.
  static constexpr int kMinimumWidth = 64, kMinimumHeight = 64;
  static constexpr int64_t kSlideMilliseconds = 150;
  static constexpr fw::Color kBackground = fw::ColorFromHex(0xFFFFFF);
  static constexpr const char* kTitle = "GraffitiMenuWindow";

  // caller: the control under which ShowInPlace opens the window (nullptr:
  // at the screen's origin). content: embedded at the window's top left,
  // as wide as the window and as high as it is; nullptr for none, when the
  // window opens to its own height.
  GraffitiMenuWindow(fw::Control* caller, std::unique_ptr<fw::ContainerControl> content);
  ~GraffitiMenuWindow() override;

  fw::Control* MyCaller() const { return mMyCaller; }
  fw::ContainerControl* Container() const { return myContainer; }

  // Shows the window with its top left at (x, y) of the desktop, as it is,
  // and slides it open to the container's height (at most the available
  // height of the caller's display).
  void ShowAt(int x, int y);
  // Shows the window under the caller's bottom left corner, moved up and
  // left as far as needed to stay inside the available area of the caller's
  // display (never above its top or left of its left), and slides it open
  // to the container's height, at most the available height.
  void ShowInPlace();

  // The screen holding the centre of the caller's window, edges included
  // (the earlier screen where the centre lies on an edge they share); none
  // when no screen does or the caller is on no window.
  std::optional<fw::Screen> GetDisplay() const;

  // Raised after the window hid itself on losing the activation or on
  // Escape.
  std::function<void()> onHidden;

 protected:
  virtual void Event_Hidden();
  void Event_Deactivate() override;
  // Escape closes the open menu as a click elsewhere does.
  bool Event_KeyDown(const std::string& key) override;

 private:
  void Layout();
  void CreateControls();
  // The available area the window is kept in and limited to: the caller's
  // display, else the main screen's; none when there is no screen.
  std::optional<fw::Rect> AvailableArea() const;
  void ShowWindows();
  void startAnimation(int targetHeight);
  void slideProgress(double value);
  void slideComplete(const graffiti::AnimatorOperation& operation);

  fw::Control* mMyCaller;
  fw::ContainerControl* myContainer = nullptr;
  std::unique_ptr<graffiti::GraffitiAnimator> animator;
  uint64_t slideCount = 0;
};

}  // namespace TavrelUI
