// The profile manager's file operations on the selected row: delete to the
// Trash (a room-light set as a whole), duplicate, rename, export and show
// on disk. Each patches the list in place.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fw/clock.h"
#include "fw/dialogs.h"
#include "fw/files.h"
#include "fw/text.h"
#include "texts/DunmorStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "utility/ProfileManagement.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace {

// Runs the file commands on the list's selected row and keeps the disk, the list rows and
// fProfileFolderItems, which holds the folder items at the same indexes, in step. Delete,
// duplicate and rename check the selection and its file, ask the user, change the disk, and patch
// rows after that; they finish through ShowListChange, which refreshes the count and the panel.
// Duplicate and rename start from OpenSelectedProfile and write through SaveRenamedProfile. Export
// copies raw bytes through CopyReplacing and leaves the list alone.
constexpr size_t kCopyBlock = 64 * 1024;

// One hook for the whole process, returned by reference so that the setter can replace it. It
// starts empty, which tests as false, so a copy runs without it unless one is set.
std::function<bool(int64_t)>& ExportWriteHook() {
  static std::function<bool(int64_t)> hook;
  return hook;
}

bool ExistingFile(const fw::FolderItem& file) { return file.IsValid() && file.Exists(); }

// The selected row's profile, read, with the name the list shows for it;
// none when nothing is selected or its file is gone or unreadable.
struct SelectedProfile {
  int row = -1;
  fw::FolderItem file;
  UtilityApp::NamedProfile opened;
  std::string displayName;
};

// The row and the file are checked before the read, so a caller that gets a value can use the row
// index, the existing file and the parsed profile without testing them again.
std::optional<SelectedProfile> OpenSelectedProfile(const ProfileManagement& manager, const UtilityApp* app) {
  SelectedProfile selected;
  selected.row = manager.ProfilesListBox.ListIndex();
  if (!app || selected.row < 0) return std::nullopt;
  selected.file = manager.DoGetProfileFolderItemFromList(selected.row);
  if (!ExistingFile(selected.file)) return std::nullopt;
  if (colorsync::Profile::ReadFile(selected.file.Path(), &selected.opened.profile) != colorsync::Status::kOk)
    return std::nullopt;
  selected.opened.path = selected.file.Path();
  selected.displayName = UtilityApp::GetNameFromDesc(&selected.opened, false);
  return selected;
}

// Both name the same file (also through another spelling or a link).
bool SameFile(const fw::FolderItem& a, const fw::FolderItem& b) {
  // The error_code overload reports a failed look-up here instead of throwing; such a pair counts
  // as two different files.
  std::error_code error;
  return std::filesystem::equivalent(a.Path(), b.Path(), error) && !error;
}

// Writes the source's bytes to a temporary file in the target's folder and
// renames it over the target, so that the target is either the old file or
// the complete copy. False, with no temporary left, when anything failed.
bool CopyReplacing(const fw::FolderItem& source, const fw::FolderItem& target) {
  // The whole source is in memory before anything is created, so an unreadable source leaves the
  // target's folder untouched.
  const std::optional<std::string> bytes = fw::ReadFile(source.Path());
  if (!bytes) return false;
  // The temporary sits beside the target because the last step is a rename within that folder. The
  // clock value keeps names of separate exports apart, and a name already taken is refused below,
  // not overwritten.
  const fw::FolderItem temp =
      target.Parent().Child("." + target.Name() + ".export-" + std::to_string(fw::Microseconds()) + ".tmp");
  if (!temp.IsValid() || temp.Exists()) return false;
  bool written = false;
  try {
    std::unique_ptr<fw::BinaryStream> out = fw::BinaryStream::Create(temp);
    if (out) {
      // Set before the loop, so that an empty source, for which the loop never runs, still counts
      // as a complete copy.
      written = true;
      for (size_t at = 0; at < bytes->size() && written; at += kCopyBlock) {
        out->Write(bytes->substr(at, kCopyBlock));
        // The running total, capped at the file's size: 150000 bytes go out in three blocks and
        // give 65536, 131072 and 150000. The hook gets this total, and its false answer ends the
        // copy as a failure.
        const int64_t done = static_cast<int64_t>(std::min(bytes->size(), at + kCopyBlock));
        if (ExportWriteHook() && !ExportWriteHook()(done)) written = false;
      }
      out->Close();
    }
  } catch (const std::exception&) {
    // A throw after some blocks were written must not let the partial file reach the rename.
    written = false;
  }
  // The rename works on a copy, so temp keeps naming the temporary file for the clean-up below
  // when the rename fails.
  fw::FolderItem renamed = temp;
  if (written && renamed.Rename(target.Name())) return true;
  if (temp.Exists()) temp.Delete();
  return false;
}

}  // namespace

std::string ProfileManagement::kErrCouldntExport() {
  return Vask3_10_Strings::IDS_ErrCouldntExport();
}

void ProfileManagement::SetExportWriteHookForTesting(std::function<bool(int64_t written)> hook) {
  ExportWriteHook() = std::move(hook);
}

