// The before-and-after canvas on a 400 × 300 canvas with an owner of the
// test's own: the quadrant of a click, the Shift toggle over two paints,
// the grey of no picture, a dropped image and the page's redraw 400 ms
// later on the driven clock, drops refused, the zoom operations on the
// owner's crop and the help on entering it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "proofcore/ProofTimers.h"
#include "proofcore_testing/RedrawCounter.h"
#include "proofviews/ProofCanvas.h"
#include "test_world/world.h"

namespace {

// The tests drive a canvas in a real window and check two things: the calls it makes on the Owner
// below, and the colours that reach the window. Owner holds the state the canvas reads, such as
// pictures, crop, zoom and flags, and records what the canvas reports back. This helper makes its
// single-coloured pictures, so one pixel is enough to tell which picture was painted. The fixture
// hooks the canvas to the owner before the window is shown; alerts and delayed redraws arrive only
// once events are processed.
std::shared_ptr<image::LargePicture> Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  auto p = std::make_shared<image::LargePicture>(w, h);
  std::vector<uint8_t> row;
  for (int x = 0; x < w; ++x) row.insert(row.end(), {r, g, b});
  for (int y = 0; y < h; ++y) p->SetRowInFormat(y, image::kFormatRGB, row.data());
  return p;
}

// Public fields stand in for the page's state, so a test changes a condition by assigning a field
// and reads results the same way. Overrides that only return a constant are conditions no test
// here varies.
class Owner : public proofcore::ProofCanvasOwner {
 public:
  // The before picture is red and the after picture blue, so the colour at the centre names the
  // choice the canvas made.
  std::shared_ptr<image::LargePicture> before = Flat(40, 30, 200, 0, 0), after = Flat(40, 30, 0, 0, 200);
  std::shared_ptr<image::LargePicture> fullscreenCached;
  bool afterCalibration = true, standard = true, custom = false, matching = false, switchOnDrop = true;
  std::vector<int64_t> quadrants;
  std::vector<std::string> opened;
  int beeps = 0, switches = 0;
  std::vector<std::string> alerts;
  proofcore::Crop crop{100, 100, 1000, 500}, bestFit{0, 0, 2000, 1000};
  double zoom = 1;
  int64_t zoomDX = 0, zoomDY = 0;
  // The opacities start at -1, which no test expects, so a 0 or 100 read later must have come from
  // the canvas.
  int zoomBorderOpacity = -1, zoomFillOpacity = -1;
  fw::Window* window = nullptr;

  std::shared_ptr<image::LargePicture> PictureToDraw(bool matched) const override { return matched ? after : before; }
  std::shared_ptr<image::LargePicture> FullscreenCachedPicture(bool) const override { return fullscreenCached; }
  bool IsUpdatingOverlay() const override { return false; }
  void DrawOverlayText(fw::Picture&, bool) override {}
  bool AfterCalibration() const override { return afterCalibration; }
  proofcore::ProfileRef DisplayColourSpace() const override { return nullptr; }
  bool IsStandardImage() const override { return standard; }
  bool IsCustomImage() const override { return custom; }
  bool IsMagnifyLarge() const override { return true; }
  bool IsMatchingTrack() const override { return matching; }
  void ClickInQuadrant(fw::Window*, int64_t quadrant) override { quadrants.push_back(quadrant); }
  void OpenDroppedImage(const fw::FolderItem& file) override { opened.push_back(file.Name()); }
  // The counter moves only while switchOnDrop is set, because && stops before the increment
  // otherwise. The incremented value is non-zero, so the result is then true.
  bool ShowUserImageAfterDrop() override { return switchOnDrop && ++switches; }
  fw::Window* RefreshWindow() const override { return window; }
  proofcore::Crop ViewCrop() const override { return crop; }
  void SetViewCrop(const proofcore::Crop& c, double z) override { crop = c, zoom = z; }
  double ZoomScale() const override { return zoom; }
  proofcore::Crop BestFitCrop() const override { return bestFit; }
  double BestFitScale() const override { return 5; }
  int64_t ImageWidth() const override { return 2000; }
  int64_t ImageHeight() const override { return 1000; }
  void SetZoomExtent(int64_t dx, int64_t dy) override { zoomDX = dx, zoomDY = dy; }
  void ZoomExtent(int64_t& dx, int64_t& dy) const override { dx = zoomDX, dy = zoomDY; }
  void SetZoomRectOpacity(int border, int fill) override { zoomBorderOpacity = border, zoomFillOpacity = fill; }
  void Beep() override { ++beeps; }
  void Alert(const std::string& message) override { alerts.push_back(message); }
};

