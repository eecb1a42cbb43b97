#include "periphery/MenuBarSmallMacDunmor.h"

#include "ClassicMenus.h"
#include "texts/Vask3_10_Strings.h"

fw::MenuItem MenuBarSmallMacDunmor() {
  using fw::MenuItem;
  MenuItem bar("MenuBarSmallMacDunmor");

  // No File menu: the preferences and Rename Display items follow the
  // separator of the Go menu.
  MenuItem go("MenuGo", Vask3_10_Strings::Menu_Go());
  go.Append(MenuItem("MenuItemGoFullCalibration", Vask3_10_Strings::MenuItem_GoFullCalibration()));
  go.Append(classic_menus::Separator("UntitledSeparator3"));
  go.Append(classic_menus::MenuItemPreferences());
  go.Append(classic_menus::MenuItemRenameDisplay());
  bar.Append(go);

  bar.Append(classic_menus::MenuHelp());
  return bar;
}
