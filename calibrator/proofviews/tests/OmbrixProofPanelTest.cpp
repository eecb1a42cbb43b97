// The newer interface's proofing panel with its canvas on the driven
// clock, reading the generated sample images and working spaces: the fit
// of the canvas and the frame around a custom image, the quadrant of a
// click, moving through the matrix and the dark twins, a dropped image
// with the redraw 400 ms later, the working-space scan, and what the
// loader does with missing, unknown and shapeless images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "proofcore_testing/RedrawCounter.h"
#include "proofviews/OmbrixProofCanvas.h"
#include "proofviews/OmbrixProofContainer.h"
#include "softproof/ProofImageDecode.h"
#include "test_world/world.h"

namespace {

// The stream is closed on return, so the loader finds a finished file. The tests give such a file
// a chosen extension, to part what the name decides from what the decoder decides.
bool WriteJunk(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "not an image at all";
  return static_cast<bool>(out);
}

// Without the environment variable the folder is looked for under the current directory.
std::string DataFolder() {
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  return std::string(binary ? binary : ".") + "/share/tavrel";
}

// A panel of the test's own: the importers decode, every decoded file name
// is recorded, and it has four frame lines.
class TestPanel : public TavrelUI::OmbrixProofContainer {
 public:
  std::vector<std::string> decoded;
  Origin stage{};
  int dropSwitches = 0;
  bool switchOnDrop = false;
  fw::Line *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;

  Decoded DecodeImage(const fw::FolderItem& file, PictureMBS& target) override {
    // Recorded before decoding, so an attempt that fails is in the list as well. The tests read
    // the list as the exact order of loads and clear it before the part they want to look at.
    decoded.push_back(file.Name());
    softproof::JPEGImporterMBS jpeg;
    softproof::PNGReaderMBS png;
    const softproof::DecodedProofImage d =
        softproof::DecodeProofImage(file, target, fEmbeddedProfile, jpeg, png, softproof::ImportHost{});
    // Width and height come from the decoder together with the outcome, and the picture itself
    // comes back through target.
    return {d.kind, d.read, d.width, d.height};
  }
  std::optional<FrameLines> CustomFrameLines() const override { return FrameLines{top, bottom, left, right}; }
  Origin StageOrigin() const override { return stage; }
  // Counts the question and by default answers no, so a drop can be followed without the panel
  // going over to the user's image.
  bool ShowUserImageAfterDrop() override {
    ++dropSwitches;
    return switchOnDrop;
  }
};

class ProofingPanel : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .drivenClock = true, .plugins = true, .tracker = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    host = fw::NewWindow<fw::Window>();
    host->SetBounds({50, 50, 700, 700});
    auto made = std::make_unique<TestPanel>();
    panel = made.get();
    // The host takes ownership of the panel here, and the raw pointers to the panel and its
    // controls stay good only as long as the host lives. The panel covers the host from (0, 0), so
    // panel coordinates are also host coordinates.
    fw::EmbedWithin(std::move(made), *host, "Panel", 0, 0, 700, 700);
    canvas = &panel->Add<TavrelUI::OmbrixProofCanvas>("BeforeAfterCanvas", 10, 20, 600, 600);
    panel->top = &panel->Add<fw::Line>("LineT", 0, 0, 1, 1);
    panel->bottom = &panel->Add<fw::Line>("LineB", 0, 0, 1, 1);
    panel->left = &panel->Add<fw::Line>("LineL", 0, 0, 1, 1);
    panel->right = &panel->Add<fw::Line>("LineR", 0, 0, 1, 1);
    // The panel must know its canvas and the canvas its panel; both links are made before the host
    // is shown and anything can be painted.
    panel->fCanvas = canvas;
    canvas->HookInto(*panel);
    panel->fHost.beep = [this] { ++beeps; };
    panel->fHost.alert = [this](const std::string& m) { alerts.push_back(m); };
    panel->fHost.proofFolder = fw::FolderItem(DataFolder() + "/Data/Proof");
    // This folder has to be set before DoInitWorkingSpaces, which scans it.
    panel->fHost.workingSpacesFolder = fw::FolderItem(DataFolder() + "/Support/Resources/Defs");
    host->Show();
    fw::testing::ProcessEvents();
    // A fatal failure in SetUp keeps the test body from running, so a sample set that cannot be
    // read fails here and not further on with misleading results.
    ASSERT_TRUE(panel->DoInitWorkingSpaces());
    ASSERT_TRUE(panel->DoBuildMatrixArray());
  }
  void TearDown() override {
    host->Close();
    host.reset();
    WorldTest::TearDown();
  }
  // Sleeping lets the time pass, and the events are then run so that a timer that has come due
  // gets its turn.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
  proofcore::Frame Shape() const { return canvas->Shape(); }
  std::string Png(const std::string& name, int w, int h) {
    const std::string path = world().Folder() + "/" + name;
    fw::Picture::FromRGB8Pixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3), 90))
        .SaveAsPNG(fw::FolderItem(path));
    return path;
  }

  std::shared_ptr<fw::Window> host;
  TestPanel* panel = nullptr;
  TavrelUI::OmbrixProofCanvas* canvas = nullptr;
  int beeps = 0;
  std::vector<std::string> alerts;
};

