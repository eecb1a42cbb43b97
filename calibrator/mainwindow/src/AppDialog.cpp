#include "mainwindow/AppDialog.h"

#include "app/App.h"
#include "globals/AppInterface.h"
#include "mainwindow/MainWindowShell.h"

namespace {

// The main application's object, when the running one is it (tools and
// tests may run without).
App* MainAppOrNull() { return HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr; }

}  // namespace

AppDialog::AppDialog() : ShortcutsCombo(Add<fw::PopupMenu>("ShortcutsCombo", 20, 20, 220, 24)) { SetTitle("Tavrel"); }

AppDialog::~AppDialog() { Unregister(); }

std::shared_ptr<AppDialog> AppDialog::Instance() { return fw::ImplicitInstance<AppDialog>(); }

void AppDialog::Event_Opening() {
  if (App* app = MainAppOrNull()) {
    app->AppDialog = this;
    app->AppDialogExists = true;
  }
}

void AppDialog::Event_Closing() {
  Unregister();
  if (HasRunningShell()) RunningShell().ClassicWizardClosed(*this);
}

void AppDialog::Unregister() {
  App* app = MainAppOrNull();
  if (!app || app->AppDialog != this) return;
  app->AppDialog = nullptr;
  app->AppDialogExists = false;
}
