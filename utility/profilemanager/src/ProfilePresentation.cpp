// The profile manager's list as the user sees and works it: row colours by
// flags and show-keys, the pointer read-out under the list, sorting (the
// date column by date), the room-light set highlight and the small list
// operations the rest of the window calls.
#include <string>
#include <vector>

#include "fw/graphics.h"
#include "fw/text.h"
#include "texts/DunmorStrings.h"
#include "utility/ProfileManagement.h"
#include "utility/ProfileManagerTimers.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace {

// Passes on the answer and the base name; which of the three levels matched is of no use in this
// file.
bool IsRoomLightName(const std::string& name, std::string& base) {
  bool low, medium, high;
  return UtilityApp::IsRLSProfileName(name, low, medium, high, base);
}

// The scan stores a row's flags as the tag of its first cell. A row without an integer there, such
// as the "no profiles" placeholder, counts as having no flags.
int64_t FlagsOf(const fw::ListBox& list, int row) {
  const fw::Variant tag = list.CellTag(row, 0);
  return tag.GetType() == fw::Variant::Type::Integer ? tag.IntegerValue() : 0;
}

// The part of the file's name after its last dot; empty for none.
std::string ExtensionOf(const fw::FolderItem& file) {
  const std::string name = file.Name();
  // "a.b.icc" gives "icc". A name that ends in a dot gives an empty text, just like a name without
  // one.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

}  // namespace

// The first matching test decides the colour, so the order is a ranking: membership of the
// selected room-light set beats every show-key, and a protected cross-platform profile with both
// keys on gets the protected colour.
bool ProfileManagement::ProfilesListBox_CellBackgroundPaint(fw::Graphics& g, int row, int) {
  // Below the last row there is no profile to mark: the stripes alone.
  const bool listed = row < ProfilesListBox.RowCount();
  // Rows past the end need their own branch below and not just zero flags: zero also means "no
  // LUT", which would colour the empty area while that key is on.
  const int64_t flags = listed ? FlagsOf(ProfilesListBox, row) : 0;
  uint32_t colour;
  if (!listed) colour = row % 2 == 0 ? 0xFFFFFF : 0xF3F6FA;
  else if (flags & kFlagSetMember) colour = 0xFFFFB0;
  else if ((flags & kFlagProtected) && fShowProtectedProfiles) colour = 0xFFC68A;
  else if ((flags & kFlagCrossPlatform) && fShowCrossPlatformProfiles) colour = 0xFF6060;
  else if ((flags & kFlag3DLut) && fShow3DLutProfiles) colour = 0x00C0FF;
  else if (!(flags & kFlagLUT) && fShowNoCalibrationLUTProfiles) colour = 0xC68AFF;
  else colour = row % 2 == 0 ? 0xFFFFFF : 0xF3F6FA;
  g.SetDrawingColor(fw::ColorFromHex(colour));
  g.FillRectangle(0, 0, g.Width(), g.Height());
  return false;
}

void ProfileManagement::ProfilesListBox_Change() {
  fw::ListBox& list = ProfilesListBox;
  if (list.RowCount() == 0 || list.ListIndex() < 0) return;
  if (!HasProfileFolderItems()) {
    // Should this raise the change handler again, the test for a negative index above ends it.
    list.SetListIndex(-1);  // the placeholder row cannot be chosen
    return;
  }
  // The details are rebuilt only for a row other than the last one handled. DeSelect and
  // DoClearFileListDisplay set fLastIndex to -1, so that the same row can count as new afterwards.
  if (list.ListIndex() != fLastIndex) RefreshUIFromSelection();
}

void ProfileManagement::ProfilesListBox_MouseEnter() { fMouseTrackingList = true; }

void ProfileManagement::ProfilesListBox_MouseExit() { DoClearMouseListTracking(); }