// The canvas's own behaviour with the panel as its owner.
class OmbrixProofCanvas : public ProofingPanel {};

TEST_F(ProofingPanel, TheFitAndTheFrameAroundACustomImage) {
  // The width decides: 3000 / 600 = 5, so the image needs 2000 / 5 = 400 of the 600 rows, and the
  // canvas moves down from 20 by (600 - 400) / 2 = 100 to 120.
  panel->DoSetupInitialScaling(3000, 2000);
  EXPECT_EQ(Shape(), (proofcore::Frame{10, 120, 600, 400})) << "the wider image: 600 x 400 moved down 100";
  EXPECT_EQ(panel->fSW, 3000);
  EXPECT_EQ(panel->fSH, 2000);
  EXPECT_DOUBLE_EQ(panel->fSImageToCanvasBestFitScale, 5.0);
  EXPECT_DOUBLE_EQ(panel->fSZoomScale, 1.0);
  EXPECT_FALSE(panel->top->Visible());

  // The custom image: the canvas inside a frame 2 points inside its edges,
  // placed from the stage's, the panel's and the canvas's offsets.
  panel->stage = {7, 11};
  panel->fWhichImage = 1;
  panel->DoSetupInitialScaling(3000, 2000);
  // The fitted shape {10, 120, 600, 400} drawn in by 4 on each side: 10 + 4 = 14, 120 + 4 = 124,
  // 600 - 8 = 592 and 400 - 8 = 392.
  EXPECT_EQ(Shape(), (proofcore::Frame{14, 124, 592, 392}));
  EXPECT_DOUBLE_EQ(panel->fSImageToCanvasBestFitScale, 5.0) << "taken before the frame shrinks the canvas";
  struct Expected {
    fw::Line* line;
    // The lines run 2 inside the fitted shape: 10 + 2 = 12 and 10 + 600 - 2 = 608 across, 120 + 2
    // = 122 and 120 + 400 - 2 = 518 down. The stage's (7, 11) does not show in these numbers, so
    // it must cancel out.
    int x1, y1, x2, y2;
  } lines[] = {{panel->top, 12, 122, 608, 122},
               {panel->bottom, 12, 518, 608, 518},
               {panel->left, 12, 122, 12, 518},
               {panel->right, 608, 122, 608, 518}};
  for (const Expected& e : lines) {
    SCOPED_TRACE(e.line->Name());
    EXPECT_TRUE(e.line->Visible());
    EXPECT_EQ(e.line->X1(), e.x1);
    EXPECT_EQ(e.line->Y1(), e.y1);
    EXPECT_EQ(e.line->X2(), e.x2);
    EXPECT_EQ(e.line->Y2(), e.y2);
  }

  // Back to the samples: the frame goes and the canvas returns to its fit.
  panel->fWhichImage = 0;
  panel->DoSetupInitialScaling(3000, 2000);
  EXPECT_FALSE(panel->left->Visible());
  // The fit starts from the saved shape and not from the present one. Otherwise the 592 x 392 left
  // by the frame would make the canvas smaller with every change of image.
  EXPECT_EQ(Shape(), (proofcore::Frame{10, 120, 600, 400}));

  // No size to fit (a header that did not read): the saved shape, no ratio.
  panel->DoSetupInitialScaling(0, 0);
  // The shape saved at hooking, 600 x 600 at (10, 20). A ratio taken from a height of 0 would mean
  // a division by zero.
  EXPECT_EQ(Shape(), (proofcore::Frame{10, 20, 600, 600}));
  EXPECT_EQ(panel->fImageRatio, 0);
  EXPECT_TRUE(canvas->Visible());
}

