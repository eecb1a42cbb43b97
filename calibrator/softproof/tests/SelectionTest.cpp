// The soft-proof window's selection refresh: a JPEG with an embedded sRGB
// profile loads with its name, size and megabytes, its fit and its
// conversion; damaged files and rows outside the list leave no image; the
// loading progress; the list navigation.

#include <lcms2.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "SoftProofWorld.h"
#include "fw/events.h"
#include "fw/fontmetrics.h"
#include "fw/format.h"
#include "fw/clock.h"
#include "fw/cursor.h"
#include "fw/painting.h"
#include "fw/window.h"
#include "image/bands.h"
#include "image/decoder_process.h"
#include "image_testing/processes.h"
#include "image_testing/system_writers.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/picture_files.h"
#include "image_testing/short_pictures.h"
#include "image_testing/tiff_writer.h"
#include "softproof/HeaderCache.h"

namespace {

using namespace softproof_testing;
using image_testing::JpegKind;

class Selection : public SoftProofWorldTest {
 protected:
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    SoftProofDialog::Host host;
    host.workingSpacesFolder = fw::FolderItem(DefsFolder());
    Reopen(host);  // the opening selects the default working space, Adobe RGB
    dialog->fIncludeSubfolders = true;
    dialog->fHost.allowEventsFor = [this](int64_t) {
      if (onEvents) onEvents();
    };
    UseShortPicturesFolder();
    ASSERT_TRUE(fw::FolderItem(Path("images")).CreateFolder());
  }
  void TearDown() override {
    image::SetBandHookForTesting(nullptr);
    SoftProofWorldTest::TearDown();
  }
  std::string Jpeg(const std::string& name, int w, int h, const std::string& profile = "") const {
    auto f = image_testing::PatternJpeg(w, h, JpegKind::kYCbCr);
    if (!profile.empty()) f.app2 = image_testing::IccChunks(profile, 2);
    EXPECT_TRUE(image_testing::WriteJpeg(Path("images/" + name), f));
    return Path("images/" + name);
  }
  void Add(const std::vector<std::string>& paths) {
    std::vector<fw::FolderItem> items;
    for (const std::string& p : paths) items.emplace_back(p);
    dialog->DoDragAndDrop(items);  // selects the last row, which loads
  }
  std::function<void()> onEvents;
};