// The using declarations make the event handlers public, so tests can call them directly without
// going through the window's event delivery.
class TestCanvas : public ProofCanvas {
 public:
  using ProofCanvas::ProofCanvas;
  using ProofCanvas::Event_MouseDown;
  using ProofCanvas::Event_MouseEnter;
  using ProofCanvas::Event_MouseExit;
  using ProofCanvas::Event_Paint;
};

class ProofCanvasTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    // The driven clock moves only when a test sleeps, which makes the 400 ms delay exact and
    // immediate to test.
    return {.description = "one-display.json", .drivenClock = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    window = fw::NewWindow<fw::Window>();
    // The bounds are 440 by 340, which leaves a margin of 20 points around the 400 by 300 canvas.
    window->SetBounds({100, 100, 440, 340});
    owner.window = window.get();
    canvas = &window->Add<TestCanvas>("BeforeAfterCanvas", 20, 20, 400, 300);
    canvas->HookInto(owner);
    window->Show();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    // The window and its canvas go before the world is torn down. The owner is a fixture member,
    // so it outlives the canvas hooked into it.
    window->Close();
    window.reset();
    WorldTest::TearDown();
  }
  // The canvas starts at 20, 20, so its middle is 20 + 200 across and 20 + 150 down. Each call
  // brings about a paint, so with Shift held two calls in a row give different colours.
  fw::Color Centre() { return fw::testing::PixelAt(*window, 220, 170); }

  Owner owner;
  std::shared_ptr<fw::Window> window;
  TestCanvas* canvas = nullptr;
};

TEST_F(ProofCanvasTest, ClicksGiveTheQuadrantUnlessTheUsersImageIsShown) {
  struct Case {
    int x, y;
    // The last case is the exact middle: x = 200 already counts as the right half while y = 150
    // still counts as the top, which gives quadrant 2.
    int64_t quadrant;
  } cases[] = {{100, 100, 1}, {300, 100, 2}, {100, 200, 3}, {300, 200, 4}, {200, 150, 2}};
  for (const Case& c : cases) EXPECT_FALSE(canvas->Event_MouseDown(c.x, c.y)) << "never claimed";
  EXPECT_EQ(owner.quadrants, (std::vector<int64_t>{1, 2, 3, 4, 2}));
  // The custom image and the matching track are switched on one at a time, so each is shown to
  // suppress the click by itself. The count stays at the five clicks made above.
  owner.custom = true;
  canvas->Event_MouseDown(10, 10);
  owner.custom = false;
  owner.matching = true;
  canvas->Event_MouseDown(10, 10);
  EXPECT_EQ(owner.quadrants.size(), 5u);
}

TEST_F(ProofCanvasTest, ShiftHeldShowsBeforeThenAfterAndNoPictureIsGrey) {
  EXPECT_EQ(Centre(), fw::RGB(0, 0, 200)) << "the page's after state";
  world().Services().modifiers.shift = true;
  EXPECT_EQ(Centre(), fw::RGB(200, 0, 0)) << "first paint with Shift: before";
  EXPECT_EQ(Centre(), fw::RGB(0, 0, 200)) << "second: after";
  world().Services().modifiers.shift = false;
  owner.afterCalibration = false;
  EXPECT_EQ(Centre(), fw::RGB(200, 0, 0));
  owner.before.reset();
  EXPECT_EQ(Centre(), fw::RGB(127, 127, 127));
  // This point lies 2 points inside the canvas's top left corner, so the grey is shown to cover
  // the canvas and not just the place where the picture would be.
  EXPECT_EQ(fw::testing::PixelAt(*window, 22, 22), fw::RGB(127, 127, 127));
  // Having no picture is an ordinary state, unlike a picture that cannot be resampled, so it
  // raises no alert.
  EXPECT_TRUE(owner.alerts.empty());
}

