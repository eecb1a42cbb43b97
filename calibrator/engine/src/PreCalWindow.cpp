#include "engine/PreCalWindow.h"

#include "colour/conversions.h"
#include "EngineSupport.h"
#include "fw/format.h"

std::string PreCalWindow::DeltaText(double deltaE) { return fw::Format(deltaE, "#0.00\\ \\D\\a\\b"); }

std::string PreCalWindow::ChromaticityText(const XYZColor& color) {
  const Types::xyYColor c = ColorSpaces::XYZ2xyY(engine_support::Colour(color));
  return fw::Format(c.x, "0.000\\,\\ ") + fw::Format(c.y, "0.000\\ \\x\\y");
}

std::string PreCalWindow::KelvinText(const XYZColor& color) {
  return fw::Format(static_cast<double>(ColorSpaces::XYZ2Kelvin(engine_support::Colour(color))), "####0\\K");
}

std::string PreCalWindow::LuminanceText(double luminance) {
  return fw::Format(luminance, luminance < 20 ? "0.000\\ \\c\\d\\/\\m\\^\\2" : "##0.0\\ \\c\\d\\/\\m\\^\\2");
}
