// The proof canvas's navigation on an 800 × 400 canvas showing a 1600 × 800
// image at best fit: zoom steps and their limits, the magnifier's clicks and
// dragged rectangles, the hand's pan, keyboard moves, the reset and presets;
// its paint, and the files dropped on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fw/color.h"
#include "fw/cursor.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "proofviews/SoftProofCanvas.h"
#include "test_world/world.h"

namespace {

// The tests put the proof canvas into a window that also serves as its owner, send it mouse,
// keyboard-style and drop input, and compare the crop that results. The crop, the zoom scale and
// the saved best fit live in the window's fields, which the canvas reads and writes; the dirty
// flag, the drag state and the points-per-pixel scale live in the canvas. This struct gathers the
// four crop fields into one value for comparing. A paint rebuilds the picture from the crop,
// reports its scale to the owner and clears the dirty flag.
struct Crop {
  int64_t x, y, w, h;
  friend bool operator==(const Crop&, const Crop&) = default;
};

// It lets a failed comparison print the crop as four numbers, and lets the tests stream the
// starting crop into their messages.
std::ostream& operator<<(std::ostream& os, const Crop& c) {
  return os << c.x << "," << c.y << "," << c.w << "," << c.h;
}

// Being both the window and the services object, it can be handed to HookInto as the canvas's
// owner. Its overrides return settable state or record the call.
class Owner : public fw::Window, public SoftProofWindowServices {
 public:
  Owner() {
    SetBounds({60, 60, 840, 440});
    canvas = &Add<::SoftProofCanvas>("OurSoftProofCanvas", 20, 20, 800, 400);
    canvas->HookInto(*this);
    canvas->SetAspectRatio();
    fSMaxX = 1600;
    fSMaxY = 800;
    // The saved crop is the one a reset goes back to, here the whole image.
    fSavedSX = fSavedSY = 0;
    fSavedSW = 1600;
    fSavedSH = 800;
    SetCrop({0, 0, 1600, 800});
    fSZoomScale = 1.0;
    // At best fit 1600 pixels span 800 points, so there are 2 image pixels per point. The canvas's
    // own factor is the inverse, 0.5 points per pixel, and has to agree with it.
    fSImageToCanvasBestFitScale = 2.0;
    canvas->fScaleFactorX = 0.5;
  }
  void DoDragAndDrop(const std::vector<fw::FolderItem>& files) override {
    std::vector<std::string> names;
    for (const fw::FolderItem& f : files) names.push_back(f.Name());
    drops.push_back(names);
  }
  // The hand takes precedence, so setting hand alone is enough to change tools while magnifier
  // stays true.
  bool IsMagnifierTool() const override { return magnifier && !hand; }
  bool isHandTool() const override { return hand; }
  void SetCrop(Crop c) {
    fSX = c.x;
    fSY = c.y;
    fSW = c.w;
    fSH = c.h;
  }
  Crop crop() const { return {fSX, fSY, fSW, fSH}; }
  std::shared_ptr<image::LargePicture> PictureToDrawMBS() const override { return picture; }
  void UpdateScaleFactor(double s, double) override { scales.push_back(s); }
  void PreviewAlert(const std::string& message) override { alerts.push_back(message); }
  fw::Color PreviewBackground() const override { return fw::RGB(47, 47, 47); }

  std::shared_ptr<image::LargePicture> picture;
  std::vector<double> scales;
  std::vector<std::string> alerts;
  std::vector<std::vector<std::string>> drops;

  ::SoftProofCanvas* canvas;
  bool magnifier = true, hand = false;
};

// The fixture has the same name as the class it tests, so inside this namespace the canvas class
// has to be written with a leading "::".
class SoftProofCanvas : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json", .runningApp = true}; }
  void SetUp() override {
    test_world::WorldTest::SetUp();
    owner = fw::NewWindow<Owner>();
    owner->Show();
    fw::testing::ProcessEvents();
  }
  ::SoftProofCanvas& canvas() { return *owner->canvas; }
  // The button stays down at the end, so a test can look at the rectangle in mid-drag. The test
  // has to send the release itself.
  void Drag(int x0, int y0, int x1, int y1) {
    fw::testing::MousePress(canvas(), x0, y0);
    fw::testing::MouseMoveTo(canvas(), x1, y1);
  }
  // The application's count runs on through a whole test, so tests that check several cases
  // compare it before and after each one.
  int beeps() { return world().app().beeps; }
  std::shared_ptr<Owner> owner;
};

