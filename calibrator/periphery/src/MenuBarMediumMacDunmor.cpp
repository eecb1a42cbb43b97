#include "periphery/MenuBarMediumMacDunmor.h"

#include "ClassicMenus.h"
#include "texts/Vask3_10_Strings.h"

fw::MenuItem MenuBarMediumMacDunmor() {
  using fw::MenuItem;
  MenuItem bar("MenuBarMediumMacDunmor");

  MenuItem file("FileMenu", Vask3_10_Strings::Menu_File());
  file.Append(classic_menus::MenuItemPreferences());
  file.Append(classic_menus::MenuItemRenameDisplay());
  file.Append(classic_menus::Separator("UntitledSeparator"));
  file.Append(MenuItem("FileQuit", Vask3_10_Strings::MenuItem_Quit(), "Cmd+Q", MenuItem::Kind::Quit));
  bar.Append(file);

  bar.Append(classic_menus::MenuHelp());
  return bar;
}
