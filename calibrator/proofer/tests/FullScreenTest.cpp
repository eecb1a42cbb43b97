// The full-screen before-and-after view on a virtual display of 1920 × 1080
// on the driven clock: the fit and frame of pictures of several shapes and
// the caches at the canvas's device pixels, the background, the view
// without an after picture, and a whole use: the first-use instructions,
// the held sentence fading, the space bar switching the page and naming its
// view, Escape ending it with the menu bar and the help pane back, and a
// second use without the instructions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/InteractiveHelp.h"
#include "fw/application.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "proofer/ProofFullScreenWindow.h"
#include "test_world/world.h"

namespace {

// A single display at the origin. The frames expected below are worked out from its 1920 × 1080,
// so another size would change them all.
constexpr const char* kScreen = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } } ] })";

// A picture of one grey, written row by row with three bytes per pixel. The tests use 200 for the
// after picture and 60 for the before picture, so the two can be told apart.
std::shared_ptr<image::LargePicture> Flat(int64_t w, int64_t h, uint8_t v) {
  auto p = std::make_shared<image::LargePicture>(w, h);
  const std::vector<uint8_t> row(static_cast<size_t>(w) * 3, v);
  for (int64_t y = 0; y < h; ++y) p->SetRowInFormat(y, image::kFormatRGB, row.data());
  return p;
}

// A before-and-after page of the test's own: its view switch is recorded.
class Page : public WizardProofer {
 public:
  bool after = true, dark = false;
  int switches = 0;
  plugins::Lumtra gamma;
  FrameLines lines{nullptr, nullptr, nullptr, nullptr};
  bool shiftTimer = false;
  std::optional<FrameLines> PageFrameLines() const override {
    // Until the fixture has added the lines their pointers are null, and the page then reports
    // that it has no frame.
    if (!lines.top) return std::nullopt;
    return lines;
  }
  void SetShiftTimerEnabled(bool on) override { shiftTimer = on; }
  bool AfterCalibration() const override { return after; }
  bool IsDarkMode() const override { return dark; }
  plugins::Lumtra PageGamma() const override { return gamma; }
  // Flips the view and counts the call without loading any table, so the tests can tell a switch
  // made by the window from one that did not happen.
  bool DoSwitchButton() override {
    after = !after;
    ++switches;
    return true;
  }
};

class FullScreen : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kScreen, .drivenClock = true, .plugins = true, .tracker = true, .prefs = true};
  }
  void SetUp() override {
    // The world comes first, because it supplies the current display that is read into page->gamma
    // below.
    WorldTest::SetUp();
    host = fw::NewWindow<fw::Window>();
    host->SetBounds({100, 100, 700, 560});
    auto made = std::make_unique<Page>();
    // The pointer is taken before the page is moved into the host, which owns it from then on. It
    // stays valid until TearDown lets the host go.
    page = made.get();
    fw::EmbedWithin(std::move(made), *host, "Page", 0, 0, 700, 560);
    canvas = &page->Add<ProofCanvas>("BeforeAfterCanvas", 20, 60, 640, 480);
    canvas->HookInto(*page);
    // Records 20, 60, 640, 480 as the box that pictures are fitted into. Later fits change the
    // canvas, and each new one has to start from this box, not from the last result.
    canvas->SaveShape();
    page->fCanvas = canvas;
    page->lines = {&page->Add<fw::Line>("LineT", 0, 0, 1, 1), &page->Add<fw::Line>("LineB", 0, 0, 1, 1),
                   &page->Add<fw::Line>("LineL", 0, 0, 1, 1), &page->Add<fw::Line>("LineR", 0, 0, 1, 1)};
    page->gamma = Globals::gGamma;
    ASSERT_FALSE(page->gamma.IsNil());
    page->fHost.beep = [this] { ++beeps; };
    host->Show();
    fw::testing::ProcessEvents();
    InteractiveHelp::Enable();
  }
  void TearDown() override {
    host->Close();
    host.reset();
    WorldTest::TearDown();
  }
  void Pictures(int64_t w, int64_t h) {
    page->fMatchedPictureMBS = Flat(w, h, 200);
    page->fPrintPreviewPictureMBS = Flat(w, h, 60);
  }
  // The page holds a plain pointer to the window, so each test that opens one this way sets it
  // back to null after closing.
  std::shared_ptr<ProofFullScreenWindow> Open() {
    auto window = fw::NewWindow<ProofFullScreenWindow>(*page, page->gamma, canvas);
    page->fFullScreenWindow = window.get();
    return window;
  }
  static proofcore::Frame Shape(const ProofCanvas& c) { return c.Shape(); }

  std::shared_ptr<fw::Window> host;
  Page* page = nullptr;
  ProofCanvas* canvas = nullptr;
  int beeps = 0;
};

