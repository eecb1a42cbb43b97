// The image list hands a whole drop, through the window system's drag path,
// to its owner; the item record keeps its six properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "proofviews/SoftProofItemRecord.h"
#include "proofviews/SoftProofListbox.h"
#include "test_world/world.h"

namespace {

// A window that also plays the owner role for the list: it holds one SoftProofListbox and keeps
// what the list hands over, so a test can check how often DoDragAndDrop was called as well as with
// which paths.
class Owner : public fw::Window, public SoftProofWindowServices {
 public:
  Owner() {
    SetBounds({80, 80, 420, 540});
    list = &Add<SoftProofListbox>("FileListBox", 20, 20, 380, 500);
  }
  // Each call adds one entry to drops, whatever number of items it carries. A list that called its
  // owner once per file would leave three entries of one path, not one entry of three.
  void DoDragAndDrop(const std::vector<fw::FolderItem>& items) override {
    std::vector<std::string> paths;
    for (const fw::FolderItem& item : items) paths.push_back(item.Path());
    drops.push_back(paths);
  }
  SoftProofListbox* list;
  std::vector<std::vector<std::string>> drops;
};

class SoftProofList : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
  // Puts a real file or folder in the test world's folder and returns its full path. A file holds
  // the single character x whatever its extension, so no test here can rely on decoding it as an
  // image.
  std::string Make(const std::string& name, bool folder = false) {
    const std::string path = world().Folder() + "/" + name;
    if (folder) {
      fw::FolderItem(path).CreateFolder();
    } else {
      auto out = fw::TextOutputStream::Create(fw::FolderItem(path));
      out->Write("x");
      out->Close();
    }
    return path;
  }
};

TEST_F(SoftProofList, ADropOfFilesAndAFolderReachesTheOwnerOnceInOrder) {
  const std::vector<std::string> paths = {Make("one.jpg"), Make("two.png"), Make("pictures", true)};
  auto window = fw::NewWindow<Owner>();
  // Every kind in the drop is accepted beforehand, two extensions and folders, so the missing
  // owner is what keeps the first drop from arriving.
  window->list->AcceptFileDrop("jpg");
  window->list->AcceptFileDrop("png");
  window->list->AcceptFolderDrop();
  window->Show();
  fw::testing::ProcessEvents();
  fw::testing::DropFiles(*window->list, paths);
  EXPECT_TRUE(window->drops.empty());  // not hooked yet: nobody to hand the drop to
  window->list->HookInto(*window);
  fw::testing::DropFiles(*window->list, paths);
  // The same drop was made twice, so a count of one also shows that the drop made before HookInto
  // was not kept and delivered later. The check is fatal because drops[0] is read next.
  ASSERT_EQ(window->drops.size(), 1u);
  EXPECT_EQ(window->drops[0], paths);
  window->Close();
}

TEST_F(SoftProofList, TheRecordKeepsItsSixPropertiesThroughBothConstructorsAndAssign) {
  const SoftProofItemRecord empty;
  EXPECT_FALSE(empty.imageFileFolderItem.IsValid());
  EXPECT_FALSE(empty.isCalibrated);
  EXPECT_FALSE(empty.isEZImagePrep);
  EXPECT_TRUE(empty.thumbnail.IsNil());
  EXPECT_EQ(empty.contrastValue, "");
  EXPECT_EQ(empty.saturationValue, "");

  const fw::Picture thumb(8, 6);
  // The two flags differ here and both flip in the Assign below, so constructor or Assign
  // arguments stored in each other's place would show.
  SoftProofItemRecord full(fw::FolderItem(Make("a.tif")), true, false, thumb, "1.2", "0.8");
  ASSERT_TRUE(full.imageFileFolderItem.IsValid());
  EXPECT_EQ(full.imageFileFolderItem.Name(), "a.tif");
  EXPECT_TRUE(full.isCalibrated);
  EXPECT_FALSE(full.isEZImagePrep);
  // Compares identity, not pixels: the record must refer to the very picture it was given.
  EXPECT_TRUE(full.thumbnail.SameObject(thumb));
  EXPECT_EQ(full.contrastValue, "1.2");
  EXPECT_EQ(full.saturationValue, "0.8");

  // All six values differ from those before, so a property that Assign left out would keep its old
  // value and fail. Contrast goes from 1.2 to an empty text, which must replace the old text just
  // as the nil thumbnail does.
  full.Assign(fw::FolderItem(Make("b.heic")), false, true, fw::Picture(), "", "3");
  EXPECT_EQ(full.imageFileFolderItem.Name(), "b.heic");
  EXPECT_FALSE(full.isCalibrated);
  EXPECT_TRUE(full.isEZImagePrep);
  EXPECT_TRUE(full.thumbnail.IsNil());  // a nil thumbnail replaces the one kept
  EXPECT_EQ(full.contrastValue, "");
  EXPECT_EQ(full.saturationValue, "3");
}

}  // namespace
