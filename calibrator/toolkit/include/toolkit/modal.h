// TavrelUI.OmbrixModal, the modal sheet: a canvas over the whole of a
// window that shows one modal content over a blurred and darkened picture
// of the window. The content enters and leaves in one of ten styles chosen
// by the preference "ombrixModalAnimationStyle"; while the sheet is up, the
// window's buttons, links, switches, breadcrumbs and selectors are disabled
// (DisabledUnderModalSheet) and every press on the backdrop stays with the
// sheet.
//
// Use: make the content and attach to its onOnAction; make the sheet with
// it, attach to onShown and onHidden where needed; hand both to the window
// with ShowIn; in the OnAction handler detach it and call Close. After the
// slide-out the sheet enables those controls again (every one of them, also
// one disabled before), raises Hidden, closes the content and takes itself
// off the window. Each showing uses a new sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "graffiti/animator.h"
#include "toolkit/containers.h"

namespace TavrelUI {

class OmbrixModal : public fw::Canvas {
 public:
  enum AnimationStyles : int64_t {
    Grow = 0,
    Reveal = 1,
    WindowShade = 2,
    SlideUp = 3,
    SlideDown = 4,
    SlideLeft = 5,
    SlideRight = 6,
    RollHorizontal = 7,
    RollVertical = 8,
    None = 9,
  };
  static constexpr int64_t kSlideMilliseconds = 900;
  static constexpr fw::Color kContentFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kSolidBackdrop = fw::ColorFromHex(0x010101);
  // Black at transparency 0x33: 80 % opaque.
  static constexpr fw::Color kVeil = fw::RGB(0, 0, 0, 0x33);

  // Opaque; holds the content and reads the style from the preference store
  // (0 when there is none yet). The content keeps the size it was given.
  explicit OmbrixModal(std::unique_ptr<OmbrixModalContainer> content);
  ~OmbrixModal() override;

  // Adds the sheet to the window, disables the listed controls, takes the
  // backdrop and a picture of the content and starts the slide-in. The
  // window owns the sheet from then on; the result is the sheet, or nullptr
  // for no window (the sheet and its content are then dropped, nothing is
  // raised).
  static OmbrixModal* ShowIn(std::unique_ptr<OmbrixModal> sheet, fw::Window* window);

  // Starts the slide-out; at its end the sheet is hidden, the controls are
  // enabled, Hidden is raised, the content closed and the sheet taken off
  // the window. Nothing before ShowIn, while sliding out or once closed.
  void Close();

  AnimationStyles AnimationStyle = Grow;
  // The content; the same object from construction to the end (owned by the
  // window once shown).
  OmbrixModalContainer* container() const { return container_; }

  std::function<void()> onShown, onHidden;

 protected:
  virtual void Event_Shown();
  virtual void Event_Hidden();

  // Every canvas event stays with the sheet.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_MouseDown(int, int) override { return true; }
  void Event_MouseDrag(int, int) override {}
  void Event_MouseUp(int, int) override {}
  void Event_MouseMove(int, int) override {}
  void Event_MouseEnter() override {}
  void Event_MouseExit() override {}
  void Event_FocusReceived() override {}
  void Event_FocusLost() override {}
  void Event_DoublePressed(int, int) override {}
  bool Event_KeyDown(const std::string&) override { return false; }
  void Event_KeyUp(const std::string&) override {}
  bool Event_MouseWheel(int, int, int, int) override { return false; }
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) override { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) override { return false; }
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) override { return false; }
  void Event_DragExit() override {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) override {}
  void Event_Activated() override {}
  void Event_Deactivated() override {}
  // The same pictures, drawn again.
  void Event_ScaleFactorChanged() override { Refresh(); }

 private:
  enum class Phase { Created, SlidingIn, Shown, SlidingOut, Closed };

  void animationProgress(double value);
  void animationComplete(const graffiti::AnimatorOperation& operation);
  // A picture of the content as it looks now, on #FEFEFE.
  fw::Picture pictureOfContent(fw::Window& window) const;
  void startSlide(const std::string& name, double from, double to);
  // Four compounding half-opacity copies shifted diagonally by 1 ... radius.
  static fw::Picture Blur(const fw::Picture& picture, int radius);
  // The controls of a window or container, walking embedded containers,
  // leaving out the sheet and its content.
  void getControls(const fw::ControlHost& parent, std::vector<fw::Control*>& list) const;
  void setControlsEnabled(const fw::ControlHost& parent, bool enabled);
  // Gives the keyboard back to the control that had it before the sheet,
  // when the window still holds it and it can take it.
  void restoreFocus();

  std::unique_ptr<OmbrixModalContainer> pending_;  // until ShowIn embeds it
  OmbrixModalContainer* container_ = nullptr;
  fw::Window* window_ = nullptr;
  // Compared with the window's controls only, never followed unless found:
  // it may have been closed while the sheet was up.
  fw::Control* focusBefore_ = nullptr;
  Phase phase_ = Phase::Created;
  double animationValue = 0;
  fw::Picture windowImage;
  fw::Picture containerImage;
  std::unique_ptr<graffiti::GraffitiAnimator> imageAnimator;
  bool isReducedTransparency = false;
};

}  // namespace TavrelUI
