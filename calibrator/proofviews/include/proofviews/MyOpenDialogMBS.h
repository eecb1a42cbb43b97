// The open dialog of the soft-proof feature: the framework's open dialog
// with a filter chosen by kind that decides, for every item the dialog
// would offer, whether it is excluded from selection. Kind 0 (the default)
// offers folders and ICC profiles, kind 1 folders and images, any other
// kind everything.
#pragma once

#include <string>
#include <vector>

#include "fw/dialogs.h"
#include "fw/files.h"

class MyOpenDialogMBS {
 public:
  static constexpr int kProfiles = 0, kImages = 1;

  void SetKind(int kind) { fKind = kind; }
  int fKind = kProfiles;

  // True when the item is excluded from selection (the second argument is
  // not used).
  bool Event_FilterItem(const fw::FolderItem& item, int unused = 0) const;
  // The file type kind 1 shows as the dialog's type: "Images" with the
  // extensions whose files it offers.
  static fw::FileType ImagesType();

  // The dialog's own settings.
  std::string title, prompt, actionButtonLabel, cancelButtonLabel;
  bool allowsMultipleSelection = false, canChooseFiles = true, canChooseDirectories = false,
       showsHiddenFiles = false;
  fw::FolderItem initialFolder;

  // Shows the dialog and waits for it; true when something was chosen.
  bool ShowDialog();
  int FileCount() const { return static_cast<int>(files_.size()); }
  const fw::FolderItem& Files(int index) const { return files_.at(static_cast<size_t>(index)); }

 private:
  std::vector<fw::FolderItem> files_;
};
