// The soft-proof image list: the acceptance test as a table, folder walks
// over a tree with a link loop and a link to a sibling, drops with the
// delayed skipped-image alert, the rows, clearing, and the crop file's bytes.

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "SoftProofWorld.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "image/decoder_process.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/picture_files.h"
#include "image_testing/processes.h"
#include "image_testing/tiff_writer.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "softproof/DecoderRun.h"

namespace {

using namespace softproof_testing;
using image_testing::JpegKind;

// Feeds the image list with files, folders, links and damaged data that the tests write
// themselves, by drops, by the add dialogs or by direct calls, and checks the records, rows,
// labels and alerts that follow. A path passes the acceptance test into fAllRecordArray, and the
// rows are made from those records. Refused CMYK and Lab images are counted and told afterwards,
// at once for a dialog and 400 ms later for a drop. The later tests swap the decoder program or
// its memory limits, which are global settings, and put them back when they end.
class ImageList : public SoftProofWorldTest {
 protected:
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    // The finder captures this fixture, so TearDown() has to take it out again; left in place it
    // would refer to a fixture that is gone.
    proofcore::SetOpenSoftProofWindowFinder([this] { return dialog.get(); });
    // The window's opening makes the drop timer.
    dialog->fDragAndDropRefreshTimer = std::make_unique<proofcore::WindowRefreshTimer>(*dialog, 400);
    dialog->fIncludeSubfolders = true;
  }
  void TearDown() override {
    proofcore::SetOpenSoftProofWindowFinder(nullptr);
    SoftProofWorldTest::TearDown();
  }
  // Sleeps first and then runs the events that have come due, so a timer that expires during the
  // sleep fires inside this call. Delays add up over calls: 390 and then 20 ms pass a mark at 400.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
  std::string Jpeg(const std::string& name, JpegKind kind) const {
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this function
    // returns a path. A failed write is reported and the path still handed back.
    EXPECT_TRUE(image_testing::WriteJpeg(Path(name), image_testing::PatternJpeg(8, 6, kind)));
    return Path(name);
  }
  // The photometric argument is the TIFF tag's own value: 2 is RGB, 5 separated colours (CMYK), 8
  // CIELab and 9 ICCLab. The data is a flat 90 in every sample, 4 x 3 x 4 = 48 of them for a CMYK
  // file.
  std::string Tiff(const std::string& name, int samples, int photometric) const {
    image_testing::TiffFile t;
    t.width = 4;
    t.height = 3;
    t.samplesPerPixel = samples;
    t.photometric = photometric;
    t.samples.assign(static_cast<size_t>(4 * 3 * samples), 90);
    EXPECT_TRUE(image_testing::WriteTiff(Path(name), t));
    return Path(name);
  }
  // A real picture, so that selecting its row loads it.
  std::string Png(const std::string& name) const {
    image_testing::RgbPicture picture(6, 4);
    EXPECT_TRUE(image_testing::SavePicture(Path(name), picture, image_testing::PixelLayout::kRGB8,
                                           image_testing::FileFormat::kPNG));
    return Path(name);
  }
  void Folder(const std::string& name) const { ASSERT_TRUE(fw::FolderItem(Path(name)).CreateFolders()) << name; }
  // The cells as the list holds them, with the two spaces in front of each name, so expected texts
  // read "  ok.png".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog->FileListBox()->RowCount(); ++i) rows.push_back(dialog->FileListBox()->Cell(i, 0));
    return rows;
  }
  // Taken from the records and not from the rows, so a test can call AddFolderItem() alone and see
  // what was added without making the rows first.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& r : dialog->fAllRecordArray) names.push_back(r->imageFileFolderItem.Name());
    return names;
  }
};

