// The utility's About window: the splash picture with the copyright line,
// titled with the application's name and version, above the windows of
// every application with a close button; 694 × 232. It hides itself after
// its delay (its own push timer) or at a click into it. Holding Control
// while it opens shows the version line of the libraries the program is
// built on at its lower right.
#pragma once

#include <cstdint>
#include <memory>

#include "fw/controls.h"
#include "fw/window.h"
#include "utility/ButtonPushTimer.h"

namespace utility {

class SplashScreen : public fw::Window {
  bool settingsApplied_;

 public:
  // Shown when opened; the two flags change nothing in the window.
  SplashScreen(bool onStartUp, bool showUserName, int64_t delaySeconds);

  fw::Label& AppNameText;
  fw::Label& AllVersionText;
  fw::Label& MBS_Version;
  fw::Label& CopyrightText;

  std::unique_ptr<ButtonPushTimer> fDelayTimer;
  int64_t fDelayTimeSecs = 0;
  int64_t fMyModuleNumber = 14;
  bool fOnStartUp = false, fShowUserName = false;

  // Hides the window (it stays open).
  void Dispose() { Hide(); }

  // "Qt 6.4.2, lcms2 2.14, libusb 1.0.26, libzip 1.9.2": the libraries that
  // stand in for the plugin kit.
  static std::string KitVersion();

 protected:
  void Event_Opening() override;
  bool Event_MouseDown(int x, int y) override;
  void Event_Closing() override;

 private:
  bool ApplySettings(int64_t delaySeconds);
};

}  // namespace utility
