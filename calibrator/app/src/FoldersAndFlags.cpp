// Where the application's installed data is (the folders FoldersInit
// locates, the resources folder), the switch file "xyzzy.txt" in it, and
// deleting a folder tree.
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "globals/AppServices.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "prefs/RequestFiles.h"
#include "prefs/XmlPreferences.h"

void App::FoldersInit() {
  fAppFolder = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  fSupportFolder = fAppFolder->Child("Support");
  if (!fSupportFolder->IsValid()) {
    fSupportFolder.reset();
    return;
  }
  fHelpFolder = fSupportFolder->Child("Help Files");
  fResourcesFolder = fSupportFolder->Child("Resources");
  fWorkingSpacesFolder = fResourcesFolder->Child("Defs");
  fDataFolder = fAppFolder->Child("Data");
  fProofFolder = fDataFolder->Child("Proof");
  const fw::FolderItem testImage = fAppFolder->Child("Test Image");
  const fw::FolderItem matrix = testImage.Child("MatrixLarge.jpg");
  fSoftProofFolderItem = matrix.Exists() ? matrix : *fProofFolder;
  // The preferences' soft-proof defaults point at this content; ~App takes
  // the source away again.
  SetSoftProofSampleFolderSource([this] { return fSoftProofFolderItem.value_or(fw::FolderItem()); });
  fSampleProfilesFolder = fAppFolder->Child("Sample Profiles");
}

void App::FlagsInit() {
  if (fAppFolder) {
    for (const std::string& word : RequestFiles::ReadSwitchWords(fAppFolder->Child("xyzzy.txt"), fw::DoEvents)) {
      if (word == "replay") Globals::gReplay = 1;
      if (word == "realcrt") Globals::gRealCRT = 1;
      if (word == "alwaysrestore") Globals::gAlwaysRestore = 1;
    }
  }
  std::string notice;
  if (Globals::gReplay == 1) notice += "Replay ";
  if (Globals::gRealCRT == 1) notice += "RealCRT ";
  if (Globals::gAlwaysRestore == 1) notice += "AlwaysRestore";
  if (!notice.empty()) fw::MsgBox(notice);
}

std::optional<fw::FolderItem> App::resourcesFolder() { return Globals::ResourcesFolder(); }

int64_t App::DeleteEntireFolder(const std::optional<fw::FolderItem>& folder, bool continueOnError) {
  if (!folder || !folder->Exists()) return 0;
  // A link is an item of its own, removed like a file: the walk never
  // leaves the tree through one.
  std::vector<fw::FolderItem> folders, files;
  for (const fw::FolderItem& item : folder->Children()) {
    if (!item.IsLink() && item.IsFolder()) folders.push_back(item);
    else files.push_back(item);
    fw::DoEvents();
  }
  int64_t firstError = 0;
  auto failed = [&](int64_t code) {
    if (firstError == 0) firstError = code;
    return !continueOnError;
  };
  for (const fw::FolderItem& file : files) {
    if (!file.Delete() && failed(fw::FolderItem::LastErrorCode())) return fw::FolderItem::LastErrorCode();
  }
  files.clear();
  for (const fw::FolderItem& sub : folders) {
    const int64_t code = DeleteEntireFolder(sub, continueOnError);
    if (code != 0 && failed(code)) return code;
  }
  if (firstError != 0) return firstError;
  return folder->Delete() ? 0 : fw::FolderItem::LastErrorCode();
}
