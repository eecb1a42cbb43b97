// The calibration task classes. Each builds its task list in InitTaskList
// from literal lists chosen by the display object's settings (read again
// for every entry), with pending events running between entries; a few
// handle codes of their own. A list is copied up to and including its end
// marker 33 and never past position 127.
//
//   CalibrateG    grey calibration (own codes 46-49, 70, 71)
//   CalibrateGI   grey calibration with iterative refinement (99)
//   CalibrateGL   grey calibration towards luminance targets
//   CalibrateGIL  both
//   CalibrateGB   grey-balanced, visual luminance
//   CalibrateGBL  grey-balanced, measured luminance
//   CalibrateBPP  grey-balanced; no window selects it
//
// A class whose luminance condition does not hold leaves the list as the
// engine created it; the binding then refuses that list (it has no 29) and
// the run ends with the engine's error at its first step.
#pragma once

#include <cstdint>

#include "engine/CoreSample.h"
#include "tasks/CoreGrayBalanced.h"
#include "tasks/CoreIterative.h"
#include "tasks/CoreLuminance.h"

class CalibrateG : public CoreSample {
 public:
  // The window mode of the classic brightness-measurement page.
  static constexpr int64_t kBrightnessMeasurement = 99;

  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;
  // The task's white reading becomes the calibration object's corrected
  // white. No task code calls it.
  virtual void SaveCorWhiXXX();

 protected:
  // The visual list, or with window mode 99 the brightness-measurement
  // list, in either luminance mode.
  void InitTaskList(int64_t variant) override;

 private:
  void Prompt(const std::string& text);
};

class CalibrateGI : public CoreIterative {
 protected:
  void InitTaskList(int64_t variant) override;
};

class CalibrateGL : public CoreLuminance {
 protected:
  void InitTaskList(int64_t variant) override;
};

class CalibrateGIL : public CoreLuminance {
 protected:
  void InitTaskList(int64_t variant) override;
};

class CalibrateGB : public CoreGrayBalanced {
 protected:
  void InitTaskList(int64_t variant) override;
};

class CalibrateGBL : public CoreGrayBalanced {
 protected:
  void InitTaskList(int64_t variant) override;
};

class CalibrateBPP : public CoreGrayBalanced {
 public:
  int64_t Dispatch(int64_t& done) override;

 protected:
  void InitTaskList(int64_t variant) override;
};
