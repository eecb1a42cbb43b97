/*
 * Fills the target, curve, profile, gamma, white-point and luminance menus, selects the row that
 * matches the calibration object and applies a chosen row to it. For the pop-ups with a Hit, a
 * choice runs in a circle: the row's text or tag becomes a value or a file, that goes to
 * Globals::gGamma, and the pop-up is set again from what the object reports, so a refused choice
 * falls back to the target in force. Row texts double as keys, which is why marks and suffixes are
 * stripped before comparing. For targets and curves Setup must run before SetToCurrent, because
 * the row count it stores decides when the other section starts.
 */
#include "wizardtargets/Popups.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "app/App.h"
#include "colorsync/folders.h"
#include "colorsync/icc.h"
#include "colour/conversions.h"
#include "fw/format.h"
#include "fw/controls.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "icc/ICCSupport.h"
#include "prefs/FileTypes.h"
#include "prefs/Utils.h"
#include "settingsdialogs/CustomColorTemperatureDialog.h"
#include "settingsdialogs/CustomValueDialogs.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "wizardtargets/TargetFiles.h"

namespace Popups {

namespace {

// The languages whose untitled-target name marks an untitled row.
constexpr const char* kLanguages[] = {"en", "fr", "de", "it", "es", "ja", "ko", "zh_CN", "zh_TW", "ru"};
constexpr int64_t kErrorPlacement = 6;

// The last four bytes in lower case: the extensions compared are ASCII.
std::string LastFourLowered(const std::string& name) {
  // A name shorter than any extension compared here matches none of them, and the callers may cut
  // four bytes off whenever there is a match.
  if (name.size() < 4) return "";
  std::string tail = name.substr(name.size() - 4);
  // The cast matters for names outside ASCII: their bytes can be negative as char, and
  // std::tolower is undefined for such values.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail;
}

// Hands out the global object itself, so a value read after a file was opened is the new one.
// Without an object it throws, so the methods that use it need a current display.
const plugins::Lumtra& Current() {
  if (Globals::gGamma.IsNil()) throw std::logic_error("there is no current calibration object");
  return Globals::gGamma;
}

// Selects a row from code with the pop-up hidden, so its page does not take
// the change for the user's choice.
void SelectQuietly(fw::PopupMenu& menu, int index) {
  menu.SetVisible(false);
  menu.SetListIndex(index);
  // The pop-up is shown whatever its state was before, so one that was hidden ends up visible.
  menu.SetVisible(true);
}

// The first match wins when two rows carry the same name, which can happen because AddToList does
// not look for duplicates and two folders are listed. -1 means that no row matches.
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
      // The callback does two jobs: it names the row, and by returning no name it refuses the
      // file.
      const std::string row = rowName(file);
      // A name that is only its extension (".tgt") would be an empty row.
      if (!row.empty()) AddToList(menu, row, file.Path(), true);
    }
  }
}

// The file's path as its tag holds it, or "" for a row without one.
std::string TagPath(const fw::PopupMenu& menu, int64_t index) {
  // The index is checked as 64 bits before it is narrowed to int below, so -1 for no choice or a
  // number past the last row never reaches RowTag.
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
    // Leaves before target is used, since TargetFor sets it only when it answers 0.
    return;
  }
  if (curve) ::MainApp().OpenCurveFile(target);
  else ::MainApp().OpenTargetFile(target);
}

// The gamma pop-up's curve row: the current display takes the file's curves
// and a failure is reported as the pop-up's own; the tool windows follow
// either way.
void OpenGammaCurveRow(const std::string& path) {
  plugins::VaridexTarget target;
  int64_t status = TargetFiles::TargetFor(path, target);
  // The file is read only after its path was accepted. From then on status holds the library's
  // code, so the one report below serves a refusal and a failed read alike.
  if (status == 0) status = Current().OpenCurveFile(target);
  if (status != 0) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetRead(), status, "HandleTargetGammaPopupHit-OpenCurveFile", "",
                        false, kErrorPlacement);
  }
  ::MainApp().RefreshToolWindows();
}

