// The note stack as the main window uses it: slides, layout, the countdown
// of a note that hides by itself, close-box and body clicks, removal and the
// application badge.
#include "toolkit/alert_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/ui_testing.h"

namespace {

using controls_env::ControlsTest;
using TavrelUI::OmbrixAlert;
using TavrelUI::OmbrixAlertController;
using TavrelUI::OmbrixProgressBar;

// The window width the layout sums rely on: a note 250 wide with a margin of 10 comes to rest at
// 600 - 250 - 10 = 340.
constexpr int kWidth = 600;

// Puts one stack into the window and writes its three note events to a log, so that a test can
// compare both which events came and in what order.
class AlertControllerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    stack = &window->Add<OmbrixAlertController>("stack", 0, 0, 0, 0);
    // Tests run 1100 where a slide must be over, 100 more than this, and 300 or 500 where it must
    // still be under way.
    stack->AnimationTime = 1000;
    stack->Margin = 10;
    stack->onNoteShown = [this](OmbrixAlert& n) { log.push_back("shown " + n.Title()); };
    stack->onNotePressed = [this](OmbrixAlert& n) { log.push_back("pressed " + n.Title()); };
    stack->onNoteHidden = [this](OmbrixAlert& n) { log.push_back("hidden " + n.Title()); };
    Show();
  }
  OmbrixAlert* Add(const std::string& title, int64_t displayTime) {
    return stack->Add(std::make_unique<OmbrixAlert>(title, "A message of one line.", OmbrixAlert::Blue),
                      displayTime);
  }
  // The labels the badge was given, in order.
  std::vector<std::string> Badges() const {
    std::vector<std::string> out;
    for (const auto& e : services->Transcript())
      if (e.kind == "badge") out.push_back(e.text);
    return out;
  }
  // Stays empty if the badge was not shown or hidden since the transcript was last cleared.
  std::string LastShown() const {
    std::string last;
    for (const auto& e : services->Transcript())
      if (e.kind == "badge-shown") last = e.text;
    return last;
  }
  // Finds the bar by name and gives null when no countdown bar is in the window. The tests add one
  // timed note at most, so the bar found belongs to that note.
  OmbrixProgressBar* Bar() const { return window->Find<OmbrixProgressBar>("OmbrixAlertProgress"); }
  // Empties the log as it reads it, so each check sees only the events since the one before.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  OmbrixAlertController* stack = nullptr;
  std::vector<std::string> log;
};