TEST_F(SoftProofCanvas, ZoomStepsKeepTheRatioTheImageAndTheLargestMagnification) {
  struct Case {
    Crop start;
    int64_t steps;
    Crop expected;
  };
  // One step inward takes 20 from the width and 10 from the height, keeping the centre. From 33 by
  // 17 that leaves 13 by 7, still allowed; from 32 by 16 it would leave a width of 12, which
  // passes the magnification limit, so the crop stays unchanged.
  const std::vector<Case> cases = {
      {{0, 0, 1600, 800}, 1, {10, 5, 1580, 790}},
      {{0, 0, 1600, 800}, -1, {0, 0, 1600, 800}},   // would leave the image
      {{0, 0, 1600, 800}, 0, {0, 0, 1600, 800}},
      {{20, 10, 1560, 780}, -1, {10, 5, 1580, 790}},
      {{100, 100, 33, 17}, 1, {110, 105, 13, 7}},   // 800 / 13 = 61.5 points per pixel
      {{100, 100, 32, 16}, 1, {100, 100, 32, 16}},  // 12 would give 66.7: refused
      {{100, 100, 20, 10}, 1, {100, 100, 20, 10}},  // nothing left
  };
  for (const Case& c : cases) {
    owner->SetCrop(c.start);
    owner->fSZoomScale = 1.0;
    // The flag is cleared for each case so that a refused step can be told from an accepted one:
    // only a changed crop may mark the canvas dirty.
    canvas().SetDirty(false);
    canvas().ScaleWindow(c.steps);
    EXPECT_EQ(owner->crop(), c.expected) << c.start << " by " << c.steps;
    const bool changed = !(c.expected == c.start);
    EXPECT_EQ(canvas().IsDirty(), changed) << c.start << " by " << c.steps;
    if (changed) {
      EXPECT_DOUBLE_EQ(owner->fSZoomScale, static_cast<double>(c.start.w) / c.expected.w);
    }
  }
  owner->SetCrop({0, 0, 1600, 800});
  owner->fSZoomScale = 1.0;
  canvas().ScaleWindow(1);
  EXPECT_DOUBLE_EQ(owner->fSZoomScale, 1600.0 / 1580.0);
  // However often it zooms in, no crop is narrower than 13 image pixels.
  for (int i = 0; i < 200; ++i) canvas().ScaleWindow(1);
  EXPECT_GE(owner->fSW, 13);
  EXPECT_LE(800.0 / owner->fSW, ::SoftProofCanvas::kMaxScale);
}

TEST_F(SoftProofCanvas, AMagnifierClickZoomsTwoStepsInAndWithTheSmallerCursorOut) {
  canvas().SetDragOverall();
  EXPECT_EQ(canvas().fDragKind, 99);
  EXPECT_EQ(canvas().Cursor(), fw::MouseCursor::MagnifierPlus);
  fw::testing::Click(canvas(), 700, 30);  // about the crop's centre, not the pointer
  // Two steps take 2 × 10 pixels off each side and 2 × 5 off the top and bottom. The click far to
  // the upper right does not shift the centre.
  EXPECT_EQ(owner->crop(), (Crop{20, 10, 1560, 780}));
  Drag(400, 200, 403, 250);  // a rectangle of 3 points across is a click too
  fw::testing::MouseRelease(canvas(), 403, 250);
  EXPECT_EQ(owner->crop(), (Crop{40, 20, 1520, 760}));

  canvas().SetMagnifyCursor(false);
  EXPECT_EQ(owner->fMagnifyMode, 1);
  // The cursor is chosen in SetDragOverall from the current mode, so it is called again after the
  // mode changes.
  canvas().SetDragOverall();
  EXPECT_EQ(canvas().Cursor(), fw::MouseCursor::MagnifierMinus);
  fw::testing::MousePress(canvas(), 400, 200);  // the press itself zooms out
  EXPECT_EQ(owner->crop(), (Crop{20, 10, 1560, 780}));
  // The zoom out was done on the press, so the release must not add another step.
  fw::testing::MouseRelease(canvas(), 400, 200);
  EXPECT_EQ(owner->crop(), (Crop{20, 10, 1560, 780}));
}

