// The splash window start-up shows while it prepares the main window: the
// splash picture with the copyright line and the licensed-technology notice
// over it, centred across the main screen with its top at a quarter of the
// free height. It closes nothing by itself; start-up shows it, refreshes it
// at once and closes it.
#pragma once

#include <string>

#include "fw/controls.h"
#include "fw/window.h"

// The title of the splash and the about window: name, a blank and version,
// with every "TavrelX" (in any case) written "Tavrel X2 ".
std::string SplashTitle(const std::string& name, const std::string& version);

class SplashScreen : public fw::Window {
  bool settingsApplied_;

 public:
  static constexpr int kWidth = 660;
  static constexpr int kHeight = 249;

  SplashScreen();

  fw::Label& m_Copyright;
  fw::Label& m_LSTAR;

 protected:
  void Event_Opening() override;

 private:
  bool ApplySettings();
};
