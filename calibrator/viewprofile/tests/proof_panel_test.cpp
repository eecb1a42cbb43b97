// The view-profile gallery as the proofing panel, and its full-screen proof
// window with the overlay timer, on virtual displays of scale 1 and 2 on
// the driven clock: the labels' fading by the table (each frame's time and
// transparency), the first-use instructions once, the space bar naming the
// view, any other key ending the view, a drop switching the gallery to the
// custom image with the redraw 400 ms later, and the pop-up's index rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/InteractiveHelp.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "periphery/Pictures.h"
#include "prefs/XmlPreferences.h"
#include "proofcore/ProofTimers.h"
#include "proofcore_testing/RedrawCounter.h"
#include "proofcore_testing/TestProfiles.h"
#include "test_world/world.h"
#include "viewprofile/ombrixProofFullScreenWindow.h"
#include "viewprofile/viewProfileGallery.h"
#include "viewprofile/viewProfileProofTuneParent.h"

namespace {

// The full-screen window with each redraw of its canvas recorded while a
// label is up: the time from the start and the transparency drawn.
class RecordingWindow : public ombrixProofFullScreenWindow {
 public:
  using ombrixProofFullScreenWindow::ombrixProofFullScreenWindow;
  struct Frame {
    int64_t at;
    double transparency;
  };
  std::vector<Frame> frames;
  // Milliseconds on the driven clock. A test sets it just before it raises a label, so that each
  // frame's time counts from there.
  int64_t start = 0;
  void RefreshFullScreenCanvas() override {
    // Recorded before the base class draws, so the entry holds the transparency this redraw is
    // about to use. Redraws with no label up are left out.
    if (fIsUpdatingOverlay) frames.push_back({fw::Microseconds() / 1000 - start, fOwner->fFullScreenOverlayTransp});
    ombrixProofFullScreenWindow::RefreshFullScreenCanvas();
  }
};

// Puts one gallery into a host window in a test world with a driven clock, and replaces its beep
// and its alert with counters. Derived fixtures change the world's options or call Build again to
// get the gallery under other conditions.
class ProofPanel : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = test_world::Description(1.0),
            .drivenClock = true,
            .plugins = true,
            .tracker = true,
            .prefs = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    Build();
  }
  // Kept apart from SetUp so that a test can close the host, change the display description and
  // build everything anew. The host owns the gallery, and the raw pointer is good only until the
  // host goes.
  void Build() {
    host = fw::NewWindow<fw::Window>();
    // The gallery lies 63 below the host's top edge, so pixel checks on the host add 63 to the
    // gallery's own coordinates.
    host->SetBounds({20, 20, viewProfileGallery::kWidth, viewProfileGallery::kHeight + 63});
    auto made = std::make_unique<viewProfileGallery>();
    gallery = made.get();
    fw::EmbedWithin(std::move(made), *host, "containerGallery", 0, 63, viewProfileGallery::kWidth,
                    viewProfileGallery::kHeight);
    gallery->fHost.beep = [this] { ++beeps; };
    // Stands in for the instructions dialog: it counts the call and returns tickBox, the state of
    // the box a user could tick.
    gallery->fHost.screenCenteredAlert = [this](const std::string&, const plugins::Lumtra&) {
      ++instructions;
      return tickBox;
    };
    host->Show();
    fw::testing::ProcessEvents();
    // A profile saved through the calibration library, given colours that
    // Little CMS can link (the virtual colorimeter never measured it).
    ASSERT_EQ(plugins::SaveProfileToDisk(Globals::gGamma, "Proofed", "", 1, true), 0);
    std::string path;
    CMSSupport::GetProfilePath(Globals::gGamma, path);
    // The saved file's bytes are replaced before the gallery is given the display, so that the
    // rendering asserted below can be made from the new profile.
    ASSERT_TRUE(proofcore_testing::WriteBytes(path, proofcore_testing::WideGamutDisplayProfile()));
    gallery->SetGammaObject(Globals::gGamma);
    // As the stage does each time it is shown.
    gallery->SetIsCalibrated(true);
    ASSERT_TRUE(gallery->fMatchedPictureMBS) << "the overview, rendered";
  }
  void TearDown() override {
    host->Close();
    host.reset();
    WorldTest::TearDown();
  }
  // Sleeping moves the driven clock ahead, and the events that have come due are then processed,
  // so no real time needs to pass.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
  // Does by hand what the full-screen button does modally, so that the test keeps control between
  // the steps. The gallery's raw pointer to the window is set before the window shows and has to
  // be cleared again by Close.
  std::shared_ptr<RecordingWindow> Open(viewProfileProofTuneParent* proofTune = nullptr) {
    auto window =
        fw::NewWindow<RecordingWindow>(*gallery, Globals::gGamma, &gallery->BeforeAfterCanvas(), proofTune);
    gallery->fFullScreenWindow = window.get();
    window->Show();
    fw::testing::ProcessEvents();
    window->DoPresent();
    return window;
  }
  void Close(std::shared_ptr<RecordingWindow>& window) {
    window->DoFinish();
    window->Close();
    // Cleared before the last shared pointer is dropped, so the gallery doesn't keep pointing at a
    // destroyed window.
    gallery->fFullScreenWindow = nullptr;
    window.reset();
    fw::testing::ProcessEvents();
  }
  // Marks the instructions as already dismissed, which keeps both the alert and the opening label
  // away. The labels a test then sees are the ones it caused itself.
  void NeverShowInstructions() {
    Globals::gNewPrefs->SetValue(proofcore::WindowRefreshTimer::kInstructionsKey, true);
  }

  std::shared_ptr<fw::Window> host;
  viewProfileGallery* gallery = nullptr;
  int beeps = 0, instructions = 0;
  bool tickBox = false;
};

