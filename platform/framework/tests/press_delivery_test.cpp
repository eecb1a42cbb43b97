// Presses on controls that lie on other controls: a press on a control with
// no press behaviour of its own (a label, a picture, a rectangle without a
// handler) reaches the first control it lies on that takes presses, in that
// control's coordinates, and only that one; the drags and the release follow
// it there. A check box, and a label with its own handler, keep their
// presses. The pointer over a control lying on a card is over the card.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

std::string At(const std::string& what, int x, int y) {
  return what + " " + std::to_string(x) + "," + std::to_string(y);
}

// A drawn control that takes no presses.
class Passive : public fw::Canvas {
 protected:
  bool Event_MouseDown(int, int) override { return PassPressOn(); }
};

// A card (a rectangle with a press handler at 20, 20) holding a title, a
// picture, a check box, a label with a handler of its own, a drawn control
// that takes no presses and a bare panel with a note on it; beside it a
// canvas pad with a label on it.
class CardWindow : public fw::Window {
 public:
  CardWindow() {
    SetBounds({60, 60, 420, 300});
    card = &Add<fw::Rectangle>("card", 20, 20, 300, 100);
    card->onMouseDown = [this](int x, int y) {
      log.push_back(At("card down", x, y));
      return keepCard;
    };
    card->onMouseDrag = [this](int x, int y) { log.push_back(At("card drag", x, y)); };
    card->onMouseUp = [this](int x, int y) { log.push_back(At("card up", x, y)); };
    card->onMouseEnter = [this] { log.push_back("enter card"); };
    card->onMouseExit = [this] { log.push_back("exit card"); };
    title = &Add<fw::Label>("title", 30, 30, 150, 20);
    title->SetText("Gamut");
    title->SetParent(card);
    title->onMouseEnter = [this] { log.push_back("enter title"); };
    title->onMouseExit = [this] { log.push_back("exit title"); };
    picture = &Add<fw::Canvas>("picture", 200, 30, 40, 40);
    picture->SetParent(card);
    box = &Add<fw::CheckBox>("box", 30, 80, 20, 20);
    box->SetParent(card);
    box->onAction = [this] { log.push_back(std::string("box ") + (box->Value() ? "on" : "off")); };
    own = &Add<fw::Label>("own", 60, 55, 100, 20);
    own->SetText("Own");
    own->SetParent(card);
    own->onMouseDown = [this](int x, int y) {
      log.push_back(At("own down", x, y));
      return ownKeeps;
    };
    panel = &Add<fw::Rectangle>("panel", 250, 75, 60, 40);
    panel->SetParent(card);
    note = &Add<fw::Label>("note", 255, 80, 40, 15);
    note->SetText("note");
    note->SetParent(panel);
    passive = &Add<Passive>("passive", 250, 30, 40, 20);
    passive->SetParent(card);
    pad = &Add<fw::Canvas>("pad", 20, 150, 200, 80);
    pad->onMouseDown = [this](int x, int y) {
      log.push_back(At("pad down", x, y));
      return false;
    };
    pad->onDoublePressed = [this](int x, int y) { log.push_back(At("pad double", x, y)); };
    padLabel = &Add<fw::Label>("padLabel", 40, 170, 80, 20);
    padLabel->SetText("pad");
    padLabel->SetParent(pad);
  }
  fw::Rectangle* card;
  fw::Label* title;
  fw::Canvas* picture;
  fw::CheckBox* box;
  fw::Label* own;
  fw::Rectangle* panel;
  fw::Label* note;
  Passive* passive;
  fw::Canvas* pad;
  fw::Label* padLabel;
  bool keepCard = true;
  bool ownKeeps = true;
  std::vector<std::string> log;

 protected:
  bool Event_MouseDown(int x, int y) override {
    log.push_back(At("window down", x, y));
    return true;
  }
};

class PressDeliveryTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    w = fw::NewWindow<CardWindow>();
    w->Show();
    ProcessEvents();
  }
  // The pointer comes to the point first, as a person's does; the enters
  // its arrival tells are not the press's.
  void Press(int x, int y) {
    const size_t before = w->log.size();
    fw::testing::MoveMouse(*w, 380, 280);  // over nothing
    fw::testing::MoveMouse(*w, x, y);
    ProcessEvents();
    w->log.resize(before);
    fw::testing::MousePress(*w, x, y);
    fw::testing::MouseRelease(*w, x, y);
    ProcessEvents();
  }
  std::vector<std::string> TakeLog() { return std::exchange(w->log, {}); }
  std::shared_ptr<CardWindow> w;
};

