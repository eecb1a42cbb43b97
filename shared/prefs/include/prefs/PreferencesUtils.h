// Where the applications keep their per-user files: base/company/application,
// with base the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config). A missing configuration folder is made with its whole path,
// the levels below it one at a time, all private to the user (0700). When a
// level cannot be had, the folder that holds the application itself is used
// instead (fw::GetSpecialFolder(Application), which tests set with
// fw::SetApplicationFolders); nothing is raised, and TakeFallback tells the
// application which level it was, so that it can tell the user.
#pragma once

#include <optional>
#include <string>

#include "fw/files.h"

namespace PreferencesUtils {

// The file `fileName` in GetFolderItemForPreferencesFolder(company,
// application), with ".xml" appended unless the name ends in ".xml". The
// file need not exist.
fw::FolderItem GetFolderItemForPreferencesFile(const std::string& company, const std::string& application,
                                               const std::string& fileName);
// The application folder, created when missing.
fw::FolderItem GetFolderItemForPreferencesFolder(const std::string& company, const std::string& application);
// The one implementation of GetFolderItemForPreferencesFolder.
fw::FolderItem GetFolderItemForPreferencesFolderMacintosh(const std::string& company, const std::string& application);

// The path of the level that could not be had when the application's own
// folder was last used instead, once: empty again until the next fallback.
std::optional<std::string> TakeFallback();

// The application has told its user that the program's own folder, where
// the files went, cannot take them either (Utils::
// TellPreferencesFolderFallback). A file in that folder that cannot be
// written is then no news: the writers of preference files and display
// records leave their own reports of it out.
void SetUnkeptFilesTold();
// Whether that was told and `item` lies in the program's own folder.
bool UnkeptFileTold(const fw::FolderItem& item);

}  // namespace PreferencesUtils
