// The large-image buffers (memory or backing file, the size refused before
// anything is made) and the row converters.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/large_picture.h"
#include "softproof/PictureBuffers.h"
#include "test_world/world.h"

namespace {

using softproof::PictureMBS;

// One conversion case: a to d are the four source bytes in stored order, and r, g, bl are the RGB
// bytes expected from them.
struct Pixel4 {
  uint8_t a, b, c, d;
  uint8_t r, g, bl;
};

// Converts a single pixel. The output starts filled with 7, so a byte the converter fails to write
// shows up as a wrong value instead of passing as a zero.
std::vector<uint8_t> Convert(void (*f)(const uint8_t*, uint8_t*, int64_t), const Pixel4& p) {
  const uint8_t src[4] = {p.a, p.b, p.c, p.d};
  std::vector<uint8_t> out(3, 7);
  f(src, out.data(), 1);
  return out;
}

// The expected bytes show that the second source byte drives red and the third drives blue, each
// around a midpoint of 128. For 100, 128, 200, red stays 100, green is 100 - 0.344 * 72 = 75.2,
// stored as 75, and blue is 100 + 1.772 * 72 = 227.6, stored as 228. The first two cases differ in
// the fourth byte alone and give the same grey.
TEST(PictureBuffers, YCCKRowsConvertByTheJfifFormulaRoundedAndClamped) {
  const Pixel4 cases[] = {
      {128, 128, 128, 0, 128, 128, 128},   {128, 128, 128, 255, 128, 128, 128},
      {200, 200, 128, 9, 255, 149, 200},  // red clamped from 301
      {0, 0, 128, 9, 0, 91, 0},           // red clamped from −179
      {100, 128, 200, 9, 100, 75, 228},   {255, 255, 255, 0, 255, 121, 255},
      {0, 0, 0, 0, 0, 135, 0},
  };
  for (const Pixel4& c : cases) {
    EXPECT_EQ(Convert(softproof::ConvertYCCKPixelsToRGBPixels, c), (std::vector<uint8_t>{c.r, c.g, c.bl}))
        << int(c.a) << "," << int(c.b) << "," << int(c.c);
  }
}

// Each channel is (255 - ink) * (255 - K) / 255, rounded. For 100, 150, 200 with K 50 that is 155
// * 205 / 255 = 124.6, stored as 125, then 84 and 44.
TEST(PictureBuffers, CMYKRowsTakeBlackIntoAccount) {
  const Pixel4 plain[] = {
      {0, 0, 0, 0, 255, 255, 255},       {0, 0, 0, 255, 0, 0, 0},  // K alone is black
      {255, 255, 255, 0, 0, 0, 0},       {0, 0, 0, 128, 127, 127, 127},
      {100, 150, 200, 50, 125, 84, 44},  {255, 0, 0, 0, 0, 255, 255},
  };
  for (const Pixel4& c : plain) {
    std::vector<uint8_t> out(3, 7);
    const uint8_t src[4] = {c.a, c.b, c.c, c.d};
    softproof::ConvertCMYKPixelsToRGBPixels(src, out.data(), 1);
    EXPECT_EQ(out, (std::vector<uint8_t>{c.r, c.g, c.bl})) << int(c.a) << "," << int(c.d);
    // The same inks stored inverted, as files with the Adobe marker hold them.
    const uint8_t inv[4] = {uint8_t(255 - c.a), uint8_t(255 - c.b), uint8_t(255 - c.c), uint8_t(255 - c.d)};
    std::vector<uint8_t> out2(3, 7);
    softproof::ConvertCMYKPixelsToRGBPixels(inv, out2.data(), 1, true);
    EXPECT_EQ(out2, out);
  }
}

// Three grey bytes must become nine, each repeated in place. A count of zero or below has to leave
// the output alone, which the untouched sevens prove; -3 covers a negative count.
TEST(PictureBuffers, GreyIsReplicatedAndACountOfZeroWritesNothing) {
  const uint8_t grey[3] = {37, 0, 255};
  std::vector<uint8_t> out(9, 7);
  softproof::ExpandGrayPixelsToRGBPixels(grey, out.data(), 3);
  EXPECT_EQ(out, (std::vector<uint8_t>{37, 37, 37, 0, 0, 0, 255, 255, 255}));
  std::vector<uint8_t> untouched(12, 7);
  const uint8_t four[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  softproof::ExpandGrayPixelsToRGBPixels(four, untouched.data(), 0);
  softproof::ConvertCMYKPixelsToRGBPixels(four, untouched.data(), 0);
  softproof::ConvertYCCKPixelsToRGBPixels(four, untouched.data(), -3);
  EXPECT_EQ(untouched, std::vector<uint8_t>(12, 7));
}

class PictureBuffersTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.application = false, .services = false}; }
  // The reader is called whenever memory is asked about, so a test can change available_ after
  // this and the next allocation sees the new figure.
  void SetUp() override {
    WorldTest::SetUp();
    image::SetMemAvailableReaderForTesting([this] { return available_; });
  }
  void TearDown() override {
    // The reader holds a pointer to this fixture, so it is taken out before the fixture goes away.
    image::SetMemAvailableReaderForTesting(nullptr);
    WorldTest::TearDown();
  }
  fw::FolderItem Backing() const { return fw::FolderItem(world_->Folder()).Child("picture.vm"); }
  // 8 GiB, ample for the small pictures here, so a test that wants a shortage has to lower it.
  uint64_t available_ = uint64_t{8} << 30;
};

