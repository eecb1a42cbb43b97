#include "graffiti/colors.h"

#include <algorithm>
#include <cmath>

#include "fw/services.h"

namespace graffiti {
namespace GraffitiColors {
namespace {

uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

fw::Color Brighten(fw::Color color, double amount) {
  // 2.55 x amount in hundredths, so whole amounts add exactly (2.55 x 20 is
  // 51, not 50.999...).
  auto up = [&](uint8_t c) { return Channel(std::trunc((c * 100.0 + 255.0 * amount) / 100.0)); };
  return {up(color.red), up(color.green), up(color.blue), color.alpha};
}

fw::Color Darken(fw::Color color, double amount) {
  const int top = std::max({color.red, color.green, color.blue});
  if (top == 0) return color;
  // With hue and saturation fixed, every channel is proportional to the value.
  const double value = top / 255.0;
  const double lowered = std::max(0.0, value - amount / 100.0);
  const double scale = lowered / value;
  auto down = [&](uint8_t c) { return Channel(std::round(c * scale)); };
  return {down(color.red), down(color.green), down(color.blue), color.alpha};
}

fw::Color ComplementReadable(fw::Color color) {
  const double brightness = (299.0 * color.red + 587.0 * color.green + 114.0 * color.blue) / 1000.0;
  return brightness >= 128 ? fw::Color{0, 0, 0, 0} : fw::Color{255, 255, 255, 0};
}

namespace MacOS {
bool IsReducedMotion() { return fw::InputState().ReduceMotion(); }
bool IsReducedTransparency() { return fw::InputState().ReduceTransparency(); }
}  // namespace MacOS

}  // namespace GraffitiColors
}  // namespace graffiti