// The overlay timer as the full-screen window drives it.
class OverlayTimer : public ProofPanel {};

// The gallery built in a language whose label names the state twice.
class TranslatedGallery : public ProofPanel {
 protected:
  test_world::Options WorldOptions() const override {
    test_world::Options options = ProofPanel::WorldOptions();
    options.translations = true;
    return options;
  }
  void SetUp() override {
    // Skips ProofPanel::SetUp on purpose, since that would build the gallery before the
    // translations are in use and the first label text would miss them.
    WorldTest::SetUp();
    world().UseTranslations("de", {{"Gallery.DarkModeLabel", "Dunkel: #1 (#1)"}, {"Common.OffText", "Aus"},
                                   {"Common.OnText", "An"}});
    Build();
  }
};

// Every "#1" of the label stands for the switch's state, from the opening on.
TEST_F(TranslatedGallery, TheDarkLabelNamesTheStateWhereverItsTextSaysSo) {
  EXPECT_EQ(gallery->labelDark().Text(), "Dunkel: Aus (Aus)");
  gallery->darkSwitch().SetValue(true);
  // The label is read only after the knob's slide has had its full time and 100 ms more.
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_EQ(gallery->labelDark().Text(), "Dunkel: An (An)");
}

class Gallery : public ProofPanel {
 protected:
  void SetUp() override {
    ProofPanel::SetUp();
    // The gallery's own handler is copied before it is replaced and is called from the new one, so
    // counting the changes doesn't switch off the behaviour under test.
    auto bound = gallery->menuGallery().onSelectionChanged;
    gallery->menuGallery().onSelectionChanged = [this, bound] {
      ++selectionChanges;
      bound();
    };
  }
  fw::ScriptedServices& Services() { return world().Services(); }
  int selectionChanges = 0;
};

class FullScreen : public ProofPanel {};

// Each scale and label is a case of its own, so the cases run side by side.
struct FadeCase {
  double scale;
  bool shortLabel;
  // The number of redraws expected from the first frame to the end of the sequence.
  size_t frames;
  // Milliseconds: first and second are times counted from the label's start, while period is the
  // gap between each later frame and the one before it.
  int64_t first, second, period;
  const char* text;
};

