// The layout of the generated sample pictures, shared by the build's sample
// writer and the tests that measure the loaded pictures: the size of every
// sample, which single picture each tile of an overview shows (so that a
// click in a tile opens the picture it shows), the swatches' flat colours,
// the grey ramp's steps and the samples that have a "_dark" twin. The
// single pictures themselves (indexes 5 to 20) are drawn scenes: nothing
// in them is at a place a test may rely on.
#pragma once

#include <array>
#include <cstdint>

namespace proofer {

// Every sample, overviews and swatches included, is this size (4:3).
constexpr int kSampleWidth = 1600, kSampleHeight = 1200;

struct Rgb {
  uint8_t r, g, b;
};

// The tiles per side of an overview: the whole matrix (0) is 4 × 4, each
// quadrant's picture (1 to 4) 2 × 2.
constexpr int OverviewTiles(int64_t overview) { return overview == 0 ? 4 : 2; }

// The single picture (5 to 20) that tile (column, row) of an overview shows:
// in a quadrant's picture its four parts in reading order; in the whole
// matrix each quadrant's picture in its quarter.
constexpr int64_t TileImage(int64_t overview, int column, int row) {
  if (overview == 0) {
    const int64_t quadrant = 1 + (row / 2) * 2 + column / 2;
    return 4 * quadrant + 1 + (row % 2) * 2 + column % 2;
  }
  return 4 * overview + 1 + row * 2 + column;
}

// The flat colour of a swatch: 21 yellow, 22 purple, 23 cyan (black for the
// others).
constexpr Rgb SwatchColour(int64_t index) {
  constexpr std::array<Rgb, 3> swatches = {{{240, 220, 30}, {120, 40, 150}, {30, 200, 220}}};
  return index >= 21 && index <= 23 ? swatches[static_cast<size_t>(index - 21)] : Rgb{0, 0, 0};
}

// The grey ramp (24): its upper half runs smoothly from black at the left
// edge to white at the right, its lower half in kRampSteps equal steps.
constexpr int kRampSteps = 16;
constexpr uint8_t RampStepValue(int step) { return static_cast<uint8_t>(255 * step / (kRampSteps - 1)); }

// The samples that have a "_dark" twin at half the values.
constexpr std::array<int64_t, 3> kDarkTwins = {0, 21, 24};

}  // namespace proofer
