// The profile manager: a movable-modal window that lists the display
// profiles of the display it stands on, follows itself from screen to
// screen, and assigns, renames, duplicates, exports and trashes profiles.
// While it is open it holds the system-wide lock "ProfileManagement" (the
// utility's periodic jobs give way meanwhile); opened while another process
// holds the lock, it stays hidden and prepares nothing.
//
// The list: column 0 the shown name (bold: the display's current profile),
// column 1 the date, column 2 (no room) the profile file in its cell tag.
// The type, name, domain and creator filters lie below the window's bottom
// edge: the user never sees them, their first values stay in force.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "colorsync/icc.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/files.h"
#include "fw/thread.h"
#include "fw/window.h"
#include "utility/UtilityApp.h"

namespace utility {

class WindowMovedTimer;
class ProfileManagementRescrollTimer;

class ProfileManagement : public fw::Window {
 public:
  static constexpr const char* kLock = "ProfileManagement";
  static constexpr int kWidth = 1000, kHeight = 592;
  static constexpr int kRowHeight = 24;
  static constexpr int64_t kMovedPeriodMs = 50, kRescrollPeriodMs = 100;

  ProfileManagement();
  ~ProfileManagement() override;

  // The texts of the 3D lookup-table export ("ProfileManagement." + name).
  static std::string kExport3DLut();
  static std::string kSaveYour3DLutFileAs();
  static std::string kWasSavedSuccessfully();

  // --- the controls, in their creation order ---------------------------------------
  fw::PushButton& FinishedButton;
  fw::ListBox& ProfilesListBox;
  fw::Canvas& IconCanvas;
  fw::Label& PromptText;
  fw::Label& TypeFilterLabel;
  fw::PopupMenu& TypeFilterPopup;
  fw::TextField& NameFilterField;
  fw::Label& NameFilterLabel;
  fw::PopupMenu& DomainFilterPopup;
  fw::Label& DomainFilterLabel;
  fw::PopupMenu& CreatorFilterPopup;
  fw::Label& CreatorFilterLabel;
  fw::Label& TypeFilterLabel1;
  fw::Label& TypeFilterLabel2;
  fw::Label& InfoLabel;
  fw::Label& InfoText;
  fw::PushButton& RenameButton;
  fw::PushButton& DeleteButton;
  fw::PopupMenu& AssociatedWithDisplayFilterPopup;
  fw::Label& FullPathName;
  fw::Label& BoldLabel;
  fw::PushButton& SetButton;
  fw::Label& ItalicLabel;
  fw::Label& TypeFilterLabel21;
  fw::PushButton& ShowOnDiskButton;
  fw::PushButton& DuplicateButton;
  fw::PushButton& RefreshButton;
  fw::PushButton& ExportButton;

  bool HoldsLock() const { return fMutexPMEntered; }

  // --- the frame ------------------------------------------------------------------------
  void FinishedButton_Action();
  // Top, then left, each truncated: the window centred on the whole bounds
  // of the screen (the main screen for an index that names none).
  void DoCenterOnScreen(int64_t screen);
  void DoMoved();
  void DoToggleSpecialKeysLegend();
  // The end of a drag (from fWindowMovedTimer): the screen looked for
  // anew, then the timer dropped.
  virtual void DoWindowsWindowMovedMouseUp();
  // The window wholly on screen k (edges included).
  bool InScreenCompletely(int64_t k) const;
  // The window's left (right) edge left (right) of fLastScreen's: k becomes
  // the first screen holding that edge strictly inside, -1 for none; True
  // when one does. Otherwise False, k unchanged.
  bool InScreenToLeftPartial(int64_t& k) const;
  bool InScreenToRightPartial(int64_t& k) const;