TEST_F(SoftProofCanvas, ADraggedRectangleZoomsToItAndAnUpOrLeftDragDoesNothing) {
  canvas().SetDragOverall();
  Drag(100, 50, 300, 250);  // the height follows the width through the ratio
  EXPECT_TRUE(canvas().fDraggingMagnifier);
  // The extent is the start minus the current position, so a drag to the right and down is
  // negative: 100 - 300 = -200. The height is 200 / 2 = 100, although the pointer went down by
  // 200.
  EXPECT_EQ(canvas().fZoomDX, -200);
  EXPECT_EQ(canvas().fZoomDY, -100);
  EXPECT_EQ(canvas().fZoomBorderOpacity, 100);
  EXPECT_EQ(canvas().fZoomFillOpacity, 10);
  fw::testing::MouseRelease(canvas(), 300, 250);
  EXPECT_FALSE(canvas().fDraggingMagnifier);
  // At 2 image pixels per point the rectangle at 100, 50 of 200 by 100 points becomes 200, 100 of
  // 400 by 200 pixels, and 1600 / 400 gives the scale of 4.
  EXPECT_EQ(owner->crop(), (Crop{200, 100, 400, 200}));
  EXPECT_DOUBLE_EQ(owner->fSZoomScale, 4.0);

  // The three ends lie to the left and below, to the right and above, and to the left and above:
  // one wrong direction is enough to make the drag invalid, and its release leaves the crop alone.
  for (const auto& [x1, y1] : std::vector<std::pair<int, int>>{{100, 300}, {500, 50}, {100, 50}}) {
    Drag(300, 150, x1, y1);
    EXPECT_TRUE(canvas().fInvalidMagnifierDrag) << x1 << "," << y1;
    EXPECT_EQ(canvas().fZoomDX, 0);
    fw::testing::MouseRelease(canvas(), x1, y1);
    EXPECT_EQ(owner->crop(), (Crop{200, 100, 400, 200})) << x1 << "," << y1;
  }
}

TEST_F(SoftProofCanvas, TheRectangleStopsThreePointsInsideTheCanvas) {
  canvas().SetDragOverall();
  Drag(700, 300, 900, 500);  // the right edge is pinned at 797
  // The width is 797 - 700 = 97, and half of it, 48.5, comes out as 49. The bottom edge then lies
  // at 349, well inside its own limit.
  EXPECT_EQ(canvas().fZoomDX, -97);
  EXPECT_EQ(canvas().fZoomDY, -49);
  fw::testing::MouseRelease(canvas(), 900, 500);
  Drag(100, 350, 500, 500);  // here the bottom edge, at 397, pins it
  // A height of 397 - 350 = 47 is all that fits, so the width is cut to 47 × 2 = 94 to keep the
  // ratio, though the pointer went 400 points across.
  EXPECT_EQ(canvas().fZoomDY, -47);
  EXPECT_EQ(canvas().fZoomDX, -94);
  fw::testing::MouseRelease(canvas(), 500, 500);
}

TEST_F(SoftProofCanvas, TheHandPansWithThePointerAndStopsAtTheEdge) {
  owner->hand = true;
  owner->SetCrop({400, 200, 800, 400});
  canvas().SetDragOverall();
  EXPECT_EQ(canvas().fDragKind, 0);
  EXPECT_EQ(canvas().Cursor(), fw::MouseCursor::OpenHand);
  Drag(400, 200, 350, 220);  // 50 points left, 20 down: 100 pixels right, 40 up
  EXPECT_EQ(canvas().Cursor(), fw::MouseCursor::ClosedHand);
  // The crop moves against the pointer. At 0.5 points per pixel, 50 points left add 100 to x, and
  // 20 points down take 40 from y.
  EXPECT_EQ(owner->crop(), (Crop{500, 160, 800, 400}));
  EXPECT_TRUE(canvas().IsDirty());
  fw::testing::MouseMoveTo(canvas(), 0, 799);  // far past both edges
  // The pan is held at the image's edges: x can be at most 1600 - 800 = 800, and y at least 0.
  // Unlike a keyboard move, reaching the edge makes no beep.
  EXPECT_EQ(owner->crop(), (Crop{800, 0, 800, 400}));
  fw::testing::MouseRelease(canvas(), 0, 799);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(SoftProofCanvas, KeyboardMovesBeepAtTheEdgeAndChangeNothing) {
  struct Case {
    Crop start;
    double scale;
    int64_t dx, dy;
    bool fast;
    Crop expected;
  };
  // A move covers the direction divided by the scale: 1 / 0.5 = 2 pixels, and twice that when
  // fast. A move that would leave the image on either axis is refused as a whole, and a move of 0,
  // 0 beeps like a refused one.
  const std::vector<Case> cases = {
      {{100, 100, 800, 400}, 0.5, 1, 0, false, {102, 100, 800, 400}},  // "j"
      {{100, 100, 800, 400}, 0.5, -1, 0, false, {98, 100, 800, 400}},  // "l"
      {{100, 100, 800, 400}, 0.5, 0, 1, false, {100, 102, 800, 400}},  // "i"
      {{100, 100, 800, 400}, 0.5, 0, -1, true, {100, 96, 800, 400}},
      {{0, 100, 800, 400}, 0.5, -1, 0, false, {0, 100, 800, 400}},
      {{800, 0, 800, 400}, 1.0, 1, 1, true, {800, 0, 800, 400}},  // y alone would fit: neither moves
      {{100, 100, 800, 400}, 1.0, 0, 0, false, {100, 100, 800, 400}},
  };
  for (const Case& c : cases) {
    owner->SetCrop(c.start);
    canvas().fScaleFactorX = c.scale;
    canvas().SetDirty(false);
    const int before = beeps();
    canvas().MoveWindow(c.dx, c.dy, c.fast);
    EXPECT_EQ(owner->crop(), c.expected) << c.start << " by " << c.dx << "," << c.dy;
    const bool moved = !(c.expected == c.start);
    EXPECT_EQ(beeps() - before, moved ? 0 : 1) << c.start << " by " << c.dx << "," << c.dy;
    EXPECT_EQ(canvas().IsDirty(), moved);
  }
}

TEST_F(SoftProofCanvas, ResetAndTheFullPresetReturnToTheBestFitTheOthersDoNothing) {
  owner->SetCrop({200, 100, 400, 200});
  owner->fSZoomScale = 4.0;
  // These presets must leave both the crop and the scale alone; preset 0 below restores the saved
  // crop just as ResetWindow does.
  for (int64_t preset : {1, 2, 3, 4}) {
    canvas().ScaleWindowToPreset(preset);
    EXPECT_EQ(owner->crop(), (Crop{200, 100, 400, 200}));
    EXPECT_DOUBLE_EQ(owner->fSZoomScale, 4.0);
  }
  canvas().ScaleWindowToPreset(0);
  EXPECT_EQ(owner->crop(), (Crop{0, 0, 1600, 800}));
  EXPECT_DOUBLE_EQ(owner->fSZoomScale, 1.0);
  owner->SetCrop({200, 100, 400, 200});
  canvas().ResetWindow();
  EXPECT_EQ(owner->crop(), (Crop{0, 0, 1600, 800}));
}

}  // namespace

