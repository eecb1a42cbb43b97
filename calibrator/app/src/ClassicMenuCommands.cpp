// The rest of the classic menus' commands: launching the menu-bar utility,
// renaming the display, the about window, the help pages and the video
// tutorials' address, the switch between the classic interface's two modes
// and bringing the application to the front.
#include <memory>
#include <string>

#include "app/App.h"
#include "devicesupport/DeviceSupport.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppServices.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "globals/Placement.h"
#include "mainwindow/AppDialog.h"
#include "periphery/About.h"
#include "periphery/Utility_Timer.h"
#include "prefs/Utils.h"
#include "settingsdialogs/RenameDisplay.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"

namespace {

constexpr int64_t kAboutPlacement = 6;
constexpr int64_t kCentred = 1;
// The acceptance code of both RenameDisplay and OKCancelDialog. Callers test for inequality, so
// every other result counts as a refusal.
constexpr int64_t kConfirmed = 1;
constexpr const char* kDisplayNameUserKey = "DisplayNameUser";
constexpr const char* kWelcomeHelpPage = "INF_Welcome.htm";

}  // namespace

void App::DoMenuItemLaunchUtility() { Utility_Timer::New()->LaunchUtility(); }

// The dialog works on the same variable that is stored afterwards. SetValue has to come before
// WriteRecord, which receives the gamma object and not the name.
void App::DoMenuItemRenameDisplay() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  std::string name = DisplayInfo::GetValue(gamma, kDisplayNameUserKey, "");
  if (RenameDisplay::DoModal(name) != kConfirmed) return;
  DisplayInfo::SetValue(gamma, kDisplayNameUserKey, name);
  DisplayInfo::WriteRecord(kCompanyName(), Utils::GetApplicationNameForPrefsFolder(), gamma);
}

void App::ShowAbout() {
  std::shared_ptr<About> about = fw::NewWindow<About>();
  // Placed first, because ShowModal does not return until the window is dismissed.
  Utils::PositionWindowOnCurrentDevice(about.get(), kAboutPlacement);
  about->ShowModal();
  about->Close();
}

void App::_MenuItemHelp_Action() { Utils::DisplayHelpFile(kWelcomeHelpPage); }

std::string App::kVideoHelpURL(std::string_view language) {
  return texts::Lookup("App.kVideoHelpURL", "https://help.tavrel.invalid/learnabouttavrelX2-videos", language);
}

bool App::IsWebAddress(const std::string& text) {
  size_t host = 0;
  if (fw::BeginsWithIgnoringCase(text, "https://")) host = 8;
  else if (fw::BeginsWithIgnoringCase(text, "http://")) host = 7;
  else return false;
  if (host >= text.size() || text[host] == '/') return false;
  // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
  // characters.
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void App::_MenuItemVideoHelp_Action() {
  // A translation decides the address: only a web address may reach the
  // browser, never a local file or another program's scheme.
  const std::string address = kVideoHelpURL();
  // An address that fails the test is dropped without a message.
  if (IsWebAddress(address)) fw::Workspace().OpenURL(address);
}

// The mode arrives as the shortcut's display text, compared without regard to case. Text that
// matches neither shortcut changes nothing.
void App::SwitchToMode(const std::string& mode) {
  if (fw::EqualsIgnoringCase(mode, Vask3_10_Strings::IDS_Shortcut_CalibrationAssistant())) {
    std::shared_ptr<::AppDialog> wizard = ::AppDialog::Instance();
    wizard->Show();
    ClassicWizardShown(*wizard);
    fIsWizard = true;
    fIsConsole = false;
    return;
  }
  if (!fw::EqualsIgnoringCase(mode, Vask3_10_Strings::IDS_Shortcut_ExpertConsole())) return;

  std::shared_ptr<::AppDialog> wizard = ::AppDialog::Instance();
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The question is asked only if the page reports a changed monitor and the current gamma object
  // is not the tracker's first one.
  if (wizard->PagePanel1().CurrentPage()->IsMonitorChanged() && gamma != Globals::gGammaTracker.GetFirstGammaObject()) {
    const uint32_t displayID = gamma.GetMonitorHandle();
    std::string message = Vask3_10_Strings::IDS_MovingToAnotherDisplay();
    // Fills in the first %1; a text without the placeholder is shown as it stands.
    if (const size_t at = message.find("%1"); at != std::string::npos)
      message.replace(at, 2, DeviceSupport::GetMonitorNameNEW(displayID));
    // A refusal returns before either flag changes, so the former mode stays in force.
    if (OKCancelDialog::DoModal(message, true, "Cancel", "OK", false, "", 1, 0, kCentred) != kConfirmed) return;
    Utils::PositionWindowOnThisDevice(wizard.get(), displayID, kCentred);
  }
  // Both branches set the two flags as opposites, and Event_EnableMenuItems turns them into check
  // marks.
  fIsConsole = true;
  fIsWizard = false;
  if (AppDialogExists) wizard->Hide();
}

void App::DoActivate() { Globals::DoActivate(); }
