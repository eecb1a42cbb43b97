// The utility's fixed pieces: its menu bar (File > Quit), the profile file
// types it declares, its pictures and its click sound, and the small text
// and picture operations of its application object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/menu.h"
#include "fw/picture.h"
#include "prefs/FileTypes.h"

namespace fw {
class Label;
}

namespace utility {

// The menu bar: "FileMenu" (UtilityStrings.kFile) holding the quit item
// "FileQuit" (Vask3_10_Strings.IDS_Quit), without shortcuts, built by
// FileMenu.
class Menu : public fw::MenuItem {
 public:
  Menu();
  void FileMenu();
};
// The bar's one instance, made on first use and kept (the class is named
// `class Menu` where this accessor hides it).
fw::MenuItem Menu();

// The profile files the utility declares: "ICC Profile" (".icc", Mac type
// "prof", creator "sync") and "ICM Profile" (".icm").
namespace FileTypeProfiles {
const FileType& ICCProfile();
const FileType& ICMProfile();
std::vector<const FileType*> All();  // ICC, ICM
}  // namespace FileTypeProfiles

// The pictures of the installed resources (fw::PictureOpenFromApp by the
// bare name, 1× and 2×): loaded on first use and kept; a picture not found
// is looked for again at the next call (nil meanwhile).
fw::Picture Tavrel5UtilityIcon();
fw::Picture TavrelXTrayIconOK();
fw::Picture TavrelXTrayIconDisconnected();
fw::Picture TavrelXTrayIconWarning();
fw::Picture TX2UtilitySplash();
// The click sound, Sounds/click.wav of the resources (play it by its name
// "click" through fw::Sounds()). Looked for on the first call only: when it
// was missing then, nothing from then on.
std::optional<fw::FolderItem> click();

// The label's text with every "*" as a bullet ("•").
void ReplaceBullets(fw::Label& label);
// Line feeds as the character of code 1, and back.
std::string ReplaceLineFeeds(const std::string& text);
std::string RestoreLineFeeds(const std::string& text);
// The pixels of `picture` as red, green, blue, 255 per pixel, rows top
// first without gaps, over the width and height both pictures have (the
// second bounds the size only).
std::vector<uint8_t> MakePictureBlock(const fw::Picture& picture, const fw::Picture& second);

}  // namespace utility