void Remember(const char* key, const std::string& path) {
  // Without a preferences object the choice still takes effect but is not remembered.
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue(key, path, true);
}

}  // namespace

// Works in place and takes off one suffix per call: "a.tgt.crv" becomes "a.tgt".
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
    // Both sides are compared in lower case and the test is strictly greater. With the rows
    // "Amber", "blue" and "Coral", a new "Blue" passes "blue" and goes in at index 2, before
    // "Coral".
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

bool IsSystemMadeProfile(const fw::FolderItem& file) {
  const int64_t length = file.Length();
  // Tested before the layout is read, so an empty or oversized file costs no parsing.
  if (length <= 0 || length > kMaxProfileBytes) return false;
  // The answer of opening the profile and looking for the tag, from its
  // header and tag table alone: a folder of large profiles is not read whole.
  std::vector<colorsync::Signature> tags;
  // Any status but kOk counts as no, so a damaged or unreadable profile is left out of the menu
  // without a message.
  if (colorsync::ReadFileLayout(file.Path(), nullptr, &tags) != colorsync::Status::kOk) return false;
  return std::find(tags.begin(), tags.end(), colorsync::MakeSignature("MV02")) != tags.end();
}

std::string ProfileRowText(const std::string& fileName) {
  std::string name = fileName;
  if (name.size() >= 4) {
    const std::string tail = fw::Lowercase(name.substr(name.size() - 4));
    if (tail == ".icc" || tail == ".icm") name.erase(name.size() - 4);
  }
  // The second suffix can only be seen once the first is gone: "Desk.tgt.ICC" loses ".ICC", then
  // ".tgt", and the row reads "Desk".
  RemoveSuffix(name);
  return name;
}

void DisplayProfilePopup_Setup(fw::BevelButton& button, bool selectCurrent, std::vector<fw::FolderItem>& files) {
  std::vector<fw::FolderItem> installed;
  for (const std::string& path : colorsync::InstalledDisplayProfilePaths()) installed.emplace_back(path);
  button.RemoveAllMenuRows();
  files.clear();
  for (const fw::FolderItem& file : installed) {
    // A skipped file adds neither a row nor an entry. The two additions below must stay together,
    // or row k and files[k] would no longer be the same profile.
    if (!IsSystemMadeProfile(file)) continue;
    button.AddMenuRow(ProfileRowText(file.Name()));
    files.push_back(file);
  }
  // With no calibration object the rows are still filled and none is chosen; Current() would throw
  // here.
  if (!selectCurrent || Globals::gGamma.IsNil()) return;
  std::string current, extension;
  CMSSupport::GetProfileName(Globals::gGamma, current, extension);
  for (int row = 0; row < button.MenuRowCount(); ++row)
    if (fw::EqualsIgnoringCase(button.MenuRowText(row), current)) {
      button.SetMenuValue(row);
      return;
    }
}

bool IsUntitledTargetName(const std::string& name) {
  // An untitled row can carry the name of a language other than the one in use, so the whole list
  // is tried.
  for (const char* language : kLanguages)
    if (fw::EqualsIgnoringCase(App::GetUntitledTargetNameOnly(language), name)) return true;
  return false;
}

