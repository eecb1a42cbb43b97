// The classic wizard's measurement runs: calibration, pre-calibration,
// profiling (with the profile name asked for and the profile saved) and the
// check, each after the colorimeter check, in its classic measuring window
// shown modally, with the display kept awake around the runs that need it
// and the open tool windows brought up to date afterwards.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CloseAtEnd.h"
#include "app/App.h"
#include "infowindows/Information.h"
#include "infowindows/ValidationResults.h"
#include "classicmeasuring/ClassicMeasuringWindows.h"
#include "curves/CurveWindows.h"
#include "engine/CoreSample.h"
#include "fw/window.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "prefs/Utils.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kPlacement = 6;
constexpr int64_t kNoColorimeterCalibrate = 2;
constexpr int64_t kNoColorimeterProfile = 0;

// Shows a measuring window modally for its run; the window goes when the
// run has ended, also when the run throws.
template <typename W>
int64_t RunWindow(int64_t mode) {
  auto window = fw::NewWindow<W>();
  CloseAtEnd close{*window};
  window->FinishCreateSelf(mode);
  return window->DoModal();
}

// The MV02 text a saved profile carries (the tag without its 8-byte head).
std::string MV02Payload(const plugins::Lumtra& gamma) {
  const std::vector<uint8_t> tag = ICCSupport::MV02_Write1(gamma);
  return tag.size() > 8 ? std::string(tag.begin() + 8, tag.end()) : std::string();
}

std::string ProfileNameInvalid() {
  return Vask3_10_Strings::IDS_ProfileNameInvalid();
}

}  // namespace

bool App::ClassicRunMayStart() {
  if (!SensorIsSelected(true, 0)) return false;
  return SensorSupportsMonitor();
}

void App::RefreshToolWindows() {
  // The information window, the curves viewer and the curve editor show the
  // current display; each that is open is brought up to date, in that order.
  RefreshInformation();
  CurveWindows::RedrawViewer();
  CurveWindows::RedrawEditor();
}

void App::RefreshInformation() {
  if (auto* info = dynamic_cast<Information*>(Globals::gInfo)) info->SetInfo(plugins::Lumtra());
}

int64_t App::CalibrateOnly(int64_t /*quiet*/, int64_t windowMode) {
  if (!ClassicRunMayStart()) return kNoColorimeterCalibrate;
  // The calibration window lets the display sleep once its run has ended;
  // the run's own hold lasts through its finish page and the refresh of the
  // tool windows, which read and draw the display's new state.
  KeepAwakeAssertion awake(KeepAwakeAssertionName());
  const int64_t result = Calibrate_(std::string(), windowMode);
  RefreshToolWindows();
  return result;
}

int64_t App::CalibrateAndProfile(int64_t /*unused*/, int64_t /*quiet*/) {
  if (!ClassicRunMayStart()) return kNoColorimeterCalibrate;
  const int64_t result = Calibrate_(std::string(), 0);
  RefreshToolWindows();
  return result;
}

int64_t App::Calibrate_(const std::string& /*text*/, int64_t windowMode) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.GammaOn();
  gamma.TargetHasChanged();
  return RunWindow<CalibrateDialog>(windowMode);
}

int64_t App::PreCalibrate() {
  if (!ClassicRunMayStart()) return kNoColorimeterCalibrate;
  Globals::gSensor.SetAttached(0);
  return RunWindow<PreCalDialog>(0);
}

int64_t App::Profile() {
  if (!ClassicRunMayStart()) return kNoColorimeterProfile;
  KeepAwakeAssertion awake(KeepAwakeAssertionName());
  Globals::gSensor.SetAttached(0);
  std::string message;
  const int64_t result = Profile_(message, std::string(), 1, 0, 1);
  RefreshToolWindows();
  if (!message.empty()) Utils::DisplayError(message, 0, "", "", false, kPlacement);
  return result;
}

std::optional<std::string> App::AskProfileName(const std::string& offered) {
  std::string name = offered;
  const std::string title = QVN_21_Strings::kSaveAs();
  const std::string prompt = Vask3_10_Strings::IDS_SaveProfileAs() + ":";
  for (;;) {
    std::string entry = name;
    if (DoTextPrompt(title, prompt, std::string(), entry, true)) return std::nullopt;
    // The name becomes a file in the profile folder: no path separator or
    // other character a file name cannot hold, and not empty or all dots.
    Utils::ValidateFileName(entry);
    if (!entry.empty() && entry.find_first_not_of('.') != std::string::npos) return entry;
    Utils::DisplayError(ProfileNameInvalid(), 0, "", "", false, kPlacement);
    name = entry;
  }
}

int64_t App::Profile_(std::string& message, std::string profileName, int64_t windowMode, int64_t singlePointGamma,
                      int64_t askForName) {
  int64_t result = kRunCompleted;
  if (singlePointGamma == 0) result = RunWindow<ProfileDialog>(windowMode);
  if (result != kRunCompleted || askForName != 1) return result;
  const std::optional<std::string> name = AskProfileName(profileName);
  if (!name) return result;
  const plugins::Lumtra& gamma = Globals::gGamma;
  // Saved with the MV02 text built here, as every other place that saves a
  // calibration does: the tag then always comes from the one builder,
  // whatever text the library would make for an object without one.
  const int64_t rc = plugins::SaveProfileToDisk(gamma, *name, MV02Payload(gamma), singlePointGamma, false);
  // Only the library's 0 is a saved profile; every other code (also a 1 or
  // 2 of the library) is a failure no caller may read as a completed or
  // cancelled run.
  result = rc == 0 ? kRunCompleted : kEngineFailed;
  message += rc == 0 ? Vask3_10_Strings::IDS_ProfileCreated() : Vask3_10_Strings::IDS_ProfileNotCreated();
  return result;
}

int64_t App::Validate(int64_t windowMode, bool showResults) {
  if (!ClassicRunMayStart()) return kNoColorimeterProfile;
  KeepAwakeAssertion awake(KeepAwakeAssertionName());
  Globals::gSensor.SetAttached(0);
  const int64_t result = Validate_(windowMode);
  RefreshToolWindows();
  if (showResults && result == kRunCompleted) {
    if (Globals::gGamma.GetTargetKelvin() == -1) {
      Utils::DisplayError(Vask3_10_Strings::IDS_ValidationComplete(), 0, "", "", false, kPlacement);
    } else {
      fValidationResults = ValidationResultsDialog::Instance();
      fValidationResults->Show();
    }
  }
  return result;
}

int64_t App::Validate_(int64_t windowMode) { return RunWindow<ValidateDialog>(windowMode); }
