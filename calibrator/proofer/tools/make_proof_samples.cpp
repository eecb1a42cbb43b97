// Writes the before-and-after proofer's 25 sample images into a folder:
// synthetic pictures of flat colours, so that what a pane shows can be
// measured. Each of the 16 single images is one colour of its own; each
// quadrant image shows its four single images' colours as 2 × 2 tiles, and
// the whole matrix the four quadrants so (4 × 4 tiles). Then three swatches
// and a grey ramp, and dark twins ("_dark") of the matrix, the yellow
// swatch and the ramp at half the values.
// Also the L*-RGB working space, "LStar-RGB.icc", into a second folder.
//   make_proof_samples PROOF_FOLDER DEFS_FOLDER
#include <cstddef>
#include <cstdio>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <lcms2.h>

#include <cmath>

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "proofcore/ProofPane.h"
#include "proofer/ProofSamples.h"

namespace {

constexpr int kWidth = proofer::kSampleWidth, kHeight = proofer::kSampleHeight;

using Image = std::vector<uint8_t>;  // kWidth × kHeight × RGB

Image Tiles(int columns, int rows, const std::vector<proofer::Rgb>& colours, double factor) {
  Image image(static_cast<size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int tile = (y * rows / kHeight) * columns + (x * columns / kWidth);
      const proofer::Rgb& c = colours[static_cast<size_t>(tile)];
      uint8_t* p = &image[(static_cast<size_t>(y) * kWidth + x) * 3];
      p[0] = static_cast<uint8_t>(c.r * factor);
      p[1] = static_cast<uint8_t>(c.g * factor);
      p[2] = static_cast<uint8_t>(c.b * factor);
    }
  return image;
}

Image Sample(int64_t index, double factor) {
  if (index == 0) {  // the quadrants' parts in reading order, 4 × 4
    std::vector<proofer::Rgb> tiles;
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) {
        const int quadrant = 1 + (row / 2) * 2 + column / 2;
        const int part = 1 + (row % 2) * 2 + column % 2;
        tiles.push_back(proofer::SampleColour(4 * quadrant + part));
      }
    return Tiles(4, 4, tiles, factor);
  }
  if (index >= 1 && index <= 4) {
    std::vector<proofer::Rgb> tiles;
    for (int part = 1; part <= 4; ++part) tiles.push_back(proofer::SampleColour(4 * index + part));
    return Tiles(2, 2, tiles, factor);
  }
  if (index == 24) {  // the grey ramp, dark to light from left to right
    std::vector<proofer::Rgb> steps;
    for (int i = 0; i < 16; ++i) {
      const uint8_t v = static_cast<uint8_t>(i * 17);
      steps.push_back({v, v, v});
    }
    return Tiles(16, 1, steps, factor);
  }
  return Tiles(1, 1, {proofer::SampleColour(index)}, factor);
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
  jpeg_set_quality(&cinfo, 95, TRUE);
  for (int i = 0; i < cinfo.num_components; ++i) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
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
  for (int64_t i = 0; i < proofcore::kSampleCount; ++i) {
    const std::string name = proofcore::SampleFileNames()[static_cast<size_t>(i)];
    if (!WriteJpeg(folder + "/" + name, Sample(i, 1.0))) {
      std::fprintf(stderr, "make_proof_samples: cannot write %s/%s\n", folder.c_str(), name.c_str());
      return 1;
    }
  }
  for (int64_t i : proofer::kDarkTwins) {
    const std::string twin = proofcore::DarkTwinPath(folder + "/" + proofcore::SampleFileNames()[static_cast<size_t>(i)]);
    if (!WriteJpeg(twin, Sample(i, 0.5))) {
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
