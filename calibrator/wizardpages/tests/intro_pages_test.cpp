// The classic wizard's first pages: the workflow choice (54), the welcome
// checklist (12) and the workflow selection (4), and the option cards they
// are built of. The pages run in the sheet with the real routing, on a
// temporary preference file and the driven clock.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "card_members.h"
#include "wizard_env.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/INF_SoftProofWorkflow.h"
#include "wizardpages/OptionCards.h"
#include "wizardpages/RegisterPages.h"

namespace {

using wizard_test::WizardTest;

// The card tests compare fills with these two. A card can also hold a third colour: on page 4 the
// unchosen cards keep the form's 0x4D4D4D until the user first chooses.
constexpr fw::Color kChosen = ClassicColours::kRect;
constexpr fw::Color kUnchosen = ClassicColours::kLighterRect;

// One fixture serves every page here. Each group of tests reaches it through an alias, so the test
// names carry the page while set-up and helpers stay shared. The wizard is not opened in SetUp:
// each test calls Open itself, after it has stored the preferences or translations the page is to
// find.
class PagesTest : public WizardTest {
 protected:
  bool Translations() const override { return true; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
  }

  // Gives the stored text as it stands, so a test can tell "TRUE" from "True" and see whether a
  // page has written the value again.
  std::string Pref(const std::string& key) { return Globals::gNewPrefs->GetValue(key); }

  // Valid only between Open and the reset of wizard_, since it dereferences that pointer.
  WizardSheet& sheet() { return wizard_->sheet; }
  template <class Page>
  Page& Current() {
    // The cast checks the page's class as well as its place, and the message names the index the
    // routing really reached.
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << "page " << sheet().CurrentIndex();
    return *page;
  }
  // Shows a page as the wizard does when it is reached.
  template <class Page>
  Page& Enter(int64_t index) {
    // Sets the index directly instead of walking a route, then runs the activation by hand. A test
    // can so land on page 4 whatever pages would normally lead there.
    sheet().SetValue(index);
    Page& page = Current<Page>();
    page.OnSetActive();
    return page;
  }
  // The current page is looked up at each call, so repeated calls walk on from wherever the last
  // one ended.
  void Next() { sheet().CurrentPage()->WP_Next(); }
  void Back() { sheet().CurrentPage()->WP_Back(); }

  // The colour the window shows at a point of a control of the page.
  fw::Color Pixel(const fw::Control& control, int dx, int dy) {
    // Pending events run first, so that a fill set just before has been painted when the pixel is
    // read.
    fw::testing::ProcessEvents();
    const WizardPage& page = *sheet().CurrentPage();
    // Positions are relative to the parent, so the offsets of sheet, page and control add up to
    // window coordinates. With sheet and page at 0, a card at 174 and dx 10, column 184 is read.
    return fw::testing::PixelAt(*wizard_, sheet().Left() + page.Left() + control.Left() + dx,
                                sheet().Top() + page.Top() + control.Top() + dy);
  }

  // The next message box is answered with OK; its text and whether it
  // showed Cancel are kept.
  void AnswerOK() {
    // Must be queued before the action that opens the box, because that action does not return
    // until the modal box is closed. Text and Cancel are read before the click, while the box is
    // still open. Another kind of window makes the reference cast throw.
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      messages_.push_back(box.m_Message().Text());
      cancelShown_ = box.m_Cancel().Visible();
      fw::testing::Click(box.m_OK());
    });
  }

  std::vector<std::string> messages_;
  // Starts as true so that a later false proves a box was really looked at.
  bool cancelShown_ = true;
};

// ---------------------------------------------------------------- page 54

using WorkflowChoicePage = PagesTest;

