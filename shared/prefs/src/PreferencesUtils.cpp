// The preference folders: base, company and application levels, each created
// when missing, with the application's own folder as the fallback.
#include "prefs/PreferencesUtils.h"

namespace PreferencesUtils {
namespace {

constexpr unsigned kPrivateFolder = 0700;

// The folder itself when it is one or could be made one (a single level; a
// name that is no plain name gives an invalid item, which is never created).
bool HaveFolder(const fw::FolderItem& folder) {
  if (!folder.IsValid()) return false;
  if (!folder.Exists()) folder.CreateFolder(kPrivateFolder);
  return folder.IsFolder();
}

}  // namespace

fw::FolderItem GetFolderItemForPreferencesFile(const std::string& company, const std::string& application,
                                               const std::string& fileName) {
  const bool hasXml = fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".xml") == 0;
  return GetFolderItemForPreferencesFolder(company, application).Child(hasXml ? fileName : fileName + ".xml");
}

fw::FolderItem GetFolderItemForPreferencesFolder(const std::string& company, const std::string& application) {
  return GetFolderItemForPreferencesFolderMacintosh(company, application);
}

fw::FolderItem GetFolderItemForPreferencesFolderMacintosh(const std::string& company, const std::string& application) {
  // A new account may have no configuration folder yet; it is made like the
  // levels below it. Links are followed throughout (IsFolder looks through them).
  const fw::FolderItem base = fw::GetSpecialFolder(fw::SpecialFolder::Preferences);
  if (HaveFolder(base)) {
    const fw::FolderItem companyFolder = base.Child(company);
    if (HaveFolder(companyFolder)) {
      const fw::FolderItem applicationFolder = companyFolder.Child(application);
      if (HaveFolder(applicationFolder)) return applicationFolder;
    }
  }
  return fw::GetSpecialFolder(fw::SpecialFolder::Application);
}

}  // namespace PreferencesUtils
