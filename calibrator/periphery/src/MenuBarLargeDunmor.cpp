#include "periphery/MenuBarLargeDunmor.h"

#include "ClassicMenus.h"
#include "texts/Vask3_10_Strings.h"

using classic_menus::Separator;
using fw::MenuItem;

MenuBarLargeDunmor::MenuBarLargeDunmor() : MenuItem("MenuBarLargeDunmor") {
  FileMenu();
  MenuTools();
  MenuHelp();
}

void MenuBarLargeDunmor::FileMenu() {
  Append(MenuItem("FileMenu", Vask3_10_Strings::Menu_File()));
  MenuItem file = Child("FileMenu");
  file.Append(MenuItem("MenuItemSaveTargetAs", Vask3_10_Strings::MenuItem_SaveTargetAs(), "Cmd+S"));
  file.Append(Separator("UntitledSeparator5"));
  file.Append(classic_menus::MenuItemPreferences());
  file.Append(classic_menus::MenuItemRenameDisplay());
  file.Append(Separator("UntitledItem"));
  file.Append(MenuItem("FileQuit", Vask3_10_Strings::MenuItem_Quit(), "Cmd+Q", MenuItem::Kind::Quit));
}

void MenuBarLargeDunmor::MenuTools() {
  Append(MenuItem("MenuTools", Vask3_10_Strings::Menu_Tools()));
  MenuItem tools = Child("MenuTools");
  tools.Append(MenuItem("MenuItemCurves", Vask3_10_Strings::MenuItem_Curves()));
  tools.Append(MenuItem("MenuItemInformation", Vask3_10_Strings::MenuItem_Information()));
  tools.Append(MenuItem("MenuItemColorimeter", Vask3_10_Strings::MenuItem_Colorimeter()));
  tools.Append(MenuItem("MenuItemHistory", Vask3_10_Strings::MenuItem_History()));
  tools.Append(Separator("UntitledSeparator0"));
  tools.Append(MenuItem("MenuItemEditCurves", Vask3_10_Strings::MenuItem_EditCurves()));
}

void MenuBarLargeDunmor::MenuHelp() { Append(classic_menus::MenuHelp()); }
