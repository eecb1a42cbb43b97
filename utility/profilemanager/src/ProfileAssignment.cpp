// The profile manager's display: the screen the window stands on, that
// display's current profile and name, the title, and the assignment of the
// selected profile to the display.
#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "colorsync/icc.h"
#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"
#include "fw/screens.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "quadrel/quadrel.h"
#include "texts/DunmorStrings.h"
#include "utility/MonitorMonitors.h"
#include "utility/ProfileManagement.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace {

// The shown name of a profile read from `file`; "" when it does not read.
std::string ShownNameOfFile(const fw::FolderItem& file) {
  // The path is stored beside the parsed profile because GetNameFromDesc receives both in one
  // NamedProfile.
  UtilityApp::NamedProfile named;
  if (colorsync::Profile::ReadFile(file.Path(), &named.profile) != colorsync::Status::kOk) return "";
  named.path = file.Path();
  return UtilityApp::GetNameFromDesc(&named, false);
}

// Only the yes or no matters here; the level flags and the base name that IsRLSProfileName fills
// in are dropped.
bool IsRoomLight(const std::string& name) {
  bool low = false, medium = false, high = false;
  std::string base;
  return UtilityApp::IsRLSProfileName(name, low, medium, high, base);
}

bool ExistingFile(const fw::FolderItem& file) { return file.IsValid() && file.Exists(); }

// The localised name of the framework's screen `index`, looked up by its
// display id so that both lists stay in step; "" for none.
std::string LocalizedScreenName(int64_t index) {
  // An index outside the list, such as -1 or the count itself, is caught before it is used, and a
  // display id missing from the active displays also gives "".
  const std::vector<fw::Screen> screens = fw::Screens();
  if (index < 0 || index >= static_cast<int64_t>(screens.size())) return "";
  for (const displays::DisplayInfo& d : displays::ActiveDisplays())
    if (d.id == screens[index].displayID) return d.localizedName;
  return "";
}

}  // namespace

// The name comes from the ICC bytes of the held colour space, not from a fresh read of the file.
// It therefore describes the profile held in fDisplayProfile even if the file has since changed on
// disk; the file item supplies only the path.
std::string ProfileManagement::DisplayProfileShownName() const {
  if (!fDisplayProfile) return "";
  UtilityApp::NamedProfile named;
  if (colorsync::Profile::Parse(fDisplayProfile.ICCData(), &named.profile) != colorsync::Status::kOk) return "";
  named.path = fDisplayProfileFolderItem.IsValid() ? fDisplayProfileFolderItem.Path() : "";
  return UtilityApp::GetNameFromDesc(&named, false);
}

bool ProfileManagement::DoFindMyScreen(bool initial, bool refill) {
  UtilityApp* app = UtilityApp::Current();
  if (app && app->fMonitorMonitors) {
    int64_t count = 0;
    app->fMonitorMonitors->MonitorMonitorsUpdate(count);
  }

  // Kept so that the result, the centring and the profile lookup can all depend on whether the
  // screen index moved.
  const int64_t previous = fMyScreen;
  const std::vector<fw::Screen> screens = fw::Screens();
  fNumScreens = static_cast<int64_t>(screens.size());
  bool found = false;
  // With one screen left, a window that stood on screen 1 goes to index 0. That counts as a
  // change, and since found stays false the window is centred there.
  if (fNumScreens < 2) {
    fMyScreen = 0;
  } else {
    for (int64_t k = 0; k < fNumScreens && !found; ++k) {
      if (InScreenCompletely(k)) {
        fMyScreen = k;
        found = true;
      }
    }
    // When neither edge test succeeds, k is not used and fMyScreen keeps its earlier value. These
    // tests compare with the screen rectangle stored at the end of the previous call.
    int64_t k = -1;
    if (!found) {
      if (InScreenToLeftPartial(k)) fMyScreen = k;
      else if (InScreenToRightPartial(k)) fMyScreen = k;
    }
  }
  const bool changed = fMyScreen != previous;
  // Centring has to come before the profile lookup below, which goes by the window's own rectangle
  // and would otherwise ask about the old position.
  if (!initial && changed && !found) DoCenterOnScreen(fMyScreen);

  bool refreshed = false;
  if (initial || changed || refill) {
    fDisplayProfileFolderItem = DoGetDisplayProfileFolderItem("", 0, fMyScreen);
    bool unchanged = false;
    if (ExistingFile(fDisplayProfileFolderItem)) {
      if (ExistingFile(fLastDisplayProfileFolderItem) &&
          fw::EqualsIgnoringCase(fLastDisplayProfileFolderItem.Name(), fDisplayProfileFolderItem.Name())) {
        // The held colour space and display name stay as they are in this case, so only a refill
        // leads to a new list.
        unchanged = true;
      } else {
        fLastDisplayProfileFolderItem = fDisplayProfileFolderItem;
        // Emptied before the attempt, so that a file that fails to open leaves no profile held
        // instead of the earlier one. The naming step below is then skipped as well.
        fDisplayProfile = {};
        colorsync::ColorSpace opened;
        if (colorsync::ColorSpace::FromDisplayProfileFile(fDisplayProfileFolderItem.Path(), &opened) ==
            colorsync::Status::kOk)
          fDisplayProfile = opened;
      }
    }
    // The framework's windows draw in their display's own space
    // (WindowColorSpace), so there is no drawing space to replace here.
    if (!unchanged && fDisplayProfile) {
      fDisplayName.clear();
      fDisplayNameUser.clear();
      fDisplayID = 0;
      if (app)
        app->DoGetThisDisplayInfo(DisplayProfileShownName(), fDisplayProfileFolderItem, fDisplayName,
                                  fDisplayNameUser, fDisplayID);
      DoFixDisplayName();
      refreshed = true;
    }
  }
  // The fill waits until profile and display name are settled, and one test covers both reasons so
  // that the list is filled at most once here.
  if (refreshed || refill) DoFillProfilesList();

  // The rectangle is stored only after the edge tests have used the old one. With no screens at
  // all, index 0 fails this check and the stored rectangle stays.
  if (fMyScreen >= 0 && fMyScreen < fNumScreens) {
    const fw::Rect b = screens[fMyScreen].bounds;
    fLastScreenTop = b.top;
    fLastScreenLeft = b.left;
    fLastScreenWidth = b.width;
    fLastScreenHeight = b.height;
  }
  // Read after any centring, so these hold the position the window ended up with.
  fLastTop = Top();
  fLastLeft = Left();
  return changed;
}