// With nothing stored, card 0 is the default. Radio and panel fill are checked separately, since
// the fill is set by the page and does not follow from the radio's value.
TEST_F(WorkflowChoicePage, FreshStartChoosesCalibrationAndHidesBack) {
  Open();
  auto& page = Current<INF_SoftProofWorkflow>();
  EXPECT_EQ(sheet().CurrentIndex(), 54);
  EXPECT_TRUE(page.AttachmentRadio0.Value());
  EXPECT_FALSE(page.AttachmentRadio1.Value());
  EXPECT_EQ(page.AttachmentRect0.FillColor(), kChosen);
  EXPECT_EQ(page.AttachmentRect1.FillColor(), kUnchosen);
  EXPECT_FALSE(wizard_->back.Visible());
  // The opening: labels black, both panels and what lies on them two
  // pixels to the right.
  EXPECT_EQ(page.ScreenTitle.TextColor(), ClassicColours::kText);
  EXPECT_EQ(page.SoftProofingText1.TextColor(), ClassicColours::kText);
  EXPECT_EQ(page.AttachmentRect0.Left(), 174);
  EXPECT_EQ(page.AttachmentRect1.Left(), 174);
  EXPECT_EQ(page.AttachmentRadio1.Left(), 193);
  EXPECT_EQ(page.SoftProofingText.Left(), 420);
  EXPECT_EQ(page.ScreenTitle.Left(), 174);
}

TEST_F(WorkflowChoicePage, CardMembersAreThePagesClassesAndTheOneWithoutIndexIsMemberZero) {
  Open();
  auto& page = Current<INF_SoftProofWorkflow>();
  card_members::ExpectCardMembersOfTheirClasses<INF_SoftProofWorkflow::AttachmentRect, INF_SoftProofWorkflow::AttachmentRadio>(
      page, {"AttachmentRect", "AttachmentRadio", fw::ColorFromHex(0x3B3B3B), false});
}

// The default is written on leaving even though the user touched nothing.
TEST_F(WorkflowChoicePage, NextStoresFalseAndGoesToTheIntroduction) {
  Open();
  Next();
  EXPECT_EQ(Pref("SoftproofAtStartup"), "False");
  EXPECT_EQ(sheet().CurrentIndex(), 12);
  // The welcome page shows Back again.
  EXPECT_TRUE(wizard_->back.Visible());
}

TEST_F(WorkflowChoicePage, SoftProofCardStoresTrueAndGoesToPage55) {
  Open();
  auto& page = Current<INF_SoftProofWorkflow>();
  // The press lands 600 pixels into the panel, while the radio begins only 19 pixels from its left
  // edge (193 against 174). It is therefore the panel that makes the choice, not the radio.
  fw::testing::Click(page.AttachmentRect1, 600, 20);
  EXPECT_TRUE(page.AttachmentRadio1.Value());
  EXPECT_FALSE(page.AttachmentRadio0.Value());
  EXPECT_EQ(page.AttachmentRect1.FillColor(), kChosen);
  EXPECT_EQ(page.AttachmentRect0.FillColor(), kUnchosen);
  Next();
  EXPECT_EQ(Pref("SoftproofAtStartup"), "True");
  EXPECT_EQ(sheet().CurrentIndex(), 55);
}

TEST_F(WorkflowChoicePage, StoredChoiceInAnyCaseIsShownAndEveryShowingHidesBack) {
  // Stored before Open, because the page takes its choice from the preference when it is shown.
  Globals::gNewPrefs->SetValue("SoftproofAtStartup", std::string("tRUe"), true);
  Open();
  auto& page = Current<INF_SoftProofWorkflow>();
  EXPECT_TRUE(page.AttachmentRadio1.Value());
  EXPECT_FALSE(page.AttachmentRadio0.Value());
  EXPECT_EQ(page.AttachmentRect0.FillColor(), kUnchosen);
  // Back is made visible by hand, so that finding it hidden afterwards shows the work of this
  // second activation and not what the first one left.
  wizard_->back.SetVisible(true);
  page.OnSetActive();
  EXPECT_FALSE(wizard_->back.Visible());
  EXPECT_TRUE(page.AttachmentRadio1.Value());
  // A jump away stores the choice as Next does.
  Globals::gNewPrefs->SetValue("SoftproofAtStartup", std::string("False"), true);
  // The preference was just set to "False" behind the page's back. "True" can then only come from
  // the radio that is still on.
  page.WP_Go(12);
  EXPECT_EQ(Pref("SoftproofAtStartup"), "True");
}

