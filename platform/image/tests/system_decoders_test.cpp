// HEIC and camera-raw decoding: a HEIC photograph encoded here and a
// minimal DNG written here come back at their size, near their pattern;
// HEIC files of every coded layout give libheif's own RGB exactly, raw
// files of each kind LibRaw's own pixels; files the decoders cannot read
// give false.

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <libraw/libraw.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/system_decoders.h"
#include "image_testing/system_writers.h"

namespace {

// Checks the system decoders against two kinds of truth: patterns whose values the test knows, and
// pixels that libheif or LibRaw give when called directly on the same file. Tests that need a
// picture write it to a temporary file, read it back through DecodeSystemImage row by row, and
// remove it. LibheifRgb and ProcessorsOwnPicture supply the reference pixels, so no expected
// images are stored. The process id in each path keeps test processes running side by side apart,
// but loops reuse one name, so their cases must run one after another.
std::string Path(const std::string& name) {
  return testing::TempDir() + "/system_" + std::to_string(getpid()) + "_" + name;
}

TEST(SystemDecoded, FileTypesAreToldByExtension) {
  for (const char* p : {"a.heic", "b.HEIC", "dir.x/c.heic"}) EXPECT_TRUE(image::IsHeifFile(p)) << p;
  for (const char* p : {"a.cr2", "a.CR3", "a.dng", "a.nef", "a.Arw"}) EXPECT_TRUE(image::IsCameraRawFile(p)) << p;
  // "heic" has no dot and "a.heic/b" has the extension only in its folder, so a plain search for
  // the letters would wrongly accept both.
  for (const char* p : {"a.jpg", "heic", "a.heic/b", "a.tif"}) {
    EXPECT_FALSE(image::IsHeifFile(p) || image::IsCameraRawFile(p)) << p;
  }
}

TEST(SystemDecoded, AHeicPhotographComesBackNearItsPattern) {
  const int w = 64, h = 48;
  std::vector<uint8_t> rgb;
  // The largest values are 60 + 63 * 2 = 186 and 50 + 47 * 3 = 191, so no sample wraps and the
  // slopes stay gentle enough for a lossy codec.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(60 + x * 2), uint8_t(50 + y * 3), uint8_t(120)});
  const std::string path = Path("photo.heic");
  ASSERT_TRUE(image_testing::WriteHeic(path, w, h, rgb)) << "no HEVC encoder";
  int64_t sw = 0, sh = 0;
  ASSERT_TRUE(image::SystemImageSize(path, sw, sh));
  EXPECT_EQ(sw, w);
  EXPECT_EQ(sh, h);
  image::DecodedImage out;
  ASSERT_TRUE(image::DecodeSystemImage(path, out));
  EXPECT_EQ(out.width, w);
  EXPECT_EQ(out.height, h);
  ASSERT_TRUE(out);
  std::vector<uint8_t> row(size_t(w) * 3);
  int worst = 0;
  for (size_t i = 0; i < rgb.size(); ++i) {
    // Here x counts bytes within the row, not pixels: with 192 bytes a row, i = 200 gives y = 1
    // and x = 8, the blue sample of pixel 2.
    const size_t y = i / (size_t(w) * 3), x = i % (size_t(w) * 3);
    // Read through the pointer Row returns, not through the buffer handed to it. Both samples are
    // widened to int so that the difference can be negative.
    worst = std::max(worst, std::abs(int(out.Row(int64_t(y), row.data())[x]) - int(rgb[i])));
  }
  // Lossy coding shifts samples a little, hence a tolerance. Swapped channels would still fail: at
  // the right edge red is 186 and blue 120.
  EXPECT_LE(worst, 12);
  std::remove(path.c_str());
}

// libheif's own decode of the file to interleaved 8-bit RGB, row by row,
// the matrix coefficients and range it read (-1 when the file names none),
// and whether the image has an alpha image.
std::vector<uint8_t> LibheifRgb(const std::string& path, int& width, int& height, int& matrix, bool& fullRange,
                                bool& alpha) {
  // Stays empty when any step fails, which is how the caller learns of it; width and height are
  // then left as they were passed in.
  std::vector<uint8_t> rgb;
  heif_context* ctx = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  // The second call runs only if the file was read, so a null handle afterwards means there is
  // nothing to decode.
  if (heif_context_read_from_file(ctx, path.c_str(), nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok) {
    heif_color_profile_nclx* nclx = nullptr;
    matrix = -1;
    alpha = heif_image_handle_has_alpha_channel(handle);
    // A file without an nclx profile gives an error here, which is expected: matrix stays -1 and
    // fullRange is not written. A profile that is returned belongs to the caller and must be
    // freed.
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok && nclx) {
      matrix = nclx->matrix_coefficients;
      fullRange = nclx->full_range_flag;
      heif_nclx_color_profile_free(nclx);
    }
  }
  if (handle &&
      heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code ==
          heif_error_Ok) {
    width = heif_image_get_width(image, heif_channel_interleaved);
    height = heif_image_get_height(image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    // The stride may be larger than width * 3 because of padding, so only the pixel bytes of each
    // row are copied. The result is packed and outlives the image released below.
    for (int y = 0; y < height; ++y) rgb.insert(rgb.end(), plane + y * stride, plane + y * stride + width * 3);
  }
  if (image) heif_image_release(image);
  if (handle) heif_image_handle_release(handle);
  heif_context_free(ctx);
  return rgb;
}

TEST(SystemDecoded, EveryHeicLayoutGivesTheLibrarysOwnRgbPixelForPixel) {
  // Noise over a gradient, so that every chroma sample differs from its
  // neighbours and the colours reach the edges of the range.
  auto pixels = [](int w, int h) {
    std::vector<uint8_t> rgb;
    // A fixed seed gives the same noise on every run; the unsigned arithmetic wraps by definition.
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          seed = seed * 1103515245u + 12345u;
          // The gradient reaches 199 and the noise 55, so the sum is at most 254 and never wraps.
          // The noise comes from the upper bits because the low bits of such a generator repeat
          // quickly.
          rgb.push_back(uint8_t((x * 5 + y * 3 + c * 85) % 200 + (seed >> 16) % 56));
        }
    return rgb;
  };
  // The tiles cover 192 × 128 pixels and the picture is 181 × 117, so 11 columns and 11 rows of
  // the tiles must be cut off.
  auto grid = [](const std::string& path) {
    image_testing::SharedTileGrid g;
    g.tile = 64;
    g.columns = 3;
    g.rows = 2;
    g.width = 181;  // the grid crops its last column and row
    g.height = 117;
    return image_testing::WriteSharedTileHeicGrid(path, g);
  };
  // Odd sizes matter with subsampled chroma: at width 33 the 17th chroma column covers a single
  // pixel column. The grid case leaves its size at 0 because the grid writer sets its own, and the
  // expected size is always taken from libheif.
  const struct {
    const char* name;
    int width, height;
    image_testing::HeicLayout layout;
    bool isGrid;
  } cases[] = {
      {"4:2:0", 64, 48, {"420", 8, false}, false},
      {"4:2:0, odd width and height", 33, 21, {"420", 8, false}, false},
      {"4:2:2, odd width and height", 35, 19, {"422", 8, false}, false},
      {"4:4:4", 40, 30, {"444", 8, false}, false},
      {"monochrome", 37, 23, {"420", 8, true}, false},
      {"4:2:0, 10 bits", 41, 27, {"420", 10, false}, false},
      {"4:4:4, 10 bits", 24, 16, {"444", 10, false}, false},
      {"BT.709, limited range", 30, 20, {"420", 8, false, 1, false}, false},
      {"BT.601, full range", 30, 20, {"420", 8, false, 6, true}, false},
      {"BT.2020, limited range, 4:2:2", 30, 20, {"422", 8, false, 9, false}, false},
      {"RGB-coded (identity matrix)", 30, 20, {"444", 8, false, 0, true}, false},
      {"with an alpha image, which is dropped", 31, 19, {"420", 8, false, -1, true, true}, false},
      {"a grid of 3 × 2 tiles", 0, 0, {}, true},
  };
  for (const auto& c : cases) {
    const std::string path = Path("layout.heic");
    ASSERT_TRUE(c.isGrid ? grid(path)
                         : image_testing::WriteHeic(path, c.width, c.height, pixels(c.width, c.height), c.layout))
        << c.name;
    int w = 0, h = 0, matrix = -1;
    bool fullRange = false, alpha = false;
    const std::vector<uint8_t> want = LibheifRgb(path, w, h, matrix, fullRange, alpha);
    ASSERT_FALSE(want.empty()) << c.name;
    // Makes sure the file really carries the matrix the case asks for; otherwise several cases
    // could quietly test the same conversion.
    EXPECT_EQ(matrix, c.isGrid ? -1 : c.layout.matrix) << c.name;
    EXPECT_EQ(alpha, c.layout.alpha) << c.name;
    // Without a profile in the file LibheifRgb never sets fullRange, so there is nothing to
    // compare.
    if (matrix >= 0) {
      EXPECT_EQ(fullRange, c.layout.fullRange) << c.name;
    }
    image::DecodedImage out;
    ASSERT_TRUE(image::DecodeSystemImage(path, out)) << c.name;
    // The loops below run over the reference size, so a mismatch has to stop the test before any
    // row is read.
    ASSERT_EQ(out.width, w) << c.name;
    ASSERT_EQ(out.height, h) << c.name;
    std::vector<uint8_t> got, row(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
      const uint8_t* r = out.Row(y, row.data());
      // Copied at once, since the same row buffer is passed again for the next row.
      got.insert(got.end(), r, r + size_t(w) * 3);
    }
    size_t differing = 0;
    // Counts mismatches instead of comparing whole vectors, which keeps a failure message to one
    // line.
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
    EXPECT_EQ(differing, 0u) << c.name << ": of " << got.size() << " samples";
    std::remove(path.c_str());
  }
}

TEST(SystemDecoded, AMinimalDngIsProcessedToAGreyOfItsTwoLevels) {
  const std::string path = Path("flat.dng");
  ASSERT_TRUE(image_testing::WriteDng(path, 32, 24, 0.1, 0.4));
  int64_t w = 0, h = 0;
  ASSERT_TRUE(image::SystemImageSize(path, w, h));
  image::DecodedImage out;
  ASSERT_TRUE(image::DecodeSystemImage(path, out));
  EXPECT_EQ(out.width, w);
  EXPECT_EQ(out.height, h);
  // The processed picture need not keep the written 32 × 24; up to 8 columns and 8 rows may be
  // lost.
  EXPECT_GE(w, 24);
  EXPECT_GE(h, 16);
  ASSERT_TRUE(out);
  std::vector<uint8_t> row(size_t(w) * 3);
  // Each call fetches its row again and returns the sample as an int, so two calls in one
  // expression can share the buffer.
  auto at = [&](int64_t x, int64_t y, int c) { return int(out.Row(y, row.data())[size_t(x * 3 + c)]); };
  // For a height of 24 these are rows 6 and 18, the middle of each half, far from the edge where
  // demosaicing mixes the two levels.
  const int64_t cx = w / 2, topY = h / 4, bottomY = 3 * h / 4;
  // Neutral sensor light stays neutral; the brighter half is brighter.
  for (int c = 1; c < 3; ++c) {
    EXPECT_NEAR(at(cx, topY, c), at(cx, topY, 0), 6) << c;
    EXPECT_NEAR(at(cx, bottomY, c), at(cx, bottomY, 0), 6) << c;
  }
  EXPECT_GT(at(cx, bottomY, 1), at(cx, topY, 1) + 40);
  std::remove(path.c_str());
}

// The processor's own 8-bit RGB bitmap of a raw file, made as the decoder
// asks for it; empty when the processor cannot make one.
struct ProcessorPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
ProcessorPicture ProcessorsOwnPicture(const std::string& path) {
  ProcessorPicture p;
  // A LibRaw object is very large, so it is kept on the heap rather than the stack.
  auto raw = std::make_unique<LibRaw>();
  raw->imgdata.params.output_bps = 8;
  // Each step needs the one before it, and the short-circuit stops at the first failure.
  if (raw->open_file(path.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS ||
      raw->dcraw_process() != LIBRAW_SUCCESS) {
    return p;
  }
  int error = 0;
  libraw_processed_image_t* image = raw->dcraw_make_mem_image(&error);
  if (!image) return p;
  // Any other form of picture leaves the width at 0, which the test rejects before comparing.
  if (image->type == LIBRAW_IMAGE_BITMAP && image->colors == 3 && image->bits == 8) {
    p.width = image->width;
    p.height = image->height;
    // The bitmap's rows follow each other without padding, so row y starts at y * width * 3. The
    // copy is needed because the image is freed next.
    p.rgb.assign(image->data, image->data + image->data_size);
  }
  LibRaw::dcraw_clear_mem(image);
  return p;
}

TEST(SystemDecoded, ARawPictureComesBackWithTheProcessorsOwnPixels) {
  // Sensor sites with detail in every direction, for the demosaic to work
  // at, over several of its tiles; a lossy picture of gradients in several
  // tiles; both turned, which the decoder writes out of the processor's
  // order.
  auto bayer = [](int width, int height, int orientation, std::vector<uint8_t> pattern) {
    // Captures by value, because the returned function is called after the parameters of the outer
    // one are gone.
    return [=](const std::string& path) {
      image_testing::BayerDng d;
      d.width = width;
      d.height = height;
      // The largest value is 4095 * 16 = 65520, which fits 16 bits. Site (10, 10) gives (370 + 910
      // + 100) * 16 = 22080.
      d.site = [](int x, int y) { return uint16_t((x * 37 + y * 91 + (x * y) % 613) % 4096 * 16); };
      std::copy(pattern.begin(), pattern.end(), d.pattern);
      d.orientation = orientation;
      return image_testing::WriteBayerDng(path, d);
    };
  };
  auto lossy = [](int width, int height, int orientation) {
    return [=](const std::string& path) {
      image_testing::LossyDng d;
      d.width = width;
      d.height = height;
      d.rgb.resize(size_t(width) * height * 3);
      for (size_t i = 0; i < d.rgb.size(); ++i) {
        // At width 700, i = 2105 is pixel 701, so x = 1, y = 1 and the channel is 2.
        const size_t x = i / 3 % size_t(width), y = i / 3 / size_t(width);
        // In the 700 × 530 picture the sum reaches 233 + 105 + 80 = 418 and wraps to 162. That
        // does not matter, since the result is compared with LibRaw's decode and not with this
        // pattern.
        d.rgb[i] = uint8_t(x / 3 + y / 5 + i % 3 * 40);
      }
      d.orientation = orientation;
      return image_testing::WriteLossyDng(path, d);
    };
  };
  const struct {
    const char* name;
    std::function<bool(const std::string&)> write;
  } cases[] = {
      {"uncompressed RGGB", bayer(1210, 1100, 1, {0, 1, 1, 2})},
      {"uncompressed RGGB turned a quarter", bayer(600, 400, 6, {0, 1, 1, 2})},
      {"uncompressed of four colours", bayer(300, 200, 1, {0, 1, 3, 2})},
      {"lossy JPEG tiles", lossy(700, 530, 1)},
      {"lossy JPEG tiles turned a half", lossy(300, 200, 3)},
  };
  for (const auto& c : cases) {
    const std::string path = Path("pixels.dng");
    ASSERT_TRUE(c.write(path)) << c.name;
    const ProcessorPicture want = ProcessorsOwnPicture(path);
    ASSERT_GT(want.width, 0) << c.name;
    int64_t w = 0, h = 0;
    EXPECT_TRUE(image::SystemImageSize(path, w, h)) << c.name;
    // The expected size comes from LibRaw's finished picture, so a quarter turn must already show
    // in the size reported without decoding.
    EXPECT_EQ(w, want.width) << c.name;
    EXPECT_EQ(h, want.height) << c.name;
    image::DecodedImage out;
    ASSERT_TRUE(image::DecodeSystemImage(path, out)) << c.name;
    ASSERT_EQ(out.width, want.width) << c.name;
    ASSERT_EQ(out.height, want.height) << c.name;
    size_t differing = 0, first = 0;
    const size_t rowBytes = size_t(want.width) * 3;
    std::vector<uint8_t> buffer(rowBytes);
    for (int64_t y = 0; y < out.height; ++y) {
      const uint8_t* row = out.Row(y, buffer.data());
      for (size_t i = 0; i < rowBytes; ++i) {
        // The counter is touched only when the bytes differ, so first keeps the earliest mismatch.
        // With 3630 bytes a row, byte 3633 would be row 1, pixel 1, red.
        if (row[i] != want.rgb[size_t(y) * rowBytes + i] && differing++ == 0) first = size_t(y) * rowBytes + i;
      }
    }
    EXPECT_EQ(differing, 0u) << c.name << ": first at byte " << first;
    std::remove(path.c_str());
  }
}

TEST(SystemDecoded, FilesTheDecodersCannotReadGiveFalse) {
  for (const char* name : {"bad.heic", "bad.dng", "bad.nef"}) {
    const std::string path = Path(name);
    // The temporary stream is destroyed at the end of this statement, so the text is written out
    // and the file closed before the decoders open it.
    std::ofstream(path) << "this is not an image";
    // Starting from 7 shows that a failed call resets the width to 0 rather than leaving it alone.
    int64_t w = 7, h = 7;
    EXPECT_FALSE(image::SystemImageSize(path, w, h)) << name;
    EXPECT_EQ(w, 0);
    image::DecodedImage out;
    EXPECT_FALSE(image::DecodeSystemImage(path, out)) << name;
    EXPECT_FALSE(out);
    std::remove(path.c_str());
  }
  image::DecodedImage out;
  // Neither of these files was written; the second also has an extension that belongs to neither
  // decoder.
  EXPECT_FALSE(image::DecodeSystemImage(Path("missing.heic"), out));
  EXPECT_FALSE(image::DecodeSystemImage(Path("plain.jpg"), out));
}

}  // namespace
