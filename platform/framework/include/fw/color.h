// Colours of the framework: 8-bit RGB plus a transparency, and colour groups
// (one colour for the light and one for the dark appearance).
#pragma once

#include <cstdint>

namespace fw {

// The alpha is a transparency: 0 opaque, 255 fully transparent.
struct Color {
  uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color RGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t transparency = 0) {
  return Color{red, green, blue, transparency};
}

// 0xRRGGBB, as colours are written in the texts ("#C8C9C7" is 0xC8C9C7).
constexpr Color ColorFromHex(uint32_t rrggbb, uint8_t transparency = 0) {
  return Color{static_cast<uint8_t>(rrggbb >> 16), static_cast<uint8_t>(rrggbb >> 8),
               static_cast<uint8_t>(rrggbb), transparency};
}

// A colour that may differ between the light and the dark appearance. Made
// from one colour it is that colour in both.
class ColorGroup {
 public:
  constexpr ColorGroup() = default;
  constexpr ColorGroup(Color single) : light_(single), dark_(single) {}  // NOLINT: a colour is a group
  constexpr ColorGroup(Color light, Color dark) : light_(light), dark_(dark) {}
  constexpr Color Light() const { return light_; }
  constexpr Color Dark() const { return dark_; }
  constexpr Color Value(bool darkAppearance) const { return darkAppearance ? dark_ : light_; }
  friend bool operator==(const ColorGroup&, const ColorGroup&) = default;

 private:
  Color light_, dark_;
};

}  // namespace fw