TEST_F(ImageList, TheAcceptanceTestAsATable) {
  Folder("files");
  // A folder with an image's extension, to show that the name alone does not get an item taken.
  Folder("files/folder.jpg");
  struct Case {
    std::string path;
    bool taken;
    const char* type;  // the flag set
    bool cmyk, lab;
  };
  // The files are written while the table is built. For JPEG and TIFF the colour model in the file
  // decides and not just the name: cmyk.tif sets both its type flag and the CMYK flag and is
  // refused. fake.jpg is taken although it is no JPEG, because an unreadable header does not
  // refuse a file here; such a file is told when the add tries to open it.
  const Case cases[] = {
      {Jpeg("files/Photo.JPG", JpegKind::kYCbCr), true, "jpeg", false, false},
      {Jpeg("files/grey.jpeg", JpegKind::kGrey), true, "jpeg", false, false},
      {Jpeg("files/rgb.jpe", JpegKind::kRGB), true, "jpeg", false, false},
      {Jpeg("files/cmyk.jpg", JpegKind::kCMYK), false, "jpeg", true, false},
      {Jpeg("files/ycck.Jpg", JpegKind::kYCCK), false, "jpeg", true, false},
      {Put("files/fake.jpg", "\x89PNG not a JPEG at all"), true, "jpeg", false, false},
      {Tiff("files/rgb.tif", 3, 2), true, "tiff", false, false},
      {Tiff("files/rgba.TIFF", 4, 2), true, "tiff", false, false},
      {Tiff("files/cmyk.tif", 4, 5), false, "tiff", true, false},
      {Tiff("files/lab.tif", 3, 8), false, "tiff", false, true},
      {Tiff("files/icclab.tif", 3, 9), false, "tiff", false, true},
      {Put("files/a.PNG", "x"), true, "png", false, false},
      {Put("files/IMG_0001.HEIC", "x"), true, "heic", false, false},
      {Put("files/shot.nef", "x"), true, "raw", false, false},
      {Put("files/notes.txt", "x"), false, "", false, false},
      {Put("files/image.webp", "x"), false, "", false, false},
      {Path("files/folder.jpg"), false, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The flags start without a value and are all read for every row, so UseThisFile() has to set
    // each of them even when it refuses the file, as with notes.txt.
    bool tiff, jpeg, png, heic, raw, cmyk, lab;
    EXPECT_EQ(SoftProofDialog::UseThisFile(fw::FolderItem(c.path), tiff, jpeg, png, heic, raw, cmyk, lab), c.taken);
    const std::string type = jpeg ? "jpeg" : tiff ? "tiff" : png ? "png" : heic ? "heic" : raw ? "raw" : "";
    EXPECT_EQ(type, c.type);
    // The chain above stops at the first flag that is set and would hide a second one. The sum
    // demands exactly one type flag for a known type and none otherwise.
    EXPECT_EQ(int(tiff) + int(jpeg) + int(png) + int(heic) + int(raw), type.empty() ? 0 : 1);
    EXPECT_EQ(cmyk, c.cmyk);
    EXPECT_EQ(lab, c.lab);
  }
  // Adding them one by one counts the refusals by kind; other types are not counted.
  for (const Case& c : cases) dialog->AddFileToRecordArray(fw::FolderItem(c.path));
  // Of the 17 rows nine are taken, three refused as CMYK (YCCK counts as such) and two as Lab. The
  // text file, the WebP file and the folder are refused without being counted.
  EXPECT_EQ(dialog->fAllRecordArray.size(), 9u);
  EXPECT_EQ(dialog->fNumCMYKSkipped, 3);
  EXPECT_EQ(dialog->fNumLabSkipped, 2);
  // A path that does not exist and an item without a path must both pass without adding a record.
  dialog->AddFileToRecordArray(fw::FolderItem(Path("files/missing.jpg")));
  dialog->AddFileToRecordArray(fw::FolderItem());
  EXPECT_EQ(dialog->fAllRecordArray.size(), 9u);
}

TEST_F(ImageList, FolderWalksEnterEachFolderOnceAndEnd) {
  Folder("root/sub");
  Folder("other");
  Jpeg("root/a.jpg", JpegKind::kYCbCr);
  Put("root/b.png", "x");
  Put("root/notes.txt", "x");
  Tiff("root/sub/c.tif", 3, 2);
  Put("other/d.png", "x");
  // "loop" leads from root/sub back up to root, so a walk that followed it blindly would not end.
  // The other two links both lead to "other", whose d.png must be listed once.
  ASSERT_EQ(::symlink(Path("root").c_str(), Path("root/sub/loop").c_str()), 0);
  ASSERT_EQ(::symlink(Path("other").c_str(), Path("root/sibling").c_str()), 0);
  ASSERT_EQ(::symlink(Path("other").c_str(), Path("root/sub/sibling again").c_str()), 0);

  // "sibling" comes before "sub" in the folder's order, so "other" is entered through the link
  // directly in root and d.png precedes c.tif. By the time sub is walked, its own link to "other"
  // is a repeat.
  dialog->AddFolderItem(fw::FolderItem(Path("root")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.png", "d.png", "c.tif"}))
      << "depth first in the folder's order; the loop and the second link to a walked folder are not entered";
  EXPECT_EQ(dialog->fNumCMYKSkipped + dialog->fNumLabSkipped, 0);

  dialog->fAllRecordArray.clear();
  dialog->fIncludeSubfolders = false;
  // With subfolders off, a link to a folder counts as a subfolder too: d.png is missing along with
  // c.tif.
  dialog->AddFolderItem(fw::FolderItem(Path("root")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.png"}));
  // The memory of folders already entered must last for one call. If it were kept, this second add
  // would find root already walked and list nothing; instead 2 + 2 = 4 names stand there.
  dialog->AddFolderItem(fw::FolderItem(Path("root")));
  EXPECT_EQ(Names().size(), 4u) << "a folder added twice is listed twice";
  dialog->AddFolderItem(fw::FolderItem(Path("nowhere")));
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(ImageList, ADropAddsTheTakenImagesAndTellsTheSkippedOnes400msLater) {
  Folder("drop");
  const std::vector<fw::FolderItem> items = {
      fw::FolderItem(Jpeg("drop/c1.jpg", JpegKind::kCMYK)), fw::FolderItem(Jpeg("drop/c2.jpg", JpegKind::kYCCK)),
      fw::FolderItem(Tiff("drop/c3.tif", 4, 5)), fw::FolderItem(Png("drop/ok.png"))};
  dialog->DoDragAndDrop(items);
  EXPECT_EQ(Rows(), std::vector<std::string>{"  ok.png"});
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), 0) << "the last row";
  EXPECT_EQ(dialog->ListLabel()->Text(), "1 Image");
  EXPECT_FALSE(dialog->EmptyRect()->Visible());
  EXPECT_EQ(dialog->Cursor(), fw::MouseCursor::Standard);
  // The two sleeps bracket the delay: nothing may be told at 390 ms, and the alert has to be there
  // at 410 ms.
  RunFor(390);
  EXPECT_TRUE(alerts.empty());
  RunFor(20);
  EXPECT_EQ(alerts, std::vector<std::string>{
                        "3 images could not be added to the list and were skipped. CMYK format is not supported."});

  // A second drop before the timer fired resets the counts.
  alerts.clear();
  dialog->DoDragAndDrop({items[0], items[1]});
  // Still inside the first drop's delay. That drop refused two images and the next one refuses
  // one; a single alert about one image shows that the counts began again and the first message
  // was never told.
  RunFor(200);
  dialog->DoDragAndDrop({items[2], items[3]});
  RunFor(410);
  EXPECT_EQ(alerts, std::vector<std::string>{
                        "One image could not be added to the list and was skipped. CMYK format is not supported."});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"  ok.png", "  ok.png"}));
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), 1);

  // A drop without files changes nothing.
  alerts.clear();
  dialog->DoDragAndDrop({fw::FolderItem()});
  // Longer than the 400 ms delay, so an alert timed by the empty drop would have come up by now.
  RunFor(500);
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), 1);
}

TEST_F(ImageList, CMYKComesBeforeLabAndCountsOutsideADropAreDiscarded) {
  dialog->fNumCMYKSkipped = 2;
  dialog->fNumLabSkipped = 1;
  // The number chooses the wording: 2 gives "2 images ... were skipped", 1 gives "One image ...
  // was skipped". Each kind has its own message, and both counts are zero afterwards, so nothing
  // is told twice.
  dialog->WarnAllSkippedFiles();
  EXPECT_EQ(alerts, (std::vector<std::string>{
                        "2 images could not be added to the list and were skipped. CMYK format is not supported.",
                        "One image could not be added to the list and was skipped. Lab format is not supported."}));
  EXPECT_EQ(dialog->fNumCMYKSkipped + dialog->fNumLabSkipped, 0);
  alerts.clear();
  dialog->fNumCMYKSkipped = 4;  // gathered while loading the default content
  Folder("d");
  // Nothing is refused in this drop, so an alert after 410 ms could come only from the 4 set
  // above.
  dialog->DoDragAndDrop({fw::FolderItem(Png("d/x.png"))});
  RunFor(410);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ImageList, TheAddDialogsOfferImagesAndTellTheSkippedOnesAtOnce) {
  Folder("pick/sub");
  Png("pick/a.png");
  Jpeg("pick/cmyk.jpg", JpegKind::kCMYK);
  Put("pick/notes.txt", "x");
  Png("pick/sub/b.png");
  auto services = fw::ScriptedServices::Install();
  // One answer may hold several paths, one to a line. a.png is taken directly and b.png out of the
  // folder; the CMYK JPEG is told, while the text file goes without a word because other types are
  // not counted.
  services->QueueDialogAnswer(Path("pick/a.png") + "\n" + Path("pick/cmyk.jpg") + "\n" + Path("pick/notes.txt") +
                              "\n" + Path("pick/sub"));
  fw::testing::Click(*dialog->SourceButton());
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), 1);
  EXPECT_EQ(alerts, std::vector<std::string>{
                        "One image could not be added to the list and was skipped. CMYK format is not supported."});
  EXPECT_EQ(dialog->FullName()->Text(), "2 Images");
  // Held by reference, so t.back() is the newest entry each time it is read, also for the dialogs
  // opened further down.
  const auto& t = services->Transcript();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back().text, "Select folder(s) and/or image file(s) to add:");
  ASSERT_GE(t.back().details.size(), 4u);
  // rfind() from position 0 can match just at the start of the text, so this tests for a prefix
  // and leaves the list of types open.
  EXPECT_EQ(t.back().details[0].rfind("types: Images (", 0), 0u) << t.back().details[0];
  EXPECT_EQ(t.back().details[1], "options: multiple, files, folders");
  EXPECT_EQ(t.back().details[2], "action: Continue");
  EXPECT_EQ(t.back().details[3], "cancel: Cancel");

  // Files only: the folder is not offered.
  services->QueueDialogAnswer(Path("pick/sub") + "\n" + Path("pick/a.png"));
  dialog->DoPromptAddListFiles();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.png", "b.png", "a.png"}));
  EXPECT_EQ(t.back().text, "Select image file(s) to add:");

  // The folder dialog; a cancelled one changes nothing but shows the count.
  services->QueueDialogAnswer(Path("pick"));
  dialog->DoPromptAddListFolder();
  // Three records stood there before; a.png and sub/b.png from the folder make five. The CMYK JPEG
  // and the text file in it add none.
  EXPECT_EQ(Names().size(), 5u);
  EXPECT_EQ(t.back().kind, "select-folder");
  EXPECT_EQ(t.back().text, "Select a folder to add its image files to the list:");
  EXPECT_EQ(t.back().details[0], "action: Choose...");
  services->QueueDialogAnswer("Cancel");
  // A marker text: the cancelled dialog has to write the count over it, so a label that was simply
  // left alone fails.
  dialog->FullName()->SetText("hovered");
  dialog->DoPromptAddListFiles();
  EXPECT_EQ(Names().size(), 5u);
  EXPECT_EQ(dialog->FullName()->Text(), "5 Images");
}

