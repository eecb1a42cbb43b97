// The check-calibration task: measures a calibrated display once more
// (white, black, the primaries and an 8-level grey ramp) so the calibration
// can be judged against its target; the readings become the display's
// calibrated state in its calibration object, with one record in the
// display's calibration history (process 4). The grey point is not measured
// again: it keeps the calibrated grey the constructor read.
//
// Own codes: 66 (buttons off), 32 (SaveValues), 69 (SaveUncWhi), 70 and 71
// (set the brightness or contrast control to its maximum, or back to its
// factory level, on a white patch). Window mode 1 is the check windows' run;
// mode 2 adds those two prompts.
#pragma once

#include <cstdint>

#include "engine/CoreSample.h"

class Validate : public CoreSample {
 public:
  // Reads the calibrated grey of Globals::gGamma. fw::NilObjectException
  // without one.
  Validate();
  ~Validate() override;

  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;

  // The last white reading becomes the display's uncalibrated white.
  virtual void SaveUncWhi();
  // The readings to the grey solver as its calibrated state, and the
  // history record. fw::IllegalCastException when gGamma is not a grey
  // solver.
  virtual void SaveValues();

 protected:
  void InitTaskList(int64_t variant) override;

 private:
  // The prompt of code 70 or 71 on a white patch.
  void Prompt(const std::string& text);
};