class OverlayTimerFades : public OverlayTimer, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(OverlayTimerFades, TheLabelsFadeByTheTableAtEachScale) {
  const FadeCase& c = GetParam();
  // The fixture has already built a gallery at scale 1, so it is closed and built again after the
  // description has changed.
  host->Close();
  host.reset();
  world().UseDescription(test_world::Description(c.scale));
  Build();
  NeverShowInstructions();
  gallery->SetIsCalibrated(false);
  auto window = Open();
  EXPECT_DOUBLE_EQ(window->ScaleFactor(), c.scale);
  RunFor(200);  // the present step: with the preference set, no label
  EXPECT_TRUE(window->frames.empty());
  window->start = fw::Microseconds() / 1000;
  window->ShowCalibratedOverlay(c.shortLabel);
  EXPECT_EQ(gallery->fFullScreenOverlayText, c.text);
  // Long enough for the slowest case: the second frame comes at 2501 ms and eleven more follow at
  // 41 ms, which ends at 2952 ms.
  RunFor(5000);
  ASSERT_EQ(window->frames.size(), c.frames);
  EXPECT_EQ(window->frames[0].at, c.first);
  EXPECT_EQ(window->frames[0].transparency, 0);
  EXPECT_EQ(window->frames[1].at, c.second);
  // Starts at 2 because the gap between the first two frames is the time the label holds, which
  // for the long labels is far more than one period.
  for (size_t i = 2; i < window->frames.size(); ++i)
    EXPECT_EQ(window->frames[i].at - window->frames[i - 1].at, c.period) << i;
  EXPECT_NEAR(window->frames.back().transparency, 100, 1e-6);
  EXPECT_FALSE(window->fIsUpdatingOverlay) << "the sequence ended";
  Close(window);
}

// The long labels hold for 60 periods, 60 * 20 = 1200 ms at scale 1 and 60 * 41 = 2460 ms at scale
// 2. The short ones hold for a single period, so their second frame comes at twice the first.
INSTANTIATE_TEST_SUITE_P(
    Scales, OverlayTimerFades,
    ::testing::Values(FadeCase{1.0, false, 26, 20, 20 + 1200, 20, "You are looking at the Uncalibrated view"},
                      FadeCase{2.0, false, 13, 41, 41 + 2460, 41, "You are looking at the Uncalibrated view"},
                      FadeCase{1.0, true, 26, 12, 24, 12, "Uncalibrated"},
                      FadeCase{2.0, true, 13, 25, 50, 25, "Uncalibrated"}),
    [](const ::testing::TestParamInfo<FadeCase>& info) {
      // Googletest accepts only letters, digits and underscores in these names, so the scale is
      // spelled out and not printed as 1.0 or 2.0.
      return std::string(info.param.scale == 1.0 ? "ScaleOne" : "ScaleTwo") +
             (info.param.shortLabel ? "ShortLabel" : "LongLabel");
    });

TEST_F(OverlayTimer, TheInstructionsComeOnceTickedThenNeitherThemNorTheOpeningLabel) {
  tickBox = true;
  auto window = Open();
  // Together with the next step this brackets the moment: no instructions after 145 ms, shown by
  // 155 ms.
  RunFor(145);
  EXPECT_EQ(instructions, 0);
  RunFor(10);
  EXPECT_EQ(instructions, 1);
  EXPECT_EQ(Globals::gNewPrefs->GetValue(proofcore::WindowRefreshTimer::kInstructionsKey), "True");
  EXPECT_TRUE(window->fIsUpdatingOverlay) << "the opening label";
  EXPECT_EQ(gallery->fFullScreenOverlayText, "You are looking at the Calibrated view");
  Close(window);

  // The ticked box was stored as a preference, so a new window has to stay without instructions
  // and label for the whole 3000 ms.
  window = Open();
  RunFor(3000);
  EXPECT_EQ(instructions, 1);
  EXPECT_TRUE(window->frames.empty());
  EXPECT_FALSE(window->fIsUpdatingOverlay);
  Close(window);
}