// The add dialogs' type is named by what their filter lets through: the
// extensions in its name, in any letter case, and nothing else.
TEST_F(ImageList, TheAddDialogsTypeNamesExactlyWhatItsFilterLetsThrough) {
  Folder("kinds");
  auto services = fw::ScriptedServices::Install();
  services->QueueDialogAnswer("Cancel");
  dialog->DoPromptAddListFiles();
  const auto& t = services->Transcript();
  ASSERT_FALSE(t.empty());
  const std::string prefix = "types: Images (";
  ASSERT_FALSE(t.back().details.empty());
  const std::string types = t.back().details[0];
  ASSERT_TRUE(types.starts_with(prefix) && types.ends_with(")")) << types;
  std::set<std::string> named;
  // Cuts off the prefix and the closing bracket, then splits at the blanks: "types: Images (jpg
  // png)" would leave "jpg" and "png".
  std::istringstream words(types.substr(prefix.size(), types.size() - prefix.size() - 1));
  for (std::string e; words >> e;) named.insert(e);
  EXPECT_EQ(named, (std::set<std::string>{"jpg", "jpeg", "tif", "tiff", "png", "heic", "cr2", "cr3", "dng", "nef",
                                          "arw"}));
  std::vector<std::string> extensions(named.begin(), named.end());
  // Neighbours that the filter must not let through. "jpe" is taken by the list's own acceptance
  // test but not offered by these dialogs, and "jpg.txt" has to be judged by its last part.
  for (const char* other : {"jpe", "gif", "webp", "txt", "jpg.txt", "icc"}) extensions.push_back(other);
  std::string answer;
  std::map<std::string, bool> offered;  // path: whether the filter lets it through
  for (const std::string& e : extensions) {
    std::string upper = e;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& x : {e, upper}) {
      const std::string path = Put("kinds/file." + x, "x");
      answer += (answer.empty() ? "" : "\n") + path;
      // Expected from the lower-case spelling for both files, so "file.JPG" is offered exactly
      // when "jpg" is named.
      offered[path] = named.contains(e);
    }
  }
  services->QueueDialogAnswer(answer);
  dialog->DoPromptAddListFiles();
  std::map<std::string, bool> seen;
  // The transcript reports a path as "answer: " or as "not offered: ", whose lengths are the 8 and
  // 13 cut off here. Comparing whole maps below also catches a path that was reported in neither
  // way.
  for (const std::string& d : t.back().details) {
    if (d.starts_with("not offered: ")) seen[d.substr(13)] = false;
    if (d.starts_with("answer: ")) seen[d.substr(8)] = true;
  }
  EXPECT_EQ(seen, offered);
}

TEST_F(ImageList, ClearingEmptiesBothArraysTheRowsAndTheLabels) {
  Folder("c");
  dialog->DoDragAndDrop({fw::FolderItem(Png("c/1.png")), fw::FolderItem(Png("c/2.png")),
                         fw::FolderItem(Png("c/3.png"))});
  EXPECT_EQ(dialog->ListLabel()->Text(), "3 Images");
  EXPECT_EQ(dialog->GetNumImagesText(), "3 Images");
  fw::testing::Click(*dialog->ClearButton());
  EXPECT_TRUE(dialog->fAllRecordArray.empty());
  EXPECT_TRUE(dialog->fListRecordArray.empty());
  EXPECT_EQ(dialog->FileListBox()->RowCount(), 0);
  EXPECT_EQ(dialog->ListLabel()->Text(), "");
  EXPECT_EQ(dialog->FullName()->Text(), "");
  // Three images were added and the last one selected, so an index left at 2 would name a row that
  // no longer exists.
  EXPECT_EQ(dialog->fLastIndex, -1);
  EXPECT_TRUE(dialog->fIsBlackingOutPreviews);
  EXPECT_FALSE(dialog->FullScreenB()->Visible());
  EXPECT_EQ(dialog->fLastMouseListIndex, -1);
}

TEST_F(ImageList, ProgressRedrawsBySteps) {
  SoftProofDialog& d = *dialog;
  struct Step {
    int64_t add;
    int shown;
    bool done;
  };
  auto run = [&](const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      EXPECT_EQ(d.ProgressIncrementBy(s.add), s.done) << s.shown;
      EXPECT_EQ(d.ProgressBar1()->Value(), s.shown);
    }
  };
  d.ProgressSetMax(10, -10, 1);  // the importers' call: no redraw step
  d.ProgressShow();
  EXPECT_FALSE(d.ImageName()->Visible());
  EXPECT_TRUE(d.ProgressLabel()->Visible());
  EXPECT_EQ(d.ProgressLabel()->Text(), "Loading: ");
  EXPECT_TRUE(d.ProgressBar1()->Visible());
  std::vector<Step> tens;
  // Without a redraw step the bar follows every increment, and the call returns true just for the
  // one that reaches the maximum, the tenth of ten.
  for (int i = 1; i <= 10; ++i) tens.push_back({1, i, i == 10});
  run(tens);
  d.ProgressHide();
  EXPECT_TRUE(d.ImageName()->Visible());
  EXPECT_FALSE(d.ProgressBar1()->Visible());
  EXPECT_EQ(d.ProgressBar1()->Value(), 10) << "the bar keeps its value";

  // With a step of 5 the bar moves once the count is at least 5 past what it shows. Counts 1 to 4
  // show 0 and 5 shows 5; 8 is 3 further and still shows 5; 11 is 6 further and shows 11.
  d.ProgressSetMax(100, 5, 1);
  run({{1, 0, false}, {1, 0, false}, {1, 0, false}, {1, 0, false}, {1, 5, false}, {3, 5, false}, {3, 11, false}});
  d.ProgressSetMax(10, -10, 1);  // the step of 5 stays
  // A negative step leaves the earlier one in force. The count of 9 is 4 past the 5 shown and
  // draws nothing; 10 is a full step further and also the maximum, so the bar moves and the call
  // returns true.
  run({{1, 0, false}, {1, 0, false}, {1, 0, false}, {1, 0, false}, {1, 5, false}, {4, 5, false}, {1, 10, true}});
}

