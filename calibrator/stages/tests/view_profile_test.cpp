// The view-profile stage on the virtual display whose profile holds a table
// of gamma 2 (entry 128 about 0.25; a linear ramp has about 0.5 there): the
// calibrated switch and the gallery follow one state, each showing puts the
// display back to calibrated, and the tuning's dirty state. The profile is
// one of this program's ("QRPt"), so the tuning can be saved into it.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "icc_env.h"
#include "proofcore_testing/TestProfiles.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "stages/stageViewProfile.h"
#include "viewprofile/ombrixProofFullScreenWindow.h"
#include "stages_env.h"

namespace stages_test {
namespace {

namespace S = TavrelUI::Strings::Common;
using Panel = viewProfileProofTuneParent;
using Model = viewProfileTuneModel;

// A linear ramp has 128 / 255 = 0.502 at entry 128, and gamma 2 makes that 0.502 * 0.502 = 0.252.
// The tolerance of 0.01 used below keeps the two well apart.
constexpr double kProfileEntry = 0.25, kLinearEntry = 128.0 / 255.0;

class ViewProfileTest : public StagesTest {
 protected:
  // The running application object too: the save's notice box needs it.
  test_world::Options WorldOptions() const override {
    // Starts from the stage tests' options, so the translations folder stays switched on.
    test_world::Options options = StagesTest::WorldOptions();
    options.runningApp = true;
    return options;
  }
  void SetUp() override {
    // The base comes first because it sets up the world that Globals::gGamma belongs to, and the
    // monitor handle is needed for installing the profile.
    StagesTest::SetUp();
    id = Globals::gGamma.GetMonitorHandle();
    // The maker's copyright too: only such a profile can be tuned.
    std::vector<uint8_t> copyright = {'t', 'e', 'x', 't', 0, 0, 0, 0};
    // The data follows the ICC text type: the signature "text", four reserved zero bytes, then the
    // characters and a closing zero.
    for (char c : std::string("Copyright Morvaleen")) copyright.push_back(static_cast<uint8_t>(c));
    copyright.push_back(0);
    // Installed before the stage is made, so the stage finds this profile on the display from its
    // first look.
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)},
                                                {"QRPt", std::vector<uint8_t>(12, 0)},
                                                {"cprt", copyright}}),
                      id, "Display" + std::to_string(id) + ".icc");
    stage = &Embed(std::make_unique<stageViewProfile>(fw::JSONItem()));
    // Counted on the way to the stage's own handler.
    auto bound = stage->containerProofTune().onChanged;
    // Embed has already run the stage's openings, so its own handler can be copied out and
    // wrapped. Assigning replaces that handler; without the call to bound the stage would no
    // longer hear of the change.
    stage->containerProofTune().onChanged = [this, bound] {
      ++changed;
      bound();
    };
  }
  // Reads the table loaded on the display, so the tests see what a flip really did there and not
  // just what the stage reports.
  double Entry128() { return icc_test::Loaded(id, 0).at(128); }
  // Clicks as a user does, then waits out the switch's slide with 100 ms to spare before anything
  // is checked.
  void FlipSwitch() {
    ClickOn(stage->containerProofTune().calibratedSwitch());
    RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  }
  std::string SwitchLabel() { return stage->containerProofTune().calibratedLabel().Text(); }

  uint32_t id = 0;
  stageViewProfile* stage = nullptr;
  int changed = 0;
};

