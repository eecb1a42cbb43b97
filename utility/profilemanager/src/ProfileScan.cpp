// The profile manager's scan: the candidates of the chosen source, each
// opened through the bounds-checked container and tested, the filters, and
// one row per profile kept; the tests themselves.
#include <ctime>
#include <string>
#include <vector>

#include "colorsync/profile_name.h"
#include "fw/cursor.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/text.h"
#include "icc/ICCSupport.h"
#include "online/WhatsNewCheck.h"
#include "texts/DunmorStrings.h"
#include "utility/ProfileManagement.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace {

using colorsync::MakeSignature;

// The most of a description or copyright the list reads: the name shown
// is a few hundred characters (colorsync/profile_name.h), and a real
// profile's text tags, in every language they hold, take a few kilobytes.
constexpr size_t kMostTextTagBytes = 64 << 10;

// The folder that directly holds the file is the given one: their paths
// equal without regard to letter case, as every text of the window is
// compared.
bool SameFolder(const fw::FolderItem& file, const fw::FolderItem& folder) {
  return folder.IsValid() && fw::EqualsIgnoringCase(file.Parent().Path(), folder.Path());
}

}  // namespace

void ProfileManagement::DoFillProfilesList() {
  const std::string nameFilter = NameFilterField.Text();
  // The framework has no application-wide wait cursor: the window's.
  const fw::MouseCursor cursor = Cursor();
  SetCursor(fw::MouseCursor::Wait);
  DeSelect();

  std::vector<fw::FolderItem> candidates;
  ICCSupport::ICC_BuildProfileList(candidates, true, AssociatedWithDisplayFilterPopup.ListIndex() == 1, fDisplayName,
                                   fDisplayID, true);
  fw::ListBox& list = ProfilesListBox;
  list.RemoveAllRows();
  fProfileFolderItems.clear();
  int row = 0;
  const std::string displayName = DisplayProfileShownName();
  const bool displayFileKnown = fDisplayProfileFolderItem.IsValid() && fDisplayProfileFolderItem.Exists();

  for (const fw::FolderItem& file : candidates) {
    UtilityApp::NamedProfile opened;
    // Of each profile the list needs its header, which tags it has, and the
    // start of the two it reads: a folder of large profiles is not read
    // whole, profile by profile, while the window waits.
    if (colorsync::Profile::ReadFileInPart(file.Path(), {MakeSignature("desc"), MakeSignature("cprt")},
                                           kMostTextTagBytes, &opened.profile) != colorsync::Status::kOk)
      continue;
    opened.path = file.Path();
    bool input, display, tablet, output, link, abstract, space, named, maker, mv03, lut, lut3d, roomLight, tuned;
    DoTestProfile(opened, input, display, tablet, output, link, abstract, space, named, maker, mv03, lut, lut3d,
                  roomLight, tuned);
    const std::string name = UtilityApp::GetNameFromDesc(&opened, false);
    if (opened.profile.header().dataColorSpace != MakeSignature("RGB ")) continue;

    bool passes = true;
    switch (DomainFilterPopup.ListIndex()) {
      case 0: break;
      case 1: passes = SameFolder(file, fOSXSystemProfilesFolder); break;
      case 2: passes = SameFolder(file, fOSXLocalProfilesFolder); break;
      case 3: passes = SameFolder(file, fOSXUserProfilesFolder); break;
      default: passes = false;
    }
    if (CreatorFilterPopup.ListIndex() == 1) passes = passes && maker;
    if (CreatorFilterPopup.ListIndex() == 2) passes = passes && !maker;
    switch (TypeFilterPopup.ListIndex()) {
      case 1: passes = passes && display; break;
      case 2: passes = passes && output; break;
      case 3: passes = passes && tablet; break;
      default: break;
    }
    if (!nameFilter.empty()) passes = passes && fw::ContainsIgnoringCase(name, nameFilter);
    if (!passes) continue;

    const bool crossPlatform = GetStringFrom4ByteInteger(GetPlatformFromProfileHeader(file)) == "MSFT";
    double seconds = 0;
    const std::string dateText = ProfileCreationDateTime(opened.profile, seconds);
    list.AddRow(std::vector<std::string>{name, dateText, ""});
    list.SetCellTag(row, 1, seconds);
    list.SetCellTag(row, 2, file);
    int64_t flags = 0;
    if (maker) flags |= kFlagMaker;
    if (tuned) flags |= kFlagTuned;
    if (lut) flags |= kFlagLUT;
    if (lut3d) flags |= kFlag3DLut;
    if (fDisplayProfile && fw::EqualsIgnoringCase(name, displayName) &&
        (!displayFileKnown || fw::Lowercase(fDisplayProfileFolderItem.Path()) == fw::Lowercase(file.Path()))) {
      flags |= kFlagCurrent;
      list.SetCellBold(row, 0, true);
      list.SetCellBold(row, 1, true);
      fDisplayProfileIndex = row;
    }
    if (roomLight) {
      list.SetCellItalic(row, 0, true);
      flags |= kFlagRoomLight;
    }
    if (IsProtectedProfile(file)) flags |= kFlagProtected;
    if (crossPlatform) flags |= kFlagCrossPlatform;
    list.SetCellTag(row, 0, flags);
    fProfileFolderItems.push_back(file);
    fLastProfileIndex = row;
    ++row;
  }

  InfoText.SetAlignment(fw::TextAlignment::Center);
  InfoText.SetText(DunmorStrings::kNoProfileSelected());
  if (row == 0) {
    SetButtonsVisible(false);
    list.AddRow(std::vector<std::string>{DunmorStrings::kNoProfiles()});
    ShowNumProfiles();
    SetCursor(cursor);
    return;
  }
  list.SetEnabled(true);
  if (list.ColumnCount() > 1) {
    UtilityApp* app = UtilityApp::Current();
    const int64_t column = app ? app->fSortColumn : 0;
    if (column >= 0 && column < list.ColumnCount()) {
      // Pressed as a heading that is not the sorted one: the list sorts by
      // it in its saved direction instead of reversing it.
      list.SetSortedColumn(-1);
      list.PressHeader(static_cast<int>(column));
    }
  }
  SetButtonsVisible(true);
  SetButtonsEnabled(false);
  RescrollToDisplayProfile(false);
  ShowNumProfiles();
  SetCursor(cursor);
}

