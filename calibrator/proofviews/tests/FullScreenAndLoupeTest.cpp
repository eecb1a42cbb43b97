// The full-screen proof driven by a soft-proof window of the test's own:
// the screen it covers, the fit of the picture, the two renderings built
// once at device pixels and switched by the space bar, Tab, the keys and
// the click that end it, the renderings made from the profiles taken when
// the canvas was hooked, the menu bar, a rebuild after a change of scale,
// a failed build telling once, and the black view without a picture. The
// loupe driven directly on a small rendered picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colorsync/color_space.h"
#include "fw/application.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "proofcore/ColourTransforms.h"
#include "proofviews/FullScreenProof.h"
#include "proofviews/MagnifierCanvas.h"
#include "proofviews/SoftProofCanvas.h"
#include "test_world/world.h"
#include "texts/DunmorStrings.h"

namespace {

// Two displays side by side: the main one covers x from 0 to 1919, and the second starts at x =
// 1920 and is 800 high instead of 1080. The scale goes to the second alone, so a test can change
// the scale under a window there by handing the world a new description.
std::string Displays(double scale = 1.0) {
  return R"({ "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
      "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1920, "y": 0, "width": 1280, "height": 800 }, "scale": )" +
         std::to_string(scale) + R"(,
      "edid": { "vendor": "TVR", "product": 2, "serial": 2, "name": "Sim 2" } } ] })";
}

// A picture whose pixels tell where they are.
std::shared_ptr<image::LargePicture> Gradient(int64_t w, int64_t h) {
  auto p = std::make_shared<image::LargePicture>(w, h);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      // Multiplying in 64 bits before dividing keeps the ramp fine: with w = 800, x = 400 gives
      // 255 × 400 / 800 = 127. As x stays below w, red never reaches 255, and neither does green.
      row[x * 3] = static_cast<uint8_t>(255 * x / w);
      row[x * 3 + 1] = static_cast<uint8_t>(255 * y / h);
      row[x * 3 + 2] = 60;
    }
    p->SetRowInFormat(y, 1, row.data());
  }
  return p;
}

// The soft-proof window's side: the display rendering leaves the pixels,
// the device renderings invert them, so the two views differ visibly.
class ProofOwner : public FullScreenProofOwner {
 public:
  SoftProofView view;
  std::shared_ptr<image::LargePicture> picture;
  bool preview = false, paper = false, device = true;
  std::string displayName = "Sim display";
  std::string embedded = "embedded profile";
  proofcore::ProfileRef display = proofcore::Profile::BuiltInSRGB();
  int left = 100, top = 100;
  std::vector<std::string> renderings, alerts;
  // The embedded and display profiles each rendering was made from.
  std::vector<std::pair<std::string, proofcore::ProfileRef>> renderedFrom;

  const SoftProofView& FullScreenView() const override { return view; }
  std::shared_ptr<image::LargePicture> FullScreenPicture() const override { return picture; }
  bool FullScreenPreviewChecked() const override { return preview; }
  bool FullScreenSimulatePaperChecked() const override { return paper; }
  bool FullScreenHasDeviceProfile() const override { return device; }
  std::string FullScreenDisplayProfileName() const override { return displayName; }
  std::vector<uint8_t> FullScreenDisplayProfileData() const override { return {1, 2, 3}; }
  std::string FullScreenEmbeddedProfile() const override { return embedded; }
  proofcore::ProfileRef FullScreenDisplayProfile() const override { return display; }
  proofcore::ProfileRef FullScreenDisplayProfileColorSpace() const override { return display; }
  // Both records are made before the early return, so the display rendering is noted too and the
  // order of the calls is kept. Proofing and device invert the pixels alike; a test that must tell
  // those two apart has to read the names in renderings. The result replaces the caller's picture
  // at the same width and height.
  void FullScreenRender(fw::Picture& p, Rendering r, const std::string& embeddedProfile,
                        const proofcore::ProfileRef& displayProfile) override {
    renderedFrom.emplace_back(embeddedProfile, displayProfile);
    renderings.push_back(r == Rendering::kDisplay ? "display" : r == Rendering::kProofing ? "proofing" : "device");
    if (r == Rendering::kDisplay) return;
    std::vector<uint8_t> rgb = p.RGB8Pixels();
    for (uint8_t& b : rgb) b = static_cast<uint8_t>(255 - b);
    p = fw::Picture::FromRGB8Pixels(p.Width(), p.Height(), rgb);
  }
  int FullScreenOwnerLeft() const override { return left; }
  int FullScreenOwnerTop() const override { return top; }
  void FullScreenAlert(const std::string& m) override { alerts.push_back(m); }
  // The crop is set to the whole picture, so a test that wants another crop changes view after
  // this call and before it opens the window.
  void Show(int64_t w, int64_t h) {
    picture = Gradient(w, h);
    view.fSX = view.fSY = 0;
    view.fSW = w;
    view.fSH = h;
  }
};

