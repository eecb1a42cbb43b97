// The tone-curve and target pop-ups of the settings panel: their lists, the
// re-selection from the display object, the choices, the custom gamma sheet,
// the tuning question before a change, and Save As.
//
// Curve and target files come from folders the user fills, so they are
// untrusted: they are listed and read through the routines the classic
// pop-ups use too (wizardtargets/TargetFiles.h), and a failed read changes
// nothing.
#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <stdexcept>

#include "colour/integer.h"
#include "curves/CurvesNew.h"
#include "customsettings/modalOtherGammaCurve.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "panel_entries.h"
#include "prefs/FileTypes.h"
#include "prefs/Utils.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardtargets/Popups.h"
#include "wizardtargets/TargetFiles.h"

namespace {

using TavrelUI::OmbrixPopupMenu;
using TavrelUI::OmbrixPopupMenuItem;
using Item = OmbrixPopupMenu::Item;
using settings_panel::Entry;
using settings_panel::IsNumber;
using settings_panel::Lock;

constexpr double kBasicGammas[] = {1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6};
constexpr double kRecommendedGamma = 2.2, kVideoGamma = 2.4;
// The custom sheet's proposal while the display object holds a curve file.
constexpr double kDefaultProposal = 2.2;
// The target gamma of a display object that holds a curve file.
constexpr int64_t kCurveTenths = -10;
// The error window's placement.
constexpr int64_t kErrorPlacement = 6;

const char* const kOtherTag = "Other";
const char* const kSelectCurveTag = "Non-Gamma";
// The new-curve window's outcome after a curve file was written.
constexpr int64_t kCurveWritten = 1;
const char* const kCustomTag = "Custom";

bool IsText(const fw::Variant& v, const char* text) {
  return v.GetType() == fw::Variant::Type::Text && v.StringValue() == text;
}
bool IsDictionary(const fw::Variant& v) { return v.GetType() == fw::Variant::Type::Dictionary; }

// A gamma in tenths, rounded to the nearest; values beyond the integer range
// stop at its ends (the caller has ruled out NaN).
int64_t Tenths(double gamma) { return colour::TruncToInt64(std::round(gamma * 10)); }

std::string PathOf(const Item& item) {
  if (!item || !IsDictionary(item->Tag())) return "";
  return item->Tag().DictionaryValue().Lookup("path", fw::Variant("")).StringValue();
}

fw::Variant FileTag(const std::string& path, bool withOther) {
  fw::Dictionary tag;
  tag.SetValue("path", fw::Variant(path));
  if (withOther) tag.SetValue("other", fw::Variant(false));
  return fw::Variant(tag);
}

// The extension of a file name: after its last ".", in lower case; empty
// when the name has no "." or ends with it.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return "";
  return fw::Lowercase(name.substr(dot + 1));
}

// The regular files of a folder whose names the test accepts, appended as
// (shown name, path) to the two lists.
template <class Accept>
void CollectFiles(const fw::FolderItem& folder, std::vector<std::string>& names, std::vector<std::string>& paths,
                  Accept accept) {
  for (const fw::FolderItem& item : TargetFiles::RegularFiles(folder)) {
    std::string shown;
    if (!accept(item.Name(), shown) || shown.empty()) continue;
    names.push_back(shown);
    paths.push_back(item.Path());
  }
}

// Sorts the two parallel lists by name, ignoring case; names equal but for
// case in byte order; equal names keep their folders' order.
void SortTogether(std::vector<std::string>& names, std::vector<std::string>& paths) {
  std::vector<size_t> order(names.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::vector<std::string> folded(names.size());
  for (size_t i = 0; i < names.size(); ++i) folded[i] = fw::Lowercase(names[i]);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (folded[a] != folded[b]) return folded[a] < folded[b];
    return names[a] < names[b];
  });
  std::vector<std::string> n, p;
  for (size_t i : order) {
    n.push_back(names[i]);
    p.push_back(paths[i]);
  }
  names = std::move(n);
  paths = std::move(p);
}

void RefreshToolWindows() {
  using C = calibrationSettingsChooser;
  if (Globals::gInfo && C::refreshInformation) C::refreshInformation();
  if (Globals::gCurves && C::refreshCurves) C::refreshCurves();
  if (Globals::gCurvesEdit && C::refreshCurvesEdit) C::refreshCurvesEdit();
}

void ShowReadError(int64_t code, const char* where) {
  Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetRead(), code, where, "", false, kErrorPlacement);
}

}  // namespace