TEST_F(ImageList, TheCropFileIsFortyEightLittleEndianBytesWrittenWhole) {
  dialog->fSZoomScale = 2.5;
  dialog->fSImageToCanvasBestFitScale = 0.75;
  dialog->fSW = 1200, dialog->fSH = 900, dialog->fSX = -3, dialog->fSY = 40, dialog->fSMaxX = 6000;
  dialog->fSMaxY = 4000;
  EXPECT_TRUE(dialog->IsCropped());
  dialog->DoSaveImageCrop();
  const fw::FolderItem folder =
      PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
  const std::string bytes = ReadBytes(folder.Child("imagecrop.dat").Path());
  // Three doubles of 8 bytes and six integers of 4 bytes: 24 + 24 = 48, with no padding between
  // them. The doubles come first, so the integers start at offset 24 in the order width, height,
  // x, y, largest x, largest y.
  ASSERT_EQ(bytes.size(), 48u);
  auto dbl = [&](size_t at) {
    double d;
    // Copied, because the bytes of a string need not be aligned for a double. The copy keeps the
    // machine's own byte order, so it agrees with the file on a little-endian machine.
    std::memcpy(&d, bytes.data() + at, 8);
    return d;
  };
  auto i32 = [&](size_t at) {
    // Put together lowest byte first. The step through uint8_t keeps a char with its top bit set
    // from spreading its sign into the higher bytes: -3 is stored as FD FF FF FF and has to come
    // out as -3.
    return static_cast<int32_t>(uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                                uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24);
  };
  // The length 8 is passed because the literal starts with zero bytes, at the first of which the
  // string would otherwise end.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\0\0\xf0\x3f", 8)) << "1.0, little-endian";
  EXPECT_EQ(dbl(8), 2.5);
  EXPECT_EQ(dbl(16), 0.75);
  EXPECT_EQ((std::vector<int32_t>{i32(24), i32(28), i32(32), i32(36), i32(40), i32(44)}),
            (std::vector<int32_t>{1200, 900, -3, 40, 6000, 4000}));
  // Once the save has returned, no temporary file may be left beside the crop file.
  for (const fw::FolderItem& f : folder.Children()) EXPECT_FALSE(f.Name().ends_with(".tmp")) << f.Name();
  // Just the zoom is set back while the other fields still describe a crop, so IsCropped() has to
  // go by the zoom.
  dialog->fSZoomScale = 1.0;
  EXPECT_FALSE(dialog->IsCropped());
}

}  // namespace

namespace {

TEST_F(ImageList, RowsStripesHeadingAndTheHoverReadOut) {
  UseShortPicturesFolder();
  Folder("h");
  std::string jpeg;
  {
    auto f = image_testing::PatternJpeg(60, 40, JpegKind::kYCbCr);
    ASSERT_TRUE(image_testing::WriteJpeg(Path("h/photo.jpg"), f));
    jpeg = Path("h/photo.jpg");
  }
  Put("h/broken.png", "not a png");
  dialog->FileListBox_Open();
  EXPECT_EQ(dialog->FileListBox()->DefaultRowHeight(), 24);
  for (int row : {0, 1, 2}) {
    // No image has been added yet, so the stripes depend on the row number alone: rows 0 and 2 are
    // white and row 1 is tinted. The handler paints and still returns false.
    fw::Picture cell(12, 6, 24);
    EXPECT_FALSE(dialog->FileListBox_CellBackgroundPaint(cell.GetGraphics(), row, 0));
    EXPECT_EQ(cell.Pixel(6, 3), row % 2 ? fw::RGB(0xF3, 0xF6, 0xFA) : fw::RGB(255, 255, 255)) << row;
  }

  dialog->AddFolderItem(fw::FolderItem(Path("h")));
  // AddFolderItem() fills the records; the rows are made here, from every record, as the filter
  // text is empty.
  dialog->DoFilterFileList("");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"  broken.png", "  photo.jpg"}));
  SoftProofListbox& list = *dialog->FileListBox();
  // Asks the list itself which y belongs to a row, so the test does not repeat its row height or
  // borders. The result is the row's topmost y, or -1 if the row is not in view.
  auto yOf = [&](int row) {
    for (int y = 0; y < list.Height(); ++y)
      if (list.RowFromXY(10, y) == row) return y;
    return -1;
  };
  const int y0 = yOf(0), y1 = yOf(1);
  ASSERT_GE(y0, 0);
  ASSERT_GT(y1, y0);
  // Megabytes of 1,000,000 bytes, with one decimal, in the same format the label is expected to
  // use.
  auto mb = [](const std::string& path) {
    return fw::Format(static_cast<double>(std::filesystem::file_size(path)) / 1e6, "###.0");
  };
  dialog->FileListBox_MouseMove(10, y1);
  EXPECT_EQ(dialog->FullName()->Text(), jpeg + " (60x40 pixels, " + mb(jpeg) + " MB)");
  EXPECT_TRUE(dialog->FullName()->Multiline());
  EXPECT_EQ(dialog->FullName()->Height(), 55);
  EXPECT_EQ(dialog->fLastMouseListIndex, 1);
  dialog->FileListBox_MouseMove(10, y0);
  EXPECT_EQ(dialog->FullName()->Text(), Path("h/broken.png") + " (" + mb(Path("h/broken.png")) + " MB)")
      << "an unreadable header drops the dimensions only";
  dialog->FullName()->SetText("kept");
  dialog->FileListBox_MouseMove(30, y0);
  EXPECT_EQ(dialog->FullName()->Text(), "kept") << "a move along the row reads nothing";
  dialog->FileListBox_MouseMove(10, list.Height() - 1);  // below the rows
  EXPECT_EQ(dialog->FullName()->Text(), "2 Images");
  EXPECT_EQ(dialog->FullName()->Alignment(), fw::TextAlignment::Left);
  // The label grew to 55 for a path that may wrap and has to shrink back to 20 for the short
  // count; otherwise it would keep the taller box after the pointer has left the rows.
  EXPECT_EQ(dialog->FullName()->Height(), 20);
  dialog->FileListBox_MouseMove(10, y1);
  dialog->DoClearMouseListTracking();  // what leaving the list does
  EXPECT_EQ(dialog->FullName()->Text(), "2 Images");
  EXPECT_EQ(dialog->fLastMouseListY, -1);
}

}  // namespace

namespace {

using namespace softproof_testing;

// Drops as a person's drag arrives, through the window system's drag path:
// on the drop area that stands over the canvas while the list is empty, then
// on the list and on the canvas. Each takes folders and every type the list
// adds, camera raw and ".jpe" included.
class ImageDrops : public SoftProofWorldTest {
 protected:
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    proofcore::SetOpenSoftProofWindowFinder([this] { return dialog.get(); });
    dialog->fIncludeSubfolders = true;
    // Unlike the ImageList fixture, this one makes no drop timer by hand: the window is really
    // opened here, and its opening makes the timer.
    dialog->Show();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    proofcore::SetOpenSoftProofWindowFinder(nullptr);
    SoftProofWorldTest::TearDown();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& r : dialog->fAllRecordArray) names.push_back(r->imageFileFolderItem.Name());
    return names;
  }
};

