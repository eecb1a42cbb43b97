// The classic wizard's card pages on a private X server (Qt's xcb platform
// on Xvfb, also under a window manager), pressed as a person presses: with
// the pointer, through the X server, on each card's picture, title,
// description, radio button or check box and bare area. Each press chooses
// the card (its radio button on) or toggles its box, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "fw/xvfb.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "wizard_env.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/INF_SoftProofWorkflow.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_IdentifyControls.h"
#include "wizardpages/TGT_MonitorType.h"
#include "wizardpages/TGT_RecalibrationSettings.h"

namespace {

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(1920, 1200));

// A card and what it chooses: a radio button among the page's cards, or a
// check box of its own.
struct Card {
  fw::Control* panel;
  fw::RadioButton* radio = nullptr;
  fw::CheckBox* box = nullptr;
};

template <class Page>
std::vector<Card> OptionCardsOf(WizardPage& page) {
  auto& p = dynamic_cast<Page&>(page);
  std::vector<Card> cards;
  for (int64_t i = 0; i < p.cards.Count(); ++i) cards.push_back({&p.cards.Panel(i), &p.cards.Radio(i)});
  return cards;
}

std::vector<Card> IntroductionCards(WizardPage& page) {
  auto& p = dynamic_cast<INF_Introduction&>(page);
  std::vector<Card> cards;
  for (int64_t i = 0; i < 4; ++i) cards.push_back({&p.Card(i), nullptr, &p.CheckBox1(i)});
  return cards;
}

std::vector<Card> ControlTypeCards(WizardPage& page) {
  auto& p = dynamic_cast<TGT_IdentifyControls&>(page);
  std::vector<Card> cards;
  for (int64_t i = 0; i < 5; ++i) cards.push_back({&p.m_controlTypeRect(i), nullptr, &p.m_ControlType(i)});
  return cards;
}

struct PageCase {
  const char* name;
  int64_t index;
  std::function<std::vector<Card>(WizardPage&)> cards;
  size_t pressable;  // cards a person can choose on the page as it opens
  std::function<void()> prepare = [] {};
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class CardPresses : public wizard_test::WizardTest, public ::testing::WithParamInterface<PageCase> {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    WizardTest::SetUp();
    wizardpages::RegisterPages();
  }
  WizardPage& Enter(int64_t index) {
    Open();
    wizard_->Show();
    EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*wizard_).viewable; }));
    wizard_->sheet.SetValue(index);
    WizardPage& page = *wizard_->sheet.CurrentPage();
    page.OnSetActive();
    fw::testing::ProcessEvents();
    return page;
  }
};

TEST_P(CardPresses, EveryPartOfEachCardChoosesItOnce) {
  const PageCase& c = GetParam();
  c.prepare();
  std::vector<Card> cards = c.cards(Enter(c.index));
  int choices = 0;
  // Each choice counted, the page's own action still run.
  for (Card& card : cards) {
    std::function<void()>& action = card.radio ? card.radio->onAction : card.box->onAction;
    action = [&choices, first = action] {
      ++choices;
      if (first) first();
    };
  }
  size_t pressed = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    Card& card = cards[i];
    fw::Control& choice = card.radio ? static_cast<fw::Control&>(*card.radio) : *card.box;
    if (!card.panel->IsShown() || !choice.IsEnabledInChain()) continue;
    ++pressed;
    EXPECT_GE(fw::testing::PartsToPressOn(*card.panel).size(), 3u) << card.panel->Name() << " " << i;
    bool before = false;
    const auto unchoose = [&] {
      if (card.radio) {
        for (Card& other : cards)
          if (&other != &card && other.radio->IsEnabledInChain()) {
            other.radio->SetValue(true);
            break;
          }
        card.radio->SetValue(false);  // the one card that can be chosen
      } else {
        before = card.box->Value();
      }
      choices = 0;
    };
    const auto chosen = [&] { return card.radio ? card.radio->Value() : card.box->Value() != before; };
    EXPECT_EQ(fw::testing::PressEachPartOnTheXServer(*card.panel, unchoose, chosen, [&] { return choices; }),
              std::vector<std::string>{})
        << c.name << ", card " << i;
  }
  EXPECT_EQ(pressed, c.pressable);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CardPresses,
    ::testing::Values(PageCase{"interface selection", 4, OptionCardsOf<INF_SelectInterface>, 3},
                      PageCase{"workflow choice", 54, OptionCardsOf<INF_SoftProofWorkflow>, 2},
                      PageCase{"introduction", 12, IntroductionCards, 4},
                      // Brightness, presets and RGB sliders (the contrast and
                      // Kelvin slider rows stay hidden).
                      PageCase{"identify controls", 15, ControlTypeCards, 3,
                               [] { Globals::gNewPrefs->SetValue("showRGBSliders", true); }},
                      // Desktop and laptop (the projector row stays hidden).
                      PageCase{"display type", 25, OptionCardsOf<TGT_MonitorType>, 2},
                      // A display calibrated before: all three actions.
                      PageCase{"recalibration settings", 47, OptionCardsOf<TGT_RecalibrationSettings>, 3,
                               [] { DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00"); }}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return "Page" + std::to_string(info.param.index); });

}  // namespace
