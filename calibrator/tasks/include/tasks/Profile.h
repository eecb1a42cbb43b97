// The profiling task: measures an already calibrated display again (white,
// black, the primaries and a 16-level grey ramp) and stores the readings as
// the display's calibrated state in its calibration object, with one record
// in the display's calibration history (process 3). What the run does not
// measure again keeps the value the constructor read from the calibration
// object: in window mode 1 the grey point, in mode 2 also the primaries
// (the uncorrected ones).
//
// Own codes: 30 (buttons off), 31 (black patch, message cleared), 32
// (SaveValues). Window mode 1 is the profiling window's run.
#pragma once

#include <cstdint>

#include "engine/CoreSample.h"

class Profile : public CoreSample {
 public:
  // Reads the calibrated white, grey and black and the uncorrected
  // primaries of Globals::gGamma. fw::NilObjectException without one.
  Profile();
  ~Profile() override;

  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;

  // The readings to the calibration object as its calibrated state, and the
  // history record.
  virtual void SaveValues();

 protected:
  void InitTaskList(int64_t variant) override;
};