fw::FolderItem ProfileManagement::DoGetDisplayProfileFolderItem(const std::string&, int64_t, int64_t) const {
  const quadrel::DisplayID id = quadrel::DisplayIDForWindow(Left(), Top(), Width(), Height());
  std::string path;
  quadrel::GetProfilePath(id, path);
  return path.empty() ? fw::FolderItem() : fw::FolderItem(path);
}

// With the display name "Unknown 1" and the user's name "Studio-Left", the result is "Studio". A
// user's name without a "-" is taken whole, because substr then runs to the end. From "Unknown-2"
// the piece "Unknown" is rejected, and the screen's name is tried next.
void ProfileManagement::DoFixDisplayName() {
  if (!fw::BeginsWithIgnoringCase(fDisplayName, "UNKNOWN")) return;
  if (!fDisplayNameUser.empty()) {
    const std::string first = fDisplayNameUser.substr(0, fDisplayNameUser.find('-'));
    if (!first.empty() && !fw::EqualsIgnoringCase(first, "UNKNOWN")) fDisplayName = first;
  }
  // Tested again because the user's name may have given nothing, or a piece such as "Unknown A"
  // that still begins with the word. Without a screen name the display name stays as it is.
  if (!fw::BeginsWithIgnoringCase(fDisplayName, "UNKNOWN")) return;
  const std::string screenName = LocalizedScreenName(fMyScreen);
  if (!screenName.empty()) fDisplayName = DeviceSupportMac::NameForScreen(screenName);
}

void ProfileManagement::DoUpdateTitle() {
  std::string title = "Morvaleen " + DunmorStrings::kProfileManagement() + " [" + fDisplayName + "]";
  if (fShowDisplayProfileName)
    title += fDisplayProfile ? " (" + DisplayProfileShownName() + ")" : " (? No display profile found ?)";
  if (fShowScreenNumber) title += " <" + std::to_string(fMyScreen) + ">";
  SetTitle(title);
  InvalidateCurrentProfileList();
}