TEST_F(AlertControllerTest, ThreeNotesStackNewestOnTopAndOneHidesByItself) {
  OmbrixAlert* first = Add("first", -1);
  OmbrixAlert* timed = Add("timed", 5000);
  double barAtShown = -1;
  // This replaces the handler from SetUp, so it has to log the event itself. It also reads the bar
  // at the moment the timed note is shown, when the countdown must still be full; -1 would remain
  // if that moment did not come.
  stack->onNoteShown = [&](OmbrixAlert& n) {
    log.push_back("shown " + n.Title());
    if (&n == timed) barAtShown = Bar()->Value();
  };
  OmbrixAlert* last = Add("last", -1);
  EXPECT_EQ(Badges().back(), "3");
  EXPECT_EQ(LastShown(), "true");
  EXPECT_EQ(first->Left(), kWidth);  // all start beyond the right edge

  RunFor(500);
  // Halfway through the slide the note lies between its resting place at 340 and the edge at 600.
  EXPECT_GT(last->Left(), kWidth - 250 - 10);
  EXPECT_LT(last->Left(), kWidth);
  RunFor(600);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown first", "shown timed", "shown last"}));
  EXPECT_DOUBLE_EQ(barAtShown, 100);
  for (OmbrixAlert* n : {first, timed, last}) EXPECT_EQ(n->Left(), kWidth - 250 - 10);
  // From the top down the order is last, timed, first, each a margin of 10 below the one above.
  EXPECT_EQ(last->Top(), 10);
  EXPECT_EQ(timed->Top(), 10 + last->Height() + 10);
  EXPECT_EQ(first->Top(), timed->Top() + timed->Height() + 10);
  OmbrixProgressBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // The bar is inset by 3 on both sides, 250 - 6 = 244 wide, and ends level with the note's bottom
  // edge.
  EXPECT_EQ(bar->Left(), timed->Left() + 3);
  EXPECT_EQ(bar->Width(), 250 - 6);
  EXPECT_EQ(bar->Top() + bar->Height(), timed->Top() + timed->Height());

  RunFor(2500);
  // Half the display time leaves 100 - 50 = 50. The tolerance of 2 equals 100 of the 5000, as much
  // as the first 1100 ran beyond the slide.
  EXPECT_NEAR(bar->Value(), 100 - 2500.0 / 5000 * 100, 2);
  RunFor(2500);  // the display time is over: empty, and sliding out
  EXPECT_NEAR(bar->Value(), 0, 1);
  RunFor(300);
  EXPECT_GT(timed->Left(), kWidth - 250 - 10);
  EXPECT_GE(bar->Value(), 0);  // held at empty while it slides out
  EXPECT_EQ(bar->Left(), timed->Left() + 3);
  EXPECT_TRUE(TakeLog().empty());
  RunFor(800);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hidden timed"}));
  EXPECT_EQ(stack->LastIndex(), 1);
  EXPECT_EQ(stack->IndexOf(timed), -1);
  EXPECT_EQ(Bar(), nullptr);
  EXPECT_EQ(first->Top(), 10 + last->Height() + 10);  // closed up at once
  EXPECT_EQ(Badges().back(), "2");
}

TEST_F(AlertControllerTest, APressOnTheCountdownBarIsAPressOnItsNote) {
  Add("timed", 5000);
  RunFor(1100);
  TakeLog();
  ASSERT_NE(Bar(), nullptr);
  // The bar is a control of its own on top of the note, so the stack has to pass the press on.
  fw::testing::Click(*Bar(), 20, 2);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pressed timed"}));
}

TEST_F(AlertControllerTest, TheCloseBoxSlidesOutAndTheBodyOnlyReportsThePress) {
  OmbrixAlert* body = Add("body", -1);
  OmbrixAlert* boxed = Add("boxed", -1);
  RunFor(1100);
  TakeLog();
  // The close box's right and bottom edges still count.
  fw::testing::MouseMoveTo(*boxed, 250 - 8, 15);
  fw::testing::MousePress(*boxed, 250 - 8, 15);
  fw::testing::MouseRelease(*boxed, 250 - 8, 15);
  fw::testing::Click(*body, 60, 20);
  // The close box reports no press, and its note is still sliding, so no hidden event has come
  // yet.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pressed body"}));
  EXPECT_EQ(body->Left(), kWidth - 260);
  RunFor(1100);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hidden boxed"}));
  EXPECT_EQ(stack->LastIndex(), 0);
  EXPECT_EQ(stack->AlertAt(0), body);
  EXPECT_EQ(body->Top(), 10);
  EXPECT_EQ(Badges().back(), "1");
}

TEST_F(AlertControllerTest, RemoveAllCountsTheBadgeDownAndClearsIt) {
  Add("a", -1);
  // Only 2200 pass in this test, so the display time of 3000 is not over: the note goes because of
  // RemoveAll and not its countdown.
  Add("b", 3000);
  Add("c", 0);
  RunFor(1100);
  TakeLog();
  // Drops the labels that adding the notes produced, leaving only the countdown.
  services->ClearTranscript();
  stack->RemoveAll();
  RunFor(1100);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hidden a", "hidden b", "hidden c"}));
  // A count of zero is given as an empty label, and the badge is hidden with it.
  EXPECT_EQ(Badges(), (std::vector<std::string>{"2", "1", ""}));
  EXPECT_EQ(LastShown(), "false");
  EXPECT_EQ(stack->LastIndex(), -1);
  EXPECT_EQ(window->FindControl("OmbrixAlert"), nullptr);
}