// Expected layout for one language. The two heights and tops belong together: a title that needs a
// second line grows from 24 to 40, and the description below moves by the same 16 pixels, from 483
// to 499.
struct LanguageLayout {
  const char* locale;
  const char* code;
  double titleSize;
  int titleHeight, descriptionTop;
};

TEST_F(WorkflowChoicePage, LanguageLayoutIsAppliedOnceForEveryLanguage) {
  // Three outcomes are covered: a smaller font on one line (fr, ja), the normal font on two lines
  // (it, es, ru), and no change (en, de).
  const LanguageLayout cases[] = {
      {"en", "ENU", 16, 24, 483}, {"fr", "FRA", 15, 24, 483}, {"ja", "JPN", 15, 24, 483},
      {"it", "ITA", 16, 40, 499}, {"es", "ESP", 16, 40, 499}, {"ru", "RUS", 16, 40, 499},
      {"de", "DEU", 16, 24, 483},
  };
  for (const LanguageLayout& c : cases) {
    SCOPED_TRACE(c.code);
    // The language is set before Open, so that the page is built and laid out under it.
    world().UseTranslations(c.locale, {{"QVN_21_Strings.kLanguage", c.code}});
    Open();
    auto& page = Current<INF_SoftProofWorkflow>();
    EXPECT_EQ(page.SoftProofingText.FontSize(), c.titleSize);
    EXPECT_EQ(page.SoftProofingText.Height(), c.titleHeight);
    EXPECT_EQ(page.SoftProofingText1.Top(), c.descriptionTop);
    EXPECT_EQ(page.SoftProofingText1.Left(), 420);
    // A second visit (on to page 12 and back) moves nothing again.
    Next();
    // Going on and back activates the same page object a second time. Were the layout not guarded,
    // the Italian description would move from 499 to 515.
    Back();
    ASSERT_EQ(sheet().CurrentIndex(), 54);
    EXPECT_EQ(page.SoftProofingText.Height(), c.titleHeight);
    EXPECT_EQ(page.SoftProofingText1.Top(), c.descriptionTop);
    EXPECT_EQ(page.AttachmentRect1.Left(), 174);
    EXPECT_EQ(page.SoftProofingText.Left(), 420);
    // The layout is applied once per page object, so each language needs a new wizard. Keeping
    // this one would show the next language on a page already adjusted.
    wizard_->Close();
    wizard_.reset();
  }
}

// ---------------------------------------------------------------- page 12

using IntroductionPage = PagesTest;

// The boxes are members of the page's class; one made without an index is
// member 0 with its form and the page's Action handler.
TEST_F(IntroductionPage, BoxesAreThePagesClassAndOneWithoutIndexIsMemberZero) {
  using Box = class INF_Introduction::CheckBox1;
  // The alias above needs the word "class" because the page has a member CheckBox1 that hides the
  // nested class of the same name.
  Open();
  Next();
  auto& page = Current<INF_Introduction>();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page.Find<Box>("CheckBox1", i), &page.CheckBox1(i)) << i;
  // Adds a fifth box under the same name and without an index, to see that it takes index 0 and
  // does not continue the numbering after 3.
  auto& box = page.Add<Box>("CheckBox1", 346, 188, 16, 16, page);
  EXPECT_EQ(box.Index(), 0);
  EXPECT_EQ(box.TabIndex(), 0);
  page.CheckBox1(0).SetValue(true);
  // Ticking box 0 may already have coloured the card, so the fill is put back by hand. The colour
  // found at the end then comes from the added box's handler.
  page.Card(0).SetFillColor(kUnchosen);
  box.onAction();
  EXPECT_EQ(page.Card(0).FillColor(), kChosen);
}

