// The classic wizard's help access: whether interactive help is on, the
// docking of the help pane into the wizard window and the blank page, and
// the hooks through which pages and controls announce what the user looks
// at. In this build the pages stay empty: pages go to the viewer through
// Utils::Load5orXHelp, and the hooks do nothing.
//
// The wizard window is the main application's: it installs `wizardHook`,
// which widens it and answers its help viewer (nullptr when there is no
// wizard window to dock into).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "fw/files.h"

class WizardPage;

namespace fw {
class Control;
class HTMLViewer;
}  // namespace fw

class InteractiveHelp {
 public:
  static constexpr int kDockedWidth = 1280;
  static constexpr const char* kBlankPageName = "Blank.htm";

  // Interactive help on (the initial state) or off.
  static inline bool mEnabled = true;
  // The docked viewer into which help pages are loaded; nullptr until Dock.
  static inline fw::HTMLViewer* Viewer = nullptr;
  // The page to load when the pane is docked; nothing sets it in this build.
  static inline std::optional<fw::FolderItem> CurrentFile;
  // The blank page was asked for.
  static inline bool mBlank = false;
  // The pane has been docked (at the first Dock, never back).
  static inline bool Docked = false;

  // Installed by the main application's wizard window: sets the wizard's
  // width and answers its help viewer.
  static inline std::function<fw::HTMLViewer*(int width)> wizardHook;
  // Installed by the classic wizard window while it exists (App.AppDialogExists):
  // the page its sheet shows now. Empty while there is no wizard window, so
  // that asking for the current page never creates one.
  static inline std::function<WizardPage*()> currentWizardPage;
  // Told of every per-control help request by name (page, control name,
  // docked flag); the display itself shows nothing yet. For observers such
  // as tests.
  static inline std::function<void(WizardPage*, const std::string&, bool)> onControlHelp;

  static void Enable() { mEnabled = true; }
  static void Disable() { mEnabled = false; }
  static bool IsEnabled() { return mEnabled; }

  // Makes the wizard window 1280 wide, takes its help viewer as `Viewer`,
  // hides the floating help window (making it on first use) and loads the
  // blank page when it was asked for, else CurrentFile when set; then
  // docked.
  static void Dock();
  // Asks for the blank page: "Blank.htm" of the application's help folder,
  // loaded into the viewer when the folder is set and the file exists.
  static void SetToBlank();

  // The help of a page or control; they show nothing in this build.
  static void DisplayControlHelp(WizardPage* /*page*/, fw::Control* /*control*/, bool /*flag*/) {}
  static void DisplayControlHelp(WizardPage* page, const std::string& controlName, bool docked = false) {
    if (onControlHelp) onControlHelp(page, controlName, docked);
  }
  static void DisplayWizardPageHelp(WizardPage* /*page*/) {}

  // The page last handed to the viewer (nullopt when none was), for the
  // checks of the docking; a page is only handed over, never shown.
  static const std::optional<fw::FolderItem>& LoadedPage() { return loaded_; }
  // Back to the state of a fresh run (tests).
  static void ResetForTesting();

 private:
  static void Load(const fw::FolderItem& page);
  static inline std::optional<fw::FolderItem> loaded_;
};
