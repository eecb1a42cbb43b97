// The profiles folders of this platform: the user's ($XDG_DATA_HOME/icc),
// the computer's (/usr/local/share/color/icc) and the system's
// (/usr/share/color/icc), each the "icc" folder inside a library folder of
// its domain.
#pragma once

#include <cstdint>
#include <string>

#include "fw/files.h"

namespace CMSSupportMac {

// Folder Manager domain codes.
constexpr int16_t kUserDomain = -32763;
constexpr int16_t kLocalDomain = -32765;
constexpr int16_t kSystemDomain = -32766;

uint32_t GetColorDirectory_Mac(fw::FolderItem& folder, std::string& text, bool user);
// The profiles folder inside a library folder (whether it exists is not
// tested); invalid for an invalid parent.
fw::FolderItem GetCSProfileFolderFromParent_Mac(const fw::FolderItem& parent);
// The library folder of a domain; invalid for another code.
fw::FolderItem LibraryFolder(int16_t domain);

}  // namespace CMSSupportMac
