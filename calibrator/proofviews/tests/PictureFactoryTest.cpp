// The picture factory: a leftover working folder is removed without
// following its links; pictures come in memory at the size asked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "proofviews/MyPictureFactoryMBS.h"
#include "test_world/world.h"

namespace {

namespace fs = std::filesystem;

class PictureFactory : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.application = false, .services = false}; }
  fs::path Root() const { return world_->Folder(); }
  fw::FolderItem Prefs() const { return fw::FolderItem((Root() / "prefs").string()); }
};

TEST_F(PictureFactory, ALeftoverWorkingFolderGoesAndWhatItsLinksPointAtStays) {
  fs::create_directories(Root() / "prefs/Picture Factory VM/deeper");
  std::ofstream(Root() / "prefs/Picture Factory VM/deeper/block.vm") << "pixels";
  fs::create_directories(Root() / "outside");
  std::ofstream(Root() / "outside/keep.txt") << "mine";
  fs::create_directory_symlink(Root() / "outside", Root() / "prefs/Picture Factory VM/link");

  MyPictureFactoryMBS factory(Prefs());
  EXPECT_EQ(factory.fTempVMFolderItem.Path(), (Root() / "prefs/Picture Factory VM").string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(Root() / "prefs/Picture Factory VM")));
  EXPECT_TRUE(fs::exists(Root() / "outside/keep.txt"));
  EXPECT_TRUE(fs::exists(Root() / "prefs"));
}

TEST_F(PictureFactory, ALinkOfThatNameIsRemovedAsALink) {
  fs::create_directories(Root() / "prefs");
  fs::create_directories(Root() / "outside");
  std::ofstream(Root() / "outside/keep.txt") << "mine";
  fs::create_directory_symlink(Root() / "outside", Root() / "prefs/Picture Factory VM");
  MyPictureFactoryMBS factory(Prefs());
  EXPECT_FALSE(fs::exists(fs::symlink_status(Root() / "prefs/Picture Factory VM")));
  EXPECT_TRUE(fs::exists(Root() / "outside/keep.txt"));
}

TEST_F(PictureFactory, WithoutALeftoverNothingIsDeletedOrCreated) {
  fs::create_directories(Root() / "prefs/SoftProof VM");
  std::ofstream(Root() / "prefs/other.txt") << "x";
  MyPictureFactoryMBS factory(Prefs());
  EXPECT_EQ(test_world::FileNames((Root() / "prefs").string()), (std::vector<std::string>{"SoftProof VM", "other.txt"}));
  MyPictureFactoryMBS noFolder{fw::FolderItem()};
  EXPECT_FALSE(noFolder.fTempVMFolderItem.IsValid());
}

TEST_F(PictureFactory, PicturesComeInMemoryAtTheSizeAsked) {
  MyPictureFactoryMBS factory(Prefs());
  const auto picture = factory.NewPictureMBS(3000, 2000, 1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 3000);
  EXPECT_EQ(picture->Height(), 2000);
  EXPECT_FALSE(picture->FileBacked());
  EXPECT_EQ(picture->RowInFormat(1999, 1).size(), 9000u);
  EXPECT_FALSE(fs::exists(Root() / "prefs")) << "the factory makes no folder";
}

}  // namespace