TEST_F(FullScreen, FitFrameAndCaches) {
  // The smaller ratio decides: 3000 × 2000 gives min(0.64, 0.54), so 1620 × 1080 with 150 at the
  // left. An own picture is then drawn in by 4 on each side. For 1000 × 999 the width 1081.08 is
  // cut to 1081 and the margin 419.5 to 419.
  struct Case {
    int64_t w, h;
    bool custom;
    proofcore::Frame canvas;
  } cases[] = {
      {3000, 2000, false, {150, 0, 1620, 1080}},
      {3000, 2000, true, {154, 4, 1612, 1072}},
      {4000, 1000, false, {0, 300, 1920, 480}},
      {1000, 999, false, {419, 0, 1081, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.custom ? " own" : " sample"));
    page->fWhichImage = c.custom ? 1 : 0;
    if (c.custom) {
      page->fUserMatchedPictureMBS = Flat(c.w, c.h, 200);
      page->fUserPictureMBS = Flat(c.w, c.h, 60);
    } else {
      Pictures(c.w, c.h);
    }
    auto window = Open();
    EXPECT_TRUE(window->FullScreen());
    EXPECT_EQ(window->Width(), 1920);
    EXPECT_EQ(Shape(window->FullScreenCanvas()), c.canvas);
    // The fitted bounds stay as set, and a click on the view takes no focus.
    const ProofCanvas& view = window->FullScreenCanvas();
    EXPECT_FALSE(view.LockLeft() || view.LockTop() || view.LockRight() || view.LockBottom());
    EXPECT_FALSE(view.AllowFocus());
    ASSERT_TRUE(window->fCachedCalibratedPictureMBS);
    EXPECT_EQ(window->fCachedCalibratedPictureMBS->Width(), c.canvas.width);
    EXPECT_EQ(window->fCachedUncalibratedPictureMBS->Height(), c.canvas.height);
    // The frame belongs to the user's own picture; sample images fill the fitted box without one.
    EXPECT_EQ(window->LineT().Visible(), c.custom);
    if (c.custom) {
      // The lines are 4 thick and centred 2 outside the canvas: 154 - 2 = 152 at the left, 154 +
      // 1612 + 2 = 1768 at the right and 4 + 1072 + 2 = 1078 at the bottom. They fill the margin
      // made by drawing the canvas in.
      EXPECT_EQ(window->LineT().X1(), 152);
      EXPECT_EQ(window->LineT().Y1(), 2);
      EXPECT_EQ(window->LineT().X2(), 1768);
      EXPECT_EQ(window->LineB().Y1(), 1078);
      EXPECT_EQ(window->LineR().X1(), 1768);
      EXPECT_EQ(window->LineL().Thickness(), 4);
      EXPECT_EQ(window->LineL().LineColor(), fw::RGB(127, 127, 127));
    }
    // The same object, not an equal one: in full screen the page draws from the window's cache
    // instead of scaling the picture again.
    EXPECT_EQ(page->PictureToDrawFullscreenCachedMBS(true), window->fCachedCalibratedPictureMBS);
    EXPECT_EQ(window->BackgroundColor().Light(), fw::RGB(231, 231, 231));
    window->Close();
    page->fFullScreenWindow = nullptr;
  }
  page->dark = true;
  auto dark = Open();
  EXPECT_EQ(dark->BackgroundColor().Light(), fw::RGB(0, 0, 0));
  dark->Close();
  page->fFullScreenWindow = nullptr;
}

TEST_F(FullScreen, AtScaleTwoTheCachesHaveDevicePixelsAndSequencesTwelveSteps) {
  world().UseDescription(R"({ "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
      "scale": 2.0, "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } } ] })");
  // The display is fetched again after the new description, so the page does not go on with the
  // handle from before.
  page->gamma = Globals::gGamma;
  ASSERT_FALSE(page->gamma.IsNil());
  page->fWhichImage = 1;
  page->fUserMatchedPictureMBS = Flat(3000, 2000, 200);
  page->fUserPictureMBS = Flat(3000, 2000, 60);
  auto window = Open();
  ASSERT_EQ(window->ScaleFactor(), 2);
  EXPECT_EQ(Shape(window->FullScreenCanvas()), (proofcore::Frame{154, 4, 1612, 1072}));
  ASSERT_TRUE(window->fCachedCalibratedPictureMBS);
  // The canvas keeps its size in points while the cache doubles: 2 * 1612 = 3224 by 2 * 1072 =
  // 2144. A cache in points would be stretched when drawn.
  EXPECT_EQ(window->fCachedCalibratedPictureMBS->Width(), 3224);
  EXPECT_EQ(window->fCachedCalibratedPictureMBS->Height(), 2144);
  window->DoPresent();
  window->ShowCalibratedOverlay(true);
  EXPECT_EQ(window->fOverlayTimer->fSequence.fNumSlices, 12);
  EXPECT_EQ(window->fOverlayTimer->Period(), 25) << "0.3 s in 12 steps";
  window->DoFinish();
  window->Close();
  page->fFullScreenWindow = nullptr;
}

