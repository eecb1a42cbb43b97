#include "periphery/MenuBarSmallMacDunmor.h"

#include "ClassicMenus.h"
#include "texts/Vask3_10_Strings.h"

using fw::MenuItem;

MenuBarSmallMacDunmor::MenuBarSmallMacDunmor() : MenuItem("MenuBarSmallMacDunmor") {
  MenuGo();
  MenuHelp();
}

void MenuBarSmallMacDunmor::MenuGo() {
  // No File menu: the preferences and Rename Display items follow the
  // separator of the Go menu.
  Append(MenuItem("MenuGo", Vask3_10_Strings::Menu_Go()));
  MenuItem go = Child("MenuGo");
  go.Append(MenuItem("MenuItemGoFullCalibration", Vask3_10_Strings::MenuItem_GoFullCalibration()));
  go.Append(classic_menus::Separator("UntitledSeparator3"));
  go.Append(classic_menus::MenuItemPreferences());
  go.Append(classic_menus::MenuItemRenameDisplay());
}

void MenuBarSmallMacDunmor::MenuHelp() { Append(classic_menus::MenuHelp()); }
