// The control capabilities and calibration targets that suit a display's
// monitor kind (0 LCD, 1 CRT, 2 projector, 3 laptop), given to the display
// object in memory; nothing is written to its record.
#pragma once

#include "globals/PluginClasses.h"

namespace DisplayTypeDefaults {

// Monitor kinds of a display object.
constexpr int64_t kMonitorUnknown = -1, kMonitorLCD = 0, kMonitorCRT = 1, kMonitorProjector = 2,
                  kMonitorLaptop = 3;
// Values of mDisplayType, mDisplayTechnology and mBacklightTechnology.
constexpr int64_t kTypeDesktop = 1, kTypeLaptop = 2, kTypeFrontProjector = 3;
constexpr int64_t kTechnologyUnspecified = 0, kTechnologyCRT = 1, kTechnologyLCD = 2;
constexpr int64_t kBacklightUnspecified = 0, kBacklightFlorescent = 1;
constexpr int64_t kWhitePointNative = -1;

// Clears the six capability flags and both technologies, then gives the
// display the capabilities of its kind and the target gamma 2.2, then the
// targets of its kind (grey balance, white point, target-file luminances,
// room light, luminance mode, target name). A kind outside 0 to 3 shows
// "Error setting values from monitor type." and keeps the display type and
// every target but the gamma.
void SetDefaults(const plugins::Lumtra& gamma);

}  // namespace DisplayTypeDefaults
