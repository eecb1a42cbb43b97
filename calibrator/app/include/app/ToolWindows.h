// A tool window in its least form: made hidden, it shows the current
// display's name, and when it closes clears the global that refers to it.
// The check results window is infowindows/ValidationResults.h. The tool
// windows of the classic menus are windows of their own
// modules (curves/Curves.h, curves/CurvesEdit.h, infowindows/Information.h,
// colorimeter/Colorimeter.h, history/HistoryWindow.h).
#pragma once

#include <string>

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
