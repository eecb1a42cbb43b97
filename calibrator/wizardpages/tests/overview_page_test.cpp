// The profile overview page (23) in the sheet with the real routing: its
// opening colours, the Next caption while it is shown, and its three
// action buttons, whose printing and information window are the shell's.
#include <gtest/gtest.h>

#include <string>

#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "wizard_env.h"
#include "wizardpages/CAL_ProfileOverview.h"
#include "wizardpages/RegisterPages.h"

namespace {

using wizard_test::WizardTest;

constexpr fw::Color kWhite = fw::ColorFromHex(0xFFFFFF);
constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);

class CountingShell : public wizard_test::RecordingShell {
 public:
  void PrintInformation() override { ++prints; }
  void DoMenuItemInformation() override { ++informations; }
  int prints = 0, informations = 0;
};

class OverviewPage : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    SetRunningShell(&counting_);
  }
  void TearDown() override {
    SetRunningShell(nullptr);
    WizardTest::TearDown();
  }

  WizardSheet& sheet() { return wizard_->sheet; }
  CAL_ProfileOverview& Page() {
    auto* page = dynamic_cast<CAL_ProfileOverview*>(sheet().mPage[23]);
    EXPECT_NE(page, nullptr);
    return *page;
  }
  // Reaches the overview from page 22 by a jump, as the walk's last Next
  // does, so that Back has a page to go to.
  CAL_ProfileOverview& Reach() {
    Open();
    sheet().SetValue(22);
    sheet().CurrentPage()->WP_Go(23);
    EXPECT_EQ(sheet().CurrentIndex(), 23);
    return Page();
  }

  CountingShell counting_;
};

TEST_F(OverviewPage, TheOpeningColoursThePageOnce) {
  Open();
  CAL_ProfileOverview& page = Page();
  EXPECT_FALSE(page.mInitializing);
  EXPECT_TRUE(page.ProfileCheckBox1.Value());
  EXPECT_FALSE(page.ProfileCheckBox2.Value());
  EXPECT_TRUE(page.GamutRadio(0).Value());
  EXPECT_FALSE(page.GamutRadio(7).Value());
  EXPECT_EQ(page.sRGBLabel.Text(), "sRGB \\ Rec709");
  // The light design texts (exactly 0xFFFEFE) turn black; the coverage
  // figures keep their colours.
  for (const fw::Label* label : {&page.ScreenTitle, &page.CompareYourDisplay, &page.ChooseProfileTitle,
                                 &page.CompareToTitle})
    EXPECT_EQ(label->TextColor(), ClassicColours::kText) << label->Name();
  EXPECT_EQ(page.PercentAdobeRGBText1.TextColor(), fw::ColorFromHex(0xFF0000));
  EXPECT_EQ(page.PercentAdobeRGBText2.TextColor(), fw::ColorFromHex(0x2B94E6));
  for (int i = 0; i < CAL_ProfileOverview::kReferenceSpaces; ++i)
    EXPECT_EQ(page.ReferenceLabel(i).TextColor(), kBlack) << i;
  // The chart's panel white, the choice panels the classic grey; the
  // borders as designed.
  EXPECT_EQ(page.Rectangle1.FillColor(), kWhite);
  EXPECT_EQ(page.Rectangle1.BorderColor(), kBlack);
  EXPECT_EQ(page.ChooseProfiles.FillColor(), ClassicColours::kRect);
  EXPECT_EQ(page.ColorSpace.FillColor(), ClassicColours::kRect);
  EXPECT_EQ(page.ColorSpace.BorderColor(), fw::ColorFromHex(0x2F2F2F));
  EXPECT_EQ(page.Height(), CAL_ProfileOverview::kPageHeight);
}

TEST_F(OverviewPage, TheReferenceRadiosAreOneGroup) {
  Open();
  CAL_ProfileOverview& page = Page();
  page.GamutRadio(5).SetValue(true);
  for (int i = 0; i < CAL_ProfileOverview::kReferenceSpaces; ++i) EXPECT_EQ(page.GamutRadio(i).Value(), i == 5) << i;
  EXPECT_FALSE(page.ProfileCheckBox1.Value() == page.ProfileCheckBox2.Value()) << "the boxes are not in the group";
  // The members are of the page's class; one added at run time has the
  // set's shared handler.
  using Radio = class CAL_ProfileOverview::GamutRadio;
  for (int i = 0; i < CAL_ProfileOverview::kReferenceSpaces; ++i)
    EXPECT_EQ(page.Find<Radio>("GamutRadio", i), &page.GamutRadio(i)) << i;
  EXPECT_TRUE(page.Add<Radio>("GamutRadio", 807, 423, 20, 20, page).onAction);
}

TEST_F(OverviewPage, NextReadsQuitWhileThePageIsShown) {
  CAL_ProfileOverview& page = Reach();
  EXPECT_EQ(wizard_->next.Caption(), "Quit");
  EXPECT_FALSE(page.ActionButtonAdvancedAnalysis.Visible());
  // Help leaves the caption; Back puts "Next" back before page 22 shows.
  page.WP_Help();
  EXPECT_EQ(wizard_->next.Caption(), "Quit");
  page.WP_Back();
  EXPECT_EQ(sheet().CurrentIndex(), 22);
  EXPECT_EQ(wizard_->next.Caption(), "Next");
  // A jump away asks OnKillActive, which also restores it.
  sheet().CurrentPage()->WP_Go(23);
  EXPECT_EQ(wizard_->next.Caption(), "Quit");
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_EQ(wizard_->next.Caption(), "Next");
}

TEST_F(OverviewPage, TheTitleOfTheChoicesIsFittedOnce) {
  CAL_ProfileOverview& page = Reach();
  EXPECT_TRUE(page.fExpansionDone);
  const int top = page.ChooseProfileTitle.Top(), height = page.ChooseProfileTitle.Height();
  // A later entry with a longer text changes nothing.
  page.ChooseProfileTitle.SetText(std::string(200, 'W'));
  page.OnSetActive();
  EXPECT_EQ(page.ChooseProfileTitle.Top(), top);
  EXPECT_EQ(page.ChooseProfileTitle.Height(), height);
}

TEST_F(OverviewPage, OneDisplayHidesCalibrateAnother) {
  CAL_ProfileOverview& page = Reach();
  EXPECT_FALSE(page.ActionButtonCalibrateAnother.Visible());
}

TEST_F(OverviewPage, PrintAndViewInfoAreTheShellsOnePerClick) {
  CAL_ProfileOverview& page = Reach();
  fw::testing::Click(page.ActionButtonViewInfo);
  fw::testing::Click(page.ActionButtonViewInfo);
  fw::testing::Click(page.ActionButtonPrint);
  EXPECT_EQ(counting_.informations, 2);
  EXPECT_EQ(counting_.prints, 1);
  EXPECT_EQ(sheet().CurrentIndex(), 23) << "neither leaves the page";
}

class OverviewPageTwoDisplays : public OverviewPage {
 protected:
  std::string Description() const override { return "two-displays.json"; }
};

TEST_F(OverviewPageTwoDisplays, CalibrateAnotherGoesToPage47WithAnEmptyStack) {
  CAL_ProfileOverview& page = Reach();
  ASSERT_TRUE(page.ActionButtonCalibrateAnother.Visible());
  fw::testing::Click(page.ActionButtonCalibrateAnother);
  EXPECT_EQ(sheet().CurrentIndex(), 47);
  EXPECT_TRUE(sheet().ReturnStack().empty());
  EXPECT_EQ(wizard_->next.Caption(), "Next") << "leaving by the jump restored the caption";
}

}  // namespace