TEST_F(FullScreen, TheSpaceBarNamesTheViewAndAnyOtherKeyEndsIt) {
  NeverShowInstructions();
  // Shown first, so that finding it hidden below can only come from the window opening.
  fw::Application::Current()->SetMenuBarVisible(true);
  auto window = Open();
  EXPECT_FALSE(fw::Application::Current()->MenuBarVisible()) << "hidden while the view is up";
  ASSERT_TRUE(window->fCachedCalibratedPictureMBS);
  EXPECT_EQ(window->fCachedCalibratedPictureMBS->Width(), window->FullScreenCanvas().Width());
  EXPECT_TRUE(window->FullScreenCanvas().fOwner == gallery);
  EXPECT_TRUE(window->fOwner == gallery) << "the proof container that opened it";
  EXPECT_FALSE(window->FullScreenCanvas().fAcceptingDrops);
  EXPECT_FALSE(window->FullScreenCanvas().AllowFocus()) << "the window takes the keys";
  const TavrelUI::OmbrixProofCanvas& view = window->FullScreenCanvas();
  EXPECT_FALSE(view.LockLeft() || view.LockTop() || view.LockRight() || view.LockBottom())
      << "the fitted bounds stay as set";
  fw::testing::PressKey(*window, " ");
  EXPECT_FALSE(gallery->isCalibrated());
  EXPECT_EQ(gallery->fFullScreenOverlayText, "Uncalibrated");
  fw::testing::PressKey(*window, " ");
  EXPECT_TRUE(gallery->isCalibrated());
  EXPECT_EQ(gallery->fFullScreenOverlayText, "Calibrated");
  // Escape only hides the window. The menu bar is checked after Close, where it is expected back.
  fw::testing::PressKey(*window, "\x1b");
  EXPECT_FALSE(window->Visible());
  Close(window);
  EXPECT_TRUE(fw::Application::Current()->MenuBarVisible()) << "shown again when the window closed";
  EXPECT_EQ(beeps, 0);
}

TEST_F(FullScreen, TheSpaceBarFlipsTheTabsViewAndTheGallerysEachFromItsOwn) {
  NeverShowInstructions();
  auto made = std::make_unique<viewProfileProofTuneParent>();
  // Taken before the pointer is moved away; the object stays where it is, so the reference remains
  // good after the host owns it.
  viewProfileProofTuneParent& tabs = *made;
  fw::EmbedWithin(std::move(made), *host, "containerProofTune", 719, 63, viewProfileProofTuneParent::kWidth,
                  viewProfileProofTuneParent::kHeight);
  // The tabs still uncalibrated (as made), the gallery calibrated.
  ASSERT_FALSE(tabs.isCalibrated());
  ASSERT_TRUE(gallery->isCalibrated());
  auto window = Open(&tabs);
  fw::testing::PressKey(*window, " ");
  EXPECT_TRUE(tabs.isCalibrated());
  EXPECT_FALSE(gallery->isCalibrated());
  fw::testing::PressKey(*window, " ");
  EXPECT_FALSE(tabs.isCalibrated());
  EXPECT_TRUE(gallery->isCalibrated());
  fw::testing::PressKey(*window, "x");
  Close(window);
  EXPECT_EQ(beeps, 0);
}

