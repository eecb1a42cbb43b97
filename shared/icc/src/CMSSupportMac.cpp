// Finding the profiles folder of the user or of the computer; a folder that
// is missing is reported to the user with the error dialog.
#include <string>

#include "colorsync/folders.h"
#include "globals/ErrorDisplay.h"
#include "icc/CMSSupport.h"
#include "icc/CMSSupportMac.h"

namespace CMSSupportMac {
fw::FolderItem LibraryFolder(int16_t domain) {
  switch (domain) {
    case kUserDomain: return fw::FolderItem(colorsync::ProfileFolder(colorsync::Domain::kUser)).Parent();
    case kLocalDomain: return fw::FolderItem(colorsync::ProfileFolder(colorsync::Domain::kLocal)).Parent();
    case kSystemDomain: return fw::FolderItem(colorsync::ProfileFolder(colorsync::Domain::kSystem)).Parent();
    default: return fw::FolderItem();
  }
}

fw::FolderItem GetCSProfileFolderFromParent_Mac(const fw::FolderItem& parent) {
  if (!parent.IsValid()) return fw::FolderItem();
  // The same folder name in every domain.
  return parent.Child(fw::FolderItem(colorsync::ProfileFolder(colorsync::Domain::kUser)).Name());
}

uint32_t GetColorDirectory_Mac(fw::FolderItem& folder, std::string& /*text*/, bool user) {
  folder = GetCSProfileFolderFromParent_Mac(LibraryFolder(user ? kUserDomain : kLocalDomain));
  if (!folder.IsValid() || !folder.IsFolder()) {
    Utils::DisplayError("Couldn't locate the ColorSync profiles folder", -1, "CMSSupportMac", "GetColorDirectory_Mac",
                        false, 6);
    return 0xFFFFFFFFu;
  }
  return 0;
}

}  // namespace CMSSupportMac

namespace CMSSupport {

int64_t GetColorDirectory(fw::FolderItem& folder, std::string& text, bool user) {
  return static_cast<int64_t>(CMSSupportMac::GetColorDirectory_Mac(folder, text, user));
}

}  // namespace CMSSupport
