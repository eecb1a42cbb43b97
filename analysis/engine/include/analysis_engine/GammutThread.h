// The gamut test: full-screen black, red, green, blue and white in the
// display's own colour space, each read after it is on screen, with the
// display's calibration off; the readings go into the result document's
// gamut section.
//
// The worker posts numbered UI steps ("where" 0 start, 11 set-up, 1 a
// patch, 2 the end) and waits for 11 and each 1 until the step has been
// done: a wake before that (the place-sensor prompt's OK resumes the test
// whatever it waits for) only sends it back to waiting, so no reading
// precedes its patch however the prompt and the set-up interleave.
#pragma once

#include <cstdint>
#include <optional>

#include "analysis_engine/Task.h"
#include "analysis_windows/wndPatch.h"
#include "colour/types.h"

class GammutThread : public Task {
 public:
  std::optional<DeviceColor> patchNSColor;  // what the next step 1 shows

  XYZColor Measure();
  // The gamut section of the run's result document (none: nothing).
  static void Report(const XYZColor& black, const XYZColor& red, const XYZColor& green, const XYZColor& blue,
                     const XYZColor& white);

 protected:
  void Event_TaskRun() override;
  void Event_UpdateUI(const fw::Dictionary& arguments) override;

 private:
  // Waits until step `where` has been done `count` times in all; false
  // when the test was stopped.
  bool WaitUntil(int64_t where, const int64_t& done, int64_t count);
  void Body();
  int64_t setUp_ = 0, painted_ = 0;
};
