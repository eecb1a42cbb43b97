// The soft-proof window against the screens: the layout chosen from every
// screen's available area and the places after each resize, the initial fit
// of an image to the canvas, the in-screen tests, the end of a held drag and
// the zoom label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"

namespace {

// A display of the description: bounds, and the part panels take from the
// bottom (the available height is the height less it).
struct Display {
  // There is no y, as each display is written with its top at 0; displays are set side by side
  // through x.
  int x, width, height, bottomPanel;
  double scale = 1.0;
};

// Builds the JSON that UseDescription and the world options take. Displays are numbered from 1 and
// the first is the main one, so the second becomes id 2, connector SIM-2, main false. The number
// also goes into product, serial and name, which keeps two displays of equal size distinct.
std::string Description(const std::vector<Display>& displays) {
  std::string json = R"({ "displays": [)";
  for (size_t i = 0; i < displays.size(); ++i) {
    const Display& d = displays[i];
    const std::string n = std::to_string(i + 1);
    if (i) json += ",";
    json += R"({ "id": )" + n + R"(, "connector": "SIM-)" + n + R"(", "main": )" + (i ? "false" : "true") +
            R"(, "bounds": { "x": )" + std::to_string(d.x) + R"(, "y": 0, "width": )" + std::to_string(d.width) +
            R"(, "height": )" + std::to_string(d.height) + R"( }, "workArea": { "bottom": )" +
            std::to_string(d.bottomPanel) + R"( }, "scale": )" + std::to_string(d.scale) +
            R"(, "edid": { "vendor": "TVR", "product": )" + n + R"(, "serial": )" + n + R"(, "name": "Sim )" + n +
            R"(" } })";
  }
  return json + "] }";
}

// Opens the dialog on described screens. A test that wants other screens calls UseDescription and
// then Open, in that order, because the layout is judged against the screens present when the
// window opens.
class ScreenFit : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = Description({{0, 1440, 900, 23}}), .drivenClock = true, .runningApp = true};
  }
  // The window is closed and released and its pending events run before the paint warnings are
  // collected, so warnings from closing count too. The base class takes the world down last.
  void TearDown() override {
    if (dialog) dialog->Close();
    dialog.reset();
    fw::testing::ProcessEvents();
    // No paint of the window begins another paint inside it.
    EXPECT_EQ(paintWarnings.Take(), std::vector<std::string>{});
    WorldTest::TearDown();
  }
  // Closes a window left from an earlier case, so a loop can call this once per case, and handles
  // the events of opening before the caller measures anything.
  void Open() {
    if (dialog) dialog->Close();
    dialog = fw::NewWindow<SoftProofDialog>();
    fw::testing::ProcessEvents();
  }
  static fw::Rect Frame(const fw::Control* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }
  static fw::FolderItem CropFile() { return SoftProofDialog::PreferencesFolder().Child("imagecrop.dat"); }
  // Sleeping comes first and the events after it, so that timers which fell due meanwhile are
  // handled before the caller checks their effect.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
  fw::testing::PaintWarnings paintWarnings;
  std::shared_ptr<SoftProofDialog> dialog;
};

// In the cases below a smallest available height of 799 gives Smaller and 800 gives Standard.
// Larger needs both more height and more width on every screen: 1440 x 1000 is enough, 1399 x 1200
// is too narrow.
enum class Layout { Smaller, Standard, Larger };

