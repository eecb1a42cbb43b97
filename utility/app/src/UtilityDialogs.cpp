// The application object's openers of alerts, prompts, the About window,
// the preferences dialog and the profile manager; the placement on the main
// screen, the visibility of the utility's windows and its colours.
#include <cmath>
#include <exception>
#include <memory>

#include <unistd.h>

#include "dialogs/ShellPictures.h"
#include "fw/application.h"
#include "fw/format.h"
#include "fw/screens.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "online/TextPromptWindow.h"
#include "prefs/T3U_Prefs.h"
#include "utility/AlertDialog.h"
#include "utility/PreferencesDialog.h"
#include "utility/SplashScreen.h"
#include "utility/UtilityApp.h"
#include "utility/ProfileManagement.h"

namespace utility {

namespace {

// The place codes of the openers' errors.
enum Place : int64_t { kDoAbout = 4, kDoAlert = 5, kFirstVisibleWindow = 16 };

// The whole seconds of "DismissDialogs": its leading number truncated
// toward zero; 0 when there is none (or no preference store).
int64_t DismissSeconds() {
  if (!::Globals::gT3U_Prefs) return 0;
  const double value = fw::Val(::Globals::gT3U_Prefs->GetValue("DismissDialogs"));
  if (!std::isfinite(value) || value <= 0) return 0;
  return value >= 2147483.0 ? 2147483 : static_cast<int64_t>(std::trunc(value));
}

}  // namespace

UtilityApp* UtilityApp::Current() { return HasRunningApp() ? dynamic_cast<UtilityApp*>(&RunningApp()) : nullptr; }

bool UtilityApp::DoAlert(const std::string& text, bool dontShowBox, bool cancelButton, bool autoDismiss) {
  // The alert made last, kept (hidden) until the next call.
  static std::shared_ptr<AlertDialog> w_alertDialog;
  try {
    if (w_alertDialog) {
      std::shared_ptr<AlertDialog> old = std::move(w_alertDialog);
      old->Dispose();
    }
    std::shared_ptr<AlertDialog> alert = dontShowBox ? fw::NewWindow<AlertDialog>(text, false, cancelButton)
                                                     : fw::NewWindow<AlertDialog>(text, cancelButton);
    w_alertDialog = alert;
    if (autoDismiss && fTimerDialogButtonPush) {
      const int64_t seconds = DismissSeconds();
      if (seconds > 0) {
        fTimerDialogButtonPush->Init(alert, seconds * 1000);
        fTimerDialogButtonPush->Start();
      }
    }
    alert->ShowModal();
    if (autoDismiss && fTimerDialogButtonPush) fTimerDialogButtonPush->Stop();
    fUserCancel = alert->DidCancel();
    if (dontShowBox) fDSA = alert->DontShow();
    return fUserCancel;
  } catch (const std::exception& error) {
    HandleExceptionByCode(&error, fMyModuleNumber, kDoAlert, true);
  } catch (...) {
    HandleExceptionByCode(nullptr, fMyModuleNumber, kDoAlert, true);
  }
  return false;
}

void UtilityApp::DoAbout(bool onStartUp, bool showUserName) {
  try {
    LogWrite(">>>> In app.DoAbout", true, 0, 0);
    if (m_SplashScreen) m_SplashScreen->Dispose();
    m_SplashScreen = fw::NewWindow<SplashScreen>(onStartUp, showUserName, onStartUp ? 3 : 15);
    if (onStartUp) m_SplashScreen->ShowModal();
    LogWrite("<<<< Exiting app.DoAbout", true, 0, 1);
  } catch (const std::exception& error) {
    HandleExceptionByCode(&error, fMyModuleNumber, kDoAbout, true);
  } catch (...) {
    HandleExceptionByCode(nullptr, fMyModuleNumber, kDoAbout, true);
  }
}

bool UtilityApp::DoTextPrompt(const std::string& prompt, bool cancelButton, int64_t screen) {
  std::string reply;
  return DoTextPromptWithReply(prompt, reply, cancelButton, screen);
}

bool UtilityApp::DoTextPromptWithReply(const std::string& prompt, std::string& reply, bool cancelButton,
                                       int64_t screen) {
  const int index = screen > 1000000 ? 1000000 : static_cast<int>(screen < -1 ? -1 : screen);
  auto window = fw::NewWindow<TextPromptWindow>(prompt, reply, cancelButton, index);
  window->ShowModal();
  const bool cancelled = window->DidCancel();
  reply = cancelled ? std::string() : window->Reply();
  window->Close();
  return cancelled;
}

void UtilityApp::DoCenterOnMainScreen(fw::Window& window, bool vertically) {
  const std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) return;
  const fw::Rect s = screens.front().bounds;
  const double share = vertically ? 0.5 : 0.25;
  window.SetLeft(s.left + static_cast<int>((s.width - window.Width()) * 0.5));
  window.SetTop(s.top + static_cast<int>((s.height - window.Height()) * share));
}