  // --- the window's display and the assignment -------------------------------------------
  // The screen the window stands on: the first that holds it wholly, else
  // one that its left or right edge reaches into, else the one it had
  // (screen 0 with fewer than two screens). Moved onto a new screen it is
  // centred there unless it stands wholly on it. At the opening, on a new
  // screen and with `refill`, the display's current profile is looked up
  // and, when it changed, held and the display named; the list is filled
  // again then. True when the screen changed.
  bool DoFindMyScreen(bool initial, bool refill);
  // The window's display's current profile file, by the window's own
  // rectangle (the arguments are not consulted); invalid for none.
  fw::FolderItem DoGetDisplayProfileFolderItem(const std::string& displayName, int64_t monitorHandle,
                                               int64_t screenIndex) const;
  // A display name beginning "UNKNOWN" (any case) becomes the first "-"
  // piece of the user's name for it, else the localised name of the
  // window's screen (the built-in screen by the machine's name).
  void DoFixDisplayName();
  // "Morvaleen Profile Management [display]", then " (profile)" with key
  // d and " <screen>" with key s.
  void DoUpdateTitle();
  // Set: the selected profile becomes the display's current profile, after
  // the room-light and calibration-curve confirmations; the bold mark and
  // flag 4 move to its row.
  void DoSwitchProfileToSelection();
  // The colour space of the display that shows the window (the main
  // display's when the window is nil).
  colorsync::ColorSpace DoGetNSColorSpaceForWindow(const fw::Window* w) const;
  // The shown name of the held display profile; "" without one.
  std::string DisplayProfileShownName() const;

  // --- file operations --------------------------------------------------------------------
  // Each works on the selected row and ends silently without one or when
  // its file is gone. Delete moves the profile (or its highlighted room-
  // light set of exactly three) to the Trash after the question.
  void DoDeleteSelection();
  // True when the file was moved to the user's Trash.
  bool DeleteToTrash(const fw::FolderItem& file);
  // A copy beside the profile under a new name, listed under its row.
  void DoDuplicateSelection();
  // The profile under a new name; the old file removed once the new one
  // is written, the row replaced in place.
  void DoRenameSelection();
  // A copy of the profile file in a chosen folder. An existing file of that
  // name is replaced only after the question and only by a complete copy
  // (written beside it, then renamed over it); the profile file itself is
  // never a target.
  void DoExport();
  // The profile file shown in the file manager.
  void DoShowOnDisk();
  void DoMakeCubeFile(const fw::FolderItem& source, const fw::FolderItem& destination);
  // Shown when an export could not be written.
  static std::string kErrCouldntExport();
  // Called after each block the export has written to its temporary file
  // with the bytes written so far; false makes the write fail there. For
  // tests of copies that fail part-way (nullptr removes it).
  static void SetExportWriteHookForTesting(std::function<bool(int64_t written)> hook);

  // --- the list and its scan -------------------------------------------------------------
  // The flag word of a row (the tag of its column 0).
  enum RowFlag : int64_t {
    kFlagLUT = 1,             // 'vcgt'
    kFlagMaker = 2,           // the maker's name in 'cprt'
    kFlagCurrent = 4,         // the display's current profile (bold)
    kFlagRoomLight = 8,       // a room-light name (italic)
    kFlagSetMember = 16,      // member of the highlighted room-light set
    kFlagProtected = 32,
    kFlagCrossPlatform = 64,  // header platform "MSFT"
    kFlagTuned = 128,         // 'MV01'
    kFlag3DLut = 256,         // 'A2B0'
  };
  // Fills the list from the installed profiles (or those associated with
  // the display): every RGB profile that passes the type, domain, creator
  // and name filters, one row each (name, date; the flag word, the date's
  // seconds since 1904 and the file in the cells' tags), the current one
  // bold, room-light names italic; "No Profiles" when none passes. Then
  // the sort by the saved column, the buttons, the scroll and the count.
  // The window shows the wait cursor meanwhile.
  void DoFillProfilesList();
  // The fourteen results of a profile's tests, in this order: input,
  // display (class 'mntr' without 'MV04'), tablet ('MV04'), output, device
  // link, abstract, colour space, named colour, the maker's ("Morvaleen" in
  // 'cprt'), MV03 (maker's, 'vcgt' and 'MV03'), 'vcgt', 'A2B0', room-light
  // name, 'MV01'.
  void DoTestProfile(const UtilityApp::NamedProfile& profile, bool& isInputProfile,
                     bool& isDisplayProfile, bool& isTabletProfile, bool& isOutputProfile,
                     bool& isDeviceLinkProfile, bool& isAbstractProfile, bool& isColorSpaceProfile,
                     bool& isNamedColorProfile, bool& isMorvaleenProfile, bool& hasMV03, bool& hasLUT,
                     bool& has3DLut, bool& isRLSProfile, bool& isTavrelTunedProfile) const;
  // In the system's or the computer's profiles folder, a base name of six
  // "-" parts, or one beginning "srgb", "adobe", "colormatch", "prophoto",
  // "applergb" or "widegamutrgb" (any case). False for no file.
  bool IsProtectedProfile(const fw::FolderItem& file) const;
  // The header's primary platform; 0 for a file that is no readable
  // profile (shorter than a header, unreadable).
  static int64_t GetPlatformFromProfileHeader(const fw::FolderItem& file);
  // The four bytes of the low 32 bits, most significant first.
  static std::string GetStringFrom4ByteInteger(int64_t value);
  // The header's creation date as local time: short date + ", " + short
  // time, `seconds` the seconds since 1904; "(???)" and 0 without a date.
  static std::string ProfileCreationDateTime(const colorsync::Profile& profile, double& seconds);
  // Two two-byte pairs as UTF-16 (Shift-JIS for Japanese), then the rest;
  // a text shorter than four bytes comes back unchanged.
  static std::string GetFixedDateTimeFromMixedString(const std::string& text);

