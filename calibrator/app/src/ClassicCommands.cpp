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

// Sets the mode check marks from the flags SwitchToMode maintains. The calibration pair is not
// touched here, since ToolsCorrectionEnable sets its marks as it switches.
void App::Event_EnableMenuItems() {
  // The globals are pointers, so the pointer is tested before the item it points to.
  if (Globals::MenuItemAssistant && *Globals::MenuItemAssistant) Globals::MenuItemAssistant->SetChecked(fIsWizard);
  if (Globals::MenuItemConsole && *Globals::MenuItemConsole) Globals::MenuItemConsole->SetChecked(fIsConsole);
  // Disabled while the utility runs, so that this menu item cannot launch it a second time.
  if (fMenuItemLaunchUtility) fMenuItemLaunchUtility.SetEnabled(!UtilityIsRunning());
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. InstallMenuHandlers uses it as the leading list: an item without a row here gets no
// handler.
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

// Joins the answers with the member functions by item name and registers one closure per match. A
// name found in just one of the two tables is passed over without a message, so a new command
// needs a row in both, spelled alike down to the capitals.
void App::InstallMenuHandlers() {
  fw::Application* application = fw::Application::Current();
  // Without a current application nothing is registered and menuHandlersInstalled_ keeps its
  // former value.
  if (!application) return;
  using Handler = void (App::*)();
  const std::vector<std::pair<std::string, Handler>> handlers = {
      {"FileQuit", &App::_FileQuit_Action},
      {"MenuItemSaveTargetAs", &App::_MenuItemSaveTargetAs_Action},
      {"MenuItemPreferences", &App::_MenuItemPreferences_Action},
      {"MenuItemRenameDisplay", &App::_MenuItemRenameDisplay_Action},
      {"MenuItemCurves", &App::_MenuItemCurves_Action},
      {"MenuItemInformation", &App::_MenuItemInformation_Action},
      {"MenuItemColorimeter", &App::_MenuItemColorimeter_Action},
      {"MenuItemHistory", &App::_MenuItemHistory_Action},
      {"MenuItemEditCurves", &App::_MenuItemEditCurves_Action},
      {"MenuItem_LaunchUtility", &App::_MenuItem_LaunchUtility_Action},
      {"MenuItemWhatsNew", &App::_MenuItemWhatsNew_Action},
      {"MenuItemVideoHelp", &App::_MenuItemVideoHelp_Action},
      {"MenuItemAbout", &App::_MenuItemAbout_Action},
      {"MenuItemSoftwareUpdate", &App::_MenuItemSoftwareUpdate_Action},
      {"MenuItemHelp", &App::_MenuItemHelp_Action},
      {"MenuItemOpenTarget", &App::_MenuItemOpenTarget_Action},
      {"MenuItemProfile", &App::_MenuItemProfile_Action},
      {"MenuItemValidate", &App::_MenuItemValidate_Action},
      {"MenuItemPrintInformation", &App::_MenuItemPrintInformation_Action},
      {"MenuItemCalibrationOn", &App::_MenuItemCalibrationOn_Action},
      {"MenuItemCalibrationOff", &App::_MenuItemCalibrationOff_Action},
      {"MenuItemAssistant", &App::_MenuItemAssistant_Action},
      {"MenuItemConsole", &App::_MenuItemConsole_Action},
      {"MenuWebsiteResources", &App::_MenuWebsiteResources_Action},
  };
  for (const auto& [item, answer] : kMenuHandlerAnswers()) {
    for (const auto& [name, handler] : handlers) {
      if (name != item) continue;
      // The item "FileQuit" is registered as "FileQuit_Action". The init-captures copy the member
      // pointer and the answer, because the handlers table ends with this function. The App itself
      // is captured as a bare pointer, so it must outlive the registered closures. The answer is
      // fixed per item and does not depend on how the command went.
      application->AddMenuHandler(item + "_Action", [this, handler = handler, answer = answer] {
        (this->*handler)();
        return answer;
      });
    }
  }
  menuHandlersInstalled_ = true;
}

// These wrappers take no arguments and return nothing, as the Handler type demands; whatever
// arguments a command needs are therefore fixed here.
void App::_FileQuit_Action() { DoQuit(); }
void App::_MenuItemSaveTargetAs_Action() { SaveTarget(); }
void App::_MenuItemPreferences_Action() { ShowPreferencesDialog(); }
void App::_MenuItemRenameDisplay_Action() { DoMenuItemRenameDisplay(); }
void App::_MenuItemCurves_Action() { DoMenuItemCurves(); }
void App::_MenuItemInformation_Action() { DoMenuItemInformation(); }
void App::_MenuItemColorimeter_Action() { DoMenuItemColorimeter(); }
void App::_MenuItemHistory_Action() { DoMenuItemHistory(); }
void App::_MenuItemEditCurves_Action() { DoMenuItemEditCurves(); }
void App::_MenuItem_LaunchUtility_Action() { DoMenuItemLaunchUtility(); }
void App::_MenuItemWhatsNew_Action() { DoWhatsNewCheck(true); }
void App::_MenuItemAbout_Action() { ShowAbout(); }
void App::_MenuItemSoftwareUpdate_Action() { DoMenuItemSoftwareUpdate(); }
void App::_MenuItemOpenTarget_Action() { OpenTarget(); }
// Profile offers no name of its own, so the prompt after the measurement opens empty.
void App::_MenuItemProfile_Action() { Profile(); }
// Window mode 1, with the outcome shown after a completed run: a plain message when the target
// kelvin is -1, the results window otherwise.
void App::_MenuItemValidate_Action() { Validate(1, true); }
void App::_MenuItemPrintInformation_Action() { PrintInformation(); }
void App::_MenuItemCalibrationOn_Action() { ToolsCorrectionEnable(true); }
// Off does more than clear a flag: GammaOff is followed by SetLinear.
void App::_MenuItemCalibrationOff_Action() { ToolsCorrectionEnable(false); }