TEST_F(IntroductionPage, RefusesNextUntilAllFourBoxesAreTicked) {
  Open();
  Next();
  auto& page = Current<INF_Introduction>();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(page.CheckBox1(i).Visible());
    EXPECT_EQ(page.Card(i).FillColor(), kUnchosen);
  }
  // Shown in front, the page gives the first box the focus.
  wizard_->Show();
  fw::testing::ProcessEvents();
  // The activation is repeated now that the window is shown, since a control in a window not yet
  // shown cannot hold the focus.
  page.OnSetActive();
  EXPECT_TRUE(page.CheckBox1(0).HasFocus());
  // The opening moved every card, with what lies on it, and the link's frame.
  EXPECT_EQ(page.WarmupRect.Left(), 174);
  EXPECT_EQ(page.CheckBox1(0).Left(), 348);
  EXPECT_EQ(page.PluginPict.Left(), 214);
  EXPECT_EQ(page.learn_about.Left(), 175);
  EXPECT_FALSE(page.LearnCM.Visible());
  EXPECT_EQ(page.WarmupDesc.TextColor(), ClassicColours::kText);
  // The text's own line break ends the warm-up question, and no second one.
  EXPECT_EQ(page.WarmupDesc.Text(), "Have you allowed your display to warm up for a half hour?\r");
  // Three of four is the closest case that must still be refused.
  for (int i = 0; i < 3; ++i) page.CheckBox1(i).SetValue(true);
  AnswerOK();
  Next();
  // Stops the test here if no box came, as the next line reads the first message.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Check all boxes before continuing. Checkboxes will only appear the first time the software is run.");
  EXPECT_FALSE(cancelShown_);
  EXPECT_EQ(sheet().CurrentIndex(), 12);
  // A refused Next leaves the preference, the ticks and the card colours as they were, so the user
  // has only the missing box to tick.
  EXPECT_EQ(Pref("followSteps"), "False");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(page.CheckBox1(i).Value());
  EXPECT_EQ(page.Card(0).FillColor(), kChosen);
}

TEST_F(IntroductionPage, TickingTheLastCardColoursItAndNextStoresFollowSteps) {
  Open();
  Next();
  auto& page = Current<INF_Introduction>();
  for (int i = 0; i < 3; ++i) page.CheckBox1(i).SetValue(true);
  // FillColor tells what the card is set to, Pixel what the window really paints. Both are checked
  // before and after the press.
  EXPECT_EQ(Pixel(page.PluginRect, 10, 10), kUnchosen);
  // A press on the card ticks its box.
  fw::testing::Click(page.PluginRect, 700, 80);
  EXPECT_TRUE(page.CheckBox1(3).Value());
  EXPECT_EQ(page.PluginRect.FillColor(), kChosen);
  EXPECT_EQ(Pixel(page.PluginRect, 10, 10), kChosen);
  // A second press unticks it again, and a third ticks it.
  fw::testing::Click(page.PluginRect, 700, 80);
  EXPECT_FALSE(page.CheckBox1(3).Value());
  EXPECT_EQ(page.PluginRect.FillColor(), kUnchosen);
  page.CheckBox1(3).SetValue(true);
  Next();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Pref("followSteps"), "True");
  // Only leaving page 12 is checked: the page that follows depends on the kind of display (52 for
  // a desktop display, 4 for a projector).
  EXPECT_NE(sheet().CurrentIndex(), 12);
}

