// The report's pictures: loaded once and kept, looked for again while
// missing or unreadable, and the installed artwork.
#include "analysis_controls/ReportPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <string>

#include "fw/files.h"

namespace {

// Asks for the resources folder on each call, so the answer follows the folders set at that
// moment. It is used by the test that does not call UseFolder.
std::filesystem::path Installed(const std::string& file) {
  return std::filesystem::path(fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path()) / file;
}

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before a test can redirect the folders, because afterwards the same call would answer
    // the temporary folder and Put would have no artwork to copy from.
    installed_ = fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path();
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("report-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    fw::SetApplicationFolders("", "");
    std::filesystem::remove_all(folder_);
  }
  void UseFolder() { fw::SetApplicationFolders("", folder_.string()); }
  void Put(const std::string& file) {
    // Overwriting is needed where a test has first written a broken file under the same name.
    std::filesystem::copy_file(std::filesystem::path(installed_) / file, folder_ / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string installed_;
  std::filesystem::path folder_;
};

TEST_F(PicturesTest, AMissingPictureIsLookedForAgainAndAFoundOneIsKept) {
  UseFolder();
  // Each test here uses pictures the others do not touch. A picture once found is kept beyond the
  // test, so loading this one elsewhere in the same process beforehand would make the nil checks
  // fail.
  EXPECT_TRUE(MagPlus().IsNil());
  EXPECT_TRUE(MagPlus().IsNil());
  Put("MagPlus.png");
  const fw::Picture first = MagPlus();
  ASSERT_FALSE(first.IsNil()) << "found on the next call";
  // With the file gone, the second call can only answer from what was kept, and SameObject checks
  // that it is the same picture and not an equal copy.
  std::filesystem::remove(folder_ / "MagPlus.png");
  const fw::Picture second = MagPlus();
  EXPECT_TRUE(second.SameObject(first)) << "kept, not read again";
}

TEST_F(PicturesTest, AnUnreadablePictureAnswersNilWithoutFailing) {
  UseFolder();
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the getter looks for it.
  std::ofstream(folder_ / "MagMinus.png") << "not a picture";
  fw::Picture picture;
  EXPECT_NO_THROW(picture = MagMinus());
  EXPECT_TRUE(picture.IsNil());
  Put("MagMinus.png");
  EXPECT_FALSE(MagMinus().IsNil()) << "looked for again";
}

TEST_F(PicturesTest, TheInstalledArtworkLoadsAtOneAndTwoTimes) {
  struct Case {
    // A function pointer lets the loop call the same getter twice, once for the sizes and once to
    // see that the picture is kept.
    fw::Picture (*getter)();
    const char* file;
    int width, height;
  } cases[] = {
      {MagActual, "MagActual.png", 16, 16},
      {MVLogo_Inverted, "MVLogo_Inverted.png", 120, 40},
      {MVLogoBlackOnWhiteRGB, "MVLogoBlackOnWhiteRGB.png", 120, 40},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(std::filesystem::exists(Installed(c.file))) << c.file;
    const fw::Picture p = c.getter();
    ASSERT_FALSE(p.IsNil()) << c.file;
    EXPECT_EQ(p.Width(), c.width) << c.file;
    EXPECT_EQ(p.Height(), c.height) << c.file;
    // One representation for each of the two scales.
    EXPECT_EQ(p.Representations().size(), 2u) << c.file;
    EXPECT_TRUE(c.getter().SameObject(p)) << c.file;
  }
  // Black on white and its inverted form.
  const fw::Picture plain = MVLogoBlackOnWhiteRGB(), inverted = MVLogo_Inverted();
  EXPECT_EQ(plain.Representations().front().Pixel(0, 0), fw::ColorFromHex(0xFFFFFF));
  EXPECT_EQ(inverted.Representations().front().Pixel(0, 0), fw::ColorFromHex(0x000000));
}

}  // namespace
