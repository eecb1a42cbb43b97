// The tool windows of the classic menus in their least form (the curves
// viewer and editor, the display information, the colorimeter tool, the
// calibration history) and the check results window: each is made hidden,
// shows the current display's name, and when it closes clears the global
// that refers to it, so each exists at most once.
#pragma once

#include <string>

#include "fw/window.h"

class ToolWindow : public fw::Window {
 public:
  // `global` is the Globals slot that refers to the window while it is
  // open (nullptr for none).
  ToolWindow(const std::string& title, fw::Window** global);
  // Brings the window up to date with the current display.
  virtual void ShowCurrentDisplay();
  // How often ShowCurrentDisplay ran since the window was made.
  int updates = 0;

 protected:
  void Event_Closing() override;

 private:
  fw::Window** global_;
};

class Curves : public ToolWindow {
 public:
  Curves();
};
class CurvesEdit : public ToolWindow {
 public:
  CurvesEdit();
};
class Information : public ToolWindow {
 public:
  Information();
};
class Colorimeter : public ToolWindow {
 public:
  Colorimeter();
};
class HistoryWindow : public ToolWindow {
 public:
  HistoryWindow();
};
// The check-calibration results, shown without waiting.
class ValidationResultsDialog : public ToolWindow {
 public:
  ValidationResultsDialog();
};