class FullScreenSoftProof : public test_world::WorldTest {
 protected:
  // The scale test needs a second display, and the menu-bar test dereferences the current
  // application, so the world is asked for both.
  test_world::Options WorldOptions() const override {
    return {.description = Displays(), .drivenClock = true, .runningApp = true};
  }
  // The window was built on this fixture's owner, so it is closed and released before the test
  // world is taken down and before the members go. The check is for tests that never opened a
  // window or released it themselves.
  void TearDown() override {
    if (window) window->Close();
    window.reset();
    WorldTest::TearDown();
  }
  // One window at a time: the earlier one is closed first, and replacing the shared pointer drops
  // the fixture's hold on it. A returned reference must therefore not be used after the next Open
  // or a reset. After a key or a click has ended the view the fixture still holds the window,
  // which is why a test can go on to ask whether it is visible.
  ProofFullScreenWindowV2& Open() {
    if (window) window->Close();
    window = fw::NewWindow<ProofFullScreenWindowV2>(owner, nullptr);
    window->Show();
    fw::testing::ProcessEvents();
    return *window;
  }
  static fw::Rect Frame(const fw::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
  ProofOwner owner;
  std::shared_ptr<ProofFullScreenWindowV2> window;
};

TEST_F(FullScreenSoftProof, ThePictureFitsTheScreenAtItsOwnRatio) {
  struct Case {
    int64_t w, h;
    fw::Rect canvas;
  };
  // The smaller of the two scales wins, and the canvas then sits 2 above the centred place. 3000 x
  // 2000 is bound by the height: 1080 / 2000 = 0.54, 1620 wide, left (1920 - 1620) / 2 = 150. 4000
  // x 2000 is bound by the width: 1920 / 4000 = 0.48, 960 high, top (1080 - 960) / 2 - 2 = 58.
  for (const Case& c : {Case{3000, 2000, {150, -2, 1620, 1080}}, Case{4000, 2000, {0, 58, 1920, 960}},
                        Case{1920, 1080, {0, -2, 1920, 1080}}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    owner.Show(c.w, c.h);
    ProofFullScreenWindowV2& w = Open();
    EXPECT_EQ(w.Bounds(), (fw::Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(w.FullScreen());
    EXPECT_EQ(Frame(w.FullScreenCanvas()), c.canvas);
    // The label hangs on the lower right corner, 14 from the right edge and 4 from the bottom, so
    // its place depends on the screen and not on the fitted picture.
    EXPECT_EQ(Frame(w.LowerRightLabel()), (fw::Rect{1920 - 14 - 489, 1080 - 4 - 44, 489, 44}));
    EXPECT_FALSE(w.LineT().Visible());
    EXPECT_EQ(w.LineT().Thickness(), 4);
  }
}

TEST_F(FullScreenSoftProof, TheScreenHoldingTheOwnersCornerInclusiveElseTheFirst) {
  struct Case {
    int left, top, screen;
  };
  // Edges belong to the screen and the first match wins: (1920, 0) lies on the right edge of
  // screen 0 and on the left edge of screen 1, and gets 0. (1921, 800) is past screen 0 and on the
  // bottom edge of screen 1, so it gets 1. The last two points lie on no screen and fall back to
  // 0.
  for (const Case& c : {Case{100, 100, 0}, Case{2000, 100, 1}, Case{1920, 0, 0}, Case{1921, 800, 1},
                        Case{5000, 5000, 0}, Case{-50, 10, 0}}) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    EXPECT_EQ(ProofFullScreenWindowV2::ScreenForPoint(c.left, c.top), c.screen);
  }
  owner.Show(640, 400);
  owner.left = 2000;
  ProofFullScreenWindowV2& w = Open();
  EXPECT_EQ(w.fScreenIndex, 1);
  EXPECT_EQ(w.Bounds(), (fw::Rect{1920, 0, 1280, 800}));
  // The display has no profile of its own: the window's space is sRGB, and
  // the display profile of another name is given to it.
  EXPECT_EQ(w.fAssignedColorSpace, (std::vector<uint8_t>{1, 2, 3}));
  // Only the names are compared here: the owner still offers the bytes 1, 2, 3, yet nothing is
  // assigned once its display name equals that of the window's own space. The call to Open
  // replaces the window that w refers to, so w is finished with from here on.
  owner.displayName = colorsync::ColorSpace::SRGB().Name();
  EXPECT_TRUE(Open().fAssignedColorSpace.empty()) << "the same name: the space stays";
}

TEST_F(FullScreenSoftProof, SpaceSwitchesTheRenderingsTabTheLabelAndOtherKeysEndIt) {
  owner.Show(800, 450);
  owner.preview = true;
  ProofFullScreenWindowV2& w = Open();
  SimpleFullscreenCanvasV2& canvas = w.FullScreenCanvas();
  EXPECT_EQ(canvas.fOperation, 2) << "the preview box was checked";
  EXPECT_EQ(w.LowerRightLabel().Text(), "SoftProof\r<space bar> to view Original");
  // Taken while the soft proof is showing, as the reference for the comparisons below. Reading a
  // pixel needs a painted canvas, so the renderings exist from here on. The 16:9 picture fills the
  // whole screen, which puts this point well inside it.
  const fw::Color proof = fw::testing::PixelAt(w, 960, 540);
  EXPECT_EQ(canvas.fCacheBuilds, 1);
  // One build makes both renderings, the display one first, although only the soft proof is on
  // view. That is what lets the space bar switch later without asking the owner again.
  EXPECT_EQ(owner.renderings, (std::vector<std::string>{"display", "device"})) << "paper simulation off";

  fw::testing::PressKey(w, " ");
  EXPECT_EQ(canvas.fOperation, 1);
  EXPECT_EQ(w.LowerRightLabel().Text(), "Original\r<space bar> to view SoftProof");
  const fw::Color original = fw::testing::PixelAt(w, 960, 540);
  // The owner's device rendering is the inverse of its display rendering, so the two views must
  // add up to 255 in each channel. A switch that changed the label but not the picture would fail
  // here.
  EXPECT_EQ(original.red, 255 - proof.red) << "the other rendering, not rebuilt";
  EXPECT_EQ(original.green, 255 - proof.green);
  EXPECT_EQ(canvas.fCacheBuilds, 1);
  fw::testing::PressKey(w, " ");
  EXPECT_EQ(fw::testing::PixelAt(w, 960, 540), proof);

  fw::testing::PressKey(w, "\t");
  EXPECT_FALSE(w.LowerRightLabel().Visible());
  fw::testing::PressKey(w, "\t");
  EXPECT_TRUE(w.LowerRightLabel().Visible()) << "Tab twice leaves the label";
  // Tab is handled apart from the other keys: it turns the label off and on and must not end the
  // view as the keys below do.
  EXPECT_TRUE(w.Visible());

  // Each key ends the view, so each needs a window of its own. The letter q stands for an ordinary
  // key with no meaning of its own here.
  for (const char* key : {"\x1b", "\r", "q"}) {
    SCOPED_TRACE(key);
    ProofFullScreenWindowV2& again = Open();
    fw::testing::PressKey(again, key);
    EXPECT_FALSE(again.Visible());
  }
  ProofFullScreenWindowV2& clicked = Open();
  fw::testing::Click(clicked, 960, 540);
  EXPECT_FALSE(clicked.Visible()) << "a click ends the view";
}

// The paper box counts only when there is a device profile: without one the second rendering is a
// plain display rendering whatever the box says. With one, the box chooses between proofing and
// device.
TEST_F(FullScreenSoftProof, TheSoftProofRenderingFollowsThePaperSimulation) {
  struct Case {
    bool paper, device;
    std::vector<std::string> renderings;
  };
  for (const Case& c : {Case{false, true, {"display", "device"}}, Case{true, false, {"display", "display"}},
                        Case{true, true, {"display", "proofing"}}, Case{false, false, {"display", "display"}}}) {
    SCOPED_TRACE(std::to_string(c.paper) + std::to_string(c.device));
    owner.Show(200, 100);
    owner.paper = c.paper;
    owner.device = c.device;
    // Cleared before Open, as a paint during the opening may already build the renderings and
    // record them.
    owner.renderings.clear();
    // The renderings are made by painting, so a pixel is read just to be sure that a paint has
    // taken place.
    fw::testing::PixelAt(Open(), 10, 10);
    EXPECT_EQ(owner.renderings, c.renderings);
  }
}

TEST_F(FullScreenSoftProof, TheRenderingsAreMadeFromTheProfilesTakenWhenTheCanvasWasHooked) {
  owner.Show(300, 200);
  const std::string embedded = owner.embedded;
  const proofcore::ProfileRef display = owner.display;
  // Open is not used here because it also shows the window, and the owner's profiles have to
  // change between the hooking and the first paint.
  window = fw::NewWindow<ProofFullScreenWindowV2>(owner, nullptr);  // hooks the canvas while opening
  owner.embedded = "a later image's profile";
  owner.display = proofcore::Profile::BuiltInSRGB();
  window->Show();
  fw::testing::PixelAt(*window, 960, 540);  // the first paint of the canvas
  const SimpleFullscreenCanvasV2& canvas = window->FullScreenCanvas();
  EXPECT_EQ(canvas.fEmbeddedProfile, embedded);
  EXPECT_EQ(canvas.fDisplayProfile, display);
  EXPECT_EQ(canvas.fDisplayProfileColorSpace, display);
  using From = std::pair<std::string, proofcore::ProfileRef>;
  // Two entries, one for each rendering of the single build, and both carry the earlier embedded
  // profile. Had the canvas asked the owner again at paint time, the later image's profile would
  // stand here.
  EXPECT_EQ(owner.renderedFrom, (std::vector<From>{{embedded, display}, {embedded, display}}));
}

TEST_F(FullScreenSoftProof, TheMenuBarIsHiddenWhileShownAndShownAfterwards) {
  fw::Application& app = *fw::Application::Current();
  // Starting with the bar hidden shows that closing does not put back the earlier state: the bar
  // is made visible in both rounds.
  for (bool before : {true, false}) {
    SCOPED_TRACE(before);
    app.SetMenuBarVisible(before);
    owner.Show(200, 100);
    ProofFullScreenWindowV2& w = Open();
    EXPECT_FALSE(app.MenuBarVisible());
    w.Close();
    window.reset();
    EXPECT_TRUE(app.MenuBarVisible()) << "on every way out";
  }
}

TEST_F(FullScreenSoftProof, AScaleChangeBuildsTheRenderingsAgainAtTheNewPixelSize) {
  // The picture has the size of the second display, 1280 x 800, so the canvas fills it and the
  // cached sizes can be read straight off: 1280 at scale 1 and 1280 × 2 = 2560 at scale 2.
  owner.Show(1280, 800);
  owner.left = 2000;
  ProofFullScreenWindowV2& w = Open();
  fw::testing::PixelAt(w, 10, 10);
  SimpleFullscreenCanvasV2& canvas = w.FullScreenCanvas();
  EXPECT_EQ(canvas.fCacheBuilds, 1);
  EXPECT_EQ(canvas.fCachedWidth, 1280);
  world().UseDescription(Displays(2.0));
  fw::testing::ProcessEvents();
  // Checked first and fatally: if the window had not picked up the new scale, the sizes below
  // would say nothing about the rebuild.
  ASSERT_DOUBLE_EQ(w.ScaleFactor(), 2.0);
  fw::testing::PixelAt(w, 10, 10);
  EXPECT_EQ(canvas.fCacheBuilds, 2);
  EXPECT_EQ(canvas.fCachedWidth, 2560) << "device pixels";
  EXPECT_EQ(canvas.fCachedHeight, 1600);
  EXPECT_EQ(canvas.fCachedCalibratedPicture.Width(), 2560);
  // A further paint at an unchanged size must reuse the cache. Without this check a canvas that
  // rebuilt on every paint could go unnoticed.
  fw::testing::PixelAt(w, 10, 10);
  EXPECT_EQ(canvas.fCacheBuilds, 2) << "built once per size";
}

TEST_F(FullScreenSoftProof, NoPictureGivesABlackViewAndABadCropTellsOnce) {
  owner.picture.reset();
  owner.displayName.clear();
  ProofFullScreenWindowV2& w = Open();
  // With no picture there is no ratio to keep, so the canvas takes the full screen size, still
  // moved up by 2.
  EXPECT_EQ(Frame(w.FullScreenCanvas()), (fw::Rect{0, -2, 1920, 1080}));
  EXPECT_EQ(fw::testing::PixelAt(w, 960, 540), fw::RGB(0, 0, 0));
  EXPECT_TRUE(w.fAssignedColorSpace.empty()) << "no display profile: no match";
  EXPECT_TRUE(owner.renderings.empty());

  owner.Show(400, 300);
  // The crop asks for 500 columns of a picture 400 wide, so cutting it out fails and no rendering
  // can be made.
  owner.view.fSW = 500;  // wider than the picture
  ProofFullScreenWindowV2& bad = Open();
  // Several paints, since the failed build leaves no cache and each paint could try again and tell
  // again. Comparing the whole list of alerts below proves that exactly one was given.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fw::testing::PixelAt(bad, 960, 540), fw::RGB(0, 0, 0));
    fw::testing::ProcessEvents();
  }
  EXPECT_EQ(owner.alerts,
            std::vector<std::string>{"Unexpected error getting a clip reference PictureMBS from the full resolution PictureMBS!"});
  EXPECT_EQ(bad.FullScreenCanvas().fCacheBuilds, 0);
}

TEST_F(FullScreenSoftProof, TheCanvasAloneDrawsNothingBeforeItIsHookedAndKeepsOneRenderingWithoutBoth) {
  // Made without a window or an owner, so these calls must cope with having neither renderings nor
  // a soft proof behind them.
  SimpleFullscreenCanvasV2 canvas;
  EXPECT_FALSE(canvas.fCanRefresh);
  EXPECT_EQ(canvas.LabelForDisplay(), "");
  canvas.fOperation = 1;
  canvas.ToggleDisplayMode();
  EXPECT_EQ(canvas.fOperation, 1) << "one rendering: nothing to switch";
  std::shared_ptr<image::LargePicture> none;
  // The pointer is passed by reference so that the call can empty it; one that is already empty
  // has to be accepted.
  SimpleFullscreenCanvasV2::FreePictureMBS(none);
  EXPECT_FALSE(none);
  EXPECT_EQ(canvas.HookIntoSoftProof(nullptr), nullptr);
}

// --- the loupe --------------------------------------------------------------------------

class LoupeWindow : public fw::Window, public LoupeOwner, public SoftProofWindowServices {
 public:
  // The proof canvas has the size of the rendered picture, 120 x 100, so a canvas point is also a
  // pixel of the picture. The canvas is hooked here but the loupe is not: the fixture does that,
  // and one test looks at the loupe before it.
  LoupeWindow() {
    SetBounds({0, 0, 400, 300});
    canvas = &Add<::SoftProofCanvas>("OurSoftProofCanvas", 20, 10, 120, 100);
    loupe = &Add<MagnifierCanvas>("CursorCanvas", 300, 200, 32, 32);
    label = &Add<fw::Label>("AverageText", 200, 250, 150, 20);
    label->SetVisible(false);
    label->SetText("avgcolor");
    canvas->HookInto(*this);
  }
  void DoDragAndDrop(const std::vector<fw::FolderItem>&) override {}
  SoftProofCanvas* LoupeProofCanvas() const override { return canvas; }
  fw::Label* LoupeAverageText() const override { return label; }
  // An index into the grid sizes and not a size: the tests show 0 giving a 1 x 1 grid and 2 giving
  // 5 x 5.
  int64_t LoupeSampleSizeIndex() const override { return sampleSizeIndex; }
  // The rendered proof: 120 × 100, red x, green y, blue 255 where x = y.
  void Render() {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x) {
        rgb.push_back(static_cast<uint8_t>(x));
        rgb.push_back(static_cast<uint8_t>(y));
        // The bright diagonal makes blue the one channel with a large spread, and makes a patch's
        // blue mean depend on exactly where the patch lies. Red and green give the coordinates of
        // the pixel, so a swap of x and y shows at once.
        rgb.push_back(x == y ? 255 : 10);
      }
    canvas->fPreviewPicture = fw::Picture::FromRGB8Pixels(120, 100, rgb);
  }
  SoftProofCanvas* canvas;
  MagnifierCanvas* loupe;
  fw::Label* label;
  int64_t sampleSizeIndex = 2;
};

class Loupe : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = Displays(), .drivenClock = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    window = fw::NewWindow<LoupeWindow>();
    window->Render();
    window->loupe->HookInto(*window);
  }
  void TearDown() override {
    window->Close();
    window.reset();
    WorldTest::TearDown();
  }
  std::shared_ptr<LoupeWindow> window;
};