TEST_F(AlertControllerTest, ANoteClosedWhileSlidingInIsNeverShown) {
  OmbrixAlert* note = Add("early", -1);
  RunFor(300);
  // Remembers how far in the note came, to prove below that removal turns it back towards the
  // edge.
  const int reached = note->Left();
  EXPECT_LT(reached, kWidth);
  stack->Remove(note);
  RunFor(500);
  EXPECT_GT(note->Left(), reached);
  RunFor(600);
  // The slide in was cut short, so there is no shown event, but the hidden event still comes.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hidden early"}));
}

TEST_F(AlertControllerTest, LookupsAndNilsAndTheBadgeSwitchedOff) {
  stack->ShowCountInDock = false;
  OmbrixAlert* note = Add("quiet", -1);
  EXPECT_EQ(stack->Add(nullptr, 100), nullptr);
  // A note that was not added to the stack.
  OmbrixAlert stray("stray");
  EXPECT_EQ(stack->IndexOf(&stray), -1);
  EXPECT_EQ(stack->AlertAt(-1), nullptr);
  EXPECT_EQ(stack->AlertAt(1), nullptr);
  // None of these three calls may disturb the one note: 1 is just past its index 0, stray is not
  // in the stack, and null is ignored.
  stack->RemoveAt(1);
  stack->Remove(&stray);
  stack->Remove(nullptr);
  RunFor(1100);
  EXPECT_EQ(stack->AlertAt(0), note);
  stack->RemoveAt(0);
  RunFor(1100);
  // With the count switched off, neither a label nor a change of visibility may reach the badge.
  EXPECT_TRUE(Badges().empty());
  EXPECT_EQ(LastShown(), "");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown quiet", "hidden quiet"}));
}

// A window's own stack that narrows what AlertAt finds or what Remove does
// is asked by RemoveAt too.
class WatchedStack : public OmbrixAlertController {
 public:
  // Must be set before AlertAt or Remove is called, as both write through it without a check.
  std::vector<std::string>* calls = nullptr;

  // Logging works in a const method because only the pointer is const here, not the vector it
  // points to.
  OmbrixAlert* AlertAt(int index) const override {
    calls->push_back("AlertAt " + std::to_string(index));
    return OmbrixAlertController::AlertAt(index);
  }
  void Remove(OmbrixAlert* note) override {
    calls->push_back("Remove " + (note ? note->Title() : std::string("nil")));
    OmbrixAlertController::Remove(note);
  }
};

TEST_F(AlertControllerTest, RemoveAtGoesThroughTheStacksOwnAlertAtAndRemove) {
  std::vector<std::string> calls;
  auto& watched = window->Add<WatchedStack>("watched", 0, 0, 0, 0);
  watched.calls = &calls;
  watched.ShowCountInDock = false;
  watched.onNoteHidden = [this](OmbrixAlert& n) { log.push_back("hidden " + n.Title()); };
  watched.Add(std::make_unique<OmbrixAlert>("older", "A message of one line.", OmbrixAlert::Blue), -1);
  watched.Add(std::make_unique<OmbrixAlert>("newer", "A message of one line.", OmbrixAlert::Blue), -1);
  // This stack keeps its default slide time, which must fit into 600 for the hidden event at the
  // end to arrive.
  RunFor(600);
  // Forgets calls made while adding and sliding in, so that only those from RemoveAt count.
  calls.clear();
  watched.RemoveAt(2);
  watched.RemoveAt(-1);
  // Two notes have the indexes 0 and 1, so 2 and -1 must be turned away before AlertAt is even
  // asked.
  EXPECT_TRUE(calls.empty());
  // Indexes follow the order of adding, so 1 is the newer note although it is displayed on top.
  watched.RemoveAt(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"AlertAt 1", "Remove newer"}));
  RunFor(600);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hidden newer"}));
  EXPECT_EQ(watched.LastIndex(), 0);
}

}  // namespace
