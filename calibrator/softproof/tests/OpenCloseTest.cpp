// The soft-proof window's life: the opening reads the preference file and
// loads the default content (a folder walked with its subfolders, no
// content at all, a location that is gone), the Close button, the closing
// that leaves neither the crop file nor the large-image backing file, and
// the help page.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "SoftProofWorld.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "globals/Globals.h"
#include "image/bands.h"
#include "image/decoder_process.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/picture_files.h"
#include "image_testing/processes.h"
#include "image_testing/short_pictures.h"
#include "image_testing/tiff_writer.h"
#include "prefs/XmlPreferences.h"
#include "texts/DunmorStrings.h"

namespace {

using namespace softproof_testing;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
constexpr bool kLeakChecked = __has_feature(address_sanitizer);
#else
constexpr bool kLeakChecked = false;
#endif
using image_testing::JpegKind;

class OpenClose : public SoftProofWorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kStandardScreen, .drivenClock = true, .runningApp = true, .prefs = true};
  }
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    dialog->Close();
    dialog.reset();
    ASSERT_TRUE(fw::FolderItem(Path("content")).CreateFolder());
  }
  // The window as the soft-proof command makes it, loaded.
  void OpenAndLoad() {
    SoftProofDialog::Host host;
    host.workingSpacesFolder = fw::FolderItem(DefsFolder());
    host.vmFolder = SoftProofDialog::PreferencesFolder();
    Reopen(host);
    dialog->DoInitialLoad();
  }
  static void SetPref(const std::string& key, const std::string& value) {
    Globals::gNewPrefs->SetValue(key, value, true);
  }
  std::string Jpeg(const std::string& name, JpegKind kind) const {
    EXPECT_TRUE(image_testing::WriteJpeg(Path("content/" + name), image_testing::PatternJpeg(48, 32, kind)));
    return Path("content/" + name);
  }
  void Picture(const std::string& name, image_testing::FileFormat format) const {
    image_testing::RgbPicture p(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) p.Set(x, y, static_cast<uint8_t>(6 * x), static_cast<uint8_t>(8 * y), 90);
    EXPECT_TRUE(image_testing::SavePicture(Path("content/" + name), p, image_testing::PixelLayout::kRGB8, format));
  }
  // The loading bar as a report of the decoder finds it, each report
  // costing five ticks of the window's clock.
  struct Look {
    bool bar, label, name;
    int64_t value, maximum;
  };
  Look LookAtTheBar() const {
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(84'000);
    return {dialog->ProgressBar1()->Visible(), dialog->ProgressLabel()->Visible(), dialog->ImageName()->Visible(),
            static_cast<int64_t>(dialog->ProgressBar1()->Value()),
            static_cast<int64_t>(dialog->ProgressBar1()->Maximum())};
  }
  // The values the bar showed, one for each move, each shown in place of
  // the image name.
  static std::vector<int64_t> BarValues(const std::vector<Look>& looks) {
    std::vector<int64_t> values;
    for (const Look& look : looks) {
      if (!look.bar) continue;
      EXPECT_TRUE(look.label);
      EXPECT_FALSE(look.name) << "the bar stands in place of the image name";
      if (values.empty() || values.back() != look.value) values.push_back(look.value);
    }
    return values;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog->FileListBox()->RowCount(); ++i) rows.push_back(dialog->FileListBox()->Cell(i, 0));
    return rows;
  }
  static fw::FolderItem InPrefsFolder(const std::string& name) {
    return SoftProofDialog::PreferencesFolder().Child(name);
  }
};