TEST_F(Loupe, OpensUnhookedAtItsDesignPlaceWithRedForOutsideTheCanvas) {
  auto fresh = fw::NewWindow<LoupeWindow>();
  MagnifierCanvas& l = *fresh->loupe;
  EXPECT_EQ(l.fOwner, nullptr);
  EXPECT_TRUE(l.fPicture);
  EXPECT_EQ(l.fOutOfPreviewColor, fw::RGB(255, 0, 0));
  EXPECT_EQ(l.fOutOfBoundsColor, fw::RGB(0, 0, 0));
  EXPECT_TRUE(l.fOutOfBounds);
  EXPECT_EQ(l.fPatchSampleSize, 9);
  // Sample storage is one entry per pixel of the patch, 9 × 9 = 81, and is sized again when
  // another patch size is asked for.
  EXPECT_EQ(l.fRedData.size(), 81u);
  l.FollowMe(5, 5);  // unhooked: nothing
  EXPECT_EQ(l.Left(), 300);
  fresh->Close();
}

TEST_F(Loupe, FollowingAPointPlacesTheLoupeFillsTheGridAndShowsTheRoundedUpAverage) {
  MagnifierCanvas& l = *window->loupe;
  l.FollowMe(5, 4);  // 5 x 5 around (5, 4)
  // The canvas's own offset, then the point, then a gap of 30, so that the loupe does not cover
  // what it magnifies.
  EXPECT_EQ(l.Left(), 20 + 5 + 30);
  EXPECT_EQ(l.Top(), 10 + 4 + 30);
  EXPECT_TRUE(l.Visible());
  EXPECT_TRUE(window->label->Visible());
  // Columns 3..7, rows 2..6: red mean 5, green mean 4, blue (255 at
  // (3,3) ... (6,6): four cells) (4 × 255 + 21 × 10) / 25 = 49.2 → 50.
  EXPECT_EQ(l.fAveragedColor, fw::RGB(5, 4, 50));
  EXPECT_EQ(l.fColor.size(), 25u);
  // The grid is stored row by row from the upper left: entry 1 is the pixel (4, 2), and entry 5
  // starts the second row at (3, 3), which is on the bright diagonal.
  EXPECT_EQ(l.fColor[0], fw::RGB(3, 2, 10));  // (3, 2)
  // 32 / 5 → cells 7 pixels wide.
  EXPECT_EQ(l.fPicture.Pixel(0, 0), l.fColor[0]);
  EXPECT_EQ(l.fPicture.Pixel(7, 0), l.fColor[1]);
  EXPECT_EQ(l.fPicture.Pixel(0, 7), l.fColor[5]);
  fw::testing::PixelAt(*window, l.Left() + 1, l.Top() + 1);  // a paint writes the label
  EXPECT_EQ(window->label->Text(), "Avg = (5, 4, 50)");
  EXPECT_EQ(MagnifierCanvas::AverageLabel(fw::RGB(12, 200, 255)), "Avg = (12, 200, 255)");

  // Near the right and bottom edges it moves to the left of and above the point.
  l.FollowMe(118, 98);
  // 62 is the loupe's 32 plus the same gap of 30, now on the other side of the point.
  EXPECT_EQ(l.Left(), 20 + 118 - 62);
  EXPECT_EQ(l.Top(), 10 + 98 - 62);
  // Off the picture the cells are black and count in the average.
  EXPECT_EQ(l.fColor[24], fw::RGB(0, 0, 0));

  window->sampleSizeIndex = 0;  // 1 x 1: every pixel the one cell
  l.FollowMe(10, 20);
  EXPECT_EQ(l.fAveragedColor, fw::RGB(10, 20, 10));
  EXPECT_EQ(l.fPicture.Pixel(31, 31), fw::RGB(10, 20, 10));
  window->sampleSizeIndex = 40;  // no such grid: nothing
  l.FollowMe(1, 1);
  // The average is still that of (10, 20). Had the point (1, 1) been sampled, its blue would be
  // 255, as it lies on the diagonal.
  EXPECT_EQ(l.fAveragedColor, fw::RGB(10, 20, 10));
}