// Takes the row out of the list and out of fProfileFolderItems together, since later look-ups rely
// on equal indexes. A row out of range changes nothing. The rows from this index on have moved up
// by one and are redrawn.
void ProfileManagement::RemoveProfileRow(int row) {
  fw::ListBox& list = ProfilesListBox;
  if (row < 0 || row >= list.RowCount()) return;
  list.RemoveRow(row);
  if (row < static_cast<int>(fProfileFolderItems.size())) fProfileFolderItems.erase(fProfileFolderItems.begin() + row);
  --fLastProfileIndex;
  for (int i = row; i < list.RowCount(); ++i) list.InvalidateCell(i, -1);
}

// Selects what now stands at the removed index: with 5 rows left, index 2 stays 2, while index 5
// becomes 4. An emptied list gives -1 and keeps no selection.
void ProfileManagement::SelectRowAfterRemoval(int row) {
  fw::ListBox& list = ProfilesListBox;
  DeSelect();
  // Past the end (the last rows went): the new last row.
  const int target = row < list.RowCount() ? row : list.RowCount() - 1;
  if (target >= 0) list.SetListIndex(target);
}

// Call it after the rows are final: both the count and the panel are worked out from the list as
// it stands.
void ProfileManagement::ShowListChange() {
  ShowNumProfiles();
  RefreshUIFromSelection();
}

bool ProfileManagement::DeleteToTrash(const fw::FolderItem& file) {
  if (!ExistingFile(file)) return false;
  return file.MoveToTrash();
}

void ProfileManagement::DoDeleteSelection() {
  UtilityApp* app = UtilityApp::Current();
  fw::ListBox& list = ProfilesListBox;
  const int row = list.ListIndex();
  if (!app || row < 0) return;
  const fw::FolderItem file = DoGetProfileFolderItemFromList(row);
  if (!ExistingFile(file)) return;

  const std::string name = list.Cell(row, 0);
  const bool roomLight = list.CellTag(row, 0).IntegerValue() & kFlagRoomLight;
  std::string question = roomLight ? DunmorStrings::kPromptRLSProfileDelete() : DunmorStrings::kPromptProfileDelete();
  // The Trash's name first, so that a "#" in the profile's name stays as it is.
  fw::ReplaceAll(question, "#", DunmorStrings::kTrash());
  fw::ReplaceAll(question, "@", name);
  // A true answer from the prompt abandons the command; nothing has been touched up to here.
  if (app->DoTextPrompt(question, true, fMyScreen)) return;

  bool deleted = false;
  int firstRemoved = row;
  if (!roomLight) {
    deleted = DeleteToTrash(file);
    if (deleted) RemoveProfileRow(row);
  } else {
    // The set's rows and files are gathered before the first removal, because each removal shifts
    // the indexes of what follows.
    std::vector<int> rows;
    std::vector<fw::FolderItem> files;
    for (int i = 0; i < list.RowCount(); ++i) {
      if (!(list.CellTag(i, 0).IntegerValue() & kFlagSetMember)) continue;
      rows.push_back(i);
      files.push_back(DoGetProfileFolderItemFromList(i));
    }
    // A set is deleted only when exactly three rows carry the member flag. With another count no
    // file is moved, and deleted stays false, which leads to the error prompt.
    if (rows.size() == 3) {
      firstRemoved = rows.front();
      deleted = true;
      int removed = 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (DeleteToTrash(files[i])) {
          // The indexes were taken before any removal, so each is lowered by the rows already
          // gone: 4, 5 and 6 are removed as 4, 4 and 4. If the file of row 5 fails to move, row 6
          // is removed as 5.
          RemoveProfileRow(rows[i] - removed);
          ++removed;
        } else {
          deleted = false;  // the others are still moved
        }
      }
    }
  }

  if (!deleted) {
    app->DoTextPrompt(DunmorStrings::kErrCouldntDelete(), false, fMyScreen);
    // A set is listed afresh: rows of files that did move go, the others stay.
    if (roomLight) DoFindMyScreen(false, true);
    ShowListChange();
    return;
  }
  SelectRowAfterRemoval(firstRemoved);
  ShowListChange();
}