TEST_F(ImageDrops, TheDropAreaTheListAndTheCanvasTakeFilesAndFoldersOfEveryListedType) {
  ASSERT_TRUE(fw::FolderItem(Path("in/sub")).CreateFolders());
  ASSERT_TRUE(fw::FolderItem(Path("more")).CreateFolders());
  // A single letter is enough content, because the list takes a file by its type even when the
  // header cannot be read. That keeps the test on what the three drop targets let through.
  for (const char* name : {"in/sub/a.png", "in/notes.txt", "b.NEF", "c.CR2", "d.jpe", "e.arw", "more/f.heic"})
    Put(name, "x");
  ASSERT_TRUE(dialog->EmptyRect()->Visible());
  fw::testing::DropFiles(*dialog->EmptyRect(), {Path("in"), Path("b.NEF"), Path("notes.txt")});
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.png", "b.NEF"}));
  // The drop area gives way once the list has an image, so the next drops go to the list and to
  // the canvas beneath it.
  EXPECT_FALSE(dialog->EmptyRect()->Visible());
  fw::testing::DropFiles(*dialog->FileListBox(), {Path("c.CR2"), Path("d.jpe")});
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.png", "b.NEF", "c.CR2", "d.jpe"}));
  ASSERT_TRUE(dialog->OurSoftProofCanvas()->Visible());
  fw::testing::DropFiles(*dialog->OurSoftProofCanvas(), {Path("more"), Path("e.arw")});
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.png", "b.NEF", "c.CR2", "d.jpe", "f.heic", "e.arw"}));
}

}  // namespace

namespace {

// After an add the newest image is shown; an add that takes nothing new
// leaves the shown row, so a last image that does not open is told once, when
// it is added, and never again on later adds.
TEST_F(ImageList, AnAddSelectsItsNewImageAndADamagedLastImageIsToldOnce) {
  Folder("pick");
  const std::string good = Png("pick/good.png"), broken = Put("pick/broken.jpg", "not a picture"),
                    cmyk = Jpeg("pick/cmyk.jpg", JpegKind::kCMYK), later = Png("pick/later.png");
  auto services = fw::ScriptedServices::Install();
  // One answer for each of the four calls of DoPromptAddListFiles() below, used up in this order;
  // the last answer holds two files.
  for (const std::string& answer : {good, broken, cmyk, good + "\n" + later}) services->QueueDialogAnswer(answer);
  dialog->DoPromptAddListFiles();
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  dialog->DoPromptAddListFiles();
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open the selected image."}) << "told when added";
  alerts.clear();
  dialog->DoPromptAddListFiles();  // takes nothing new
  EXPECT_EQ(alerts, std::vector<std::string>{
                        "One image could not be added to the list and was skipped. CMYK format is not supported."});
  EXPECT_EQ(Names(), (std::vector<std::string>{"good.png", "broken.jpg"}));
  alerts.clear();
  dialog->DoPromptAddListFiles();
  EXPECT_TRUE(alerts.empty());
  // The rows are now good, broken, good and later, so index 3 is the second file of the last
  // answer. The damaged row 1 is still listed but was not tried again.
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), 3);
  EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), "later.png");

  // With a good image shown, an add of nothing new keeps it shown.
  dialog->FileListBox()->SetListIndex(0);
  ASSERT_EQ(dialog->fOriginalImageFolderItem.Name(), "good.png");
  dialog->DoDragAndDrop({fw::FolderItem(cmyk)});
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), 0);
  EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), "good.png");

  // A text file named ".png", dropped: told at once, like the damaged JPEG.
  alerts.clear();
  dialog->DoDragAndDrop({fw::FolderItem(Put("pick/notes.png", "just some text"))});
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open the selected image."});
}

}  // namespace

namespace {

// Images of an add that cannot be opened, wherever they stand in the add (in
// a dropped or chosen folder, before the last of several files), are told
// when added, in one message that names them; the last image is still the
// one selected and loaded.
TEST_F(ImageList, TheImagesOfAnAddThatCannotBeOpenedAreToldOnceTogether) {
  struct Case {
    const char* what;
    // Below "add/"; "!" marks a text file named as an image, "@" a link to a
    // file that does not exist.
    std::vector<std::string> files;
    std::vector<std::string> added;  // what is added, below "add/"
    bool byDialog;
    std::vector<std::string> alerts;
    const char* shown;  // the image loaded after the add, "" for none
  };
  // The wording depends on how many images failed and where they stood. One that is not the last
  // is named in quotes, several are listed by name, and a failing last image on its own gets the
  // message about the selected image. A dangling link is neither listed nor told, so "y.png"
  // counts as the last one when a link follows it.
  const Case cases[] = {
      {"a dropped folder",
       {"in/a.png", "!in/b.png", "!in/c.jpg", "in/d.png"},
       {"in"},
       false,
       {"Error: couldn't open 2 images:\nb.png\nc.jpg"},
       "d.png"},
      {"a folder chosen in Add Images...", {"!in/b.png", "in/d.png"}, {"in"}, true,
       {"Error: couldn't open the image \"b.png\"."}, "d.png"},
      {"several files dropped, the last one damaged too",
       {"!x.png", "y.png", "!z.png"},
       {"x.png", "y.png", "z.png"},
       false,
       {"Error: couldn't open 2 images:\nx.png\nz.png"},
       ""},
      {"the last file alone damaged", {"y.png", "!z.png"}, {"y.png", "z.png"}, false,
       {"Error: couldn't open the selected image."}, ""},
      {"nothing damaged", {"in/a.png", "in/d.png"}, {"in"}, true, {}, "d.png"},
      {"a dangling link in a dropped folder", {"in/a.png", "@in/gone.jpg", "in/d.png"}, {"in"}, false, {}, "d.png"},
      {"a dangling link in a folder chosen in Add Images...", {"@in/b.png", "in/d.png"}, {"in"}, true, {}, "d.png"},
      {"a dangling link dropped last", {"y.png", "@z.tif"}, {"y.png", "z.tif"}, false, {}, "y.png"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets folders of its own ("add0/", "add1/" and so on), so files of an earlier case
    // cannot turn up in the folder a later one adds.
    const std::string base = "add" + std::to_string(run++) + "/";
    Folder(base + "in");
    size_t rows = 0;
    for (const std::string& f : c.files) {
      if (f[0] == '@') {
        ASSERT_EQ(::symlink(Path(base + "nowhere").c_str(), Path(base + f.substr(1)).c_str()), 0);
        continue;
      }
      ++rows;
      if (f[0] == '!') Put(base + f.substr(1), "just some text");
      else Png(base + f);
    }
    dialog->DoClear();
    alerts.clear();
    std::vector<fw::FolderItem> items;
    for (const std::string& a : c.added) items.emplace_back(Path(base + a));
    if (c.byDialog) {
      auto services = fw::ScriptedServices::Install();
      // The first item alone is answered, which is enough because each case that goes through the
      // dialog adds a single folder.
      services->QueueDialogAnswer(items.front().Path());
      dialog->DoPromptAddListContent();
    } else {
      dialog->DoDragAndDrop(items);
    }
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(dialog->FileListBox()->RowCount(), static_cast<int>(rows)) << "a dangling link is no row";
    EXPECT_EQ(dialog->fOriginalImageMBS ? dialog->fOriginalImageFolderItem.Name() : "", c.shown);
    // The last row was selected; one that does not open is deselected again.
    EXPECT_EQ(dialog->FileListBox()->ListIndex(), *c.shown ? dialog->FileListBox()->RowCount() - 1 : -1);
  }
}

// A long list of damaged images names the first ten and counts the rest.
TEST_F(ImageList, AMessageAboutManyDamagedImagesNamesTheFirstTen) {
  Folder("many");
  // Twelve text files, a.png to l.png. Ten are named and 12 - 10 = 2 remain for the last line of
  // the message. The good z.png comes after them, so the selected row opens and brings no message
  // of its own.
  for (int i = 0; i < 12; ++i) Put("many/" + std::string(1, static_cast<char>('a' + i)) + ".png", "text");
  Png("many/z.png");
  dialog->DoDragAndDrop({fw::FolderItem(Path("many"))});
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open 12 images:\na.png\nb.png\nc.png\nd.png\ne.png\n"
                                             "f.png\ng.png\nh.png\ni.png\nj.png\n(and 2 more)"});
}

