// The white-point iteration: the display's white is brought to the target
// chromaticity by trimming the tops of the red, green and blue channels of
// its lookup table, one step per call (code 77), until the white is within
// 0.001 in x and y, a step moves nothing, or the ninth call since code 84.
#include <algorithm>
#include <cmath>

#include "colour/conversions.h"
#include "devicesupport/DeviceSupport.h"
#include "EngineSupport.h"
#include "engine/CoreSample.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr double kTolerance = 0.001;
constexpr int64_t kMaxIterations = 9;

Types::xyYColor Chromaticity(const plugins::XYZColor& c) { return ColorSpaces::XYZ2xyY(engine_support::Colour(c)); }

// Converts a chromaticity error into lookup-table counts, one per full 0.001: 0.0035 gives 3. The
// minimum of 1 applies to an axis within tolerance too, so the flags, not the step, tell whether
// that axis needs correcting.
int64_t StepFor(double difference) {
  return std::max<int64_t>(static_cast<int64_t>(std::floor(difference / kTolerance)), 1);
}

}  // namespace

// Expects mWhitePoint to hold the latest reading of the white. Each call compares it with the
// target, moves the channel tops, writes them and reads the white again. The caller repeats while
// the result is 0 and done stays 0; a non-zero result is a failure and leaves done at 0.
int64_t CoreSample::IterateWP(bool /*refineCorrection*/, int64_t& done) {
  done = 0;
  mIterCount += 1;
  const plugins::Lumtra& gamma = Globals::gGamma;
  const uint32_t handle = gamma.GetMonitorHandle();
  int64_t r = 0, g = 0, b = 0;
  int64_t status = DeviceSupport::GetWhitepointLUT(handle, r, g, b);
  if (status != 0) {
    fw::MsgBox("CalibrateG.IterateWP-GetWhitepointLUT returned err = " + std::to_string(status));
    // Without the current maxima the iteration would start from black.
    return status;
  }
  // Kept to recognise a step that changed nothing, for instance because the limits in Adjust_xy
  // cancelled it.
  const int64_t r0 = r, g0 = g, b0 = b;

  const Types::xyYColor current = Chromaticity(mWhitePoint);
  const Types::xyYColor target = Chromaticity(TargetWhite());

  std::string message = Vask3_10_Strings::IDS_RefiningWhitePoint();
  fw::ReplaceAll(message, "%x", fw::Format(current.x, "#0.000"));
  fw::ReplaceAll(message, "%y", fw::Format(current.y, "#0.000"));
  SetMessage(message);

  const double dx = std::fabs(current.x - target.x), dy = std::fabs(current.y - target.y);
  const int64_t stepX = StepFor(dx), stepY = StepFor(dy);
  // Low and high exclude each other on an axis, and both are false within the tolerance.
  const bool xLow = target.x > current.x && dx > kTolerance;
  const bool xHigh = current.x > target.x && dx > kTolerance;
  const bool yLow = target.y > current.y && dy > kTolerance;
  const bool yHigh = current.y > target.y && dy > kTolerance;
  CS_LogWrite(std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) +
              CS_EncodeWP(xLow, xHigh, yLow, yHigh) + "," + std::to_string(stepX) + "," + std::to_string(stepY));

  if (!xLow && !xHigh && !yLow && !yHigh) {
    done = 1;
    gamma.SetWhitePointScale(r, g, b);
    return 0;
  }
  Adjust_xy(r, g, b, xLow, xHigh, yLow, yHigh, stepX, stepY);
  status = DeviceSupport::SetWhitepointLUT(handle, r, g, b);
  if (status != 0) fw::MsgBox("CalibrateG.IterateWP-SetWhitepointLUT returned err = " + std::to_string(status));

  // The white the task list showed before the iteration, read again.
  status = ReadPatch(1, 0, mReading, mCount, gamma.GetMonitorType() == 2);
  if (status != 0) return status;
  // ReadPatch clears its output before measuring, so the reading goes to mReading first and a
  // failed one leaves the previous white intact.
  mWhitePoint = mReading;
  // Being on target is not tested here; the next call finds that out from the new white before it
  // adjusts anything.
  if (mIterCount >= kMaxIterations || (r == r0 && g == g0 && b == b0)) {
    if (mIterCount >= kMaxIterations) CS_LogWrite("CalibrateG.IterateWP - safety valve");
    done = 1;
    gamma.SetWhitePointScale(r, g, b);
  }
  return 0;
}

