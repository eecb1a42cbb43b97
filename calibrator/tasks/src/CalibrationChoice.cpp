/*
 * Picks the calibration task and the gamma solver it runs on from the sensor, the ambient light,
 * the luminance mode and the grey balance. ChooseCalibrateTask collects these from the globals
 * into a Settings, Choose decides on that struct alone, and MakeCalibrateTask turns the resulting
 * class name into an object. The order matters: the grey solver is made current and the target
 * curve built before the settings are read, and another solver replaces it only after the choice
 * is made.
 */
#include "tasks/CalibrationChoice.h"

#include "globals/Brightness.h"
#include "globals/Globals.h"
#include "tasks/CalibrateGBL_ARLS.h"
#include "tasks/CalibrateTasks.h"
#include "tasks/TargetCurve.h"

namespace calibration_choice {

namespace {

constexpr int64_t kHModel = 3;
constexpr int64_t kRoomLightSwitching = 2;
constexpr int64_t kCRT = 1;

void UseSolver(int64_t solver) {
  Globals::gGammaTracker.ReplaceCurrent(solver);
  Globals::RefreshGammaObject();
}

}  // namespace

Choice Choose(const Settings& s) {
  Choice choice;
  // Other sensors get the plain task whatever the remaining settings say, room-light switching
  // included.
  if (s.sensorType != kHModel) {
    choice.className = "CalibrateG";
    return choice;
  }
  int64_t grayBalanced = s.grayBalanced;
  // With matching displays in the classic window, a stored 3 or -1 becomes 1, and the flag has the
  // caller store it. Elsewhere such a value falls to the defaults below and acts like 0.
  if (s.classicWindow && s.matchingDisplays && (grayBalanced < 0 || grayBalanced > 2)) {
    grayBalanced = 1;
    choice.grayBalancedSetToOne = true;
  }
  if (s.ambientLight == kRoomLightSwitching) {
    choice.className = "CalibrateGBL_ARLS";
    choice.solver = kGreyBalancedSolver;
    return choice;
  }
  if (s.luminanceMode == 0) {
    switch (grayBalanced) {
      case 1:
        // This exception holds for luminance mode 0 only; the other branch gives CalibrateGBL to
        // every monitor type.
        if (s.monitorType == kCRT && s.realCRT == 0) {
          choice.className = "CalibrateG";
        } else {
          choice.className = "CalibrateGB";
          choice.solver = kGreyBalancedSolver;
        }
        break;
      case 2: choice.className = "CalibrateGI"; break;
      default: choice.className = "CalibrateG"; break;
    }
  } else {
    switch (grayBalanced) {
      case 1:
        choice.className = "CalibrateGBL";
        choice.solver = kGreyBalancedSolver;
        break;
      case 2: choice.className = "CalibrateGIL"; break;
      default: choice.className = "CalibrateGL"; break;
    }
  }
  return choice;
}

// Names must match exactly, and an unknown one gives null, so a class name added to Choose needs a
// line here too.
std::unique_ptr<CoreSample> MakeCalibrateTask(const std::string& name) {
  if (name == "CalibrateG") return std::make_unique<CalibrateG>();
  if (name == "CalibrateGI") return std::make_unique<CalibrateGI>();
  if (name == "CalibrateGL") return std::make_unique<CalibrateGL>();
  if (name == "CalibrateGIL") return std::make_unique<CalibrateGIL>();
  if (name == "CalibrateGB") return std::make_unique<CalibrateGB>();
  if (name == "CalibrateGBL") return std::make_unique<CalibrateGBL>();
  if (name == "CalibrateBPP") return std::make_unique<CalibrateBPP>();
  if (name == "CalibrateGBL_ARLS") return std::make_unique<CalibrateGBL_ARLS>();
  return nullptr;
}

std::unique_ptr<CoreSample> ChooseCalibrateTask(bool classicWindow, std::string* className) {
  UseSolver(kGreySolver);
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The run aims at the gamma the settings show, however its curves came to
  // be; a solver that replaces this one copies them.
  target_curve::BuildForStoredGamma(gamma);
  using plugins::LumtraProperty;
  Settings s;
  s.sensorType = Globals::gSensor.GetSensorType();
  s.ambientLight = gamma.Get(LumtraProperty::mAmbientLight);
  s.luminanceMode = gamma.Get(LumtraProperty::mLuminanceMode);
  s.grayBalanced = gamma.Get(LumtraProperty::mGrayBalanced);
  s.monitorType = gamma.GetMonitorType();
  s.realCRT = Globals::gRealCRT;
  s.classicWindow = classicWindow;
  // The matching track is asked only where it matters.
  s.matchingDisplays = classicWindow && s.sensorType == kHModel && Utils::IsCorvasync();
  const Choice choice = Choose(s);
  // Written while the grey solver is still current, before a replacement.
  if (choice.grayBalancedSetToOne) gamma.Set(LumtraProperty::mGrayBalanced, 1);
  if (choice.solver != kGreySolver) UseSolver(choice.solver);
  if (className) *className = choice.className;
  return MakeCalibrateTask(choice.className);
}

}  // namespace calibration_choice