void ProfileManagement::ProfilesListBox_MouseMove(int x, int y) {
  if (y == fLastMouseListY) return;
  const int row = ProfilesListBox.RowFromXY(x, y);
  if (row < 0 || !HasProfileFolderItems()) {
    ShowNumProfiles();
    return;
  }
  const fw::FolderItem file = DoGetProfileFolderItemFromList(row);
  // A file that has disappeared since the scan leaves the label as it was.
  if (!file.IsValid() || !file.Exists()) return;
  fw::Label& label = FullPathName;
  // The label's layout is changed on the first move over a profile; later moves find it
  // left-aligned and skip the block.
  if (label.Alignment() != fw::TextAlignment::Left) {
    label.SetAlignment(fw::TextAlignment::Left);
    label.SetMultiline(true);
    label.SetFontSize(12);
    label.SetHeight(38);
  }
  if (fShowFullPathNames) {
    if (label.TextFont().size != 11) label.SetFontSize(11);
    label.SetText(file.Path());
  } else {
    if (label.TextFont().size != 12) label.SetFontSize(12);
    label.SetText(DunmorStrings::kFileName() + " " + file.Name());
  }
}

bool ProfileManagement::ProfilesListBox_HeaderPressed(int) {
  RescrollToDisplayProfile(true);
  return false;
}

// Records the choice in the app, where the next opening and each scan read it back, and leaves the
// rescroll to a timer. A timer that already exists is kept, so several sorts in a row share one.
bool ProfileManagement::ProfilesListBox_SortColumn(int column) {
  if (!fRescrollTimer) {
    fRescrollTimer = std::make_unique<ProfileManagementRescrollTimer>(*this, kRescrollPeriodMs);
    fRescrollTimer->Start();
  }
  if (UtilityApp* app = UtilityApp::Current()) {
    app->fSortColumn = column;
    app->fSortDirection = ProfilesListBox.ColumnSortDirection(column);
  }
  return false;
}

// Dates are compared by the seconds the scan stored as the cell's tag, since the displayed text
// need not sort in time order. A profile without a date carries 0. For other columns the method
// returns false and leaves `result` unset.
bool ProfileManagement::ProfilesListBox_CompareRows(int row1, int row2, int column, int& result) {
  if (column != 1) return false;
  const double a = ProfilesListBox.CellTag(row1, 1).DoubleValue();
  const double b = ProfilesListBox.CellTag(row2, 1).DoubleValue();
  result = a < b ? -1 : a > b ? 1 : 0;
  return true;
}

// The type filter may change which display's profiles belong to the
// window, so the screen is looked for again before the list is refilled.
void ProfileManagement::TypeFilterPopup_Change() { DoFindMyScreen(false, true); }
// No filter works on the rows already listed: each change runs the whole scan again, which reads
// all the filters afresh.
void ProfileManagement::NameFilterField_TextChange() { DoFillProfilesList(); }
void ProfileManagement::DomainFilterPopup_Change() { DoFillProfilesList(); }
void ProfileManagement::CreatorFilterPopup_Change() { DoFillProfilesList(); }
void ProfileManagement::AssociatedWithDisplayFilterPopup_Change() { DoFillProfilesList(); }
void ProfileManagement::RefreshButton_Action() { DoFindMyScreen(false, true); }
void ProfileManagement::SetButton_Action() { DoSwitchProfileToSelection(); }
void ProfileManagement::RenameButton_Action() { DoRenameSelection(); }
void ProfileManagement::DeleteButton_Action() { DoDeleteSelection(); }
void ProfileManagement::DuplicateButton_Action() { DoDuplicateSelection(); }
void ProfileManagement::ShowOnDiskButton_Action() { DoShowOnDisk(); }
void ProfileManagement::ExportButton_Action() { DoExport(); }

void ProfileManagement::DeSelect() {
  if (ProfilesListBox.ListIndex() >= 0) ProfilesListBox.SetListIndex(-1);
  UtilityApp::AllowEventsFor(5);
  // The change handler returns early on a negative index and leaves fLastIndex alone, so it has to
  // be reset here.
  fLastIndex = -1;
}

