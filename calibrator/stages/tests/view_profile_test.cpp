// The view-profile stage on the virtual display whose profile holds a table
// of gamma 2 (entry 128 about 0.25; a linear ramp has about 0.5 there): the
// calibrated switch and the gallery follow one state, each showing puts the
// display back to calibrated, and the tuning's dirty state.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "stages/stageViewProfile.h"
#include "stages_env.h"

namespace stages_test {
namespace {

namespace S = TavrelUI::Strings::Common;
using Panel = viewProfileProofTuneParent;

constexpr double kProfileEntry = 0.25, kLinearEntry = 128.0 / 255.0;

class ViewProfileTest : public StagesTest {
 protected:
  void SetUp() override {
    StagesTest::SetUp();
    id = Globals::gGamma.GetMonitorHandle();
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id,
                      "Display" + std::to_string(id) + ".icc");
    stage = &Embed(std::make_unique<stageViewProfile>(fw::JSONItem()));
    // Counted on the way to the stage's own handler.
    auto bound = stage->containerProofTune().onChanged;
    stage->containerProofTune().onChanged = [this, bound] {
      ++changed;
      bound();
    };
  }
  double Entry128() { return icc_test::Loaded(id, 0).at(128); }
  void FlipSwitch() {
    ClickOn(stage->containerProofTune().calibratedSwitch());
    RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  }
  std::string SwitchLabel() { return stage->containerProofTune().calibratedLabel().Text(); }

  uint32_t id = 0;
  stageViewProfile* stage = nullptr;
  int changed = 0;
};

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
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_EQ(changed, 0);
  EXPECT_NEAR(Entry128(), kProfileEntry, 0.01);

  stage->SetCalibratedSwitchTo(false);
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_GE(changed, 1);
  EXPECT_FALSE(stage->containerGallery().isCalibrated());
  EXPECT_EQ(SwitchLabel(), S::UncalibratedText());
  EXPECT_NEAR(Entry128(), kLinearEntry, 0.01);
}

TEST_F(ViewProfileTest, TheFullScreenButtonHandsTheGallerysStateToTheSwitch) {
  stage->RaiseShown();
  stage->containerGallery().SetIsCalibrated(false);
  stage->containerGallery().buttonFullScreen().Press();
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_FALSE(stage->containerProofTune().calibratedSwitch().Value());
  EXPECT_NEAR(Entry128(), kLinearEntry, 0.01);
}

TEST_F(ViewProfileTest, AMovedSliderIsDirtyUntilSavedOrReloaded) {
  stage->RaiseShown();
  Panel& panel = stage->containerProofTune();
  EXPECT_FALSE(stage->isDirty());
  for (Panel::Slider which : {Panel::kWhitePoint, Panel::kTint, Panel::kGamma, Panel::kBrightness}) {
    SCOPED_TRACE(which);
    panel.tuneSlider(which).SetValue(Panel::kNeutral[which] - 10);
    EXPECT_TRUE(stage->isDirty());
    EXPECT_TRUE(panel.buttonSave().Enabled());
    stage->UpdateTune();
    EXPECT_FALSE(stage->isDirty());
    EXPECT_EQ(panel.tuneSlider(which).Value(), Panel::kNeutral[which]) << "unsaved changes dropped";
  }
  panel.tuneSlider(Panel::kGamma).SetValue(30);
  EXPECT_TRUE(stage->SaveTune());
  EXPECT_FALSE(stage->isDirty());
  stage->UpdateTune();
  EXPECT_EQ(panel.tuneSlider(Panel::kGamma).Value(), 30) << "the saved tuning stays";
  stage->ResetTune();
  EXPECT_EQ(panel.tuneSlider(Panel::kGamma).Value(), Panel::kNeutral[Panel::kGamma]);
  EXPECT_FALSE(stage->isDirty());
}

TEST_F(ViewProfileTest, UncalibratedKeepsTheSlidersAsideAndLocksThem) {
  stage->RaiseShown();
  Panel& panel = stage->containerProofTune();
  panel.tuneSlider(Panel::kBrightness).SetValue(80);
  FlipSwitch();
  EXPECT_EQ(panel.tuneSlider(Panel::kBrightness).Value(), Panel::kNeutral[Panel::kBrightness]);
  EXPECT_FALSE(panel.tuneSlider(Panel::kBrightness).Enabled());
  FlipSwitch();
  EXPECT_EQ(panel.tuneSlider(Panel::kBrightness).Value(), 80) << "the positions come back";
  EXPECT_TRUE(panel.tuneSlider(Panel::kBrightness).Enabled());
}

TEST_F(ViewProfileTest, WithoutAGammaObjectBothPanelsWorkOnTheCurrentDisplay) {
  stage->RaiseShown();
  EXPECT_EQ(stage->GammaObject(), Globals::gGamma);
  EXPECT_EQ(stage->containerGallery().GammaObject(), Globals::gGamma);
  EXPECT_FALSE(stage->containerGallery().ProofImage().IsNil());
}

TEST_F(ViewProfileTest, TuneOnlyShowsTheTuneTabAlone) {
  stage->SetTuneOnly();
  Panel& panel = stage->containerProofTune();
  EXPECT_FALSE(panel.tabBar().Visible());
  EXPECT_FALSE(panel.proofTab().Visible());
  EXPECT_TRUE(panel.tuneTab().Visible());
  EXPECT_EQ(panel.tuneTab().Top(), panel.proofTab().Top());
}

}  // namespace
}  // namespace stages_test
