// The commands around target and curve files: the user picks the file, a
// target object of the calibration library stands for it, and the current
// display's calibration object reads or writes it. The last target file
// opened or saved is remembered under "otherTarget" as a POSIX path, the
// form the target object is given here and the target pop-ups read back.
#include <algorithm>
#include <string>

#include "app/App.h"
#include "MainPrefs.h"
#include "fw/dialogs.h"
#include "fw/exceptions.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "dialogs/TeenyWindow.h"
#include "prefs/FileTypes.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using app_internal::MainPrefs;

constexpr int64_t kPlacement = 6;
constexpr int64_t kSaved = 1;
constexpr int64_t kCancelled = 2;
constexpr int64_t kNotSaved = 0;
// The longest file name the file system keeps, in bytes.
constexpr size_t kMaxFileNameBytes = 255;

const plugins::Lumtra& CurrentDisplay() {
  if (Globals::gGamma.IsNil()) throw fw::NilObjectException("there is no current calibration object");
  return Globals::gGamma;
}

fw::FolderItem PreferenceSubfolder(const std::string& name) {
  return PreferencesUtils::GetFolderItemForPreferencesFolder(App::kCompanyName(),
                                                             Utils::GetApplicationNameForPrefsFolder())
      .Child(name);
}

// The folder, created when missing; an IOException when it cannot be.
fw::FolderItem Ensured(const fw::FolderItem& folder) {
  if (!folder.IsFolder() && !folder.CreateFolder())
    throw fw::IOException("cannot create " + folder.Path() + ": " + fw::FolderItem::LastError());
  return folder;
}

std::optional<fw::FolderItem> AskToSave(const std::string& title, const fw::FolderItem& folder,
                                        const std::string& suggestedName, std::vector<fw::FileType> types,
                                        const std::string& defaultSuffix = "") {
  fw::FileDialogRequest request;
  request.kind = fw::FileDialogRequest::Kind::Save;
  request.title = title;
  request.initialFolder = folder;
  request.suggestedName = suggestedName;
  request.types = std::move(types);
  request.defaultSuffix = defaultSuffix;
  return fw::Dialogs().ChooseFile(request);
}

plugins::VaridexTarget TargetFor(const fw::FolderItem& file) {
  plugins::VaridexTarget target = plugins::VaridexTarget::New();
  target.SetFSSpec(file.Path(), plugins::VaridexTarget::kPathPOSIX);
  return target;
}

// The text without its last `count` characters (UTF-8 code points).
std::string WithoutLastCharacters(const std::string& text, size_t count) {
  size_t end = text.size();
  while (count > 0 && end > 0) {
    --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) --count;
  }
  return text.substr(0, end);
}

}  // namespace

fw::FolderItem App::TargetsFolder() { return PreferenceSubfolder("Targets"); }
fw::FolderItem App::CurvesFolder() { return PreferenceSubfolder("Curves"); }

void App::OpenTargetFile(const plugins::VaridexTarget& target) {
  const int64_t status = CurrentDisplay().OpenTargetFile(target);
  if (status != 0) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetRead(), status, "App-OpenTargetFile", "", false, kPlacement);
    return;
  }
  RefreshToolWindows();
}

void App::OpenCurveFile(const plugins::VaridexTarget& target) {
  const int64_t status = CurrentDisplay().OpenCurveFile(target);
  if (status != 0) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetRead(), status, "App-OpenCurveFile", "", false, kPlacement);
    return;
  }
  RefreshToolWindows();
}

void App::OpenTarget() {
  fw::FileDialogRequest request;
  request.kind = fw::FileDialogRequest::Kind::Open;
  request.types = FileTypeTarget::DialogTypes();
  const std::optional<fw::FolderItem> file = fw::Dialogs().ChooseFile(request);
  if (!file) return;
  OpenTargetFile(TargetFor(*file));
  TeenyWindow::ShowAndClose();
  // Remembered whether or not the library could read it.
  MainPrefs().SetValue("otherTarget", file->Path(), true);
}

bool App::IsAcceptableTargetName(const std::string& name, const std::string& suffix) {
  if (name.empty() || name.size() + suffix.size() > kMaxFileNameBytes) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || c == '/';
  });
}

void App::SaveTarget() {
  const fw::FolderItem folder = Ensured(TargetsFolder());
  const std::optional<fw::FolderItem> chosen =
      AskToSave(Vask3_10_Strings::IDS_SaveTargetPrompt(), folder, Vask3_10_Strings::IDS_UntitledTarget(),
                FileTypeTarget::DialogTypes(), FileTypeTarget::TargetFile().DialogType().extensions.front());
  if (!chosen) return;
  // The chosen name is taken as a name in the chosen folder, and only one
  // that makes a file name; otherwise nothing is written.
  const std::string name = chosen->Name();
  if (!IsAcceptableTargetName(name)) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetWrite(), -1, "App-SaveTarget", "", false, kPlacement);
    return;
  }
  const fw::FolderItem file = chosen->Parent().Child(name);
  const int64_t status = CurrentDisplay().SaveTargetFile(TargetFor(file));
  if (status != 0)
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetWrite(), status, "App-SaveTarget", "", false, kPlacement);
  TeenyWindow::ShowAndClose();
  MainPrefs().SetValue("otherTarget", file.Path(), true);
}

int64_t App::SaveCurve(std::string& name, std::string& path) {
  const fw::FolderItem folder = Ensured(CurvesFolder());
  const std::optional<fw::FolderItem> file =
      AskToSave(Vask3_10_Strings::IDS_SaveCurvePrompt(), folder, Vask3_10_Strings::IDS_UntitledCurve(),
                FileTypeCurve::DialogTypes(), FileTypeCurve::CurveFile().DialogType().extensions.front());
  if (!file) return kCancelled;
  const int64_t status = CurrentDisplay().SaveCurveFile(TargetFor(*file));
  if (status != 0) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetWrite(), status, "App-SaveCurve", "", false, kPlacement);
    return kNotSaved;
  }
  path = file->Path();
  name = file->Name();
  return kSaved;
}

std::string App::GetUntitledTargetNameOnly(const std::string& language) {
  // The untitled name without its extension (".tgt").
  return WithoutLastCharacters(Vask3_10_Strings::IDS_UntitledTarget(language), 4);
}