TEST_F(Selection, AJpegWithAnEmbeddedProfileLoadsWithItsNameSizeFitAndConversion) {
  const std::string srgb = ReadBytes(WorkingSpaceFile("sRGB IEC61966-2.1"));
  const std::string path = Jpeg("Big photo.jpg", 4000, 3000, srgb);
  Add({path});
  SoftProofDialog& d = *dialog;
  const std::string mb = fw::Format(static_cast<double>(std::filesystem::file_size(path)) / 1e6, "###.0");
  EXPECT_EQ(d.ImageName()->Text(), "Big photo.jpg, 4000 x 3000 pixels, " + mb + " MB");
  EXPECT_EQ(fw::Format(400000 / 1e6, "###.0"), ".4");
  EXPECT_TRUE(d.ImageName()->Visible());
  EXPECT_EQ(d.fLastIndex, 0);
  EXPECT_TRUE(d.fIsJPEG);
  ASSERT_TRUE(d.fOriginalImageMBS);
  EXPECT_EQ(d.fOriginalImageMBS->Width(), 4000);
  EXPECT_EQ(d.fOriginalImageMBS->Height(), 3000);
  EXPECT_EQ(d.fOriginalImageFolderItem.Path(), path);
  EXPECT_EQ(d.PictureToDrawMBS(), d.fOriginalImageMBS);
  EXPECT_EQ(d.fEmbeddedProfile, srgb);
  EXPECT_TRUE(d.fTransformConversion) << "sRGB is converted into Adobe RGB";
  EXPECT_TRUE(d.FullScreenB()->Visible());
  // The preview was asked for and painted: the canvas shows the new crop.
  EXPECT_FALSE(d.OurSoftProofCanvas()->IsDirty());
  EXPECT_TRUE(d.OurSoftProofCanvas()->PictureToDraw());
  // The fit of the initial scaling: the whole image in the canvas.
  EXPECT_EQ(d.fSZoomScale, 1.0);
  EXPECT_EQ(d.fSMaxX, 4000);
  EXPECT_EQ(d.fSMaxY, 3000);
  EXPECT_FALSE(d.fRefreshingUI);
  EXPECT_FALSE(d.fIsBlackingOutPreviews);
  EXPECT_TRUE(alerts.empty());

  // The conversion is Little CMS's sRGB → Adobe RGB at perceptual.
  std::vector<uint8_t> pixels = {255, 0, 0, 10, 200, 30};
  std::vector<uint8_t> ours = pixels;
  ASSERT_TRUE(d.fTransformConversion->ApplyRGB8(ours.data(), 2, 1, 6));
  LcmsProfile in(srgb), out(ReadBytes(WorkingSpaceFile("Adobe RGB (1998)")));
  cmsHTRANSFORM t = cmsCreateTransform(in.h, TYPE_RGB_8, out.h, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  EXPECT_EQ(ours, LcmsApply(t, pixels));
  cmsDeleteTransform(t);

  // What the canvas draws: the crop resampled to the canvas, converted from
  // sRGB into Adobe RGB at perceptual, then into the display (sRGB) at
  // relative colorimetric, each step as Little CMS gives it.
  const fw::Picture drawn = d.OurSoftProofCanvas()->PictureToDraw();
  ASSERT_FALSE(drawn.IsNil());
  std::vector<uint8_t> expected = ::SoftProofCanvas::ResampleCrop(*d.fOriginalImageMBS, d.fSX, d.fSY, d.fSW, d.fSH,
                                                                  drawn.Width(), drawn.Height());
  LcmsProfile display(srgb);
  cmsHTRANSFORM toDisplay = cmsCreateTransform(out.h, TYPE_RGB_8, display.h, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  t = cmsCreateTransform(in.h, TYPE_RGB_8, out.h, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  expected = LcmsApply(toDisplay, LcmsApply(t, expected));
  cmsDeleteTransform(t);
  cmsDeleteTransform(toDisplay);
  const std::vector<uint8_t> got = drawn.RGB8Pixels();
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected) << "the drawn picture differs from Little CMS's";
  EXPECT_NE(got, ::SoftProofCanvas::ResampleCrop(*d.fOriginalImageMBS, d.fSX, d.fSY, d.fSW, d.fSH, drawn.Width(),
                                                 drawn.Height()))
      << "the round trip through Adobe RGB moves some values";
}

// The canvas renders the preview in its paint; an alert that rendering
// raises (no display profile) is a modal window, shown once the paint has
// returned and not inside it.
TEST_F(Selection, AnAlertOfThePreviewsRenderingComesAfterThePaint) {
  std::vector<bool> shownInAPaint;
  dialog->fHost.alert = [this, &shownInAPaint](const std::string& message) {
    alerts.push_back(message);
    fw::testing::QueueModalStep([&shownInAPaint](fw::Window& w) {
      shownInAPaint.push_back(fw::Painting());
      w.Close();
    });
    fw::NewWindow<fw::Window>()->ShowModal();
  };
  dialog->fDisplayProfile.reset();
  Add({Jpeg("photo.jpg", 60, 40)});
  fw::testing::ProcessEventsUntil([this] { return !alerts.empty(); });
  EXPECT_EQ(alerts, std::vector<std::string>{"Not being given a display profile!"});
  EXPECT_EQ(shownInAPaint, std::vector<bool>{false});
}

TEST_F(Selection, ADamagedFileOrARowOutsideTheListLeavesNoImage) {
  const std::string good = Jpeg("good.jpg", 60, 40);
  const std::string whole = ReadBytes(Jpeg("cut.jpg", 60, 40));
  proofcore_testing::WriteBytes(Path("images/cut.jpg"), whole.substr(0, 100));
  Add({good});
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  Add({Path("images/cut.jpg")});  // the last row, the damaged one, loads
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open the selected image."});
  EXPECT_EQ(dialog->fLastIndex, -1);
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), -1);
  EXPECT_FALSE(dialog->fOriginalImageMBS);
  EXPECT_FALSE(dialog->FullScreenB()->Visible());
  EXPECT_FALSE(dialog->fRefreshingUI);
  // With no image selected the full-screen key only beeps.
  const int beeps = world().app().beeps;
  fw::testing::PressKey(*dialog, "f");
  EXPECT_EQ(world().app().beeps, beeps + 1);
  EXPECT_FALSE(dialog->fFullScreenWindow);

  // A row the list no longer has: no file, and nothing selected again.
  alerts.clear();
  dialog->fLastIndex = 7;
  dialog->RefreshUIFromSelection(false);
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open the selected image."});
  EXPECT_EQ(dialog->FileListBox()->ListIndex(), -1);

  // No row and no last index: nothing at all.
  alerts.clear();
  dialog->fLastIndex = -1;
  dialog->RefreshUIFromSelection(false);
  EXPECT_TRUE(alerts.empty());

  // A file gone since it was listed: told, the shown image stays.
  dialog->FileListBox()->SetListIndex(0);
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  std::filesystem::remove(Path("images/cut.jpg"));
  dialog->FileListBox()->SetListIndex(1);
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: couldn't open the selected image."});
  EXPECT_TRUE(dialog->fOriginalImageMBS);
}

