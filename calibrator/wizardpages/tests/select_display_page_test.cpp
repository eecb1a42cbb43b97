// The classic wizard's select-display page (53): the selector it sets up
// with two displays, leaving with another display chosen, the Back button,
// the opening's colours and places, and "suctionCup" on every attempt to
// leave. In the sheet of a wizard window, on the virtual displays, temporary
// records and preferences and the driven clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/STRs.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_Monitor.h"

namespace {

using wizard_test::WizardTest;

class SelectDisplayPageTest : public WizardTest {
 protected:
  std::string Description() const override { return displays_; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i) {
      DisplayInfo::SetValue(Display(i), "DisplayNameUser", i == 0 ? "Left" : "Right");
      DisplayInfo::SetValue(Display(i), "NewMonitorList", "0");
      Display(i).SetMonitorType(0);
    }
    if (Globals::gGammaTracker.GetCount() > 1) DisplayInfo::SetValue(Display(1), "LastCalibrated", "2026-11-30");
  }
  static plugins::Lumtra Display(int64_t index) { return Globals::gGammaTracker.GetGammaObject(index); }
  TGT_Monitor& Enter() {
    if (!wizard_) Open();
    wizard_->sheet.SetValue(53);
    auto& page = dynamic_cast<TGT_Monitor&>(*wizard_->sheet.CurrentPage());
    page.OnSetActive();
    return page;
  }
  void AnswerQuestion(bool ok) {
    fw::testing::QueueModalStep([this, ok](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      questions_.push_back(box.m_Message().Text());
      fw::testing::Click(ok ? box.m_OK() : box.m_Cancel());
    });
  }
  // The text the preference file holds (the store answers "suctionCup"
  // False whatever the file says).
  static std::string Pref(const std::string& key) {
    const fw::FolderItem file =
        PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder())
            .Child(STRs::IDS_PrefsFileName());
    return Preferences(file, Preferences::DeferOpen{}).GetValue(key);
  }

  std::string displays_ = "two-displays.json";
  std::vector<std::string> questions_;
};

TEST_F(SelectDisplayPageTest, TwoDisplaysAreOfferedWithTheSuffixAndTheSelectorSwitchesAtOnceFromThenOn) {
  Open();
  auto& page = dynamic_cast<TGT_Monitor&>(*wizard_->sheet.mPage[53]);
  EXPECT_FALSE(page.m_selectMonitorControl.m_switchImmidiately);
  wizard_->back.SetVisible(false);
  Enter();
  const fw::PopupMenu& menu = page.m_selectMonitorControl.m_Monitor;
  ASSERT_EQ(menu.RowCount(), 2);
  EXPECT_EQ(menu.RowText(0), "Left - Uncalibrated");
  EXPECT_EQ(menu.RowText(1), "Right");
  EXPECT_TRUE(page.multipleMonitors);
  EXPECT_TRUE(page.m_selectMonitorControl.m_switchImmidiately);
  EXPECT_TRUE(page.m_SelectDisplayRect.Visible());
  EXPECT_TRUE(wizard_->back.Visible());
  // The opening: the panel alone 2 points right, every label black.
  EXPECT_EQ(page.m_SelectDisplayRect.Left(), 173);
  EXPECT_EQ(page.StaticText1.Left(), 187);
  EXPECT_EQ(page.m_selectMonitorControl.Left(), 187);
  EXPECT_EQ(page.m_SelectDisplayRect.FillColor(), ClassicColours::kRect);
  for (fw::Label* label : {&page.ScreenTitle, &page.BeforeYouBegin, &page.StaticText1})
    EXPECT_EQ(label->TextColor(), std::optional<fw::Color>(ClassicColours::kText)) << label->Name();
  EXPECT_EQ(page.ScreenTitle.Text(), "Select Display");
}

TEST_F(SelectDisplayPageTest, LeavingWithTheSecondChosenMakesItCurrent) {
  TGT_Monitor& page = Enter();
  AnswerQuestion(true);  // switching at once: the move is asked about now
  fw::testing::ChooseRow(page.m_selectMonitorControl.m_Monitor, 1);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(1).GetMonitorHandle());
  EXPECT_EQ(Pref("suctionCup"), "False");
}

TEST_F(SelectDisplayPageTest, SuctionCupIsWrittenFalseOnEveryAttemptUnlessTheDisplayIsACRT) {
  TGT_Monitor& page = Enter();
  const struct {
    int64_t kind;
    const char* expected;
  } table[] = {{0, "False"}, {2, "False"}, {3, "False"}, {-1, "False"}, {1, "True"}};
  for (const auto& row : table) {
    Globals::gNewPrefs->SetValue("suctionCup", true);
    Globals::gGamma.SetMonitorType(row.kind);
    wizard_->back.SetVisible(false);
    EXPECT_TRUE(page.OnKillActive()) << row.kind;
    EXPECT_EQ(Pref("suctionCup"), row.expected) << row.kind;
    EXPECT_TRUE(wizard_->back.Visible()) << row.kind;
  }
  // A refused leave writes it too.
  Globals::gGamma.SetMonitorType(0);
  Globals::gNewPrefs->SetValue("suctionCup", true);
  Enter();
  page.m_selectMonitorControl.m_switchImmidiately = false;
  fw::testing::ChooseRow(page.m_selectMonitorControl.m_Monitor, 1);
  AnswerQuestion(false);
  EXPECT_FALSE(page.OnKillActive());
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(Pref("suctionCup"), "False");
  EXPECT_TRUE(wizard_->back.Visible());
}

class SelectDisplayPageOneDisplayTest : public SelectDisplayPageTest {
 protected:
  SelectDisplayPageOneDisplayTest() { displays_ = "one-display.json"; }
};

TEST_F(SelectDisplayPageOneDisplayTest, WithOneDisplayLeavingAsksNothing) {
  TGT_Monitor& page = Enter();
  EXPECT_FALSE(page.multipleMonitors);
  EXPECT_TRUE(page.OnKillActive());  // a question would find no answer queued
}

}  // namespace