TEST_F(OpenClose, TheDefaultFolderFillsTheListWithItsSubfoldersInWalkOrder) {
  Jpeg("a photo.jpg", JpegKind::kYCbCr);
  Jpeg("b photo.jpg", JpegKind::kRGB);
  Jpeg("c press.jpg", JpegKind::kCMYK);
  Picture("d chart.png", image_testing::FileFormat::kPNG);
  ASSERT_TRUE(fw::FolderItem(Path("content/e more")).CreateFolder());
  Picture("e more/f scan.tif", image_testing::FileFormat::kTIFF);
  SetPref("defaultSPContentPath", Path("content"));
  SetPref("SoftProofIncludeSubfolders", "True");
  OpenAndLoad();
  SoftProofDialog& d = *dialog;

  EXPECT_EQ(Rows(), (std::vector<std::string>{"  a photo.jpg", "  b photo.jpg", "  d chart.png", "  f scan.tif"}));
  EXPECT_EQ(d.fNumCMYKSkipped, 1) << "the CMYK photo is counted";
  EXPECT_TRUE(alerts.empty()) << "and not told";
  EXPECT_EQ(d.FileListBox()->ListIndex(), 0);
  EXPECT_EQ(d.fLastIndex, 0);
  ASSERT_TRUE(d.fOriginalImageMBS) << "row 0 is shown";
  EXPECT_EQ(d.fOriginalImageFolderItem.Name(), "a photo.jpg");
  EXPECT_EQ(d.Title(), "SoftProof");
  EXPECT_TRUE(d.MagnifierButton()->fIsSelected);
  EXPECT_FALSE(d.HandButton()->fIsSelected);
  EXPECT_TRUE(d.ShiftTimer()->Enabled());
  EXPECT_TRUE(d.OurSoftProofCanvas()->Visible());
  EXPECT_EQ(d.FullName()->Text(), "4 Images");
  EXPECT_EQ(d.fDefaultWorkingSpaceName, "Adobe RGB");
  EXPECT_EQ(d.WorkingSpacePopup()->Text(), "Adobe RGB (1998)");

  // Without subfolders the folder's own images only.
  SetPref("SoftProofIncludeSubfolders", "False");
  OpenAndLoad();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"  a photo.jpg", "  b photo.jpg", "  d chart.png"}));
}

TEST_F(OpenClose, NoDefaultContentOrAGoneLocationAlertsOnceAndLeavesTheListEmpty) {
  const std::string gone = Path("content/gone");
  ASSERT_TRUE(fw::FolderItem(gone).CreateFolder());
  std::filesystem::remove(gone);
  Jpeg("a photo.jpg", JpegKind::kYCbCr);
  struct Case {
    const char* name;
    std::string stored;
    size_t alerts;
  };
  const Case cases[] = {{"no content", "e-mpty", 1},
                        {"no content, written in capitals", "E-MPTY", 1},
                        {"a folder deleted since", gone, 1},
                        {"a relative path", "content", 1},
                        {"an existing folder without images", Path("content/gone-not"), 0}};
  ASSERT_TRUE(fw::FolderItem(Path("content/gone-not")).CreateFolder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.clear();
    SetPref("defaultSPContentPath", c.stored);
    OpenAndLoad();
    EXPECT_EQ(alerts.size(), c.alerts);
    if (c.alerts) {
      EXPECT_EQ(alerts[0], DunmorStrings::kErrNoDefaultSoftProofContent());
    }
    EXPECT_EQ(dialog->FileListBox()->RowCount(), 0);
    if (c.stored == "e-mpty" || c.stored == "E-MPTY") {
      EXPECT_EQ(dialog->fDefaultContentPath, "") << "no location";
    }
    EXPECT_EQ(dialog->fLastIndex, -1);
    EXPECT_TRUE(dialog->OurSoftProofCanvas()->Visible()) << "the canvas is shown, without a picture";
  }
}

