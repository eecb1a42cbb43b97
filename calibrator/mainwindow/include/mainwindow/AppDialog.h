// AppDialog, the classic main window, in its least form: the single
// instance the application makes on first reference, which registers itself
// with the application object while it is open (MainApp().AppDialog and
// AppDialogExists), so that a measuring run can hide it on its first tick
// and show it again afterwards. The wizard frame, its pages and its menus
// are added to this class by the classic wizard's own work; nothing here
// draws or handles anything yet.
#pragma once

#include <memory>

#include "fw/window.h"

class AppDialog : public fw::Window {
 public:
  AppDialog();
  ~AppDialog() override;

  // The single instance: the open one, else a new one, made hidden with its
  // opening run.
  static std::shared_ptr<AppDialog> Instance();

  // True only while the window's shortcut pop-up handles a change.
  bool shortcutChanged = false;

 protected:
  void Event_Opening() override;
  void Event_Closing() override;

 private:
  void Unregister();
};
