#include "wizardtargets/Popups.h"

#include <cctype>
#include <stdexcept>

#include "app/App.h"
#include "fw/controls.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/FileTypes.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardtargets/TargetFiles.h"

namespace Popups {

namespace {

// The languages whose untitled-target name marks an untitled row.
constexpr const char* kLanguages[] = {"en", "fr", "de", "it", "es", "ja", "ko", "zh_CN", "zh_TW", "ru"};
constexpr int64_t kErrorPlacement = 6;

// The last four bytes in lower case: the extensions compared are ASCII.
std::string LastFourLowered(const std::string& name) {
  if (name.size() < 4) return "";
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail;
}

const plugins::Lumtra& Current() {
  if (Globals::gGamma.IsNil()) throw std::logic_error("there is no current calibration object");
  return Globals::gGamma;
}

// Selects a row from code with the pop-up hidden, so its page does not take
// the change for the user's choice.
void SelectQuietly(fw::PopupMenu& menu, int index) {
  menu.SetVisible(false);
  menu.SetListIndex(index);
  menu.SetVisible(true);
}

int FindRow(const fw::PopupMenu& menu, const std::string& text) {
  for (int i = 0; i < menu.RowCount(); ++i)
    if (fw::EqualsIgnoringCase(menu.RowText(i), text)) return i;
  return -1;
}

void RemoveQuietly(fw::PopupMenu& menu, int index) {
  menu.SetVisible(false);
  menu.RemoveRow(index);
  menu.SetVisible(true);
}

// The files of both folders of that name whose names or types the test
// accepts, each added sorted under the row name it gives.
template <class RowName>
void FillFrom(fw::PopupMenu& menu, const std::string& folderName, RowName rowName) {
  for (const fw::FolderItem& folder : TargetFiles::Folders(folderName)) {
    for (const fw::FolderItem& file : TargetFiles::RegularFiles(folder)) {
      const std::string row = rowName(file);
      // A name that is only its extension (".tgt") would be an empty row.
      if (!row.empty()) AddToList(menu, row, file.Path(), true);
    }
  }
}

// The file's path as its tag holds it, or "" for a row without one.
std::string TagPath(const fw::PopupMenu& menu, int64_t index) {
  if (index < 0 || index >= menu.RowCount()) return "";
  const fw::Variant tag = menu.RowTag(static_cast<int>(index));
  return tag.GetType() == fw::Variant::Type::Text ? tag.StringValue() : "";
}

// Opens the row's file through the application shell, which reports a read
// failure itself; a file the library must not be given is reported here
// with the same message and is not read.
void OpenRow(const std::string& path, bool curve) {
  plugins::VaridexTarget target;
  if (const int64_t refused = TargetFiles::TargetFor(path, target)) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetRead(), refused, curve ? "App-OpenCurveFile" : "App-OpenTargetFile",
                        "", false, kErrorPlacement);
    return;
  }
  if (curve) ::MainApp().OpenCurveFile(target);
  else ::MainApp().OpenTargetFile(target);
}

void Remember(const char* key, const std::string& path) {
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue(key, path, true);
}

}  // namespace

void RemoveSuffix(std::string& name) {
  // Both suffixes are plain ASCII, so the last four bytes are the last four
  // characters whenever they match.
  const std::string tail = LastFourLowered(name);
  if (tail == ".crv" || tail == ".tgt") name.resize(name.size() - 4);
}

void AddToList(fw::PopupMenu& menu, const std::string& name, const std::string& tag, bool sorted) {
  std::string text = name;
  RemoveSuffix(text);
  if (sorted) {
    const std::string key = fw::Lowercase(text);
    for (int i = 0; i < menu.RowCount(); ++i) {
      if (fw::Lowercase(menu.RowText(i)) > key) {
        menu.InsertRow(i, text, fw::Variant(tag));
        return;
      }
    }
  }
  menu.AddRow(text, fw::Variant(tag));
}

void AddToListBevel(fw::BevelButton& button, const std::string& name, const std::string&, bool) {
  std::string text = name;
  RemoveSuffix(text);
  button.AddMenuRow(text);
}

bool IsUntitledTargetName(const std::string& name) {
  for (const char* language : kLanguages)
    if (fw::EqualsIgnoringCase(App::GetUntitledTargetNameOnly(language), name)) return true;
  return false;
}

