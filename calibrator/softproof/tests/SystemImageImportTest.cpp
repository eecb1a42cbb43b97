// HEIC and camera-raw import: a buffer of the decoder's size, the profile
// text and the progress flag as the import leaves them, undecodable files.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "image/large_picture.h"
#include "image_testing/system_writers.h"
#include "softproof/SystemImageImport.h"
#include "test_world/world.h"

namespace {

// Writes small picture files into a test world's folder and puts them through the import's two
// calls, GetCoreImageInfo for the size and OpenCoreImage for the pixels. The fixture holds what an
// import may change: the picture, the profile text, the progress flag and the host whose alerts
// are recorded. These start fresh in each test but not between two imports of one test, so a
// second Open begins with what the first left. OpensAt runs both calls and requires the same size
// from each.
class SystemDecoded : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.application = false, .services = false}; }
  void SetUp() override {
    WorldTest::SetUp();
    // The lambda holds this fixture's address, so host_ must not be used after the fixture is
    // gone.
    host_.alert = [this](const std::string& m) { alerts_.push_back(m); };
  }
  fw::FolderItem File(const std::string& name) const { return fw::FolderItem(world_->Folder()).Child(name); }
  // Each call passes the same members and the same backing.vm path, so a test sees an import's
  // effect by reading the members afterwards.
  bool Open(const fw::FolderItem& f, int64_t useCode) {
    return softproof::OpenCoreImage(f, picture_, File("backing.vm"), profile_, useCode, shown_, host_);
  }
  // Whether the file's size reads as width × height and it opens at that
  // size.
  ::testing::AssertionResult OpensAt(const std::string& name, int64_t width, int64_t height) {
    // Each step fails with its own message, which tells a wrong size read from a failed open and
    // from a picture of the wrong size.
    int64_t w = 0, h = 0;
    if (!softproof::GetCoreImageInfo(File(name), w, h)) return ::testing::AssertionFailure() << "no size read";
    if (w != width || h != height) return ::testing::AssertionFailure() << "its size reads " << w << " x " << h;
    if (!Open(File(name), 1)) return ::testing::AssertionFailure() << "it does not open";
    if (picture_->Width() != width || picture_->Height() != height)
      return ::testing::AssertionFailure() << "it opens at " << picture_->Width() << " x " << picture_->Height();
    return ::testing::AssertionSuccess();
  }
  softproof::ImportHost host_;
  std::vector<std::string> alerts_;
  softproof::PictureMBS picture_;
  // Not empty at the start, so text left alone can be told from text that was cleared.
  std::string profile_ = "the caller's";
  // True at the start, so a false found later was set by the import.
  bool shown_ = true;
};

