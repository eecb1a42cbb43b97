#include "periphery/PXR_Timer.h"

#include <exception>

#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/AnalysisStartup.h"
#include "prefs/RequestFiles.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

void ReportMissingAnalysis() {
  Utils::DisplayError(Vask3_10_WizardStrings::IDS_CAL_ProfileOverview_PXR_Missing(), 0, "CAL_ProfileOverview", "",
                      false, 6);
}

}  // namespace

std::shared_ptr<PXR_Timer> PXR_Timer::New(fw::Window& mainWindow, std::function<void()> activate) {
  return std::shared_ptr<PXR_Timer>(new PXR_Timer(mainWindow, std::move(activate)));
}

PXR_Timer::PXR_Timer(fw::Window& mainWindow, std::function<void()> activate)
    : mainWindow_(mainWindow.weak_from_this()), activate_(std::move(activate)) {
  mTimer.SetActionHandler([this](fw::Timer&) { PerformAction(); });
  mTimer2.SetActionHandler([this](fw::Timer&) { PerformAction(); });
}

PXR_Timer::~PXR_Timer() {
  mTimer.SetMode(fw::Timer::kModeOff);
  mTimer2.SetMode(fw::Timer::kModeOff);
}

std::string PXR_Timer::AnalysisProgramName() { return AnalysisProgramNameFor(Utils::GetApplicationName(false)); }

std::string PXR_Timer::AnalysisProgramNameFor(std::string name) {
  if (name == "Tavrel X2") name += " ";
  name += "PXR.app";
  const size_t debug = name.find("Debug");
  if (debug != std::string::npos) name.erase(debug, 5);
  return name;
}

fw::FolderItem PXR_Timer::AnalysisProgram() { return Utils::CompanionProgram(AnalysisProgramName()); }

std::string PXR_Timer::StartupLine(int left, int top, const std::string& displayName, const std::string& sensorMode) {
  return AnalysisStartup::Line(left, top, displayName, sensorMode);
}

fw::FolderItem PXR_Timer::StartupFile() { return AnalysisStartup::File(Utils::GetApplicationNameForPrefsFolder()); }

bool PXR_Timer::PXRIsRunning() { return fw::NamedLock::HeldElsewhere(kAnalysisLock); }

void PXR_Timer::GoDisplayAnalysis() {
  try {
    const int64_t sensorType = Globals::gSensor.IsNil() ? 0 : Globals::gSensor.GetSensorType();
    const fw::FolderItem program = AnalysisProgram();
    if (!program.Exists()) {
      ReportMissingAnalysis();
      return;
    }

    const std::shared_ptr<fw::Window> window = mainWindow_.lock();
    const fw::Rect place = window ? window->Bounds() : fw::Rect{};
    const std::string line =
        StartupLine(place.left, place.top, DisplayInfo::GetValue(Globals::gGamma, "DisplayName", ""),
                    DisplayInfo::GetValue(Globals::gGamma, "SensorMode", "0"));
    try {
      RequestFiles::PutHandOff(StartupFile(), line);
    } catch (const std::exception&) {
      // No start-up file (also one that could not be written whole): the
      // analysis application starts on its own defaults.
    }

    // The analysis application opens the colorimeter itself; the main
    // application prepares the fresh object before its next measurement.
    Globals::CloseSensor();
    Globals::OpenSensor(sensorType);

    if (!fw::Workspace().Launch(program.Path(), {})) {
      ReportMissingAnalysis();
      return;
    }

    mbTimer1 = true;
    self_ = shared_from_this();
    mTimer.SetPeriod(kFirstLookMilliseconds);
    mTimer.SetMode(fw::Timer::kModeSingle);
  } catch (const std::exception&) {
    // Ends the start where it failed; what was done stays done.
  }
}

void PXR_Timer::PerformAction() {
  try {
    const std::shared_ptr<fw::Window> window = mainWindow_.lock();
    if (PXRIsRunning()) {
      if (!mbTimer1) return;
      mbTimer1 = false;
      if (window) window->Hide();
      mTimer.SetMode(fw::Timer::kModeOff);
      mTimer2.SetPeriod(kLookAgainMilliseconds);
      mTimer2.SetMode(fw::Timer::kModeMultiple);
      return;
    }
    Stop();
    if (window && !window->Visible()) window->Show();
    if (activate_) activate_();
  } catch (const std::exception&) {
    // A look that failed ends silently; the next tick looks again.
  }
}

void PXR_Timer::Stop() {
  mTimer.SetMode(fw::Timer::kModeOff);
  mTimer2.SetMode(fw::Timer::kModeOff);
  // Let go once the timer's action has returned: the last reference may be
  // this one.
  if (self_) fw::CallLater(0, [self = std::move(self_)] {});
}
