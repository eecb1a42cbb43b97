#include "mainwindow/AppDialog.h"

#include "app/App.h"
#include "dialogs/InteractiveHelp.h"
#include "globals/AppInterface.h"
#include "mainwindow/MainWindowShell.h"
#include "wizardpages/RegisterPages.h"

namespace {

// The main application's object, when the running one is it (tools and
// tests may run without).
App* MainAppOrNull() { return HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr; }

bool RegisterPages() {
  wizardpages::RegisterPages();
  return true;
}

}  // namespace

AppDialog::AppDialog()
    : PagePanel1((RegisterPages(), Add<WizardSheet>("PagePanel1", 0, 0, 999, 677))),
      ShortcutsCombo(Add<fw::PopupMenu>("ShortcutsCombo", 20, 20, 220, 24)) {
  SetTitle("Tavrel");
  PagePanel1.onHideShortcuts = [this] { ShortcutsCombo.SetVisible(false); };
  InteractiveHelp::dockHook = [this](int width) { SetWidth(width); };
}

AppDialog::~AppDialog() {
  Unregister();
  InteractiveHelp::dockHook = nullptr;
}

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
