// The application object's display names: which display uses a profile
// file, names cleaned for file names, and the one-click (re)calibration
// requests handed to the main application.
#include <exception>

#include "colorsync/icc.h"
#include "devicetext/DeviceText.h"
#include "displayinfo/DisplayIdentification.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/ManufacturerNames.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "prefs/RequestFiles.h"
#include "texts/texts.h"
#include "utility/UtilityApp.h"

namespace utility {

std::string UtilityApp::kCompanyName(std::string_view language) {
  // The name becomes a folder of the preference folders: a translation that
  // is no plain folder name would lead elsewhere.
  std::string name = texts::Lookup("UtilityApp.kCompanyName", "Morvaleen", language);
  return texts::IsPlainFileName(name) ? name : "Morvaleen";
}

std::string UtilityApp::GetManufacturerName(int64_t vendorNumber, const std::string& vendorCode) {
  return ManufacturerNames::GetManufacturerName(vendorNumber, vendorCode);
}

bool UtilityApp::DisplayNameHasGenericPNP(const std::string& name) {
  return ManufacturerNames::DisplayNameHasGenericPNP(
      name, {IDS_GenPnPEnglish, IDS_GenPnPMonitor, IDS_PnPMonitor, IDS_DefMonitor});
}

std::string UtilityApp::IDS_GenPnPEnglish(std::string_view language) {
  return texts::Lookup("UtilityApp.IDS_GenPnPEnglish", "Generic PnP", language);
}

std::string UtilityApp::IDS_GenPnPMonitor(std::string_view language) {
  return texts::Lookup("UtilityApp.IDS_GenPnPMonitor", "Generic PnP Monitor", language);
}

std::string UtilityApp::IDS_PnPMonitor(std::string_view language) {
  return texts::Lookup("UtilityApp.IDS_PnPMonitor", "Plug and Play Monitor", language);
}

std::string UtilityApp::IDS_DefMonitor(std::string_view language) {
  return texts::Lookup("UtilityApp.IDS_DefMonitor", "Default Monitor", language);
}

void UtilityApp::DoGetThisDisplayInfo(const std::string& /*profileTitle*/, const fw::FolderItem& profileFile,
                                      std::string& displayName, std::string& displayNameUser,
                                      uint32_t& displayID) {
  const plugins::LumtraTracker& tracker = ::Globals::gGammaTracker;
  if (tracker.IsNil()) {
    displayName = "Unknown displayName (-1)";
    displayNameUser = "Unknown displayNameUser (-1)";
    return;
  }
  DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
  for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d)) {
    std::string path;
    CMSSupport::GetProfilePath(d, path);
    colorsync::Profile profile;
    if (path.empty() || colorsync::Profile::ReadFile(path, &profile) != colorsync::Status::kOk) {
      std::string name, extension;
      CMSSupport::GetProfileName(d, name, extension);
      if ((name + extension).empty()) {
        displayName = "Unknown displayName (-2)";
        displayNameUser = "Unknown displayNameUser (-2)";
      }
    }
    if (path.empty() || !fw::EqualsIgnoringCase(fw::FolderItem(path).Path(), profileFile.Path())) continue;
    DisplayIdentification::GetDisplayNameAndIDConvoluted(d, displayName, displayNameUser, displayID);
    return;
  }
}

bool UtilityApp::DoFixNameForChar(std::string& name, const std::string& character) {
  try {
    if (character.empty() || name.find(character) == std::string::npos) return false;
    fw::ReplaceAll(name, character, "");
    return true;
  } catch (const std::exception& e) {
    HandleExceptionByCode(&e, fMyModuleNumber, 30, true);
  }
  return false;
}

bool UtilityApp::DoStripIllegalChars(std::string& name) {
  try {
    if (DoFixNameForChar(name, "/")) return true;
    return DoFixNameForChar(name, ":");
  } catch (const std::exception& e) {
    HandleExceptionByCode(&e, fMyModuleNumber, 31, true);
  }
  return false;
}

void UtilityApp::DoGetTapwiseDisplayInfo() {
  const plugins::LumtraTracker& tracker = ::Globals::gGammaTracker;
  if (tracker.IsNil()) return;
  DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
  for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d)) {
    if (fTapwiseNames.size() >= static_cast<size_t>(kMaxTapwiseEntries)) break;
    if (d.Get(plugins::LumtraProperty::mDI_Index) == -1 ||
        d.Get(plugins::LumtraProperty::mCalibrateThisDisplay) != 1)
      continue;
    std::string name, userName;
    uint32_t id = 0;
    DisplayIdentification::GetDisplayNameAndIDConvoluted(d, name, userName, id);
    fTapwiseNames.push_back(userName);
    const std::string last = DisplayInfo::GetValue(d, "LastCalibrated", "");
    fTapwiseIsCalibrated.push_back(!last.empty() && last != "-1");
  }
}

void UtilityApp::DoTapwiseCalibration(int64_t command) {
  WriteTapwiseRequest(kTapwiseCalibrationFile, command - fFirstTapwiseCommand);
}

void UtilityApp::DoTapwiseRecalibration(int64_t command) {
  WriteTapwiseRequest(kTapwiseRecalFile, command - fFirstTapwiseRecalCommand);
}

// The display is found by its entry's place, never by taking the caption
// apart (a name may itself hold "..." or the command's text). The name is
// outside input for the main application: its line ends and other controls
// are dropped so the request stays three lines.
void UtilityApp::WriteTapwiseRequest(const char* fileName, int64_t index) {
  if (index < 0 || index >= kMaxTapwiseEntries || index >= static_cast<int64_t>(fTapwiseNames.size())) return;
  if (!Globals::gMainApp) return;
  const fw::FolderItem folder = PreferencesFolder();
  if (!folder.Exists()) return;
  const fw::FolderItem request = folder.Child(fileName);
  const std::string name = DeviceText::WithoutControls(fTapwiseNames[static_cast<size_t>(index)]);
  // A request that cannot be written is told and nothing is
  // launched: the main application would start without it.
  try {
    RequestFiles::PutHandOff(request, "1\n" + name + "\nTrue\n");
  } catch (const fw::IOException& e) {
    fw::MsgBox(std::string(kUtilityFolderName) + " could not hand the calibration to the main application: " +
               e.what());
    return;
  }
  fw::Workspace().Launch(Globals::gMainApp->Path(), {});
}

}  // namespace utility