// Walks through two visits: the first ends uncalibrated, and the second must bring switch, label,
// gallery and display table back together.
TEST_F(ViewProfileTest, ShowingAfterAnUncalibratedVisitIsCalibratedAgainSwitchIncluded) {
  stage->RaiseShown();
  EXPECT_NEAR(Entry128(), kProfileEntry, 0.01);
  FlipSwitch();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(SwitchLabel(), S::UncalibratedText());
  EXPECT_FALSE(stage->IsCalibrated());
  EXPECT_FALSE(stage->containerGallery().isCalibrated()) << "the gallery follows the switch";
  EXPECT_NEAR(Entry128(), kLinearEntry, 0.01);
  stage->RaiseHidden();
  EXPECT_NEAR(Entry128(), kLinearEntry, 0.01) << "hiding leaves the table as the user left it";

  // The switch still stands at uncalibrated here, so this showing has a real change to make. The
  // counter staying at 1 shows that it was made without going through onChanged.
  stage->RaiseShown();
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_TRUE(stage->containerProofTune().calibratedSwitch().Value());
  EXPECT_EQ(SwitchLabel(), S::CalibratedText());
  EXPECT_TRUE(stage->IsCalibrated());
  EXPECT_TRUE(stage->containerGallery().isCalibrated());
  EXPECT_NEAR(Entry128(), kProfileEntry, 0.01) << "the profile's table";
  EXPECT_EQ(changed, 1) << "the switch was set without a flip of its own";
}

TEST_F(ViewProfileTest, SetCalibratedSwitchToActsOnlyOnADifferentValue) {
  stage->RaiseShown();
  stage->SetCalibratedSwitchTo(true);
  // Waits as long as a real flip would take, so a change reported late would still be counted.
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_EQ(changed, 0);
  EXPECT_NEAR(Entry128(), kProfileEntry, 0.01);

  stage->SetCalibratedSwitchTo(false);
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  // A lower bound: setting the switch from code must be reported, but how often is left open.
  EXPECT_GE(changed, 1);
  EXPECT_FALSE(stage->containerGallery().isCalibrated());
  EXPECT_EQ(SwitchLabel(), S::UncalibratedText());
  EXPECT_NEAR(Entry128(), kLinearEntry, 0.01);
}

TEST_F(ViewProfileTest, TheFullScreenButtonHandsTheGallerysStateToTheSwitch) {
  stage->RaiseShown();
  // Changes the gallery's state alone, so the switch can learn of it only through the full-screen
  // button below.
  stage->containerGallery().SetIsCalibrated(false);
  bool shown = false;
  // Queued before the press, because the press runs the window modally and would otherwise wait
  // for someone to close it. The pointer cast gives null for a window of another type, so shown
  // stays false and Escape is still sent.
  fw::testing::QueueModalStep([&shown](fw::Window& w) {
    shown = dynamic_cast<ombrixProofFullScreenWindow*>(&w) != nullptr;
    fw::testing::PressKey(w, "\x1b");
  });
  stage->containerGallery().buttonFullScreen().Press();
  EXPECT_TRUE(shown) << "the full-screen proof window";
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_FALSE(stage->containerProofTune().calibratedSwitch().Value());
  EXPECT_NEAR(Entry128(), kLinearEntry, 0.01);
}

// First checks that a reload drops the change of each slider in turn, then that a saved value
// survives the reload and that a reset leaves it.
TEST_F(ViewProfileTest, AMovedSliderIsDirtyUntilSavedOrReloaded) {
  stage->RaiseShown();
  viewProfileTavrelTune& tab = stage->containerProofTune().tuneTab();
  EXPECT_FALSE(stage->isDirty());
  for (int which : {Model::kTemperature, Model::kTint, Model::kGamma, Model::kBrightness}) {
    SCOPED_TRACE(which);
    // Ten below that slider's own neutral position, so every pass makes a real change whatever the
    // neutral value is.
    tab.slider(which).SetValue(Model::kNeutral[static_cast<size_t>(which)] - 10);
    EXPECT_TRUE(stage->isDirty());
    EXPECT_TRUE(tab.buttonSave().Enabled());
    // Reloads the tuning. Nothing has been saved yet, so the slider goes back to neutral, and the
    // next pass starts clean.
    stage->UpdateTune();
    EXPECT_FALSE(stage->isDirty());
    EXPECT_EQ(tab.slider(which).Value(), Model::kNeutral[static_cast<size_t>(which)]) << "unsaved changes dropped";
  }
  tab.slider(Model::kGamma).SetValue(30);
  // Saving ends in a notice box that waits for an answer, so the press on OK is queued first. The
  // reference cast throws std::bad_cast if another kind of window appears.
  fw::testing::QueueModalStep([](fw::Window& w) { dynamic_cast<OKCancelDialog&>(w).m_OK().Press(); });
  EXPECT_TRUE(stage->SaveTune());
  EXPECT_FALSE(stage->isDirty());
  stage->UpdateTune();
  EXPECT_EQ(tab.slider(Model::kGamma).Value(), 30) << "the saved tuning stays";
  // The sliders go to neutral although 30 was saved, and the stage still counts as clean
  // afterwards.
  stage->ResetTune();
  EXPECT_EQ(tab.slider(Model::kGamma).Value(), Model::kNeutral[Model::kGamma]);
  EXPECT_FALSE(stage->isDirty());
}

