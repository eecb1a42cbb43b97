// The soft-proof window's full-screen proof end to end: "f" opens the view
// on the display holding the window's corner, in the rendering the preview
// box shows; space switches what the display shows, Tab the label, Escape
// ends it and everything is as before; without an image "f" beeps, and a
// view without a display profile or a picture opens black.

#include "SoftProofWorld.h"
#include "fw/application.h"
#include "fw/thread.h"
#include "image_testing/jpeg_writer.h"

namespace {

using namespace softproof_testing;

// Shows a CMYK proof full screen on two simulated displays and reads their pixels back. The
// displays stand side by side, the main one from x = 0 to 1440 and the second from 1440 to 3360,
// so a window placed at x = 1500 belongs to the second. The view is modal, so a test queues a step
// before opening it; the step runs while the view is up, steers it by keys or a click, ends it,
// and leaves what it saw for the checks that follow.
constexpr const char* kTwoScreens = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1440, "height": 900 },
    "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } },
  { "id": 2, "connector": "SIM-2", "bounds": { "x": 1440, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 2, "serial": 2, "name": "Sim 2" } } ] })";

class FullScreenSoftProof : public SoftProofWorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kTwoScreens, .drivenClock = true, .runningApp = true};
  }
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    SoftProofDialog::Host host;
    host.workingSpacesFolder = fw::FolderItem(DefsFolder());
    Reopen(host);
    const std::string jpeg = Path("photo.jpg");
    // Half of the second display's 1920 x 1080 in each direction, so the image has that display's
    // shape and its middle falls on the pixel sampled below.
    ASSERT_TRUE(image_testing::WriteJpeg(jpeg, image_testing::PatternJpeg(960, 540, image_testing::JpegKind::kYCbCr)));
    dialog->DoDragAndDrop({fw::FolderItem(jpeg)});
    ASSERT_TRUE(dialog->fOriginalImageMBS);
    // The pixel comparison needs a proof that differs from the original, so a printer profile is
    // put into the field directly.
    dialog->fSoftProofProfile = proofcore::Profile::FromBytes(proofcore_testing::CmykPrinterProfile("Press"));
    dialog->Show();
    fw::testing::ProcessEvents();
  }
};

TEST_F(FullScreenSoftProof, TheFKeyShowsTheProofOnTheWindowsDisplayAndSpaceSwitchesIt) {
  dialog->SetBounds({1500, 100, 1238, 750});  // moved to screen 1 first
  dialog->PreviewBox()->SetValue(true);
  // Shown beforehand, so that both the hidden bar inside the view and the visible one afterwards
  // say something about the proof.
  fw::Application::Current()->SetMenuBarVisible(true);
  struct Seen {
    fw::Rect bounds;
    std::string label, switched, tabbed;
    fw::Color first, second, third;
    bool menuBarHidden = false;
  } seen;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& view = dynamic_cast<ProofFullScreenWindowV2&>(w);
    seen.bounds = view.Bounds();
    seen.label = view.LowerRightLabel().Text();
    seen.menuBarHidden = !fw::Application::Current()->MenuBarVisible();
    fw::testing::ProcessEvents();
    // The middle of display 2 in that display's own coordinates; on the joint desktop x = 960
    // would lie on display 1.
    auto sample = [] { return fw::testing::ScreenPixel(2, 960, 540); };
    seen.first = sample();
    fw::testing::PressKey(view, " ");
    fw::testing::ProcessEvents();
    seen.switched = view.LowerRightLabel().Text();
    seen.second = sample();
    fw::testing::PressKey(view, " ");
    fw::testing::ProcessEvents();
    seen.third = sample();
    fw::testing::PressKey(view, "\t");
    // The second Tab brings the label back, hence "shown" below; after one Tab it would be hidden.
    fw::testing::PressKey(view, "\t");
    seen.tabbed = view.LowerRightLabel().Visible() ? "shown" : "hidden";
    // Ends the modal view, which the call that opened it waits for.
    fw::testing::PressKey(view, "\x1b");
  });
  fw::testing::PressKey(*dialog, "f");
  // No step left over means that the view did open and the values in seen were filled in.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_EQ(seen.bounds, (fw::Rect{1440, 0, 1920, 1080})) << "the display holding the corner";
  EXPECT_EQ(seen.label, "SoftProof\r<space bar> to view Original") << "the preview box was checked";
  EXPECT_EQ(seen.switched, "Original\r<space bar> to view SoftProof");
  EXPECT_NE(seen.first, seen.second) << "the proof and the original differ on the display";
  EXPECT_EQ(seen.first, seen.third);
  EXPECT_EQ(seen.tabbed, "shown");
  EXPECT_TRUE(seen.menuBarHidden);
  EXPECT_TRUE(fw::Application::Current()->MenuBarVisible());
  EXPECT_EQ(dialog->fFullScreenWindow, nullptr);
  EXPECT_TRUE(dialog->PreviewBox()->Value()) << "unchanged";
  EXPECT_TRUE(alerts.empty());
}

TEST_F(FullScreenSoftProof, WithoutAnImageTheKeyBeepsAndWithoutProfileOrPictureTheViewIsBlack) {
  dialog->DoClear();
  const int beeps = world().app().beeps;
  fw::testing::PressKey(*dialog, "f");
  EXPECT_EQ(world().app().beeps, beeps + 1);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);

  // A row shown, yet no display profile and the picture blacked out.
  dialog->fLastIndex = 0;
  dialog->fDisplayProfile.reset();
  // Both start values are ones the checks below reject, so a step that never ran fails the test.
  fw::Color centre{1, 2, 3, 0};
  bool matched = true;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& view = dynamic_cast<ProofFullScreenWindowV2&>(w);
    centre = fw::testing::PixelAt(view, 720, 450);
    matched = !view.fAssignedColorSpace.empty();
    // The middle of the 1440 x 900 main display. A click ends the view as Escape does, so
    // DoFullScreen() can return.
    fw::testing::Click(view, 720, 450);
  });
  dialog->DoFullScreen();
  EXPECT_EQ(centre, fw::RGB(0, 0, 0));
  EXPECT_FALSE(matched) << "no display profile: no colour-space match";
  EXPECT_EQ(dialog->fFullScreenWindow, nullptr);
}

}  // namespace