TEST_F(Selection, AFailedImportIsToldOnceAndLeavesNothingOfEitherImage) {
  Add({Jpeg("first.jpg", 30, 20)});
  ASSERT_EQ(dialog->fOriginalImageFolderItem.Name(), "first.jpg");
  image_testing::TiffFile t;
  t.width = 4, t.height = 3, t.bitsPerSample = 12, t.samplesPerPixel = 3, t.photometric = 2;
  t.samples.assign(4 * 3 * 3 * 3 / 2, 7);
  ASSERT_TRUE(image_testing::WriteTiff(Path("images/twelve.tif"), t));
  Add({Path("images/twelve.tif")});
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: unsupported bit depth."}) << "the importer's own message only";
  EXPECT_EQ(dialog->fLastIndex, -1);
  EXPECT_FALSE(dialog->fOriginalImageFolderItem.IsValid());
  EXPECT_FALSE(dialog->FullScreenB()->Visible());
  EXPECT_FALSE(dialog->fIsTIFF);
  EXPECT_EQ(dialog->fEmbeddedProfile, "");
}

TEST_F(Selection, AFileWhoseDataEndsBeforeItsDeclaredPixelsIsToldWithTheImportsMessage) {
  // A few hundred bytes of CCITT G4 declaring 20,000 × 20,000.
  std::string g4;
  for (const image_testing::ShortPicture& p : image_testing::WriteShortPictures(Path("images"))) {
    if (p.name == "CCITT G4") g4 = p.path;
  }
  ASSERT_FALSE(g4.empty());
  Add({g4});
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: reading a TIFF image in bands."});
  EXPECT_FALSE(dialog->fOriginalImageMBS);
  EXPECT_FALSE(dialog->fIsTIFF);
}

TEST_F(Selection, TheProfileOfOneImageNeverReachesTheNext) {
  Add({Jpeg("with.jpg", 30, 20, ReadBytes(WorkingSpaceFile("sRGB IEC61966-2.1")))});
  ASSERT_FALSE(dialog->fEmbeddedProfile.empty());
  Add({Jpeg("without.jpg", 30, 20)});
  EXPECT_EQ(dialog->fEmbeddedProfile, "");
  EXPECT_FALSE(dialog->fTransformConversion);
  // An embedded profile that does not open: no conversion.
  Add({Jpeg("broken.jpg", 30, 20, std::string(500, 'z'))});
  EXPECT_FALSE(dialog->fTransformConversion);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(Selection, ASlowLoadShowsTheBarThenTheNameAndTheCanvasAgain) {
  const std::string path = Jpeg("tall.jpg", 16, 1000);
  image::SetBandHookForTesting([](int64_t, int64_t) {
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(10 * 1000000 / 60);  // 10 ticks a band
  });
  std::vector<int> shown;
  onEvents = [&] {
    SoftProofDialog& d = *dialog;
    if (d.ProgressBar1()->Visible()) {
      EXPECT_FALSE(d.ImageName()->Visible());
      EXPECT_TRUE(d.ProgressLabel()->Visible());
      EXPECT_FALSE(d.OurSoftProofCanvas()->Visible());
      shown.push_back(d.ProgressBar1()->Value());
    }
  };
  Add({path});
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(dialog->ImageName()->Visible());
  EXPECT_FALSE(dialog->ProgressBar1()->Visible());
  EXPECT_TRUE(dialog->OurSoftProofCanvas()->Visible());
  EXPECT_EQ(dialog->ImageName()->Text().rfind("tall.jpg, 16 x 1000 pixels, ", 0), 0u);
}

TEST_F(Selection, NextPreviousAndLastRow) {
  Add({Jpeg("a.jpg", 30, 20), Jpeg("b.jpg", 30, 20), Jpeg("c.jpg", 30, 20)});
  SoftProofListbox& list = *dialog->FileListBox();
  EXPECT_EQ(list.ListIndex(), 2);
  dialog->SelectNextItem();
  EXPECT_EQ(list.ListIndex(), 2) << "the last row stays";
  dialog->SelectPreviousItem();
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), "b.jpg");
  dialog->SelectPreviousItem();
  dialog->SelectPreviousItem();
  EXPECT_EQ(list.ListIndex(), -1) << "from the first row: no selection";
  EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), "a.jpg") << "the image stays";
  dialog->SelectPreviousItem();
  EXPECT_EQ(list.ListIndex(), -1);
  dialog->RefreshUIFromSelection(false);  // the last index is selected again
  EXPECT_EQ(list.ListIndex(), 0);
  dialog->SelectNextItem();
  EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), "b.jpg");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(Selection, TheUpArrowSelectsTheRowAboveAndTheDownArrowTheRowBelow) {
  Add({Jpeg("a.jpg", 30, 20), Jpeg("b.jpg", 30, 20), Jpeg("c.jpg", 30, 20)});
  SoftProofListbox& list = *dialog->FileListBox();
  ASSERT_EQ(list.ListIndex(), 2);
  struct Step {
    std::string key;
    int row;
  };
  const std::string up = "\x1e", down = "\x1f";
  for (const Step& s : std::vector<Step>{{up, 1}, {up, 0}, {down, 1}, {down, 2}, {down, 2}, {up, 1}}) {
    fw::testing::PressKey(*dialog, s.key);
    EXPECT_EQ(list.ListIndex(), s.row) << (s.key == up ? "up" : "down");
  }
  EXPECT_EQ(dialog->fOriginalImageFolderItem.Name(), "b.jpg");
  EXPECT_TRUE(alerts.empty());
}