void RemoveUntitledTarget(fw::PopupMenu& menu) {
  for (int i = 0; i < menu.RowCount(); ++i) {
    if (IsUntitledTargetName(menu.RowText(i))) {
      // Removing a row moves the later ones up, so the loop ends here instead of going on with an
      // index that no longer fits.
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
    // Each of these extensions is four bytes long, and a match proves that the name has at least
    // four, so the length below cannot wrap around.
    if (ext == ".tgt" || ext == ".icm" || ext == ".icc") return name.substr(0, name.size() - 4);
    if (TargetFiles::HasDeclaredType(file)) return name;
    return "";
  });
  // TargetPopup_SetToCurrentTarget compares the row count with this one: as long as they are
  // equal, no other section has been started.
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
  // These two rows must follow the files. Sorted adding compares with every row already there, so
  // a file added later could land between or after them.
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
  // The chosen row already shows the target, so the menu is left alone.
  if (fw::EqualsIgnoringCase(name, selected)) return;
  if (const int row = FindRow(menu, name); row >= 0) {
    SelectQuietly(menu, row);
    return;
  }
  if (menu.RowCount() == mOriginalTargetCount) {
    menu.AddRow("-");
    // If the fill gave 5 rows, the separator has index 5, this becomes 6 and the new row lands
    // there. The next call finds 7 rows instead of 5 and adds no second separator.
    mFirstOtherTarget = menu.RowCount();
  }
  std::string path;
  gamma.GetTargetPath(path);
  // Added unsorted so that it goes to the end; the selection below counts on it being the last
  // row.
  AddToList(menu, name, path, false);
  SelectQuietly(menu, menu.RowCount() - 1);
}

