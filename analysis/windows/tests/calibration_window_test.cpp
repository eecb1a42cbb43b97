// The dark-calibration window: the test-run dialog form (464 × 180 at
// placement 2 on the display under test, the main application's name and
// short version in its title, the classic grey with black text), its fixed
// text, and no key that does anything.
#include "analysis_windows/wndCalibrationProgress.h"

#include <gtest/gtest.h>

#include "analysis/globals.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "prefs/Utils.h"
#include "test_world/world.h"

namespace {

class CalibrationWindow : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "two-displays.json", .plugins = true, .tracker = true};
  }
};

TEST_F(CalibrationWindow, FormPlacementAndText) {
  // Each display in turn as the display under test: one eighth of the free
  // size in from its top left.
  for (plugins::Lumtra g = globals::gGammaTracker.GetFirstGammaObject(); !g.IsNil();
       g = globals::gGammaTracker.GetNextGammaObject(g)) {
    globals::gGamma = g;
    const fw::Rect screen = fw::ScreenAt(fw::ScreenIndexForDisplay(g.GetMonitorHandle())).bounds;
    auto w = wndCalibrationProgress::Instance();
    w->Show();
    fw::testing::ProcessEvents();
    const fw::Rect expected{screen.left + (screen.width - 464) / 8, screen.top + (screen.height - 180) / 8, 464, 180};
    EXPECT_EQ(w->Bounds(), expected) << g.GetMonitorHandle();
    EXPECT_EQ(w->Kind(), fw::WindowKind::MovableModal);
    EXPECT_FALSE(w->HasCloseButton());
    EXPECT_FALSE(w->MenuBarVisible());
    EXPECT_EQ(w->Title(), globals::GetApplicationName() + " " + Utils::GetApplicationVersion());
    EXPECT_EQ(w->Title().rfind("Tavrel X2 ", 0), 0u);
    EXPECT_EQ(w->StaticText1.Text(), "Sensor calibration is in progress, please wait...");
    EXPECT_EQ(w->StaticText1.Left(), 117);
    EXPECT_EQ(w->AlertCanvas.Left(), 30);
    EXPECT_EQ(w->AlertCanvas.Width(), 64);
    // The classic grey background, with the text in black.
    EXPECT_EQ(fw::testing::PixelAt(*w, 10, 150), fw::RGB(0xE7, 0xE7, 0xE7));
    EXPECT_EQ(w->StaticText1.TextColor(), fw::RGB(0, 0, 0));
    wndCalibrationProgress::CloseIfOpen();
    EXPECT_TRUE(w->IsClosed());
  }
  wndCalibrationProgress::CloseIfOpen();  // nothing open: nothing happens
}

TEST_F(CalibrationWindow, KeysDoNothing) {
  auto w = wndCalibrationProgress::Instance();
  w->Show();
  fw::testing::ProcessEvents();
  for (const char* key : {"\r", "\x03", "\x1b"}) {
    fw::testing::PressKey(*w, key);
    fw::testing::ProcessEvents();
    EXPECT_TRUE(w->Visible());
    EXPECT_FALSE(w->IsClosed());
  }
}

}  // namespace