// Each file of an add starts one decoder, the details line under the
// pointer none, and a click on a row (the pointer over it, then its choice)
// one for its rows, whatever its kind (a TIFF's size is read in the
// program). The JPEG comes last, so that every other kind is checked by
// the add rather than shown by it.
TEST_F(Selection, AnAddStartsOneDecoderAFileAHoverNoneAndAClickOneWhateverTheKind) {
  std::vector<uint8_t> rgb(size_t{40} * 30 * 3, 90);
  image_testing::RgbPicture png(40, 30);
  ASSERT_TRUE(image_testing::SavePicture(Path("images/b.png"), png, image_testing::PixelLayout::kRGB8,
                                         image_testing::FileFormat::kPNG));
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(Path("images/c.tif"), 40, 30, 5));
  ASSERT_TRUE(image_testing::WriteHeic(Path("images/d.heic"), 40, 30, rgb));
  ASSERT_TRUE(image_testing::WriteDng(Path("images/e.dng"), 40, 30, 0.2, 0.8));
  const std::vector<std::string> files = {Path("images/b.png"), Path("images/c.tif"), Path("images/d.heic"),
                                          Path("images/e.dng"), Jpeg("a.jpg", 40, 30)};
  const int64_t before = image::DecoderStartsForTesting();
  Add(files);
  EXPECT_EQ(image::DecoderStartsForTesting() - before, 5);
  ASSERT_TRUE(alerts.empty()) << alerts.front();
  SoftProofListbox& list = *dialog->FileListBox();
  for (const int row : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(files[static_cast<size_t>(row)]);
    // From another row, so that the choice loads.
    list.SetListIndex(row == 0 ? 1 : 0);
    int y = 0;
    while (y < list.Height() && list.RowFromXY(10, y) != row) ++y;
    int64_t starts = image::DecoderStartsForTesting();
    dialog->fLastMouseListY = -1;
    dialog->FileListBox_MouseMove(10, y);
    EXPECT_EQ(image::DecoderStartsForTesting() - starts, 0) << "the details line";
    EXPECT_NE(dialog->FullName()->Text().find("(40x30 pixels, "), std::string::npos) << dialog->FullName()->Text();
    starts = image::DecoderStartsForTesting();
    list.SetListIndex(row);
    EXPECT_EQ(image::DecoderStartsForTesting() - starts, 1) << "the choice";
    EXPECT_EQ(dialog->fOriginalImageFolderItem.Path(), files[static_cast<size_t>(row)]);
    ASSERT_TRUE(dialog->fOriginalImageMBS);
    EXPECT_EQ(dialog->fOriginalImageMBS->Width(), 40);
  }
  EXPECT_TRUE(alerts.empty());
}