namespace {

// A 1600 × 800 picture whose pixels tell where they are.
std::shared_ptr<image::LargePicture> Pattern() {
  auto p = std::make_shared<image::LargePicture>(1600, 800);
  std::vector<uint8_t> row(1600 * 3);
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 1600; ++x) {
      // The cast keeps the low 8 bits, so values wrap: x = 37 gives 259, stored as 3. Neighbouring
      // pixels still differ, so a crop drawn one pixel off would show.
      row[x * 3] = static_cast<uint8_t>(x * 7);
      row[x * 3 + 1] = static_cast<uint8_t>(y * 5);
      row[x * 3 + 2] = static_cast<uint8_t>((x + y) * 3);
    }
    p->SetRowInFormat(y, 1, row.data());
  }
  return p;
}

TEST_F(SoftProofCanvas, TheResamplerAveragesTheSourcePixelsEachTargetPixelCovers) {
  auto p = std::make_shared<image::LargePicture>(4, 2);
  const std::vector<uint8_t> top = {0, 0, 0, 10, 20, 30, 100, 100, 100, 200, 200, 200};
  const std::vector<uint8_t> bottom = {2, 2, 2, 12, 22, 32, 100, 100, 100, 0, 0, 0};
  p->SetRowInFormat(0, 1, top.data());
  p->SetRowInFormat(1, 1, bottom.data());
  // The first target pixel covers two columns of both rows, so its red is (0 + 10 + 2 + 12) / 4 =
  // 6. The second averages 100, 200, 100 and 0 to 100.
  EXPECT_EQ(::SoftProofCanvas::ResampleCrop(*p, 0, 0, 4, 2, 2, 1),
            (std::vector<uint8_t>{6, 11, 16, 100, 100, 100}));
  EXPECT_EQ(::SoftProofCanvas::ResampleCrop(*p, 1, 0, 2, 1, 4, 2),  // enlarged: each pixel repeated
            (std::vector<uint8_t>{10, 20, 30, 10, 20, 30, 100, 100, 100, 100, 100, 100,
                                  10, 20, 30, 10, 20, 30, 100, 100, 100, 100, 100, 100}));
}