TEST_F(Loupe, APatchAverageWithItsDeviationAndClipping) {
  MagnifierCanvas& l = *window->loupe;
  bool outside = true;
  // The deviation is both a request and a result: 0 on entry asks for it, and another value leaves
  // it and the clipping flags alone.
  double deviation = 0;  // asked for
  // 3 x 3 at (3, 3): the diagonal's three 255s in blue.
  const fw::Color c = l.GetAveragedRGB(3, 3, 3, outside, deviation);
  EXPECT_FALSE(outside);
  EXPECT_EQ(c, fw::RGB(3, 3, 92));  // blue (3 × 255 + 6 × 10) / 9 = 91.7 → 92
  const double mean = (3 * 255.0 + 6 * 10.0) / 9;
  // The sum is divided by all 9 samples, not by 8, and uses the mean before it is rounded up. That
  // gives about 115.5, against about 0.8 for red and green, whose values run only from 2 to 4.
  const double blue = std::sqrt((3 * (255 - mean) * (255 - mean) + 6 * (10 - mean) * (10 - mean)) / 9);
  EXPECT_NEAR(deviation, blue, 1e-9) << "blue varies most";
  bool r, g, b, any;
  l.GetChannelClipping(r, g, b, any);
  EXPECT_FALSE(r);
  EXPECT_FALSE(g);
  EXPECT_TRUE(b);
  EXPECT_TRUE(any);
  EXPECT_EQ(l.fPatchSampleSize, 3);
  EXPECT_EQ(l.fRedData.size(), 9u);

  // Without asking, the flags stay; size 1 answers deviation 1.
  double keep = 7;
  // This patch, columns 19 to 21 and rows 4 to 6, misses the diagonal, so its blue is 10
  // throughout. The clipping flag that is still set below must come from the earlier patch.
  l.GetAveragedRGB(20, 5, 3, outside, keep);
  EXPECT_EQ(keep, 7);
  l.GetChannelClipping(r, g, b, any);
  EXPECT_TRUE(any);
  double one = 0;
  EXPECT_EQ(l.GetAveragedRGB(10, 20, 1, outside, one), fw::RGB(10, 20, 10));
  EXPECT_EQ(one, 1);
}