TEST_F(PictureBuffersTest, TheTestSettingPutsEvenATinyPictureInTheBackingFile) {
  PictureMBS p;
  softproof::OpenAllocatePictureMBS(4, 2, 1, p, Backing(), true);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->FileBacked());
  const uint8_t row[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // A row is 4 pixels of 3 bytes, so row 1 starts at byte 12. The file holds bare rows without a
  // header, and the unwritten row 0 reads as zeros.
  p->SetRowInFormat(1, 1, row);
  EXPECT_EQ(test_world::ReadText(Backing().Path()), std::string(12, '\0') + std::string(row, row + 12));

  // The same pointer still holds the file-backed picture here; the call replaces it.
  softproof::OpenAllocatePictureMBS(4, 2, 1, p, Backing(), false);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->FileBacked()) << "memory is preferred";
}

TEST_F(PictureBuffersTest, ShortMemoryMeansAFileOrNothing) {
  // A 100 x 100 picture needs 30,000 bytes, far above the 1,000 reported as available.
  available_ = 1000;
  PictureMBS p;
  softproof::OpenAllocatePictureMBS(100, 100, 1, p, Backing(), false);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->FileBacked());
  EXPECT_EQ(p->BackingPath(), Backing().Path());
  softproof::OpenAllocatePictureMBS(100, 100, 1, p);
  EXPECT_FALSE(p) << "the in-memory form never falls back to a file";
}

TEST_F(PictureBuffersTest, ARefusedSizeMakesNothing) {
  // The pointer starts out holding a small picture, so finding it empty afterwards proves that a
  // refusal clears it and doesn't leave the old picture standing.
  PictureMBS p = std::make_shared<image::LargePicture>(1, 1);
  // At 3 bytes a pixel this would take 30 GB. It is refused even though the file is asked for, and
  // no backing file is left behind.
  softproof::OpenAllocatePictureMBS(100000, 100000, 1, p, Backing(), true);
  EXPECT_FALSE(p);
  EXPECT_FALSE(Backing().Exists());
  p = std::make_shared<image::LargePicture>(1, 1);
  softproof::OpenAllocatePictureMBS(100000, 100000, 1, p);
  EXPECT_FALSE(p);
  softproof::OpenAllocatePictureMBS(0, 10, 1, p, Backing(), false);
  EXPECT_FALSE(p);
}

// Both forms accept an empty pointer and clear the one they are given. The form with a backing
// file just drops its share, so another holder keeps an open picture; the other form closes the
// picture itself. The closing form therefore has to be tried last.
TEST_F(PictureBuffersTest, FreeingClosesOnlyInTheFormWithoutABackingFile) {
  PictureMBS empty;
  softproof::FreePictureMBS(empty);
  softproof::FreePictureMBS(empty, Backing());
  EXPECT_FALSE(empty);

  PictureMBS p = std::make_shared<image::LargePicture>(3, 3), other = p;
  softproof::FreePictureMBS(p, Backing());
  EXPECT_FALSE(p);
  EXPECT_TRUE(other->IsOpen());
  p = other;
  softproof::FreePictureMBS(p);
  EXPECT_FALSE(p);
  EXPECT_FALSE(other->IsOpen()) << "closed at once, whoever else holds it";
}

}  // namespace
