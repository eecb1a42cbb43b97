// The soft-proof window's selection refresh: a JPEG with an embedded sRGB
// profile loads with its name, size and megabytes, its fit and its
// conversion; damaged files and rows outside the list leave no image; the
// loading progress; the list navigation.

#include <lcms2.h>

#include <filesystem>

#include "SoftProofWorld.h"
#include "fw/format.h"
#include "fw/clock.h"
#include "fw/painting.h"
#include "fw/window.h"
#include "image/bands.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/short_pictures.h"
#include "image_testing/tiff_writer.h"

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

}  // namespace