TEST_F(Loupe, PatchesOffThePictureBadSizesAndNoPictureAnswerRed) {
  MagnifierCanvas& l = *window->loupe;
  struct Case {
    const char* name;
    int64_t x, y, size;
    bool outside;
  };
  // A patch reaches size / 2, rounded down, to each side of its centre. At (1, 1) with size 3 it
  // covers 0 to 2 and just fits; at (20, 50) with size 49 it would start at column 20 - 24 = -4.
  // Sizes 0 and 50 are refused as sizes.
  const Case cases[] = {
      {"at the edge, fitting", 1, 1, 3, false}, {"over the left edge", 0, 5, 3, true},
      {"at the right edge", 119, 15, 1, false}, {"over the bottom edge", 10, 99, 3, true},
      {"n = 49 near the edge", 20, 50, 49, true}, {"n = 0", 10, 10, 0, true},
      {"n = 50", 10, 10, 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set to the wrong answer beforehand, so a call that left the flag untouched would fail.
    bool outside = !c.outside;
    double deviation = 0;
    const fw::Color got = l.GetAveragedRGB(c.x, c.y, c.size, outside, deviation);
    EXPECT_EQ(outside, c.outside);
    EXPECT_EQ(l.fOutOfBounds, c.outside);
    if (c.outside) {
      EXPECT_EQ(got, fw::RGB(255, 0, 0));
    }
  }
  // 49 fits a picture large enough: 49² cells and samples.
  window->canvas->SetWidth(60);
  window->canvas->SetHeight(60);
  std::vector<uint8_t> grey(60 * 60 * 3, 100);
  window->canvas->fPreviewPicture = fw::Picture::FromRGB8Pixels(60, 60, grey);
  bool outside = true;
  double deviation = 0;
  // The patch runs from 30 - 24 = 6 to 30 + 24 = 54 and so lies inside the 60 x 60 picture. The
  // picture is one flat grey, hence the deviation of 0.
  EXPECT_EQ(l.GetAveragedRGB(30, 30, 49, outside, deviation), fw::RGB(100, 100, 100));
  EXPECT_FALSE(outside);
  EXPECT_EQ(l.fColor.size(), 49u * 49u);
  EXPECT_EQ(l.fRedData.size(), 49u * 49u);
  EXPECT_EQ(deviation, 0);
  // A canvas larger than its picture: reads stop at the picture's pixels.
  window->canvas->SetWidth(200);
  // Column 70 is on the canvas, now 200 wide, but past the picture's 60 columns. Checking against
  // the canvas alone would let the read run off the pixels.
  EXPECT_EQ(l.GetAveragedRGB(70, 30, 3, outside, deviation), fw::RGB(255, 0, 0));
  EXPECT_TRUE(outside);
  // No picture at all.
  window->canvas->fPreviewPicture = fw::Picture();
  EXPECT_EQ(l.GetAveragedRGB(5, 5, 3, outside, deviation), fw::RGB(255, 0, 0));
  EXPECT_TRUE(outside);
  l.FollowMe(5, 5);  // nothing to sample: nothing happens
}

}  // namespace
