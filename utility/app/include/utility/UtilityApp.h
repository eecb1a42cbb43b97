// The tray utility's application object, as far as the rest of the utility
// relies on it from the start: who the utility is (its version text, its
// stage names, the user's short name), where the main application lies and
// under which names the utility knows it, whether the main or the analysis
// application runs (through the locks they hold for their whole runs), and
// whether the utility's own windows are shown.
#pragma once

#include <optional>
#include <string>

#include "fw/files.h"

namespace utility {

// What the utility knows of the main application (SetMainAppName).
namespace Globals {
// The main application's program as found beside the utility; nullopt when
// none was found.
extern std::optional<fw::FolderItem> gMainApp;
// "Tavrel X2" (or "Tavrel") for the program found, "TavrelApplication" when
// none was: the name of the main application's preference folder.
extern std::string gMainAppName;
// The name the status menu's launch item shows: "Tavrel X2".
extern std::string gLaunchAppName;
}  // namespace Globals

class UtilityApp {
 public:
  // fAppFolder is the folder of the running program
  // (fw::GetSpecialFolder(Application)), where the suite's programs lie.
  UtilityApp();

  // The version text of a template: "##" becomes major.minor, and "@@" goes,
  // with the revision (when 1 or more) and, while the Control key is held,
  // "-" and the non-release number at the end; a template without "##" gets
  // " major.minor" and the same endings appended. Blanks at the ends removed.
  std::string GetVersionString(const std::string& versionTemplate) const;
  static std::string GetVersionString(const std::string& versionTemplate, int major, int minor, int revision,
                                      int nonRelease, bool controlKeyDown);
  // The short and long names of the build's stage ("d"/"Dev", "a"/"Alpha",
  // "b"/"Beta", both empty for a final build); another code leaves both.
  void GetStageStrings(std::string& shortName, std::string& longName) const;
  static void GetStageStrings(int stageCode, std::string& shortName, std::string& longName);
  // The last part of $HOME, at most 20 characters.
  static std::string GetOSUserName();

  // Looks for the main application in fAppFolder and sets the three globals.
  void SetMainAppName();

  // Whether the main ("Tavrel3") or the analysis ("Tavrel3PXR") application
  // runs: their lock cannot be taken now. Never waits; a free lock is given
  // back at once.
  static bool VaskIsRunning();
  static bool PXRIsRunning();
  void SaveVaskStatus(bool running) { fSavedVaskStatus = running; }
  // Asks again; `running` receives the answer. True when it differs from
  // the saved one (which stays).
  bool VaskStatusChanged(bool& running) const;

  // Whether the utility's windows are shown (fw::Application's visibility;
  // false without an application object).
  static bool IsMyProcessVisible();

  std::optional<fw::FolderItem> fAppFolder;
  bool fSavedVaskStatus = false;
};

}  // namespace utility