void CurvePopup_SetToCurrentCurve(fw::PopupMenu& menu) {
  const plugins::Lumtra& gamma = Current();
  std::string name;
  // A target gamma of -1 means that the curves come from a file, which has a name of its own. Any
  // other value is shown as the untitled curve.
  if (gamma.GetTargetGamma() == -1) gamma.GetCurveName(name);
  else name = Vask3_10_Strings::IDS_UntitledCurve();
  RemoveSuffix(name);
  const std::string selected = menu.Text();
  if (fw::EqualsIgnoringCase(name, selected)) return;
  if (const int row = FindRow(menu, name); row >= 0) {
    SelectQuietly(menu, row);
    return;
  }
  // Reached only when no row has the wanted name. An older untitled row is dropped, but the
  // separator before it stays, which keeps the count above mOriginalCurveCount and so prevents a
  // second separator.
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
  // The path is taken first because the calls below can remove or append rows, after which the
  // index may name a different one.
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

// --- gamma, white-point and luminance pop-ups ------------------------------

namespace {

constexpr double kGammas[] = {1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.2, 2.4};
constexpr double kRecommendedGamma = 2.2, kVideoGamma = 2.4;
constexpr const char* kWhites[] = {"4000K", "5000K", "5800K", "6500K", "7500K", "9300K"};
constexpr const char* kLuminances[] = {"80", "90", "100", "120", "140", "160", "180"};
constexpr double kLowestGamma = 0.5, kHighestGamma = 3.0;
constexpr double kLowestLuminance = 2.0, kHighestLuminance = 4096.0;

// Compared with what GetMonitorType() returns. A kind that is not listed reaches the default of
// the switches below, and then no white point or luminance is marked as recommended.
enum MonitorKind : int64_t { kLCD = 0, kCRT = 1, kProjector = 2, kLaptop = 3 };

std::string RecommendedMark() { return " - " + Vask3_10_Strings::IDS_TEXT_Recommended(); }
std::string VideoMark() { return std::string(" - (") + "Rec709/2020" + "/BT.1886" + ")"; }

// The text less the first occurrence of the part, ignoring case.
std::string WithoutFirst(const std::string& text, const std::string& part) {
  const int64_t at = fw::FindIgnoringCase(text, part);
  // Positions count from 1, and 0 means not found. In "120 - Recommended" the mark starts at 4, so
  // characters 1 to 3 are kept, followed by whatever comes after the mark, here nothing.
  if (part.empty() || at == 0) return text;
  return fw::Characters(text, 1, at - 1) + fw::Characters(text, at + fw::CharacterCount(part));
}

std::string RowKey(const std::string& text) { return WithoutFirst(text, RecommendedMark()); }
// Takes off both marks, so the 2.4 row with its video mark becomes the same text that GammaText
// gives for "2.4", which is what GammaPopup_SetToCurrentTarget looks for.
std::string GammaRowKey(const std::string& text) { return WithoutFirst(RowKey(text), VideoMark()); }

// The do-not-adjust and custom rows are written with one key and were once
// recognised by another; either key names the row, whatever the language.
bool IsDoNotAdjust(const std::string& key) {
  return fw::EqualsIgnoringCase(key, Vask3_10_Strings::IDS_Native()) ||
         fw::EqualsIgnoringCase(key, Vask3_10_Strings::IDS_UncorrectedColor());
}
bool IsCustom(const std::string& text) {
  return fw::EqualsIgnoringCase(text, Vask3_10_Strings::IDS_CustomGammaTitle()) ||
         fw::EqualsIgnoringCase(text, Vask3_10_Strings::IDS_CustomColor());
}

std::string GammaText(const std::string& number) {
  std::string text = Vask3_10_Strings::IDS_GammaItem();
  fw::ReplaceAll(text, "#1", number);
  return text;
}
std::string GammaWord() {
  const std::string item = Vask3_10_Strings::IDS_GammaItem();
  // Cuts the last three characters, the length of a blank and "#1", to leave the word before the
  // number. The lower bound keeps the count from going negative for a shorter text.
  return fw::Characters(item, 1, std::max<int64_t>(0, fw::CharacterCount(item) - 3));
}

// The number at the start of the text (after `skip` bytes); nothing when
// none is there.
template <class T>
std::optional<T> Leading(const std::string& text, size_t skip = 0) {
  if (text.size() <= skip) return std::nullopt;
  T value{};
  const char* first = text.data() + skip;
  // std::from_chars ignores the locale and stops at the first character that is not part of the
  // number: "6500K" gives 6500, and "D65" with a skip of 1 gives 65. A leading blank or a number
  // too large for T is an error and gives nothing.
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end == first) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // "inf" and "nan" are no luminances.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

int64_t Kind() { return Current().GetMonitorType(); }

// Selects the row whose key is the wanted text, or appends one for it (with
// the tag when given), the first appended row of the run after a separator.
void Synchronise(fw::PopupMenu& menu, const std::string& wanted, const std::string& current, bool& firstAddition,
                 std::string (*key)(const std::string&), const std::string* tag) {
  // Only a shortcut: when it misses although the right row is chosen, the loop below finds that
  // row and selects it again.
  if (fw::EqualsIgnoringCase(wanted, current)) return;
  for (int i = 0; i < menu.RowCount(); ++i) {
    if (fw::EqualsIgnoringCase(key(menu.RowText(i)), wanted)) {
      SelectQuietly(menu, i);
      return;
    }
  }
  if (firstAddition) {
    firstAddition = false;
    menu.AddRow("-");
  }
  menu.AddRow(wanted);
  if (tag) menu.SetRowTag(menu.RowCount() - 1, fw::Variant(*tag));
  SelectQuietly(menu, menu.RowCount() - 1);
}

std::string SelectedNumber(const fw::PopupMenu& menu) { return menu.ListIndex() >= 0 ? JustNumber(menu.Text()) : ""; }

void RenameUntitled(bool always) {
  const plugins::Lumtra& gamma = Current();
  // A target whose name contains the gamma title keeps that name, unless the caller insists, as
  // GammaPopup_Hit does after setting a gamma value.
  if (always || !fw::ContainsIgnoringCase(gamma.GetTargetName(), Vask3_10_Strings::IDS_GammaTitle()))
    gamma.SetTargetName(Vask3_10_Strings::IDS_UntitledTarget());
}

// Fills a value pop-up hidden, keeping its visibility.
template <class Recommended>
void FillValues(fw::PopupMenu& menu, const char* const* first, const char* const* last, Recommended recommended) {
  const bool visible = menu.Visible();
  // Hidden while the rows change, so the page's change handler does not take the fill for a
  // choice.
  menu.SetVisible(false);
  menu.RemoveAllRows();
  for (const char* const* preset = first; preset != last; ++preset) {
    const std::string value = *preset;
    menu.AddRow(recommended(value) ? value + RecommendedMark() : value);
  }
  menu.AddRow("-");
  const std::string native = Vask3_10_Strings::IDS_Native();
  // The do-not-adjust row goes through the same test as the presets, because for a projector it is
  // the recommended one.
  menu.AddRow(recommended(native) ? native + RecommendedMark() : native);
  menu.AddRow(Vask3_10_Strings::IDS_CustomGammaTitle());
  menu.SetVisible(visible);
}

int64_t AskGamma(double& gamma) {
  return askCustomGamma ? askCustomGamma(gamma) : CustomGammaDialog::Ask(gamma);
}
int64_t AskLuminance(double& luminance) {
  if (askCustomLuminance) return askCustomLuminance(luminance);
  return fw::NewWindow<CustomLuminanceDialog>()->DoModal(luminance);
}
int64_t AskWhitePoint() {
  if (askCustomWhitePoint) return askCustomWhitePoint();
  return fw::NewWindow<CustomColorTemperatureDialog>()->DoModal();
}

}  // namespace

std::string JustNumber(const std::string& s) {
  if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) {
    // The number is parsed and printed again, so "007" gives "7". A run of digits too long for 64
    // bits gives nothing and falls through to the text less its mark.
    if (const auto n = Leading<int64_t>(s)) return std::to_string(*n);
  }
  return RowKey(s);
}

