// The multi-display brightness routines of the classic wizard's matching
// track: whether the wizard is in that track, marking the white luminance of
// every display chosen for matching as not measured, and whether any chosen
// display still lacks one. A white luminance of exactly -1 means not
// measured. The walks visit the chosen displays among indices 0 to 5 and
// leave the display list's current display and Globals::gGamma as they found
// them, also when an error ends the walk.
#pragma once

namespace Utils {

bool IsCorvasync();
void ResetCorrectedBrightness();
bool isBrightnessMeasurementNecessary();

}  // namespace Utils