void ProfileManagement::DoClearFileListDisplay() {
  ProfilesListBox.RemoveAllRows();
  ProfilesListBox.Refresh();
  fLastIndex = -1;
  DoClearMouseListTracking();
}

void ProfileManagement::DoClearMouseListTracking() {
  fMouseTrackingList = false;
  fLastMouseListX = fLastMouseListY = fLastMouseListIndex = -1;
  FullPathName.SetText("");
  ShowNumProfiles();
}

// The file is read from the row itself and not from fProfileFolderItems, which is in scan order
// and no longer matches the row numbers once the list is sorted. A row without a file tag gives an
// invalid item.
fw::FolderItem ProfileManagement::DoGetProfileFolderItemFromList(int row) const {
  if (row < 0 || row >= ProfilesListBox.RowCount()) return {};
  const fw::Variant tag = ProfilesListBox.CellTag(row, 2);
  return tag.GetType() == fw::Variant::Type::File ? tag.FolderItemValue() : fw::FolderItem();
}

std::string ProfileManagement::GetNumProfilesText() const {
  // Without this test the placeholder row would be counted as one profile.
  if (!HasProfileFolderItems()) return "";
  const int rows = ProfilesListBox.RowCount();
  return std::to_string(rows) + " " + (rows > 1 ? DunmorStrings::kProfiles() : DunmorStrings::kProfile());
}

void ProfileManagement::InvalidateCurrentProfileList() {
  for (int row = 0; row < ProfilesListBox.RowCount(); ++row) ProfilesListBox.InvalidateCell(row, -1);
}

// Starts from the given row and marks each row with the same base name, itself included: "x_low"
// also marks "X_med" and "x_high". A row whose name has no room-light ending changes nothing.
void ProfileManagement::FlagAndHighlightRLSProfileSet(int row) {
  fw::ListBox& list = ProfilesListBox;
  if (row < 0 || row >= list.RowCount()) return;
  std::string base;
  if (!IsRoomLightName(list.Cell(row, 0), base)) return;
  fRLSSelectedBaseName = base;
  fRLSSelectedBaseExtension = ExtensionOf(DoGetProfileFolderItemFromList(row));
  const bool withExtension = !fRLSSelectedBaseExtension.empty();
  for (int i = 0; i < list.RowCount(); ++i) {
    std::string memberBase;
    if (!IsRoomLightName(list.Cell(i, 0), memberBase)) continue;
    if (!fw::EqualsIgnoringCase(memberBase, fRLSSelectedBaseName)) continue;
    // Skips a row when just one of the two files has an extension. The extensions themselves may
    // differ.
    if (ExtensionOf(DoGetProfileFolderItemFromList(i)).empty() == withExtension) continue;
    // The scan sets the display's current profile in bold, so a bold member means that the set
    // contains it.
    if (list.CellBold(i, 0)) fRLSSelectedContainsDisplayProfile = true;
    list.SetCellTag(i, 0, FlagsOf(list, i) | kFlagSetMember);
    list.InvalidateCell(i, -1);
  }
}

void ProfileManagement::FlagAndClearRLSProfileSet() {
  fw::ListBox& list = ProfilesListBox;
  for (int i = 0; i < list.RowCount(); ++i) {
    const int64_t flags = FlagsOf(list, i);
    if (!(flags & kFlagSetMember)) continue;
    // The mask clears bit 0x10 and keeps the rest of the low sixteen: 0x13 becomes 0x03. A flag
    // added above 0xFFFF would be lost here.
    list.SetCellTag(i, 0, flags & 0xFFEF);
    list.InvalidateCell(i, -1);
  }
  fRLSSelectedBaseName.clear();
  fRLSSelectedBaseExtension = "xxx";
}

}  // namespace utility
