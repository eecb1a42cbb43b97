// The measuring patch on the virtual display: the device values it paints
// and the colorimeter is told, also on a wide-gamut display and under a
// profile that cannot be read; where the pointer is hidden on a classic and
// on a newer window; the message and the picture; both paths of the
// double-buffered canvas it is.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine_env.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "infowindows/Patch.h"
#include "prefs/Utils.h"
#include "test_dialog.h"
#include "test_world/temp_path.h"

namespace {

using engine_test::EngineTest;
using engine_test::TestSampleDialog;

// A classic window: the patch 700 × 450 at (14, 14).
class ClassicWindow : public fw::Window {
 public:
  ClassicWindow() : patch(Add<Patch>("Patch1", 14, 14, 700, 450)) {
    SetKind(fw::WindowKind::PlainBox);
    SetBounds(fw::Rect{100, 100, 800, 600});
  }
  Patch& patch;
};

// A newer window whose sensor picture lies where the test says.
class SensorWindow : public fw::Window, public ImageSensorWindow {
 public:
  SensorWindow() : patch(Add<Patch>("Patch1", 0, 0, 800, 600)) {
    SetKind(fw::WindowKind::PlainBox);
    SetBounds(fw::Rect{100, 100, 800, 600});
  }
  void GetImageSensorRect(fw::Rect& rect) const override { rect = sensor; }
  Patch& patch;
  fw::Rect sensor;
};

// A patch on a system old enough for the canvas's back buffer.
class BufferedPatch : public Patch {
 protected:
  std::optional<int> SystemVersion() const override { return 0x0F00; }
};

class BufferedWindow : public fw::Window {
 public:
  BufferedWindow() : patch(Add<BufferedPatch>("Patch1", 14, 14, 700, 450)) {
    SetKind(fw::WindowKind::PlainBox);
    SetBounds(fw::Rect{100, 100, 800, 600});
  }
  BufferedPatch& patch;
};

bool Dark(fw::Color c) { return c.red < 80 && c.green < 80 && c.blue < 80; }
bool White(fw::Color c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

class PatchTest : public EngineTest {
 protected:
  void TearDown() override {
    fw::testing::CloseAllWindows();
    EngineTest::TearDown();
  }
  std::shared_ptr<TestSampleDialog> OpenSampleWindow() {
    auto dialog = fw::NewWindow<TestSampleDialog>();
    dialog->mSampler = &task_;
    dialog->FinishCreateSelf(0);
    dialog->Show();
    return dialog;
  }
  // The device colour under the colorimeter, in the middle of display 1.
  static fw::Color UnderSensor(int width = 1920, int height = 1080) {
    return fw::testing::ScreenPixel(1, width / 2, height / 2);
  }
  // Whether a pixel of the patch's message area (the text from x 20 with
  // its baseline at y 20) passes the test.
  template <class Test>
  static bool AnyInMessageArea(fw::Window& w, const Patch& p, Test test) {
    for (int y = 6; y <= 21; ++y)
      for (int x = 20; x <= 60; ++x)
        if (test(fw::testing::PixelAt(w, p.Left() + x, p.Top() + y))) return true;
    return false;
  }
  CodeListTask task_{CodeListTask::ParseCodes("0,29,33")};
};

TEST_F(PatchTest, AColourReachesTheScreenAndTheColorimeterAsItsDeviceValues) {
  auto dialog = OpenSampleWindow();
  dialog->SetColor(fw::RGB(0x80, 0x40, 0x20));
  EXPECT_EQ(dialog->events.back().rfind("TellColorimeter 128,64,32 ", 0), 0u) << dialog->events.back();
  EXPECT_EQ(UnderSensor(), fw::RGB(128, 64, 32));
  EXPECT_EQ(dialog->patch.Color(), fw::RGB(128, 64, 32));
}

TEST_F(PatchTest, OnAWideGamutDisplayThePixelsAreStillTheDeviceValues) {
  StartWorld(std::string("wide-gamut.json"));
  auto dialog = OpenSampleWindow();
  dialog->patch.UpdateNSColorSpace();
  EXPECT_TRUE(dialog->patch.m_colorspace);
  dialog->SetColor(fw::RGB(0x80, 0x40, 0x20));
  EXPECT_EQ(UnderSensor(2560, 1440), fw::RGB(128, 64, 32));
  EXPECT_EQ(fw::testing::PixelAt(*dialog, TestSampleDialog::kPatchLeft + 10, TestSampleDialog::kPatchTop + 10),
            fw::RGB(128, 64, 32));
}

TEST_F(PatchTest, AProfileThatCannotBeReadLeavesThePatchPainting) {
  ASSERT_EQ(RunList(engine_test::kGreyList), 1);
  ASSERT_EQ(Save("Broken"), 0);
  const std::string profile = AssignedProfile();
  ASSERT_FALSE(profile.empty());
  std::ofstream(profile, std::ios::binary | std::ios::trunc) << "acsp no profile at all";
  auto dialog = OpenSampleWindow();
  dialog->patch.UpdateNSColorSpace();
  dialog->SetColor(fw::RGB(10, 200, 30));
  // The headless calibration run keeps the screen sampler it installed, so
  // the patch is probed in the window itself.
  EXPECT_EQ(fw::testing::PixelAt(*dialog, 400, 300), fw::RGB(10, 200, 30));
}

TEST_F(PatchTest, ThePatchPaintsBeforeAnyColourSpaceIsKnown) {
  auto w = fw::NewWindow<ClassicWindow>();
  w->patch.m_colorspace = colorsync::ColorSpace();
  w->patch.SetColor(1, 2, 3);
  w->patch.Redraw();
  EXPECT_EQ(fw::testing::PixelAt(*w, 300, 200), fw::RGB(1, 2, 3));
}

// The patch draws through the double-buffered canvas: straight on this
// system, through the back buffer on an older one; either way it erases
// nothing once open, keeps its size and shows the device values.
TEST_F(PatchTest, ThePatchIsADoubleBufferedCanvasOnBothPaths) {
  auto direct = fw::NewWindow<ClassicWindow>();
  auto buffered = fw::NewWindow<BufferedWindow>();
  struct Case {
    fw::Window* window;
    Patch* patch;
    bool backBuffer;
  };
  for (const Case& c : {Case{direct.get(), &direct->patch, false}, Case{buffered.get(), &buffered->patch, true}}) {
    SCOPED_TRACE(c.backBuffer);
    DoubleBufferCanvas* canvas = c.patch;
    c.window->Show();
    fw::testing::ProcessEvents();
    EXPECT_EQ(canvas->mDoubleBuffer, c.backBuffer);
    EXPECT_FALSE(c.patch->EraseBackground());
    c.patch->SetColor(0x30, 0x90, 0xC0);
    c.patch->Redraw();
    EXPECT_EQ(fw::testing::PixelAt(*c.window, 14 + 350, 14 + 225), fw::RGB(0x30, 0x90, 0xC0));
    EXPECT_EQ(c.patch->Bounds(), (fw::Rect{14, 14, 700, 450}));
    EXPECT_EQ(canvas->mBackBuffer.IsNil(), !c.backBuffer);
  }
}

TEST_F(PatchTest, TheSensorAreaOfClassicAndNewerWindows) {
  auto classic = fw::NewWindow<ClassicWindow>();
  EXPECT_EQ(classic->patch.SensorArea(), (fw::Rect{245, 126, 238, 225}));
  struct Case {
    fw::Rect sensor, area;
  };
  const Case cases[] = {
      {{300, 200, 100, 80}, {285, 188, 130, 104}},
      {{300, 200, 30, 30}, {296, 196, 38, 38}},  // 4.5 truncated to 4
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  auto newer = fw::NewWindow<SensorWindow>();
  for (const Case& c : cases) {
    newer->sensor = c.sensor;
    EXPECT_EQ(newer->patch.SensorArea(), c.area) << c.sensor.left << "," << c.sensor.width;
  }
}

TEST_F(PatchTest, ThePointerIsHiddenOnlyOverTheSensorArea) {
  auto classic = fw::NewWindow<ClassicWindow>();
  classic->Show();
  struct Case {
    int x, y;
    bool hidden;
  };
  const Case cases[] = {{245, 126, true}, {483, 351, true}, {300, 200, true}, {244, 200, false},
                        {484, 200, false}, {300, 125, false}, {300, 352, false}};
  // The pointer's own moves decide.
  for (const Case& c : cases) {
    fw::testing::PlacePointer(*classic, c.x, c.y);
    EXPECT_EQ(Utils::mCursorHidden, c.hidden) << c.x << "," << c.y;
  }

  classic->Close();
  fw::testing::ProcessEvents();

  auto newer = fw::NewWindow<SensorWindow>();
  newer->sensor = fw::Rect{300, 200, 100, 80};
  newer->Show();
  const Case newerCases[] = {{285, 188, true}, {415, 292, true}, {284, 200, false}, {416, 200, false}};
  for (const Case& c : newerCases) {
    fw::testing::PlacePointer(*newer, c.x, c.y);
    EXPECT_EQ(Utils::mCursorHidden, c.hidden) << c.x << "," << c.y;
  }
}

TEST_F(PatchTest, ThePointerComesBackOnEveryWayOut) {
  auto w = fw::NewWindow<ClassicWindow>();
  w->Show();
  auto hideOverSensor = [&] {
    fw::testing::PlacePointer(*w, 300, 200);
    w->patch.ShowHideMouse();
    ASSERT_TRUE(Utils::mCursorHidden);
  };
  // Leaving the patch.
  hideOverSensor();
  fw::testing::PlacePointer(*w, 5, 5);
  w->patch.ShowHideMouse();
  EXPECT_FALSE(Utils::mCursorHidden);
  // The window hidden: the next evaluation (a repaint, a tick's reading)
  // shows it.
  hideOverSensor();
  w->Hide();
  w->patch.ShowHideMouse();
  EXPECT_FALSE(Utils::mCursorHidden);
  w->Close();
  fw::testing::ProcessEvents();

  // A measuring window closed while its run goes on.
  auto dialog = OpenSampleWindow();
  fw::testing::PlacePointer(*dialog, TestSampleDialog::kPatchLeft + TestSampleDialog::kPatchSize / 2,
                            TestSampleDialog::kPatchTop + TestSampleDialog::kPatchSize / 2);
  dialog->ShowHideMouse();
  ASSERT_TRUE(Utils::mCursorHidden);
  dialog->Close();
  fw::testing::ProcessEvents();
  EXPECT_FALSE(Utils::mCursorHidden);
}

TEST_F(PatchTest, ThePointerComesBackWhenTheSensorLookupFails) {
  class Failing : public SensorWindow {
   public:
    void GetImageSensorRect(fw::Rect&) const override { throw std::runtime_error("no sensor picture"); }
  };
  auto w = fw::NewWindow<Failing>();
  w->Show();
  Utils::CursorHide(true);
  ASSERT_TRUE(Utils::mCursorHidden);
  EXPECT_THROW(w->patch.ShowHideMouse(), std::runtime_error);
  EXPECT_FALSE(Utils::mCursorHidden);
}

TEST_F(PatchTest, TheMessageIsBlackOnlyOnWhite) {
  auto w = fw::NewWindow<ClassicWindow>();
  Patch& p = w->patch;
  p.SetMessage("STR 12");
  p.SetColor(255, 255, 255);
  p.Redraw();
  EXPECT_TRUE(AnyInMessageArea(*w, p, Dark));
  const test_world::TempPath grab("patch-message-white.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*w, grab));
  p.SetColor(255, 255, 254);
  p.Redraw();
  EXPECT_FALSE(AnyInMessageArea(*w, p, Dark));
  EXPECT_TRUE(AnyInMessageArea(*w, p, White));
  // No text above the baseline's line of ascent, nor left of x 20.
  EXPECT_EQ(fw::testing::PixelAt(*w, p.Left() + 10, p.Top() + 15), fw::RGB(255, 255, 254));
  // An empty message draws no text.
  p.SetMessage("");
  p.Redraw();
  EXPECT_FALSE(AnyInMessageArea(*w, p, White));
  // Any type but colour and picture draws nothing: the patch shows blank,
  // without the message.
  p.SetColor(0, 0, 0);
  p.SetMessage("STR 12");
  p.SetType(Patch::kTypeMessage);
  p.Redraw();
  EXPECT_FALSE(AnyInMessageArea(*w, p, Dark));
  EXPECT_EQ(fw::testing::PixelAt(*w, p.Left() + 300, p.Top() + 200), fw::RGB(255, 255, 255));
}

TEST_F(PatchTest, APictureIsDrawnUnscaledAtTheTopLeftOnGrey) {
  auto w = fw::NewWindow<ClassicWindow>();
  Patch& p = w->patch;
  fw::Picture small(100, 50);
  small.GetGraphics().SetDrawingColor(fw::RGB(200, 0, 0));
  small.GetGraphics().FillRectangle(0, 0, 100, 50);
  p.SetType(Patch::kTypePicture);
  p.SetImage(small);
  p.Redraw();
  EXPECT_EQ(fw::testing::PixelAt(*w, p.Left() + 1, p.Top() + 1), fw::RGB(200, 0, 0));
  EXPECT_EQ(fw::testing::PixelAt(*w, p.Left() + 99, p.Top() + 49), fw::RGB(200, 0, 0));
  EXPECT_EQ(fw::testing::PixelAt(*w, p.Left() + 101, p.Top() + 10), fw::RGB(192, 192, 192));
  EXPECT_EQ(fw::testing::PixelAt(*w, p.Left() + 10, p.Top() + 51), fw::RGB(192, 192, 192));
  const test_world::TempPath grab("patch-picture.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*w, grab));
  // Back to the colour: colour and message kept.
  p.SetColor(0, 0, 255);
  p.SetType(Patch::kTypeColor);
  p.Redraw();
  EXPECT_EQ(fw::testing::PixelAt(*w, p.Left() + 1, p.Top() + 1), fw::RGB(0, 0, 255));
}

}  // namespace