TEST_F(FullScreen, WithoutAnAfterPictureTheBeforePictureIsFitted) {
  // The after picture stays null, so the fit has to take its proportions from the before picture,
  // and one cache is made instead of two.
  page->fPrintPreviewPictureMBS = Flat(4000, 1000, 60);
  auto window = Open();
  EXPECT_EQ(Shape(window->FullScreenCanvas()), (proofcore::Frame{0, 300, 1920, 480}));
  EXPECT_FALSE(window->fCachedCalibratedPictureMBS);
  ASSERT_TRUE(window->fCachedUncalibratedPictureMBS);
  window->Close();
  page->fFullScreenWindow = nullptr;
  // Neither picture: the whole window, no cache, nothing breaks.
  page->fPrintPreviewPictureMBS.reset();
  auto empty = Open();
  EXPECT_EQ(Shape(empty->FullScreenCanvas()), (proofcore::Frame{0, 0, 1920, 1080}));
  EXPECT_FALSE(empty->fCachedUncalibratedPictureMBS);
  EXPECT_EQ(fw::testing::PixelAt(*empty, 960, 540), fw::RGB(127, 127, 127));
  empty->Close();
  page->fFullScreenWindow = nullptr;
}

TEST_F(FullScreen, AWholeUseFromTheInstructionsToEscape) {
  Pictures(3000, 2000);
  std::vector<std::string> alerts;
  // Returning true stands for the ticked box. It is stored under kInstructionsKey, and that stored
  // value keeps the alert from coming up in the second use.
  page->fHost.screenCenteredAlert = [&](const std::string& text, const plugins::Lumtra& display) {
    alerts.push_back(text);
    EXPECT_EQ(display, page->gamma);
    return true;  // the box ticked
  };
  std::vector<std::string> seen;
  // Queued before DoFullScreen(), which does not return until the window has ended. Everything
  // checked while the view is up therefore has to happen inside this step.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& view = dynamic_cast<ProofFullScreenWindow&>(w);
    EXPECT_FALSE(fw::Application::Current()->MenuBarVisible());
    EXPECT_FALSE(InteractiveHelp::IsEnabled());
    fw::Thread::Sleep(160);  // the first show
    fw::testing::ProcessEvents();
    seen.push_back(page->fFullScreenOverlayText);
    EXPECT_TRUE(view.fIsUpdatingOverlay);
    fw::Thread::Sleep(3000);  // held, then faded out
    fw::testing::ProcessEvents();
    EXPECT_FALSE(view.fIsUpdatingOverlay);
    // Space switches the page and puts up the short name of the new view, in place of the full
    // sentence shown at the start.
    fw::testing::PressKey(view, " ");
    seen.push_back(page->fFullScreenOverlayText);
    fw::Thread::Sleep(100);  // mid-fade
    fw::testing::ProcessEvents();
    // Escape is pressed while the overlay is still running, so that ending the window in the
    // middle of a fade is covered too.
    EXPECT_TRUE(view.fIsUpdatingOverlay);
    fw::testing::PressKey(view, "\x1b");
  });
  page->DoFullScreen();
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(Globals::gNewPrefs->GetValue(proofcore::WindowRefreshTimer::kInstructionsKey), "True");
  EXPECT_EQ(seen, (std::vector<std::string>{"You are looking at the Calibrated view", "Uncalibrated"}));
  EXPECT_EQ(page->switches, 1);
  // The view chosen in full screen stays when it ends: one switch was made, and leaving does not
  // undo it.
  EXPECT_FALSE(page->after);
  EXPECT_TRUE(fw::Application::Current()->MenuBarVisible());
  EXPECT_TRUE(InteractiveHelp::IsEnabled());
  // DoFullScreen() clears the pointer itself, unlike the tests that open the window by hand.
  EXPECT_EQ(page->fFullScreenWindow, nullptr);

  // The second use: no instructions; a click ends it.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    fw::Thread::Sleep(1000);
    fw::testing::ProcessEvents();
    fw::testing::MousePress(w, 5, 5);
  });
  page->DoFullScreen();
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(fw::Application::Current()->MenuBarVisible());
}