TEST_F(SoftProofCanvas, ThePaintShowsTheResampledCropAndTheZoomRectangle) {
  owner->Refresh(true);
  fw::testing::ProcessEvents();
  EXPECT_EQ(fw::testing::PixelAt(*owner, 420, 220), fw::RGB(47, 47, 47));  // no image: the background

  owner->picture = Pattern();
  owner->SetCrop({200, 100, 800, 400});
  canvas().SetDirty(true);
  canvas().Refresh(true);
  fw::testing::ProcessEvents();
  EXPECT_FALSE(canvas().IsDirty());
  ASSERT_FALSE(owner->scales.empty());
  EXPECT_DOUBLE_EQ(owner->scales.back(), 1.0);
  EXPECT_DOUBLE_EQ(canvas().fScaleFactorX, 1.0);
  // The crop is 800 by 400 on a canvas of the same size, so the scale is 1 and each window pixel
  // can be compared with one resampled pixel, corners included.
  const std::vector<uint8_t> expected = ::SoftProofCanvas::ResampleCrop(*owner->picture, 200, 100, 800, 400, 800, 400);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {17, 3}, {399, 200}, {799, 399}, {640, 55}}) {
    const size_t i = (static_cast<size_t>(y) * 800 + x) * 3;
    EXPECT_EQ(fw::testing::PixelAt(*owner, 20 + x, 20 + y), fw::RGB(expected[i], expected[i + 1], expected[i + 2]))
        << x << "," << y;
  }
  canvas().SetDragOverall();
  Drag(100, 50, 300, 250);
  canvas().Refresh(true);
  fw::testing::ProcessEvents();
  // The fill reads 20 after this paint, where the drag tested without a picture left it at 10.
  EXPECT_EQ(canvas().fZoomFillOpacity, 20);
  // Both points lie one point inside the rectangle that starts at 100, 50, each about midway along
  // its side, so they hit the border and not a corner.
  EXPECT_EQ(fw::testing::PixelAt(*owner, 20 + 101, 20 + 100), fw::RGB(0, 255, 255));  // the left border
  EXPECT_EQ(fw::testing::PixelAt(*owner, 20 + 200, 20 + 51), fw::RGB(0, 255, 255));   // the top border
  fw::testing::MouseRelease(canvas(), 300, 250);
}

TEST_F(SoftProofCanvas, AFailedRebuildAlertsOnceAfterThePaintUntilTheStateChanges) {
  owner->picture = Pattern();
  // The crop would reach 1000 + 800 = 1800 in an image 1600 wide, so the rebuild fails on each of
  // the three paints.
  owner->SetCrop({1000, 0, 800, 400});  // past the image's right edge
  for (int i = 0; i < 3; ++i) {
    canvas().Refresh(true);
    fw::testing::ProcessEvents();
  }
  EXPECT_EQ(owner->alerts, (std::vector<std::string>{"Unexpected error (SoftProof) clipping into a large Picture!"}));
  // A failed rebuild leaves the canvas dirty, so each later paint tries again; only the alert is
  // held back.
  EXPECT_TRUE(canvas().IsDirty());
  EXPECT_EQ(fw::testing::PixelAt(*owner, 420, 220), fw::RGB(0, 0, 0));
  canvas().SetDirty(true);  // a new state: it may alert again
  canvas().Refresh(true);
  fw::testing::ProcessEvents();
  EXPECT_EQ(owner->alerts.size(), 2u);
  // This crop ends at 900 and fits, so the paint succeeds, clears the flag and adds no alert.
  owner->SetCrop({100, 0, 800, 400});
  canvas().ScaleWindow(0);
  canvas().SetDirty(true);
  canvas().Refresh(true);
  fw::testing::ProcessEvents();
  EXPECT_FALSE(canvas().IsDirty());
  EXPECT_EQ(owner->alerts.size(), 2u);
}

TEST_F(SoftProofCanvas, DroppedImagesGoToTheOwnerAndOtherFilesAreLeftOut) {
  for (const char* name : {"a.jpg", "b.TIFF", "c.png", "notes.txt"}) {
    auto out = fw::TextOutputStream::Create(fw::FolderItem(world().Folder() + "/" + name));
    out->Write("x");
    out->Close();
  }
  const auto path = [this](const std::string& name) { return world().Folder() + "/" + name; };
  fw::testing::DropFiles(canvas(), {path("a.jpg"), path("notes.txt"), path("b.TIFF"), path("c.png")}, 400, 200);
  fw::testing::DropFiles(canvas(), {path("notes.txt")}, 10, 10);  // nothing the list takes
  // The two drops leave a single entry: the accepted files arrive together in their dropped order,
  // and a drop with nothing acceptable does not reach the owner at all. The files hold only "x",
  // so their names decide.
  EXPECT_EQ(owner->drops, (std::vector<std::vector<std::string>>{{"a.jpg", "b.TIFF", "c.png"}}));
}

}  // namespace