// A file's header is read once while it stays the same file: the add's
// look (or probe, for a TIFF), the details line under the pointer and the
// choice of its row share one answer, and each of them starts at most one
// decoder (the add's look goes on to decode the row the add selects). A
// file written again is read again.
TEST_F(Selection, AFileIsReadOnceForItsAddItsDetailsAndItsChoiceUntilItChanges) {
  image_testing::RgbPicture png(40, 30), wider(48, 30);
  ASSERT_TRUE(image_testing::SavePicture(Path("images/b.png"), png, image_testing::PixelLayout::kRGB8,
                                         image_testing::FileFormat::kPNG));
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(Path("images/c.tif"), 40, 30, 5));
  const struct {
    std::string path;
    std::function<void()> rewrite;  // to 48 x 30
  } cases[] = {
      {Jpeg("a.jpg", 40, 30), [&] { Jpeg("a.jpg", 48, 30); }},
      {Path("images/b.png"),
       [&] {
         ASSERT_TRUE(image_testing::SavePicture(Path("images/b.png"), wider, image_testing::PixelLayout::kRGB8,
                                                image_testing::FileFormat::kPNG));
       }},
      {Path("images/c.tif"), [&] { ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(Path("images/c.tif"), 48, 30, 5)); }},
  };
  SoftProofListbox& list = *dialog->FileListBox();
  struct Counts {
    int64_t reads, starts;
    bool operator==(const Counts&) const = default;
  };
  auto counted = [](const std::function<void()>& step) {
    const int64_t reads = softproof::HeaderReadsForTesting(), starts = image::DecoderStartsForTesting();
    step();
    return Counts{softproof::HeaderReadsForTesting() - reads, image::DecoderStartsForTesting() - starts};
  };
  auto overRow0 = [&] {
    int y = 0;
    while (y < list.Height() && list.RowFromXY(10, y) != 0) ++y;
    return y;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    dialog->DoClear();
    EXPECT_EQ(counted([&] { Add({c.path}); }), (Counts{1, 1})) << "the add, which shows it";
    ASSERT_TRUE(dialog->fOriginalImageMBS);
    const int y = overRow0();
    dialog->fLastMouseListY = -1;
    EXPECT_EQ(counted([&] { dialog->FileListBox_MouseMove(10, y); }), (Counts{0, 0})) << "the details line";
    EXPECT_NE(dialog->FullName()->Text().find("(40x30 pixels, "), std::string::npos) << dialog->FullName()->Text();
    dialog->DeSelect();
    EXPECT_EQ(counted([&] {
                dialog->fLastMouseListY = -1;
                dialog->FileListBox_MouseMove(10, y);
                list.SetListIndex(0);
              }),
              (Counts{0, 1}))
        << "a click: the pointer over the row, then its choice";
    ASSERT_TRUE(dialog->fOriginalImageMBS);
    EXPECT_EQ(dialog->fOriginalImageMBS->Width(), 40);

    // Written again: read again, once.
    c.rewrite();
    dialog->DeSelect();
    const bool looked = !c.path.ends_with(".tif");
    EXPECT_EQ(counted([&] {
                dialog->fLastMouseListY = -1;
                dialog->FileListBox_MouseMove(10, y);
                list.SetListIndex(0);
              }),
              (Counts{1, looked ? 2 : 1}))
        << "the details line looks again, and the choice decodes";
    EXPECT_NE(dialog->FullName()->Text().find("(48x30 pixels, "), std::string::npos) << dialog->FullName()->Text();
    ASSERT_TRUE(dialog->fOriginalImageMBS);
    EXPECT_EQ(dialog->fOriginalImageMBS->Width(), 48);
  }
  EXPECT_TRUE(alerts.empty()) << alerts.front();
}

