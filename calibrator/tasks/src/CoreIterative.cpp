// Code 99, the refinement of a loaded calibration by measuring it: one grey
// point per tick, from white (point 16) down to level 47 (point 3). The
// refinement reasons in step values, 256ths of full range, s =
// trunc(v × 256 / entries), and writes table values v = trunc(s × entries /
// 256), so 256- and 1024-entry tables are handled alike.
#include "tasks/CoreIterative.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "colour/integer.h"
#include "devicesupport/DeviceSupport.h"
#include "fw/format.h"
#include "fw/text.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "texts/Vask3_10_Strings.h"
#include "TaskSupport.h"

namespace {

constexpr double kStepSize = 0.002;        // chromaticity per step
constexpr double kTolerance = 0.0015;      // settled within this, in x and in y
constexpr double kDarkTolerance = 0.002;   // ... for greys darker than kDarkLuminance
constexpr double kDarkLuminance = 10;      // cd/m²
constexpr double kPassEndLuminance = 4;    // a pass ends after a darker reading
constexpr int64_t kPassLimit = 7;          // the pass that brings the counter above this is the last
// Serves as a start value in two places. As a luminance it lies above kPassEndLuminance, so a
// point that is skipped does not end the pass; as a chromaticity difference it is larger than any
// real one.
constexpr double kNoReading = 999;

}  // namespace

CoreIterative::CoreIterative() {
  mLutMovement = 0;
  mRefinePoint = 16;
  for (int64_t i = 0; i < kNumRefinePoints; ++i) {
    const auto p = static_cast<size_t>(i);
    mAfterValid[p] = false;
    mPointRefined[p] = false;
    mLastRedChange[p] = mLastGrnChange[p] = mLastBluChange[p] = 0;
    mLastTargetDiff[p] = kNoReading;
  }
}

// Each call handles one point, and the code advances only when the whole refinement is finished,
// so code 99 is run again for the next point.
int64_t CoreIterative::Dispatch(int64_t& done) {
  done = 0;
  if (mTask != 99) return CoreSample::Dispatch(done);
  bool finished = false;
  const int64_t status = RefineCalibration(finished);
  if (finished) Advance();
  return status;
}

bool CoreIterative::HandlesCode(Enums::eCS code) const { return code == 99 || CoreSample::HandlesCode(code); }

int64_t CoreIterative::DispatchWithKVD(int64_t& done) {
  done = 0;
  return 0;
}

// The integer division rounds down: point 16 gives 255, point 8 gives 127 and point 3 gives 47.
int64_t CoreIterative::RefineLevel(int64_t point) { return point * 255 / 16; }

void CoreIterative::ShowRefinePoint(int64_t point) {
  const auto level = static_cast<uint8_t>(RefineLevel(point));
  mPatchColor = fw::RGB(level, level, level);
  if (mDial) {
    mDial->SetColor(mPatchColor);
  } else if (mDialOmbrix) {
    mDialOmbrix->SetColor(mPatchColor);
  }
}

int64_t CoreIterative::ReadRefinePoint(XYZColor& reading) {
  return ReadPatch(1, 0, reading, mCount, Globals::gGamma.GetMonitorType() == 2);
}

// Samples the three curves evenly from 0 to 1: of 256 entries, entry 0 reads x = 0 and entry 255
// reads x = 1. Negative results become 0 first, as the unsigned cast would turn them into huge
// values. A count of 0 or less gives empty tables.
void CoreIterative::RebuildTables(bool yield) {
  const auto entries = static_cast<size_t>(std::max<int64_t>(mEntryCount, 0));
  mRedLUT.resize(entries);
  mGrnLUT.resize(entries);
  mBluLUT.resize(entries);
  const double last = static_cast<double>(mEntryCount - 1);
  for (size_t j = 0; j < entries; ++j) {
    const double x = last > 0 ? static_cast<double>(j) / last : 0.0;
    mRedLUT[j] = static_cast<uint32_t>(std::max<int64_t>(colour::RoundToInt64(mLutSpline[0]->GetYValX(x)), 0));
    mGrnLUT[j] = static_cast<uint32_t>(std::max<int64_t>(colour::RoundToInt64(mLutSpline[1]->GetYValX(x)), 0));
    mBluLUT[j] = static_cast<uint32_t>(std::max<int64_t>(colour::RoundToInt64(mLutSpline[2]->GetYValX(x)), 0));
    if (yield) fw::Thread::Yield();
  }
}