// --- folders ----------------------------------------------------------------------------------

std::vector<fw::FolderItem> calibrationSettingsChooser::CurveFolders() { return TargetFiles::Folders("Curves"); }
std::vector<fw::FolderItem> calibrationSettingsChooser::TargetFolders() { return TargetFiles::Folders("Targets"); }

// --- the tone-curve list ----------------------------------------------------------------------

void calibrationSettingsChooser::gammaPopupInit() {
  gammaHasCustom = false;
  whitePointHasCustom = false;
  Lock lock(*menuGammaCurve);
  menuGammaCurve->RemoveAll();
  gammaPopupAddBasic();
  menuGammaCurve->AddSeparator();
  menuGammaCurve->AddItem(Entry(TavrelUI::Strings::Common::OtherText(), fw::Variant(kOtherTag)));
  menuGammaCurve->AddSeparator();
  gammaPopupAddCurveFiles();
  menuGammaCurve->AddSeparator();
  menuGammaCurve->AddItem(
      Entry(TavrelUI::Strings::CalibrationSettings::Basic::SelectCurveText(), fw::Variant(kSelectCurveTag)));
  gammaPopupSetSelectionFromGamma();
}

void calibrationSettingsChooser::gammaPopupAddBasic() {
  for (double value : kBasicGammas) {
    std::string text = Vask3_10_Strings::IDS_GammaItem();
    fw::ReplaceAll(text, "#1", fw::FormatLocal(value, "0.0"));
    if (value == kRecommendedGamma) text += settings_panel::RecommendedMark();
    if (value == kVideoGamma) text += " (Rec709/2020/BT.1886)";
    menuGammaCurve->AddItem(Entry(text, fw::Variant(value)));
  }
}

void calibrationSettingsChooser::loadCurveFiles(const fw::FolderItem& folder, std::vector<std::string>& names,
                                                std::vector<std::string>& paths) {
  CollectFiles(folder, names, paths, [](const std::string& name, std::string& shown) {
    if (Extension(name) != "crv" && !FileTypeCurve::CurveFile().Accepts(name)) return false;
    shown = name;
    return true;
  });
}

void calibrationSettingsChooser::gammaPopupAddCurveFiles() {
  std::vector<std::string> names, paths;
  for (const fw::FolderItem& folder : CurveFolders()) loadCurveFiles(folder, names, paths);
  SortTogether(names, paths);
  for (size_t i = 0; i < names.size(); ++i) menuGammaCurve->AddItem(Entry(names[i], FileTag(paths[i], true)));
}

void calibrationSettingsChooser::gammaPopupSetCustomItemParams(double value, OmbrixPopupMenuItem& item) const {
  if (value > -1) {
    item.SetText("Gamma " + fw::FormatLocal(value, "#0.0"));
    item.SetTag(fw::Variant(value));
  } else if (value == -1) {
    std::string path;
    Globals::gGamma.GetCurvePath(path);
    item.SetTag(FileTag(path, true));
    std::string name = path.empty() ? "" : fw::FolderItem(path).Name();
    if (name.empty()) name = path;
    // The name without the curve or target file's extension, as the target
    // list names the file the curves came from ("Proof" of Proof.icc):
    // other dots belong to the name ("Soft 2.2").
    item.SetText(Popups::ProfileRowText(name));
  }
}

void calibrationSettingsChooser::PlaceCustomGamma(const Item& item) {
  int other = -1;
  for (int i = 0; i <= menuGammaCurve->LastItemIndex() && other < 0; ++i)
    if (IsText(menuGammaCurve->ItemAt(i)->Tag(), kOtherTag)) other = i;
  // A list without Other (not one of ours) takes the entry at its end.
  if (other < 0) other = menuGammaCurve->LastItemIndex() + 2;
  int at = other - 1;
  if (!gammaHasCustom) {
    menuGammaCurve->AddSeparatorAt(other - 1);
    gammaHasCustom = true;
    at = other;
  }
  menuGammaCurve->AddItemAt(at, item);
}

void calibrationSettingsChooser::ShowCurveLabel(bool curve) {
  namespace B = TavrelUI::Strings::CalibrationSettings::Basic;
  const std::string text = curve ? B::CurveLabel() : B::GammaLabel();
  if (labelGammaCurve->Text() != text) labelGammaCurve->SetText(text);
}