// The wait cursor shows over the window for the whole of an add, and the
// cursor it replaced is back once the add ends: before the add tells an
// image it could not open, and when the add throws.
TEST_F(Selection, AnAddShowsTheWaitCursorUntilItEndsWhateverItsEnd) {
  const std::string good = Jpeg("good.jpg", 40, 30);
  const std::string text = Put("images/text.png", "just some text");
  const struct {
    const char* what;
    std::vector<std::string> added;
    bool throws;
    std::vector<std::string> alerts;
  } cases[] = {
      {"an add that opens its image", {good}, false, {}},
      {"an add that cannot open its image", {text}, false, {"Error: couldn't open the selected image."}},
      {"an add that throws", {good}, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialog->DoClear();
    alerts.clear();
    dialog->SetCursor(fw::MouseCursor::Standard);
    // The window's cursor and whether the wait cursor is over every window.
    using Seen = std::pair<fw::MouseCursor, bool>;
    auto seen = [&] { return Seen{dialog->Cursor(), fw::WaitCursorShown()}; };
    std::set<Seen> during;  // from the wait cursor's first show on
    onEvents = [&] {
      if (!fw::WaitCursorShown() && during.empty()) return;
      during.insert(seen());
      // As the pointer's moves over the window set its cursor.
      dialog->SetCursor(fw::MouseCursor::Standard);
      dialog->OurSoftProofCanvas()->SetCursor(fw::MouseCursor::MagnifierPlus);
      if (c.throws) throw std::runtime_error("thrown during the add");
    };
    std::vector<Seen> whileTelling;
    dialog->fHost.alert = [&](const std::string& m) {
      alerts.push_back(m);
      whileTelling.push_back(seen());
    };
    if (c.throws) EXPECT_THROW(Add(c.added), std::runtime_error);
    else Add(c.added);
    onEvents = nullptr;
    EXPECT_TRUE(during.contains(Seen{fw::MouseCursor::Wait, true}));
    EXPECT_FALSE(during.contains(Seen{fw::MouseCursor::Standard, false}) ||
                 during.contains(Seen{fw::MouseCursor::Wait, false}))
        << "the wait cursor stays over the window for the whole add";
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(whileTelling, std::vector<Seen>(c.alerts.size(), Seen{fw::MouseCursor::Standard, false}));
    EXPECT_EQ(seen(), (Seen{fw::MouseCursor::Standard, false}));
  }
}

// The stand-in decoder, for as long as it lives, with a short real-time
// backstop, so that a wait until the backstop shows.
struct StandIn {
  StandIn() {
    bounds[image::PictureKind::kJpeg] = image::DecoderBoundsFor(image::PictureKind::kJpeg);
    bounds[image::PictureKind::kPng] = image::DecoderBoundsFor(image::PictureKind::kPng);
    for (auto& [kind, b] : bounds) b.wallSeconds = b.cpuSeconds = 5;
    image::SetDecoderBoundsForTesting([this](image::PictureKind kind) { return bounds.at(kind); });
    image::SetDecoderProgramForTesting(STANDIN_DECODER);
    // Another decoder: what the real one answered of a file is not its answer.
    softproof::ForgetHeadersForTesting();
  }
  ~StandIn() {
    image::SetDecoderProgramForTesting("");
    image::SetDecoderBoundsForTesting(nullptr);
  }
  std::map<image::PictureKind, image::DecoderBounds> bounds;
};

// Rows of the stand-in decoder's table, chosen in the window: a decoder
// whose decode tells another size than its look is refused; one that stays
// after its last message (done, a refusal) holds the window a short grace,
// not until its backstop, and is refused. The controls open at once.
TEST_F(Selection, AChoiceIsHeldToItsLooksSizeAndToAShortGraceAfterTheLastMessage) {
  const struct {
    const char* name;
    const char* alert;  // "": opens
    double atMost;      // seconds past the grace (0: it ends within the grace)
  } cases[] = {
      {"lookother.jpg", "Error: allocating and opening a JPEG.", 0},
      {"stays.jpg", "Error: allocating and opening a JPEG.", 1},
      {"staysrefused.jpg", "Error: allocating and opening a JPEG.", 1},
      {"good.jpg", "", 0},
  };
  std::vector<std::string> paths;
  for (const auto& c : cases) paths.push_back(Jpeg(c.name, 640, 480));
  Add(paths);  // the real decoders, before the stand-in
  ASSERT_TRUE(alerts.empty()) << alerts.front();
  const StandIn standIn;
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  const double grace = image::DecoderGraceSeconds();
  for (size_t row = 0; row < std::size(cases); ++row) {
    const auto& c = cases[row];
    SCOPED_TRACE(c.name);
    dialog->FileListBox()->SetListIndex(row == 0 ? 3 : 0);
    alerts.clear();
    const auto start = std::chrono::steady_clock::now();
    dialog->FileListBox()->SetListIndex(static_cast<int>(row));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: the window waited %.3f s\n", c.name, seconds);
    EXPECT_LT(seconds, grace + c.atMost);
    if (*c.alert) {
      EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
      EXPECT_FALSE(dialog->fOriginalImageMBS);
    } else {
      EXPECT_TRUE(alerts.empty());
      ASSERT_TRUE(dialog->fOriginalImageMBS);
      EXPECT_EQ(dialog->fOriginalImageMBS->Width(), 640);
      EXPECT_EQ(dialog->ImageName()->Text().rfind(std::string(c.name) + ", 640 x 480 pixels, ", 0), 0u);
    }
    EXPECT_EQ(image_testing::ChildProcesses(), before);
  }
}

// Another row chosen while the size read of the row under way waits ends
// that read at once: nothing of the row that was left is told, the chosen
// row is shown, and the line under the list names it. The same for the
// size read of the row under the pointer.
TEST_F(Selection, AChoiceEndsEveryReadOfTheRowThatWasLeft) {
  const std::string waits = Jpeg("lookwait.jpg", 60, 40), good = Jpeg("good.jpg", 30, 20);
  Add({waits, good});
  ASSERT_TRUE(alerts.empty()) << alerts.front();
  const StandIn standIn;
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  SoftProofListbox& list = *dialog->FileListBox();
  for (const bool byPointer : {false, true}) {
    SCOPED_TRACE(byPointer ? "the size read of the row under the pointer" : "the size read of the chosen row");
    dialog->DeSelect();
    dialog->fLastMouseListY = -1;
    alerts.clear();
    // Once the waiting read's decoder runs, the good row is chosen.
    double seconds = -1;
    std::function<void()> chooseOnceReading = [&] {
      if (image_testing::ChildProcesses().size() <= before.size()) return fw::CallOnMainThread(chooseOnceReading);
      const auto chosen = std::chrono::steady_clock::now();
      list.SetListIndex(1);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - chosen).count();
    };
    fw::CallOnMainThread(chooseOnceReading);
    const auto start = std::chrono::steady_clock::now();
    if (byPointer) {
      int y = 0;  // over the first row, the waiting one
      while (y < 200 && list.RowFromXY(10, y) != 0) ++y;
      ASSERT_EQ(list.RowFromXY(10, y), 0);
      dialog->FileListBox_MouseMove(10, y);
    } else {
      list.SetListIndex(0);
    }
    fw::testing::ProcessEventsUntil([&] { return seconds >= 0; });
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(total, 2.5) << "the read that waited was ended, not at its backstop of 5 s";
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    EXPECT_EQ(dialog->fOriginalImageMBS ? dialog->fOriginalImageFolderItem.Name() : "", "good.jpg");
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(dialog->ImageName()->Text().rfind("good.jpg, 30 x 20 pixels, ", 0), 0u);
    EXPECT_EQ(dialog->FullName()->Text().find(waits), std::string::npos) << dialog->FullName()->Text();
    EXPECT_EQ(image_testing::ChildProcesses(), before);
  }
}

