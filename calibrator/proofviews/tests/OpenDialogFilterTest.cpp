// The soft-proof open dialog's item filter by kind, through the scripted
// dialog, which offers only the items the filter lets through.
#include <gtest/gtest.h>

#include <fstream>

#include "fw/services.h"
#include "proofviews/MyOpenDialogMBS.h"
#include "test_world/world.h"

namespace {

// The tests write small files into the world's folder, queue their paths as the scripted dialog's
// answer, and read back which of them came through the filter. Offered does that round trip
// through ShowDialog, so an answer has to be queued before the dialog is shown. The last test also
// calls the filter event directly, where true means the item is held back and false means it is
// offered.
class OpenDialogFilter : public test_world::WorldTest {
 protected:
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before the path is handed to a caller that may read the content.
  std::string Make(const std::string& name, const std::string& content = "x") const {
    const std::string path = world_->Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // The names the dialog offers among all of them, chosen at once.
  std::vector<std::string> Offered(MyOpenDialogMBS& dialog, const std::vector<std::string>& names) const {
    std::string answer;
    for (const std::string& n : names) answer += world_->Folder() + "/" + n + "\n";
    services_->QueueDialogAnswer(answer);
    dialog.allowsMultipleSelection = true;
    dialog.canChooseDirectories = true;
    dialog.ShowDialog();
    std::vector<std::string> out;
    for (int i = 0; i < dialog.FileCount(); ++i) out.push_back(dialog.Files(i).Name());
    return out;
  }
  void SetUp() override {
    WorldTest::SetUp();
    services_ = fw::ScriptedServices::Install();
  }
  std::shared_ptr<fw::ScriptedServices> services_;
};

TEST_F(OpenDialogFilter, KindOneOffersImagesAndFolders) {
  for (const char* n : {"Photo.JPG", "scan.TIFF", "IMG_0001.HEIC", "shot.NEF", "a.cr3", "b.dng", "c.Arw", "d.png",
                        "e.jpeg", "f.tif", ".png", "png", "image.jpe", "notes.txt", "image.webp"})
    Make(n);
  // A folder whose name ends like a refused file shows that folders pass whatever their name;
  // "notes.txt" is the file that fails on the same extension.
  ASSERT_TRUE(fw::FolderItem(world_->Folder() + "/folder.txt").CreateFolder());
  MyOpenDialogMBS dialog;
  dialog.SetKind(MyOpenDialogMBS::kImages);
  dialog.showsHiddenFiles = true;  // so that ".png" reaches the filter
  EXPECT_EQ(Offered(dialog, {"Photo.JPG", "scan.TIFF", "IMG_0001.HEIC", "shot.NEF", "a.cr3", "b.dng", "c.Arw",
                             "d.png", "e.jpeg", "f.tif", ".png", "png", "image.jpe", "notes.txt", "image.webp",
                             "folder.txt"}),
            (std::vector<std::string>{"Photo.JPG", "scan.TIFF", "IMG_0001.HEIC", "shot.NEF", "a.cr3", "b.dng",
                                      "c.Arw", "d.png", "e.jpeg", "f.tif", ".png", "folder.txt"}));
}

TEST_F(OpenDialogFilter, KindZeroOffersProfilesByNameOrContent) {
  std::string header(128, '\0');
  // An ICC profile carries the signature "acsp" at byte 36 of its 128-byte header. The file made
  // from this has no extension, so only its content can let it through.
  header.replace(36, 4, "acsp");
  Make("Display.icc");
  Make("Printer.ICM");
  Make("Profile without extension", header);
  Make("Display.icc2");
  // Bytes 36 to 39 of this text are "ld a", so the signature comparison has real bytes to look at
  // and fails on them, not on the file's length.
  Make("text", "not a profile, but long enough to hold a header of forty bytes");
  MyOpenDialogMBS dialog;  // kind 0 unless set
  EXPECT_EQ(Offered(dialog, {"Display.icc", "Printer.ICM", "Profile without extension", "Display.icc2", "text"}),
            (std::vector<std::string>{"Display.icc", "Printer.ICM", "Profile without extension"}));
}

TEST_F(OpenDialogFilter, OtherKindsOfferEverything) {
  for (int kind : {2, -1}) {
    MyOpenDialogMBS dialog;
    dialog.SetKind(kind);
    EXPECT_FALSE(dialog.Event_FilterItem(fw::FolderItem(Make("notes.txt")))) << kind;
    EXPECT_FALSE(dialog.Event_FilterItem(fw::FolderItem(Make("Display.icc2")))) << kind;
  }
  MyOpenDialogMBS images;
  images.SetKind(1);
  EXPECT_TRUE(images.Event_FilterItem(fw::FolderItem(Make("notes.txt"))));
  // Cancelling must give false and an empty selection, not an error or files left from before.
  services_->QueueDialogAnswer("Cancel");
  EXPECT_FALSE(images.ShowDialog());
  EXPECT_EQ(images.FileCount(), 0);
}

}  // namespace