// Compares the point's reading with the target white's chromaticity, moves its drives by whole
// steps, loads the tables and measures again. The curves, mAfter and the last changes carry over
// between ticks. A failed reading returns before mRefinePoint moves, so the next call takes the
// same point again.
int64_t CoreIterative::RefineCalibration(bool& done) {
  done = false;
  int64_t status = 0;
  const plugins::Lumtra& gamma = Globals::gGamma;
  const uint32_t display = gamma.GetMonitorHandle();
  const int64_t p = mRefinePoint;
  const auto pi = static_cast<size_t>(p);
  double stepY = kNoReading;  // luminance of the step's last reading

  if (p == 16) {
    // Pass start: the tables as loaded now, and their curves.
    mLutMovement = 0;
    mIterCount += 1;
    if (mIterCount == 1) SetMessage(Vask3_10_Strings::IDS_RefiningCalibration());
    status = DeviceSupport::GetLUT(display, mRedLUT, mGrnLUT, mBluLUT, mEntryCount);
    if (status != 0) fw::MsgBox("CalibrateGI.RefineCalibration - GetLUT (" + std::to_string(status) + ")");
    for (auto& curve : mLutSpline) {
      curve = std::make_shared<Spline>();
      curve->InitSpline(Spline::SplineType::Linear, kNumRefinePoints, 0.0, 1.0);
    }
    const std::vector<uint32_t>* tables[3] = {&mRedLUT, &mGrnLUT, &mBluLUT};
    for (int64_t i = 0; i < kNumRefinePoints; ++i) {
      // Spreads the 17 points over the table: with 256 entries, point 4 reads entry 64 (63.75
      // rounded) and point 16 reads entry 255.
      const int64_t k = colour::RoundToInt64(static_cast<double>(mEntryCount - 1) * static_cast<double>(i) / 16.0);
      for (size_t c = 0; c < 3; ++c) {
        const std::vector<uint32_t>& table = *tables[c];
        // A table shorter than the count it reported (a failed read) counts
        // as black there.
        const double value = k >= 0 && static_cast<size_t>(k) < table.size() ? table[static_cast<size_t>(k)] : 0.0;
        mLutSpline[c]->SetY(i, value);
      }
      fw::Thread::Yield();
    }
  }

  // A refined point is neither shown nor measured again; stepY then keeps kNoReading and the pass
  // goes on to the next point.
  if (!mPointRefined[pi]) {
    ShowRefinePoint(p);
    XYZColor reading;
    // The reading taken after this point's last change, in an earlier pass, serves as the starting
    // value and saves a measurement.
    if (mAfterValid[pi]) {
      reading = mAfter[pi];
    } else {
      status = ReadRefinePoint(reading);
      // A failed reading is no grey to decide on.
      if (status != 0) return status;
    }
    Types::xyYColor current = task_support::Chromaticity(reading);
    stepY = current.Y;

    const double entries = static_cast<double>(mEntryCount);
    // With 1024 entries a table value of 600 is step 150, and writing step 150 back gives 600
    // again. Without entries the step is 0, which avoids the division.
    const auto stepValue = [&](size_t c) {
      return entries > 0 ? static_cast<int64_t>(std::trunc(static_cast<double>(mLutSpline[c]->GetY(p)) * 256.0 / entries))
                         : 0;
    };
    const int64_t R0 = stepValue(0), G0 = stepValue(1), B0 = stepValue(2);
    int64_t R = R0, G = G0, B = B0;

    const Types::xyYColor target = task_support::Chromaticity(TargetWhite());

    double dx = std::fabs(current.x - target.x), dy = std::fabs(current.y - target.y);
    // A distance of 0.007 gives 3 steps (3.5 cut off); a smaller one still gives 1, so a point
    // outside the tolerance can move.
    int64_t stepX = std::max<int64_t>(1, static_cast<int64_t>(std::trunc(dx / kStepSize)));
    int64_t stepYSize = std::max<int64_t>(1, static_cast<int64_t>(std::trunc(dy / kStepSize)));
    double tolerance = kTolerance;
    // Dark greys move by single steps whatever the distance, and settle within the wider
    // tolerance.
    if (current.Y < kDarkLuminance) {
      stepX = stepYSize = 1;
      tolerance = kDarkTolerance;
    }
    // At most one flag of each pair can hold, and a difference exactly at the tolerance counts as
    // settled.
    const bool xLow = target.x > current.x && dx > tolerance;
    const bool xHigh = current.x > target.x && dx > tolerance;
    const bool yLow = target.y > current.y && dy > tolerance;
    const bool yHigh = current.y > target.y && dy > tolerance;
    CS_LogWrite("RefineCalibration," + std::to_string(p) + CS_EncodeWP(xLow, xHigh, yLow, yHigh));

    if (!xLow && !xHigh && !yLow && !yHigh) {
      mPointRefined[pi] = true;
    } else {
      const double half = static_cast<double>(stepX + stepYSize) / 2.0;
      // Blue lies low in both x and y, so less blue raises both and more blue lowers both. The
      // change is the mean of the two step counts, and the cut favours the lower value: with 3 and
      // 2 steps, B = 200 goes down to 197 but up only to 202.
      if (xLow && yLow) {
        B = static_cast<int64_t>(std::trunc(static_cast<double>(B) - half));
      } else if (xHigh && yHigh) {
        B = static_cast<int64_t>(std::trunc(static_cast<double>(B) + half));
      } else {
        // Otherwise red follows x and green follows y, each by its own steps.
        if (xHigh) R -= stepX;
        if (xLow) R += stepX;
        if (yHigh) G -= stepYSize;
        if (yLow) G += stepYSize;
      }
      // A channel at its top cannot rise further, so another one is lowered in its place: R = 254
      // plus 3 steps is 257, B loses 3, and the clamp below brings R to 255.
      if (R > 255) {
        B -= stepX;
      } else if (G > 255) {
        B -= stepYSize;
      } else if (B > 255) {
        R -= stepX;
        G -= stepYSize;
      }
      R = std::clamp<int64_t>(R, 0, 255);
      G = std::clamp<int64_t>(G, 0, 255);
      B = std::clamp<int64_t>(B, 0, 255);

      // Taken after the clamp, so only steps that really change a drive count as movement.
      const int64_t dR = R - R0, dG = G - G0, dB = B - B0;
      bool apply = true;
      if (std::abs(dR) == 1 && std::abs(dG) == 1 && std::abs(dB) == 1 && mLastRedChange[pi] != 0 &&
          mLastGrnChange[pi] != 0 && mLastBluChange[pi] != 0 && mLastRedChange[pi] != dR &&
          mLastGrnChange[pi] != dG && mLastBluChange[pi] != dB) {
        // Each channel reverses its last single step: the point oscillates
        // around the target and is as close as steps can bring it.
        mPointRefined[pi] = true;
        // The point is settled either way; this decides only whether the last step is still
        // loaded. The comparison is with the difference left by the point's previous change.
        apply = dx + dy <= mLastTargetDiff[pi];
      }
      if (apply) {
        // Adds up the steps of all points in the pass: changes of +1, -2 and 0 count 3.
        mLutMovement += std::abs(dR) + std::abs(dG) + std::abs(dB);
        const int64_t values[3] = {R, G, B};
        for (size_t c = 0; c < 3; ++c)
          mLutSpline[c]->SetY(p, std::trunc(static_cast<double>(values[c]) * entries / 256.0));
        // Moving one point of a linear curve changes the entries on both sides of it up to the
        // neighbouring points, so the tables are rebuilt whole.
        RebuildTables();
        const int64_t loaded = DeviceSupport::SetLUT(display, mRedLUT, mGrnLUT, mBluLUT, mEntryCount, true);
        if (loaded != 0) fw::MsgBox("CalibrateGI.RefineCalibration - SetLUT (" + std::to_string(loaded) + ")");

        ShowRefinePoint(p);
        XYZColor after;
        status = ReadRefinePoint(after);
        if (status != 0) return status;
        mAfter[pi] = after;
        mAfterValid[pi] = true;

        const Types::xyYColor fresh = task_support::Chromaticity(after);
        std::string message = Vask3_10_Strings::IDS_RefiningCalibration2();
        fw::ReplaceAll(message, "%1%", std::to_string(mIterCount));
        fw::ReplaceAll(message, "%2%", std::to_string(p));
        fw::ReplaceAll(message, "%3%", std::to_string(mLutMovement));
        fw::ReplaceAll(message, "%4%", fw::Format(current.x, "0.000"));
        fw::ReplaceAll(message, "%5%", fw::Format(current.y, "0.000"));
        fw::ReplaceAll(message, "%6%", fw::Format(fresh.x, "0.000"));
        fw::ReplaceAll(message, "%7%", fw::Format(fresh.y, "0.000"));
        SetMessage(message);

        current = fresh;
        stepY = current.Y;
        dx = std::fabs(current.x - target.x);
        dy = std::fabs(current.y - target.y);
        // Kept for the oscillation test when a later pass comes back to this point.
        mLastTargetDiff[pi] = dx + dy;
        mLastRedChange[pi] = dR;
        mLastGrnChange[pi] = dG;
        mLastBluChange[pi] = dB;
      }
    }
  }

  mRefinePoint = p - 1;
  // The pass goes on while points remain and the last reading is bright enough; a reading of 3.2
  // cd/m² sends the next tick back to white.
  if (mRefinePoint >= kLowestRefinePoint && stepY >= kPassEndLuminance) return status;
  mRefinePoint = 16;
  // Both ends are tested only when a pass is over: the limit of passes is exceeded, or the pass
  // moved no drive at all.
  if (mIterCount > kPassLimit) done = true;
  if (mLutMovement < 1) done = true;
  return status;
}