  // --- presentation, sorting and room-light sets -----------------------------------------
  // The row's colour by its flags and the show-flags, else white and pale
  // stripes (also below the last row). False: the list draws its selection.
  bool ProfilesListBox_CellBackgroundPaint(fw::Graphics& g, int row, int column);
  void ProfilesListBox_Change();
  void ProfilesListBox_MouseEnter();
  void ProfilesListBox_MouseExit();
  // The file name (or with key f the full path) of the row under the
  // pointer; the count off the rows.
  void ProfilesListBox_MouseMove(int x, int y);
  bool ProfilesListBox_HeaderPressed(int column);
  bool ProfilesListBox_SortColumn(int column);
  // The date column by the seconds in its tags.
  bool ProfilesListBox_CompareRows(int row1, int row2, int column, int& result);
  // The filters' and the buttons' handlers.
  void TypeFilterPopup_Change();
  void NameFilterField_TextChange();
  void DomainFilterPopup_Change();
  void CreatorFilterPopup_Change();
  void AssociatedWithDisplayFilterPopup_Change();
  void RefreshButton_Action();
  void SetButton_Action();
  void RenameButton_Action();
  void DeleteButton_Action();
  void DuplicateButton_Action();
  void ShowOnDiskButton_Action();
  void ExportButton_Action();
  void DeSelect();
  void DoClearFileListDisplay();
  void DoClearMouseListTracking();
  // The file in the tag of the row's column 2; an invalid item for none.
  fw::FolderItem DoGetProfileFolderItemFromList(int row) const;
  bool HasProfileFolderItems() const { return !fProfileFolderItems.empty(); }
  std::string GetNumProfilesText() const;
  // Repaints every row.
  void InvalidateCurrentProfileList();
  // Flag 16 on every member of the row's room-light set (same base name in
  // any case, a file extension exactly when the row's file has one).
  void FlagAndHighlightRLSProfileSet(int row);
  // Flag 16 off everywhere; no set remembered.
  void FlagAndClearRLSProfileSet();

  // --- the information panel ------------------------------------------------------------
  // The special-keys legend, or the selected profile's description; the
  // per-selection flags, the room-light highlight and the buttons follow.
  void RefreshUIFromSelection();
  void UpdateButtons();
  static uint32_t SwapInt32BigToHost(uint32_t value);
  static uint32_t SwapOSTypeBigToHost(uint32_t code);