// --- the tone curve shown and chosen ----------------------------------------------------------

void calibrationSettingsChooser::gammaPopupSetSelectionFromGamma() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  std::string curveName, curvePath;
  gamma.GetCurveName(curveName);
  Popups::RemoveSuffix(curveName);
  gamma.GetCurvePath(curvePath);
  const double target = gamma.GetTargetGamma();

  // Selecting here never runs the pop-up's handler.
  Lock lock(*menuGammaCurve);
  ShowCurveLabel(false);
  const Item selected = menuGammaCurve->SelectedItem();
  Item match, custom;
  bool curve = false;

  const int64_t tenths = std::isnan(target) ? kCurveTenths - 1 : Tenths(target);
  if (tenths == kCurveTenths) {
    // A curve file: among the file entries, its path first, then its name.
    if (curveName.empty() && curvePath.empty()) {
      menuGammaCurve->SetSelectedItem(nullptr);
      return;
    }
    auto named = [&](const Item& item) {
      std::string text = item->Text();
      Popups::RemoveSuffix(text);
      return !curveName.empty() && fw::EqualsIgnoringCase(text, curveName);
    };
    Item byPath, byName;
    for (int i = 0; i <= menuGammaCurve->LastItemIndex(); ++i) {
      const Item item = menuGammaCurve->ItemAt(i);
      if (!IsDictionary(item->Tag())) continue;
      if (!byPath && !curvePath.empty() && PathOf(item) == curvePath) byPath = item;
      if (!byName && named(item)) byName = item;
    }
    const bool selectedIsFile = selected && IsDictionary(selected->Tag());
    if (selectedIsFile && !curvePath.empty() && PathOf(selected) == curvePath) {
      match = selected;
    } else if (byPath) {
      match = byPath;
    } else if (selectedIsFile && named(selected)) {
      match = selected;
    } else {
      match = byName;
    }
    if (!match) {
      custom = std::make_shared<OmbrixPopupMenuItem>();
      gammaPopupSetCustomItemParams(-1, *custom);
    }
    curve = true;
  } else if (tenths > kCurveTenths) {
    // A gamma (0: the native tone curve): among the number entries only.
    auto same = [&](const Item& item) {
      return item && IsNumber(item->Tag()) && Tenths(item->Tag().DoubleValue()) == tenths;
    };
    if (same(selected)) {
      match = selected;
    } else {
      for (int i = 0; i <= menuGammaCurve->LastItemIndex() && !match; ++i)
        if (same(menuGammaCurve->ItemAt(i))) match = menuGammaCurve->ItemAt(i);
    }
    if (!match) {
      custom = std::make_shared<OmbrixPopupMenuItem>();
      gammaPopupSetCustomItemParams(static_cast<double>(tenths) / 10, *custom);
    }
  } else {
    // No tone curve the pop-up can show.
    menuGammaCurve->SetSelectedItem(nullptr);
    return;
  }

  if (match) {
    if (match != selected) menuGammaCurve->SetSelectedItem(match);
    gammaEntry_ = match;
  } else {
    PlaceCustomGamma(custom);
    menuGammaCurve->SetSelectedItem(custom);
    if (!menuTarget->LockUpdate()) updateTargetSelection();
  }
  ShowCurveLabel(curve);
}