// The count under the list follows every change of the list: while a
// message about the add is up, and after a drop (which tells nothing).
TEST_F(ImageList, TheImageCountFollowsEveryChangeOfTheList) {
  Folder("count");
  const std::string first = Png("count/first.png");
  std::vector<std::string> shownWhileAlerting;
  // Reads the label from inside the alert. Read after the call, a count that was put right too
  // late would go unnoticed. The handler stays in place for the rest of the test.
  dialog->fHost.alert = [&](const std::string&) { shownWhileAlerting.push_back(dialog->FullName()->Text()); };
  dialog->DoDragAndDrop({fw::FolderItem(first)});
  EXPECT_EQ(dialog->FullName()->Text(), "1 Image");

  Folder("count/more");
  for (const char* name : {"a.png", "b.png", "c.png"}) Png(std::string("count/more/") + name);
  Jpeg("count/more/cmyk.jpg", JpegKind::kCMYK);
  auto services = fw::ScriptedServices::Install();
  services->QueueDialogAnswer(Path("count/more"));
  dialog->DoPromptAddListContent();
  // One image from the drop and three from the folder; the CMYK JPEG was refused and does not
  // count.
  EXPECT_EQ(shownWhileAlerting, std::vector<std::string>{"4 Images"}) << "the skipped-image message";

  shownWhileAlerting.clear();
  // Both files become rows, the damaged one too and the repeated first.png again, so the count has
  // to be 4 + 2 = 6 by the time the message comes.
  dialog->DoDragAndDrop({fw::FolderItem(Put("count/broken.png", "text")), fw::FolderItem(first)});
  EXPECT_EQ(shownWhileAlerting, std::vector<std::string>{"6 Images"}) << "the message about the damaged image";
  dialog->DoClear();
  EXPECT_EQ(dialog->FullName()->Text(), "");
}

// A window that opened empty: a drop on its drop area shows the count.
TEST_F(ImageDrops, ADropOnTheEmptyDropAreaShowsTheImageCount) {
  for (const char* name : {"a.png", "b.NEF", "c.CR2"}) Put(name, "x");
  ASSERT_TRUE(dialog->EmptyRect()->Visible());
  ASSERT_EQ(dialog->FullName()->Text(), "");
  fw::testing::DropFiles(*dialog->EmptyRect(), {Path("a.png"), Path("b.NEF"), Path("c.CR2")});
  EXPECT_EQ(dialog->FullName()->Text(), "3 Images");
}

}  // namespace

namespace {

// Files whose header reads while their data ends early or does not decode
// are named in the add's one message as those of an unreadable header are,
// wherever they stand in the add; the last of them, selected by the add, in
// its importer's own words when it is the only one.
TEST_F(ImageList, AnAddNamesTheImagesWhoseDataDoesNotDecodeToTheLastRow) {
  Folder("data");
  // The varied pixels compress badly and keep the PNG file long, so the first third of it still
  // holds the whole header and some of the picture data.
  image_testing::RgbPicture noisy(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      noisy.Set(x, y, static_cast<uint8_t>(x * 7 ^ y * 13), static_cast<uint8_t>(x * y), static_cast<uint8_t>(x + y));
  ASSERT_TRUE(image_testing::SavePicture(Path("data/whole.png"), noisy, image_testing::PixelLayout::kRGB8,
                                         image_testing::FileFormat::kPNG));
  const std::string png = ReadBytes(Path("data/whole.png"));
  ASSERT_TRUE(image_testing::WriteJpeg(Path("data/whole.jpg"), image_testing::PatternJpeg(300, 200, JpegKind::kYCbCr)));
  const std::string jpeg = ReadBytes(Path("data/whole.jpg"));
  // FF DA starts a JPEG's scan and the frame header stands before it, so a file cut after this
  // point still tells its size and colour model. The cut at scan + 40 leaves next to no picture
  // data.
  const size_t scan = jpeg.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  image_testing::TiffFile tiff;
  tiff.width = 64;
  tiff.height = 64;
  tiff.compression = 8;
  std::vector<uint8_t> raw(64 * 64 * 3);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 31 % 251);
  tiff.samples = image_testing::CompressStrip(8, raw, 64 * 3);
  // The middle third of the packed strip is altered before the file is written. The tags stay
  // right and describe a 64 x 64 picture, and the damage shows when the strip is unpacked.
  for (size_t i = tiff.samples.size() / 3; i < tiff.samples.size() * 2 / 3; ++i) tiff.samples[i] ^= 0x5A;
  ASSERT_TRUE(image_testing::WriteTiff(Path("data/garbled.tif"), tiff));
  Put("data/third.png", png.substr(0, png.size() / 3));
  Put("data/half.jpg", jpeg.substr(0, jpeg.size() * 47 / 100));
  Put("data/short.jpg", jpeg.substr(0, scan + 40));
  // Pictures the JPEG library does not decode: the frame's height left to
  // a DNL marker after the scan, and 12-bit samples.
  const size_t frame = jpeg.find("\xFF\xC0");
  std::string dnl = jpeg, twelveBits = jpeg;
  // After the two marker bytes come two bytes of length, one of precision and two of height, so
  // offset 4 holds the bits per sample and offsets 5 and 6 the height. A height of 0 means that a
  // later marker gives it.
  dnl[frame + 5] = dnl[frame + 6] = '\0';
  // Goes in before the last two bytes, the end-of-image marker: FF DC, a length of 4, then 00 C8,
  // which is the true height of 200. The size 6 is passed because of the zero bytes in the
  // literal.
  dnl.insert(dnl.size() - 2, std::string("\xFF\xDC\x00\x04\x00\xC8", 6));
  Put("data/dnl.jpg", dnl);
  twelveBits[frame + 4] = 12;
  Put("data/12-bit.jpg", twelveBits);
  const std::string good = Png("data/good.png");

  // The second column is what the user reads when the damaged file is the one being loaded, either
  // clicked or added alone. Beside other files the add's own message names it instead.
  const struct {
    const char* name;
    const char* lastAloneMessage;
  } damaged[] = {
      {"third.png", "Error: couldn't open the selected image."},
      {"half.jpg", "Error: allocating and opening a JPEG."},
      {"short.jpg", "Error: allocating and opening a JPEG."},
      {"dnl.jpg", "Error: allocating and opening a JPEG."},
      {"12-bit.jpg", "Error: allocating and opening a JPEG."},
      {"garbled.tif", "Error: reading a TIFF image in bands."},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    const fw::FolderItem file(Path(std::string("data/") + d.name));
    dialog->DoClear();
    alerts.clear();
    // The damaged file stands first and the good one last, so the failure has to be found by the
    // add's check and not by loading the selected row.
    dialog->DoDragAndDrop({file, fw::FolderItem(good)});
    EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open the image \"" + std::string(d.name) + "\"."});
    EXPECT_EQ(dialog->fOriginalImageMBS ? dialog->fOriginalImageFolderItem.Name() : "", "good.png");
    // The caption must name good.png before the damaged row is clicked; otherwise the empty
    // caption expected below would prove nothing.
    ASSERT_EQ(dialog->ImageName()->Text().rfind("good.png, ", 0), 0u);