// The mark is stripped first, so "6500K" and "6500K - Recommended" get the same answer, and both
// the fill and a finished row can be tested.
bool IsWhitePointRecommended(const std::string& s) {
  const std::string key = RowKey(s);
  switch (Kind()) {
    case kLCD:
    case kLaptop: return fw::EqualsIgnoringCase(key, "6500K");
    case kCRT: return fw::EqualsIgnoringCase(key, "5800K");
    case kProjector: return fw::EqualsIgnoringCase(key, Vask3_10_Strings::IDS_Native());
    default: return false;
  }
}

bool IsLuminanceRecommended(const std::string& s) {
  const std::string key = RowKey(s);
  switch (Kind()) {
    case kLCD: return fw::EqualsIgnoringCase(key, "120");
    case kCRT: return fw::EqualsIgnoringCase(key, "90");
    case kProjector:
    case kLaptop: return fw::EqualsIgnoringCase(key, Vask3_10_Strings::IDS_Native());
    default: return false;
  }
}

void GammaPopup_Setup(fw::PopupMenu& menu) {
  menu.RemoveAllRows();
  for (double v : kGammas) {
    std::string text = GammaText(fw::Format(v, "0.0"));
    // Comparing doubles for equality works here because the array and the constants are written
    // with the same literals.
    if (v == kRecommendedGamma) text += RecommendedMark();
    if (v == kVideoGamma) text += VideoMark();
    menu.AddRow(text);
  }
  menu.AddRow("-");
  menu.AddRow(Vask3_10_Strings::IDS_CustomGammaTitle());
}

void GammaPopup_SetToCurrentTarget(fw::PopupMenu& menu) {
  const plugins::Lumtra& gamma = Current();
  // The number also tells the kind of target: 0 is no adjustment, -1 is curves from a file, and
  // anything else is a plain gamma.
  const double g = gamma.GetTargetGamma();
  std::string wanted, path;
  if (g == 0) {
    wanted = Vask3_10_Strings::IDS_Native();
  } else if (g == -1) {
    gamma.GetCurveName(wanted);
    RemoveSuffix(wanted);
    gamma.GetCurvePath(path);
  } else {
    std::string number = fw::Format(g, "#0.00");
    // Two decimals less one final zero: 2.2 gives "2.20" and then "2.2", the form of the preset
    // rows, while 2.25 stays as it is and gets a row of its own.
    if (!number.empty() && number.back() == '0') number.pop_back();
    wanted = GammaText(number);
  }
  // A curve row needs its file's path, since GammaPopup_Hit opens the file from the tag when the
  // row is chosen again.
  const std::string tag = g == -1 ? path : wanted;
  // For the 2.4 row the chosen text still holds the video mark, so the shortcut in Synchronise
  // misses and GammaRowKey finds the row.
  Synchronise(menu, wanted, SelectedNumber(menu), gammaFirstAddition, GammaRowKey, &tag);
}

