// The square icon buttons of the classic proof windows' tool column, drawn
// on a canvas: a light background, the icon centred, a sunken frame while
// the value is on or the button is held. A click (press and release on the
// button) raises Action once.
#pragma once

#include <functional>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/picture.h"

// An icon button with an on/off value (a bevel button).
class IconBevelButton : public fw::Canvas {
 public:
  IconBevelButton();

  fw::Picture Icon() const { return icon_; }
  void SetIcon(const fw::Picture& icon);
  bool Value() const { return value_; }
  void SetValue(bool on);
  fw::Color BackColor() const { return back_; }
  void SetBackColor(fw::Color color);

  std::function<void()> onAction;

 protected:
  virtual void Event_Action();
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;

 private:
  fw::Picture icon_;
  bool value_ = false;
  bool held_ = false;
  fw::Color back_{230, 230, 230};
};

// The tool button: remembers whether its tool is the selected one and shows
// the selected or the unselected picture.
class ZivoToolButton : public IconBevelButton {
 public:
  bool fIsSelected = false;

  // Keeps the two pictures; the icon shown is not changed.
  void SetPictures(const fw::Picture& selected, const fw::Picture& unselected);
  // Value on, selected, the selected picture as icon. The argument is not used.
  void DoSelect(bool unused = false);
  // Value off, not selected, the unselected picture as icon.
  void DoUnselect(bool unused = false);

  fw::Picture SelectedPicture() const { return selected_; }
  fw::Picture UnselectedPicture() const { return unselected_; }

 private:
  fw::Picture selected_, unselected_;
};
