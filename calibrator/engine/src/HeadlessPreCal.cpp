// The headless host as a pre-calibration window: each hand-over is kept as
// the texts a pre-calibration window shows for it.
#include "engine/HeadlessHost.h"

void HeadlessHost::ShowUpdateButton() {
  updateShown = true;
  preCal.push_back("ShowUpdateButton");
}

// The target's luminance is its own argument, so the Y of the white is not what gets logged as
// luminance.
void HeadlessHost::DisplayTarget(int64_t kelvin, const XYZColor& white, double luminance) {
  preCal.push_back("DisplayTarget " + std::to_string(kelvin) + "K " + ChromaticityText(white) + " " +
                   LuminanceText(luminance));
}

void HeadlessHost::DisplayDelta(double deltaE) { preCal.push_back("DisplayDelta " + DeltaText(deltaE)); }

// Here everything comes from the one reading: chromaticity, colour temperature and, from its Y,
// the luminance.
void HeadlessHost::DisplayCurrentReading(const XYZColor& white) {
  preCal.push_back("DisplayCurrentReading " + ChromaticityText(white) + " " + KelvinText(white) + " " +
                   LuminanceText(white.Y));
}

// Only the chromaticities are kept, in the order red, green, blue.
void HeadlessHost::SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) {
  preCal.push_back("SetPhosphors " + ChromaticityText(red) + " " + ChromaticityText(green) + " " +
                   ChromaticityText(blue));
}

void HeadlessHost::SetTargetWhite(const XYZColor& white) {
  preCal.push_back("SetTargetWhite " + ChromaticityText(white));
}

void HeadlessHost::SetCurrentWhite(const XYZColor& white) {
  preCal.push_back("SetCurrentWhite " + ChromaticityText(white));
}

// The entry keeps the verdict and not the number; DisplayDelta is the call that records the
// difference itself.
void HeadlessHost::SetWithinTolerance(double deltaE) {
  preCal.push_back(std::string("SetWithinTolerance ") + (WithinTolerance(deltaE) ? "on target" : "off target"));
}

// With no value to keep, the entry marks where the redraw request fell among the other calls.
void HeadlessHost::RefreshTargetGraphic() { preCal.push_back("RefreshTargetGraphic"); }
