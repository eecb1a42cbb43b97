// HEIC and camera-raw decoding: a HEIC photograph encoded here and a
// minimal DNG written here come back at their size, near their pattern;
// files the decoders cannot read give false.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "image/system_decoders.h"
#include "image_testing/system_writers.h"

namespace {

std::string Path(const std::string& name) {
  return testing::TempDir() + "/system_" + std::to_string(getpid()) + "_" + name;
}

TEST(SystemDecoded, FileTypesAreToldByExtension) {
  for (const char* p : {"a.heic", "b.HEIC", "dir.x/c.heic"}) EXPECT_TRUE(image::IsHeifFile(p)) << p;
  for (const char* p : {"a.cr2", "a.CR3", "a.dng", "a.nef", "a.Arw"}) EXPECT_TRUE(image::IsCameraRawFile(p)) << p;
  for (const char* p : {"a.jpg", "heic", "a.heic/b", "a.tif"}) {
    EXPECT_FALSE(image::IsHeifFile(p) || image::IsCameraRawFile(p)) << p;
  }
}

TEST(SystemDecoded, AHeicPhotographComesBackNearItsPattern) {
  const int w = 64, h = 48;
  std::vector<uint8_t> rgb;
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
  ASSERT_TRUE(out.pixels);
  int worst = 0;
  for (size_t i = 0; i < rgb.size(); ++i) {
    const size_t y = i / (size_t(w) * 3), x = i % (size_t(w) * 3);
    worst = std::max(worst, std::abs(int(out.Row(int64_t(y))[x]) - int(rgb[i])));
  }
  EXPECT_LE(worst, 12);
  std::remove(path.c_str());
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
  EXPECT_GE(w, 24);
  EXPECT_GE(h, 16);
  ASSERT_TRUE(out.pixels);
  EXPECT_GE(out.stride, size_t(w) * 3);
  auto at = [&](int64_t x, int64_t y, int c) { return int(out.Row(y)[size_t(x * 3 + c)]); };
  const int64_t cx = w / 2, topY = h / 4, bottomY = 3 * h / 4;
  // Neutral sensor light stays neutral; the brighter half is brighter.
  for (int c = 1; c < 3; ++c) {
    EXPECT_NEAR(at(cx, topY, c), at(cx, topY, 0), 6) << c;
    EXPECT_NEAR(at(cx, bottomY, c), at(cx, bottomY, 0), 6) << c;
  }
  EXPECT_GT(at(cx, bottomY, 1), at(cx, topY, 1) + 40);
  std::remove(path.c_str());
}

TEST(SystemDecoded, FilesTheDecodersCannotReadGiveFalse) {
  for (const char* name : {"bad.heic", "bad.dng", "bad.nef"}) {
    const std::string path = Path(name);
    std::ofstream(path) << "this is not an image";
    int64_t w = 7, h = 7;
    EXPECT_FALSE(image::SystemImageSize(path, w, h)) << name;
    EXPECT_EQ(w, 0);
    image::DecodedImage out;
    EXPECT_FALSE(image::DecodeSystemImage(path, out)) << name;
    EXPECT_FALSE(out.pixels);
    std::remove(path.c_str());
  }
  image::DecodedImage out;
  EXPECT_FALSE(image::DecodeSystemImage(Path("missing.heic"), out));
  EXPECT_FALSE(image::DecodeSystemImage(Path("plain.jpg"), out));
}

}  // namespace