TEST_F(OpenClose, TheOpeningReadsTheGamutColourAndDeletesALeftoverBackingFile) {
  SetPref("GamutWarningColorRed", "10");
  SetPref("GamutWarningColorGreen", "200");
  SetPref("GamutWarningColorBlue", "30");
  SetPref("SoftProofWorkingSpaceName", "ProPhoto");
  const fw::FolderItem vm = InPrefsFolder("SoftProof VM");
  ASSERT_TRUE(proofcore_testing::WriteBytes(vm.Path(), std::string(4096, 'v')));
  OpenAndLoad();
  EXPECT_EQ(dialog->fGamutWarningColor, fw::RGB(10, 200, 30));
  EXPECT_EQ(dialog->WorkingSpacePopup()->Text(), "ProPhoto RGB");
  EXPECT_FALSE(vm.Exists()) << "an earlier run's backing file is gone";
  EXPECT_EQ(dialog->fOriginalImageVMFile, vm);
  EXPECT_EQ(dialog->AdvancedSettingsButton()->Caption(), "Advanced Settings...");
}

TEST_F(OpenClose, CloseEmptiesAndHidesAndClosingLeavesNoCropAndNoBackingFile) {
  Jpeg("a photo.jpg", JpegKind::kYCbCr);
  SetPref("defaultSPContentPath", Path("content"));
  OpenAndLoad();
  dialog->Show();
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  // What a large image and a working-space change leave on disk.
  dialog->DoSaveImageCrop();
  const fw::FolderItem crop = InPrefsFolder("imagecrop.dat");
  const fw::FolderItem vm = InPrefsFolder("SoftProof VM");
  ASSERT_TRUE(crop.Exists());
  ASSERT_TRUE(proofcore_testing::WriteBytes(vm.Path(), std::string(4096, 'v')));

  fw::testing::Click(*dialog->CloseButton());
  SoftProofDialog& d = *dialog;
  EXPECT_EQ(d.FileListBox()->RowCount(), 0);
  EXPECT_TRUE(d.fAllRecordArray.empty());
  EXPECT_FALSE(d.fOriginalImageMBS);
  EXPECT_FALSE(d.fJPEGImporter);
  EXPECT_EQ(d.ImageName()->Text(), "");
  EXPECT_FALSE(d.ShiftTimer()->Enabled());
  EXPECT_FALSE(d.Visible());

  d.Close();
  fw::testing::ProcessEvents();
  EXPECT_FALSE(crop.Exists());
  EXPECT_FALSE(vm.Exists()) << "the backing file goes with the window";
}

TEST_F(OpenClose, ClosingTheWindowDuringADecodeEndsItsDecoderAtOnce) {
  // The second image's decoder (a stand-in once the list is loaded) tells
  // its header, of the size the stand-in tells, and then works on without
  // end.
  Picture("a scan.tif", image_testing::FileFormat::kTIFF);
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(Path("content/stall scan.tif"), 64, 48, 1));
  SetPref("defaultSPContentPath", Path("content"));
  OpenAndLoad();
  dialog->Show();
  ASSERT_EQ(Rows().size(), 2u);
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  image::SetDecoderProgramForTesting(STANDIN_DECODER);
  struct Reset {
    ~Reset() { image::SetDecoderProgramForTesting(""); }
  } reset;
  size_t decoding = 0;
  std::chrono::steady_clock::time_point closed;
  // The window closes from the events that run while the decoder works,
  // once it has started.
  std::function<void()> closeOnceDecoding = [&] {
    decoding = image_testing::ChildProcesses().size() - before.size();
    if (decoding == 0 && dialog->fRefreshingUI) {
      fw::CallOnMainThread(closeOnceDecoding);
      return;
    }
    closed = std::chrono::steady_clock::now();
    dialog->Close();
  };
  fw::CallOnMainThread(closeOnceDecoding);
  dialog->FileListBox()->SetListIndex(1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
  EXPECT_EQ(decoding, 1u) << "the decoder was at work when the window closed";
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(image_testing::ChildProcesses(), before) << "and is gone with it";
  EXPECT_FALSE(dialog->fOriginalImageMBS);
  EXPECT_TRUE(alerts.empty()) << "a closed window tells no failure";
}

