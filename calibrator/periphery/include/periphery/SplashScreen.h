// The splash window start-up shows while it prepares the main window: the
// splash picture with the application's name and version over it, centred
// on the main screen, without frame. It closes nothing by itself; start-up
// shows it, refreshes it at once and closes it.
#pragma once

#include "fw/controls.h"
#include "fw/window.h"

class SplashScreen : public fw::Window {
  bool settingsApplied_;

 public:
  SplashScreen();

  fw::Label& AppName;
  fw::Label& Version;

 private:
  bool ApplySettings();
};