TEST_F(Gallery, ADropSwitchesTheGalleryToTheCustomImageAndRedrawsOnce400msLater) {
  proofcore_testing::RedrawCounter redraws;
  const std::string png = world().Folder() + "/dropped.png";
  fw::Picture::FromRGB8Pixels(40, 20, std::vector<uint8_t>(40 * 20 * 3, 120)).SaveAsPNG(fw::FolderItem(png));
  ASSERT_EQ(gallery->GalleryIndex(), 0);
  fw::testing::DropFiles(gallery->BeforeAfterCanvas(), {png});
  EXPECT_EQ(gallery->GalleryIndex(), 1);
  EXPECT_EQ(gallery->fWhichImage, 1);
  ASSERT_TRUE(gallery->fUserImageFile);
  EXPECT_EQ(gallery->fUserImageFile->Name(), "dropped.png");
  EXPECT_TRUE(gallery->LineT().Visible()) << "the custom image is framed";
  // The 40 by 20 image is twice as wide as high. The full width of 524 gives a height of 262, and
  // the frame takes 8 from each, leaving 516 by 254.
  EXPECT_EQ(gallery->BeforeAfterCanvas().Width(), 524 - 8);
  EXPECT_EQ(gallery->BeforeAfterCanvas().Height(), 262 - 8) << "fitted to 2:1";
  // Brackets the delayed redraw: none at 395 ms, exactly one by 405 ms.
  RunFor(395);
  EXPECT_EQ(redraws.count, 0);
  RunFor(10);
  EXPECT_EQ(redraws.count, 1);
  proofcore::SetOpenSoftProofWindowFinder(nullptr);

  // Indices outside the pop-up change nothing; the standard entry hides
  // the frame.
  gallery->SetGalleryIndex(-1, false);
  // The pop-up has the entries 0 and 1, so -1 and 2 are the nearest indices outside it on either
  // side.
  gallery->SetGalleryIndex(2, false);
  EXPECT_EQ(gallery->GalleryIndex(), 1);
  gallery->SetGalleryIndex(0, false);
  EXPECT_EQ(gallery->fWhichImage, 0);
  EXPECT_FALSE(gallery->LineT().Visible());
}

// --- the gallery's controls -----------------------------------------------------------

TEST_F(Gallery, ThePopUpsEntriesTheDialogAndTheIndexRules) {
  EXPECT_EQ(gallery->GalleryIndex(), 0);
  EXPECT_EQ(gallery->menuGallery().SelectedItem()->Text(), "Standard Set");
  EXPECT_EQ(gallery->menuGallery().ItemAt(1)->Text(), "Custom");

  // "Custom" without an image: the dialog, cancelled, and back.
  Services().QueueDialogAnswer("Cancel");
  // The answer has to be queued before this call, because the dialog runs inside it. An empty
  // queue afterwards shows that the dialog really asked.
  gallery->SetGalleryIndex(1, false);
  EXPECT_EQ(Services().PendingDialogAnswers(), 0u);
  EXPECT_EQ(selectionChanges, 1) << "no second change for the way back";
  EXPECT_EQ(gallery->GalleryIndex(), 0);
  EXPECT_EQ(gallery->fWhichImage, 0);

  // "Open Custom" with a small PNG: the pop-up follows without a change.
  const std::string png = world().Folder() + "/own.png";
  fw::Picture::FromRGB8Pixels(30, 30, std::vector<uint8_t>(30 * 30 * 3, 200)).SaveAsPNG(fw::FolderItem(png));
  Services().QueueDialogAnswer(png);
  gallery->buttonOpenCustom().Press();
  EXPECT_EQ(gallery->GalleryIndex(), 1);
  // Still 1 from the cancelled attempt: opening a file moves the pop-up without raising its change
  // event.
  EXPECT_EQ(selectionChanges, 1);
  EXPECT_EQ(gallery->fWhichImage, 1);
  EXPECT_TRUE(gallery->LineT().Visible());
  // A square image is limited by the height of the area, 406, so width and height both become 398
  // inside the frame.
  EXPECT_EQ(gallery->BeforeAfterCanvas().Width(), 406 - 8) << "square, inside the frame";
  fw::testing::ProcessEvents();
  const fw::Line& top = gallery->LineT();
  // Sampled at the middle of the frame's top line, with 63 added for the gallery's place in the
  // host.
  EXPECT_EQ(fw::testing::PixelAt(*host, (top.X1() + top.X2()) / 2, 63 + top.Y1()), fw::ColorFromHex(0x7F7F7F));

  // Back to the samples, then "Custom" shows the image without a dialog
  // while its file is there and asks again once it is gone.
  gallery->SetGalleryIndex(0, false);
  EXPECT_FALSE(gallery->LineT().Visible());
  gallery->SetGalleryIndex(1, false);
  EXPECT_EQ(gallery->fWhichImage, 1);
  gallery->SetGalleryIndex(0, false);
  // With the file gone the remembered image can't be shown, so choosing "Custom" has to fall back
  // to the dialog.
  std::filesystem::remove(png);
  Services().QueueDialogAnswer("Cancel");
  gallery->SetGalleryIndex(1, false);
  EXPECT_EQ(Services().PendingDialogAnswers(), 0u) << "asked again";
  EXPECT_EQ(gallery->GalleryIndex(), 0);

  // Taken here because the index changes above have raised the count; only the calls that follow
  // must leave it alone.
  const int before = selectionChanges;
  gallery->SetGalleryIndex(-1, false);
  gallery->SetGalleryIndex(2, false);
  EXPECT_EQ(selectionChanges, before);
  EXPECT_EQ(gallery->GalleryIndex(), 0);
}