// More red raises x, more green raises y, and more blue lowers both. A channel that alone stands
// at 255 cannot go higher, so the other two move the opposite way instead.
void CoreSample::Adjust_xy(int64_t& r, int64_t& g, int64_t& b, bool xLow, bool xHigh, bool yLow, bool yHigh,
                           int64_t stepX, int64_t stepY) {
  // A channel is at the top when it alone stands at 255; decided once.
  const bool redTop = r == 255 && g < 255 && b < 255;
  const bool greenTop = g == 255 && r < 255 && b < 255;
  const bool blueTop = b == 255 && r < 255 && g < 255;
  // Blue serves both axes at once, so it moves by the average step: with steps 3 and 4, a top of
  // 200 falls to 196 or rises to 203 after truncation.
  const double half = static_cast<double>(stepX + stepY) / 2.0;
  if (xLow && yLow && !blueTop) {
    b = static_cast<int64_t>(std::trunc(static_cast<double>(b) - half));
  } else if (xHigh && yHigh && !blueTop) {
    b = static_cast<int64_t>(std::trunc(static_cast<double>(b) + half));
  } else {
    if (xHigh) {
      if (!redTop) {
        r -= stepX;
      } else {
        g += stepX;
        b += stepX;
      }
    }
    if (xLow) {
      if (!redTop) {
        r += stepX;
      } else {
        // With red alone at 255 and stepX 3, green 250 and blue 240 become 247 and 237, which
        // raises the share of red.
        g -= stepX;
        b -= stepX;
      }
    }
    if (yHigh) {
      if (!greenTop) {
        g -= stepY;
      } else {
        r += stepY;
        b += stepY;
      }
    }
    if (yLow) {
      if (!greenTop) {
        g += stepY;
      } else {
        r -= stepY;
        b -= stepY;
      }
    }
  }
  // A channel pushed past 255 is cut back below, so part of its step would be lost; lowering other
  // channels makes up for it. Red 254 plus 3 gives 257, so blue drops by 3 and red ends at 255.
  // Only the first overflow in this order is compensated.
  if (r > 255) {
    b -= stepX;
  } else if (g > 255) {
    b -= stepY;
  } else if (b > 255) {
    r -= stepX;
    g -= stepY;
  }
  // The floor of 32 keeps repeated lowering from driving a channel to black or below zero.
  for (int64_t* c : {&r, &g, &b}) *c = std::max<int64_t>(std::min<int64_t>(*c, 255), 32);
}

// A target kelvin of -1 stands for the uncorrected white, so the iteration then aims at the stored
// white of the display itself.
CoreSample::XYZColor CoreSample::TargetWhite() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  XYZColor white;
  if (gamma.GetTargetKelvin() == -1) {
    gamma.GetUncorrectedWhite(white);
  } else {
    gamma.GetTargetWhitePoint(white);
  }
  return white;
}

std::string CoreSample::CS_EncodeWP(bool xLow, bool xHigh, bool yLow, bool yHigh) {
  std::string code = xLow ? ",xLo" : xHigh ? ",xHi" : ",xOK";
  code += yLow ? ",yLo" : yHigh ? ",yHi" : ",yOK";
  return code;
}

std::string CoreSample::CS_EncodeWPWL(bool xLow, bool xHigh, bool yLow, bool yHigh, bool lumLow, bool lumHigh) {
  return CS_EncodeWP(xLow, xHigh, yLow, yHigh) + (lumLow ? ",lumLo" : lumHigh ? ",lumHi" : ",lumOK");
}

void CoreSample::CS_LogWrite(const std::string& /*line*/) {}
