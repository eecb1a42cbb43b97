#include "ClassicMenus.h"

#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/texts.h"

namespace classic_menus {

fw::MenuItem MenuHelp() {
  using fw::MenuItem;
  MenuItem help("MenuHelp", Vask3_10_Strings::Menu_Help());
  help.Append(MenuItem("MenuItemHelp", Vask3_10_Strings::IDS_Help()));
  help.Append(MenuItem("MenuItemWhatsNew", texts::Lookup("DunmorStrings.kWhatsNew", "What's New...", {})));
  help.Append(MenuItem("MenuItemVideoHelp", Vask3_10_StringsCHANGED::MenuItem_PlayIntroductionVideo()));
  help.Append(MenuItem("MenuItemAbout", Vask3_10_Strings::MenuItem_About(), "", MenuItem::Kind::Application));
  help.Append(
      MenuItem("MenuItemSoftwareUpdate", Vask3_10_Strings::MenuItem_SoftwareUpdate(), "", MenuItem::Kind::Application));
  return help;
}

fw::MenuItem MenuItemPreferences() {
  return fw::MenuItem("MenuItemPreferences", Vask3_10_Strings::MenuItem_Preferences(), "Cmd+,",
                      fw::MenuItem::Kind::Preferences);
}

fw::MenuItem MenuItemRenameDisplay() {
  return fw::MenuItem("MenuItemRenameDisplay", Vask3_10_StringsCHANGED::MenuItem_RenameDisplay());
}

}  // namespace classic_menus
