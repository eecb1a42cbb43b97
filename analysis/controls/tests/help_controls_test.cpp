// The help-aware controls of the analysis application, through the
// framework's event path: the help request on entering, then the instance's
// own handler; nothing on the screen changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_controls/HelpPopupMenu.h"
#include "analysis_controls/HelpRectangle.h"
#include "analysis_controls/InteractiveHelp.h"
#include "dialogs/CopyPasteTextField.h"
#include "dialogs_test/dialog_env.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "fw/window.h"

namespace {

using fw::testing::MoveMouse;
using fw::testing::ProcessEvents;

// Test rectangles in a container, as the main window's page panel holds
// them, beside a pop-up and a field.
class Panel : public fw::ContainerControl {
 public:
  // The raw pointers refer to controls held by this container, so they are good only while the
  // panel lives.
  Panel() {
    gamut = &Add<analysis::HelpRectangle>("GamutRect", 10, 10, 120, 60);
    tone = &Add<analysis::HelpRectangle>("ToneResponseRect", 150, 10, 120, 60);
    for (analysis::HelpRectangle* r : {gamut, tone}) {
      // Both rectangles get the same fixed fill and border, so the colours that the screen test
      // probes do not depend on the class's defaults.
      r->SetFillColor(fw::ColorFromHex(0xC6C6C6));
      r->SetBorderColor(fw::ColorFromHex(0x808080));
    }
  }
  analysis::HelpRectangle* gamut;
  analysis::HelpRectangle* tone;
};

// The layout leaves the lower right corner free: the panel ends at x 320 and y 110, the pop-up and
// the field both end at x 180. The tests park the pointer at (400, 250), which must stay clear of
// every control if this layout is changed.
class Page : public fw::Window {
 public:
  Page() {
    SetBounds({100, 100, 420, 260});
    SetTitle("help");
    panel = &Add<Panel>("PagePanel1", 20, 20, 300, 90);
    display = &Add<analysis::HelpPopupMenu>("cmbDisplay", 20, 140, 160, 24);
    display->AddRows("Sim 1\rSim 2");
    display->SetListIndex(0);
    field = &Add<CopyPasteTextField>("txtGamma", 20, 190, 160, 24);
  }
  Panel* panel;
  analysis::HelpPopupMenu* display;
  CopyPasteTextField* field;
};

class HelpControlsTest : public dialogs_test::DialogTest {
 protected:
  // The order matters. The page is shown and its events are processed, then the pointer is parked
  // on an empty spot, and only then is the observer installed. Help requests caused by opening the
  // window or by an earlier pointer position therefore do not reach the log.
  void SetUp() override {
    DialogTest::SetUp();
    page = fw::NewWindow<Page>();
    page->Show();
    ProcessEvents();
    MoveMouse(*page, 400, 250);  // over nothing
    // The observer writes to the same log as the handlers the tests install, which is what lets a
    // test check that the help request comes before the instance's own event. Comparing the window
    // with the page shows that the top-level window is passed, not the panel that holds the
    // rectangle.
    analysis::InteractiveHelp::SetObserverForTesting([this](fw::Window* window, fw::Control& control) {
      log.push_back(std::string("help ") + control.Name() + (window == page.get() ? " in page" : " elsewhere"));
    });
  }
  void TearDown() override {
    // The observer goes first, because it captures this fixture and reads the page and the log.
    // Left in place, it would be called with a dead fixture by the next control entered.
    analysis::InteractiveHelp::SetObserverForTesting({});
    page->Close();
    ProcessEvents();
    DialogTest::TearDown();
  }
  // Moves the pointer to a point of a control (in the page's content).
  void Over(const fw::Control& c, int x = 5, int y = 5) {
    // The control's desktop position less the page's gives a position within the page, however
    // deeply the control is nested. The first rectangle is at 10 in a panel at 20, so with the
    // default offset of 5 the pointer goes to x 35.
    MoveMouse(*page, c.DesktopLeft() - page->Left() + x, c.DesktopTop() - page->Top() + y);
  }
  std::shared_ptr<Page> page;
  std::vector<std::string> log;
};

TEST_F(HelpControlsTest, EnteringAsksForHelpWithTheTopLevelWindowThenRaisesTheInstancesEvent) {
  analysis::HelpRectangle& gamut = *page->panel->gamut;
  // The second rectangle gets no handlers and the pop-up gets only an enter handler. The expected
  // log thus also shows that help is asked for without a handler, and that leaving a control with
  // no exit handler adds no entry.
  gamut.onMouseEnter = [this] { log.push_back("enter GamutRect"); };
  gamut.onMouseExit = [this] { log.push_back("exit GamutRect"); };
  page->display->onMouseEnter = [this] { log.push_back("enter cmbDisplay"); };

  Over(gamut);
  Over(gamut, 60, 30);  // moving inside is no new entry
  // Going straight from one rectangle to the other must log the exit of the first before the help
  // request of the second.
  Over(*page->panel->tone);
  Over(*page->display);
  MoveMouse(*page, 400, 250);
  // A second entry after leaving asks for help again, so the request is made once per entry and
  // not once per control.
  Over(gamut);
  EXPECT_EQ(log, (std::vector<std::string>{"help GamutRect in page", "enter GamutRect", "exit GamutRect",
                                           "help ToneResponseRect in page",  // no handler of its own
                                           "help cmbDisplay in page", "enter cmbDisplay",
                                           "help GamutRect in page", "enter GamutRect"}));
  EXPECT_TRUE(fw::testing::TakeUnhandledExceptions().empty());
}

TEST_F(HelpControlsTest, MouseOverChangesNothingOnTheScreen) {
  // No window of the application handles the events: the rectangles look
  // the same with the pointer over them.
  auto probe = [this] {
    // Four pixels are taken, two per control: one at (3, 3) near the corner and one in the middle,
    // which is (60, 30) for the rectangle and (80, 12) for the pop-up.
    std::vector<fw::Color> colours;
    // The list type is written out because the two pointers have different classes, and a plain
    // braced list could not deduce a common element type.
    for (const fw::Control* c : std::initializer_list<const fw::Control*>{page->panel->gamut, page->display})
      for (auto [x, y] : {std::pair{3, 3}, std::pair{c->Width() / 2, c->Height() / 2}})
        colours.push_back(fw::testing::PixelAt(*page, c->DesktopLeft() - page->Left() + x,
                                               c->DesktopTop() - page->Top() + y));
    return colours;
  };
  // SetUp has left the pointer over nothing, so these are the colours at rest.
  const std::vector<fw::Color> before = probe();
  Grab(*page, "analysis-help-controls");
  Over(*page->panel->gamut, 30, 20);
  EXPECT_EQ(probe(), before);
  // While the pointer is over the pop-up the desktop style shades it; once
  // it has left, the pop-up is as it was.
  Over(*page->display, 30, 10);
  // The pointer has to leave the pop-up before the second probe, or the style's shading would make
  // the comparison fail.
  MoveMouse(*page, 400, 250);
  EXPECT_EQ(probe(), before);
}

TEST_F(HelpControlsTest, TheEventQueryAnswersForTheInstancesHandlers) {
  analysis::HelpRectangle& gamut = *page->panel->gamut;
  // The handler's result plays no part here, since no button is pressed: the query is about a
  // handler being present, not about what it answers.
  gamut.onMouseDown = [](int, int) { return false; };
  page->display->onChange = [] {};
  struct Case {
    const fw::Control* control;
    const char* event;
    bool handled;
  } cases[] = {
      {&gamut, "MouseDown", true},         {&gamut, "mousedown", true},   {&gamut, "MouseEnter", false},
      {&gamut, "MouseExit", false},        {&gamut, "Change", false},     {&gamut, "NoSuchEvent", false},
      {page->display, "Change", true},     {page->display, "MouseEnter", false},
      {page->field, "KeyDown", false},     {page->field, "TextChange", false},
  };
  // The table shows that event names match in any case, that an unknown name answers false, and
  // that MouseEnter is false on the rectangle although entering it asks for help. The class's own
  // reaction does not count as a handler.
  for (const Case& c : cases) EXPECT_EQ(c.control->IsEventImplemented(c.event), c.handled) << c.control->Name() << " " << c.event;
  // The same query answered false in the table above, so the answer follows the member as it is at
  // the time of the call.
  gamut.onMouseExit = [] {};
  EXPECT_TRUE(gamut.IsEventImplemented("MouseExit"));
}

TEST_F(HelpControlsTest, TheFieldRaisesNothingOnEnteringAndHandlesTheClipboardKeys) {
  CopyPasteTextField& field = *page->field;
  int entered = 0;
  // The handler is assigned only to prove that it is not called when the pointer enters the field.
  field.onMouseEnter = [&] { ++entered; };
  Over(field);
  EXPECT_EQ(entered, 0) << "the analysis application's field has no mouse-over";
  EXPECT_TRUE(log.empty()) << "and asks for no help";

  std::vector<std::string> keys;
  // Returning true takes the key away from the field. Only "q" is taken, so the field still acts
  // on the other keys after the handler has seen them.
  field.onKeyDown = [&](const std::string& key) {
    keys.push_back(key);
    return key == "q";
  };
  field.SetText("gamma 2.2");
  field.SetFocus();
  field.SelectAll();
  // Control stays set for all five key presses and is reset after the last one.
  services_->modifiers.control = true;
  fw::testing::PressKey(*page, "c", true);
  EXPECT_EQ(services_->ClipboardText(), "gamma 2.2");
  // Copying has left the whole text selected, so the cut empties the field. The two pastes that
  // follow then give the text twice.
  fw::testing::PressKey(*page, "x", true);
  EXPECT_EQ(field.Text(), "");
  fw::testing::PressKey(*page, "v", true);
  fw::testing::PressKey(*page, "v", true);
  EXPECT_EQ(field.Text(), "gamma 2.2gamma 2.2");
  // The clipboard gets a different text before "q", so a paste by mistake would show in the field.
  services_->SetClipboardText("other");
  fw::testing::PressKey(*page, "q", true);  // taken by the instance's handler
  EXPECT_EQ(field.Text(), "gamma 2.2gamma 2.2");
  services_->modifiers.control = false;
  EXPECT_EQ(keys, (std::vector<std::string>{"c", "x", "v", "v", "q"}));
  EXPECT_EQ(field.BackgroundColor(), fw::ColorFromHex(0xD6D6D6));
  EXPECT_EQ(field.TextColor(), fw::ColorFromHex(0x000000));
}

}  // namespace
