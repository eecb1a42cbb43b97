// The pre-calibration task: before a display with RGB gain controls is
// calibrated towards a colour temperature, the user brings its white close
// to the target with those controls. The run measures white, black and the
// primaries once, then puts its window into the adjusting state and hands it
// the target white, the current white, the primaries and the difference of
// the two whites; every press of Update (and every tick of continuous
// measuring) measures white again with MeasureWhite and hands the new values
// over. The window (a PreCalWindow) solves and draws the gains.
//
// Own codes: 41 (white patch and the note to show it on the display being
// adjusted), 42 (the adjusting step). Window mode 0 is the run the windows
// start; mode 1's lists open with code 36, which nothing answers, so the
// binding refuses them.
#pragma once

#include <cstdint>

#include "engine/CoreSample.h"
#include "engine/PreCalWindow.h"

class PreCal : public CoreSample {
 public:
  PreCal();

  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;

  // The values of the current white against the target, to the window.
  virtual void DisplayValues();
  // Measures the white patch once; on success it becomes the current white
  // and the values go to the window. A failed reading (already reported)
  // changes nothing.
  virtual void MeasureWhite();
  // The readings to the grey solver as its calibrated state.
  // fw::IllegalCastException when gGamma is not a grey solver.
  virtual void SaveValues();
  // Keeps the target white and shows the target in the window.
  virtual void SetTargetWhite(int64_t kelvin, const XYZColor& white, double luminance);

  XYZColor mTargetWhite;

 protected:
  void InitTaskList(int64_t variant) override;

 private:
  // The bound window as a pre-calibration window; nullptr when none is
  // bound. fw::IllegalCastException for a window of another kind.
  PreCalWindow* PreCalWindowBound() const;
};
