// How a calibrated virtual display's grey measures up, judged from outside
// the application: the saved profile's video-card gamma, decoded from the
// file, loaded into the virtual display's table; a grey ramp of 17 levels
// shown on the whole display and read with the application's colorimeter
// (the display type its runs read with); the figures of grey_figures.h
// against the target white and gamma. The flow-quality program and the
// tests of the calibration flows judge a saved calibration by it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "globals/PluginClasses.h"
#include "grey_figures.h"

namespace grey_judge {

constexpr int kLevels = 17;

// Loads the vcgt of the profile file into the display's table, sampled at
// the display's table size. An error text when the file cannot be read, has
// no usable vcgt, or the display is unknown; "" on success.
std::string LoadProfileTable(uint32_t display, const std::string& profilePath);

// The ramp shown on the display through the table it holds, read with
// Globals::gSensor; nullopt when a reading fails. Readings in cd/m².
std::optional<grey_figures::Figures> JudgeGrey(uint32_t display, const plugins::XYZColor& targetWhite,
                                               double targetGamma);

}  // namespace grey_judge
