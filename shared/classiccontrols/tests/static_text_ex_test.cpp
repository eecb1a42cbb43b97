// The link label: a press on it turns its radio button on or toggles its
// check boxes (each raising its Action), leaves disabled ones alone and is
// taken all the same; a whole control array when no element is named.
#include "classiccontrols/StaticTextEX.h"

#include <gtest/gtest.h>

#include <string>

#include "fw/fontmetrics.h"
#include "globals/ClassicColours.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

class LinkWindow : public fw::Window {
 public:
  LinkWindow() {
    SetBounds({100, 100, 420, 260});
    radioA = &Add<fw::RadioButton>("m_Mode", 20, 20, 120, 20);
    radioB = &Add<fw::RadioButton>("m_Mode2", 20, 50, 120, 20);
    radioA->SetValue(true);
    for (int i = 0; i < 3; ++i) {
      boxes[i] = &Add<fw::CheckBox>("m_Box", 200, 20 + 30 * i, 120, 20);
      boxes[i]->SetIndex(i);
    }
    label = &Add<StaticTextEX>("label", 20, 150, 200, 20);
    label->SetText("Link");
  }
  fw::RadioButton* radioA;
  fw::RadioButton* radioB;
  fw::CheckBox* boxes[3];
  StaticTextEX* label;
};

struct Fixture {
  test_world::World world;
  std::shared_ptr<LinkWindow> w = fw::NewWindow<LinkWindow>();
  int radioActions = 0, boxActions = 0;
  Fixture() {
    w->radioB->onAction = [this] { ++radioActions; };
    for (fw::CheckBox* b : w->boxes) b->onAction = [this] { ++boxActions; };
    w->Show();
    fw::testing::ProcessEvents();
  }
  ~Fixture() { w->Close(); }
  void Press() { fw::testing::Click(*w->label, 4, 10); }
};

TEST(StaticTextEXTest, ARadioThatIsOffTurnsOnWithItsActionAndOneThatIsOnStaysSo) {
  Fixture f;
  f.w->label->LinkCtl = "M_MODE2";  // letter case does not matter
  f.Press();
  EXPECT_TRUE(f.w->radioB->Value());
  EXPECT_FALSE(f.w->radioA->Value());
  EXPECT_EQ(f.radioActions, 1);
  f.Press();
  EXPECT_TRUE(f.w->radioB->Value());
  EXPECT_EQ(f.radioActions, 1);
}

TEST(StaticTextEXTest, ADisabledRadioTakesThePressAndChangesNothing) {
  Fixture f;
  f.w->label->LinkCtl = "m_Mode2";
  f.w->radioB->SetEnabled(false);
  bool ownerSawPress = false;
  f.w->label->onMouseDown = [&](int, int) { return ownerSawPress = true; };
  f.Press();
  EXPECT_FALSE(f.w->radioB->Value());
  EXPECT_TRUE(f.w->radioA->Value());
  EXPECT_EQ(f.radioActions, 0);
  EXPECT_FALSE(ownerSawPress);  // consumed by the label
}

TEST(StaticTextEXTest, NoElementTogglesEveryEnabledBoxOfTheArrayAndAnElementOnlyThatOne) {
  Fixture f;
  f.w->label->LinkCtl = "m_Box";
  f.w->boxes[1]->SetEnabled(false);
  f.Press();
  EXPECT_TRUE(f.w->boxes[0]->Value());
  EXPECT_FALSE(f.w->boxes[1]->Value());
  EXPECT_TRUE(f.w->boxes[2]->Value());
  EXPECT_EQ(f.boxActions, 2);
  f.w->label->LinkCtlIndex = 2;
  f.Press();
  EXPECT_TRUE(f.w->boxes[0]->Value());
  EXPECT_FALSE(f.w->boxes[2]->Value());
  EXPECT_EQ(f.boxActions, 3);
}

TEST(StaticTextEXTest, WithTextOnlyAPressBesideTheTextIsTakenAndDoesNothing) {
  Fixture f;
  f.w->label->LinkCtl = "m_Box";
  f.w->label->LinkCtlIndex = 0;
  f.w->label->MouseDownOnTextOnly = true;
  fw::testing::Click(*f.w->label, 190, 10);
  EXPECT_FALSE(f.w->boxes[0]->Value());
  f.Press();
  EXPECT_TRUE(f.w->boxes[0]->Value());
}

// Only x is tested, up to the text's width cut to whole points (that x
// included); y anywhere on the label counts.
TEST(StaticTextEXTest, WithTextOnlyThePressZoneIsTheTextsWidthAlongTheWholeHeight) {
  Fixture f;
  StaticTextEX& label = *f.w->label;
  label.LinkCtl = "m_Box";
  label.LinkCtlIndex = 0;
  label.MouseDownOnTextOnly = true;
  label.SetHeight(60);
  const int width = static_cast<int>(fw::CurrentFontMetrics().TextWidth(label.Text(), label.TextFont()));
  ASSERT_GT(width, 4);
  struct Case {
    int x, y;
    bool toggles;
  } cases[] = {{width, 30, true}, {width + 1, 30, false}, {2, 1, true}, {2, 58, true}, {width, 58, true}};
  for (const Case& c : cases) {
    const bool before = f.w->boxes[0]->Value();
    fw::testing::Click(label, c.x, c.y);
    EXPECT_EQ(f.w->boxes[0]->Value() != before, c.toggles) << c.x << "," << c.y;
  }
}

// The label takes the classic text colour when it opens, also on a window
// that gives its labels no colour of its own; a colour set afterwards stays.
TEST(StaticTextEXTest, ItOpensInTheClassicTextColourWhateverColourItHadBefore) {
  class GreyLabelWindow : public fw::Window {
   public:
    GreyLabelWindow() {
      label = &Add<StaticTextEX>("label", 20, 20, 200, 20);
      label->SetTextColor(fw::RGB(0x9A, 0x9A, 0x9A));
      plain = &Add<StaticTextEX>("plain", 20, 50, 200, 20);
    }
    StaticTextEX* label;
    StaticTextEX* plain;
  };
  test_world::World world;
  auto w = fw::NewWindow<GreyLabelWindow>();
  EXPECT_EQ(w->label->TextColor(), ClassicColours::kText);
  EXPECT_EQ(w->plain->TextColor(), ClassicColours::kText);
  w->label->SetTextColor(fw::RGB(0xFF, 0, 0));
  EXPECT_EQ(w->label->TextColor(), fw::RGB(0xFF, 0, 0));
  w->Close();
}

}  // namespace