void ProfileManagement::DoDuplicateSelection() {
  UtilityApp* app = UtilityApp::Current();
  fw::ListBox& list = ProfilesListBox;
  std::optional<SelectedProfile> selected = OpenSelectedProfile(*this, app);
  if (!selected) return;
  const int row = selected->row;
  const fw::FolderItem& file = selected->file;
  UtilityApp::NamedProfile& opened = selected->opened;
  const std::string& displayName = selected->displayName;
  std::string reply = displayName + "-1";
  for (;;) {
    if (app->DoTextPromptWithReply(DunmorStrings::kDuplicateTo(), reply, true, fMyScreen) || reply.empty()) return;
    // The profile's own name, in whatever case, is refused and asked for again, so "OFFICE" does
    // not pass for "Office". Only a cancelled prompt or an empty reply leaves the loop without a
    // new name.
    if (!fw::EqualsIgnoringCase(reply, displayName)) break;
    app->DoTextPrompt(DunmorStrings::kProfileAlreadyExists(), false, fMyScreen);
  }

  // Goes in as the source, which tells SaveRenamedProfile the folder, and comes back as the new
  // file when the save succeeds.
  fw::FolderItem written = file;
  bool replaced = false;
  if (!SaveRenamedProfile(written, opened.profile, reply, false, replaced)) return;

  const int newRow = row + 1;
  list.InsertRow(newRow, std::vector<std::string>{reply, list.Cell(row, 1), ""});
  // The copy is not the display's current profile: the mask is 16 bits with the current flag
  // flipped out, so the source's other low flags carry over.
  list.SetCellTag(newRow, 0, list.CellTag(row, 0).IntegerValue() & (kFlagCurrent ^ 0xFFFF));
  list.SetCellTag(newRow, 1, list.CellTag(row, 1));
  list.SetCellTag(newRow, 2, written);
  // Capped at the vector's size, because inserting beyond its end would be undefined should it
  // hold fewer items than the list has rows.
  const size_t at = std::min(static_cast<size_t>(newRow), fProfileFolderItems.size());
  fProfileFolderItems.insert(fProfileFolderItems.begin() + static_cast<std::ptrdiff_t>(at), written);
  ++fLastProfileIndex;
  for (int i = newRow; i < list.RowCount(); ++i) list.InvalidateCell(i, -1);
  ShowListChange();
}

void ProfileManagement::DoRenameSelection() {
  UtilityApp* app = UtilityApp::Current();
  fw::ListBox& list = ProfilesListBox;
  std::optional<SelectedProfile> selected = OpenSelectedProfile(*this, app);
  if (!selected) return;
  const int row = selected->row;
  const fw::FolderItem& file = selected->file;
  UtilityApp::NamedProfile& opened = selected->opened;
  const std::string& displayName = selected->displayName;
  std::string reply = displayName + "-1";
  if (app->DoTextPromptWithReply(DunmorStrings::kRenameTo(), reply, true, fMyScreen) || reply.empty() ||
      fw::EqualsIgnoringCase(reply, displayName))
    return;

  const fw::FolderItem old = file;
  fw::FolderItem written = file;
  bool replaced = false;
  // With askReplace false, a name already on disk is refused after a message, so a rename does not
  // overwrite another profile. A false return leaves the old file and its row as they were.
  if (!SaveRenamedProfile(written, opened.profile, reply, false, replaced)) return;
  // The new file is complete: only now does the old one go.
  if (old.Exists() && old.Path() != written.Path()) old.Delete();

  // Flags, date and italics are read before the row is removed, as they would be lost with it.
  const int64_t flags = list.CellTag(row, 0).IntegerValue();
  const std::string date = list.Cell(row, 1);
  const fw::Variant dateTag = list.CellTag(row, 1);
  const bool italic = list.CellItalic(row, 0);
  list.RemoveRow(row);
  list.InsertRow(row, std::vector<std::string>{reply, date, ""});
  list.SetCellTag(row, 0, flags);
  list.SetCellTag(row, 1, dateTag);
  list.SetCellTag(row, 2, written);
  if (italic) list.SetCellItalic(row, 0, true);
  if (row < static_cast<int>(fProfileFolderItems.size())) fProfileFolderItems[row] = written;
  for (int i = row; i < list.RowCount(); ++i) list.InvalidateCell(i, -1);
  // The replaced row is not selected again: the information panel empties.
  ShowListChange();
}

void ProfileManagement::DoExport() {
  UtilityApp* app = UtilityApp::Current();
  fw::ListBox& list = ProfilesListBox;
  const int row = list.ListIndex();
  if (!app || row < 0) return;
  const fw::FolderItem file = DoGetProfileFolderItemFromList(row);
  if (!ExistingFile(file)) return;

  std::string caption = DunmorStrings::kExport();
  fw::ReplaceAll(caption, "...", "");
  // The folder of the last export is offered again while it is still a folder; otherwise the
  // choice starts in Documents.
  const fw::FolderItem initial = app->fExportFolder && app->fExportFolder->IsFolder()
                                     ? *app->fExportFolder
                                     : fw::GetSpecialFolder(fw::SpecialFolder::Documents);
  const std::optional<fw::FolderItem> folder = fw::SelectFolder("", initial, caption);
  if (!folder || !folder->IsValid()) return;

  const fw::FolderItem target = folder->Child(file.Name());
  if (target.Exists()) {
    // Into the profile's own folder the target is the profile itself.
    if (SameFile(target, file)) return;
    if (app->DoTextPrompt(DunmorStrings::kExportOverwritePrompt(), true, fMyScreen)) return;
  }
  // Remembered once the user has settled on the folder, even if the copy then fails.
  app->fExportFolder = *folder;
  if (!CopyReplacing(file, target)) app->DoTextPrompt(kErrCouldntExport(), false, fMyScreen);
}

void ProfileManagement::DoShowOnDisk() {
  const int row = ProfilesListBox.ListIndex();
  if (row < 0) return;
  const fw::FolderItem file = DoGetProfileFolderItemFromList(row);
  if (!ExistingFile(file)) return;
  file.Reveal();
}

void ProfileManagement::DoMakeCubeFile(const fw::FolderItem&, const fw::FolderItem&) {}

}  // namespace utility
