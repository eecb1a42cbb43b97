// Any text through the four readers of the result document's values: none
// fails, and what a writer makes of a read triple reads back the same to
// four decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <string>

#include "analysis_app/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const XYZColor xyz = Utils::Str2XYZ(text);
  (void)Utils::Str2Lab(text);
  (void)Utils::Str2RGB(text);
  (void)Utils::Str2DeltaE(text);
  const auto ordinary = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e9; };
  if (ordinary(xyz.X) && ordinary(xyz.Y) && ordinary(xyz.Z)) {
    const XYZColor back = Utils::Str2XYZ(Utils::XYZ2Str(xyz));
    // Half the last decimal, plus the few units in the last place that the
    // written value itself is off by once read back as a double.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 5e-5 + 4 * DBL_EPSILON * std::fabs(a); };
    if (!near(back.X, xyz.X) || !near(back.Y, xyz.Y) || !near(back.Z, xyz.Z)) std::abort();
  }
  return 0;
}