void GammaPopup_Hit(fw::PopupMenu& menu, int64_t index, const std::string& text) {
  const plugins::Lumtra& gamma = Current();
  // -1 stands for "open the row's file" until a branch below finds a number, so a curve row, whose
  // text is just a name, ends up in OpenGammaCurveRow.
  double g = -1;
  bool apply = true;
  if (IsDoNotAdjust(GammaRowKey(text))) {
    g = 0;
  } else if (IsCustom(text)) {
    const double current = gamma.GetTargetGamma();
    double value = current;
    const int64_t answer = AskGamma(value);
    if (answer == 1 && value >= kLowestGamma && value <= kHighestGamma) g = value;
    else if (answer == 1) apply = false;  // a value the dialog must have refused
    else if (current == -1) apply = false;  // cancelled while a curve file is in force
    else g = current;
  } else {
    const std::string word = GammaWord();
    // The test for an empty word is needed because every text begins with an empty one.
    if (!word.empty() && fw::BeginsWithIgnoringCase(text, word)) {
      double value = 0;
      // The format skips the first word and reads the number after it, so "Gamma 2.2 -
      // Recommended" gives 2.2. When nothing can be read, g stays -1.
      if (Utils::SScanfDouble_(text, "%*s %f", value) == 1) g = value;
    }
  }
  if (apply && g == -1) {
    // The curves come from the row's file; opening it sets the target gamma,
    // the curves and the untitled name, and a file that cannot be read
    // changes nothing.
    OpenGammaCurveRow(TagPath(menu, index));
  } else if (apply) {
    gamma.SetTargetGammaExt(g);
    RenameUntitled(true);
    ::MainApp().RefreshToolWindows();
  } else {
    // Nothing applied (the dialog cancelled while a curve file is in
    // force): the open windows are brought up to date all the same.
    ::MainApp().RefreshToolWindows();
  }
  GammaPopup_SetToCurrentTarget(menu);
}

void WhitePointPopup_Setup(fw::PopupMenu& menu) {
  FillValues(menu, std::begin(kWhites), std::end(kWhites), IsWhitePointRecommended);
}

void WhitePointPopup_SetToCurrentTarget(fw::PopupMenu& menu) {
  const plugins::Lumtra& gamma = Current();
  // The sign tells the kind of white: -1 is no adjustment, -65 is shown as "D65", 6500 as "6500K",
  // and 0 means a white known only by its XYZ, shown by its normalized x and y.
  const int64_t k = gamma.GetTargetKelvin();
  std::string wanted;
  if (k == -1) {
    wanted = Vask3_10_Strings::IDS_UncorrectedColor();
  } else if (k < -1) {
    wanted = "D" + fw::Format(static_cast<double>(-k), "00");
  } else if (k > 0) {
    wanted = fw::Format(static_cast<double>(k), "####0") + "K";
  } else {
    plugins::XYZColor target{};
    gamma.GetTargetWhitePoint(target);
    XYZColor white{target.X, target.Y, target.Z};
    ColorSpaces::XYZNormalize(white);
    wanted = "x " + fw::Format(white.X, "0.000") + " y " + fw::Format(white.Y, "0.000");
  }
  // The chosen text is passed with its mark, so on "6500K - Recommended" the shortcut misses and
  // the loop selects the same row again.
  Synchronise(menu, wanted, menu.ListIndex() >= 0 ? menu.Text() : "", whitePointFirstAddition, RowKey, nullptr);
}