void ProfileManagement::DoTestProfile(const UtilityApp::NamedProfile& named, bool& isInputProfile, bool& isDisplayProfile, bool& isTabletProfile,
                                      bool& isOutputProfile, bool& isDeviceLinkProfile, bool& isAbstractProfile,
                                      bool& isColorSpaceProfile, bool& isNamedColorProfile, bool& isMorvaleenProfile,
                                      bool& hasMV03, bool& hasLUT, bool& has3DLut, bool& isRLSProfile,
                                      bool& isTavrelTunedProfile) const {
  isInputProfile = isDisplayProfile = isTabletProfile = isOutputProfile = isDeviceLinkProfile = false;
  isAbstractProfile = isColorSpaceProfile = isNamedColorProfile = isMorvaleenProfile = hasMV03 = false;
  hasLUT = has3DLut = isTavrelTunedProfile = false;
  const colorsync::Profile& profile = named.profile;
  bool low, medium, high;
  std::string base;
  isRLSProfile = UtilityApp::IsRLSProfileName(UtilityApp::GetNameFromDesc(&named, false), low, medium, high, base);
  isTavrelTunedProfile = profile.HasTag(MakeSignature("MV01"));
  bool makersName = false;
  // The list holds a long copyright's first bytes only; read as a name is,
  // what they hold is taken.
  if (const std::vector<uint8_t>* copyright = profile.Tag(MakeSignature("cprt"))) {
    makersName = colorsync::HoldsText(copyright->data(), copyright->size()) &&
                 fw::ContainsIgnoringCase(colorsync::ProfileName(copyright->data(), copyright->size()), "Morvaleen");
  }
  hasLUT = profile.HasTag(MakeSignature("vcgt"));
  has3DLut = profile.HasTag(MakeSignature("A2B0"));
  if (makersName) {
    isMorvaleenProfile = true;
    hasMV03 = hasLUT && profile.HasTag(MakeSignature("MV03"));
  }
  const uint32_t deviceClass = profile.header().profileClass;
  isInputProfile = deviceClass == MakeSignature("scnr");
  isDisplayProfile = deviceClass == MakeSignature("mntr");
  isOutputProfile = deviceClass == MakeSignature("prtr");
  isDeviceLinkProfile = deviceClass == MakeSignature("link");
  isAbstractProfile = deviceClass == MakeSignature("abst");
  isColorSpaceProfile = deviceClass == MakeSignature("spac");
  isNamedColorProfile = deviceClass == MakeSignature("nmcl");
  isTabletProfile = profile.HasTag(MakeSignature("MV04"));
  if (isTabletProfile) isDisplayProfile = false;
}

bool ProfileManagement::IsProtectedProfile(const fw::FolderItem& file) const {
  if (!file.IsValid() || !file.Exists()) return false;
  std::string base = file.Name();
  if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
  base = fw::Lowercase(base);
  if (SameFolder(file, fOSXSystemProfilesFolder) || SameFolder(file, fOSXLocalProfilesFolder)) return true;
  size_t parts = 1;
  for (char c : base) parts += c == '-';
  if (parts == 6) return true;
  for (const char* word : {"srgb", "adobe", "colormatch", "prophoto", "applergb", "widegamutrgb"})
    if (base.rfind(word, 0) == 0) return true;
  return false;
}

int64_t ProfileManagement::GetPlatformFromProfileHeader(const fw::FolderItem& file) {
  if (!file.IsValid() || !file.Exists()) return 0;
  colorsync::Header header;
  if (colorsync::ReadFileLayout(file.Path(), &header) != colorsync::Status::kOk) return 0;
  return static_cast<int32_t>(header.primaryPlatform);
}

std::string ProfileManagement::GetStringFrom4ByteInteger(int64_t value) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((value >> shift) & 0xFF);
  return text;
}

std::string ProfileManagement::ProfileCreationDateTime(const colorsync::Profile& profile, double& seconds) {
  seconds = 0;
  const uint16_t* d = profile.header().dateTime;  // year, month, day, hour, minute, second
  if (d[0] == 0 || d[1] == 0 || d[2] == 0) return "(\?\?\?)";
  std::tm local{};
  local.tm_year = d[0] - 1900;
  local.tm_mon = d[1] - 1;
  local.tm_mday = d[2];
  local.tm_hour = d[3];
  local.tm_min = d[4];
  local.tm_sec = d[5];
  local.tm_isdst = -1;
  const fw::Date date{static_cast<double>(std::mktime(&local))};
  seconds = static_cast<double>(fw::SecondsSince1904(date));
  return fw::ShortDate(date) + ", " + fw::ShortTime(date);
}

std::string ProfileManagement::GetFixedDateTimeFromMixedString(const std::string& text) {
  if (text.size() < 4) return text;
  const fw::TextEncoding pairs =
      WhatsNewCheck::kLanguage() == "JPN" ? fw::TextEncoding::ShiftJIS : fw::TextEncoding::UTF16BigEndian;
  return fw::DecodeText(std::string_view(text).substr(0, 2), pairs) +
         fw::DecodeText(std::string_view(text).substr(2, 2), pairs) + text.substr(4);
}

}  // namespace utility
