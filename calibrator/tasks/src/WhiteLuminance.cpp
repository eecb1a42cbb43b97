// The joint iteration of white point and white luminance (code 78): like
// the white-point iteration it trims the tops of the red, green and blue
// channels of the display's table, one step per call, and adds a luminance
// target: all three maxima rise together while the white is too dim (no
// further than the highest leaves room under 255) and fall together while
// it is more than 0.5 cd/m² too bright, one unit per 2 cd/m².
#include <algorithm>
#include <cmath>

#include "devicesupport/DeviceSupport.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "tasks/CoreLuminance.h"
#include "texts/Vask3_10_Strings.h"
#include "TaskSupport.h"

namespace {

constexpr double kChromaTolerance = 0.001;
constexpr double kBrightTolerance = 0.5;     // cd/m² above the target
constexpr double kLuminancePerStep = 2;      // cd/m² per 1/255 of the maxima
constexpr int64_t kMaxIterations = 9;
constexpr int64_t kLowestMaximum = 32;

}  // namespace

int64_t CoreLuminance::IterateWPWL(bool /*refineCorrection: the maxima are always loaded as they are*/,
                                   int64_t& done) {
  done = 0;
  mIterCount += 1;
  const plugins::Lumtra& gamma = Globals::gGamma;
  const uint32_t handle = gamma.GetMonitorHandle();
  int64_t r = 0, g = 0, b = 0;
  int64_t status = DeviceSupport::GetWhitepointLUT(handle, r, g, b);
  if (status != 0) {
    Utils::DisplayError("IterateWPWL-GetWhitepointLUT returned err = " + std::to_string(status), status,
                        "CoreLuminance", "IterateWPWL", false, 6);
    // Without the current maxima every step would start from black.
    return status;
  }
  const int64_t r0 = r, g0 = g, b0 = b;

  const Types::xyYColor current = task_support::Chromaticity(mWhitePoint);
  const Types::xyYColor target = task_support::Chromaticity(TargetWhite());
  const double targetY = gamma.GetTargetWhiteLuminance();

  std::string message = Vask3_10_Strings::IDS_RefiningWhitePointWhiteLuminance();
  fw::ReplaceAll(message, "%x", fw::Format(current.x, "#0.000"));
  fw::ReplaceAll(message, "%y", fw::Format(current.y, "#0.000"));
  fw::ReplaceAll(message, "%Y", fw::Format(current.Y, "#0.0"));
  SetMessage(message);

  const double dx = std::fabs(current.x - target.x), dy = std::fabs(current.y - target.y);
  const double dY = std::fabs(current.Y - targetY);
  const bool xLow = target.x > current.x && dx > kChromaTolerance;
  const bool xHigh = current.x > target.x && dx > kChromaTolerance;
  const bool yLow = target.y > current.y && dy > kChromaTolerance;
  const bool yHigh = current.y > target.y && dy > kChromaTolerance;
  // Without a luminance target (-1, or 0 as a field can hold it) only the
  // chromaticity is iterated.
  const bool hasTarget = targetY > 0;
  const bool lumLow = hasTarget && current.Y < targetY;
  const bool lumHigh = hasTarget && current.Y > targetY && dY > kBrightTolerance;
  const auto stepX = static_cast<int64_t>(std::floor(dx / kChromaTolerance));
  const auto stepY = static_cast<int64_t>(std::floor(dy / kChromaTolerance));
  auto stepL = static_cast<int64_t>(std::floor(dY / kLuminancePerStep));
  if (lumLow) stepL = std::max<int64_t>(stepL, 1);
  CS_LogWrite(fw::Format(current.x, "0.0000") + "," + fw::Format(current.y, "0.0000") + "," +
              fw::Format(current.Y, "0.00") + "," + std::to_string(r) + "," + std::to_string(g) + "," +
              std::to_string(b) + CS_EncodeWPWL(xLow, xHigh, yLow, yHigh, lumLow, lumHigh));

  if (!xLow && !xHigh && !yLow && !yHigh && !lumLow && !lumHigh) {
    CS_LogWrite("IterateWPWL - all tweaked");
    done = 1;
    gamma.SetWhitePointScale(r, g, b);
    return 0;
  }

  Adjust_xy(r, g, b, xLow, xHigh, yLow, yHigh, stepX, stepY);
  if (lumLow && r < 255 && g < 255 && b < 255) {
    const int64_t s = std::min({stepL, 255 - r, 255 - g, 255 - b});
    r += s;
    g += s;
    b += s;
  }
  if (lumHigh) {
    r -= stepL;
    g -= stepL;
    b -= stepL;
  }
  if (r > 255) {
    b -= stepX;
  } else if (g > 255) {
    b -= stepY;
  } else if (b > 255) {
    r -= stepX;
    g -= stepY;
  }
  for (int64_t* c : {&r, &g, &b}) *c = std::max<int64_t>(std::min<int64_t>(*c, 255), kLowestMaximum);

  status = DeviceSupport::SetWhitepointLUT(handle, r, g, b);
  if (status != 0)
    Utils::DisplayError("IterateWPWL-SetWhitepointLUT returned err = " + std::to_string(status), status,
                        "CoreLuminance", "IterateWPWL", false, 6);

  status = ReadPatch(1, 0, mReading, mCount, gamma.GetMonitorType() == 2);
  // A failed reading is no white to go on from.
  if (status != 0) return status;
  mWhitePoint = mReading;
  if (mIterCount >= kMaxIterations || (r == r0 && g == g0 && b == b0)) {
    if (mIterCount >= kMaxIterations) CS_LogWrite("IterateWPWL - safety valve - mIterCount = " + std::to_string(mIterCount));
    done = 1;
    gamma.SetWhitePointScale(r, g, b);
  }
  return 0;
}