TEST_F(ProofCanvasTest, TheFullScreenCanvasShowsTheShiftChoiceUnlessItHasACachedCopy) {
  canvas->fIsFullScreen = true;
  world().Services().modifiers.shift = true;
  EXPECT_EQ(Centre(), fw::RGB(200, 0, 0)) << "first paint with Shift: before";
  EXPECT_EQ(Centre(), fw::RGB(0, 0, 200)) << "second: after";
  // Shift is still held here. Without the cached copy the next two paints would alternate again;
  // with it both come out green.
  owner.fullscreenCached = Flat(40, 30, 0, 200, 0);
  EXPECT_EQ(Centre(), fw::RGB(0, 200, 0)) << "the cached copy, whatever Shift chose";
  EXPECT_EQ(Centre(), fw::RGB(0, 200, 0));
}

TEST_F(ProofCanvasTest, ADropOpensTheFileSwitchesThePageAndRedrawsItLater) {
  proofcore_testing::RedrawCounter redraws;
  const std::string png = world().Folder() + "/mine.png";
  // Four by four pixels at 3 bytes each need the 48 bytes given. A real image is written so that
  // the dropped file can be a genuine PNG.
  fw::Picture::FromRGB8Pixels(4, 4, std::vector<uint8_t>(48, 9)).SaveAsPNG(fw::FolderItem(png));
  EXPECT_TRUE(canvas->fAcceptingDrops);
  fw::testing::DropFiles(*canvas, {png});
  EXPECT_EQ(owner.opened, std::vector<std::string>{"mine.png"});
  EXPECT_EQ(owner.switches, 1);
  ASSERT_TRUE(canvas->fDragAndDropRefreshTimer);
  // At 395 ms the timer is not yet due; 10 ms more makes 405 and passes the 400. Events are
  // processed after each sleep because the timer's action runs from the event loop.
  fw::Thread::Sleep(395);
  fw::testing::ProcessEvents();
  EXPECT_EQ(redraws.count, 0);
  fw::Thread::Sleep(10);
  fw::testing::ProcessEvents();
  EXPECT_EQ(redraws.count, 1);
  proofcore::SetOpenSoftProofWindowFinder(nullptr);

  // Drops switched off: a beep and nothing else.
  canvas->EnableDragAndDrop(false);
  fw::testing::DropFiles(*canvas, {png});
  EXPECT_EQ(owner.opened.size(), 1u);
  EXPECT_EQ(owner.beeps, 1);
}

TEST_F(ProofCanvasTest, ZoomOperationsOnTheOwnersCrop) {
  canvas->fRatio = 2;
  canvas->ScaleWindow(1);
  // One step takes 10 pixels off the left and right, and 10 / 2 = 5 off the top and bottom because
  // the ratio is 2. The width falls from 1000 to 980, and the zoom grows by the quotient of the
  // two.
  EXPECT_EQ(owner.crop, (proofcore::Crop{110, 105, 980, 490}));
  EXPECT_DOUBLE_EQ(owner.zoom, 1000.0 / 980);
  canvas->ScaleWindow(0);
  EXPECT_EQ(owner.beeps, 1);
  // A step takes 20 from the width, so a crop 20 wide would end at 0. The step is refused with a
  // beep and the crop is left as it was.
  owner.crop = {0, 0, 20, 500};
  canvas->ScaleWindow(1);  // nothing would be left
  EXPECT_EQ(owner.beeps, 2);
  EXPECT_EQ(owner.crop, (proofcore::Crop{0, 0, 20, 500}));
  // A zoom rectangle of no extent: back to the best fit.
  owner.crop = {110, 105, 980, 490};
  canvas->SetMagnifierDrag(true);
  EXPECT_EQ(canvas->fDragKind, ProofCanvas::kMagnifierDragKind);
  EXPECT_EQ(owner.zoomBorderOpacity, 100);
  EXPECT_EQ(owner.zoomFillOpacity, 10);
  // The owner's zoom extent is still 0 by 0 here, so there is no rectangle to zoom to.
  canvas->ScaleWindowToRect();
  EXPECT_EQ(owner.crop, owner.bestFit);
  EXPECT_EQ(owner.zoom, 1);
  // An extent of 5 by -3 does not describe a rectangle the canvas will zoom to, so the drag is
  // marked invalid.
  int64_t dx = 5, dy = -3;
  canvas->ConstrainShape(dx, dy);
  EXPECT_TRUE(canvas->fInvalidMagnifierDrag);
  EXPECT_TRUE(canvas->IsDirty());
}