void UtilityApp::DoPrefs() {
  Trace("DoPrefs");
  auto dialog = fw::NewWindow<PreferencesDialog>();
  dialog->ShowModal();
  if (!dialog->IsClosed()) dialog->Close();
}

void UtilityApp::DoProfileManagement() {
  Trace("DoProfileManagement");
  if (fDoingProfileManagement) return;
  fDoingProfileManagement = true;
  // The menu's rows wait while the manager is open: published now, as the
  // desktop shows them before an opening.
  DoRefreshTavrel3Menu();
  if (fProfileManagement) {
    std::shared_ptr<ProfileManagement> old = std::move(fProfileManagement);
    if (!old->IsClosed()) old->Close();
  }
  fProfileManagement = fw::NewWindow<ProfileManagement>();
  // A manager that stayed hidden while opening (its lock is held elsewhere)
  // has nothing to wait for: no modal run on a hidden window.
  if (fProfileManagement->Visible()) fProfileManagement->ShowModal();
  DoCloseProfileManagement();
}

void UtilityApp::DoCloseProfileManagement() {
  if (!fProfileManagement) return;
  std::shared_ptr<ProfileManagement> window = std::move(fProfileManagement);
  if (!window->IsClosed()) window->Close();
  fDoingProfileManagement = false;
  // Its profiles and records may have changed, and the rows are usable
  // again.
  DoRefreshTavrel3Menu();
}

int UtilityApp::FrameCode(fw::WindowKind kind) {
  switch (kind) {
    case fw::WindowKind::Document: return 0;
    case fw::WindowKind::MovableModal: return 1;
    case fw::WindowKind::PlainBox: return 2;
    case fw::WindowKind::Floating: return 3;
    case fw::WindowKind::Borderless: return 4;
    case fw::WindowKind::GlobalFloating:
    case fw::WindowKind::GlobalFloatingTitled: return 5;
    case fw::WindowKind::DropDown: return 6;
  }
  return 3;
}

fw::Window* UtilityApp::FirstVisibleWindow() {
  try {
    const fw::Application* app = fw::Application::Current();
    if (!app) return nullptr;
    for (int i = 0; i < app->WindowCount(); ++i) {
      fw::Window* w = app->WindowAt(i);
      if (w && FrameCode(w->Kind()) < 3 && w->Visible()) return w;
    }
  } catch (const std::exception& error) {
    HandleExceptionByCode(&error, fMyModuleNumber, kFirstVisibleWindow, true);
  } catch (...) {
    HandleExceptionByCode(nullptr, fMyModuleNumber, kFirstVisibleWindow, true);
  }
  return nullptr;
}

void UtilityApp::DoSetVisibility(bool visible) {
  Trace(std::string("DoSetVisibility ") + (visible ? "true" : "false"));
  fw::Application* app = fw::Application::Current();
  if (!fPSN || !app) return;
  if (visible) app->ShowAll();
  else app->HideAll();
}

void UtilityApp::DoToggleVisibility() {
  fIsShown = !fIsShown;
  fw::Application* app = fw::Application::Current();
  if (!fPSN || !app) return;
  if (fIsShown) app->ShowAll();
  else app->HideAll();
}

void UtilityApp::DoActivate() {
  fIsActive = true;
  fw::Application* app = fw::Application::Current();
  if (fPSN && app && !app->IsVisible()) app->ShowAll();
}

fw::Color UtilityApp::GetCustomBackColor() const { return ClassicColours::kBack; }
fw::Color UtilityApp::GetCustomLighterRectColor() const { return ClassicColours::kLighterRect; }
fw::Color UtilityApp::GetCustomLighterUIBackColor() const { return ClassicColours::kLighterUIBack; }
fw::Color UtilityApp::GetCustomRectColor() const { return ClassicColours::kRect; }
fw::Color UtilityApp::GetCustomTextColor() const { return ClassicColours::kText; }
fw::Picture UtilityApp::GetTavrelIcon() const { return TavrelXIcon(); }

}  // namespace utility
