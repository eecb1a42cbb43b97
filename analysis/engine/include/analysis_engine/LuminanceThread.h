// The tone-response test: nine greys i/8 (black first) shown full screen
// and read with the display's calibration off; one set of readings per
// start of the thread, so one object started again for each gamma preset
// the user names collects a series (mSetIndex, mTitle, mLum). The set's
// title is the main window's gamma entry as it stands when the set's
// readings end. Report writes every set, in measuring order, into the
// result document's "tone" section.
//
// Steps ("where"): 1 placement, 2 set-up, 3 a grey, 4 readings done, 5 the
// end. The worker waits for 2, each 3 and 5 until the step has been done,
// so no reading precedes its patch; a stopped test's worker ends at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis_engine/Task.h"
#include "analysis_windows/wndPatch.h"
#include "colour/types.h"

class LuminanceThread : public Task {
 public:
  static constexpr int kSteps = 9;
  int64_t mSetIndex = -1;
  std::vector<std::string> mTitle;
  std::vector<std::vector<XYZColor>> mLum;
  std::optional<DeviceColor> patchNSColor;

  XYZColor Measure();
  // The "tone" section of the run's result document (none: nothing).
  void Report();

 protected:
  void Event_TaskRun() override;
  void Event_UpdateUI(const fw::Dictionary& arguments) override;

 private:
  bool WaitUntil(int64_t where, const int64_t& done, int64_t count);
  void Body();
  int64_t setUp_ = 0, painted_ = 0, ended_ = 0;
};
