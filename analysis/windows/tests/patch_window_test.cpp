// The patch window on the virtual displays: full screen on the display under
// test, also when that is not the main one; device colours reach the screen
// as round-half-up(component × 255); the checkerboard, the lit uniformity
// cell and the results grid where the layout puts them; and whether the
// patch last asked for is on screen.
#include "analysis_windows/wndPatch.h"

#include <gtest/gtest.h>

#include "analysis/globals.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "test_world/world.h"

namespace {

// The loop runs through the tracker's whole list without stopping at a match, so with two matches
// the later one would stay. An id that no object has leaves gGamma as it was, and the closing
// assertion reports it.
void ChooseDisplay(uint32_t id) {
  for (plugins::Lumtra g = globals::gGammaTracker.GetFirstGammaObject(); !g.IsNil();
       g = globals::gGammaTracker.GetNextGammaObject(g))
    if (g.GetMonitorHandle() == id) globals::gGamma = g;
  ASSERT_EQ(globals::gGamma.GetMonitorHandle(), id);
}

fw::Color At(uint32_t display, double x, double y) { return fw::testing::ScreenPixel(display, x, y); }

// The colour space is taken from the window, so the window must exist before a grey can be made
// for it.
DeviceColor Grey(const wndPatch& w, double v) { return DeviceColor{w.m_colorspace, v, v, v, 1}; }

class PatchWindow : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .plugins = true, .tracker = true};
  }
  // The colour-accuracy test leaves currentthread at 6, which changes what the patch window
  // paints; it goes back to 0 here so the next test starts from the plain patch.
  void TearDown() override {
    globals::currentthread = 0;
    WorldTest::TearDown();
  }
  // Instance hands back a window that is still open, so a test wanting a new one closes the old
  // first. Events are processed before returning, so that pixels can be read at once.
  std::shared_ptr<wndPatch> Shown() {
    auto w = wndPatch::Instance();
    w->Show();
    fw::testing::ProcessEvents();
    return w;
  }
};

TEST_F(PatchWindow, DeviceComponentsRoundHalfUp) {
  // 0.125 × 255 = 31.875 gives 32, and 0.5 × 255 = 127.5 is the exact half, which goes up to 128.
  // 2.0 / 255 has to come back as 2 despite the division, and components outside 0 to 1 are held
  // at 0 and 255.
  const struct {
    double component;
    int level;
  } cases[] = {{0, 0}, {0.125, 32}, {0.5, 128}, {1, 255}, {2.0 / 255, 2}, {-0.2, 0}, {1.4, 255}};
  for (const auto& c : cases) EXPECT_EQ(DeviceColor::Level(c.component), c.level) << c.component;
}

TEST_F(PatchWindow, CoversTheDisplayUnderTestOnEitherDisplay) {
  // The fixture starts with one display. The description is swapped before the new tracker is
  // made, since ChooseDisplay must find an object for display 2 as well.
  world().UseDescription("two-displays.json");
  world().NewTracker();
  for (uint32_t id : {1u, 2u}) {
    ChooseDisplay(id);
    auto w = Shown();
    EXPECT_EQ(w->Bounds(), fw::ScreenAt(fw::ScreenIndexForDisplay(id)).bounds) << id;
    EXPECT_TRUE(w->FullScreen());
    EXPECT_EQ(w->Kind(), fw::WindowKind::Borderless);
    EXPECT_FALSE(w->MenuBarVisible());
    // Black before any colour; then the plain patch on that display.
    EXPECT_EQ(At(id, 100, 100), fw::RGB(0, 0, 0));
    w->patchcolorNS = Grey(*w, 0.125);
    w->Redraw();
    EXPECT_EQ(At(id, 100, 100), fw::RGB(32, 32, 32)) << id;
    // The last pixel of the bottom right corner shows that the patch reaches the far edges. Pixel
    // positions count from the display's own corner, so the same numbers serve both displays.
    EXPECT_EQ(At(id, w->Width() - 1, w->Height() - 1), fw::RGB(32, 32, 32)) << id;
    // Without this close the next pass would get the same window back, still on the first display.
    w->Close();
  }
}

TEST_F(PatchWindow, CheckerboardTilesAndTheirContrast) {
  auto w = Shown();
  // The tile corners below rest on this size: 1920 / 3 = 640 and 1080 / 3 = 360.
  ASSERT_EQ(w->Width(), 1920);
  ASSERT_EQ(w->Height(), 1080);
  w->checkboard = true;
  // Green and blue stay the same, so red alone decides the contrast colour: 0.5 still gets white
  // tiles, 0.6 gets black ones.
  const struct {
    double red;
    fw::Color contrast;
  } cases[] = {{0.6, fw::RGB(0, 0, 0)}, {0.5, fw::RGB(255, 255, 255)}};
  for (const auto& c : cases) {
    w->patchcolorNS = DeviceColor{w->m_colorspace, c.red, 0.2, 0.4, 1};
    w->Redraw();
    // The expected colour is read from the window itself, so this test checks where the tiles lie
    // and not how components become levels.
    const fw::Color colour = w->patchcolorNS->Drive();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // An even sum takes the patch colour: the four corner tiles and the centre (1 + 1 = 2),
        // five in all against four in the contrast colour.
        const fw::Color expected = (row + col) % 2 == 0 ? colour : c.contrast;
        // Both corners of each 640 × 360 tile.
        EXPECT_EQ(At(1, col * 640, row * 360), expected) << c.red << " " << col << "," << row;
        EXPECT_EQ(At(1, col * 640 + 639, row * 360 + 359), expected) << c.red << " " << col << "," << row;
      }
  }
}

