#include "periphery/PXR_Timer.h"

#include <algorithm>

#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/AnalysisStartup.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_WizardStrings.h"

std::shared_ptr<PXR_Timer> PXR_Timer::New(fw::Window& mainWindow) {
  return std::shared_ptr<PXR_Timer>(new PXR_Timer(mainWindow));
}

PXR_Timer::PXR_Timer(fw::Window& mainWindow) : mainWindow_(mainWindow.weak_from_this()) {
  firstLook_.SetActionHandler([this](fw::Timer&) { PerformAction(); });
  lookAgain_.SetActionHandler([this](fw::Timer&) { PerformAction(); });
}

PXR_Timer::~PXR_Timer() {
  firstLook_.SetMode(fw::Timer::kModeOff);
  lookAgain_.SetMode(fw::Timer::kModeOff);
}

std::string PXR_Timer::AnalysisProgramName() {
  std::string name = Utils::GetApplicationName(false);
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

void PXR_Timer::GoDisplayAnalysis() {
  const fw::FolderItem program = AnalysisProgram();
  if (!program.Exists()) {
    Utils::DisplayError(Vask3_10_WizardStrings::IDS_CAL_ProfileOverview_PXR_Missing(), 0, "PXR_Timer",
                        "CAL_ProfileOverview", false, 6);
    return;
  }

  const std::shared_ptr<fw::Window> window = mainWindow_.lock();
  const fw::Rect place = window ? window->Bounds() : fw::Rect{};
  const std::string line = StartupLine(place.left, place.top, DisplayInfo::GetValue(Globals::gGamma, "DisplayName", ""),
                                       DisplayInfo::GetValue(Globals::gGamma, "SensorMode", "0"));
  auto out = fw::TextOutputStream::Create(StartupFile());
  out->Write(line);
  out->Close();

  const int64_t sensorType = Globals::gSensor.IsNil() ? 0 : Globals::gSensor.GetSensorType();
  Globals::CloseSensor();
  Globals::OpenSensor(sensorType);

  fw::Workspace().Launch(program.Path(), {});

  self_ = shared_from_this();
  firstLook_.SetPeriod(kFirstLookMilliseconds);
  firstLook_.SetMode(fw::Timer::kModeSingle);
}

void PXR_Timer::PerformAction() {
  const std::shared_ptr<fw::Window> window = mainWindow_.lock();
  if (window && fw::NamedLock::HeldElsewhere(kAnalysisLock)) {
    window->Hide();
    if (lookAgain_.Mode() == fw::Timer::kModeOff) {
      lookAgain_.SetPeriod(kLookAgainMilliseconds);
      lookAgain_.SetMode(fw::Timer::kModeMultiple);
    }
    return;
  }
  Stop();
  if (window) window->Show();
}

void PXR_Timer::Stop() {
  firstLook_.SetMode(fw::Timer::kModeOff);
  lookAgain_.SetMode(fw::Timer::kModeOff);
  // Let go once the timer's action has returned: the last reference may be
  // this one.
  if (self_) fw::CallLater(0, [self = std::move(self_)] {});
}
