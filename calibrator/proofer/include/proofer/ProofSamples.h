// The colours of the generated sample images: each single image of the
// matrix (indexes 5 to 20) and each swatch (21 to 23) is one flat colour of
// its own; the quadrant images (1 to 4) and the whole matrix (0) are tiled
// from the single images' colours. The build's sample writer and the tests
// that measure the loaded pictures share them.
#pragma once

#include <array>
#include <cstdint>

namespace proofer {

constexpr int kSampleWidth = 128, kSampleHeight = 96;

struct Rgb {
  uint8_t r, g, b;
};

// The flat colour of a single image or swatch (black for the others).
constexpr Rgb SampleColour(int64_t index) {
  constexpr std::array<Rgb, 19> colours = {{
      {200, 40, 40},   {40, 200, 40},   {40, 40, 200},  {200, 200, 40},  {200, 40, 200},  {40, 200, 200},
      {230, 130, 60},  {120, 60, 20},   {60, 120, 230}, {130, 230, 60},  {230, 60, 130},  {90, 90, 90},
      {170, 170, 170}, {20, 20, 20},    {240, 240, 240}, {100, 50, 160},
      {240, 220, 30},  {120, 40, 150},  {30, 200, 220},  // the yellow, purple and cyan swatches
  }};
  return index >= 5 && index <= 23 ? colours[static_cast<size_t>(index - 5)] : Rgb{0, 0, 0};
}

// The samples that have a "_dark" twin at half the values.
constexpr std::array<int64_t, 3> kDarkTwins = {0, 21, 24};

}  // namespace proofer
