#include "proofviews/MyOpenDialogMBS.h"

#include <fstream>

#include "fw/dialogs.h"
#include "fw/text.h"

namespace {

// The last four characters (five for the five-character suffixes) equal the
// suffix, letter case aside; a shorter name is compared whole.
bool EndsIn(const std::string& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return fw::EqualsIgnoringCase(name, suffix);
  return fw::EqualsIgnoringCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

// The declared type of a file without a profile extension: an ICC profile
// when its header carries the profile signature.
bool DeclaredAsProfile(const fw::FolderItem& item) {
  std::ifstream in(item.Path(), std::ios::binary);
  char header[40];
  if (!in.read(header, sizeof header)) return false;
  return std::string_view(header + 36, 4) == "acsp";
}

// The name endings of the files kind 1 offers, letter case aside.
const std::vector<std::string>& ImageSuffixes() {
  static const std::vector<std::string> suffixes = {".jpg", ".jpeg", ".tif", ".tiff", ".png", ".heic",
                                                    ".cr2", ".cr3",  ".dng", ".nef",  ".arw"};
  return suffixes;
}

}  // namespace

fw::FileType MyOpenDialogMBS::ImagesType() {
  fw::FileType type{"Images", {}};
  for (const std::string& suffix : ImageSuffixes()) type.extensions.push_back(suffix.substr(1));
  return type;
}

bool MyOpenDialogMBS::Event_FilterItem(const fw::FolderItem& item, int) const {
  if (item.IsFolder()) return false;
  const std::string name = item.Name();
  switch (fKind) {
    case kProfiles:
      return !EndsIn(name, ".icc") && !EndsIn(name, ".icm") && !DeclaredAsProfile(item);
    case kImages:
      for (const std::string& suffix : ImageSuffixes())
        if (EndsIn(name, suffix)) return false;
      return true;
    default:
      return false;
  }
}

bool MyOpenDialogMBS::ShowDialog() {
  fw::FileDialogRequest r;
  r.kind = fw::FileDialogRequest::Kind::Open;
  r.title = title;
  r.prompt = prompt;
  r.initialFolder = initialFolder;
  r.multipleSelection = allowsMultipleSelection;
  r.canChooseFiles = canChooseFiles;
  r.canChooseFolders = canChooseDirectories;
  r.showHidden = showsHiddenFiles;
  r.actionCaption = actionButtonLabel;
  r.cancelCaption = cancelButtonLabel;
  r.allowItem = [this](const fw::FolderItem& item) { return !Event_FilterItem(item); };
  // The dialog's choice of type names what the filter lets through.
  if (fKind == kImages) r.types = {ImagesType()};
  files_ = fw::Dialogs().ChooseFiles(r);
  return !files_.empty();
}
