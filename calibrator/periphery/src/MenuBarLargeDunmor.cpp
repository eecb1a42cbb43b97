#include "periphery/MenuBarLargeDunmor.h"

#include "ClassicMenus.h"
#include "texts/Vask3_10_Strings.h"

using classic_menus::Separator;

fw::MenuItem MenuBarLargeDunmor() {
  using fw::MenuItem;
  MenuItem bar("MenuBarLargeDunmor");

  MenuItem file("FileMenu", Vask3_10_Strings::Menu_File());
  file.Append(MenuItem("MenuItemSaveTargetAs", Vask3_10_Strings::MenuItem_SaveTargetAs(), "Cmd+S"));
  file.Append(Separator("UntitledSeparator5"));
  file.Append(classic_menus::MenuItemPreferences());
  file.Append(classic_menus::MenuItemRenameDisplay());
  file.Append(Separator("UntitledItem"));
  file.Append(MenuItem("FileQuit", Vask3_10_Strings::MenuItem_Quit(), "Cmd+Q", MenuItem::Kind::Quit));
  bar.Append(file);

  MenuItem tools("MenuTools", Vask3_10_Strings::Menu_Tools());
  tools.Append(MenuItem("MenuItemCurves", Vask3_10_Strings::MenuItem_Curves()));
  tools.Append(MenuItem("MenuItemInformation", Vask3_10_Strings::MenuItem_Information()));
  tools.Append(MenuItem("MenuItemColorimeter", Vask3_10_Strings::MenuItem_Colorimeter()));
  tools.Append(MenuItem("MenuItemHistory", Vask3_10_Strings::MenuItem_History()));
  tools.Append(Separator("UntitledSeparator0"));
  tools.Append(MenuItem("MenuItemEditCurves", Vask3_10_Strings::MenuItem_EditCurves()));
  bar.Append(tools);

  bar.Append(classic_menus::MenuHelp());
  return bar;
}