// Whatever takes the place of a decode under way ends its decoder at once,
// and nothing of that decode reaches the window: the row chosen last is
// the one shown.
TEST_F(OpenClose, WhatTakesThePlaceOfADecodeUnderWayEndsItsDecoderAndNothingOfItIsShown) {
  struct Case {
    const char* name;
    std::function<void(SoftProofDialog&)> act;
    const char* shown;  // nullptr: nothing
    int row;
  };
  const Case cases[] = {
      {"another row", [](SoftProofDialog& d) { d.FileListBox()->SetListIndex(0); }, "a scan.tif", 0},
      {"an add", [this](SoftProofDialog& d) { d.DoDragAndDrop({fw::FolderItem(Path("more/c added.tif"))}); },
       "c added.tif", 2},
      // The real decoder reads the same file again, at the best fit.
      {"the Reset button",
       [](SoftProofDialog& d) {
         image::SetDecoderProgramForTesting("");
         fw::testing::Click(*d.ResetCropButton());
       },
       "stall scan.tif", 1},
      {"the Clear button", [](SoftProofDialog& d) { fw::testing::Click(*d.ClearButton()); }, nullptr, -1},
      {"closing the window", [](SoftProofDialog& d) { d.Close(); }, nullptr, -1},
  };
  Picture("a scan.tif", image_testing::FileFormat::kTIFF);
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(Path("content/stall scan.tif"), 64, 48, 1));
  ASSERT_TRUE(fw::FolderItem(Path("more")).CreateFolder());
  Picture("../more/c added.tif", image_testing::FileFormat::kTIFF);
  SetPref("defaultSPContentPath", Path("content"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenAndLoad();
    dialog->Show();
    alerts.clear();
    ASSERT_EQ(Rows().size(), 2u);
    const std::vector<pid_t> before = image_testing::ChildProcesses();
    image::SetDecoderProgramForTesting(STANDIN_DECODER);
    struct Reset {
      ~Reset() { image::SetDecoderProgramForTesting(""); }
    } reset;
    std::vector<pid_t> decoding, after;
    double seconds = -1;
    std::function<void()> actOnceDecoding = [&] {
      decoding = image_testing::ChildProcesses();
      if (decoding.size() == before.size() && dialog->fRefreshingUI) {
        fw::CallOnMainThread(actOnceDecoding);
        return;
      }
      const auto start = std::chrono::steady_clock::now();
      c.act(*dialog);
      // The count of processes falls back as the decoder is reaped.
      while ((after = image_testing::ChildProcesses()).size() > before.size() &&
             std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        fw::testing::ProcessEvents();
      }
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    fw::CallOnMainThread(actOnceDecoding);
    dialog->FileListBox()->SetListIndex(1);
    fw::testing::ProcessEvents();
    EXPECT_EQ(decoding.size(), before.size() + 1) << "the decoder was at work";
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 1.0) << "its decoder is gone within a second";
    EXPECT_EQ(after, before);
    EXPECT_EQ(image_testing::ChildProcesses(), before);
    EXPECT_TRUE(alerts.empty()) << "no message of the ended decode: " << (alerts.empty() ? "" : alerts[0]);
    EXPECT_FALSE(dialog->fRefreshingUI);
    if (c.shown) {
      ASSERT_TRUE(dialog->fOriginalImageMBS);
      EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), c.shown);
      EXPECT_EQ(dialog->ImageName()->Text().rfind(c.shown, 0), 0u) << dialog->ImageName()->Text();
      EXPECT_EQ(dialog->FileListBox()->ListIndex(), c.row);
      EXPECT_EQ(dialog->fLastIndex, c.row);
      EXPECT_TRUE(dialog->ImageName()->Visible());
    } else {
      EXPECT_FALSE(dialog->fOriginalImageMBS);
    }
    EXPECT_FALSE(dialog->ProgressBar1()->Visible());
  }
}

