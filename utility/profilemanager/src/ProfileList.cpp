// The profile manager's list: the count under it, moving the selection,
// the action buttons, the scroll to the display's current profile and the
// saving of a profile under a new name.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "fw/text.h"
#include "icc/ICCSupport.h"
#include "texts/DunmorStrings.h"
#include "utility/ProfileManagement.h"
#include "utility/ProfileManagerTimers.h"
#include "utility/UtilityApp.h"

namespace utility {

void ProfileManagement::SelectNextItem() {
  fw::ListBox& list = ProfilesListBox;
  // Only from a selected row, and only while a next row exists.
  const int from = list.ListIndex();
  if (from >= 0 && from + 1 < list.RowCount()) list.SetListIndex(from + 1);
}

void ProfileManagement::SelectPreviousItem() {
  fw::ListBox& list = ProfilesListBox;
  if (list.ListIndex() >= 0) list.SetListIndex(list.ListIndex() - 1);
}

void ProfileManagement::SetButtonsEnabled(bool enabled) {
  for (fw::PushButton* b : {&SetButton, &RenameButton, &DeleteButton, &ShowOnDiskButton, &DuplicateButton,
                            &ExportButton})
    if (b->Enabled() != enabled) b->SetEnabled(enabled);
}

void ProfileManagement::SetButtonsVisible(bool visible) {
  for (fw::PushButton* b : {&SetButton, &RenameButton, &DeleteButton, &ShowOnDiskButton, &DuplicateButton,
                            &ExportButton})
    if (b->Visible() != visible) b->SetVisible(visible);
}

void ProfileManagement::ShowNumProfiles() {
  fw::Label& label = FullPathName;
  if (label.Alignment() != fw::TextAlignment::Center) {
    label.SetAlignment(fw::TextAlignment::Center);
    label.SetMultiline(false);
    label.SetFontSize(0);
    label.SetHeight(20);
  }
  label.SetText(GetNumProfilesText());
}

void ProfileManagement::UpdateDisplayProfileIndex() {
  for (int row = 0; row < ProfilesListBox.RowCount(); ++row) {
    if (ProfilesListBox.CellBold(row, 0)) {
      fDisplayProfileIndex = row;
      return;
    }
  }
}

void ProfileManagement::RescrollToDisplayProfile(bool toTop) {
  UpdateDisplayProfileIndex();
  const int64_t target = toTop || fDisplayProfileIndex < 0 ? 0 : fDisplayProfileIndex;
  fw::ListBox& list = ProfilesListBox;
  const int64_t rowHeight = list.DefaultRowHeight() > 0 ? list.DefaultRowHeight() : kRowHeight;
  const int64_t half = list.Height() / rowHeight / 2;
  list.SetScrollPosition(static_cast<int>(std::max<int64_t>(0, target - half)));
  if (fRescrollTimer) {
    fRescrollTimer->Stop();
    fRescrollTimer.reset();
  }
}

namespace {

// A name the file system takes as one entry of the folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The folder that holds the file, a link followed to its target.
fw::FolderItem FolderOf(const fw::FolderItem& file) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(file.Path(), error);
  return error ? file.Parent() : fw::FolderItem(real.string()).Parent();
}

}  // namespace

bool ProfileManagement::SaveRenamedProfile(fw::FolderItem& file, colorsync::Profile& profile,
                                           const std::string& newName, bool askReplace, bool& replaced) {
  if (!IsPlainName(newName)) return false;
  const std::string fileName = fw::EndsWithIgnoringCase(newName, ".icc") ? newName : newName + ".icc";
  if (!IsPlainName(fileName)) return false;
  const fw::FolderItem target = FolderOf(file).Child(fileName);
  if (!target.IsValid()) return false;
  UtilityApp* app = UtilityApp::Current();
  bool replacing = false;
  if (target.Exists()) {
    if (!askReplace) {
      if (app) app->DoTextPrompt(DunmorStrings::kProfileAlreadyExists(), false, fMyScreen);
      return false;
    }
    std::string question = DunmorStrings::kProfileExistsWantToDelete();
    fw::ReplaceAll(question, "#", fileName);
    if (!app || app->DoTextPrompt(question, true, fMyScreen)) return false;
    // Nothing is deleted: the new file is written beside the old one and
    // renamed over it in one step.
    replacing = true;
  }
  profile.SetTag(colorsync::MakeSignature("desc"),
                 ICCSupport::MakeDescriptionTag(newName, profile.header().profileVersion));
  const bool saved = profile.WriteFile(target.Path()) == colorsync::Status::kOk;
  replaced = replacing && saved;
  if (saved) file = target;
  return saved;
}

}  // namespace utility
