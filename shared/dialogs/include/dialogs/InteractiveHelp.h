// The docked help of the classic wizard in least form: whether interactive
// help is on, and whether it is docked beside the wizard. Docking makes the
// wizard window 1280 wide through the hook the wizard window installs; the
// per-page and per-control help shows nothing yet.
#pragma once

#include <functional>
#include <string>

class WizardPage;

class InteractiveHelp {
 public:
  static inline bool mEnabled = true;
  static inline bool mDocked = false;
  // Installed by the wizard window: widens it to `width`.
  static inline std::function<void(int width)> dockHook;

  static constexpr int kDockedWidth = 1280;

  // Attaches the help beside the wizard window and marks it docked.
  static void Dock() {
    if (dockHook) dockHook(kDockedWidth);
    mDocked = true;
  }
  // The page that has just become current.
  static void DisplayWizardPageHelp(WizardPage* /*page*/) {}
  static void DisplayControlHelp(WizardPage* /*page*/, const std::string& /*controlName*/) {}
};
