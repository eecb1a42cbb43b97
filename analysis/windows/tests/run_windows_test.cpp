// The test-run dialogs' shared form on two screen sizes, their keys, the
// Next prompt and the uniformity review, and the sensor target window with
// the colorimeter's outline in its middle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "analysis/globals.h"
#include "analysis_windows/About.h"
#include "analysis_windows/wndCalibrationProgress.h"
#include "analysis_windows/wndNext.h"
#include "analysis_windows/wndTarget.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "test_world/world.h"

namespace {

// Display 2 stands to the right of the main one, so its left edge is 1920 and a placement that
// forgets the screen's corner shows up.
constexpr const char* kTwoSizes = R"({ "displays": [
  { "id": 1, "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 } },
  { "id": 2, "bounds": { "x": 1920, "y": 0, "width": 1024, "height": 768 } } ] })";

class RunWindows : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kTwoSizes, .plugins = true, .tracker = true};
  }
  static void ChooseDisplay(uint32_t id) {
    // The windows take their screen from gGamma, so a test calls this before it makes the window.
    for (plugins::Lumtra g = globals::gGammaTracker.GetFirstGammaObject(); !g.IsNil();
         g = globals::gGammaTracker.GetNextGammaObject(g))
      if (g.GetMonitorHandle() == id) globals::gGamma = g;
    ASSERT_EQ(globals::gGamma.GetMonitorHandle(), id);
  }
  static fw::Rect Screen(uint32_t id) { return fw::ScreenAt(fw::ScreenIndexForDisplay(id)).bounds; }
  // Makes a new window on every call, unlike the Instance functions, so placement is worked out
  // afresh for the display chosen last.
  template <class W>
  static std::shared_ptr<W> Shown() {
    auto w = fw::NewWindow<W>();
    w->Show();
    fw::testing::ProcessEvents();
    return w;
  }
};

TEST_F(RunWindows, PatternPlacementIsAnEighthOfTheFreeSize) {
  const struct {
    uint32_t display;
    int width, height;
    std::function<std::shared_ptr<fw::Window>()> make;
  } cases[] = {
      {1, 464, 180, [] { return Shown<wndNext>(); }},
      {2, 464, 180, [] { return Shown<wndNext>(); }},
      {1, 435, 150, [] { return Shown<wndNextUniformityResult>(); }},
      {2, 435, 150, [] { return Shown<wndNextUniformityResult>(); }},
  };
  for (const auto& c : cases) {
    ChooseDisplay(c.display);
    auto w = c.make();
    const fw::Rect s = Screen(c.display);
    // 1920 × 1080: (182, 112); 1024 × 768: (70, 73) from the screen's corner.
    const fw::Rect expected{s.left + static_cast<int>((s.width - c.width) / 8.0),
                            s.top + static_cast<int>((s.height - c.height) / 8.0), c.width, c.height};
    EXPECT_EQ(w->Bounds(), expected) << c.display << " " << c.width;
    EXPECT_EQ(w->Kind(), fw::WindowKind::MovableModal);
    EXPECT_FALSE(w->Resizable());
    // Two pixels in from the top right corner lies clear of the controls, so this reads the
    // dialog's own grey background.
    EXPECT_EQ(fw::testing::PixelAt(*w, w->Width() - 2, 2), fw::RGB(0xE7, 0xE7, 0xE7));
    w->Close();
  }
}

TEST_F(RunWindows, ButtonFramesAndTexts) {
  auto next = Shown<wndNext>();
  EXPECT_EQ(next->StaticText1.Text(), "Measurement completed. Click Next to continue.");
  EXPECT_EQ(next->Print.Caption(), "Next");
  EXPECT_EQ((fw::Rect{next->Print.Left(), next->Print.Top(), next->Print.Width(), next->Print.Height()}),
            (fw::Rect{321, 135, 115, 22}));
  auto review = Shown<wndNextUniformityResult>();
  // The review's button is the member Cancel, yet it reads Next and is the default one that Return
  // pushes.
  EXPECT_EQ(review->Cancel.Caption(), "Next");
  EXPECT_EQ((fw::Rect{review->Cancel.Left(), review->Cancel.Top(), review->Cancel.Width(), review->Cancel.Height()}),
            (fw::Rect{295, 105, 115, 22}));
  EXPECT_EQ(review->UniformityText.Left(), 115);
}

// Return and Enter push the default button (Next closes the window),
// Escape pushes nothing: no window has a cancel button; the dark-calibration
// window has no button at all.
TEST_F(RunWindows, ReturnEnterAndEscape) {
  const struct {
    const char* window;
    const char* key;
    bool closes;
  } cases[] = {
      {"next", "\r", true},         {"next", "\x03", true},         {"next", "\x1b", false},
      {"review", "\r", true},       {"review", "\x03", true},       {"review", "\x1b", false},
      {"calibration", "\r", false}, {"calibration", "\x1b", false},
  };
  for (const auto& c : cases) {
    // This pointer keeps the window alive after a key has closed it, so that IsClosed can still be
    // asked.
    std::shared_ptr<fw::Window> w;
    const std::string which = c.window;
    if (which == "next") w = Shown<wndNext>();
    if (which == "review") w = Shown<wndNextUniformityResult>();
    if (which == "calibration") w = Shown<wndCalibrationProgress>();
    fw::testing::PressKey(*w, c.key);
    fw::testing::ProcessEvents();
    // The keys are control characters, so the message prints their codes: 13 for Return, 3 for
    // Enter, 27 for Escape.
    EXPECT_EQ(w->IsClosed(), c.closes) << c.window << " " << int(c.key[0]);
    // A window that ignored its key is closed here so that it doesn't stay open into the next
    // case.
    if (!w->IsClosed()) w->Close();
  }
}