TEST_F(PatchWindow, TheLitCellOfTheUniformityGrid) {
  auto w = Shown();
  w->uniformity = true;
  // Cells count from 0 along the rows: 5 is row 5 / 3 = 1 and column 5 % 3 = 2, so x runs from
  // 1280 to 1919 and y from 360 to 719.
  w->patchnumber = 5;
  w->patchcolorNS = Grey(*w, 1);
  w->Redraw();
  const fw::Color white = fw::RGB(255, 255, 255), black = fw::RGB(0, 0, 0);
  // Two opposite corners and the middle of the lit cell, then the pixels just left of, above and
  // below it, then two other cells.
  const struct {
    int x, y;
    fw::Color c;
  } probes[] = {{1280, 360, white}, {1919, 719, white}, {1600, 540, white}, {1279, 540, black},
                {1600, 359, black}, {1600, 720, black}, {320, 180, black},  {960, 540, black}};
  for (const auto& p : probes) EXPECT_EQ(At(1, p.x, p.y), p.c) << p.x << "," << p.y;
  // Moving the light must also darken the cell lit before, hence the last probe at 1600, 540.
  w->patchnumber = 0;
  w->Redraw();
  EXPECT_EQ(At(1, 0, 0), white);
  EXPECT_EQ(At(1, 639, 359), white);
  EXPECT_EQ(At(1, 1600, 540), black);
}

TEST_F(PatchWindow, ResultsGridTexts) {
  auto w = Shown();
  w->showuniformityresult = true;
  // Index 4 is the centre cell. The luminance is shown without decimals (120.4 as 120), the
  // difference with one (3.26 as 3.3).
  w->measuredluminance[4] = 120.4;
  w->differencepercentage[4] = 3.26;
  w->IREpercentage = 50;
  const std::array<std::string, 3> lines = w->ResultTexts(4);
  EXPECT_EQ(lines[0], "Measured Value: 120");
  EXPECT_EQ(lines[1], "Difference Percentage: 3.3%");
  EXPECT_EQ(lines[2], "Brightness: 50%");
  w->Redraw();
  // White text somewhere on the middle row of the centre cell, black around it.
  int white = 0;
  // The scan takes the middle third of the cell's height, 480 to 599 of 360 to 719, and counts
  // white pixels instead of comparing glyphs, so it doesn't depend on the font.
  for (int x = 640; x < 1280; ++x)
    for (int y = 480; y < 600; y += 2)
      if (At(1, x, y) == fw::RGB(255, 255, 255)) ++white;
  EXPECT_GT(white, 20);
  EXPECT_EQ(At(1, 645, 365), fw::RGB(0, 0, 0));
}

TEST_F(PatchWindow, ColourAccuracyPaintsTheFrameworkColour) {
  auto w = Shown();
  // With 6 running, patchcolor wins over patchcolorNS. The two are set to different colours so
  // that the pixel tells which was painted.
  globals::currentthread = 6;
  w->patchcolor = fw::RGB(10, 200, 30);
  w->patchcolorNS = Grey(*w, 1);
  w->Redraw();
  EXPECT_EQ(At(1, 960, 540), fw::RGB(10, 200, 30));
}

TEST_F(PatchWindow, TellsWhenThePatchAskedForIsOnScreen) {
  auto w = Shown();
  EXPECT_TRUE(w->PatchOnScreen());
  // Assigning a different colour raises the asked count at once; the painted count catches up in
  // Redraw. PatchOnScreen is false between the two.
  const uint64_t asked = w->PatchesAsked();
  w->patchcolorNS = Grey(*w, 0.5);
  EXPECT_EQ(w->PatchesAsked(), asked + 1);
  EXPECT_FALSE(w->PatchOnScreen());
  w->Redraw();
  EXPECT_TRUE(w->PatchOnScreen());
  EXPECT_EQ(w->PatchesPainted(), w->PatchesAsked());
  // Asking again for what is shown asks for nothing new.
  w->patchcolorNS = Grey(*w, 0.5);
  // No Redraw comes before this check: an equal colour must leave the asked count alone, or a
  // caller would wait for a paint that nobody requested.
  EXPECT_TRUE(w->PatchOnScreen());
  // A hidden window shows nothing.
  w->Hide();
  EXPECT_FALSE(w->PatchOnScreen());
}

TEST_F(PatchWindow, OneInstanceUntilClosed) {
  auto a = wndPatch::Instance();
  EXPECT_EQ(wndPatch::Instance(), a);
  EXPECT_EQ(wndPatch::IfOpen(), a);
  a->Close();
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  // The variable still holds the closed window, so a new one cannot land on the same address and
  // pass for it.
  EXPECT_NE(wndPatch::Instance(), a);
}

}  // namespace
