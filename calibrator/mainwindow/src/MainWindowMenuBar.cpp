// The application's menu bar and its commands, as the main window and every
// proof window carry it, and the main window's title and logo.
//
// The bar holds File (hidden: on this desktop its preferences and quit
// items show in the application's menu, which the framework puts first,
// and its Save Target As keeps its shortcut), Tools and Help. Nearly every
// command hands over to the application shell. Only the launch item changes
// after the build: it is enabled while the menu-bar utility is not running,
// tested each time the user is about to use the bar.

#include <string>

#include "dialogs/ShellPictures.h"
#include "fw/text.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/Utils.h"
#include "texts/DunmorStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"

namespace {

using Kind = fw::MenuItem::Kind;

fw::MenuItem Separator(const std::string& name) { return fw::MenuItem(name, "-"); }

}  // namespace

// Takes its text by value, so the replacement works on a copy and the caller's string stays as it
// was. "About Tavrel5" comes back as "About Tavrel X2"; a text without "Tavrel5" comes back
// unchanged.
std::string ombrixMainWindow::LearnMoreText(std::string text) {
  fw::ReplaceAll(text, "Tavrel5", "Tavrel X2");
  return text;
}

// Asks Utils for the running application's name and version and leaves the wording to TitleFor,
// whose result depends on its two arguments alone.
std::string ombrixMainWindow::TitleText() {
  return TitleFor(Utils::GetApplicationName(false), Utils::GetApplicationVersion());
}

// Joins the parts first and replaces afterwards, so the product name is looked for in the whole
// title. A name without "TavrelX" passes through: "Demo" and "1.2" give "Demo 1.2".
std::string ombrixMainWindow::TitleFor(const std::string& applicationName, const std::string& version) {
  std::string title = applicationName + " " + version;
  fw::ReplaceAll(title, "TavrelX", "Tavrel X2 ");
  return title;
}

std::string ombrixMainWindow::AboutText(const std::string& applicationName) {
  return Vask3_10_Strings::MenuItem_About() + " " + applicationName;
}

// Passes mLaunchUtilityMenuItem to be filled in, which is how Event_MenuBarSelected can reach the
// launch item later. Until this has run there is no launch item to update.
void ombrixMainWindow::buildMenuBar() {
  fMenuBar = BuildApplicationMenuBar(mLaunchUtilityMenuItem, AboutText(Utils::GetApplicationName(false)));
  SetMenuBar(fMenuBar);
}

void ombrixMainWindow::AddMenuHandlers() { AddApplicationMenuHandlers(*this); }

// Builds a complete bar without touching any member, so the caller decides which window carries
// it. The first argument of each command item is its name, and AddApplicationMenuHandlers finds
// the command by that same name: rename an item in both places or it loses its action.
fw::MenuItem ombrixMainWindow::BuildApplicationMenuBar(fw::MenuItem& launchUtility, const std::string& aboutText) {
  TavrelUI::OmbrixDesktopMenubar bar;

  fw::MenuItem file("MenuFile", Vask3_10_Strings::Menu_File());
  file.Append(fw::MenuItem("MenuItemSaveTargetAs", Vask3_10_Strings::MenuItem_SaveTargetAs(), "Cmd+S"));
  file.Append(Separator("fileSep1"));
  file.Append(
      fw::MenuItem("MenuItemPreferences", Vask3_10_Strings::MenuItem_Preferences(), "Cmd+,", Kind::Preferences));
  file.Append(fw::MenuItem("MenuItemQuit", Vask3_10_Strings::MenuItem_Quit(), "Cmd+Q", Kind::Quit));

  fw::MenuItem tools("Tools", Vask3_10_Strings::Menu_Tools());
  tools.Append(fw::MenuItem("MenuItemCurves", Vask3_10_Strings::MenuItem_Curves()));
  tools.Append(fw::MenuItem("MenuItemInformation", Vask3_10_Strings::MenuItem_Information()));
  tools.Append(fw::MenuItem("MenuItemColorimeter", Vask3_10_Strings::MenuItem_Colorimeter()));
  tools.Append(fw::MenuItem("MenuItemHistory", Vask3_10_Strings::MenuItem_History()));
  tools.Append(Separator("toolsSep1"));
  tools.Append(fw::MenuItem("MenuItemEditCurves", Vask3_10_Strings::MenuItem_EditCurves()));
  tools.Append(Separator("toolsSep2"));
  fw::MenuItem launch("MenuItemLaunchUtility", Vask3_10_Strings::MenuItem_LaunchUtility());
  // Its state is the window's alone (see EnableLaunchUtility).
  launch.SetAutoEnabled(false);
  tools.Append(launch);
  // Hands the item back to the caller, since EnableLaunchUtility works on the caller's item and
  // returns at once when that is nil.
  launchUtility = launch;

  fw::MenuItem help("Help", Vask3_10_Strings::Menu_Help());
  help.Append(fw::MenuItem("MenuItemWhatsNew", DunmorStrings::kWhatsNew()));
  // The product name is replaced in the label only; the address this command opens comes from
  // HelpLink().
  help.Append(fw::MenuItem("MenuItemLearnMore", LearnMoreText(Vask3_10_StringsCHANGED::MenuItem_PlayIntroductionVideo())));
  help.Append(fw::MenuItem("MenuItemUserGuide", Vask3_10_StringsCHANGED::MenuItem_UserGuide()));
  help.Append(fw::MenuItem("MenuItemAbout", aboutText, "", Kind::Application));
  help.Append(fw::MenuItem("MenuItemSoftwareUpdate", Vask3_10_Strings::MenuItem_SoftwareUpdate(), "",
                           Kind::Application));

  file.SetVisible(false);
  bar.Append(file);
  bar.Append(tools);
  bar.Append(help);
  return bar;
}

