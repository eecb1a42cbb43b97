// Which calibration task a calibration window runs, from the colorimeter and
// the display object's settings. Both calibration windows (the classic and
// the newer one) call ChooseCalibrateTask when they open; the classic one
// asks as the classic window, which adds the multi-display matching step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/CoreSample.h"

namespace calibration_choice {

// The calibration object's solver (LumtraTracker.ReplaceCurrent).
constexpr int64_t kGreySolver = 1;
constexpr int64_t kGreyBalancedSolver = 2;

// What the rule reads.
struct Settings {
  int64_t sensorType = 3;      // Vomerix.GetSensorType
  int64_t ambientLight = 0;    // mAmbientLight
  int64_t luminanceMode = 0;   // mLuminanceMode: 0 visual, else measured
  int64_t grayBalanced = 0;    // mGrayBalanced
  int64_t monitorType = 0;     // GetMonitorType
  int64_t realCRT = 0;         // Globals::gRealCRT
  bool classicWindow = false;
  bool matchingDisplays = false;  // the classic wizard's multi-display matching track
};

struct Choice {
  std::string className;          // "CalibrateG", ..., "CalibrateGBL_ARLS"
  int64_t solver = kGreySolver;   // the solver the task runs on
  bool grayBalancedSetToOne = false;  // the matching track set mGrayBalanced to 1
};

// The rule alone.
Choice Choose(const Settings& settings);

// The task of a class by its name; nullptr for an unknown name.
std::unique_ptr<CoreSample> MakeCalibrateTask(const std::string& className);

// The window's side: makes the current calibration object a grey solver,
// builds its target curves from its target gamma unless they are a target
// file's (target_curve::BuildForStoredGamma), reads the settings of the
// colorimeter and gGamma, applies the rule (and
// the mGrayBalanced it sets), replaces the solver by the grey-balanced one
// when the class needs it, and creates the task. The class's name in
// `className` when given.
std::unique_ptr<CoreSample> ChooseCalibrateTask(bool classicWindow, std::string* className = nullptr);

}  // namespace calibration_choice
