// Writes the before-and-after proofer's 25 sample pictures into a folder:
// sixteen drawn scenes (sample_scenes.h), four to a theme; each theme's
// picture shows its four scenes as 2 × 2 tiles and the whole matrix the
// four themes so (4 × 4 tiles), each tile its scene scaled down, so that a
// click in a tile opens what it shows; then three flat swatches and a grey
// ramp, and dark twins ("_dark") of the matrix, the yellow swatch and the
// ramp at half the values. Every picture has the size ProofSamples.h
// gives. Also the L*-RGB working space, "LStar-RGB.icc", into a second
// folder.
//   make_proof_samples PROOF_FOLDER DEFS_FOLDER
#include <cstddef>
#include <cstdio>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <lcms2.h>

#include <cmath>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "proofcore/SampleSet.h"
#include "proofer/ProofSamples.h"
#include "sample_scenes.h"

namespace {

constexpr int kWidth = proofer::kSampleWidth, kHeight = proofer::kSampleHeight;
// At this quality, with the colour halved in each direction as cameras
// store it, the smooth gradients the pictures are made of show no loss,
// and the set stays a few megabytes.
constexpr int kQuality = 90;

using Image = std::vector<uint8_t>;  // kWidth × kHeight × RGB

uint8_t* Pixel(Image& image, int x, int y) { return &image[(static_cast<size_t>(y) * kWidth + x) * 3]; }

// An overview: each tile the mean of the n × n pixel blocks of its single
// picture, thin light gutters between the tiles.
Image Overview(int64_t overview, const std::vector<Image>& singles) {
  const int n = proofer::OverviewTiles(overview), tileWidth = kWidth / n, tileHeight = kHeight / n;
  Image image(static_cast<size_t>(kWidth) * kHeight * 3);
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column) {
      const Image& single = singles[static_cast<size_t>(proofer::TileImage(overview, column, row) - 5)];
      for (int y = 0; y < tileHeight; ++y)
        for (int x = 0; x < tileWidth; ++x) {
          int sum[3] = {0, 0, 0};
          for (int dy = 0; dy < n; ++dy)
            for (int dx = 0; dx < n; ++dx) {
              const uint8_t* p = &single[(static_cast<size_t>(y * n + dy) * kWidth + x * n + dx) * 3];
              for (int c = 0; c < 3; ++c) sum[c] += p[c];
            }
          uint8_t* out = Pixel(image, column * tileWidth + x, row * tileHeight + y);
          for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((sum[c] + n * n / 2) / (n * n));
        }
    }
  constexpr int kGutter = 2;  // pixels on each side of a boundary
  for (int k = 1; k < n; ++k)
    for (int d = -kGutter; d < kGutter; ++d) {
      for (int y = 0; y < kHeight; ++y) std::fill_n(Pixel(image, k * tileWidth + d, y), 3, 236);
      for (int x = 0; x < kWidth; ++x) std::fill_n(Pixel(image, x, k * tileHeight + d), 3, 236);
    }
  return image;
}

Image Flat(proofer::Rgb colour) {
  Image image(static_cast<size_t>(kWidth) * kHeight * 3);
  for (size_t k = 0; k < image.size(); k += 3) {
    image[k] = colour.r;
    image[k + 1] = colour.g;
    image[k + 2] = colour.b;
  }
  return image;
}

// The grey ramp: smooth in its upper half, in equal steps in its lower.
Image GreyRamp() {
  Image image(static_cast<size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int value = y < kHeight / 2 ? (255 * x + (kWidth - 1) / 2) / (kWidth - 1)
                                        : proofer::RampStepValue(x * proofer::kRampSteps / kWidth);
      std::fill_n(Pixel(image, x, y), 3, static_cast<uint8_t>(value));
    }
  return image;
}

Image Halved(Image image) {
  for (uint8_t& v : image) v = static_cast<uint8_t>(v / 2);
  return image;
}

