// The page panel: the controls of a page show only while it is the shown
// page (those on no page always), hidden pages' controls are neither drawn
// nor reached by a click, and every change of page, from code too, runs the
// change once.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

// The colour that the canvas paints, used to tell by one pixel whether the canvas is on screen.
constexpr fw::Color kPainted = fw::ColorFromHex(0x2050D0);

// Canvas and button start at the same point on different pages, so one click position tests both.
// Every event goes to one log, which shows what happened and in what order.
class Pages : public fw::Window {
 public:
  Pages() {
    SetBounds({60, 60, 420, 300});
    panel = &Add<fw::PagePanel>("panel", 10, 10, 400, 280);
    // Gives pages 0 to 2 and makes page 0 the shown one. onChange is set at the end of the
    // constructor, after all controls are placed.
    panel->SetPageCount(3);
    canvas = &Add<fw::Canvas>("canvas", 30, 60, 100, 80);
    canvas->onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(kPainted);
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
    canvas->onMouseDown = [this](int, int) {
      log.push_back("canvas pressed");
      return true;
    };
    panel->Place(*canvas, 0);
    button = &Add<fw::PushButton>("button", 30, 60, 100, 30);
    button->onAction = [this] { log.push_back("button pushed"); };
    panel->Place(*button, 1);
    // A control inside a control on page 1 follows its page.
    inner = &Add<fw::CheckBox>("inner", 150, 60, 20, 20);
    // The check box is never placed on a page itself; it is hidden and shown through its parent,
    // the button.
    inner->SetParent(button);
    label = &Add<fw::Label>("label", 250, 250, 100, 20);
    // Page -1 means on no page, so the label shows whichever page is chosen.
    panel->Place(*label, -1);
    panel->onChange = [this] { log.push_back("change " + std::to_string(panel->Value())); };
  }
  fw::PagePanel* panel;
  fw::Canvas* canvas;
  fw::PushButton* button;
  fw::CheckBox* inner;
  fw::Label* label;
  std::vector<std::string> log;
};

class PagePanelTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    pages = fw::NewWindow<Pages>();
    pages->Show();
    ProcessEvents();
  }
  // The order is canvas, button, inner check box, label. The expected lists in the tests depend on
  // it.
  std::vector<bool> Shown() const {
    return {pages->canvas->IsShown(), pages->button->IsShown(), pages->inner->IsShown(), pages->label->IsShown()};
  }
  std::shared_ptr<Pages> pages;
};

TEST_F(PagePanelTest, TheFirstPagesAreAddedQuietlyAndTheValueStaysInRange) {
  auto host = std::make_shared<fw::Window>();
  auto& panel = host->Add<fw::PagePanel>("panel", 0, 0, 100, 100);
  // Without pages the value is -1, and even page 0 is refused. The first pages make it 0, but
  // setting -1 from code stays an error.
  EXPECT_EQ(panel.Value(), -1);
  EXPECT_EQ(panel.PageCount(), 0);
  EXPECT_THROW(panel.SetValue(0), fw::OutOfBoundsException);
  panel.SetPageCount(14);
  panel.SetPageCount(2);  // fewer: nothing
  // The count only grows: asking for 2 after 14 leaves 14, so the highest valid value is 13.
  EXPECT_EQ(panel.PageCount(), 14);
  EXPECT_EQ(panel.Value(), 0);
  EXPECT_THROW(panel.SetValue(14), fw::OutOfBoundsException);
  EXPECT_THROW(panel.SetValue(-1), fw::OutOfBoundsException);
  EXPECT_EQ(pages->log, std::vector<std::string>{}) << "the build runs no change";
  EXPECT_TRUE(pages->panel->IsEventImplemented("change"));
  EXPECT_FALSE(panel.IsEventImplemented("Change"));
}

TEST_F(PagePanelTest, PageMembershipAndValueAsATable) {
  const struct {
    int page;
    std::vector<bool> shown;  // canvas (page 0), button and its check box (page 1), label (every page)
    std::vector<std::string> log;
  } steps[] = {
      {0, {true, false, false, true}, {}},
      {1, {false, true, true, true}, {"change 1"}},
      {1, {false, true, true, true}, {}},
      {2, {false, false, false, true}, {"change 2"}},
      {0, {true, false, false, true}, {"change 0"}},
  };
  // The rows build on each other, as each starts from the page the last one left. Setting the page
  // already shown, in the first and third rows, logs nothing.
  for (const auto& step : steps) {
    pages->log.clear();
    pages->panel->SetValue(step.page);
    EXPECT_EQ(pages->panel->Value(), step.page);
    EXPECT_EQ(Shown(), step.shown) << step.page;
    EXPECT_EQ(pages->log, step.log) << step.page;
  }
  // A hidden panel hides all of them.
  pages->panel->SetVisible(false);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  pages->panel->SetVisible(true);
  // Hiding the panel does not change its value, so page 0 comes back as it was.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true}));
}

TEST_F(PagePanelTest, AHiddenPagesControlsAreNeitherDrawnNorClicked) {
  // The point lies in the canvas, which covers y 60 to 140, but below the button, which ends at
  // 90. The clicks at y 75 would hit either one.
  EXPECT_EQ(fw::testing::PixelAt(*pages, 80, 100), kPainted);
  fw::testing::Click(*pages, 80, 75);
  EXPECT_EQ(pages->log, std::vector<std::string>{"canvas pressed"});
  pages->log.clear();
  pages->panel->SetValue(2);
  // Lets the window repaint before the pixel is read; otherwise the old picture of the canvas
  // could still be there.
  ProcessEvents();
  EXPECT_NE(fw::testing::PixelAt(*pages, 80, 100), kPainted);
  fw::testing::Click(*pages, 80, 75);
  EXPECT_EQ(pages->log, std::vector<std::string>{"change 2"}) << "neither the canvas nor the button";
  pages->log.clear();
  pages->panel->SetValue(1);
  ProcessEvents();
  fw::testing::Click(*pages, 80, 75);
  EXPECT_EQ(pages->log, (std::vector<std::string>{"change 1", "button pushed"}));
  // Asks the Qt widget itself, since a canvas merely covered by the button would also miss the
  // click.
  EXPECT_FALSE(static_cast<QWidget*>(pages->canvas->native())->isVisible());
  EXPECT_EQ(Exceptions(), std::vector<std::string>{});
}

}  // namespace