    // Clicked, the damaged row leaves no image, and the caption above the
    // canvas no longer names the one shown before, already while its
    // message is up.
    alerts.clear();
    std::vector<std::string> captionWhileAlerting;
    dialog->fHost.alert = [&](const std::string& m) {
      alerts.push_back(m);
      captionWhileAlerting.push_back(dialog->ImageName()->Visible() ? dialog->ImageName()->Text() : "");
    };
    dialog->FileListBox()->SetListIndex(0);
    fw::testing::ProcessEvents();
    // Put back before this turn of the loop ends, because the handler above holds a reference to
    // captionWhileAlerting, which is gone after it.
    dialog->fHost.alert = [&](const std::string& m) { alerts.push_back(m); };
    EXPECT_EQ(alerts, std::vector<std::string>{d.lastAloneMessage});
    EXPECT_EQ(captionWhileAlerting, std::vector<std::string>{""});
    EXPECT_FALSE(dialog->fOriginalImageMBS);
    EXPECT_TRUE(!dialog->ImageName()->Visible() || dialog->ImageName()->Text().empty())
        << dialog->ImageName()->Text();

    // The last of the add: the one message names both.
    alerts.clear();
    dialog->DoDragAndDrop({fw::FolderItem(Put("data/text.png", "text")), file});
    EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open 2 images:\ntext.png\n" + std::string(d.name)});
    EXPECT_EQ(dialog->FileListBox()->ListIndex(), -1);

    // Alone: told once, in the importer's words.
    dialog->DoClear();
    alerts.clear();
    dialog->DoDragAndDrop({file});
    EXPECT_EQ(alerts, std::vector<std::string>{d.lastAloneMessage});
  }
}

TEST_F(ImageList, TheLastRowCheckOfAnAddRunsInTheDecodersProcess) {
  Folder("data");
  const fw::FolderItem crashing(Png("data/segv.png")), good(Png("data/good.png"));
  // A first pass with the regular decoder. Both files hold the same good picture, so the alert in
  // the second pass comes from the decoder swapped in below, which has just the file's name to
  // tell them apart.
  dialog->DoDragAndDrop({crashing, good});
  EXPECT_TRUE(alerts.empty()) << "both open";
  // A stand-in decoder that crashes on the first: the check is its process.
  image::SetDecoderProgramForTesting(STANDIN_DECODER);
  // The decoder program is a setting of the whole process. Resetting it in a destructor gives the
  // next test the regular one back however this test ends.
  struct Reset {
    ~Reset() { image::SetDecoderProgramForTesting(""); }
  } reset;
  // Compared with the list after the add, to show that the crashed decoder and the good one are
  // both gone.
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  dialog->DoClear();
  alerts.clear();
  dialog->DoDragAndDrop({crashing, good});
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open the image \"segv.png\"."});
  EXPECT_EQ(dialog->fOriginalImageMBS ? dialog->fOriginalImageFolderItem.Name() : "", "good.png");
  EXPECT_EQ(image_testing::ChildProcesses(), before);
}

// An add checks each new file but the last in one decoder: a JPEG's in the
// decoder of the look that took it (its colour model), and lists and tells
// what it always did, with no decoder left behind.
TEST_F(ImageList, AnAddStartsOneDecoderForEachFileItChecks) {
  Folder("one");
  ASSERT_TRUE(image_testing::WriteJpeg(Path("one/whole.jpg"), image_testing::PatternJpeg(300, 200, JpegKind::kYCbCr)));
  const std::string jpeg = ReadBytes(Path("one/whole.jpg"));
  const std::vector<std::string> files = {Jpeg("one/1.jpg", JpegKind::kYCbCr), Jpeg("one/2.jpg", JpegKind::kYCbCr),
                                          Png("one/3.png"), Jpeg("one/4 cmyk.jpg", JpegKind::kCMYK),
                                          Put("one/5 half.jpg", jpeg.substr(0, jpeg.size() * 47 / 100)),
                                          Jpeg("one/6.jpg", JpegKind::kYCbCr), Png("one/7 last.png")};
  auto added = [&](const std::vector<std::string>& paths) {
    dialog->DoClear();
    alerts.clear();
    auto services = fw::ScriptedServices::Install();
    std::string answer;
    for (const std::string& path : paths) answer += (answer.empty() ? "" : "\n") + path;
    services->QueueDialogAnswer(answer);
    // The counter runs on for the whole process, so just the difference over this add means
    // anything.
    const int64_t starts = image::DecoderStartsForTesting();
    dialog->DoPromptAddListFiles();
    return image::DecoderStartsForTesting() - starts;
  };
  // Measures how many decoders the selection and loading of the last file take. The sum below uses
  // that number as it comes and fixes only the cost of the other six files.
  const int64_t lastAlone = added({files.back()});
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  // Five checked, the CMYK JPEG looked at and skipped, the last selected.
  EXPECT_EQ(added(files), 5 + 1 + lastAlone);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1.jpg", "2.jpg", "3.png", "5 half.jpg", "6.jpg", "7 last.png"}));
  // With a dialog both messages are told before the call returns, the damaged image first and the
  // skipped one after it.
  EXPECT_EQ(alerts, (std::vector<std::string>{
                        "Error: couldn't open the image \"5 half.jpg\".",
                        "One image could not be added to the list and was skipped. CMYK format is not supported."}));
  EXPECT_EQ(dialog->fOriginalImageMBS ? dialog->fOriginalImageFolderItem.Name() : "", "7 last.png");
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), 5);
  EXPECT_EQ(image_testing::ChildProcesses(), before);
}

// The checks of an add work at once, never more of them than their number;
// a budget that fits one decoder keeps them one at a time. The stand-in's
// checks wait for another at work beside them, or count those at work.
TEST_F(ImageList, SeveralChecksOfAnAddWorkAtOnceWithinTheirNumberAndTheBudget) {
  if (softproof::AddChecks::AtOnce() < 2) GTEST_SKIP() << "one core: one check at a time";
  Folder("crowd");
  image::SetDecoderProgramForTesting(STANDIN_DECODER);
  // Both settings reach beyond this test, so both are undone here; a budget of 0 stands for the
  // machine's own.
  struct Reset {
    ~Reset() {
      image::SetDecoderProgramForTesting("");
      image::SetImportMemoryBudgetForTesting(0);
    }
  } reset;
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  const std::string good = Png("crowd/good.png");
  // Every name becomes a valid small JPEG, so an alert can come only from what the swapped-in
  // decoder answers to a check. The good PNG goes last, because the last file is selected and
  // loaded rather than checked beside the others.
  auto add = [&](const std::vector<std::string>& names) {
    std::vector<fw::FolderItem> items;
    for (const std::string& name : names) items.emplace_back(Jpeg("crowd/" + name, JpegKind::kYCbCr));
    items.emplace_back(good);
    dialog->DoClear();
    alerts.clear();
    dialog->DoDragAndDrop(items);
    EXPECT_EQ(Names().size(), items.size());
    EXPECT_EQ(dialog->fOriginalImageMBS ? dialog->fOriginalImageFolderItem.Name() : "", "good.png");
    EXPECT_EQ(image_testing::ChildProcesses(), before);
  };
  // Each of these two checks waits for the other to be at work, so running them one after the
  // other would end in an alert.
  add({"together a.jpg", "together b.jpg"});
  EXPECT_TRUE(alerts.empty()) << "two checks worked at once: " << (alerts.empty() ? "" : alerts[0]);

  // The limit travels to the decoder in the file's name. With a limit of 4 the eight files are
  // "crowd 4 0.jpg" to "crowd 4 7.jpg", and a check that counts more than 4 at work fails.
  const std::string most = std::to_string(softproof::AddChecks::AtOnce());
  std::vector<std::string> crowd;
  for (int i = 0; i < 8; ++i) crowd.push_back("crowd " + most + " " + std::to_string(i) + ".jpg");
  add(crowd);
  EXPECT_TRUE(alerts.empty()) << "more than " << most << " at once: " << (alerts.empty() ? "" : alerts[0]);

  // The stand-in's checks answer a 64 × 48 picture.
  image::SetImportMemoryBudgetForTesting(
      image::DecoderMemoryBound(image::DecoderBoundsFor(image::PictureKind::kJpeg), 64, 48));
  // Replaces "crowd " (6 characters) and the number after it, so "crowd 4 3.jpg" becomes "crowd 1
  // 3.jpg" and the decoder now allows one at a time. Using most.size() covers a limit of two
  // digits.
  for (std::string& name : crowd) name.replace(0, 6 + most.size(), "crowd 1");
  add(crowd);
  EXPECT_TRUE(alerts.empty()) << "more than one at once: " << (alerts.empty() ? "" : alerts[0]);
}

