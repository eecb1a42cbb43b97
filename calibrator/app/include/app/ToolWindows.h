// The tool windows of the classic menus in their least form (the display
// information) and the check results window: each is made hidden, shows
// the current display's name, and when it closes clears the global that
// refers to it, so each exists at most once. The curves viewer and the curve
// editor are windows of their own module (curves/Curves.h,
// curves/CurvesEdit.h).
#pragma once

#include <string>
#include <vector>

#include "fw/controls.h"
#include "fw/window.h"

class DisplayToolWindow : public fw::Window {
 public:
  // `global` is the Globals slot that refers to the window while it is
  // open (nullptr for none).
  DisplayToolWindow(const std::string& title, fw::Window** global);
  // Brings the window up to date with the current display.
  virtual void ShowCurrentDisplay();
  // How often ShowCurrentDisplay ran since the window was made.
  int updates = 0;

 protected:
  void Event_Closing() override;

 private:
  fw::Window** global_;
};

// The display information. While Globals::gPrinting is set it paints for
// paper: a white background, its labels black on a transparent ground.
class Information : public DisplayToolWindow {
 public:
  Information();
  // The help button.
  fw::PushButton& m_Help1;

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
};
// The check-calibration results, shown without waiting.
class ValidationResultsDialog : public DisplayToolWindow {
 public:
  ValidationResultsDialog();
};