TEST_F(IntroductionPage, LaterVisitShowsInformationWithoutBoxes) {
  Open();
  Next();
  auto& page = Current<INF_Introduction>();
  for (int i = 0; i < 4; ++i) page.CheckBox1(i).SetValue(true);
  Next();
  ASSERT_NE(sheet().CurrentIndex(), 12);
  Back();
  ASSERT_EQ(sheet().CurrentIndex(), 12);
  // Once all boxes were ticked and Next went through, the page drops its checklist: the boxes keep
  // their ticks but are hidden, and the cards return to the unchosen fill.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(page.CheckBox1(i).Visible());
    EXPECT_TRUE(page.CheckBox1(i).Value());
    EXPECT_EQ(page.Card(i).FillColor(), kUnchosen);
  }
  // The texts move into the room the boxes leave: a box stood at 348, the titles now begin at 345.
  // The 10 pixel wide label 3a covers 345 to 355, and its text follows at 356.
  EXPECT_EQ(page.WarmupTitle.Left(), 345);
  EXPECT_EQ(page.WarmupTitle.Width(), 614);
  EXPECT_EQ(page.PluginDesc.Left(), 345);
  EXPECT_EQ(page.DisplayCtlsDesc3.Left(), 356);
  EXPECT_EQ(page.DisplayCtlsDesc3.Width(), 614);
  EXPECT_EQ(page.DisplayCtlsDesc3a.Left(), 345);
  EXPECT_EQ(page.DisplayCtlsDesc3a.Width(), 10);
  // Presses do nothing; Next goes on without a message.
  fw::testing::Click(page.WarmupRect, 700, 40);
  EXPECT_EQ(page.WarmupRect.FillColor(), kUnchosen);
  // An unusual spelling is stored so that any writing by the page would show: this Next must leave
  // "TRUE" alone, where the first visit wrote "True".
  Globals::gNewPrefs->SetValue("followSteps", std::string("TRUE"), true);
  Next();
  EXPECT_TRUE(messages_.empty());
  EXPECT_NE(sheet().CurrentIndex(), 12);
  EXPECT_EQ(Pref("followSteps"), "TRUE");
}