void calibrationSettingsChooser::gammaPopupSetSelectionIntoGamma() {
  const Item item = menuGammaCurve->SelectedItem();
  if (!item) return;
  ShowCurveLabel(false);
  const fw::Variant& tag = item->Tag();
  if (IsNumber(tag)) {
    gGammaObjectSet(tag.DoubleValue());
    gammaEntry_ = item;
    if (!menuTarget->LockUpdate()) updateTargetSelection();
  } else if (IsText(tag, kOtherTag)) {
    const double current = Globals::gGamma.GetTargetGamma();
    auto content = std::make_unique<modalOtherGammaCurve>(current == -1 ? kDefaultProposal : current);
    modalOtherGammaCurve* sheetContent = content.get();
    sheetContent->onOnAction = [this, sheetContent](const fw::JSONItem& result) {
      onGammaAction(*sheetContent, result);
    };
    modalGamma =
        TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(content)), TrueWindow());
    if (modalGamma) sheetContent->SetFocus();
  } else if (IsText(tag, kSelectCurveTag)) {
    auto window = fw::NewWindow<CurvesNew>();
    window->ShowModal();
    // The pop-up shows what is in force again, not "Select Curve".
    Lock target(*menuTarget);
    if (window->mMsg == kCurveWritten) {
      // The new curve is a file of the user's curve folder now: it is listed
      // and named as the folder's files are, as at the next start. The
      // white-point pop-up is not rebuilt here and keeps its custom block.
      const bool whitePointCustom = whitePointHasCustom;
      gammaPopupInit();
      whitePointHasCustom = whitePointCustom;
    } else {
      gammaPopupSetSelectionFromGamma();
    }
  } else if (IsDictionary(tag)) {
    const int64_t status =
        TargetFiles::ReadInto(PathOf(item), [](const plugins::VaridexTarget& t) { return Globals::gGamma.OpenCurveFile(t); });
    if (status != 0) {
      ShowReadError(status, "App-OpenCurveFile");
      // Nothing was read: the pop-up shows the tone curve in force again.
      Lock target(*menuTarget);
      gammaPopupSetSelectionFromGamma();
      return;
    }
    RefreshToolWindows();
    ShowCurveLabel(true);
    gammaEntry_ = item;
    if (!menuTarget->LockUpdate()) updateTargetSelection();
  } else {
    throw std::runtime_error("Invalid Gamma or Curve Value");
  }
}

void calibrationSettingsChooser::onGammaAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result) {
  // A failure while the answer is taken over is shown; the sheet closes
  // whatever happens.
  try {
    if (!result.Lookup("action", fw::Variant(false)).BooleanValue()) {
      if (gammaEntry_ && menuGammaCurve->IndexOf(gammaEntry_) >= 0) {
        Lock lock(*menuGammaCurve);
        menuGammaCurve->SetSelectedItem(gammaEntry_);
        ShowCurveLabel(IsDictionary(gammaEntry_->Tag()));
      }
    } else if (const double value = result.Lookup("value", fw::Variant(kDefaultProposal)).DoubleValue();
               std::isfinite(value)) {
      Item listed;
      for (int i = 0; i <= menuGammaCurve->LastItemIndex() && !listed; ++i) {
        const Item item = menuGammaCurve->ItemAt(i);
        if (IsNumber(item->Tag()) && Tenths(item->Tag().DoubleValue()) == Tenths(value)) listed = item;
      }
      if (listed) {
        // Applied through the pop-up's handler, as a pick of that entry.
        menuGammaCurve->SetSelectedItem(listed);
      } else {
        auto custom = Entry("Gamma " + fw::FormatLocal(value, "0.0"), fw::Variant(value));
        PlaceCustomGamma(custom);
        menuGammaCurve->SetSelectedItem(custom);
        gGammaObjectSet(value);
      }
    }
  } catch (const std::exception& e) {
    Utils::DisplayStrError(e.what(), 0, "", "", false);
  }
  content.onOnAction = nullptr;
  if (modalGamma) modalGamma->Close();
  modalGamma = nullptr;
  RaiseChanged();
}

void calibrationSettingsChooser::menuGammaCurve_SelectionChanged() {
  // A failure of the choice is shown and leaves the display object as it
  // was; nothing leaves the handler.
  try {
    const Item item = menuGammaCurve->SelectedItem();
    if (!item) {
      if (menuGammaCurve->LastItemIndex() >= 0) menuGammaCurve->SetSelectedItem(menuGammaCurve->ItemAt(0));
      return;
    }
    if (item->Tag().IsNull()) return;
    bool hadTuning = false;
    if (!TavrelTuneCheck(hadTuning)) {
      // Nothing changed, so the target pop-up keeps its entry too.
      Lock target(*menuTarget);
      gammaPopupSetSelectionFromGamma();
      return;
    }
    if (hadTuning) plugins::LoadLUTFromProfile(Globals::gGamma);
    gammaPopupSetSelectionIntoGamma();
  } catch (const std::exception& e) {
    Utils::DisplayStrError(e.what(), 0, "", "", false);
  }
}

// --- the target list --------------------------------------------------------------------------

void calibrationSettingsChooser::loadTargetFiles(const fw::FolderItem& folder, std::vector<std::string>& names,
                                                 std::vector<std::string>& paths) {
  CollectFiles(folder, names, paths, [](const std::string& name, std::string& shown) {
    const std::string extension = Extension(name);
    const bool target = extension == "tgt" || extension == "icc" || extension == "icm" ||
                        FileTypeTarget::TargetFile().Accepts(name) || FileTypeTarget::ICCProfile().Accepts(name) ||
                        FileTypeTarget::ICMProfile().Accepts(name);
    if (!target || extension.empty()) return false;
    shown = name.substr(0, name.size() - extension.size() - 1);
    return true;
  });
}

