// Large pictures: rows stored and read in both formats, in memory and in a
// backing file whose blocks rows straddle; the size check every import runs;
// the memory test.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "image/dimensions.h"
#include "image/large_picture.h"

namespace {

using image::LargePicture;

std::string Row(int width, int seed) {
  std::string row;
  for (int i = 0; i < width * 3; ++i) row += static_cast<char>((i * 7 + seed * 31) & 0xFF);
  return row;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(LargePicture, InMemoryRowsComeBackInBothFormats) {
  LargePicture p(5, 3);
  EXPECT_FALSE(p.FileBacked());
  EXPECT_EQ(p.RowInFormat(2, 1), std::string(15, '\0'));
  const std::string rgb = Row(5, 1);
  p.SetRowInFormat(1, image::kFormatRGB, Bytes(rgb));
  EXPECT_EQ(p.RowInFormat(1, 1), rgb);

  std::string rgba;
  for (int x = 0; x < 5; ++x) rgba += std::string{char(x), char(10 + x), char(20 + x), char(99)};
  p.SetRowInFormat(2, image::kFormatRGBA, Bytes(rgba));
  EXPECT_EQ(p.RowInFormat(2, 1), std::string("\0\x0a\x14\x01\x0b\x15\x02\x0c\x16\x03\x0d\x17\x04\x0e\x18", 15));
  std::string back = rgba;
  for (int x = 0; x < 5; ++x) back[x * 4 + 3] = '\xff';
  EXPECT_EQ(p.RowInFormat(2, 2), back);

  // Outside the picture and unknown formats: nothing stored, nothing given.
  p.SetRowInFormat(3, 1, Bytes(rgb));
  p.SetRowInFormat(0, 7, Bytes(rgb));
  EXPECT_EQ(p.RowInFormat(0, 1), std::string(15, '\0'));
  EXPECT_EQ(p.RowInFormat(-1, 1), "");
  EXPECT_EQ(p.RowInFormat(0, 3), "");
}

TEST(LargePicture, FileBackedRowsStraddleBlocksAndLandInTheFile) {
  const std::string path = testing::TempDir() + "/backing_" + std::to_string(getpid()) + ".vm";
  std::filesystem::remove(path);
  const int width = 1000, height = 7;  // 3000-byte rows over 4096-byte blocks
  {
    LargePicture p(width, height, 4096, path);
    EXPECT_TRUE(p.FileBacked());
    for (int y = 0; y < height; ++y) p.SetRowInFormat(y, 1, Bytes(Row(width, y)));
    for (int y = 0; y < height; ++y) EXPECT_EQ(p.RowInFormat(y, 1), Row(width, y)) << y;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    p.Close();
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(p.RowInFormat(0, 1), "");
  }
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), size_t{width} * height * 3);
  for (int y = 0; y < height; ++y) EXPECT_EQ(file.substr(size_t(y) * width * 3, width * 3), Row(width, y));
  std::filesystem::remove(path);
}

TEST(LargePicture, AnUnnamedBackingFileLeavesNothingBehind) {
  LargePicture p(10, 10, image::kBackingBlockBytes, "");
  EXPECT_TRUE(p.FileBacked());
  p.SetRowInFormat(9, 1, Bytes(Row(10, 3)));
  EXPECT_EQ(p.RowInFormat(9, 1), Row(10, 3));
  EXPECT_EQ(p.BackingPath(), "");
}

struct SizeCase {
  int64_t width, height;
  bool accepted;
};

TEST(LargePicture, TheSizeCheckRefusesEmptyOverflowingAndOversizedImages) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const SizeCase cases[] = {
      {1, 1, true},         {6000, 4000, true},  {75000, 75000, true}, {0, 10, false},
      {10, 0, false},       {-5, 10, false},     {100000, 100000, false},
      {kMax, kMax, false},  {kMax / 3 + 1, 1, false}, {int64_t{1} << 33, 2, false},
      // 2^34 / 3 bytes is the last whole pixel count below the cap.
      {5726623061, 1, true}, {5726623062, 1, false},
      // Products that wrap to a few bytes: width × 3, rows × height, and
      // both ways round.
      {0x5555555555555556, 3, false}, {0x5555555555555556, 1, false}, {3, 0x5555555555555556, false},
      {int64_t{1} << 62, 4, false},   {4, int64_t{1} << 62, false},   {int64_t{1} << 32, int64_t{1} << 32, false},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(image::CheckImageDimensions(c.width, c.height), c.accepted) << c.width << " x " << c.height;
    EXPECT_EQ(image::ImageBytes(c.width, c.height),
              c.accepted ? static_cast<uint64_t>(c.width) * static_cast<uint64_t>(c.height) * 3 : 0)
        << c.width << " x " << c.height;
  }
  EXPECT_THROW(LargePicture(100000, 100000), image::AllocationError);
  EXPECT_THROW(LargePicture(0, 5, 4096, ""), image::AllocationError);
}

TEST(LargePicture, MemoryTestAsksForHalfOfWhatIsAvailable) {
  uint64_t available = 10'000'000;
  image::SetMemAvailableReaderForTesting([&] { return available; });
  EXPECT_TRUE(image::CanAllocateImage(1000, 1000, 1));   // 3 MB of 5
  EXPECT_FALSE(image::CanAllocateImage(2000, 1000, 1));  // 6 MB of 5
  available = 0;  // unknown
  EXPECT_FALSE(image::CanAllocateImage(1, 1, 1));
  available = uint64_t{1} << 40;
  EXPECT_FALSE(image::CanAllocateImage(100000, 100000, 1)) << "over the size cap, whatever is free";
  image::SetMemAvailableReaderForTesting(nullptr);
}

}  // namespace