TEST_F(ProofCanvasTest, EndingAMagnifierDragHidesTheZoomRectangle) {
  canvas->SetMagnifierDrag(true);
  canvas->SetMagnifierDrag(false);
  EXPECT_EQ(owner.zoomBorderOpacity, 0);
  EXPECT_EQ(owner.zoomFillOpacity, 0);
  EXPECT_FALSE(canvas->fDraggingMagnifier);
  // Only the dragging flag and the opacities are reset, so code that needs to know whether a drag
  // is running has to read fDraggingMagnifier, not the kind.
  EXPECT_EQ(canvas->fDragKind, ProofCanvas::kMagnifierDragKind) << "the kind stays";
}

TEST_F(ProofCanvasTest, APaintThatCannotResampleAlertsOnceAfterThePaint) {
  canvas->SetWidth(0);  // no device pixels to resample to
  fw::Picture target(10, 10);
  canvas->Event_Paint(target.GetGraphics(), {});
  EXPECT_TRUE(owner.alerts.empty()) << "not from inside the paint";
  // A second failing paint comes before events are processed, so the single alert below shows both
  // that it is deferred and that repeats are held back.
  canvas->Event_Paint(target.GetGraphics(), {});
  fw::testing::ProcessEvents();
  EXPECT_EQ(owner.alerts,
            std::vector<std::string>{"Unexpected error (TavrelProof) creating a temp screen resolution picture!"});
  // Marking the canvas dirty lifts the hold on repeated alerts, so the next failure is reported
  // afresh.
  canvas->SetDirty(true);  // a new state alerts again
  canvas->Event_Paint(target.GetGraphics(), {});
  fw::testing::ProcessEvents();
  EXPECT_EQ(owner.alerts.size(), 2u);
}

TEST_F(ProofCanvasTest, TheDrawBufferIsSizedFromTheResampledPicture) {
  Centre();
  EXPECT_EQ(canvas->fBitmapMBWidth, 400);
  EXPECT_EQ(canvas->fBitmapMBHeight, 300);
  // The buffer holds 3 bytes for each pixel of the resampled picture: 400 × 300 × 3 = 360,000,
  // whatever the size of the 40 by 30 source.
  EXPECT_EQ(canvas->DrawBuffer().size(), 400u * 300 * 3);
}

TEST_F(ProofCanvasTest, ASecondPaintAtTheSameSizeReusesTheBuffer) {
  fw::Picture target(10, 10);
  canvas->Event_Paint(target.GetGraphics(), {});
  const uint8_t* first = canvas->DrawBuffer().data();
  // This must hold before the addresses are compared: two empty buffers could share a null address
  // and prove nothing about reuse.
  ASSERT_EQ(canvas->DrawBuffer().size(), 400u * 300 * 3);
  canvas->Event_Paint(target.GetGraphics(), {});
  EXPECT_EQ(canvas->DrawBuffer().data(), first);
  // Halving the width changes the size needed to 200 × 300 × 3 = 180,000 bytes, so the buffer must
  // follow the canvas and not keep its earlier size.
  canvas->SetWidth(200);
  canvas->Event_Paint(target.GetGraphics(), {});
  EXPECT_EQ(canvas->fBitmapMBWidth, 200);
  EXPECT_EQ(canvas->DrawBuffer().size(), 200u * 300 * 3);
}

TEST_F(ProofCanvasTest, EnteringRaisesTheMouseEnterOnceAndShowsTheMagnifier) {
  int enters = 0;
  canvas->onMouseEnter = [&] { ++enters; };
  canvas->Event_MouseEnter();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(canvas->Cursor(), fw::MouseCursor::MagnifierPlus);
  canvas->Event_MouseExit();
  EXPECT_EQ(canvas->Cursor(), fw::MouseCursor::Arrow);
  owner.standard = false;
  canvas->Event_MouseEnter();
  // The callback is raised although no magnifier is shown: the event does not depend on the kind
  // of image, only the cursor does.
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(canvas->Cursor(), fw::MouseCursor::Arrow) << "no magnifier over the user's image";
}

}  // namespace