// A large striped TIFF decoded through the decoder's process: the loading
// bar stands in place of the image name and moves band by band while the
// decoder works, and is hidden once the picture is shown.
TEST_F(OpenClose, TheLoadingBarMovesWhileTheDecoderWorksAndIsHiddenAtItsEnd) {
  ASSERT_TRUE(image_testing::WriteRgbTiffThroughLibtiff(Path("content/striped.tif"), 1200, 1000));
  OpenAndLoad();
  dialog->Show();
  std::vector<Look> looks;
  image::SetBandHookForTesting([&](int64_t, int64_t) { looks.push_back(LookAtTheBar()); });
  struct Reset {
    ~Reset() { image::SetBandHookForTesting(nullptr); }
  } reset;
  dialog->DoDragAndDrop({fw::FolderItem(Path("content/striped.tif"))});
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  ASSERT_EQ(looks.size(), 10u);
  EXPECT_GT(BarValues(looks).size(), 1u) << "the bar moved more than once during the decode";
  EXPECT_EQ(dialog->ProgressLabel()->Text(), "Loading: ");
  EXPECT_FALSE(dialog->ProgressBar1()->Visible());
  EXPECT_FALSE(dialog->ProgressLabel()->Visible());
  EXPECT_TRUE(dialog->ImageName()->Visible());
  EXPECT_EQ(dialog->ImageName()->Text().rfind("striped.tif, 1200 x 1000 pixels", 0), 0u);
}

// On the virtual hardware the window's clock moves only in the program's
// own waits, while a decoder is another process working in real time: a
// decode that takes long in real time shows the loading bar all the same,
// nothing but the decoder moving the clock. So does one whose check of the
// whole data goes by at once (a quiet machine's fax page or ZSTD strip)
// before rows that take long.
TEST_F(OpenClose, ADecodeThatTakesLongInRealTimeShowsTheLoadingBarOnADrivenClock) {
  // The stand-in writes its 48 rows 30 ms apart: 1.4 s, its first tenth
  // 0.12 s (seven ticks: a whole of some seventy, past the bar's forty).
  for (const char* name : {"slow scan.tif", "quickcheck scan.tif"}) {
    SCOPED_TRACE(name);
    Picture("a scan.tif", image_testing::FileFormat::kTIFF);
    ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(Path(std::string("content/") + name), 64, 48, 8));
    SetPref("defaultSPContentPath", Path("content"));
    OpenAndLoad();
    dialog->Show();
    ASSERT_EQ(Rows().size(), 2u);
    image::SetDecoderProgramForTesting(STANDIN_DECODER);
    bool barShown = false;
    image::SetBandHookForTesting([&](int64_t, int64_t) { barShown = barShown || dialog->ProgressBar1()->Visible(); });
    struct Reset {
      ~Reset() {
        image::SetDecoderProgramForTesting("");
        image::SetBandHookForTesting(nullptr);
      }
    } reset;
    dialog->FileListBox()->SetListIndex(1);
    ASSERT_TRUE(dialog->fOriginalImageMBS);
    EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), name);
    EXPECT_TRUE(barShown) << "the bar showed while the decoder worked";
    EXPECT_FALSE(dialog->ProgressBar1()->Visible());
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);
    std::filesystem::remove(Path(std::string("content/") + name));
  }
}

