#include "periphery/MenuBarMediumMacDunmor.h"

#include "ClassicMenus.h"
#include "texts/Vask3_10_Strings.h"

using fw::MenuItem;

MenuBarMediumMacDunmor::MenuBarMediumMacDunmor() : MenuItem("MenuBarMediumMacDunmor") {
  FileMenu();
  MenuHelp();
}

void MenuBarMediumMacDunmor::FileMenu() {
  Append(MenuItem("FileMenu", Vask3_10_Strings::Menu_File()));
  MenuItem file = Child("FileMenu");
  file.Append(classic_menus::MenuItemPreferences());
  file.Append(classic_menus::MenuItemRenameDisplay());
  file.Append(classic_menus::Separator("UntitledSeparator"));
  file.Append(MenuItem("FileQuit", Vask3_10_Strings::MenuItem_Quit(), "Cmd+Q", MenuItem::Kind::Quit));
}

void MenuBarMediumMacDunmor::MenuHelp() { Append(classic_menus::MenuHelp()); }
