/*
 * Works out the application's names, its report and bundle folders, the report font and the
 * backlight codes, and shows alerts and text prompts modally. Names come from the bundle name with
 * the letters PXR taken out, and the results folder is built from the name so made. The font is
 * chosen at first use and kept in one shared state. The two calibration switches act on gGamma and
 * note the result in gCalibrationOff. Keys, button pushes and errors are handed straight on to
 * Globals and Utils.
 */
#include "analysis/globals.h"

#include <cctype>
#include <mutex>

#include "analysis_texts/pxr_globals.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/TextPromptWindowModal.h"
#include "fw/fontmetrics.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/ErrorDisplay.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"

namespace globals {

namespace {

// Removes the first "PXR" in any case; nothing is put in its place.
std::string WithoutFirstPXR(std::string name) {
  // The sum is on the left because size() is unsigned: size() - 3 would wrap round for names
  // shorter than three characters.
  for (size_t at = 0; at + 3 <= name.size(); ++at) {
    if (std::toupper(static_cast<unsigned char>(name[at])) == 'P' &&
        std::toupper(static_cast<unsigned char>(name[at + 1])) == 'X' &&
        std::toupper(static_cast<unsigned char>(name[at + 2])) == 'R') {
      name.erase(at, 3);
      break;
    }
  }
  return name;
}

struct FontState {
  std::string name;
  std::function<std::optional<std::string>()> systemFontFile;
};

FontState& Font() {
  static FontState state;
  return state;
}

std::optional<std::string> SystemFontFile() {
  // A lookup set by the test reset wins even when it answers nullopt; only an empty function leads
  // on to the framework.
  if (Font().systemFontFile) return Font().systemFontFile();
  fw::Font system;
  system.name = "System";
  system.size = 0;
  return fw::FontFile(system);
}

}  // namespace

std::string MainApplicationName(std::string_view bundleName) {
  std::string name = WithoutFirstPXR(Utils::DeriveApplicationName(bundleName, false));
  // Only a final plain space starts the trimming, which then takes white space of every kind:
  // "Tavrel X2\t " loses its tab too, while "Tavrel X2 \t" stays whole.
  if (!name.empty() && name.back() == ' ')
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name;
}

std::string GetApplicationName() { return MainApplicationName(Utils::kApplicationIdentity.displayName); }

std::string GetApplicationNameForPXRPrefsFolder() { return GetApplicationName(); }

std::string GetApplicationNameForTitle() { return GetApplicationName(); }

fw::FolderItem GetFolderItemForPXRReports(const std::string& company, const std::string& application) {
  const fw::FolderItem folder =
      PreferencesUtils::GetFolderItemForPreferencesFolder(company, WithoutFirstPXR(application)).Child("PXR");
  if (!folder.Exists()) folder.CreateFolder();
  return folder;
}

std::optional<fw::FolderItem> ResultsDialogFolder() {
  // Checked again because GetFolderItemForPXRReports returns its item without looking at what
  // CreateFolder answered, and a plain file of that name also counts as existing.
  const auto usable = [](const fw::FolderItem& folder) { return folder.IsFolder() && folder.IsWriteable(); };
  try {
    const fw::FolderItem results = GetFolderItemForPXRReports("Morvaleen", GetApplicationNameForPXRPrefsFolder());
    if (usable(results)) return results;
  } catch (const std::exception&) {
    // No results folder: one of the user's own.
  }
  for (const fw::SpecialFolder which : {fw::SpecialFolder::Documents, fw::SpecialFolder::Home}) {
    const fw::FolderItem folder = fw::GetSpecialFolder(which);
    if (usable(folder)) return folder;
  }
  return std::nullopt;
}

std::string kLanguage() { return pxr::globals::kLanguage(); }

// The order of the steps decides: the system font's file name first, LANG_FONT when there is no
// such file, then the languages that replace even a system font that was found. For JPN the name
// is set and at once overwritten with LANG_FONT64.
std::string DefaultLangFont() {
  FontState& state = Font();
  if (!state.name.empty()) return state.name;
  const std::optional<std::string> file = SystemFontFile();
  if (file && !file->empty() && fw::FolderItem(*file).Exists()) state.name = fw::FolderItem(*file).Name();
  if (state.name.empty()) state.name = pxr::globals::LANG_FONT();
  const std::string language = kLanguage();
  if (language == "KOR") state.name = pxr::globals::LANG_FONT();
  if (language == "JPN" || language == "CHS" || language == "CHT") state.name = pxr::globals::LANG_FONT64();
  return state.name;
}

// The kept name has to go as well, or the new lookup would never be asked.
void ResetDefaultLangFontForTesting(std::function<std::optional<std::string>()> systemFontFile) {
  Font().name.clear();
  Font().systemFontFile = std::move(systemFontFile);
}

void DisplayError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                  const std::string& place, bool fatal, int64_t infoId) {
  Utils::DisplayErrorOfApplication(message, errorCode, sourceFile, place, fatal, infoId);
}