// A row refused at once, before any event has run (a header that cannot
// be read, a depth the import does not take), is told over nothing of the
// row that was left: as its box shows, the screen's canvas shows no
// picture and the name line is empty. The control: the row that was left
// showed there before the choice.
TEST_F(OpenClose, ARefusedRowsBoxStandsOverNeitherThePictureNorTheNameOfTheRowThatWasLeft) {
  Picture("a scan.tif", image_testing::FileFormat::kTIFF);
  std::ofstream(Path("content/b damaged.png"), std::ios::binary) << "not a picture at all";
  image_testing::TiffFile twelve;
  twelve.width = 6;
  twelve.height = 4;
  twelve.bitsPerSample = 12;
  twelve.samplesPerPixel = 3;
  twelve.photometric = 2;
  twelve.samples.assign(6 * 4 * 3 * 2, 0x40);
  ASSERT_TRUE(image_testing::WriteTiff(Path("content/c twelve bits.tif"), twelve));
  SetPref("defaultSPContentPath", Path("content"));
  const struct {
    int row;
    const char* message;
  } cases[] = {{1, "Error: couldn't open the selected image."}, {2, "Error: unsupported bit depth."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    OpenAndLoad();
    dialog->Show();
    ASSERT_EQ(Rows().size(), 3u);
    dialog->FileListBox()->SetListIndex(0);
    fw::testing::ProcessEvents();
    const SoftProofCanvas& canvas = *dialog->OurSoftProofCanvas();
    const double x = dialog->Left() + canvas.Left() + canvas.Width() / 2.0,
                 y = dialog->Top() + canvas.Top() + canvas.Height() / 2.0;
    const fw::Color shown = fw::testing::ScreenPixel(1, x, y);
    ASSERT_NE(shown, dialog->PreviewBackground()) << "the row that was left showed its picture";
    ASSERT_EQ(dialog->ImageName()->Text().rfind("a scan.tif, ", 0), 0u);
    std::vector<std::string> told;
    fw::Color underTheBox;
    std::string nameUnderTheBox = "?";
    dialog->fHost.alert = [&](const std::string& m) {
      told.push_back(m);
      underTheBox = fw::testing::ScreenPixel(1, x, y);
      nameUnderTheBox = dialog->ImageName()->Text();
    };
    dialog->FileListBox()->SetListIndex(c.row);
    EXPECT_EQ(told, std::vector<std::string>{c.message});
    EXPECT_NE(underTheBox, shown) << "the picture of the row that was left stood under the box";
    EXPECT_EQ(nameUnderTheBox, "");
  }
}

// A CCITT G4 page, whose few bytes bound nothing, is decoded once through
// by its decoder before it asks for the picture's buffer: the bar stands in
// place of the image name and moves during that check, goes on with the
// rows after it to its end, and is hidden.
TEST_F(OpenClose, TheLoadingBarMovesDuringTheChecksPassBeforeTheBufferAndEndsHidden) {
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(Path("content/page.tif"), 30000, 4000, 4));
  OpenAndLoad();
  dialog->Show();
  std::vector<Look> checking, rows;
  image::SetCheckHookForTesting([&](int64_t) {
    EXPECT_TRUE(rows.empty()) << "the check is told before any rows";
    checking.push_back(LookAtTheBar());
  });
  image::SetBandHookForTesting([&](int64_t, int64_t) { rows.push_back(LookAtTheBar()); });
  struct Reset {
    ~Reset() {
      image::SetCheckHookForTesting(nullptr);
      image::SetBandHookForTesting(nullptr);
    }
  } reset;
  dialog->DoDragAndDrop({fw::FolderItem(Path("content/page.tif"))});
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  EXPECT_LE(checking.size(), 101u) << "a bounded few reports";
  ASSERT_FALSE(rows.empty());
  const std::vector<int64_t> values = BarValues(checking);
  ASSERT_GT(values.size(), 1u) << "the bar moved more than once before the buffer was asked for";
  ASSERT_TRUE(rows.back().bar);
  EXPECT_GT(rows.back().value, values.back()) << "the rows go on from the check";
  // Each band is looked at before its step: the last band's fills the bar.
  EXPECT_EQ(rows.back().value + 1, rows.back().maximum);
  EXPECT_FALSE(dialog->ProgressBar1()->Visible());
  EXPECT_FALSE(dialog->ProgressLabel()->Visible());
  EXPECT_TRUE(dialog->ImageName()->Visible());
  EXPECT_EQ(dialog->ImageName()->Text().rfind("page.tif, 30000 x 4000 pixels", 0), 0u);
}