// A name that holds a line break, another control character or a
// bidirectional formatting character keeps one line, read as it stands,
// wherever the window shows it: the name line above the canvas, its row and
// the details line under the pointer show each such character, and each
// byte that is no UTF-8, as U+FFFD.
TEST_F(Selection, ANameWithControlCharactersIsShownOnOneLine) {
  const std::string mark = "\xEF\xBF\xBD";
  const struct {
    std::string name, shown;
  } cases[] = {
      {"two\nlines.jpg", "two" + mark + "lines.jpg"},
      {"cr\r\nlf.jpg", "cr" + mark + mark + "lf.jpg"},
      {"tab\there.jpg", "tab" + mark + "here.jpg"},
      {"next\xC2\x85line.jpg", "next" + mark + "line.jpg"},
      {"line\xE2\x80\xA8separator.jpg", "line" + mark + "separator.jpg"},
      {"bad\xFF" "byte.jpg", "bad" + mark + "byte.jpg"},
      {"\u202Egpj.evil\u2066.jpg", mark + "gpj.evil" + mark + ".jpg"},
      {"caf\xC3\xA9.jpg", "caf\xC3\xA9.jpg"},
  };
  SoftProofListbox& list = *dialog->FileListBox();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    dialog->DoClear();
    const std::string path = Jpeg(c.name, 160, 100);
    Add({path});
    ASSERT_TRUE(alerts.empty()) << alerts.front();
    EXPECT_EQ(dialog->ImageName()->Text().rfind(c.shown + ", 160 x 100 pixels, ", 0), 0u)
        << dialog->ImageName()->Text();
    EXPECT_EQ(list.Cell(0, 0), "  " + c.shown);
    int y = 0;
    while (y < list.Height() && list.RowFromXY(10, y) != 0) ++y;
    dialog->fLastMouseListY = -1;
    dialog->FileListBox_MouseMove(10, y);
    EXPECT_EQ(dialog->FullName()->Text().rfind(Path("images/") + c.shown + " (160x100 pixels, ", 0), 0u)
        << dialog->FullName()->Text();
  }
}