bool ProcessKeyDown(fw::Window& window, const std::string& key) { return Globals::ProcessKeyDown(window, key); }

bool PushNormalButton(fw::Window& window, int64_t which) { return Globals::PushNormalButton(window, which); }

bool DoAlert(const std::string& message, bool withBox, bool showCancel) {
  const fw::Picture icon = HasRunningApp() ? RunningApp().GetTavrelIcon() : fw::Picture();
  std::shared_ptr<AlertDialog> alert =
      withBox ? fw::NewWindow<AlertDialog>(message, gGamma, false, showCancel, icon, false, 0, 0)
              : fw::NewWindow<AlertDialog>(message, showCancel, icon, false, 0, 0);
  alert->ShowModal();
  // The shared pointer keeps the object alive, so the answer can still be read when a button has
  // already closed the window.
  const bool cancelled = alert->DidCancel();
  if (!alert->IsClosed()) alert->Close();
  return cancelled;
}

bool DoTextPrompt(const std::string& title, const std::string& prompt, const std::string& mask, std::string& text,
                  bool) {
  constexpr int64_t kMaxLength = 20;
  std::shared_ptr<TextPromptWindowModal> window =
      fw::NewWindow<TextPromptWindowModal>(title, prompt, mask, text, fw::Picture(), kMaxLength);
  window->ShowModal();
  const bool cancelled = window->DidCancel();
  // Cancelling empties the caller's text, so the old entry does not survive the call.
  text = cancelled ? std::string() : window->Reply();
  if (!window->IsClosed()) window->Close();
  return cancelled;
}

namespace {

// One table both ways: 0 and 2 swap, 1 and 3 to 6 stay, anything else is 0.
int64_t SwapBacklight(int64_t value) {
  switch (value) {
    case 0: return 2;
    case 2: return 0;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6: return value;
    default: return 0;
  }
}

}  // namespace

int64_t IndexBacklightPopupToFirmware(int64_t row) { return SwapBacklight(row); }

void CalibrationOff() {
  // A test asked to stop (cancelled, or the program quitting, which has put
  // the calibrated curves back) never switches them off again.
  if (gGamma.IsNil() || stopThread) return;
  gGamma.GammaOff();
  gGamma.SetLinear();
  gCalibrationOff = true;
}

// Does not look at stopThread, so the curves can come back after a stop.
void CalibrationOn() {
  if (gGamma.IsNil()) return;
  gGamma.GammaOn();
  plugins::LoadLUTFromProfile(gGamma);
  gCalibrationOff = false;
}

int64_t IndexFirmwareToBacklightPopup(int64_t code) { return SwapBacklight(code); }

namespace {
// "Support/<application>" of the installed data.
fw::FolderItem BundleFolder() {
  // Keeps the PXR that the preferences folder drops: "Support/Tavrel X2 PXR" here.
  return fw::GetSpecialFolder(fw::SpecialFolder::Resources).Child("Support").Child(Utils::GetApplicationName(false));
}
}  // namespace

std::optional<fw::FolderItem> resourcesFolder() {
  // Only a hit is remembered, so a folder made later is still found; a hit is checked again at
  // each call.
  static std::optional<fw::FolderItem> found;
  if (found && found->Exists()) return found;
  const fw::FolderItem folder = BundleFolder().Child("Resources");
  if (folder.Exists()) found = folder;
  return found && found->Exists() ? found : std::nullopt;
}

std::optional<fw::FolderItem> dataFolder() {
  const fw::FolderItem folder = BundleFolder().Child("Data").Child("PXR");
  if (!folder.IsFolder()) return std::nullopt;
  return folder;
}

}  // namespace globals
