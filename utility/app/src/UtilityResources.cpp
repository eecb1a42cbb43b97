/*
 * Supplies the utility's menu bar, profile file types, pictures and click sound, along with small
 * text and pixel conversions. The shared resources sit in function-local statics, made on first
 * request and handed out again afterwards. The text conversions report a failure through
 * UtilityApp::HandleCaughtException, which ends the run.
 */
#include "utility/UtilityResources.h"

#include <algorithm>

#include "fw/controls.h"
#include "texts/Vask3_10_Strings.h"
#include "utility/TextFills.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace utility {

Menu::Menu() : fw::MenuItem("Menu") { FileMenu(); }

void Menu::FileMenu() {
  Append(fw::MenuItem("FileMenu", UtilityStrings::kFile()));
  // FileMenu has to be appended first, because Child looks it up by name in this bar.
  Child("FileMenu").Append(fw::MenuItem("FileQuit", Vask3_10_Strings::IDS_Quit(), "", fw::MenuItem::Kind::Quit));
}

fw::MenuItem Menu() {
  // The function hides the class of the same name, hence the word class. Callers receive a copy as
  // a plain fw::MenuItem.
  static const class Menu bar;
  return bar;
}

namespace FileTypeProfiles {

const FileType& ICCProfile() {
  static const FileType t{"ICC Profile", ".icc", "prof", "sync", "", true, ", public.data"};
  return t;
}

const FileType& ICMProfile() {
  static const FileType t{"ICM Profile", ".icm", "", "", "", true, ", public.data"};
  return t;
}

std::vector<const FileType*> All() { return {&ICCProfile(), &ICMProfile()}; }

}  // namespace FileTypeProfiles

namespace {

// A found picture is kept, a missing one asked for again.
fw::Picture Kept(fw::Picture& slot, const char* name) {
  // The slot is the caller's own static, so each picture is cached separately.
  if (slot.IsNil()) slot = fw::PictureOpenFromApp(name);
  return slot;
}

}  // namespace

fw::Picture Tavrel5UtilityIcon() {
  static fw::Picture slot;
  return Kept(slot, "Tavrel5UtilityIcon");
}

fw::Picture TavrelXTrayIconOK() {
  static fw::Picture slot;
  return Kept(slot, "TavrelXTrayIconOK");
}

fw::Picture TavrelXTrayIconDisconnected() {
  static fw::Picture slot;
  return Kept(slot, "TavrelXTrayIconDisconnected");
}

fw::Picture TavrelXTrayIconWarning() {
  static fw::Picture slot;
  return Kept(slot, "TavrelXTrayIconWarning");
}

fw::Picture TX2UtilitySplash() {
  static fw::Picture slot;
  return Kept(slot, "TX2UtilitySplash");
}

std::optional<fw::FolderItem> click() {
  // The lookup runs once and its outcome is kept, even a missing file, unlike the pictures above.
  static const std::optional<fw::FolderItem> sound = []() -> std::optional<fw::FolderItem> {
    fw::FolderItem f = fw::GetSpecialFolder(fw::SpecialFolder::Resources).Child("Sounds").Child("click.wav");
    if (!f.Exists() || f.IsFolder()) return std::nullopt;
    return f;
  }();
  return sound;
}

// A failure in the three text operations is fatal: it is reported with the
// operation's place number.
void ReplaceBullets(fw::Label& label) {
  try {
    label.SetText(ReplaceAll(label.Text(), "*", "\u2022"));
  } catch (...) {
    // Must be called inside a catch block, as it rethrows the current exception to learn its type.
    // With no current application the exception leaves this function.
    UtilityApp::HandleCaughtException(25);
  }
}

std::string ReplaceLineFeeds(const std::string& text) {
  try {
    // "a\nb" becomes a, byte 0x01, b, and RestoreLineFeeds reverses it. Text must not hold 0x01 of
    // its own, or that would come back as a line feed.
    return ReplaceAll(text, "\n", std::string(1, '\x01'));
  } catch (...) {
    UtilityApp::HandleCaughtException(26);
  }
  // Reached only after a reported failure, since the handler can return while the quit is pending.
  return "";
}

std::string RestoreLineFeeds(const std::string& text) {
  try {
    return ReplaceAll(text, std::string(1, '\x01'), "\n");
  } catch (...) {
    UtilityApp::HandleCaughtException(27);
  }
  return "";
}

std::vector<uint8_t> MakePictureBlock(const fw::Picture& picture, const fw::Picture& second) {
  // The second picture only limits the size; every pixel comes from the first. Taking the smaller
  // sides keeps reads inside both.
  const int w = std::min(picture.Width(), second.Width());
  const int h = std::min(picture.Height(), second.Height());
  std::vector<uint8_t> block(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const fw::Color c = picture.Pixel(x, y);
      // Rows follow each other without padding, four bytes a pixel: with w = 10, pixel (3, 2)
      // starts at 4 * (2 * 10 + 3) = 92.
      uint8_t* p = &block[4 * (static_cast<size_t>(y) * w + x)];
      p[0] = c.red;
      p[1] = c.green;
      p[2] = c.blue;
      p[3] = 255;
    }
  return block;
}

}  // namespace utility
