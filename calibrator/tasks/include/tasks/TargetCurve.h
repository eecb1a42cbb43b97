// The tone curve a calibration run aims at. A display object holds its
// target tone response twice: as a target gamma (what the settings panel
// shows and the display record keeps) and as three target curves (what the
// solvers calibrate to). The calibration library's default curves are the
// gamma sampled at 11 points and read by straight lines between them, which
// lie above the power curve and make the shadows too light; a display kind's
// defaults and a restored profile change the gamma without building its
// curves. So the curves are built from the gamma where a gamma entry is
// picked and again where a run starts.
#pragma once

#include "globals/PluginClasses.h"

namespace target_curve {

// What a pick of a gamma entry of the settings panel writes into the
// display object: the three target curves become the fine curve of that
// gamma (exactly 0 removes them: the display's native response), and the
// target no longer names a target file (the untitled target's name).
void SetFromGammaEntry(const plugins::Lumtra& display, double gamma);

// At the start of a calibration run: when the target gamma is a gamma (above
// 0) and the target is not a target file's, the target curves are built
// from that gamma as a pick of its entry builds them; the target's name is
// kept. A curve file's curves (target gamma -1), the native response (0)
// and a target file's own curves stay as they are. True when the curves
// were built.
bool BuildForStoredGamma(const plugins::Lumtra& display);

// Whether the target was read from a target file (or saved as one): its
// path names a file rather than being a bare name.
bool IsTargetFile(const plugins::Lumtra& display);

}  // namespace target_curve