TEST_F(Gallery, AFreshGalleryShowsTheUncalibratedRenderingUntilItIsTold) {
  const auto fresh = std::make_unique<viewProfileGallery>();
  EXPECT_FALSE(fresh->isCalibrated());
  EXPECT_FALSE(fresh->AfterCalibration());
  fresh->SetIsCalibrated(true);
  EXPECT_TRUE(fresh->isCalibrated());
}

TEST_F(Gallery, TheRowAndTheDarkLookFromThePreference) {
  // Each row holds the control, then left, top, width and height in the gallery's own coordinates.
  struct Place {
    fw::Control* control;
    int left, top, width, height;
  } places[] = {{&gallery->menuGallery(), 9, 11, 150, 38},     {&gallery->buttonOpenCustom(), 165, 20, 160, 24},
                {&gallery->buttonFullScreen(), 337, 20, 160, 24}, {&gallery->darkSwitch(), 513, 20, 48, 24},
                {&gallery->labelDark(), 565, 22, 129, 20},       {&gallery->BeforeAfterCanvas(), 89, 63, 524, 406}};
  gallery->BeforeAfterCanvas().RestoreShape();
  for (const Place& p : places) {
    // Names the control in a failure message, since the same five checks run for each of them.
    SCOPED_TRACE(p.control->Name());
    EXPECT_EQ(p.control->Left(), p.left);
    EXPECT_EQ(p.control->Top(), p.top);
    EXPECT_EQ(p.control->Width(), p.width);
    EXPECT_EQ(p.control->Height(), p.height);
  }
  EXPECT_EQ(gallery->labelDark().Text(), "Dark Mode: Off");
  // The two buttons carry their pictures beside their captions.
  EXPECT_EQ(gallery->buttonOpenCustom().Icon().Width(), image_view_open().Width());
  EXPECT_EQ(gallery->buttonFullScreen().Icon().Width(), image_view_fullscreen().Width());
  EXPECT_GT(image_view_open().Width(), 0);

  Globals::gNewPrefs->SetValue("Dark_Mode", true);
  // The stored preference reaches the switch when Update reads it, so the checks come after this
  // call.
  gallery->Update();
  EXPECT_TRUE(gallery->darkSwitch().Value());
  EXPECT_TRUE(gallery->IsDark());
  EXPECT_EQ(gallery->labelDark().Text(), "Dark Mode: On");
  fw::testing::ProcessEvents();
  // The canvas ends at 63 + 406 = 469 in the host, so 470 below the gallery's top lies under it
  // and shows the gallery's own background.
  EXPECT_EQ(fw::testing::PixelAt(*host, 3, 63 + 470), fw::ColorFromHex(0x010101));

  // Off by hand: it lasts until the next showing reads the preference.
  gallery->darkSwitch().SetValue(false);
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_FALSE(gallery->IsDark());
  EXPECT_EQ(gallery->labelDark().Text(), "Dark Mode: Off");
  gallery->Update();
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_TRUE(gallery->IsDark());
}