// A shown text: `whole` + `tail` as it stands, or (`shortened`) `whole`
// shortened in one place with an ellipsis, its start and its end (the
// extension with it) kept, and the tail whole.
void ExpectShortenedOnce(const std::string& text, const std::string& whole, const std::string& tail, bool shortened) {
  SCOPED_TRACE(text);
  const std::string ellipsis = "\xE2\x80\xA6";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  const size_t at = text.find(ellipsis);
  if (!shortened) {
    EXPECT_EQ(text, whole + tail);
    return;
  }
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.find(ellipsis, at + 1), std::string::npos) << "one place";
  const std::string start = text.substr(0, at),
                    end = text.substr(at + ellipsis.size(), text.size() - tail.size() - at - ellipsis.size());
  EXPECT_GT(start.size(), 10u);
  EXPECT_EQ(whole.rfind(start, 0), 0u) << "the start";
  EXPECT_TRUE(end.size() > 4 && whole.ends_with(end)) << "the end, the extension with it: " << end;
}

// The name line above the canvas is one line, and the details line under
// the list a few: a name too long for them is shortened in one place with
// an ellipsis, its start and its end kept, and the size after it is always
// whole (on the details line's last line, as the label breaks its lines);
// a name that fits is whole.
TEST_F(Selection, ALongNameIsShortenedInOnePlaceAndTheSizeAfterItStaysWhole) {
  std::string longName;
  while (longName.size() < 246) longName += "Long name " + std::to_string(longName.size()) + " ";
  longName = longName.substr(0, 246) + ".jpg";
  ASSERT_EQ(longName.size(), 250u);
  struct Case {
    std::string name;
    bool shortened;
  };
  std::vector<Case> cases = {{longName, true}, {"Short.jpg", false}};
  // Names without a blank, up to 252 bytes: where the path breaks before
  // them moves with their length, and the size stays whole at every place.
  for (size_t length = 200; length <= 252; length += 4) cases.push_back({std::string(length - 4, 'x') + ".jpg", true});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Jpeg(c.name, 160, 100);
    Add({path});
    ASSERT_TRUE(alerts.empty()) << alerts.front();
    const std::string megabytes = fw::Format(static_cast<double>(std::filesystem::file_size(path)) / 1e6, "###.0");
    // The name line; then the details line of the row under the pointer,
    // which tells the whole path.
    const fw::Label& label = *dialog->ImageName();
    ExpectShortenedOnce(label.Text(), c.name, ", 160 x 100 pixels, " + megabytes + " MB", c.shortened);
    EXPECT_LE(fw::CurrentFontMetrics().TextWidth(label.Text(), label.TextFont()), label.Width()) << "one line";
    SoftProofListbox& list = *dialog->FileListBox();
    const int row = list.ListIndex();
    ASSERT_GE(row, 0);
    int y = 0;
    while (y < list.Height() && list.RowFromXY(10, y) != row) ++y;
    dialog->fLastMouseListY = -1;
    dialog->FileListBox_MouseMove(10, y);
    const fw::Label& details = *dialog->FullName();
    const std::string size = "(160x100 pixels, " + megabytes + " MB)";
    ExpectShortenedOnce(details.Text(), path, " " + size, c.shortened);
    const std::vector<std::string> shown = details.ShownLines();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().ends_with(size)) << "the size whole on the last line: " << shown.back();
    const double lineHeight = fw::CurrentFontMetrics().LineHeight(details.TextFont());
    EXPECT_LE(fw::CurrentFontMetrics().TextWidth(details.Text(), details.TextFont()),
              details.Width() * std::floor(details.Height() / lineHeight))
        << "within the line's few lines";
  }
}

}  // namespace
