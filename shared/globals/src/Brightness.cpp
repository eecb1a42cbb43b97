/*
 * Marks the corrected white luminance of the displays chosen for matching as unmeasured (-1) and
 * looks for such marks, each pass on a DisplayWalk that makes the starting display current again
 * when it ends, early return included.
 */
#include "globals/Brightness.h"

#include <algorithm>

#include "globals/DisplayWalk.h"
#include "globals/Globals.h"
#include "globals/WizardState.h"

namespace Utils {
namespace {

// The chosen displays can only be among the first six.
int64_t LastIndex(const DisplayWalk& walk) {
  // Eight displays give 5; none gives -1, so the loops do not run.
  return std::min<int64_t>(walk.Count(), static_cast<int64_t>(TGT_CorvasyncShared::mMatchMonitor.size())) - 1;
}

}  // namespace

bool IsCorvasync() { return WizardSheetShared::mTrack == 1; }

void ResetCorrectedBrightness() {
  DisplayWalk walk;
  for (int64_t i = 0; i <= LastIndex(walk); ++i) {
    if (!TGT_CorvasyncShared::mMatchMonitor[static_cast<size_t>(i)]) continue;
    walk.MakeCurrent(i);
    plugins::XYZColor white;
    Globals::gGamma.GetCorrectedWhite(white);
    // Only Y is replaced; X and Z are written back as read.
    white.Y = -1.0;
    Globals::gGamma.SetCorrectedWhite(white);
  }
}

bool isBrightnessMeasurementNecessary() {
  DisplayWalk walk;
  for (int64_t i = 0; i <= LastIndex(walk); ++i) {
    if (!TGT_CorvasyncShared::mMatchMonitor[static_cast<size_t>(i)]) continue;
    walk.MakeCurrent(i);
    if (Globals::gGamma.GetCorrectedWhiteLuminance() == -1.0) return true;
  }
  return false;
}

}  // namespace Utils
