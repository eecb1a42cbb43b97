/*
 * Runs the pre-calibration list: InitTaskList fills it, and Dispatch carries out codes 41 and 42
 * itself and leaves the others to CoreSample. Code 42 leads into manual adjusting by showing the
 * Update button and handing the window its values. From then on MeasureWhite can refresh
 * mWhitePoint, and DisplayValues compares it with mTargetWhite. SetTargetWhite has to come before
 * the first DisplayValues, or the difference is taken against a target not yet set.
 */
#include "tasks/PreCal.h"

#include <array>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "fw/exceptions.h"
#include "fw/window.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "TaskLists.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr std::array<Enums::eCS, 16> kMode0 = {0, 17, 7, 44, 10, 19, 21, 98, 22, 23, 24, 43, 18, 42, 29, 33};
// Differs from kMode1 in the order of 17 and 7 alone. Both lists have 11 entries.
constexpr std::array<Enums::eCS, 11> kMode1CRT = {36, 17, 7, 22, 23, 24, 41, 19, 18, 29, 33};
constexpr std::array<Enums::eCS, 11> kMode1 = {36, 7, 17, 22, 23, 24, 41, 19, 18, 29, 33};
constexpr int64_t kCRT = 1;
constexpr int64_t kProjector = 2;

const fw::Color kWhite = fw::RGB(255, 255, 255);

// Works on a copy, so the caller's reading keeps its luminance for display. A white at Y = 1 and
// the same white at Y = 100 give the same result.
Types::xyYColor Chromaticity(const plugins::XYZColor& c) {
  ::XYZColor xyz{c.X, c.Y, c.Z};
  ColorSpaces::XYZNormalize(xyz);
  return ColorSpaces::XYZ2xyY(xyz);
}

}  // namespace

PreCal::PreCal() = default;

void PreCal::InitTaskList(int64_t variant) {
  // Any other variant leaves mTaskList as it was.
  if (variant != 0 && variant != 1) return;
  task_lists::Copy(mTaskList, 0, [variant]() -> task_lists::Codes {
    if (variant == 0) return kMode0;
    return Globals::gGamma.GetMonitorType() == kCRT ? task_lists::Codes(kMode1CRT) : task_lists::Codes(kMode1);
  });
}

bool PreCal::HandlesCode(Enums::eCS code) const { return code == 41 || code == 42 || CoreSample::HandlesCode(code); }

// Returns null when no window is bound, which callers must allow for. A bound window of another
// kind throws instead.
PreCalWindow* PreCal::PreCalWindowBound() const {
  SampleWindowOperations* window = Window();
  if (!window) return nullptr;
  auto* preCal = dynamic_cast<PreCalWindow*>(window);
  if (!preCal) throw fw::IllegalCastException("PreCal: the measuring window is no pre-calibration window");
  return preCal;
}

int64_t PreCal::Dispatch(int64_t& done) {
  done = 0;
  if (!Refusal().empty()) return CoreSample::Dispatch(done);
  switch (mTask) {
    case 41:
      mPatchColor = kWhite;
      if (SampleWindowOperations* w = Window()) w->SetColor(mPatchColor);
      // Modal: the run goes on once the user has closed the note.
      Utils::DisplayStrError(Vask3_10_Strings::IDS_DisplayWhi(), 0, "", "", false);
      Advance();
      return 0;
    case 42:
      mPatchColor = kWhite;
      if (PreCalWindow* w = PreCalWindowBound()) w->ShowUpdateButton();
      DisplayValues();
      if (SampleWindowOperations* w = Window()) w->SetColor(mPatchColor);
      Advance();
      return 0;
    default:
      return CoreSample::Dispatch(done);
  }
}

void PreCal::SetTargetWhite(int64_t kelvin, const XYZColor& white, double luminance) {
  // Stored before the window is looked up, so the target is kept even without a window.
  mTargetWhite = white;
  if (PreCalWindow* w = PreCalWindowBound()) w->DisplayTarget(kelvin, white, luminance);
}

void PreCal::MeasureWhite() {
  // The wait cursor over the window while the reading is taken.
  auto* window = dynamic_cast<fw::Window*>(Window());
  const fw::MouseCursor cursor = window ? window->Cursor() : fw::MouseCursor::Standard;
  if (window) window->SetCursor(fw::MouseCursor::Wait);
  const bool projector = Globals::gGamma.GetMonitorType() == kProjector;
  const int64_t status = ReadPatch(1, 0, mReading, mCount, projector);
  // Restored before the status is checked, so a failed reading does not leave the wait cursor
  // behind.
  if (window) window->SetCursor(cursor);
  if (status != 0) return;
  // Reached after a successful reading only. On failure mWhitePoint and the window keep their last
  // values.
  mWhitePoint = mReading;
  DisplayValues();
}

void PreCal::DisplayValues() {
  // Only the chromaticity counts: both whites are reduced to Y = y.
  ::XYZColor d50;
  ColorSpaces::cmsD50_XYZ(d50);
  const double deltaE = ColorSpaces::CalculateDeltaE(Chromaticity(mTargetWhite), Chromaticity(mWhitePoint), d50);
  PreCalWindow* w = PreCalWindowBound();
  if (!w) return;
  w->DisplayDelta(deltaE);
  w->DisplayCurrentReading(mWhitePoint);
  w->SetPhosphors(mRedPhosphor, mGrnPhosphor, mBluPhosphor);
  w->SetTargetWhite(mTargetWhite);
  w->SetCurrentWhite(mWhitePoint);
  w->SetWithinTolerance(deltaE);
  // Comes last, once the window holds both whites, the primaries and the tolerance state.
  w->RefreshTargetGraphic();
}

void PreCal::SaveValues() {
  plugins::CCalG::Cast(Globals::gGamma);
  SetCorrected();
}
