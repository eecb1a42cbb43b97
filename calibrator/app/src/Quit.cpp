// How the main application ends: DoQuit, the one way out, in its order (the
// single-instance lock, the report uploads, the displays' calibrated tables,
// the framework's quit), the framework's close event afterwards, and the
// small-screen controls window, which both start-up and the measuring runs
// show and hide.
#include <exception>
#include <functional>

#include "app/App.h"
#include "fw/application.h"
#include "fw/exceptions.h"
#include "fw/termination.h"
#include "globals/Globals.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoStorage.h"
#include "wizardframe/NetbookControls.h"

namespace {

// Runs one step of quitting or closing; its failure is discarded so that the
// steps after it still run.
void Guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  } catch (...) {
  }
}

}  // namespace

void App::Quit(int exitCode) { DoQuit(exitCode); }

void App::DoQuit(int exitCode) {
  if (fQuitting) return;
  // From here nobody is asked anything, and a further signal ends the
  // program at once.
  fw::BeginProgramEnd();
  // Each step on its own: a lock that cannot be left or an upload that does
  // not stop must never keep the displays on the curves a measurement left.
  Guarded([this] {
    if (fMutex && fMutexEntered) {
      fMutex->Leave();
      fMutex.reset();
    }
  });
  fQuitting = true;
  Guarded([] { ShareInfo::CleanUpThreads(); });
  Guarded([] {
    if (!Globals::gGammaTracker.IsNil()) plugins::LoadAllLUTs(Globals::gGammaTracker);
  });
  QuitFramework(exitCode);
}

void App::QuitFramework(int exitCode) {
  if (fw::Application* application = fw::Application::Current()) application->Quit(exitCode);
}

void App::Event_Close() {
  // Once more at the end, now that no thread or nested loop is left to load
  // one of its own: every display keeps its profile's table.
  Guarded([] {
    if (!Globals::gGammaTracker.IsNil()) plugins::LoadAllLUTs(Globals::gGammaTracker);
  });
  Guarded([this] { mMainAppWindow = nullptr; });
  Guarded([] { Globals::Destructor(); });
  Guarded([this] { mNetbookWind.reset(); });
}

void App::ShowNetBookWindow() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  if (!Globals::gNewPrefs->GetValueBoolean("netbook_controls")) return;
  if (!mNetbookWind) {
    mNetbookWind = fw::NewWindow<NetbookControls>();
    mNetbookWind->onNextPressed = [this] { PressNetbookButton(true); };
    mNetbookWind->onBackPressed = [this] { PressNetbookButton(false); };
    // Above the window whose Back and Next it presses.
    mNetbookWind->windowToStayAbove = [this]() -> fw::Window* {
      if (fw::Window* wizard = ShownClassicWizard()) return wizard;
      return fMainWindow && fMainWindow->Visible() ? fMainWindow.get() : nullptr;
    };
  }
  if (!mNetbookWind->Visible()) mNetbookWind->Show();
  mNetbookWind->KeepPlace();
}

::AppDialog* App::ShownClassicWizard() const {
  auto* wizard = dynamic_cast<::AppDialog*>(AppDialog);
  return AppDialogExists && wizard && wizard->Visible() ? wizard : nullptr;
}

void App::PressNetbookButton(bool next) {
  // Back and Next act on the window in front of the user: the classic
  // wizard or the main window, whichever is frontmost of the two that show.
  // A hidden main window behind the wizard is never pressed.
  ::AppDialog* wizard = ShownClassicWizard();
  ombrixMainWindow* main = AppDialogOmbrix && fMainWindow && fMainWindow->Visible() ? fMainWindow.get() : nullptr;
  if (wizard && main) {
    const fw::Application* application = fw::Application::Current();
    for (int i = 0; application && i < application->WindowCount(); ++i) {
      const fw::Window* w = application->WindowAt(i);
      if (w == wizard) break;
      if (w == main) {
        wizard = nullptr;
        break;
      }
    }
  }
  if (wizard) {
    next ? wizard->PressNextButton() : wizard->PressBackButton();
  } else if (main) {
    next ? main->PressNextButton() : main->PressBackButton();
  }
}

void App::ClassicWizardShown(::AppDialog& /*wizard*/) {
  if (mNetbookWind && mNetbookWind->Visible()) mNetbookWind->KeepPlace();
}

void App::HideNetbookWindow() {
  Guarded([this] {
    if (!mNetbookWind) return;
    mNetbookWind->SetVisible(false);
    // Away for a while, not switched off: the preference stays as it is.
    mNetbookWind->Dismiss();
  });
  mNetbookWind.reset();
}