void WhitePointPopup_Hit(fw::PopupMenu& menu, const std::string& text) {
  const plugins::Lumtra& gamma = Current();
  bool applied = true;
  if (IsDoNotAdjust(RowKey(text))) {
    gamma.SetTargetWhitePoint(int64_t{-1});
  } else if (IsCustom(text)) {
    applied = AskWhitePoint() == 1;
  } else if (!text.empty() && text[0] == 'D') {
    if (const auto n = Leading<int64_t>(text, 1); n && *n > 0) {
      XYZColor white{};
      ColorSpaces::DValueToXYZ(*n, white);
      gamma.SetTargetWhitePoint(plugins::XYZColor{white.X, white.Y, white.Z});
      // Must come after the XYZ white. For "D65" this passes -65, and
      // WhitePointPopup_SetToCurrentTarget shows a D row only for a value below -1; in the other
      // order the plain XYZ white would be the last one set.
      gamma.SetTargetWhitePoint(-*n);
    } else {
      applied = false;
    }
  } else if (!text.empty() && text[0] == 'x') {
    double x = 0, y = 0;
    // The third value follows from the three adding up to 1: x 0.313 and y 0.329 give 0.358. Both
    // numbers have to be read, or nothing is set.
    if (Utils::SScanfDouble2_(text, "x %f y %f", x, y) == 2) gamma.SetTargetWhitePoint(plugins::XYZColor{x, y, 1 - x - y});
    else applied = false;
  } else if (const auto kelvin = Leading<int64_t>(text); kelvin && *kelvin > 0) {
    gamma.SetTargetWhitePoint(*kelvin);
  } else {
    applied = false;
  }
  if (applied) {
    RenameUntitled(false);
    ::MainApp().RefreshToolWindows();
  }
  WhitePointPopup_SetToCurrentTarget(menu);
}

void LuminancePopup_Setup(fw::PopupMenu& menu) {
  FillValues(menu, std::begin(kLuminances), std::end(kLuminances), IsLuminanceRecommended);
}

void LuminancePopup_SetToCurrentTarget(fw::PopupMenu& menu) {
  const plugins::Lumtra& gamma = Current();
  const double luminance = Utils::CurLumUnits(gamma.GetTargetWhiteLuminance());
  // A number is shown only in mode 1 and with a luminance other than -1. Mode 0, set by the
  // do-not-adjust row, hides a luminance the object may still hold.
  const bool measured = gamma.Get(plugins::LumtraProperty::mLuminanceMode) == 1;
  const std::string wanted = measured && luminance != -1 ? fw::Format(luminance, "##0")
                                                         : Vask3_10_Strings::IDS_UncorrectedColor();
  Synchronise(menu, wanted, SelectedNumber(menu), luminanceFirstAddition, RowKey, nullptr);
}

void LuminancePopup_Hit(fw::PopupMenu& menu, const std::string& text) {
  const plugins::Lumtra& gamma = Current();
  std::optional<double> value;
  bool applied = true;
  if (IsDoNotAdjust(RowKey(text))) {
    // Only the mode changes; value stays empty, so the block that writes the luminances is
    // skipped.
    gamma.Set(plugins::LumtraProperty::mLuminanceMode, 0);
  } else if (IsCustom(text)) {
    double entered = gamma.GetTargetWhiteLuminance();
    // The range is tested for what is allowed, so a NaN fails it and is refused like any value
    // outside.
    if (AskLuminance(entered) == 1 && entered >= kLowestLuminance && entered <= kHighestLuminance) value = entered;
    applied = value.has_value();
  } else {
    // "120 - Recommended" gives 120. A row without a leading number, such as the separator, gives
    // nothing and leaves the calibration object as it is.
    value = Leading<double>(text);
    applied = value.has_value();
  }
  if (value) {
    gamma.SetUserWhiteLuminance(*value);
    // The black and the two target-file luminances are set to -1, the value
    // LuminancePopup_SetToCurrentTarget treats as no luminance for the white. Mode 1 is then what
    // makes the new number show.
    gamma.SetUserBlackLuminance(-1);
    gamma.SetTargetFileWhiteLuminance(-1);
    gamma.SetTargetFileBlackLuminance(-1);
    gamma.Set(plugins::LumtraProperty::mLuminanceMode, 1);
  }
  // Tests the flag and not value, because the do-not-adjust row has no value and yet changes the
  // target.
  if (applied) {
    RenameUntitled(false);
    ::MainApp().RefreshInformation();
  }
  LuminancePopup_SetToCurrentTarget(menu);
}

}  // namespace Popups