// Checks that each need more than a look's memory (the stand-in's takes
// 12 MP × 8 bytes, a third more than a look may) and fit the budget
// together: every file opens, whether its check worked ahead of its turn
// beside the others or, in a budget of one check and a look, had to wait.
TEST_F(ImageList, ChecksThatEachNeedMoreThanALookOpenWhenTheyFitTheBudget) {
  Folder("heavy");
  image::DecoderBounds jpeg = image::DecoderBoundsFor(image::PictureKind::kJpeg);
  jpeg.baseBytes = 64 << 20;
  constexpr int64_t kW = 4000, kH = 3000;
  // Checks what the test rests on: 4000 x 3000 x 8 is 96,000,000 bytes, more than the 67,108,864
  // of 64 << 20. If a check fitted into a look's memory, none would ever have to ask for more.
  ASSERT_GT(uint64_t{kW} * kH * 8, jpeg.baseBytes);
  // The JPEG bounds alone are changed. Those for PNG are read before the function is installed and
  // kept in its map, so it need not call DecoderBoundsFor() while answering for it. Another kind
  // of picture would make at() throw.
  image::SetDecoderBoundsForTesting([jpeg, others = std::map<image::PictureKind, image::DecoderBounds>{
                                                {image::PictureKind::kPng, image::DecoderBoundsFor(image::PictureKind::kPng)}}](
                                        image::PictureKind kind) { return kind == image::PictureKind::kJpeg ? jpeg : others.at(kind); });
  image::SetDecoderProgramForTesting(STANDIN_DECODER);
  struct Reset {
    ~Reset() {
      image::SetDecoderProgramForTesting("");
      image::SetDecoderBoundsForTesting(nullptr);
      image::SetImportMemoryBudgetForTesting(0);
    }
  } reset;
  // One check beside a look, and the last file's import, but never two
  // checks.
  const uint64_t check = image::DecoderMemoryBound(jpeg, kW, kH),
                 one = std::max(check + jpeg.baseBytes, image::ImportMemoryNeed(image::PictureKind::kPng, 6, 4, true));
  // The import of the last PNG takes part in the maximum above and could lift the budget to two
  // checks. The test stops here in that case, as "one at a time" would no longer be true.
  ASSERT_LT(one, 2 * check);
  const struct {
    const char* name;
    uint64_t budget;  // 0: the machine's
  } budgets[] = {{"together", 0}, {"one at a time", one}};
  std::vector<fw::FolderItem> items;
  // The size to claim is carried in the name, as in "heavy 4000x3000 1.jpg", while the JPEG itself
  // is 8 x 6.
  for (int i = 1; i <= 3; ++i)
    items.emplace_back(Jpeg("heavy/heavy " + std::to_string(kW) + "x" + std::to_string(kH) + " " + std::to_string(i) + ".jpg",
                            JpegKind::kYCbCr));
  items.emplace_back(Png("heavy/good.png"));
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  for (const auto& b : budgets) {
    SCOPED_TRACE(b.name);
    image::SetImportMemoryBudgetForTesting(b.budget);
    // With the machine's own budget, all three checks and a look must fit together, or the
    // "together" case would not be what it says. With the set budget, room for one check is
    // enough.
    ASSERT_GE(image::ImportMemoryBudget(), b.budget == 0 ? 3 * check + jpeg.baseBytes : check);
    dialog->DoClear();
    alerts.clear();
    dialog->DoDragAndDrop(items);
    EXPECT_EQ(alerts, std::vector<std::string>{});
    EXPECT_EQ(Names().size(), items.size());
    EXPECT_EQ(dialog->fOriginalImageMBS ? dialog->fOriginalImageFolderItem.Name() : "", "good.png");
    EXPECT_EQ(image_testing::ChildProcesses(), before);
  }
}

// A close of the window during an add ends every decoder at once, and
// nothing more is shown or told.
TEST_F(ImageList, ACloseDuringAnAddEndsEveryDecoderAtOnce) {
  Folder("stall");
  image::SetDecoderProgramForTesting(STANDIN_DECODER);
  struct Reset {
    ~Reset() { image::SetDecoderProgramForTesting(""); }
  } reset;
  std::vector<fw::FolderItem> items;
  for (const char* name : {"stall 1.jpg", "stall 2.jpg", "stall 3.jpg"})
    items.emplace_back(Jpeg(std::string("stall/") + name, JpegKind::kYCbCr));
  items.emplace_back(Png("stall/good.png"));
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  // Waits for two decoders, or for one where AtOnce() is 1, so the test also works with a single
  // check at a time.
  const size_t atOnce = std::min<size_t>(2, softproof::AddChecks::AtOnce());
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> checking, after;
  double seconds = -1;
  // Runs on the main thread while the add is still going on, which works because the add lets
  // queued calls run as it waits. It queues itself again until enough decoders are up or 10
  // seconds have passed, then closes the window and times how long they take to go. It is a
  // std::function so that it can name itself.
  std::function<void()> closeOnceChecking = [&] {
    checking = image_testing::ChildProcesses();
    if (checking.size() < before.size() + atOnce && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      fw::CallOnMainThread(closeOnceChecking);
      return;
    }
    const auto closed = std::chrono::steady_clock::now();
    dialog->Close();
    // Waits up to 5 seconds, well over the 1 second allowed below, so a slow end is reported with
    // its real time and a decoder that stays does not hang the test.
    while ((after = image_testing::ChildProcesses()).size() > before.size() &&
           std::chrono::steady_clock::now() - closed < std::chrono::seconds(5)) {
      fw::testing::ProcessEvents();
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
  };
  // Queued before the drop, because DoDragAndDrop() returns only when the add is over, too late to
  // close the window during it.
  fw::CallOnMainThread(closeOnceChecking);
  dialog->DoDragAndDrop(items);
  EXPECT_GE(checking.size(), before.size() + atOnce) << "the checks were at work";
  // The value starts at -1, so this fails if the closing step never got as far as taking the time.
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 1.0) << "every decoder is gone within a second";
  EXPECT_EQ(after, before);
  EXPECT_EQ(image_testing::ChildProcesses(), before);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(alerts.empty()) << alerts.front();
  EXPECT_FALSE(dialog->fOriginalImageMBS);
}

}  // namespace