void calibrationSettingsChooser::SelectTarget(const Item& item) {
  Lock lock(*menuTarget);
  menuTarget->SetSelectedItem(item);
  targetShown_ = item;
}

Item calibrationSettingsChooser::ShownTarget() const {
  return menuTarget->IndexOf(targetShown_) >= 0 ? targetShown_ : menuTarget->ItemAt(0);
}

void calibrationSettingsChooser::targetInit() {
  Lock lock(*menuTarget);
  menuTarget->RemoveAll();
  const Item custom = Entry(TavrelUI::Strings::CalibrationSettings::Advanced::CustomText(), fw::Variant(kCustomTag));
  menuTarget->AddItem(custom);
  std::vector<std::string> names, paths;
  for (const fw::FolderItem& folder : TargetFolders()) loadTargetFiles(folder, names, paths);
  SortTogether(names, paths);
  // The target's name keeps a file's extension but ".tgt" (a target saved
  // as Proof.icc is named "Proof.icc"), while the entries show the names
  // without it: either form names the entry.
  const std::string current = Globals::gGamma.GetTargetName();
  Item named;
  for (size_t i = 0; i < names.size(); ++i) {
    const Item entry = Entry(names[i], FileTag(paths[i], false));
    menuTarget->AddItem(entry);
    if (!current.empty() && (fw::EqualsIgnoringCase(names[i], current) ||
                             fw::EqualsIgnoringCase(fw::FolderItem(paths[i]).Name(), current)))
      named = entry;
  }
  SelectTarget(named ? named : custom);
}

void calibrationSettingsChooser::targetSelectionSet() {
  const Item item = menuTarget->SelectedItem();
  if (!item) return;
  const fw::Variant& tag = item->Tag();
  if (IsText(tag, kCustomTag)) {
    // Back to the file last loaded while the list holds it; otherwise
    // Custom stays. Nothing is read.
    Item loaded;
    for (int i = 1; i <= menuTarget->LastItemIndex() && !loaded && !targetPath_.empty(); ++i)
      if (PathOf(menuTarget->ItemAt(i)) == targetPath_) loaded = menuTarget->ItemAt(i);
    SelectTarget(loaded ? loaded : item);
    return;
  }
  if (!IsDictionary(tag)) {
    SelectTarget(ShownTarget());
    return;
  }
  const std::string path = PathOf(item);
  const int64_t status =
      TargetFiles::ReadInto(path, [](const plugins::VaridexTarget& t) { return Globals::gGamma.OpenTargetFile(t); });
  if (status != 0) {
    ShowReadError(status, "App-OpenTargetFile");
    // Nothing was read: the pop-up names what is in force again.
    SelectTarget(ShownTarget());
    return;
  }
  RefreshToolWindows();
  {
    Lock lock(*menuGammaCurve);
    gammaPopupSetSelectionFromGamma();
  }
  {
    Lock lock(*menuWhitePoint);
    whitePointPopupSetSelectionFromGamma();
  }
  {
    Lock lock(*menuBrightness);
    brightnessPopupSetSelectionFromGamma();
  }
  targetPath_ = path;
  SelectTarget(item);
}

void calibrationSettingsChooser::menuTarget_SelectionChanged() {
  try {
    bool hadTuning = false;
    if (!TavrelTuneCheck(hadTuning)) {
      // Nothing is applied: the pop-up goes back to what it showed.
      SelectTarget(ShownTarget());
      return;
    }
    if (hadTuning) plugins::LoadLUTFromProfile(Globals::gGamma);
    Lock lock(*menuTarget);
    targetSelectionSet();
  } catch (const std::exception& e) {
    Utils::DisplayStrError(e.what(), 0, "", "", false);
  }
}

void calibrationSettingsChooser::buttonSave_Pressed() {
  try {
    if (HasRunningShell()) RunningShell().SaveTarget();
  } catch (const std::exception& e) {
    Utils::DisplayStrError(e.what(), 0, "", "", false);
  }
  // Also after Cancel or a failure: the list shows what the folders hold.
  try {
    targetInit();
  } catch (const std::exception& e) {
    Utils::DisplayStrError(e.what(), 0, "", "", false);
  }
}