void RemoveUntitledTarget(fw::PopupMenu& menu) {
  for (int i = 0; i < menu.RowCount(); ++i) {
    if (IsUntitledTargetName(menu.RowText(i))) {
      RemoveQuietly(menu, i);
      return;
    }
  }
}

void RemoveUntitledCurve(fw::PopupMenu& menu) {
  std::string untitled = Vask3_10_Strings::IDS_UntitledCurve();
  RemoveSuffix(untitled);
  const int row = FindRow(menu, untitled);
  if (row >= 0) RemoveQuietly(menu, row);
}

void TargetPopup_Setup(fw::PopupMenu& menu) {
  menu.RemoveAllRows();
  FillFrom(menu, "Targets", [](const fw::FolderItem& file) -> std::string {
    const std::string name = file.Name();
    const std::string ext = LastFourLowered(name);
    if (ext == ".tgt" || ext == ".icm" || ext == ".icc") return name.substr(0, name.size() - 4);
    if (TargetFiles::HasDeclaredType(file)) return name;
    return "";
  });
  mOriginalTargetCount = menu.RowCount();
}

void CurvePopup_Setup(fw::PopupMenu& menu) {
  menu.RemoveAllRows();
  FillFrom(menu, "Curves", [](const fw::FolderItem& file) -> std::string {
    const std::string name = file.Name();
    if (LastFourLowered(name) == ".crv") return name.substr(0, name.size() - 4);
    if (TargetFiles::HasDeclaredType(file)) return name;
    return "";
  });
  menu.AddRow("-");
  menu.AddRow(Vask3_10_Strings::IDS_CustomGammaTitle());
  mOriginalCurveCount = menu.RowCount();
}

void TargetPopup_SetToCurrentTarget(fw::PopupMenu& menu) {
  const plugins::Lumtra& gamma = Current();
  const std::string selected = menu.Text();
  // Rows show names without ".tgt"; so is the name compared, or an untitled
  // target named "Untitled.tgt" would be added again at every call.
  std::string name = gamma.GetTargetName();
  RemoveSuffix(name);
  if (fw::EqualsIgnoringCase(name, selected)) return;
  if (const int row = FindRow(menu, name); row >= 0) {
    SelectQuietly(menu, row);
    return;
  }
  if (menu.RowCount() == mOriginalTargetCount) {
    menu.AddRow("-");
    mFirstOtherTarget = menu.RowCount();
  }
  std::string path;
  gamma.GetTargetPath(path);
  AddToList(menu, name, path, false);
  SelectQuietly(menu, menu.RowCount() - 1);
}

void CurvePopup_SetToCurrentCurve(fw::PopupMenu& menu) {
  const plugins::Lumtra& gamma = Current();
  std::string name;
  if (gamma.GetTargetGamma() == -1) gamma.GetCurveName(name);
  else name = Vask3_10_Strings::IDS_UntitledCurve();
  RemoveSuffix(name);
  const std::string selected = menu.Text();
  if (fw::EqualsIgnoringCase(name, selected)) return;
  if (const int row = FindRow(menu, name); row >= 0) {
    SelectQuietly(menu, row);
    return;
  }
  RemoveUntitledCurve(menu);
  if (menu.RowCount() == mOriginalCurveCount) {
    menu.AddRow("-");
    mFirstOtherCurve = menu.RowCount();
  }
  std::string path;
  gamma.GetCurvePath(path);
  AddToList(menu, name, path, false);
  SelectQuietly(menu, menu.RowCount() - 1);
}

void TargetPopup_Hit(fw::PopupMenu& menu, int64_t index, const std::string&) {
  const std::string path = TagPath(menu, index);
  OpenRow(path, false);
  RemoveUntitledTarget(menu);
  TargetPopup_SetToCurrentTarget(menu);
  if (index >= mFirstOtherTarget) Remember("otherTarget", path);
}

void CurvePopup_Hit(fw::PopupMenu& menu, int64_t index, const std::string&) {
  const std::string path = TagPath(menu, index);
  OpenRow(path, true);
  RemoveUntitledCurve(menu);
  CurvePopup_SetToCurrentCurve(menu);
  if (index >= mFirstOtherCurve) Remember("otherCurve", path);
}

}  // namespace Popups