TEST_F(SystemDecoded, AHeicPhotographOpensAtItsSize) {
  std::vector<uint8_t> rgb;
  // Red rises with x and green with y, so a pixel tells its place: x = 20, y = 15 is written as 80
  // + 20 = 100 and 90 + 15 = 105.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) rgb.insert(rgb.end(), {uint8_t(80 + x), uint8_t(90 + y), uint8_t(100)});
  ASSERT_TRUE(image_testing::WriteHeic(File("photo.heic").Path(), 40, 30, rgb));
  ASSERT_TRUE(OpensAt("photo.heic", 40, 30));
  EXPECT_FALSE(picture_->FileBacked());
  EXPECT_FALSE(shown_);
  EXPECT_EQ(profile_, "the caller's") << "the profile text is left unchanged";
  const std::string row = picture_->RowInFormat(15, 1);
  // Three bytes a pixel put pixel 20's red at byte 60 and its green at byte 61. The coding is
  // lossy, hence a tolerance of 12 instead of equality.
  EXPECT_NEAR(uint8_t(row[20 * 3]), 100, 12);
  EXPECT_NEAR(uint8_t(row[20 * 3 + 1]), 105, 12);

  // The same small file was held in memory a moment ago, so the change to a backing file comes
  // from the host's setting and not from the picture's size.
  host_.testVMAlways = true;
  ASSERT_TRUE(Open(File("photo.heic"), 0));
  EXPECT_TRUE(picture_->FileBacked());
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(SystemDecoded, AGridBehindAnIdentityItemOpensWithTheGridsPixels) {
  // A grid of 4100², past the size any data opens at, so its tiles' data
  // is weighed through the identity item.
  auto rows = [&](bool wrapped) {
    // Two tiles of 2050 each way make exactly 4100, so no tile is cut at the right or lower edge.
    const image_testing::SharedTileGrid grid{
        .tile = 2050, .columns = 2, .rows = 2, .width = 4100, .height = 4100, .wrapped = wrapped};
    const std::string name = wrapped ? "wrapped.heic" : "grid.heic";
    EXPECT_TRUE(image_testing::WriteSharedTileHeicGrid(File(name).Path(), grid));
    std::vector<std::string> rows;
    if (!Open(File(name), 1)) return rows;
    EXPECT_EQ(picture_->Width(), 4100);
    EXPECT_EQ(picture_->Height(), 4100);
    // Rows 2049 and 2050 lie on either side of the seam between the upper and lower tiles; 0 and
    // 4099 are the picture's first and last.
    for (const int64_t y : {0, 1000, 2049, 2050, 4099}) rows.push_back(picture_->RowInFormat(y, 1));
    return rows;
  };
  const std::vector<std::string> plain = rows(false), wrapped = rows(true);
  // A failed open returns no rows, and two empty lists would compare equal below, so the count is
  // required first.
  ASSERT_EQ(plain.size(), 5u);
  // Pixels 0 and 1000 must differ, or a picture of one flat colour would pass the comparison that
  // follows.
  EXPECT_NE(plain[0].substr(0, 3), plain[0].substr(1000 * 3, 3)) << "the tile's pattern";
  EXPECT_EQ(wrapped, plain);
}

TEST_F(SystemDecoded, AnOverlayOfTilesInsideItsCanvasOpensAtTheCanvasSize) {
  // Two tiles, the second overlapping the first, and a thousand empty
  // filler units in the tile's data: weighed, not refused.
  const image_testing::SharedTileGrid overlay{
      .width = 1024, .height = 1024, .overlay = {{0, 0}, {256, 256}}, .fillerUnits = 1000};
  ASSERT_TRUE(image_testing::WriteSharedTileHeicGrid(File("overlay.heic").Path(), overlay));
  EXPECT_TRUE(OpensAt("overlay.heic", 1024, 1024));
}

TEST_F(SystemDecoded, AnAvifOpensWithItsSequenceHeaderInItsDataOrItsConfiguration) {
  // The encoder's file, and the same with the sequence header moved into
  // the decoder configuration, coding the picture's own size.
  std::vector<uint8_t> rgb(48 * 32 * 3, 0x60);
  ASSERT_TRUE(image_testing::WriteHeic(File("plain.heic").Path(), 48, 32, rgb, {.av1 = true}));
  EXPECT_TRUE(OpensAt("plain.heic", 48, 32));
  ASSERT_TRUE(image_testing::WriteAvifCodingOtherSize(File("configured.heic").Path(), 48, 32,
                                                      {.codedWidth = 48, .codedHeight = 32, .inConfiguration = true}));
  EXPECT_TRUE(OpensAt("configured.heic", 48, 32));
}

TEST_F(SystemDecoded, AHeicWithAProfileOfAFewMegabytesOpensAndOneOfMoreIsRefused) {
  const std::vector<uint8_t> rgb(40 * 30 * 3, 0x50);
  ASSERT_TRUE(image_testing::WriteHeic(File("profile.heic").Path(), 40, 30, rgb, {.profileBytes = size_t{3} << 20}));
  EXPECT_TRUE(OpensAt("profile.heic", 40, 30));
  // The pixels are only 40 * 30 * 3 = 3600 bytes in both files, so the profile alone decides: 3 <<
  // 20 = 3145728 bytes opens and 5 << 20 = 5242880 does not.
  ASSERT_TRUE(image_testing::WriteHeic(File("larger.heic").Path(), 40, 30, rgb, {.profileBytes = size_t{5} << 20}));
  int64_t w = 1, h = 1;
  EXPECT_FALSE(softproof::GetCoreImageInfo(File("larger.heic"), w, h));
  EXPECT_FALSE(Open(File("larger.heic"), 1));
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(SystemDecoded, ACameraRawFileOpensAtTheProcessedSize) {
  ASSERT_TRUE(image_testing::WriteDng(File("flat.dng").Path(), 32, 24, 0.1, 0.4));
  int64_t w = 0, h = 0;
  // The expected size is the one read here, not the 32 x 24 written, so the test holds the two
  // calls to each other.
  ASSERT_TRUE(softproof::GetCoreImageInfo(File("flat.dng"), w, h));
  ASSERT_TRUE(Open(File("flat.dng"), 1));
  EXPECT_EQ(picture_->Width(), w);
  EXPECT_EQ(picture_->Height(), h);
  EXPECT_FALSE(shown_);
}

TEST_F(SystemDecoded, UndecodableFilesGiveFalseWithoutAnAlert) {
  std::ofstream(File("bad.heic").Path()) << "not a photograph";
  // Starts at 3 so that the 0 expected below shows that a failed read resets the width.
  int64_t w = 3, h = 3;
  EXPECT_FALSE(softproof::GetCoreImageInfo(File("bad.heic"), w, h));
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(Open(File("bad.heic"), 0));
  EXPECT_FALSE(shown_) << "False on entry to the decoding, whatever it was";
  EXPECT_FALSE(Open(File("missing.heic"), 0));
  EXPECT_EQ(profile_, "the caller's");
  EXPECT_TRUE(alerts_.empty());
}

}  // namespace