TEST_F(ScreenFit, TheLayoutFollowsTheSmallestScreenAndEachVariantPlacesItsControls) {
  struct Case {
    const char* what;
    std::vector<Display> displays;
    Layout layout;
  };
  // The available height is the height less the panel: 900 - 101 = 799 falls just under the limit,
  // 900 - 100 = 800 just meets it. In the second case the main screen has 1200, so the small
  // second screen alone forces the layout.
  const Case cases[] = {
      {"one 1440 x 877", {{0, 1440, 900, 23}}, Layout::Standard},
      {"799 on the second screen", {{0, 1920, 1200, 0}, {1920, 1280, 900, 101}}, Layout::Smaller},
      {"exactly 800", {{0, 1440, 900, 100}}, Layout::Standard},
      {"1920 x 1055 and 1440 x 1000", {{0, 1920, 1080, 25}, {1920, 1440, 1000, 0}}, Layout::Larger},
      {"a tall screen narrower than 1400", {{0, 1920, 1080, 25}, {1920, 1399, 1200, 0}}, Layout::Standard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world().UseDescription(Description(c.displays));
    int64_t minH = 0, minW = 0;
    Open();
    ASSERT_TRUE(dialog->DoTestScreenSizes(minH, minW));
    SoftProofDialog& d = *dialog;
    const fw::Rect canvas = Frame(d.OurSoftProofCanvas());
    EXPECT_EQ(Frame(d.EmptyRect()), canvas);  // the drop area follows the canvas
    EXPECT_EQ(Frame(d.MagnifierButton()).top, 131);
    switch (c.layout) {
      case Layout::Standard:
        EXPECT_EQ(d.Width(), 1238);
        EXPECT_EQ(d.Height(), 750);
        // The other layouts are this one resized. Larger adds 173 to the width and 130 to the
        // height, of the window (1238 to 1411, 750 to 880) and of the canvas (667 to 840, 500 to
        // 630) alike.
        EXPECT_EQ(canvas, (fw::Rect{551, 131, 667, 500}));
        break;
      case Layout::Smaller:
        EXPECT_EQ(minH, 799);
        EXPECT_EQ(d.Width(), 1238);
        EXPECT_EQ(d.Height(), 692);
        // Window and canvas both lose 58 in height, 750 to 692 and 500 to 442. The canvas narrows
        // to 589 to keep its shape near 4:3, and the file list takes up width at the left.
        EXPECT_EQ(canvas, (fw::Rect{632, 131, 589, 442}));
        EXPECT_EQ(Frame(d.FileListBox()), (fw::Rect{23, 131, 456, 442}));
        EXPECT_EQ(d.ClearButton()->Left(), 395);
        EXPECT_EQ(Frame(d.AdvancedSettingsButton()), (fw::Rect{148, 650, 195, 20}));
        EXPECT_EQ(Frame(d.ImageName()), (fw::Rect{632, 99, 586, 27}));
        EXPECT_EQ(d.MagnifierButton()->Left(), 544);
        EXPECT_EQ(d.FullName()->Top(), 582);
        EXPECT_EQ(Frame(d.CloseButton()), (fw::Rect{1083, 650, 135, 20}));
        EXPECT_DOUBLE_EQ(d.OurSoftProofCanvas()->fRatio, 589.0 / 442.0);
        break;
      case Layout::Larger:
        EXPECT_EQ(d.Width(), 1411);
        EXPECT_EQ(d.Height(), 880);
        EXPECT_EQ(canvas, (fw::Rect{551, 131, 840, 630}));
        EXPECT_EQ(Frame(d.FileListBox()), (fw::Rect{23, 131, 380, 630}));
        EXPECT_EQ(d.PromptText()->Width(), 1288);
        // The button's right edge, 1256 + 135 = 1391, lines up with the canvas's, 551 + 840.
        EXPECT_EQ(Frame(d.CloseButton()), (fw::Rect{1256, 838, 135, 20}));
        EXPECT_EQ(Frame(d.ProfilesPopup()), (fw::Rect{807, 774, 350, 20}));
        EXPECT_EQ(Frame(d.AdvancedSettingsButton()), (fw::Rect{110, 838, 195, 20}));
        EXPECT_EQ(Frame(d.MagnifierButton()), (fw::Rect{463, 131, 32, 32}));  // the tool column stays
        EXPECT_EQ(d.SourceButtonFiles()->Top(), 940);  // still below the content
        break;
    }
    // Whatever the layout, the canvas returns to this frame.
    EXPECT_EQ(d.OurSoftProofCanvas()->fOrigWidth, canvas.width);
    EXPECT_EQ(d.OurSoftProofCanvas()->fOrigHeight, canvas.height);
  }
}

TEST_F(ScreenFit, TheInitialFitNarrowsOrLowersTheCanvasAndSetsTheBestFitCrop) {
  Open();
  struct Case {
    int64_t w, h;
    fw::Rect canvas;
    int64_t sw, sh;
    double best;
  };
  // The canvas shrinks in one direction to the image's shape, whole pixels cut off, and is centred
  // in the 667 x 500 area. 4000 x 3000 gives 500 × 4 / 3 = 666 wide at scale 3000 / 500 = 6, so
  // the crop is 666 × 6 = 3996 and not 4000. 6000 x 2000 gives 667 / 3 = 222 high, moved down (500
  // - 222) / 2 = 139, and a crop 222 × 6000 / 667 = 1997 high.
  const Case cases[] = {
      {4000, 3000, {551, 131, 666, 500}, 3996, 3000, 6.0},
      {3000, 4000, {551 + 146, 131, 375, 500}, 3000, 4000, 8.0},
      {6000, 2000, {551, 131 + 139, 667, 222}, 6000, 1997, 6000.0 / 667.0},
      {1000, 1000, {551 + 83, 131, 500, 500}, 1000, 1000, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    ASSERT_TRUE(dialog->DoSetupInitialScaling(c.w, c.h, false));
    EXPECT_EQ(Frame(dialog->OurSoftProofCanvas()), c.canvas);
    EXPECT_EQ(dialog->fSW, c.sw);
    EXPECT_EQ(dialog->fSH, c.sh);
    EXPECT_DOUBLE_EQ(dialog->fSImageToCanvasBestFitScale, c.best);
    EXPECT_EQ(dialog->fSZoomScale, 1.0);
    EXPECT_EQ(dialog->fSX, 0);
    EXPECT_EQ(dialog->fSY, 0);
    // The limits are the full image size, even where the crop is a few pixels smaller through
    // rounding.
    EXPECT_EQ(dialog->fSMaxX, c.w);
    EXPECT_EQ(dialog->fSMaxY, c.h);
    EXPECT_EQ(dialog->fSavedSW, c.sw);
    EXPECT_EQ(dialog->fSavedSH, c.sh);
    EXPECT_DOUBLE_EQ(dialog->fLastImageRatio, static_cast<double>(c.w) / c.h);
  }
  // With restore the saved view comes back and its file goes.
  ASSERT_TRUE(dialog->DoSetupInitialScaling(4000, 3000, false));
  // Kept before the view is changed, to show later that restoring a crop does not overwrite the
  // size a reset goes back to.
  const int64_t fitW = dialog->fSW;
  dialog->fSZoomScale = 2.5;
  dialog->fSX = 300;
  dialog->fSY = 200;
  // The size agrees with the zoom: 4000 / 2.5 = 1600 and 3000 / 2.5 = 1200. From 300, 200 the crop
  // ends at 1900, 1400, inside the image.
  dialog->fSW = 1600;
  dialog->fSH = 1200;
  dialog->DoSaveImageCrop();
  ASSERT_TRUE(CropFile().Exists());
  ASSERT_TRUE(dialog->DoSetupInitialScaling(4000, 3000, true));
  EXPECT_EQ(dialog->fSZoomScale, 2.5);
  EXPECT_EQ((std::vector<int64_t>{dialog->fSX, dialog->fSY, dialog->fSW, dialog->fSH}),
            (std::vector<int64_t>{300, 200, 1600, 1200}));
  EXPECT_EQ(dialog->fSavedSW, fitW) << "the reset still returns to the whole image";
  EXPECT_FALSE(CropFile().Exists());
}

TEST_F(ScreenFit, AFailedHeaderReadLeavesTheCanvasAtItsDesignShape) {
  Open();
  // One zero side is enough to fail. The negative pair matters because its ratio, -4000 / -3000,
  // is positive, so a test of the ratio alone would let it through.
  for (auto [w, h] : {std::pair<int64_t, int64_t>{0, 0}, {4000, 0}, {0, 3000}, {-4000, -3000}}) {
    EXPECT_FALSE(dialog->DoSetupInitialScaling(w, h, true));
    EXPECT_EQ(Frame(dialog->OurSoftProofCanvas()), (fw::Rect{551, 131, 667, 500}));
    EXPECT_EQ(dialog->fSW, 0);
    EXPECT_EQ(dialog->fImageRatio, 0.0);
  }
  // Nothing was restored: a crop saved before is still there.
  dialog->DoSaveImageCrop();
  // Restore is asked for, yet the bad size ends the call before the saved file is used up, so the
  // crop remains for a later, successful read.
  EXPECT_FALSE(dialog->DoSetupInitialScaling(0, 0, true));
  EXPECT_TRUE(CropFile().Exists());
}

TEST_F(ScreenFit, TheScaleLabelShowsTheDisplayMagnificationWithOneDecimal) {
  Open();
  // The label follows the first argument; the 3.0 does not show in the text.
  dialog->UpdateScaleFactor(0.575, 3.0);
  EXPECT_EQ(dialog->ScaleFactorLabel()->Text(), "57.5%");
  dialog->UpdateScaleFactor(1.0, 1.0);
  EXPECT_EQ(dialog->ScaleFactorLabel()->Text(), "100.0%");
  struct Case {
    double scale;
    const char* label;
  };
  // The fit makes the canvas 666 wide for 3996 image pixels. At scale 1 that is 666 / 3996 =
  // 16.7%; at scale 2 the canvas covers 1332 device pixels, so 33.3%.
  for (const Case& c : {Case{1.0, "16.7%"}, Case{2.0, "33.3%"}}) {
    world().UseDescription(Description({{0, 1440, 900, 23, c.scale}}));
    Open();
    ASSERT_TRUE(dialog->DoSetupInitialScaling(4000, 3000, false));
    ASSERT_DOUBLE_EQ(dialog->ScaleFactor(), c.scale);
    // What the canvas reports: its device pixels per image pixel.
    dialog->UpdateScaleFactor(dialog->OurSoftProofCanvas()->Width() * dialog->ScaleFactor() / dialog->fSW, 1.0);
    EXPECT_EQ(dialog->ScaleFactorLabel()->Text(), c.label);
  }
}

TEST_F(ScreenFit, TheInScreenTestsCountTouchingEdgesAsInside) {
  world().UseDescription(Description({{0, 1440, 900, 0}, {1440, 1920, 1200, 0}}));
  Open();
  dialog->SetBounds({1440 - 1238, 900 - 750, 1238, 750});  // touching the right and bottom edges
  EXPECT_TRUE(dialog->InScreenCompletely(0));
  EXPECT_FALSE(dialog->InScreenCompletely(1));
  // The x of 1440 is both the right edge of the first screen and the left edge of the second, so
  // the window must count for the second alone.
  dialog->SetBounds({1440, 100, 1238, 750});
  EXPECT_TRUE(dialog->InScreenCompletely(1));
  EXPECT_FALSE(dialog->InScreenCompletely(0));
  // Dragged left from the second screen: the left edge on a screen's left
  // edge chooses nothing, a little further in chooses the first.
  dialog->fLastScreenLeft = 1440;
  dialog->fLastScreenWidth = 1920;
  // The 7 is a marker no screen index here can equal; it has to stay when a test finds no screen,
  // so callers may rely on the index only after a true result.
  int64_t i = 7;
  dialog->SetBounds({1300, 100, 1238, 750});
  EXPECT_TRUE(dialog->InScreenToLeftPartial(i));
  EXPECT_EQ(i, 0);
  dialog->SetBounds({1440, 100, 1238, 750});
  i = 7;
  EXPECT_FALSE(dialog->InScreenToLeftPartial(i));  // not left of the last screen's edge
  EXPECT_EQ(i, 7);
  // Dragged right from the first screen.
  dialog->fLastScreenLeft = 0;
  dialog->fLastScreenWidth = 1440;
  // The right edge is at 400 + 1238 = 1638, which is 198 past the first screen's edge at 1440, so
  // the second is chosen. From 100 it ends at 1338, still on the first, and nothing is chosen.
  dialog->SetBounds({400, 100, 1238, 750});
  EXPECT_TRUE(dialog->InScreenToRightPartial(i));
  EXPECT_EQ(i, 1);
  dialog->SetBounds({100, 100, 1238, 750});
  i = 7;
  EXPECT_FALSE(dialog->InScreenToRightPartial(i));
  EXPECT_EQ(i, 7);
}

TEST_F(ScreenFit, AHeldDragEndsInOneMoveEndAfterTheRelease) {
  Open();
  dialog->Show();
  RunFor(200);
  // Showing the window may itself produce moves, so they are given time to finish and then the
  // count and the timer are cleared; what follows counts the drag alone.
  dialog->fMovedEvents = 0;
  dialog->fWindowMovedTimer.reset();
  fw::ScriptedServices& input = world().Services();
  input.mouseDown = true;
  for (int step = 1; step <= 20; ++step) {  // 2 s of dragging
    fw::testing::MoveAsUser(*dialog, 100 + 5 * step, 60 + 2 * step);
    RunFor(100);
  }
  // While the button is held no move end may be reported, however long the drag lasts, but the
  // timer must still be there to notice the release.
  EXPECT_EQ(dialog->fMovedEvents, 0);
  EXPECT_NE(dialog->fWindowMovedTimer, nullptr);
  input.mouseDown = false;
  RunFor(300);
  EXPECT_EQ(dialog->fMovedEvents, 1);
  EXPECT_EQ(dialog->fWindowMovedTimer, nullptr);
  // A further wait shows that the timer does not report the same drag a second time.
  RunFor(500);
  EXPECT_EQ(dialog->fMovedEvents, 1);
}

}  // namespace
