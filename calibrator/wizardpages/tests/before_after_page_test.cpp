// The before-and-after page as page 0 of the classic wizard's sheet: made by
// the sheet from the page table, it hands over to the newer interface when
// it becomes current (the dark mode read from the preferences), its Action
// moves the wizard to the display selection with an empty return stack, and
// leaving it moves the wizard's Action button away and names Next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/controls.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "proofer/CAL_BeforeAfter.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"

namespace {

using wizard_test::WizardTest;

class BeforeAfterInSheet : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    // The services the application would lend: the hand-over recorded.
    WizardProofer::ApplicationHost().jumpIntoTavrelProof = [this] { ++jumps; };
  }
  void TearDown() override {
    WizardProofer::ApplicationHost() = ProoferHost{};
    WizardTest::TearDown();
  }
  int jumps = 0;
};

TEST_F(BeforeAfterInSheet, PageZeroHandsOverAndItsActionGoesToTheDisplaySelection) {
  Globals::gNewPrefs->SetValue("Dark_Mode", true);
  WizardSheet& sheet = Open();
  fw::PushButton& action = wizard_->Add<fw::PushButton>("ActionButton", 700, 638, 100, 22);
  sheet.actionButton = &action;
  auto* page = dynamic_cast<CAL_BeforeAfter*>(sheet.mPage[0]);
  ASSERT_NE(page, nullptr);
  sheet.SetValue(0);
  page->OnSetActive();
  EXPECT_EQ(jumps, 1);
  EXPECT_TRUE(page->DarkModeBox().Value());
  EXPECT_TRUE(page->DarkModeBox().Visible());
  EXPECT_TRUE(page->fDarkMode);

  sheet.PushReturn(12);
  wizard_->next.SetCaption("Continue");
  page->WP_Action();
  EXPECT_EQ(sheet.CurrentIndex(), 53);
  EXPECT_TRUE(sheet.ReturnStack().empty());
  EXPECT_FALSE(action.Visible());
  EXPECT_EQ(action.Left(), 1000);
  EXPECT_EQ(wizard_->next.Caption(), "Next");
}

}  // namespace