struct PressCase {
  const char* what;
  int x, y;  // in the window
  bool keepCard;
  std::vector<std::string> log;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }

class PressCaseTest : public PressDeliveryTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressCaseTest, ReachesTheOneControlThatTakesItInItsCoordinates) {
  const PressCase& c = GetParam();
  w->keepCard = c.keepCard;
  Press(c.x, c.y);
  EXPECT_EQ(TakeLog(), c.log) << c.what;
  EXPECT_TRUE(Exceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cards, PressCaseTest,
    ::testing::Values(
        PressCase{"the card's title", 40, 35, true, {"card down 20,15", "card up 20,15"}},
        PressCase{"the card's picture", 210, 40, true, {"card down 190,20", "card up 190,20"}},
        PressCase{"the card's bare area", 300, 40, true, {"card down 280,20", "card up 280,20"}},
        PressCase{"a note on a bare panel on the card", 260, 85, true, {"card down 240,65", "card up 240,65"}},
        PressCase{"a drawn control that passes presses on", 260, 35, true, {"card down 240,15", "card up 240,15"}},
        PressCase{"the box on the card", 35, 85, true, {"box on"}},
        PressCase{"a label with its own handler", 70, 60, true, {"own down 10,5"}},
        // Not claimed: no drag or release follows, and the press goes on to
        // the window as a press on the card itself does.
        PressCase{"the title, the card not claiming", 40, 35, false, {"card down 20,15", "window down 40,35"}},
        PressCase{"the bare area, the card not claiming", 300, 40, false, {"card down 280,20", "window down 300,40"}},
        PressCase{"the window beside the card", 380, 200, true, {"window down 380,200"}}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(PressDeliveryTest, TheDragsAndTheReleaseOfAPressOnALabelGoToTheCardThatTookIt) {
  fw::testing::MoveMouse(*w, 380, 280);
  fw::testing::MoveMouse(*w, 40, 35);
  TakeLog();
  fw::testing::MousePress(*w, 40, 35);
  fw::testing::MoveMouse(*w, 60, 45);
  fw::testing::MoveMouse(*w, 400, 250);  // off the card, the button held
  fw::testing::MouseRelease(*w, 400, 250);
  ProcessEvents();
  // The card's exit as the pointer crosses its edge; the title's, which
  // took no press, once the button is up.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"card down 20,15", "card drag 40,25", "exit card",
                                                 "card drag 380,230", "card up 380,230", "exit title"}));
}

TEST_F(PressDeliveryTest, ALabelHandlerThatDoesNotClaimDoesOnlyItsOwnWork) {
  w->ownKeeps = false;
  Press(70, 60);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"own down 10,5", "window down 70,60"}));
}

TEST_F(PressDeliveryTest, ABoxOnTheCardTogglesOnceForEachPress) {
  Press(35, 85);
  Press(35, 85);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"box on", "box off"}));
}

TEST_F(PressDeliveryTest, ADoublePressOnALabelIsTwoPressesAndOneDoublePressOfTheControlUnderIt) {
  fw::testing::DoubleClick(*w->padLabel, 10, 5);
  ProcessEvents();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pad down 30,25", "window down 50,175", "pad down 30,25",
                                                 "pad double 30,25", "window down 50,175"}));
}

// --- the pointer over a card ---------------------------------------------------------------

TEST_F(PressDeliveryTest, ThePointerOverACardsLabelIsOverTheCard) {
  fw::testing::MoveMouse(*w, 380, 280);  // over nothing
  TakeLog();
  fw::testing::MoveMouse(*w, 300, 30);   // the card's bare area
  fw::testing::MoveMouse(*w, 40, 35);    // its title
  fw::testing::MoveMouse(*w, 100, 110);  // bare again
  fw::testing::MoveMouse(*w, 380, 280);  // off the card
  ProcessEvents();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"enter card", "enter title", "exit title", "exit card"}));

  // Straight onto the title from outside, and straight out again.
  fw::testing::MoveMouse(*w, 40, 35);
  fw::testing::MoveMouse(*w, 380, 280);
  ProcessEvents();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"enter card", "enter title", "exit title", "exit card"}));
}

}  // namespace