// Works in three stages: checks and questions, the assignment itself, then the update of fields
// and rows. Each early return lies before the third stage, so a refusal or failure leaves the held
// profile and the marks in the list alone.
void ProfileManagement::DoSwitchProfileToSelection() {
  UtilityApp* app = UtilityApp::Current();
  const plugins::LumtraTracker& tracker = ::Globals::gGammaTracker;
  fw::ListBox& list = ProfilesListBox;
  const int row = list.ListIndex();
  if (!app || tracker.IsNil() || row < 0) return;

  const fw::FolderItem file = DoGetProfileFolderItemFromList(row);
  if (!ExistingFile(file)) {
    app->DoAlert("Unexpected error: can't get find the selected profile's file.", false, false, true);
    return;
  }
  // Opened before any question is asked, so the user does not confirm a profile that cannot be
  // used. The result is kept aside and becomes fDisplayProfile only once the assignment has
  // succeeded.
  colorsync::ColorSpace opened;
  if (colorsync::ColorSpace::FromDisplayProfileFile(file.Path(), &opened) != colorsync::Status::kOk) {
    app->DoAlert("Unexpected error: can't open the selected profile's file.", false, false, true);
    return;
  }
  const std::string selected = ShownNameOfFile(file);
  const bool selectedRoomLight = IsRoomLight(selected);
  const bool currentRoomLight = IsRoomLight(DisplayProfileShownName());

  // Cancel (True) on either question ends the assignment with nothing changed.
  if (currentRoomLight && !selectedRoomLight) {
    if (app->DoTextPrompt(DunmorStrings::kSwitchOutOfRLS(), true, fMyScreen)) return;
  } else if (!currentRoomLight && selectedRoomLight) {
    if (app->DoTextPrompt(DunmorStrings::kSwitchIntoRLS(), true, fMyScreen)) return;
  }
  if (!fHasLUT && app->DoTextPrompt(DunmorStrings::kNoCalibrationLUT(), true, fMyScreen)) return;

  // The display whose current profile file is the window's; without such
  // a file, the display under the window's rectangle.
  quadrel::DisplayID id = 0;
  // The search matches the full path in any case and stops at the first display that fits. If none
  // fits, id stays 0 and the method ends below; the window's rectangle is consulted only when
  // there is no profile file to search by.
  if (ExistingFile(fDisplayProfileFolderItem)) {
    for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d)) {
      std::string path;
      CMSSupport::GetProfilePath(d, path);
      if (path.empty()) continue;
      const fw::FolderItem current(path);
      if (!current.Exists()) continue;
      // A display whose profile does not open cannot be the window's; the
      // others are still looked at.
      colorsync::Profile readable;
      if (colorsync::Profile::ReadFile(current.Path(), &readable) != colorsync::Status::kOk) continue;
      if (fw::EqualsIgnoringCase(current.Path(), fDisplayProfileFolderItem.Path())) {
        id = d.GetMonitorHandle();
        break;
      }
    }
  } else {
    id = quadrel::DisplayIDForWindow(Left(), Top(), Width(), Height());
  }
  if (id == 0) return;

  if (!quadrel::SetProfile(id, file.Parent().Path() + "/" + file.Name())) {
    app->DoAlert("Unexpected error: failed to switch to profile " + selected, false, false, true);
    return;
  }

  fDisplayProfile = {};
  UpdateDisplayProfileIndex();
  const int64_t previousRow = fDisplayProfileIndex;
  // Only a row that still carries the mark loses it: an index left from an
  // earlier list may name an unrelated row.
  if (previousRow >= 0 && previousRow < list.RowCount() && list.CellBold(static_cast<int>(previousRow), 0)) {
    const int r = static_cast<int>(previousRow);
    list.SetCellBold(r, 0, false);
    list.SetCellBold(r, 1, false);
    // The mask clears the bit of kFlagCurrent and keeps the other row flags: 69 (64 + 4 + 1)
    // becomes 65.
    list.SetCellTag(r, 0, list.CellTag(r, 0).IntegerValue() & 0xFFFB);
    list.InvalidateCell(r, -1);
  }
  // The profile, its file and its row are set before DoUpdateTitle, because the title may show the
  // profile's name, which is read from fDisplayProfile.
  fDisplayProfile = opened;
  fDisplayProfileFolderItem = file;
  fDisplayProfileIndex = row;
  fDisplayName.clear();
  fDisplayNameUser.clear();
  fDisplayID = 0;
  app->DoGetThisDisplayInfo(selected, file, fDisplayName, fDisplayNameUser, fDisplayID);
  DoFixDisplayName();
  DoUpdateTitle();
  list.SetCellBold(row, 0, true);
  list.SetCellBold(row, 1, true);
  list.SetCellTag(row, 0, list.CellTag(row, 0).IntegerValue() | kFlagCurrent);
  list.InvalidateCell(row, -1);
  fIsCurrentDisplayProfile = true;
  // Comes last, when the row's flag word and the held profile already agree, so the panel and
  // buttons are refreshed from the finished state.
  RefreshUIFromSelection();
}

colorsync::ColorSpace ProfileManagement::DoGetNSColorSpaceForWindow(const fw::Window* w) const {
  // The screen that holds the whole window, else the main screen: the
  // application object's rule.
  return UtilityApp::DoGetNSColorSpaceForWindow(w);
}

}  // namespace utility