TEST_F(IntroductionPage, BackOnAFirstVisitLeavesWithoutMessage) {
  Open();
  Next();
  // The demand for four ticks belongs to Next alone. No answer is queued here, as Back with empty
  // boxes must not open a message.
  Back();
  EXPECT_EQ(sheet().CurrentIndex(), 54);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(IntroductionPage, UpdateRectOutsideTheCardsChangesNothing) {
  Open();
  Next();
  auto& page = Current<INF_Introduction>();
  page.CheckBox1(0).SetValue(true);
  // Valid cards are 0 to 3, so -1 and 4 are the nearest values outside on either side.
  page.UpdateRect(-1);
  page.UpdateRect(4);
  EXPECT_EQ(page.Card(0).FillColor(), kChosen);
  EXPECT_EQ(page.Card(1).FillColor(), kUnchosen);
}

// Expected places of the stacked items. Each wrapped text grows from 20 to 40 and pushes what is
// below by 20: temperature goes from 405 to 425 when contrast wraps, and brightness from 425 to
// 445, or to 465 when both wrap.
struct WrapCase {
  const char* name;
  bool longContrast, longTemperature;
  int contrastHeight, temperatureTop, temperatureHeight, brightnessTop;
};

TEST_F(IntroductionPage, TooWideItemsWrapOnceAndPushTheItemsBelow) {
  const std::string tooWide(120, 'W');
  const WrapCase cases[] = {
      {"english", false, false, 20, 405, 20, 425},
      {"contrast", true, false, 40, 425, 20, 445},
      {"both", true, true, 40, 425, 40, 465},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All three cases run under the code DEU, the first too; only the two replaced texts differ.
    std::map<std::string, std::string> texts{{"QVN_21_Strings.kLanguage", "DEU"}};
    if (c.longContrast) texts["Vask3_10_Strings.IDS_Display_Ctls_Desc2"] = tooWide;
    if (c.longTemperature) texts["Vask3_10_Strings.IDS_Display_Ctls_Desc3"] = tooWide;
    world().UseTranslations("de", texts);
    Open();
    Next();
    auto& page = Current<INF_Introduction>();
    // The flag is set even in the case where nothing had to wrap. It tells that the measuring was
    // done, not that something moved.
    EXPECT_TRUE(page.fAdjustedItems);
    // The second turn reads the same numbers after a visit to page 54 and back, which shows the
    // wrapping is not added again.
    for (int visit = 0; visit < 2; ++visit) {
      EXPECT_EQ(page.DisplayCtlsDesc2.Height(), c.contrastHeight);
      EXPECT_EQ(page.DisplayCtlsDesc3.Top(), c.temperatureTop);
      EXPECT_EQ(page.DisplayCtlsDesc3a.Top(), c.temperatureTop);
      EXPECT_EQ(page.DisplayCtlsDesc3.Height(), c.temperatureHeight);
      EXPECT_EQ(page.DisplayCtlsDesc4.Top(), c.brightnessTop);
      EXPECT_EQ(page.DisplayCtlsDesc4a.Top(), c.brightnessTop);
      // The card keeps its height in all cases; the wrapped lines use room it already has.
      EXPECT_EQ(page.DisplayCtlsRect.Height(), 145);
      Back();
      Next();
      ASSERT_EQ(sheet().CurrentIndex(), 12);
    }
    wizard_->Close();
    wizard_.reset();
  }
}

// ---------------------------------------------------------------- page 4

using InterfacePage = PagesTest;

TEST_F(InterfacePage, OpeningChoosesTheAssistantAndShiftsTheCards) {
  Open();
  auto& page = Enter<INF_SelectInterface>(4);
  EXPECT_TRUE(page.m_WhatNext0.Value());
  EXPECT_FALSE(page.m_WhatNext1.Value());
  EXPECT_FALSE(page.m_WhatNext2.Value());
  EXPECT_EQ(page.m_WorkflowRect0.FillColor(), kChosen);
  // Before the user's first choice the other cards keep the form's fill.
  EXPECT_EQ(page.m_WorkflowRect1.FillColor(), fw::ColorFromHex(0x4D4D4D));
  EXPECT_EQ(page.m_WorkflowRect2.FillColor(), fw::ColorFromHex(0x4D4D4D));
  // Order on the screen 0, 2, 1; card 2 without border.
  EXPECT_EQ(page.m_WorkflowRect0.Top(), 170);
  // The cards stand 150 apart, so card 2 is in the middle and card 1 at the bottom. Indexes, as
  // used by Panel and the radios, do not tell the order on the screen.
  EXPECT_EQ(page.m_WorkflowRect2.Top(), 320);
  EXPECT_EQ(page.m_WorkflowRect1.Top(), 470);
  EXPECT_EQ(page.m_WorkflowRect2.BorderThickness(), 0);
  EXPECT_EQ(page.m_WorkflowRect1.BorderThickness(), 1);
  for (HelpRectangle* card : {&page.m_WorkflowRect0, &page.m_WorkflowRect1, &page.m_WorkflowRect2})
    EXPECT_EQ(card->Left(), 174);
  EXPECT_EQ(page.m_WhatNext1.Left(), 195);
  EXPECT_EQ(page.ScreenTitle.TextColor(), ClassicColours::kText);
}

// Each card shows a picture on its backdrop, not the bare backdrop: drawn
// displays (dark frames) where the backdrop alone is light grey between
// its coloured bars.
TEST_F(InterfacePage, EachCardShowsItsPicture) {
  Open();
  auto& page = Enter<INF_SelectInterface>(4);
  for (const char* name : {"AssistantIcon", "ExpertIcon", "CorvasyncIcon"}) {
    SCOPED_TRACE(name);
    const auto* icon = page.Find<fw::Canvas>(name);
    ASSERT_NE(icon, nullptr);
    const fw::Picture& shown = icon->Backdrop();
    ASSERT_FALSE(shown.IsNil());
    int dark = 0;
    for (int x = 0; x < shown.Width(); ++x)
      for (int y = 0; y < shown.Height(); ++y) {
        const fw::Color c = shown.Pixel(x, y);
        // alpha is a transparency: the margins beside the card are clear.
        if (c.alpha < 128 && c.red < 80 && c.green < 80 && c.blue < 80) ++dark;
      }
    // One pixel in forty must be dark and mostly opaque. For a picture of 200 by 100 that is more
    // than 500 of 20000, which stray edge pixels would not reach.
    EXPECT_GT(dark, shown.Width() * shown.Height() / 40);
  }
}

// What each card hands on. The wizard and studio flags are never both true, and the expert card is
// told by both being false.
struct WorkflowCase {
  const char* name;
  int card;  // -1: the default
  bool wizard, studio;
  int64_t track, nextPage;
};

TEST_F(InterfacePage, NextHandsTheChoiceToTheRouting) {
  const WorkflowCase cases[] = {
      {"assistant", -1, true, false, 0, 47},
      {"matching", 2, false, true, 1, 49},
      {"expert", 1, false, false, 0, 24},
  };
  for (const WorkflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The two flags and mTrack are static and outlive the wizard. Without the reset a case could
    // pass on what the one before it left.
    wizard_test::ResetSharedState();
    Open();
    // No case expects 2, so the 0 found after entering shows that activation resets the track.
    WizardSheet::mTrack = 2;
    auto& page = Enter<INF_SelectInterface>(4);
    EXPECT_EQ(WizardSheet::mTrack, 0);
    if (c.card >= 0) fw::testing::Click(page.cards.Panel(c.card), 700, 10);
    Next();
    EXPECT_EQ(INF_SelectInterface::m_WorkflowWizard, c.wizard);
    EXPECT_EQ(INF_SelectInterface::m_WorkflowStudio, c.studio);
    EXPECT_EQ(WizardSheet::mTrack, c.track);
    EXPECT_EQ(sheet().CurrentIndex(), c.nextPage);
    wizard_->Close();
    wizard_.reset();
  }
}

TEST_F(InterfacePage, NothingChosenBeepsAndStays) {
  Open();
  auto& page = Enter<INF_SelectInterface>(4);
  // Turning the only chosen radio off from code chooses no other card, which leaves the page with
  // nothing to hand on.
  page.m_WhatNext0.SetValue(false);
  // Both flags true is a pair no card produces, so any writing by the refused Next would change
  // it.
  INF_SelectInterface::m_WorkflowWizard = true;
  INF_SelectInterface::m_WorkflowStudio = true;
  const size_t before = Beeps();
  Next();
  EXPECT_EQ(Beeps(), before + 1);
  EXPECT_EQ(sheet().CurrentIndex(), 4);
  EXPECT_TRUE(INF_SelectInterface::m_WorkflowWizard);
  EXPECT_TRUE(INF_SelectInterface::m_WorkflowStudio);
}

TEST_F(InterfacePage, ComingBackShowsTheEarlierChoice) {
  Open();
  auto& page = Enter<INF_SelectInterface>(4);
  // Here the radio itself is pressed, not its panel. This first choice by the user also gives the
  // other cards the unchosen fill in place of the form's.
  fw::testing::Click(page.m_WhatNext1);
  EXPECT_EQ(page.m_WorkflowRect0.FillColor(), kUnchosen);
  EXPECT_EQ(page.m_WorkflowRect2.FillColor(), kUnchosen);
  Next();
  ASSERT_EQ(sheet().CurrentIndex(), 24);
  Back();
  ASSERT_EQ(sheet().CurrentIndex(), 4);
  // On the way back the choice made earlier wins over the default, the assistant card, that a
  // fresh opening selects.
  EXPECT_TRUE(page.m_WhatNext1.Value());
  EXPECT_FALSE(page.m_WhatNext0.Value());
  EXPECT_EQ(page.m_WorkflowRect1.FillColor(), kChosen);
}

TEST_F(InterfacePage, CardMembersAreThePagesClassesAndTheOneWithoutIndexIsMemberZero) {
  Open();
  auto& page = Enter<INF_SelectInterface>(4);
  card_members::ExpectCardMembersOfTheirClasses<INF_SelectInterface::m_WorkflowRect, INF_SelectInterface::m_WhatNext>(
      page, {"m_WorkflowRect", "m_WhatNext", fw::ColorFromHex(0x4D4D4D), true});
}

// ---------------------------------------------------------------- the cards

class CardWindow : public fw::Window {
 public:
  // A minimal window with two cards and no wizard page, so that the behaviour of radios and
  // OptionCards can be tested by itself. The panels are created first because the radios are then
  // given to them as children.
  CardWindow()
      : panel0(Add<HelpRectangle>("panel", 10, 10, 200, 80)),
        panel1(Add<HelpRectangle>("panel", 10, 100, 200, 80)),
        radio0(Add<fw::RadioButton>("radio", 20, 40, 16, 16)),
        radio1(Add<fw::RadioButton>("radio", 20, 130, 16, 16)) {
    SetBounds(fw::Rect{50, 50, 240, 200});
    // Each radio gets a panel of its own as parent. That separates the two into different groups,
    // so the framework does not clear one when the other is turned on.
    radio0.SetParent(&panel0);
    radio1.SetParent(&panel1);
  }
  HelpRectangle& panel0;
  HelpRectangle& panel1;
  fw::RadioButton& radio0;
  fw::RadioButton& radio1;
};

using OptionCards = PagesTest;

TEST_F(OptionCards, RadiosOnDifferentPanelsNeverClearEachOther) {
  auto window = fw::NewWindow<CardWindow>();
  int actions = 0;
  window->radio0.onAction = [&] { ++actions; };
  window->radio0.SetValue(true);
  window->radio1.SetValue(true);
  EXPECT_TRUE(window->radio0.Value());
  EXPECT_TRUE(window->radio1.Value());
  // The handler ran once, for radio0's own turning on. Turning on radio1 did not call it again.
  EXPECT_EQ(actions, 1);
  window->Close();
}

TEST_F(OptionCards, TurningARadioOnFromCodeChoosesItsCardOnce) {
  auto window = fw::NewWindow<CardWindow>();
  ::OptionCards cards;
  // The order of Add gives the card its index: panel0 becomes card 0, panel1 card 1. The class is
  // named with a leading :: because the alias above uses the same name for the fixture.
  cards.Add(window->panel0, window->radio0);
  cards.Add(window->panel1, window->radio1);
  cards.SelectRect(0);
  EXPECT_EQ(window->panel0.FillColor(), kChosen);
  int choices = 0;
  // The handler that Add installed is kept and called from a counting one. It has to be fetched
  // after Add, and it must still run, or the card would not be chosen.
  const auto choose = window->radio1.onAction;
  window->radio1.onAction = [&] {
    ++choices;
    choose();
  };
  window->radio1.SetValue(true);
  EXPECT_EQ(choices, 1);
  // As the panels keep the radios apart, it is the choosing handler that must turn the other radio
  // off.
  EXPECT_FALSE(window->radio0.Value());
  EXPECT_EQ(window->panel1.FillColor(), kChosen);
  EXPECT_EQ(window->panel0.FillColor(), kUnchosen);
  // Turning it off, or on again, runs nothing.
  window->radio1.SetValue(true);
  // Switching the chosen radio off from code leaves its card coloured and no radio on, since only
  // turning a radio on runs the handler.
  window->radio1.SetValue(false);
  EXPECT_EQ(choices, 1);
  EXPECT_FALSE(window->radio0.Value());
  EXPECT_EQ(window->panel1.FillColor(), kChosen);
  // A press on a panel chooses its card and is not consumed.
  fw::testing::Click(window->panel0, 150, 10);
  EXPECT_TRUE(window->radio0.Value());
  EXPECT_FALSE(window->radio1.Value());
  EXPECT_EQ(window->panel0.FillColor(), kChosen);
  EXPECT_EQ(window->panel1.FillColor(), kUnchosen);
  // The handler is called directly to see its result: false lets the press go on to whatever else
  // handles it.
  EXPECT_FALSE(window->panel0.onMouseDown(0, 0));
  window->Close();
}

}  // namespace