TEST_F(OmbrixProofCanvas, AClickGivesItsQuadrantTheMidlinesCountingRightAndUpper) {
  struct Case {
    int x, y;  // on the 600 x 600 canvas
    int64_t quadrant;
  } cases[] = {{0, 0, 1},     {299, 100, 1}, {300, 100, 2}, {100, 300, 1},
               {100, 301, 3}, {300, 300, 2}, {599, 599, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    // Back to the overview, because the same click means something else once a quadrant is open.
    panel->fImageGrid = 0;
    canvas->RestoreShape();  // each load fits the canvas to its sample
    fw::testing::Click(*canvas, c.x, c.y);
    EXPECT_EQ(panel->fImageGrid, c.quadrant);
    EXPECT_EQ(panel->fImageIndex, c.quadrant);
  }
  // While the user's image is shown a click does nothing.
  panel->fWhichImage = 1;
  panel->decoded.clear();
  // From the overview this point would open quadrant 1; the grid keeps the 4 of the last case and
  // nothing is decoded.
  fw::testing::Click(*canvas, 5, 5);
  EXPECT_EQ(panel->fImageGrid, 4);
  EXPECT_TRUE(panel->decoded.empty());
}

TEST_F(ProofingPanel, ClicksMoveThroughTheMatrixAndDarkModeReadsTheTwins) {
  panel->SetGammaObject(Globals::gGamma);
  EXPECT_EQ(panel->decoded, std::vector<std::string>{"Matrix(All).jpg"});
  ASSERT_TRUE(panel->fPrintPreviewPictureMBS);
  EXPECT_TRUE(canvas->fOwner == panel);

  panel->decoded.clear();
  // The first click opens quadrant 3 from the overview, and the second opens picture 2 inside it.
  // Index 14 fits an order of overview 0, quadrants 1 to 4, then four pictures for each quadrant:
  // 4 + 2 × 4 + 2 = 14. From a single picture the next click, in whatever quadrant, leads back to
  // the overview.
  panel->ClickInQuadrant(nullptr, 3);
  panel->ClickInQuadrant(nullptr, 2);
  EXPECT_EQ(panel->fImageIndex, 14);
  EXPECT_EQ(panel->fImageGrid, proofcore::kSingleImageGrid);
  panel->ClickInQuadrant(nullptr, 4);
  EXPECT_EQ(panel->decoded,
            (std::vector<std::string>{"Landscapes&Gradients(q3).jpg", "AdobeChurch(q3i2).jpg", "Matrix(All).jpg"}));
  EXPECT_EQ(panel->fImageIndex, 0);

  // Dark: the twin where one exists, the sample itself where none does.
  panel->decoded.clear();
  panel->SetIsDark(true);
  // The overview is read again for the dark mode. The second name in the list below has no dark
  // ending: that sample has no twin, and the plain file is taken without a beep.
  panel->DoSetProofImage(Globals::gGamma);
  panel->ClickInQuadrant(nullptr, 2);
  EXPECT_EQ(panel->decoded, (std::vector<std::string>{"Matrix(All)_dark.jpg", "Skintones(q2).jpg"}));

  // Out-of-range indices take the overview.
  panel->decoded.clear();
  // Neither 25 nor -3 is an entry of the list. Both calls still succeed, and they read the dark
  // overview because dark mode is still on.
  EXPECT_TRUE(panel->DoLoadImage(Globals::gGamma, 0, 25, std::nullopt));
  EXPECT_TRUE(panel->DoLoadImage(Globals::gGamma, 0, -3, std::nullopt));
  EXPECT_EQ(panel->decoded, (std::vector<std::string>{"Matrix(All)_dark.jpg", "Matrix(All)_dark.jpg"}));
  EXPECT_EQ(beeps, 0);
}

TEST_F(OmbrixProofCanvas, ADroppedImageOpensAsTheUsersAndTheWindowIsRedrawnOnce400msLater) {
  proofcore_testing::RedrawCounter redraws;
  const std::string png = Png("mine.png", 30, 20);
  fw::testing::DropFiles(*canvas, {png});
  EXPECT_EQ(panel->decoded, std::vector<std::string>{"mine.png"});
  ASSERT_TRUE(panel->fUserImageFile);
  EXPECT_EQ(panel->fUserImageFile->Name(), "mine.png");
  ASSERT_TRUE(panel->fUserPictureMBS);
  EXPECT_EQ(panel->fUserPictureMBS->Width(), 30);
  EXPECT_TRUE(panel->fPrintPreviewPictureMBS == nullptr) << "the samples' pictures are not touched";
  // The panel asked once whether to show the user's image and was told no; the file was opened all
  // the same.
  EXPECT_EQ(panel->dropSwitches, 1);
  // The two steps end at 395 and 405 ms, on either side of the 400, which pins the delay to within
  // 10 ms. The further second shows that the redraw does not repeat.
  RunFor(395);
  EXPECT_EQ(redraws.count, 0);
  RunFor(10);
  EXPECT_EQ(redraws.count, 1);
  RunFor(1000);
  EXPECT_EQ(redraws.count, 1);
  // The finder is set through a free function and would outlast this test, so it is cleared for
  // the tests that follow.
  proofcore::SetOpenSoftProofWindowFinder(nullptr);
}

TEST_F(ProofingPanel, MissingUnknownAndUnloadableFilesBeepAndKeepWhatWasShown) {
  const std::string png = Png("shown.png", 8, 6);
  ASSERT_TRUE(panel->DoOpenImage(fw::FolderItem(png)));
  // Keeps the pointer itself, so the comparison after the missing file shows that the very same
  // picture is still held, not one loaded anew.
  const auto shown = panel->fUserPictureMBS;

  EXPECT_FALSE(panel->DoOpenImage(fw::FolderItem(world().Folder() + "/gone.png")));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(panel->fUserPictureMBS, shown) << "a missing file unloads nothing";
  EXPECT_EQ(panel->fUserImageFile->Name(), "shown.png");

  const std::string bmp = world().Folder() + "/old.bmp";
  ASSERT_TRUE(WriteJunk(bmp));
  EXPECT_FALSE(panel->DoOpenImage(fw::FolderItem(bmp)));
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: unknown image type."});
  // The file exists, so the loader has gone past the point where a missing one stops: the earlier
  // picture is dropped before the type is refused.
  EXPECT_FALSE(panel->fUserPictureMBS);
  EXPECT_FALSE(panel->HasCustomImage());

  const std::string broken = world().Folder() + "/broken.png";
  ASSERT_TRUE(WriteJunk(broken));
  // The extension is a known one, so this attempt fails only in the decoder. It must leave no
  // trace of being a PNG behind.
  EXPECT_FALSE(panel->DoOpenImage(fw::FolderItem(broken)));
  EXPECT_EQ(beeps, 3);
  EXPECT_FALSE(panel->fIsPNG);

  // No sample list at all: a beep, never an entry read past the end.
  auto& files = TavrelUI::OmbrixProofContainer::fMatrixFiles();
  const auto kept = files;
  files.clear();
  EXPECT_FALSE(panel->DoLoadImage(Globals::gGamma, 0, 0, std::nullopt));
  EXPECT_EQ(beeps, 4);
  files = kept;
}

TEST_F(ProofingPanel, TheWorkingSpaceScanCountsThenStoresTheFurtherProfiles) {
  const std::string folder = world().Folder() + "/spaces";
  std::filesystem::create_directories(folder);
  const std::string defs = DataFolder() + "/Support/Resources/Defs/";
  for (const char* name : {"Adobe RGB (1998).icc", "LStar-RGB.icc"})
    std::filesystem::copy_file(defs + name, folder + "/" + name);
  // The content is the Adobe profile under another name, so only the file name can make the scan
  // treat it as Lab.
  std::filesystem::copy_file(defs + "Adobe RGB (1998).icc", folder + "/Lab.icc");
  std::filesystem::copy_file(defs + "Apple RGB.icc", folder + "/Apple RGB.icc");
  // A bare panel, with no window, canvas or sample list: the scan needs nothing but the folder.
  TestPanel fresh;
  fresh.fHost.workingSpacesFolder = fw::FolderItem(folder);
  EXPECT_TRUE(fresh.DoInitWorkingSpaces());
  // Three slots for four files, with only the first filled: the Adobe and L-star profiles are kept
  // apart from this array and Lab is passed over. Code that walks the array has to expect empty
  // slots.
  ASSERT_EQ(fresh.fWorkingSpaceProfiles.size(), 3u);
  ASSERT_TRUE(fresh.fWorkingSpaceProfiles[0]);
  EXPECT_EQ(fresh.fWorkingSpaceProfiles[0]->Name(), "Apple RGB.icc");
  EXPECT_FALSE(fresh.fWorkingSpaceProfiles[1]);
  EXPECT_FALSE(fresh.fWorkingSpaceProfiles[2]);
  ASSERT_TRUE(fresh.fLStarProfile);
  // The two special profiles come by index, 0 for Adobe and 1 for L-star, and not out of the array
  // above.
  EXPECT_EQ(fresh.GetWorkingSpaceProfile()->Name(), "Adobe RGB (1998).icc");
  fresh.fWorkingSpaceIndex = 1;
  EXPECT_EQ(fresh.GetWorkingSpaceProfile()->Name(), "LStar-RGB.icc");

  const std::string labOnly = world().Folder() + "/lab";
  std::filesystem::create_directories(labOnly);
  std::filesystem::copy_file(defs + "Adobe RGB (1998).icc", labOnly + "/Lab.icc");
  TestPanel other;
  other.fHost.workingSpacesFolder = fw::FolderItem(labOnly);
  // The one file in this folder is passed over, which leaves nothing to work with, and the scan
  // reports failure.
  EXPECT_FALSE(other.DoInitWorkingSpaces());
}

TEST_F(OmbrixProofCanvas, PicturesByViewAndTheGreyOfNone) {
  // Four separate pictures would be hard to tell apart by their pixels, so the comparisons below
  // go by pointer and the contents do not matter.
  auto make = [] { return std::make_shared<image::LargePicture>(2, 2); };
  panel->fPrintPreviewPictureMBS = make();
  panel->fMatchedPictureMBS = make();
  panel->fUserPictureMBS = make();
  panel->fUserMatchedPictureMBS = nullptr;
  EXPECT_EQ(panel->PictureToDrawMBS(false), panel->fPrintPreviewPictureMBS);
  EXPECT_EQ(panel->PictureToDrawMBS(true), panel->fMatchedPictureMBS);
  panel->fWhichImage = 1;
  EXPECT_EQ(panel->PictureToDrawMBS(false), panel->fUserPictureMBS);
  // A missing after picture is answered with null. Neither the user's before picture nor the
  // sample's after picture steps in, as either would show the wrong image under this view.
  EXPECT_EQ(panel->PictureToDrawMBS(true), nullptr);
  EXPECT_FALSE(panel->HasCustomImage()) << "no after picture";
  // The user's after picture is missing: the canvas paints grey 127.
  canvas->Refresh(true);
  fw::testing::ProcessEvents();
  EXPECT_EQ(fw::testing::PixelAt(*host, canvas->Left() + 20, canvas->Top() + 20), fw::RGB(127, 127, 127));
}

}  // namespace
