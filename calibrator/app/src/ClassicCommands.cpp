// The classic menus' commands: the application object's "_Action"
// handlers with the answers the framework gets (True: handled), the menu
// preparation.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/App.h"
#include "fw/application.h"
#include "globals/Globals.h"

void App::Event_EnableMenuItems() {
  if (Globals::MenuItemAssistant && *Globals::MenuItemAssistant) Globals::MenuItemAssistant->SetChecked(fIsWizard);
  if (Globals::MenuItemConsole && *Globals::MenuItemConsole) Globals::MenuItemConsole->SetChecked(fIsConsole);
  if (fMenuItemLaunchUtility) fMenuItemLaunchUtility.SetEnabled(!UtilityIsRunning());
}

const std::vector<std::pair<std::string, bool>>& App::kMenuHandlerAnswers() {
  static const std::vector<std::pair<std::string, bool>> answers = {
      {"FileQuit", false},
      {"MenuItemSaveTargetAs", false},
      {"MenuItemPreferences", true},
      {"MenuItemRenameDisplay", true},
      {"MenuItemCurves", true},
      {"MenuItemInformation", true},
      {"MenuItemColorimeter", true},
      {"MenuItemHistory", true},
      {"MenuItemEditCurves", true},
      {"MenuItem_LaunchUtility", true},
      {"MenuItemWhatsNew", true},
      {"MenuItemVideoHelp", true},
      {"MenuItemAbout", false},
      {"MenuItemSoftwareUpdate", false},
      {"MenuItemHelp", false},
      {"MenuItemOpenTarget", true},
      {"MenuItemProfile", true},
      {"MenuItemValidate", true},
      {"MenuItemPrintInformation", false},
      {"MenuItemCalibrationOn", true},
      {"MenuItemCalibrationOff", true},
      {"MenuItemAssistant", false},
      {"MenuItemConsole", false},
      {"MenuWebsiteResources", true},
  };
  return answers;
}

void App::InstallMenuHandlers() {
  fw::Application* application = fw::Application::Current();
  if (!application) return;
  const std::vector<std::pair<std::string, std::function<void()>>> commands = {
      {"FileQuit", [this] { DoQuit(); }},
      {"MenuItemSaveTargetAs", [this] { SaveTarget(); }},
      {"MenuItemPreferences", [this] { ShowPreferencesDialog(); }},
      {"MenuItemRenameDisplay", [this] { DoMenuItemRenameDisplay(); }},
      {"MenuItemCurves", [this] { DoMenuItemCurves(); }},
      {"MenuItemInformation", [this] { DoMenuItemInformation(); }},
      {"MenuItemColorimeter", [this] { DoMenuItemColorimeter(); }},
      {"MenuItemHistory", [this] { DoMenuItemHistory(); }},
      {"MenuItemEditCurves", [this] { DoMenuItemEditCurves(); }},
      {"MenuItem_LaunchUtility", [this] { DoMenuItemLaunchUtility(); }},
      {"MenuItemWhatsNew", [this] { DoWhatsNewCheck(true); }},
      {"MenuItemVideoHelp", [this] { DoMenuItemVideoHelp(); }},
      {"MenuItemAbout", [this] { ShowAbout(); }},
      {"MenuItemSoftwareUpdate", [this] { DoMenuItemSoftwareUpdate(); }},
      {"MenuItemHelp", [this] { DoMenuItemHelp(); }},
      {"MenuItemOpenTarget", [this] { OpenTarget(); }},
      {"MenuItemProfile", [this] { Profile(); }},
      {"MenuItemValidate", [this] { Validate(1, true); }},
      {"MenuItemPrintInformation", [this] { PrintInformation(); }},
      {"MenuItemCalibrationOn", [this] { ToolsCorrectionEnable(true); }},
      {"MenuItemCalibrationOff", [this] { ToolsCorrectionEnable(false); }},
      {"MenuItemAssistant", [] {}},
      {"MenuItemConsole", [] {}},
      {"MenuWebsiteResources", [] {}},
  };
  for (const auto& [item, answer] : kMenuHandlerAnswers()) {
    for (const auto& [name, command] : commands) {
      if (name != item) continue;
      application->AddMenuHandler(item + "_Action", [command, answer] {
        command();
        return answer;
      });
    }
  }
  menuHandlersInstalled_ = true;
}
