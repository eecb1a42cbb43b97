// The shipped sample pictures as files: each tile of an overview shows the
// scene that a click in it opens; the scenes are whole pictures, not flat
// colour, the black-and-white theme is neutral and the skin-tone theme
// holds skin tones; the swatches are flat and the grey ramp runs from black
// to white; the dark twins hold half the values; the soft-proof window's
// default image is the whole matrix.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "ProoferWorld.h"

namespace {

using namespace proofer_testing;

DecodedFile Sample(int64_t index) {
  DecodedFile f = DecodeFile(SamplePath(index));
  EXPECT_EQ(f.width, proofer::kSampleWidth) << SamplePath(index);
  EXPECT_EQ(f.height, proofer::kSampleHeight) << SamplePath(index);
  return f;
}

// What the test asks of a scene's pixels.
struct PixelCensus {
  double lumaSpread = 0;     // the standard deviation of the luma, in levels
  size_t coarseColours = 0;  // distinct colours at 32 levels a channel
  int widestChannelGap = 0;  // the largest max - min of a pixel's channels
  double colourful = 0;      // the share of pixels whose channels lie 40 levels apart or more
  double skinLike = 0;       // the share of warm pixels: red over green over blue, 25 to 140 apart
};
PixelCensus Census(const DecodedFile& f) {
  PixelCensus census;
  std::set<int> colours;
  double sum = 0, squares = 0;
  size_t colourful = 0, skin = 0;
  const size_t pixels = f.rgb.size() / 3;
  for (size_t k = 0; k < pixels; ++k) {
    const int r = f.rgb[3 * k], g = f.rgb[3 * k + 1], b = f.rgb[3 * k + 2];
    const double luma = 0.2974 * r + 0.6273 * g + 0.0753 * b;
    sum += luma;
    squares += luma * luma;
    colours.insert((r / 8) << 10 | (g / 8) << 5 | (b / 8));
    const int gap = std::max({r, g, b}) - std::min({r, g, b});
    census.widestChannelGap = std::max(census.widestChannelGap, gap);
    colourful += gap >= 40;
    skin += r > g && g > b && r - b >= 25 && r - b <= 140 && r >= 60;
  }
  const double mean = sum / static_cast<double>(pixels);
  census.lumaSpread = std::sqrt(squares / static_cast<double>(pixels) - mean * mean);
  census.coarseColours = colours.size();
  census.colourful = static_cast<double>(colourful) / static_cast<double>(pixels);
  census.skinLike = static_cast<double>(skin) / static_cast<double>(pixels);
  return census;
}

TEST(SamplePictures, EachOverviewTileShowsTheSceneThatAClickInItOpens) {
  for (int64_t overview = 0; overview <= 4; ++overview) {
    SCOPED_TRACE(proofcore::SampleFileNames()[static_cast<size_t>(overview)]);
    const DecodedFile f = Sample(overview);
    ASSERT_FALSE(f.rgb.empty());
    const int n = proofer::OverviewTiles(overview);
    for (int row = 0; row < n; ++row)
      for (int column = 0; column < n; ++column) {
        SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
        const int64_t scene = proofer::TileImage(overview, column, row);
        const SceneMatch shown = SceneInTile(f.rgb, f.width, f.height, n, column, row);
        EXPECT_EQ(shown.index, scene);
        EXPECT_LT(shown.distance, kSameScene);
        // A click at the tile's middle goes where the tile shows: from the
        // matrix to the theme holding the scene, from a theme to the scene.
        int64_t grid = overview, index = overview;
        const double x = (column + 0.5) * f.width / n, y = (row + 0.5) * f.height / n;
        proofcore::NextMatrixSelection(
            grid, index, proofcore::QuadrantAt(x, y, static_cast<double>(f.width), static_cast<double>(f.height)));
        if (overview == 0) {
          EXPECT_EQ((scene - 1) / 4, index);
        } else {
          EXPECT_EQ(index, scene);
        }
      }
  }
}

TEST(SamplePictures, TheScenesAreWholePicturesOfTheirThemes) {
  for (int64_t i = 4; i <= 20; ++i) {
    SCOPED_TRACE(proofcore::SampleFileNames()[static_cast<size_t>(i)]);
    const PixelCensus census = Census(Sample(i));
    EXPECT_GT(census.lumaSpread, 20) << "light and shade, not one flat colour";
    EXPECT_GT(census.coarseColours, i >= 17 || i == 4 ? 20u : 200u) << "gradients, not a few tiles";
    if (i >= 17 || i == 4) {
      EXPECT_LE(census.widestChannelGap, 2) << "black and white";
    } else {
      EXPECT_GT(census.colourful, 0.02) << "in colour";
    }
    if (i >= 9 && i <= 12) {
      EXPECT_GT(census.skinLike, 0.05) << "skin tones";
    }
  }
}

TEST(SamplePictures, TheSwatchesAreFlatAndTheGreyRampRunsFromBlackToWhite) {
  for (int64_t i = 21; i <= 23; ++i) {
    const DecodedFile f = Sample(i);
    const proofer::Rgb swatch = proofer::SwatchColour(i);
    int worst = 0;
    for (size_t k = 0; k < f.rgb.size(); k += 3)
      worst = std::max(
          {worst, std::abs(f.rgb[k] - swatch.r), std::abs(f.rgb[k + 1] - swatch.g), std::abs(f.rgb[k + 2] - swatch.b)});
    EXPECT_LE(worst, 2) << i;
  }
  const DecodedFile ramp = Sample(24);
  auto at = [&](int64_t x, int64_t y, int c) {
    return static_cast<int>(ramp.rgb[static_cast<size_t>((y * ramp.width + x) * 3 + c)]);
  };
  for (int64_t y : {ramp.height / 4, 3 * ramp.height / 4})
    for (int64_t x = 0; x < ramp.width; ++x) {
      EXPECT_LE(std::abs(at(x, y, 0) - at(x, y, 1)), 1);
      EXPECT_LE(std::abs(at(x, y, 2) - at(x, y, 1)), 1);
    }
  // The upper half: smooth, every column within a few levels of its share
  // of white.
  const int64_t smooth = ramp.height / 4;
  EXPECT_LE(at(0, smooth, 1), 2);
  EXPECT_GE(at(ramp.width - 1, smooth, 1), 253);
  for (int64_t x = 0; x < ramp.width; ++x) ASSERT_NEAR(at(x, smooth, 1), 255.0 * x / (ramp.width - 1), 3) << x;
  // The lower half: the steps, read at their middles.
  for (int step = 0; step < proofer::kRampSteps; ++step) {
    const int64_t x = (2 * step + 1) * ramp.width / (2 * proofer::kRampSteps);
    EXPECT_NEAR(at(x, 3 * ramp.height / 4, 1), proofer::RampStepValue(step), 2) << step;
  }
}

TEST(SamplePictures, TheDarkTwinsHoldHalfTheValues) {
  for (int64_t i : proofer::kDarkTwins) {
    SCOPED_TRACE(proofcore::SampleFileNames()[static_cast<size_t>(i)]);
    const DecodedFile normal = Sample(i);
    const DecodedFile dark = DecodeFile(proofcore::DarkTwinPath(SamplePath(i)));
    ASSERT_EQ(dark.rgb.size(), normal.rgb.size());
    double difference = 0;
    for (size_t k = 0; k < normal.rgb.size(); ++k) difference += std::abs(dark.rgb[k] - normal.rgb[k] / 2.0);
    EXPECT_LT(difference / static_cast<double>(normal.rgb.size()), 1.0);
  }
}

TEST(SamplePictures, TheSoftProofDefaultImageIsTheWholeMatrix) {
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string matrix = bytes(SamplePath(0));
  ASSERT_FALSE(matrix.empty());
  EXPECT_EQ(bytes(DataFolder() + "/Test Image/MatrixLarge.jpg"), matrix);
}

}  // namespace