// --- the full-screen button --------------------------------------------------------------

TEST_F(FullScreen, TheButtonCoversTheDisplayUntilAKeyOrAClick) {
  NeverShowInstructions();
  fw::Application::Current()->SetMenuBarVisible(true);
  InteractiveHelp::Enable();
  std::vector<bool> closed;
  gallery->onFullScreenClosed = [&closed](bool calibrated) { closed.push_back(calibrated); };
  struct Seen {
    int width = 0, height = 0;
    // The starting values are the opposite of what the test expects, so a modal step that never
    // ran would fail the checks.
    bool menuBar = true, help = true, hidden = false;
  } seen;
  // Queued before the button is pressed, because the press runs the window modally and returns
  // only when the view has ended.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    seen.width = w.Width();
    seen.height = w.Height();
    seen.menuBar = fw::Application::Current()->MenuBarVisible();
    seen.help = InteractiveHelp::IsEnabled();
    fw::testing::PressKey(w, " ");
    fw::testing::PressKey(w, "\r");
    seen.hidden = !w.Visible();
  });
  gallery->buttonFullScreen().Press();
  EXPECT_EQ(seen.width, 1920);
  EXPECT_EQ(seen.height, 1080);
  EXPECT_FALSE(seen.menuBar);
  EXPECT_FALSE(seen.help);
  EXPECT_TRUE(seen.hidden) << "Return ends the view";
  // The gallery opened calibrated and the space bar flipped it once, so the callback reports
  // false. The second round flips it back and reports true.
  EXPECT_EQ(closed, std::vector<bool>{false}) << "the view the user left";
  EXPECT_FALSE(gallery->isCalibrated());
  EXPECT_TRUE(fw::Application::Current()->MenuBarVisible());
  EXPECT_TRUE(InteractiveHelp::IsEnabled());
  EXPECT_EQ(gallery->fFullScreenWindow, nullptr);

  // A click while the label fades ends it at once.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    fw::testing::PressKey(w, " ");
    fw::testing::MousePress(w, 100, 100);
    seen.hidden = !w.Visible();
  });
  // Reset so that the result of the first round can't stand in for the second.
  seen.hidden = false;
  gallery->buttonFullScreen().Press();
  EXPECT_TRUE(seen.hidden);
  EXPECT_EQ(closed.back(), true);
  EXPECT_EQ(beeps, 0);
}

TEST_F(FullScreen, WithoutACalibratedRenderingOneBeepAndNoWindow) {
  int closed = 0;
  gallery->onFullScreenClosed = [&closed](bool) { ++closed; };
  // Takes away the calibrated rendering, without which the button has nothing to show and beeps
  // instead.
  gallery->fMatchedPictureMBS.reset();
  gallery->buttonFullScreen().Press();
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(closed, 1) << "the opener's clean-up ran";
  EXPECT_EQ(gallery->fFullScreenWindow, nullptr);
}

TEST_F(FullScreen, TheCachesAtTheBackingScale) {
  host->Close();
  host.reset();
  world().UseDescription(test_world::Description(1.5));
  Build();
  NeverShowInstructions();
  auto window = Open();
  ASSERT_TRUE(window->fCachedCalibratedPictureMBS);
  // Odd sizes make the rounding visible: 301 * 1.5 is 451.5 and 201 * 1.5 is 301.5, and the caches
  // come out cut down to 451 and 301.
  window->FullScreenCanvas().SetBounds({0, 0, 301, 201});
  // Called directly to make the caches again for the canvas size just set.
  window->DoSetupPictureCache();
  EXPECT_EQ(window->fCachedCalibratedPictureMBS->Width(), 451);
  EXPECT_EQ(window->fCachedCalibratedPictureMBS->Height(), 301);
  EXPECT_EQ(window->fCachedUncalibratedPictureMBS->Width(), 451);
  Close(window);
}

}  // namespace
