// The proofer pane's model on the generated samples: navigation by clicks
// measured on the loaded pixels, the sample list and the working spaces
// found in their folders, the loader's kinds, dark twins and failures, the
// two independent image slots and the colouring of the pane's controls.
#include <lcms2.h>

#include <filesystem>

#include "ProoferWorld.h"
#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"
#include "globals/ClassicColours.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/tiff_writer.h"

namespace {

using namespace proofer_testing;
namespace fs = std::filesystem;

class PaneModel : public ProoferTest {};

TEST_F(PaneModel, TheGeneratedSamplesAndTheLStarWorkingSpace) {
  for (const char* name : proofcore::SampleFileNames()) {
    SCOPED_TRACE(name);
    int64_t width = 0, height = 0;
    ASSERT_TRUE(pane->GetJPEGInfo(fw::FolderItem(ProofFolder() + "/" + name), width, height));
    EXPECT_EQ(width, proofer::kSampleWidth);
    EXPECT_EQ(height, proofer::kSampleHeight);
  }
  for (int64_t i = 0; i < proofcore::kSampleCount; ++i) EXPECT_TRUE(pane->DoLoadImage({}, 0, i, std::nullopt)) << i;
  EXPECT_EQ(beeps, 0);
  const proofcore::ProfileRef lstar = proofcore::Profile::FromFile(DefsFolder() + "/LStar-RGB.icc");
  ASSERT_TRUE(lstar);
  EXPECT_EQ(lstar->Name(), "LStar-RGB");
  EXPECT_EQ(lstar->ColourSpace(), proofcore::Signature("RGB "));
  // Each channel is lightness: 128 of 255 is L* 50.2, Y ((50.2 + 16) / 116)³.
  cmsHPROFILE xyz = cmsCreateXYZProfile();
  cmsHTRANSFORM t = cmsCreateTransform(lstar->Handle(), TYPE_RGB_8, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  ASSERT_TRUE(t);
  const uint8_t grey[3] = {128, 128, 128};
  cmsCIEXYZ out;
  cmsDoTransform(t, grey, &out, 1);
  EXPECT_NEAR(out.Y, 0.1858, 0.003);
  cmsDeleteTransform(t);
  cmsCloseProfile(xyz);
}

TEST_F(PaneModel, ClicksWalkTheMatrixDownAndBack) {
  const plugins::Lumtra none;
  pane->DoMouseClickInQuadrant(none, 1);  // top left of the whole matrix
  EXPECT_EQ(pane->fImageGrid, 1);
  ASSERT_EQ(pane->fImageIndex, 1);  // "SaturatedColors(q1).jpg": the parts 5 to 8 as 2 × 2 tiles
  ASSERT_TRUE(pane->fPrintPreviewPictureMBS);
  for (int part = 0; part < 4; ++part) {
    const SceneMatch shown = SceneInTile(pane->fPrintPreviewPictureMBS, 2, part % 2, part / 2);
    EXPECT_EQ(shown.index, 5 + part);
    EXPECT_LT(shown.distance, kSameScene) << part;
  }

  pane->DoMouseClickInQuadrant(none, 4);  // bottom right of quadrant 1
  EXPECT_EQ(pane->fImageGrid, 999);
  ASSERT_EQ(pane->fImageIndex, 8);  // "Fabric(q1i4).jpg"
  EXPECT_EQ(SceneInTile(pane->fPrintPreviewPictureMBS, 1, 0, 0).index, 8);
  EXPECT_EQ(Pixels(pane->fPrintPreviewPictureMBS), DecodeFile(SamplePath(8)).rgb);

  pane->DoMouseClickInQuadrant(none, 2);  // anywhere: back to "Matrix(All).jpg"
  EXPECT_EQ(pane->fImageGrid, 0);
  ASSERT_EQ(pane->fImageIndex, 0);
  const std::vector<uint8_t> matrix = Pixels(pane->fPrintPreviewPictureMBS);
  struct Tile {
    int column, row;
    int64_t scene;
  } tiles[] = {{0, 0, 5}, {3, 0, 10}, {0, 3, 15}, {3, 3, 20}};  // q1 part 1, q2 part 2, q3 part 3, q4 part 4
  for (const Tile& t : tiles) {
    const SceneMatch shown = SceneInTile(matrix, proofer::kSampleWidth, proofer::kSampleHeight, 4, t.column, t.row);
    EXPECT_EQ(shown.index, t.scene) << t.column << ", " << t.row;
    EXPECT_LT(shown.distance, kSameScene);
  }
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(alerts.empty());

  // A swatch chosen directly, then a click: the quadrant image, not a part.
  pane->SetImageIndex(22);
  EXPECT_EQ(pane->fImageGrid, 0);
  pane->DoMouseClickInQuadrant(none, 1);
  EXPECT_EQ(pane->fImageIndex, 1);

  // While the custom image is shown clicks change nothing.
  pane->fWhichImage = 1;
  pane->DoMouseClickInQuadrant(none, 3);
  EXPECT_EQ(pane->fImageGrid, 1);
  EXPECT_EQ(pane->fImageIndex, 1);
}

TEST_F(PaneModel, TheSampleListAndTheWorkingSpacesFromTheirFolders) {
  EXPECT_EQ(WizardProofer::fMatrixFiles().size(), 25u);
  EXPECT_EQ(WizardProofer::fMatrixFiles()[24]->Name(), "GrayRamp.jpg");
  ASSERT_TRUE(pane->fAdobeRGBProfile);
  EXPECT_EQ(pane->fAdobeRGBProfile->Name(), "Adobe RGB (1998).icc");
  ASSERT_TRUE(pane->fLStarProfile);
  pane->fWorkingSpaceIndex = 1;
  EXPECT_EQ(pane->GetWorkingSpaceProfile()->Name(), "LStar-RGB.icc");

  // A proof folder without the grey ramp: False, the other samples load.
  const std::string proof = Path("Proof");
  fs::copy(ProofFolder(), proof);
  fs::remove(proof + "/GrayRamp.jpg");
  pane->fHost.proofFolder = fw::FolderItem(proof);
  pane->fImageIndex = 7;
  EXPECT_FALSE(pane->DoBuildMatrixArray());
  EXPECT_EQ(pane->fImageIndex, 0);
  EXPECT_TRUE(pane->DoLoadImage({}, 0, 23, std::nullopt));
  EXPECT_FALSE(pane->DoLoadImage({}, 0, 24, std::nullopt));
  EXPECT_EQ(beeps, 1);
  // No proof folder at all: 25 empty entries, every sample load a beep.
  pane->fHost.proofFolder.reset();
  EXPECT_FALSE(pane->DoBuildMatrixArray());
  EXPECT_EQ(WizardProofer::fMatrixFiles().size(), 25u);
  EXPECT_FALSE(pane->DoLoadImage({}, 0, 3, std::nullopt));
  EXPECT_EQ(beeps, 2);
  // No sample list at all: a beep, not a crash.
  WizardProofer::fMatrixFiles().clear();
  EXPECT_FALSE(pane->DoLoadImage({}, 0, 0, std::nullopt));
  EXPECT_EQ(beeps, 3);

  // Working spaces: the name in another letter case still counts; a folder
  // holding only "Lab.icc" gives none.
  const std::string defs = Path("Defs");
  fs::create_directory(defs);
  fs::copy_file(DefsFolder() + "/Adobe RGB (1998).icc", defs + "/adobe rgb (1998).ICC");
  TestPane other;
  other.fHost.workingSpacesFolder = fw::FolderItem(defs);
  other.fWorkingSpaceIndex = 1;
  EXPECT_TRUE(other.DoInitWorkingSpaces());
  EXPECT_EQ(other.fWorkingSpaceIndex, 0);
  other.fWorkingSpaceIndex = 1;  // no L*-RGB: back to Adobe RGB
  EXPECT_EQ(other.GetWorkingSpaceProfile()->Name(), "adobe rgb (1998).ICC");
  fs::remove(defs + "/adobe rgb (1998).ICC");
  fs::copy_file(DefsFolder() + "/Adobe RGB (1998).icc", defs + "/Lab.icc");
  TestPane lab;
  lab.fHost.workingSpacesFolder = fw::FolderItem(defs);
  EXPECT_FALSE(lab.DoInitWorkingSpaces());
  EXPECT_FALSE(lab.GetWorkingSpaceProfile());
}

TEST_F(PaneModel, LoaderKindsAndFailures) {
  // One small image of each kind the readers handle without the system's
  // decoders, and files they refuse.
  const image_testing::JpegFile jpeg = image_testing::PatternJpeg(40, 30, image_testing::JpegKind::kYCbCr);
  ASSERT_TRUE(image_testing::WriteJpeg(Path("a.JPG"), jpeg));
  image_testing::TiffFile tiff;
  tiff.width = 20, tiff.height = 10, tiff.samples.assign(20 * 10 * 3, 90);
  ASSERT_TRUE(image_testing::WriteTiff(Path("b.tif"), tiff));
  fw::Picture::FromRGB8Pixels(8, 6, std::vector<uint8_t>(8 * 6 * 3, 200)).SaveAsPNG(fw::FolderItem(Path("c.png")));
  ASSERT_TRUE(proofcore_testing::WriteBytes(Path("d.bmp"), "BM not really"));
  ASSERT_TRUE(proofcore_testing::WriteBytes(Path("e.jpg"), "no JPEG at all"));

  struct Case {
    const char* name;
    bool result;
    bool tiff, jpeg, png;
    int beeps;
    bool unknownAlert;
    int64_t width, height;
  } cases[] = {
      {"a.JPG", true, false, true, false, 0, false, 40, 30},
      {"b.tif", true, true, false, false, 0, false, 20, 10},
      {"c.png", true, false, false, true, 0, false, 8, 6},
      {"e.jpg", false, false, false, false, 1, false, 0, 0},  // the reader fails: flags all False
      {"d.bmp", false, false, false, false, 1, true, 0, 0},   // unknown kind: the flags stay
      {"missing.png", false, false, false, false, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beeps = 0;
    alerts.clear();
    const bool before[] = {pane->fIsTIFF, pane->fIsJPEG, pane->fIsPNG};
    EXPECT_EQ(pane->DoLoadImage({}, 1, -1, fw::FolderItem(Path(c.name))), c.result);
    EXPECT_EQ(beeps, c.beeps);
    if (c.unknownAlert) {
      EXPECT_EQ(alerts, std::vector<std::string>{"Error: unknown image type."});
      EXPECT_EQ(pane->fIsTIFF, before[0]);
      EXPECT_EQ(pane->fIsJPEG, before[1]);
      EXPECT_FALSE(pane->fUserPictureMBS) << "the previous picture of the kind is gone";
    } else if (std::string(c.name) != "missing.png") {
      EXPECT_EQ(pane->fIsTIFF, c.tiff);
      EXPECT_EQ(pane->fIsJPEG, c.jpeg);
      EXPECT_EQ(pane->fIsPNG, c.png);
    }
    if (std::string(c.name) == "missing.png") {
      EXPECT_TRUE(alerts.empty()) << "a missing file only beeps";
    }
    if (c.result) {
      ASSERT_TRUE(pane->fUserPictureMBS);
      EXPECT_EQ(pane->fUserPictureMBS->Width(), c.width);
      EXPECT_EQ(pane->fSMaxX, c.width);
      EXPECT_EQ(pane->fSMaxY, c.height);
      EXPECT_EQ(static_cast<bool>(pane->fJPEGImporter), c.jpeg);
    }
  }
  int64_t w = -1, h = -1;
  EXPECT_FALSE(pane->GetTIFFInfo(fw::FolderItem(Path("missing.tif")), w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(pane->GetTIFFInfo(fw::FolderItem(Path("b.tif")), w, h));
  EXPECT_EQ(w, 20);
  EXPECT_TRUE(pane->GetJPEGInfo(fw::FolderItem(Path("a.JPG")), w, h));
  EXPECT_EQ(h, 30);
}

TEST_F(PaneModel, DarkTwinsAreFoundBesideTheSampleEvenInAFolderNamedLikeAJpeg) {
  const plugins::Lumtra none;
  pane->darkMode = true;
  pane->SetImageIndex(21);  // the yellow swatch has a twin at half the values
  pane->DoSetProofImage(none);
  const proofer::Rgb yellow = proofer::SwatchColour(21);
  const proofer::Rgb half{static_cast<uint8_t>(yellow.r / 2), static_cast<uint8_t>(yellow.g / 2),
                          static_cast<uint8_t>(yellow.b / 2)};
  EXPECT_TRUE(Near(At(pane->fPrintPreviewPictureMBS, 10, 10), half));
  pane->SetImageIndex(22);  // purple has none: the ordinary file
  pane->DoSetProofImage(none);
  EXPECT_TRUE(Near(At(pane->fPrintPreviewPictureMBS, 10, 10), proofer::SwatchColour(22)));

  // The samples inside a folder whose name holds ".jpg": the twin beside
  // the file is still found (the folder's name is left alone).
  const std::string odd = Path("x.jpg");
  fs::copy(ProofFolder(), odd);
  pane->fHost.proofFolder = fw::FolderItem(odd);
  ASSERT_TRUE(pane->DoBuildMatrixArray());
  pane->SetImageIndex(21);
  pane->DoSetProofImage(none);
  EXPECT_TRUE(Near(At(pane->fPrintPreviewPictureMBS, 10, 10), half));
  pane->darkMode = false;
  pane->DoReloadImage();
  EXPECT_TRUE(Near(At(pane->fPrintPreviewPictureMBS, 10, 10), yellow));
  EXPECT_EQ(canvas.refreshes, 1);
  EXPECT_EQ(beeps, 0);
}

TEST_F(PaneModel, TheTwoImageSlotsAreIndependent) {
  const plugins::Lumtra display = CalibratedDisplay();
  pane->gamma = display;
  pane->DoSetProofImage(display);
  ASSERT_TRUE(pane->fPrintPreviewPictureMBS && pane->fMatchedPictureMBS);
  const auto sample = pane->fPrintPreviewPictureMBS;

  const std::string user = WizardProofer::fMatrixFiles()[8]->Path();
  EXPECT_FALSE(pane->HasCustomImage());
  EXPECT_TRUE(pane->DoOpenImage(fw::FolderItem(user)));
  EXPECT_EQ(pane->fUserImageFile->Path(), user);
  EXPECT_TRUE(pane->HasCustomImage());
  EXPECT_EQ(pane->fPrintPreviewPictureMBS, sample) << "the sample is left in place";

  // A failed open keeps the previous file name; its pictures are gone.
  EXPECT_FALSE(pane->DoOpenImage(fw::FolderItem(Path("missing.jpg"))));
  EXPECT_EQ(pane->fUserImageFile->Path(), user);
  EXPECT_TRUE(pane->DoLoadUserImage({}, fw::FolderItem(user)));
  EXPECT_FALSE(pane->DoLoadUserImage({}, fw::FolderItem(Path("missing.jpg"))));
  EXPECT_TRUE(pane->HasCustomImage()) << "a missing file changes nothing";

  // A sample index out of range loads sample 0 and keeps the index.
  pane->SetImageIndex(-1);
  pane->DoSetProofImage(display);
  EXPECT_EQ(pane->fImageIndex, -1);
  EXPECT_EQ(Pixels(pane->fPrintPreviewPictureMBS), DecodeFile(SamplePath(0)).rgb);
  EXPECT_TRUE(pane->HasCustomImage()) << "the user's image is left in place";

  // The open dialog: cancelled changes nothing; a file is opened.
  pane->fHost.promptImageFile = [] { return std::optional<fw::FolderItem>(); };
  EXPECT_FALSE(pane->DoOpenImageFileDialog());
  const std::string other = WizardProofer::fMatrixFiles()[9]->Path();
  pane->fHost.promptImageFile = [&] { return std::optional<fw::FolderItem>(fw::FolderItem(other)); };
  pane->fIsOpening = true;
  EXPECT_TRUE(pane->DoOpenImageFileDialog());
  EXPECT_EQ(pane->fUserImageFile->Path(), other);
  EXPECT_FALSE(pane->fIsOpening);

  // The user's file deleted while its pictures are held.
  fs::copy_file(other, Path("mine.jpg"));
  EXPECT_TRUE(pane->DoOpenImage(fw::FolderItem(Path("mine.jpg"))));
  fs::remove(Path("mine.jpg"));
  EXPECT_FALSE(pane->HasCustomImage());

  pane->fWhichImage = 1;
  pane->DoUnloadUserPreviews();
  EXPECT_FALSE(pane->PictureToDrawMBS(true)) << "the custom image's slot, not the sample's";
  EXPECT_FALSE(pane->PictureToDrawFullscreenCachedMBS(true));
  EXPECT_TRUE(pane->IsCustomImage());
  pane->fWhichImage = 0;
  EXPECT_EQ(pane->PictureToDrawMBS(false), pane->fPrintPreviewPictureMBS);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(PaneModel, TheFitAndTheToolsAfterALoad) {
  // No tool is chosen until the first tool change.
  EXPECT_FALSE(pane->IsMagnifierTool());
  EXPECT_FALSE(pane->isHandTool());
  EXPECT_TRUE(pane->IsMagnifyLarge());
  pane->DoSetProofImage({});
  // 1600 × 1200 samples into the 640 × 480 canvas: the whole shape.
  ASSERT_EQ(proofer::kSampleWidth * 480, proofer::kSampleHeight * 640);
  EXPECT_EQ(canvas.shape, (proofcore::Frame{20, 60, 640, 480}));
  EXPECT_EQ(pane->fSW, proofer::kSampleWidth);
  EXPECT_EQ(pane->fSH, proofer::kSampleHeight);
  EXPECT_DOUBLE_EQ(pane->fSImageToCanvasBestFitScale, proofer::kSampleHeight / 480.0);
  EXPECT_EQ(pane->fSavedSW, proofer::kSampleWidth);
  EXPECT_FALSE(pane->IsCropped());
  EXPECT_TRUE(canvas.visible);

  pane->fIsHandTool = true;
  pane->fIsMagnifierTool = false;
  pane->fMagnifyMode = 1;
  EXPECT_TRUE(pane->IsMagnifySmall());
  pane->ResetInitialState();
  EXPECT_TRUE(pane->IsMagnifierTool());
  EXPECT_FALSE(pane->isHandTool());
  EXPECT_TRUE(pane->IsMagnifyLarge());
  EXPECT_EQ(canvas.dirtied, 1);
}

TEST_F(PaneModel, OpeningColoursLabelsAndHelpRectangles) {
  auto window = fw::NewWindow<fw::Window>();
  auto made = std::make_unique<TestPane>();
  TestPane& page = *made;
  auto& label = page.Add<fw::Label>("Caption", 10, 10, 100, 20);
  auto& rect = page.Add<HelpRectangle>("Panel", 10, 40, 100, 50);
  auto& plus = page.Add<HelpRectanglePlus>("PanelPlus", 10, 100, 100, 50);
  auto& box = page.Add<fw::Rectangle>("Plain", 10, 160, 100, 50);
  box.SetFillColor(fw::ColorFromHex(0x102030));
  fw::EmbedWithin(std::move(made), *window, "Pane", 0, 0, 400, 300);
  window->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(label.TextColor(), ClassicColours::kText);
  EXPECT_EQ(rect.FillColor(), ClassicColours::kRect);
  EXPECT_EQ(plus.FillColor(), ClassicColours::kRect);
  EXPECT_EQ(box.FillColor(), fw::ColorFromHex(0x102030));
  window->Close();
}

TEST_F(PaneModel, TheTimersLayoutFitsAndCentresOnThePanesOwnPicture) {
  const plugins::Lumtra display = CalibratedDisplay();
  pane->DoSetProofImage(display);
  ASSERT_TRUE(pane->fMatchedPictureMBS);
  const std::string sentence = "You are looking at the Calibrated view";
  pane->fFullScreenOverlayText = sentence;
  pane->LayOutFullscreenOverlay(false);
  // Without a full-screen window both layouts are fitted on the pane's own picture.
  EXPECT_EQ(pane->fOverlayTextSize, pane->fOverlayTextSizeUncached);
  EXPECT_EQ(pane->fOverlayTopOffset, pane->fOverlayTopOffsetUncached);

  // Measured as the pane measures: white Helvetica on a picture of the sample's size.
  fw::Picture probe = CopyPicture(pane->fMatchedPictureMBS);
  fw::Graphics& g = probe.GetGraphics();
  g.SetFontName("Helvetica");
  auto width = [&](const std::string& text, double size) {
    g.SetFontSize(size);
    return g.TextWidth(text);
  };
  const double size = pane->fOverlayTextSizeUncached;
  const double target = static_cast<int64_t>(proofer::kSampleWidth * 0.8);
  ASSERT_GT(size, proofcore::kOverlayStartSize);  // the sentence is narrower than 80 % of the sample at 22
  ASSERT_LT(size, proofcore::kOverlayLargestSize);
  EXPECT_GE(width(sentence, size), target);
  EXPECT_LT(width(sentence, size - 1), target) << "grown until it reaches 80 %";
  EXPECT_EQ(pane->fOverlayLeftOffsetUncached, static_cast<int64_t>((proofer::kSampleWidth - width(sentence, size)) / 2));
  g.SetFontSize(size);
  const double h = g.TextHeight(sentence, proofer::kSampleWidth);
  EXPECT_EQ(pane->fOverlayTopOffsetUncached, static_cast<int64_t>((proofer::kSampleHeight / 2.0 + h / 2) * 0.9));

  // A short label centred at the size fitted for the sentence.
  pane->fFullScreenOverlayText = "Uncalibrated";
  pane->LayOutFullscreenOverlay(true);
  EXPECT_EQ(pane->fOverlayTextSizeUncached, size);
  EXPECT_GT(pane->fOverlayLeftOffsetUncached, static_cast<int64_t>((proofer::kSampleWidth - width(sentence, size)) / 2));

  // Drawing the text changes the picture where the text lies.
  fw::Picture drawn = CopyPicture(pane->fMatchedPictureMBS);
  const std::vector<uint8_t> plain = drawn.RGB8Pixels();
  pane->fFullScreenOverlayTransp = 0;
  pane->DrawFullscreenOverlayTextUncached(drawn);
  EXPECT_NE(drawn.RGB8Pixels(), plain);
  fw::Picture invisible = CopyPicture(pane->fMatchedPictureMBS);
  pane->fFullScreenOverlayTransp = 100;
  pane->DrawFullscreenOverlayTextUncached(invisible);
  EXPECT_EQ(invisible.RGB8Pixels(), plain) << "fully transparent";
}

}  // namespace