// Works on any fw::Window because the actions are plain function pointers that take no window:
// they find what they need through RunningShell() or HelpLink().
void ombrixMainWindow::AddApplicationMenuHandlers(fw::Window& window) {
  // Keys are the item names given in BuildApplicationMenuBar. A new command needs an entry here as
  // well as an item there.
  const std::pair<const char*, bool (*)()> handlers[] = {
      {"MenuItemAbout", &ombrixMainWindow::_MenuItemAbout_Action},
      {"MenuItemColorimeter", &ombrixMainWindow::_MenuItemColorimeter_Action},
      {"MenuItemCurves", &ombrixMainWindow::_MenuItemCurves_Action},
      {"MenuItemEditCurves", &ombrixMainWindow::_MenuItemEditCurves_Action},
      {"MenuItemHistory", &ombrixMainWindow::_MenuItemHistory_Action},
      {"MenuItemInformation", &ombrixMainWindow::_MenuItemInformation_Action},
      {"MenuItemLaunchUtility", &ombrixMainWindow::_MenuItemLaunchUtility_Action},
      {"MenuItemLearnMore", &ombrixMainWindow::_MenuItemLearnMore_Action},
      {"MenuItemPreferences", &ombrixMainWindow::_MenuItemPreferences_Action},
      {"MenuItemQuit", &ombrixMainWindow::_MenuItemQuit_Action},
      {"MenuItemSaveTargetAs", &ombrixMainWindow::_MenuItemSaveTargetAs_Action},
      {"MenuItemSoftwareUpdate", &ombrixMainWindow::_MenuItemSoftwareUpdate_Action},
      {"MenuItemUserGuide", &ombrixMainWindow::_MenuItemUserGuide_Action},
      {"MenuItemWhatsNew", &ombrixMainWindow::_MenuItemWhatsNew_Action},
  };
  for (const auto& entry : handlers) window.AddMenuHandler(entry.first, entry.second);
}

void ombrixMainWindow::Event_MenuBarSelected() { EnableLaunchUtility(mLaunchUtilityMenuItem); }

// The nil test covers a bar not yet built and a window whose Event_Closing has cleared the item.
// It comes first, so in those cases no shell is needed; after it, RunningShell() throws when none
// is installed.
void ombrixMainWindow::EnableLaunchUtility(fw::MenuItem& launchUtility) {
  if (launchUtility.IsNil()) return;
  launchUtility.SetEnabled(!RunningShell().IsUtilityRunning());
}

// Like the other actions, it returns true whatever came of the call, so the result says nothing
// about success.
bool ombrixMainWindow::_MenuItemAbout_Action() {
  RunningShell().ShowAbout();
  return true;
}
bool ombrixMainWindow::_MenuItemColorimeter_Action() {
  RunningShell().DoMenuItemColorimeter();
  return true;
}
bool ombrixMainWindow::_MenuItemCurves_Action() {
  RunningShell().DoMenuItemCurves();
  return true;
}
bool ombrixMainWindow::_MenuItemEditCurves_Action() {
  RunningShell().DoMenuItemEditCurves();
  return true;
}
bool ombrixMainWindow::_MenuItemHistory_Action() {
  RunningShell().DoMenuItemHistory();
  return true;
}
bool ombrixMainWindow::_MenuItemInformation_Action() {
  RunningShell().DoMenuItemInformation();
  return true;
}
bool ombrixMainWindow::_MenuItemLaunchUtility_Action() {
  RunningShell().DoMenuItemLaunchUtility();
  return true;
}
// OpenHelpAddress refuses anything but an https address and reports it as false; that answer is
// dropped here, so a refused address simply opens nothing.
bool ombrixMainWindow::_MenuItemLearnMore_Action() {
  OpenHelpAddress(HelpLink());
  return true;
}
bool ombrixMainWindow::_MenuItemPreferences_Action() {
  RunningShell().ShowPreferencesDialog();
  return true;
}
// The same call that closing the window makes, and that Next makes on the last stage, so all three
// ways out go through the shell.
bool ombrixMainWindow::_MenuItemQuit_Action() {
  RunningShell().DoQuit(0);
  return true;
}
bool ombrixMainWindow::_MenuItemSaveTargetAs_Action() {
  RunningShell().SaveTarget();
  return true;
}
bool ombrixMainWindow::_MenuItemSoftwareUpdate_Action() {
  RunningShell().DoMenuItemSoftwareUpdate();
  return true;
}
// alertController_NotePressed builds the same address from the same suffix; change both together
// so that the menu and the note keep opening one page.
bool ombrixMainWindow::_MenuItemUserGuide_Action() {
  OpenHelpAddress(HelpLink() + "-userguide");
  return true;
}
bool ombrixMainWindow::_MenuItemWhatsNew_Action() {
  RunningShell().DoWhatsNewCheck(true);
  return true;
}

// Replaces the fixed title that Layout set; Event_Opening calls it before the stages are added.
void ombrixMainWindow::UpdateTitle() { SetTitle(TitleText()); }

void ombrixMainWindow::SetImageProductLogo() { imageProductLogo_->SetIcon(image_logo_tavrelx2()); }

// Turns on the background that _CreateControls0 switched off for this logo. The colour is a light
// grey, 245 in each channel.
void ombrixMainWindow::imageProductLogo_Opening() {
  imageProductLogo_->SetBackgroundColor(fw::ColorFromHex(0xF5F5F5));
  imageProductLogo_->SetHasBackgroundColor(true);
}
