// AppDialog, the classic main window, in its least form: the single
// instance the application makes on first reference, which registers itself
// with the application object while it is open (MainApp().AppDialog and
// AppDialogExists), so that a measuring run can hide it on its first tick
// and show it again afterwards. It carries the wizard's page sheet
// (PagePanel1), whose table of pages it fills with the classic page classes,
// and its shortcuts pop-up; its buttons, menus and drawing are added by the
// classic wizard window's own work.
//
// When it closes it tells the installed main-window shell
// (MainWindowShell::ClassicWizardClosed), which forgets it, assigns every
// display's profile again and shows the main window.
#pragma once

#include <memory>

#include "fw/controls.h"
#include "fw/window.h"
#include "wizardframe/WizardSheet.h"

class AppDialog : public fw::Window {
 public:
  AppDialog();
  ~AppDialog() override;

  // The single instance: the open one, else a new one, made hidden with its
  // opening run.
  static std::shared_ptr<AppDialog> Instance();

  // True only while the window's shortcut pop-up handles a change.
  bool shortcutChanged = false;

  // The wizard's page sheet.
  WizardSheet& PagePanel1;
  // The pop-up of shortcuts to the wizard's main pages.
  fw::PopupMenu& ShortcutsCombo;

 protected:
  void Event_Opening() override;
  void Event_Closing() override;

 private:
  void Unregister();
};