TEST_F(ViewProfileTest, UncalibratedKeepsTheSlidersAsideAndLocksThem) {
  stage->RaiseShown();
  viewProfileTavrelTune& tab = stage->containerProofTune().tuneTab();
  // This position is left unsaved, so when it returns after the second flip it can't have come
  // from the profile.
  tab.slider(Model::kBrightness).SetValue(80);
  FlipSwitch();
  EXPECT_EQ(tab.slider(Model::kBrightness).Value(), Model::kNeutral[Model::kBrightness]);
  EXPECT_FALSE(tab.slider(Model::kBrightness).Enabled());
  EXPECT_NEAR(Entry128(), kLinearEntry, 0.01);
  FlipSwitch();
  EXPECT_EQ(tab.slider(Model::kBrightness).Value(), 80) << "the positions come back";
  EXPECT_TRUE(tab.slider(Model::kBrightness).Enabled());
}

// SetGammaObject is not called here, so both objects compared below are the ones the stage chose
// by itself.
TEST_F(ViewProfileTest, WithoutAGammaObjectBothPanelsWorkOnTheCurrentDisplay) {
  stage->RaiseShown();
  EXPECT_EQ(stage->GammaObject(), Globals::gGamma);
  EXPECT_EQ(stage->containerGallery().GammaObject(), Globals::gGamma);
  EXPECT_NE(stage->containerGallery().PictureToDrawMBS(false), nullptr) << "the sample overview, rendered";
}

TEST_F(ViewProfileTest, TuneOnlyShowsTheTuneTabAlone) {
  stage->SetTuneOnly();
  Panel& panel = stage->containerProofTune();
  EXPECT_FALSE(panel.tabBar().Visible());
  EXPECT_FALSE(panel.proofTab().Visible());
  EXPECT_TRUE(panel.tuneTab().Visible());
  // With the tab bar hidden, the tune tab must sit where the proof tab would, leaving no gap of
  // its own.
  EXPECT_EQ(panel.tuneTab().Top(), panel.proofTab().Top());
}

