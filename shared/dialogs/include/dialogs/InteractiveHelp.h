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
  // Installed by the classic wizard window while it exists (App.AppDialogExists):
  // the page its sheet shows now. Empty while there is no wizard window, so
  // that asking for the current page never creates one.
  static inline std::function<WizardPage*()> currentWizardPage;
  // Told of every per-control help request (page, control name, docked
  // flag); the display itself shows nothing yet. For observers such as tests.
  static inline std::function<void(WizardPage*, const std::string&, bool)> onControlHelp;

  static constexpr int kDockedWidth = 1280;

  // Attaches the help beside the wizard window and marks it docked.
  static void Dock() {
    if (dockHook) dockHook(kDockedWidth);
    mDocked = true;
  }
  // The page that has just become current.
  static void DisplayWizardPageHelp(WizardPage* /*page*/) {}
  static void DisplayControlHelp(WizardPage* page, const std::string& controlName, bool docked = false) {
    if (onControlHelp) onControlHelp(page, controlName, docked);
  }
};