class ViewTools : public FullScreen {};

TEST_F(ViewTools, FitAndFrameOfThePanesCanvas) {
  // For 3000 × 2000 the scale is 3000 / 640 = 4.6875. The height 426.67 is cut to 426, the top is
  // 60 + (480 - 426) / 2 = 87, and the visible source height is 426 * 4.6875, cut to 1996. For
  // 1000 × 999 the height decides, with 999 / 480.
  struct Case {
    int64_t w, h;
    bool custom;
    proofcore::Frame canvas;
    int64_t sw, sh;
    double scale;
  } cases[] = {
      {3000, 2000, false, {20, 87, 640, 426}, 3000, 1996, 4.6875},
      {3000, 2000, true, {24, 91, 632, 418}, 3000, 1996, 4.6875},  // framed after the scale was taken
      {2000, 3000, false, {180, 60, 320, 480}, 2000, 3000, 6.25},
      {1000, 999, false, {100, 60, 480, 480}, 999, 999, 999.0 / 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.custom ? " own" : " sample"));
    page->fWhichImage = c.custom ? 1 : 0;
    // Called again and again on one canvas, so a fit that built on the previous shape would show
    // as a wrong frame from the second case on.
    page->DoSetupInitialScaling(c.w, c.h);
    EXPECT_EQ(canvas->Shape(), c.canvas);
    EXPECT_EQ(page->fSW, c.sw);
    EXPECT_EQ(page->fSH, c.sh);
    EXPECT_DOUBLE_EQ(page->fSImageToCanvasBestFitScale, c.scale);
    EXPECT_EQ(page->fSavedSH, c.sh);
    // The limit is the full width of the picture, even where rounding leaves a narrower visible
    // part: 1000 against 999 in the last case.
    EXPECT_EQ(page->fSMaxX, c.w);
    EXPECT_EQ(page->lines.top->Visible(), c.custom) << "no frames pile up";
    EXPECT_TRUE(canvas->Visible());
    if (c.custom) {
      // Again 2 outside the canvas: 24 - 2 = 22 and 91 - 2 = 89, with 24 + 632 + 2 = 658 at the
      // right and 91 + 418 + 2 = 511 at the bottom.
      EXPECT_EQ(page->lines.top->X1(), 22);
      EXPECT_EQ(page->lines.top->Y1(), 89);
      EXPECT_EQ(page->lines.top->X2(), 658);
      EXPECT_EQ(page->lines.bottom->Y1(), 511);
      EXPECT_EQ(page->lines.left->Y2(), 511);
      EXPECT_EQ(page->lines.right->X1(), 658);
    }
  }
}

TEST_F(ViewTools, ToolButtonsAndTheMagnifierCursor) {
  fw::PushButton& hand = page->Add<fw::PushButton>("HandButton", 0, 0, 10, 10);
  fw::PushButton& magnifier = page->Add<fw::PushButton>("MagnifierButton", 0, 0, 10, 10);
  fw::PushButton& other = page->Add<fw::PushButton>("OtherButton", 0, 0, 10, 10);
  page->UpdateToolCluster(hand);
  EXPECT_TRUE(page->isHandTool());
  EXPECT_FALSE(page->IsMagnifierTool());
  EXPECT_EQ(page->Cursor(), fw::MouseCursor::OpenHand);
  EXPECT_FALSE(page->shiftTimer);
  // A button that is neither of the two tools leaves the current tool and the timer as they are.
  page->UpdateToolCluster(other);
  EXPECT_TRUE(page->isHandTool());
  EXPECT_FALSE(page->shiftTimer);
  // Leaves the magnifier set to minus while the hand is in use, so the checks below show that
  // choosing the magnifier starts it at plus again.
  page->SetMagnifyCursor(false);
  page->UpdateToolCluster(magnifier);
  EXPECT_TRUE(page->IsMagnifierTool());
  EXPECT_FALSE(page->isHandTool());
  EXPECT_EQ(page->Cursor(), fw::MouseCursor::MagnifierPlus);
  EXPECT_EQ(page->fMagnifyMode, 0);
  // The timer runs for the magnifier and stays off for the hand.
  EXPECT_TRUE(page->shiftTimer);
  page->SetMagnifyCursor(false);
  EXPECT_EQ(page->Cursor(), fw::MouseCursor::MagnifierMinus);
  EXPECT_TRUE(page->IsMagnifySmall());
}

}  // namespace