TEST_F(RunWindows, TheReviewNamesItsLevel) {
  // Even steps from 50 to 100 with the fraction cut: 66.67 gives 66 and 83.33 gives 83.
  const int64_t expected[4] = {50, 66, 83, 100};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(wndNextUniformityResult::LevelPercent(k), expected[k]) << k;
  // Reviewed from the brightest level down; the third names 66, not 67.
  const char* texts[] = {"100%", "83%", "66%", "50%"};
  // k runs down through the levels while n runs up through the texts: k = 3 meets "100%", k = 1
  // meets "66%".
  for (int k = 3, n = 0; k >= 0; --k, ++n)
    EXPECT_EQ(wndNextUniformityResult::ReviewText(wndNextUniformityResult::LevelPercent(k)),
              std::string("Review the results for the Screen Uniformity at Brightness Level ") + texts[n]);
}

TEST_F(RunWindows, TheTargetCoversTheDisplayWithTheOutlineInItsMiddle) {
  ChooseDisplay(2);
  auto t = wndTarget::Instance();
  t->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(t->Bounds(), Screen(2));
  EXPECT_TRUE(t->FullScreen());
  EXPECT_EQ(t->Kind(), fw::WindowKind::Borderless);
  // Black around, the outline's white cross hair in the middle.
  EXPECT_EQ(fw::testing::ScreenPixel(2, 5, 5), fw::RGB(0, 0, 0));
  // The outline's corner is ((1024 - 220) / 2, (768 - 260) / 2) = (402, 254), which puts the probe
  // at 512, 358. The offset 110 is half the width but less than half the height of 260, so the
  // cross hair sits above the outline's middle.
  const auto [x, y] = wndTarget::OutlinePlace(1024, 768, 220, 260);
  EXPECT_EQ(fw::testing::ScreenPixel(2, x + 110, y + 110 - 6), fw::RGB(255, 255, 255));
  // Hidden and shown again it keeps its place, even with another display
  // under test; closed, the next one is placed on that display.
  t->Hide();
  ChooseDisplay(1);
  t->Show();
  EXPECT_EQ(t->Bounds(), Screen(2));
  // The old window is closed although t still holds it, and the next Instance call makes a new one
  // instead of returning t.
  wndTarget::CloseIfOpen();
  EXPECT_EQ(wndTarget::Instance()->Bounds(), Screen(1));
}

TEST_F(RunWindows, OutlinePlaceCutsTowardZero) {
  // An odd remainder loses its half: (101 - 20) / 2 = 40.5 gives 40. An outline larger than the
  // screen gets a negative place, and -5 / 2 = -2.5 must give -2; rounding down would give -3.
  const struct {
    int W, H, w, h, x, y;
  } cases[] = {{1920, 1080, 220, 260, 850, 410}, {101, 101, 20, 20, 40, 40}, {100, 100, 105, 105, -2, -2}};
  for (const auto& c : cases) {
    const auto [x, y] = wndTarget::OutlinePlace(c.W, c.H, c.w, c.h);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace

namespace {

class AboutWindow : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
};

TEST_F(AboutWindow, TitleRule) {
  // The joined name is matched in any letter case and at every occurrence. Its replacement ends in
  // a space and the version brings another, hence two spaces before 6.5 when the match ends the
  // name. The first case has no match and just gains the version.
  const struct {
    const char* name;
    const char* title;
  } cases[] = {{"Tavrel X2", "Tavrel X2 6.5"},
               {"TavrelX", "Tavrel X2  6.5"},
               {"my tavrelx app", "my Tavrel X2  app 6.5"},
               {"TAVRELXTavrelX", "Tavrel X2 Tavrel X2  6.5"}};
  for (const auto& c : cases) EXPECT_EQ(About::TitleFor(c.name, "6.5"), c.title) << c.name;
}

TEST_F(AboutWindow, TheVersionLineOnlyWhileControlIsHeld) {
  for (bool held : {false, true}) {
    // The key state is set before the window is made, and the line's visibility is checked before
    // Show, so it has to be settled by then.
    world().Services().modifiers.meta = held;
    auto about = fw::NewWindow<About>();
    // Centred across, but with a quarter of the free height above: (1920 - 660) / 2 = 630 and
    // (1080 - 249) / 4 = 207 in whole numbers.
    EXPECT_EQ(about->Bounds(), (fw::Rect{(1920 - 660) / 2, (1080 - 249) / 4, 660, 249}));
    EXPECT_EQ(about->Title(), globals::GetApplicationNameForTitle() + " 6.5");
    EXPECT_TRUE(about->m_Copyright.Visible());
    EXPECT_TRUE(about->m_LSTAR.Visible());
    EXPECT_EQ(about->MBS_Version.Visible(), held);
    if (held) {
      const std::string line = about->MBS_Version.Text();
      // The library names are looked for without their version numbers, so updating a library
      // doesn't break the test.
      for (const char* part : {"Qt ", "lcms2 ", "libusb ", "libzip "})
        EXPECT_NE(line.find(part), std::string::npos) << line;
    }
    about->Show();
    // A click inside the window closes it; the events are processed before IsClosed is asked.
    fw::testing::Click(*about, 300, 40);
    fw::testing::ProcessEvents();
    EXPECT_TRUE(about->IsClosed());
  }
  // The loop ends with the key held, so it is let go here.
  world().Services().modifiers.meta = false;
}

}  // namespace
