// The help-on-hover controls: which of them tell the interactive help when
// the pointer enters them, only while a classic wizard window exists, and
// whether the owner's MouseEnter follows; the rectangles' enter and exit in
// pairs, and the controls lying on a rectangle moving, hiding and showing
// with it. The cross-hair strip. Through the window system's event path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classiccontrols/CrossHair.h"
#include "classiccontrols/HelpControls.h"
#include "dialogs/InteractiveHelp.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

class WizardPage {};

namespace {

class HoverWindow : public fw::Window {
 public:
  HoverWindow() { SetBounds({100, 100, 400, 200}); }
};

struct HoverCase {
  const char* kind;
  std::function<fw::Control&(fw::Window&)> add;
  bool notifiesHelp;
};

const std::vector<HoverCase>& Cases() {
  static const std::vector<HoverCase> cases = {
      {"HelpCanvas", [](fw::Window& w) -> fw::Control& { return w.Add<HelpCanvas>("c", 20, 20, 100, 60); }, true},
      {"HelpPushButton", [](fw::Window& w) -> fw::Control& { return w.Add<HelpPushButton>("c", 20, 20, 100, 60); }, true},
      {"HelpPopupMenu", [](fw::Window& w) -> fw::Control& { return w.Add<HelpPopupMenu>("c", 20, 20, 100, 60); }, true},
      {"HelpRectangle", [](fw::Window& w) -> fw::Control& { return w.Add<HelpRectangle>("c", 20, 20, 100, 60); }, false},
      {"HelpRectanglePlus",
       [](fw::Window& w) -> fw::Control& { return w.Add<HelpRectanglePlus>("c", 20, 20, 100, 60); }, false},
  };
  return cases;
}

TEST(HoverHelpControlsTest, EnteringTellsTheHelpOnlyWithAWizardAndThenTheOwner) {
  test_world::World world;
  WizardPage page;
  for (const HoverCase& c : Cases()) {
    for (bool ownerHandles : {false, true}) {
      for (bool wizard : {false, true}) {
        SCOPED_TRACE(std::string(c.kind) + (ownerHandles ? " handled" : " unhandled") +
                     (wizard ? " with wizard" : " without wizard"));
        std::vector<std::string> help;
        InteractiveHelp::onControlHelp = [&](WizardPage* p, const std::string& name, bool docked) {
          EXPECT_EQ(p, &page);
          EXPECT_FALSE(docked);
          help.push_back(name);
        };
        if (wizard) InteractiveHelp::currentWizardPage = [&] { return &page; };
        else InteractiveHelp::currentWizardPage = nullptr;
        auto w = fw::NewWindow<HoverWindow>();
        fw::Control& control = c.add(*w);
        int enters = 0, exits = 0;
        if (ownerHandles) {
          control.onMouseEnter = [&] { ++enters; };
          control.onMouseExit = [&] { ++exits; };
        }
        w->Show();
        fw::testing::ProcessEvents();
        fw::testing::MoveMouse(*w, 300, 150);
        fw::testing::MoveMouse(*w, 60, 50);
        fw::testing::MoveMouse(*w, 300, 150);
        fw::testing::MoveMouse(*w, 70, 40);
        const size_t expectedHelp = c.notifiesHelp && wizard ? 2 : 0;
        EXPECT_EQ(help.size(), expectedHelp);
        for (const std::string& name : help) EXPECT_EQ(name, "c");
        EXPECT_EQ(enters, ownerHandles ? 2 : 0);
        EXPECT_EQ(exits, ownerHandles ? 1 : 0);
        w->Close();
        fw::testing::ProcessEvents();
      }
    }
  }
  InteractiveHelp::onControlHelp = nullptr;
  InteractiveHelp::currentWizardPage = nullptr;
}

class FrameWindow : public fw::Window {
 public:
  FrameWindow() {
    SetBounds({100, 100, 400, 300});
    frame = &Add<HelpRectangle>("frame", 20, 30, 200, 120);
    slider = &Add<fw::Slider>("slider", 30, 60, 150, 20);
    caption = &Add<fw::Label>("caption", 30, 90, 150, 20);
    frame->Adopt(*slider);
    frame->Adopt(*caption);
  }
  HelpRectangle* frame;
  fw::Slider* slider;
  fw::Label* caption;
};

TEST(HoverHelpControlsTest, ControlsOnARectangleMoveHideAndShowWithItInWindowCoordinates) {
  test_world::World world;
  auto w = fw::NewWindow<FrameWindow>();
  w->Show();
  fw::testing::ProcessEvents();
  w->frame->MoveBy(2, 1);
  EXPECT_EQ(w->frame->Bounds(), (fw::Rect{22, 31, 200, 120}));
  EXPECT_EQ(w->slider->Bounds(), (fw::Rect{32, 61, 150, 20}));
  EXPECT_EQ(w->caption->Bounds(), (fw::Rect{32, 91, 150, 20}));
  w->frame->SetPosition(10, 10);
  EXPECT_EQ(w->slider->Left(), 20);
  EXPECT_EQ(w->slider->Top(), 40);
  w->frame->SetVisible(false);
  EXPECT_FALSE(w->slider->IsShown());
  EXPECT_FALSE(w->caption->IsShown());
  EXPECT_TRUE(w->slider->Visible());
  w->frame->SetVisible(true);
  EXPECT_TRUE(w->slider->IsShown());
  EXPECT_TRUE(w->caption->IsShown());
  w->Close();
}

TEST(CrossHairTest, AThinStripShowsTheClassicGreyAtItsCentre) {
  test_world::World world;
  auto strip = fw::NewWindow<CrossHair>();
  strip->SetBounds({0, 539, 1920, 2});
  strip->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(strip->Width(), 1920);
  EXPECT_EQ(strip->Height(), 2);
  EXPECT_EQ(fw::testing::PixelAt(*strip, 960, 1), fw::ColorFromHex(0xE7E7E7));
  strip->Close();
}

TEST(CrossHairTest, AStripIsAtMost32000PointsLongAndMayBeTwoThick) {
  test_world::World world;
  auto strip = fw::NewWindow<CrossHair>();
  strip->SetBounds({0, 0, 40000, 2});
  EXPECT_EQ(strip->Width(), 32000);
  EXPECT_EQ(strip->Height(), 2);
  strip->SetBounds({0, 0, 2, 40000});
  EXPECT_EQ(strip->Width(), 2);
  EXPECT_EQ(strip->Height(), 32000);
  strip->Close();
}

}  // namespace