  // --- navigation, buttons and saving under a new name ---------------------------------
  // One row down, only while a next row exists; from no selection, from
  // fLastIndex when that row exists.
  void SelectNextItem();
  // One row up; from the first row to no selection; nothing without one.
  void SelectPreviousItem();
  // The six action buttons (Set, Rename, Delete, Show On Disk, Duplicate,
  // Export), each changed only when it differs.
  void SetButtonsEnabled(bool enabled);
  void SetButtonsVisible(bool visible);
  void ShowNumProfiles();
  void UpdateDisplayProfileIndex();
  // The display profile's row (or the first row with `toTop`, or without a
  // display profile) in the middle of the visible rows, as near as the top
  // allows; a pending rescroll timer stopped and dropped.
  void RescrollToDisplayProfile(bool toTop);
  // Writes `profile` with its description set to `newName` as a new file
  // beside `file`: newName + ".icc" (a name ending in ".icc" in any case as
  // it is). A name holding "/" or NUL, empty, "." or ".." is refused before
  // anything is touched. An existing target: with `askReplace` the user
  // confirms and the file is replaced in one step (written beside it, then
  // renamed over it), else the notice "That profile already exists; please
  // choose another name." and nothing written. True when written; then
  // `file` is the new file and `replaced` tells whether one was replaced
  // (left as it was on a refusal or cancel, False after a failed save).
  bool SaveRenamedProfile(fw::FolderItem& file, colorsync::Profile& profile, const std::string& newName,
                          bool askReplace, bool& replaced);

  // --- state ----------------------------------------------------------------------------
  std::unique_ptr<fw::NamedLock> fMutexPM;
  bool fMutexPMEntered = false;
  fw::FolderItem fOSXSystemProfilesFolder, fOSXLocalProfilesFolder, fOSXUserProfilesFolder;
  std::vector<fw::FolderItem> fProfileFolderItems;
  int64_t fMyScreen = 0, fNumScreens = 0;
  int64_t fLastScreenLeft = 0, fLastScreenTop = 0, fLastScreenWidth = 0, fLastScreenHeight = 0;
  int64_t fLastLeft = 0, fLastTop = 0;
  std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;
  std::unique_ptr<ProfileManagementRescrollTimer> fRescrollTimer;
  uint32_t fDisplayID = 0;
  std::string fDisplayName, fDisplayNameUser;
  colorsync::ColorSpace fDisplayProfile;
  fw::FolderItem fDisplayProfileFolderItem, fLastDisplayProfileFolderItem;
  int64_t fDisplayProfileIndex = 0, fLastIndex = 0, fLastProfileIndex = 0;
  bool fMouseTrackingList = false;
  int64_t fLastMouseListIndex = 0, fLastMouseListX = 0, fLastMouseListY = 0;
  bool fHasLUT = false, fIsMorvaleenProfile = false, fIsCurrentDisplayProfile = false, fIsRLSProfile = false,
       fIsProtectedProfile = false, fIsCrossPlatformProfile = false, fIsTavrelTunedProfile = false,
       fHas3DLut = false;
  bool fRLSSelected = false;
  std::string fRLSSelectedBaseName, fRLSSelectedBaseExtension;
  bool fRLSSelectedContainsDisplayProfile = false;
  bool fShowDisplayProfileName = false, fShowScreenNumber = false, fShowProtectedProfiles = false,
       fShowCrossPlatformProfiles = false, fShow3DLutProfiles = false, fShowNoCalibrationLUTProfiles = false,
       fShowFullPathNames = false, fSpecialKeysLegendVisible = false;

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  // The special keys d, s, p, x, 3, l, ?, f (any case); True for one.
  bool Event_KeyDown(const std::string& key) override;
  void Event_Moved() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  // Removes the row and its file entry; the rows from there repainted.
  void RemoveProfileRow(int row);
  // Selects the row at `row` (the last row when the list is shorter) and
  // refreshes the panel.
  void SelectRowAfterRemoval(int row);
  // After rows were added, removed or replaced: the count under the list
  // and the information panel of the selection shown afresh.
  void ShowListChange();
  bool fPrepared = false;  // the opening went past the lock
};

}  // namespace utility