bool WriteJpeg(const std::string& path, const Image& image) {
  const std::string temporary = path + ".part";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kQuality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&image[static_cast<size_t>(cinfo.next_scanline) * kWidth * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const bool closed = std::fclose(out) == 0;
  return closed && std::rename(temporary.c_str(), path.c_str()) == 0;
}

void SetText(cmsHPROFILE p, cmsTagSignature tag, const char* text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(mlu, "en", "US", text);
  cmsWriteTag(p, tag, mlu);
  cmsMLUfree(mlu);
}

// The L*-RGB working space: the published primaries under D50, each
// channel's value the CIE lightness L* / 100.
bool WriteLStarRGB(const std::string& folder) {
  constexpr int kEntries = 4096;
  std::vector<cmsFloat32Number> table(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    const double l = 100.0 * i / (kEntries - 1);
    table[static_cast<size_t>(i)] =
        static_cast<cmsFloat32Number>(l > 8 ? std::pow((l + 16) / 116, 3) : l / (24389.0 / 27.0));
  }
  cmsToneCurve* curve = cmsBuildTabulatedToneCurveFloat(nullptr, kEntries, table.data());
  if (!curve) return false;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const cmsCIExyY d50{0.3457, 0.3585, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.67, 0.33, 1}, {0.21, 0.71, 1}, {0.14, 0.08, 1}};
  cmsHPROFILE p = cmsCreateRGBProfile(&d50, &primaries, curves);
  cmsFreeToneCurve(curve);
  if (!p) return false;
  cmsSetProfileVersion(p, 2.1);
  cmsSetDeviceClass(p, cmsSigColorSpaceClass);
  SetText(p, cmsSigProfileDescriptionTag, "LStar-RGB");
  SetText(p, cmsSigCopyrightTag, "Public domain: made from the colour space's published definition");
  const std::string path = folder + "/LStar-RGB.icc";
  const std::string temporary = path + ".part";
  const bool saved = cmsSaveProfileToFile(p, temporary.c_str());
  cmsCloseProfile(p);
  return saved && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_proof_samples PROOF_FOLDER DEFS_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<Image> singles(16);
  {
    // The scenes take a few seconds each: a few of them are drawn at once.
    std::atomic<int64_t> next{5};
    std::vector<std::thread> painters;
    const unsigned count = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < count; ++t)
      painters.emplace_back([&] {
        for (int64_t i = next++; i <= 20; i = next++)
          singles[static_cast<size_t>(i - 5)] = sample_pictures::DrawSingle(i, kWidth, kHeight).Rgb8();
      });
    for (std::thread& painter : painters) painter.join();
  }
  std::vector<Image> samples(static_cast<size_t>(proofcore::kSampleCount));
  for (int64_t i = 0; i <= 4; ++i) samples[static_cast<size_t>(i)] = Overview(i, singles);
  for (int64_t i = 5; i <= 20; ++i) samples[static_cast<size_t>(i)] = std::move(singles[static_cast<size_t>(i - 5)]);
  for (int64_t i = 21; i <= 23; ++i) samples[static_cast<size_t>(i)] = Flat(proofer::SwatchColour(i));
  samples[24] = GreyRamp();
  for (int64_t i = 0; i < proofcore::kSampleCount; ++i) {
    const std::string name = proofcore::SampleFileNames()[static_cast<size_t>(i)];
    if (!WriteJpeg(folder + "/" + name, samples[static_cast<size_t>(i)])) {
      std::fprintf(stderr, "make_proof_samples: cannot write %s/%s\n", folder.c_str(), name.c_str());
      return 1;
    }
  }
  for (int64_t i : proofer::kDarkTwins) {
    const std::string twin = proofcore::DarkTwinPath(folder + "/" + proofcore::SampleFileNames()[static_cast<size_t>(i)]);
    if (!WriteJpeg(twin, Halved(samples[static_cast<size_t>(i)]))) {
      std::fprintf(stderr, "make_proof_samples: cannot write %s\n", twin.c_str());
      return 1;
    }
  }
  if (!WriteLStarRGB(argv[2])) {
    std::fprintf(stderr, "make_proof_samples: cannot write %s/LStar-RGB.icc\n", argv[2]);
    return 1;
  }
  return 0;
}
