#include "periphery/MenuBarLargeDunmor.h"

#include <string>

#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/texts.h"

namespace {

fw::MenuItem Separator(const std::string& name) { return fw::MenuItem(name, "-"); }

}  // namespace

fw::MenuItem MenuBarLargeDunmor() {
  using fw::MenuItem;
  MenuItem bar("MenuBarLargeDunmor");

  MenuItem file("FileMenu", Vask3_10_Strings::Menu_File());
  file.Append(MenuItem("MenuItemSaveTargetAs", Vask3_10_Strings::MenuItem_SaveTargetAs(), "Cmd+S"));
  file.Append(Separator("FileSeparator1"));
  file.Append(MenuItem("MenuItemPreferences", Vask3_10_Strings::MenuItem_Preferences(), "Cmd+,",
                       MenuItem::Kind::Preferences));
  file.Append(MenuItem("MenuItemRenameDisplay", Vask3_10_StringsCHANGED::MenuItem_RenameDisplay()));
  file.Append(Separator("FileSeparator2"));
  file.Append(MenuItem("FileQuit", Vask3_10_Strings::MenuItem_Quit(), "Cmd+Q", MenuItem::Kind::Quit));
  bar.Append(file);

  MenuItem tools("MenuTools", Vask3_10_Strings::Menu_Tools());
  tools.Append(MenuItem("MenuItemCurves", Vask3_10_Strings::MenuItem_Curves()));
  tools.Append(MenuItem("MenuItemInformation", Vask3_10_Strings::MenuItem_Information()));
  tools.Append(MenuItem("MenuItemColorimeter", Vask3_10_Strings::MenuItem_Colorimeter()));
  tools.Append(MenuItem("MenuItemHistory", Vask3_10_Strings::MenuItem_History()));
  tools.Append(Separator("ToolsSeparator1"));
  tools.Append(MenuItem("MenuItemEditCurves", Vask3_10_Strings::MenuItem_EditCurves()));
  bar.Append(tools);

  MenuItem help("MenuHelp", Vask3_10_Strings::Menu_Help());
  help.Append(MenuItem("MenuItemHelp", Vask3_10_Strings::IDS_Help()));
  help.Append(MenuItem("MenuItemWhatsNew", texts::Lookup("DunmorStrings.kWhatsNew", "What's New...", {})));
  help.Append(MenuItem("MenuItemVideoHelp", Vask3_10_StringsCHANGED::MenuItem_PlayIntroductionVideo()));
  help.Append(MenuItem("MenuItemAbout", Vask3_10_Strings::MenuItem_About(), "", MenuItem::Kind::Application));
  help.Append(MenuItem("MenuItemSoftwareUpdate", Vask3_10_Strings::MenuItem_SoftwareUpdate()));
  bar.Append(help);
  return bar;
}
