// The proof windows' two renderings at the canvas's size at scale 2
// (1334 × 1000) and at a photograph's (4000 × 3000): the display transform
// (working space → display) and the proofing transform with gamut check
// through a CMYK printer, applied in place to 8-bit RGB rows.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <vector>

#include "proofcore/ColourTransforms.h"
#include "proofcore_testing/TestProfiles.h"

namespace {

using proofcore::Profile;
using proofcore::Transform;

std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 4000) & 0xFF);
  return v;
}

void Run(benchmark::State& state, const proofcore::TransformRef& t) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::vector<uint8_t> source = Picture(w, h);
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    pixels = source;
    t->ApplyRGB8(pixels.data(), w, h, static_cast<size_t>(w) * 3);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_DisplayTransform(benchmark::State& state) {
  const auto ws = Profile::FromBytes(
      proofcore_testing::RgbProfile("WS", {0.3127, 0.3290}, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, 2.2));
  const auto display = Profile::FromBytes(proofcore_testing::WideGamutDisplayProfile());
  Run(state, Transform::Multiprofile({ws, display}, TYPE_RGB_8, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0));
}

void BM_ProofingTransformWithGamutCheck(benchmark::State& state) {
  const auto ws = Profile::FromBytes(
      proofcore_testing::RgbProfile("WS", {0.3127, 0.3290}, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, 2.2));
  const auto display = Profile::FromBytes(proofcore_testing::WideGamutDisplayProfile());
  const auto printer = Profile::FromBytes(proofcore_testing::CmykPrinterProfile());
  Run(state, Transform::Proofing(ws, TYPE_RGB_8, display, TYPE_RGB_8, printer, 0, 1, 0x4000 | 0x1000 | 0x2000));
}

}  // namespace

BENCHMARK(BM_DisplayTransform)->Args({1334, 1000})->Args({4000, 3000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProofingTransformWithGamutCheck)->Args({1334, 1000})->Args({4000, 3000})->Unit(benchmark::kMillisecond);