// The stage's gallery rendering the sample overview for displays whose
// profiles were saved through the calibration library (then given colours
// Little CMS can link, since the virtual colorimeter never measured them).
class ViewProfileRenderTest : public StagesTest {
 protected:
  // More than one display is needed, since the test gives the displays at index 0 and 1 different
  // profiles.
  const char* Description() const override { return main_window_test::kThreeDisplays; }
  test_world::Options WorldOptions() const override {
    test_world::Options options = StagesTest::WorldOptions();
    options.plugins = true;
    return options;
  }
  // Falls back to the working directory when TAVREL_BINARY_DIR is unset: "/b" gives
  // "/b/share/tavrel", and no value gives "./share/tavrel".
  static std::string Data() {
    const char* binary = std::getenv("TAVREL_BINARY_DIR");
    return std::string(binary ? binary : ".") + "/share/tavrel";
  }
  void SetUp() override {
    StagesTest::SetUp();
    stage = &Embed(std::make_unique<stageViewProfile>(fw::JSONItem()));
  }
  // Saves through the library first, so that the display has a profile file whose path can be
  // asked for, then overwrites that file's contents. The bytes are returned so the caller can hand
  // them to Expected.
  std::string Profiled(const plugins::Lumtra& display, const std::string& name, const std::string& bytes) {
    EXPECT_EQ(plugins::SaveProfileToDisk(display, name, "", 1, true), 0);
    std::string path;
    CMSSupport::GetProfilePath(display, path);
    EXPECT_TRUE(proofcore_testing::WriteBytes(path, bytes));
    return bytes;
  }
  // The before picture through Adobe RGB (1998) -> the display profile,
  // relative colorimetric, as Little CMS computes it here.
  static std::vector<uint8_t> Expected(const image::LargePicture& before, const std::string& display) {
    const std::string adobe = Data() + "/Support/Resources/Defs/Adobe RGB (1998).icc";
    cmsHPROFILE in = cmsOpenProfileFromFile(adobe.c_str(), "r");
    cmsHPROFILE out = cmsOpenProfileFromMem(display.data(), static_cast<cmsUInt32Number>(display.size()));
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::vector<uint8_t> pixels;
    for (int64_t y = 0; y < before.Height(); ++y) {
      std::string row = before.RowInFormat(y, image::kFormatRGB);
      // Both sides use the same 8-bit RGB layout, so a row can be converted in place. The size
      // counts pixels, not bytes: a row of 100 pixels passes 100 although it holds 300 bytes.
      cmsDoTransform(t, row.data(), row.data(), static_cast<cmsUInt32Number>(before.Width()));
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return pixels;
  }
  // Joins the rows from top to bottom in the layout Expected uses, so the two results can be
  // compared byte for byte.
  static std::vector<uint8_t> Pixels(const image::LargePicture& p) {
    std::vector<uint8_t> out;
    for (int64_t y = 0; y < p.Height(); ++y) {
      const std::string row = p.RowInFormat(y, image::kFormatRGB);
      out.insert(out.end(), row.begin(), row.end());
    }
    return out;
  }

  stageViewProfile* stage = nullptr;
};

TEST_F(ViewProfileRenderTest, EachDisplayObjectRendersTheOverviewThroughItsOwnProfile) {
  ASSERT_FALSE(Globals::gGammaTracker.IsNil());
  const plugins::Lumtra first = Globals::gGammaTracker.GetGammaObject(0);
  const plugins::Lumtra second = Globals::gGammaTracker.GetGammaObject(1);
  ASSERT_FALSE(first.IsNil());
  ASSERT_FALSE(second.IsNil());
  // Both profiles are in place before either display is given to the stage, because setting the
  // object renders at once.
  const std::string wide = Profiled(first, "Proofed one", proofcore_testing::WideGamutDisplayProfile());
  const std::string srgb = Profiled(second, "Proofed two", proofcore_testing::SRGBLikeDisplayProfile());
  viewProfileGallery& gallery = stage->containerGallery();

  stage->SetGammaObject(first);
  ASSERT_NE(gallery.fPrintPreviewPictureMBS, nullptr);
  ASSERT_NE(gallery.fMatchedPictureMBS, nullptr);
  EXPECT_EQ(gallery.fImageIndex, 0) << "the overview";
  EXPECT_EQ(Pixels(*gallery.fMatchedPictureMBS), Expected(*gallery.fPrintPreviewPictureMBS, wide));
  // Makes sure the profile changes the picture at all; otherwise a gallery that skipped the
  // conversion could pass.
  EXPECT_NE(Pixels(*gallery.fMatchedPictureMBS), Pixels(*gallery.fPrintPreviewPictureMBS));

  // Another display: its own profile, not the first display's transform.
  stage->SetGammaObject(second);
  EXPECT_EQ(Pixels(*gallery.fMatchedPictureMBS), Expected(*gallery.fPrintPreviewPictureMBS, srgb));
  EXPECT_NE(Pixels(*gallery.fMatchedPictureMBS), Expected(*gallery.fPrintPreviewPictureMBS, wide));

  // The stage's refresh keeps the display object and renders it again.
  stage->RaiseShown();
  EXPECT_EQ(gallery.GammaObject(), second);
  EXPECT_EQ(Pixels(*gallery.fMatchedPictureMBS), Expected(*gallery.fPrintPreviewPictureMBS, srgb));
  EXPECT_TRUE(world_->TakeMessages().empty()) << "the working spaces and every sample were found";
}

}  // namespace
}  // namespace stages_test
