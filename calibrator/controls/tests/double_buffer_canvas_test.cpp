// The double-buffered canvas: on this platform's version it paints straight
// into the control and makes no buffer; Redraw repaints without erasing;
// ChangeSize sets both numbers or nothing; the buffered path clears the
// buffer and copies it in one step, and the buffer never shrinks.
#include "controls/DoubleBufferCanvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fw/graphics.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

// A canvas on a system older than 10.0: the buffered path.
class OldSystemCanvas : public DoubleBufferCanvas {
 protected:
  std::optional<int> SystemVersion() const override { return 0x0F00; }
};

template <class C>
class CanvasWindow : public fw::Window {
 public:
  CanvasWindow() {
    SetBounds({100, 100, 500, 400});
    canvas = &Add<C>("patch", 0, 0, 400, 300);
  }
  C* canvas;
};

TEST(DoubleBufferCanvasTest, OnThisSystemPaintGetsThePaintsOwnGraphicsAndNoBuffer) {
  test_world::World world;
  auto w = fw::NewWindow<CanvasWindow<DoubleBufferCanvas>>();
  DoubleBufferCanvas& c = *w->canvas;
  EXPECT_FALSE(c.mDoubleBuffer);
  std::vector<bool> erasing;
  c.onPaint = [&](fw::Graphics& g) {
    erasing.push_back(c.EraseBackground());
    g.SetDrawingColor(fw::RGB(200, 0, 0));
    g.FillRectangle(0, 0, 40, 40);
  };
  w->Show();
  EXPECT_EQ(fw::testing::PixelAt(*w, 20, 20), fw::RGB(200, 0, 0));
  EXPECT_TRUE(c.mBackBuffer.IsNil());
  ASSERT_FALSE(erasing.empty());
  EXPECT_TRUE(erasing.back());
  fw::testing::ProcessEvents();
  erasing.clear();
  c.Redraw();
  fw::testing::ProcessEvents();
  ASSERT_FALSE(erasing.empty());
  EXPECT_FALSE(erasing.front());  // the redraw's paint starts on what was shown
  EXPECT_TRUE(c.EraseBackground());  // later paints erase again
  w->Close();
}

TEST(DoubleBufferCanvasTest, ChangeSizeSetsBothNumbersOrNothing) {
  test_world::World world;
  auto w = fw::NewWindow<CanvasWindow<DoubleBufferCanvas>>();
  DoubleBufferCanvas& c = *w->canvas;
  int askW = 200, askH = 0;
  c.onChangeSize = [&](fw::Graphics&, int& width, int& height) {
    width = askW;
    height = askH;
  };
  fw::testing::PixelAt(*w, 1, 1);
  EXPECT_EQ(c.Width(), 400);
  EXPECT_EQ(c.Height(), 300);
  askH = 350;
  fw::testing::PixelAt(*w, 1, 1);
  EXPECT_EQ(c.Width(), 200);
  EXPECT_EQ(c.Height(), 350);
  w->Close();
}

TEST(DoubleBufferCanvasTest, TheBufferedPathClearsCopiesAndNeverShrinksItsBuffer) {
  test_world::World world;
  auto w = fw::NewWindow<CanvasWindow<OldSystemCanvas>>();
  OldSystemCanvas& c = *w->canvas;
  EXPECT_TRUE(c.mDoubleBuffer);
  EXPECT_FALSE(c.EraseBackground());
  bool intoBuffer = false;
  c.onPaint = [&](fw::Graphics& g) {
    intoBuffer = &g == &c.mBackBuffer.GetGraphics();
    g.SetDrawingColor(fw::RGB(0, 0, 200));
    g.FillRectangle(0, 0, 40, 40);
  };
  EXPECT_EQ(fw::testing::PixelAt(*w, 20, 20), fw::RGB(0, 0, 200));
  EXPECT_EQ(fw::testing::PixelAt(*w, 100, 100), DoubleBufferCanvas::kFillColor);
  EXPECT_TRUE(intoBuffer);
  ASSERT_FALSE(c.mBackBuffer.IsNil());
  EXPECT_EQ(c.mBackBuffer.Width(), 400);
  EXPECT_EQ(c.mBackBuffer.Height(), 300);
  c.SetWidth(200);
  c.SetHeight(100);
  fw::testing::PixelAt(*w, 20, 20);
  EXPECT_EQ(c.mBackBuffer.Width(), 400);
  EXPECT_EQ(c.mBackBuffer.Height(), 300);
  c.SetHeight(301);
  c.Graphics();
  EXPECT_EQ(c.mBackBuffer.Width(), 200);  // outgrown: a new one of the control's size
  EXPECT_EQ(c.mBackBuffer.Height(), 301);
  w->Close();
}

TEST(DoubleBufferCanvasTest, GraphicsBeforeThePaintMakesABufferOfTheControlsSize) {
  test_world::World world;
  auto w = fw::NewWindow<CanvasWindow<DoubleBufferCanvas>>();
  w->canvas->Graphics();
  EXPECT_EQ(w->canvas->mBackBuffer.Width(), 400);
  EXPECT_EQ(w->canvas->mBackBuffer.Height(), 300);
  w->Close();
}

}  // namespace
