// The picture factory: a leftover working folder is removed without
// following its links; pictures come in memory at the size asked; once
// registered, the image kit asks it for each new in-memory picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image/large_picture.h"
#include "proofviews/MyPictureFactoryMBS.h"
#include "softproof/PictureBuffers.h"
#include "test_world/world.h"

namespace {

namespace fs = std::filesystem;

// Each test lays out a preferences folder on disk, constructs the factory on it, and then looks at
// what is left or asks for pictures. Construction alone does the clean-up, so the folders and
// links have to exist before the factory does. The last test registers a recording subclass
// through the static SetFactory, which is shared state: the image kit's own calls then reach it
// until the registration is cleared.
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
  // The link sits inside the folder to be removed and leads out of it. A removal that descended
  // through links would delete keep.txt along with the leftover.
  fs::create_directory_symlink(Root() / "outside", Root() / "prefs/Picture Factory VM/link");

  MyPictureFactoryMBS factory(Prefs());
  // The item still names the working folder after the folder itself has been removed.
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
  // symlink_status looks at the link itself. Plain exists would follow it, and would report a
  // dangling link as absent if the target had been deleted instead of the link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Root() / "prefs/Picture Factory VM")));
  EXPECT_TRUE(fs::exists(Root() / "outside/keep.txt"));
}

TEST_F(PictureFactory, WithoutALeftoverNothingIsDeletedOrCreated) {
  fs::create_directories(Root() / "prefs/SoftProof VM");
  std::ofstream(Root() / "prefs/other.txt") << "x";
  MyPictureFactoryMBS factory(Prefs());
  EXPECT_EQ(test_world::FileNames((Root() / "prefs").string()), (std::vector<std::string>{"SoftProof VM", "other.txt"}));
  // With an invalid preferences item there is nowhere to look for a leftover; construction must
  // still succeed and leave the folder item invalid.
  MyPictureFactoryMBS noFolder{fw::FolderItem()};
  EXPECT_FALSE(noFolder.fTempVMFolderItem.IsValid());
}

TEST_F(PictureFactory, PicturesComeInMemoryAtTheSizeAsked) {
  MyPictureFactoryMBS factory(Prefs());
  const auto picture = factory.Event_NewPictureMBS(3000, 2000, 1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 3000);
  EXPECT_EQ(picture->Height(), 2000);
  EXPECT_FALSE(picture->FileBacked());
  // Row 1999 is the last of 2000, and 3000 pixels at 3 bytes each make 9000 bytes.
  EXPECT_EQ(picture->RowInFormat(1999, 1).size(), 9000u);
  EXPECT_FALSE(fs::exists(Root() / "prefs")) << "the factory makes no folder";
}

// A factory that notes each request and makes the picture as the
// application's does.
class Noting : public MyPictureFactoryMBS {
 public:
  using MyPictureFactoryMBS::MyPictureFactoryMBS;
  // The request is noted before the base class makes the picture, so the tests see the exact
  // arguments while the kit still receives a usable picture.
  std::shared_ptr<image::LargePicture> Event_NewPictureMBS(int64_t width, int64_t height, int64_t format) override {
    asked.push_back(std::to_string(width) + "x" + std::to_string(height) + " format " + std::to_string(format));
    return MyPictureFactoryMBS::Event_NewPictureMBS(width, height, format);
  }
  std::vector<std::string> asked;
};

TEST_F(PictureFactory, TheImageKitAsksTheRegisteredFactoryForEachNewPicture) {
  auto factory = std::make_shared<Noting>(Prefs());
  PictureFactoryMBS::SetFactory(factory);
  // A failed ASSERT returns from the test at once. This guard's destructor still clears the
  // registration then, so no later test runs with this factory; being declared after the factory,
  // it is destroyed first.
  struct Unregister {
    ~Unregister() { PictureFactoryMBS::SetFactory(nullptr); }
  } unregister;
  softproof::PictureMBS picture;
  softproof::OpenAllocatePictureMBS(30, 20, 1, picture);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 30);
  softproof::OpenAllocatePictureMBS(40, 10, 2, picture, fw::FolderItem(), false);
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->FileBacked());
  EXPECT_EQ(image::NewLargePicture(5, 6)->Height(), 6);
  // The third entry shows that NewLargePicture, called without a format, asks the factory for
  // format 1.
  EXPECT_EQ(factory->asked, (std::vector<std::string>{"30x20 format 1", "40x10 format 2", "5x6 format 1"}));
  // A picture in a backing file is no in-memory picture: not the factory's.
  softproof::OpenAllocatePictureMBS(4, 2, 1, picture, fw::FolderItem(), true);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->FileBacked());
  EXPECT_EQ(factory->asked.size(), 3u);
  // Without a factory the kit makes its pictures itself.
  PictureFactoryMBS::SetFactory(nullptr);
  EXPECT_EQ(image::NewLargePicture(7, 8)->Width(), 7);
  // The factory object is still alive here, so an unchanged count shows that the kit no longer
  // calls it.
  EXPECT_EQ(factory->asked.size(), 3u);
}

}  // namespace
