// The preference folders: base, company and application levels, each created
// when missing, with the application's own folder as the fallback.
#include "prefs/PreferencesUtils.h"

#include <utility>
#include <vector>

namespace PreferencesUtils {
namespace {

constexpr unsigned kPrivateFolder = 0700;

// The level that could not be had at the last fallback not yet taken.
std::optional<std::string>& PendingFallback() {
  static std::optional<std::string> level;
  return level;
}

// The folder itself when it is one or could be made one (a single level; a
// name that is no plain name gives an invalid item, which is never created).
bool HaveFolder(const fw::FolderItem& folder) {
  if (!folder.IsValid()) return false;
  if (!folder.Exists()) folder.CreateFolder(kPrivateFolder);
  return folder.IsFolder();
}

// Makes `folder` and every missing folder above it, each private to the
// user; the first one that cannot be made ends it.
void CreatePath(const fw::FolderItem& folder) {
  std::vector<fw::FolderItem> missing;
  for (fw::FolderItem at = folder; at.IsValid() && !at.Exists(); at = at.Parent()) missing.push_back(at);
  for (auto level = missing.rbegin(); level != missing.rend(); ++level)
    if (!level->CreateFolder(kPrivateFolder)) return;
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
  // A new account may have no configuration folder yet: it is made with its
  // whole missing path, private to the user, as the XDG base-directory rules
  // ask. Links are followed throughout (IsFolder looks through them).
  const fw::FolderItem base = fw::GetSpecialFolder(fw::SpecialFolder::Preferences);
  if (base.IsValid() && !base.Exists()) CreatePath(base);
  // `level` is the one being had, `within` the folder it belongs in (which
  // a name that is no plain name leaves as the one to tell).
  fw::FolderItem within = base, level = base;
  if (HaveFolder(level)) {
    level = within.Child(company);
    if (HaveFolder(level)) {
      within = level;
      level = within.Child(application);
      if (HaveFolder(level)) return level;
    }
  }
  PendingFallback() = (level.IsValid() ? level : within).Path();
  return fw::GetSpecialFolder(fw::SpecialFolder::Application);
}

std::optional<std::string> TakeFallback() { return std::exchange(PendingFallback(), std::nullopt); }

namespace {
bool& UnkeptToldFlag() {
  static bool told = false;
  return told;
}
}  // namespace

void SetUnkeptFilesTold() { UnkeptToldFlag() = true; }

bool UnkeptFileTold(const fw::FolderItem& item) {
  if (!UnkeptToldFlag() || !item.IsValid()) return false;
  const std::string beside = fw::GetSpecialFolder(fw::SpecialFolder::Application).Path();
  const std::string path = item.Path();
  return !beside.empty() && path.size() > beside.size() && path.compare(0, beside.size(), beside) == 0 &&
         path[beside.size()] == '/';
}

}  // namespace PreferencesUtils