// The end of the session right after the window was refused a picture held
// in its backing file ends the program at once: the rows the refused decode
// wrote (gigabytes for a large picture, which the file system takes seconds
// to free) are freed by a process of their own, which the program does not
// wait for, and the file's name is gone with the window. Here that process
// waits until the test lets it go, so the file is still there, renamed,
// when the program has ended.
TEST_F(OpenClose, TheEndOfTheSessionAfterARefusedPictureInTheBackingFileLeavesItsFreeingToAProcessOfItsOwn) {
  constexpr int64_t kW = 4000, kH = 3000;
  const std::string file = Path("content/fill 4000x3000.tif");
  ASSERT_TRUE(image_testing::WriteFlatTiffThroughLibtiff(file, kW, kH, 4));
  ASSERT_TRUE(fw::FolderItem(Path("vm")).CreateFolder());
  int out[2], gate[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, gate[0], 3);
  const std::string vm = Path("vm");
  const std::string budget = std::to_string(image::ImportMemoryNeed(image::PictureKind::kTiff, kW, kH, false));
  char* argv[] = {const_cast<char*>(QUIT_AFTER_REFUSAL), const_cast<char*>(file.c_str()),
                  const_cast<char*>(STANDIN_DECODER),    const_cast<char*>(vm.c_str()),
                  const_cast<char*>("3"),                const_cast<char*>(budget.c_str()),
                  nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, QUIT_AFTER_REFUSAL, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(gate[0]);
  ASSERT_EQ(spawned, 0);
  std::string output;
  // What the program printed up to `line`, or to its end.
  auto readUntil = [&](const std::string& line) {
    char buffer[256];
    for (ssize_t n; output.find(line) == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0;)
      output.append(buffer, static_cast<size_t>(n));
  };
  // The files of the backing file's folder, with the bytes they hold.
  auto files = [&vm] {
    std::map<std::string, uintmax_t> found;
    for (const auto& entry : std::filesystem::directory_iterator(vm)) {
      struct stat held {};
      if (stat(entry.path().c_str(), &held) == 0) found[entry.path().filename()] = uintmax_t(held.st_blocks) * 512;
    }
    return found;
  };
  readUntil("refused\n");
  EXPECT_EQ(output, "alert: Error: reading a TIFF image in bands.\nrefused\n");
  const auto start = std::chrono::steady_clock::now();
  auto since = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  kill(pid, SIGTERM);
  readUntil("closed\n");
  const double closing = since();
  close(out[0]);
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const double ending = since();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(output.find("refused\nclosed\n"), std::string::npos) << output;
  EXPECT_LT(closing, 0.5);
  // (The leak checker's own scan at the program's end takes a second and
  // more on a busy machine.)
  if (!kLeakChecked) {
    EXPECT_LT(ending, 1.0);
  }
  // The program has ended; its rows wait, under a name of their own, for
  // the process that frees them.
  const std::map<std::string, uintmax_t> left = files();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.begin()->first.rfind("SoftProof VM discarded ", 0), 0u) << left.begin()->first;
  EXPECT_GE(left.begin()->second, static_cast<uintmax_t>(kW * kH * 3)) << "every row was written before the refusal";
  close(gate[1]);
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return files().empty(); })) << "freed once let go";
}

TEST_F(OpenClose, TheHelpButtonOpensTheDevicePreviewPageOnTheHelpSite) {
  OpenAndLoad();
  world().Services().ClearTranscript();
  fw::testing::Click(*dialog->HelpButton());
  const auto urls = world().Entries("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].text, "https://help.tavrel.invalid/learnabouttavrel24-device-preview");
  EXPECT_EQ(SoftProofDialog::HelpAddress(), urls[0].text);
}

}  // namespace
