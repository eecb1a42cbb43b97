// The panel, stage and modal-content bases: fills, inert surfaces, shared
// flow data and the modal content's keys.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/json.h"
#include "fw/ui_testing.h"
#include "toolkit/containers.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

// Holds a panel with a child panel and a canvas, a stage with a canvas, a modal content, and a
// default and a cancel button. The two buttons serve as a catch: a Return or Escape that the modal
// content doesn't take presses one of them, and the counters record it. The handlers are attached
// in the constructor, before the window is shown, so that the opening itself is seen.
class ContainerWindow : public OmbrixWindow {
 public:
  ContainerWindow() {
    SetBounds(fw::Rect{0, 0, 640, 400});
    panel = &Add<OmbrixContainer>("panel", 20, 20, 200, 120);
    child = &panel->Add<OmbrixContainer>("child", 120, 60, 60, 40);
    panelCanvas = &panel->Add<fw::Canvas>("canvas", 10, 10, 40, 30);
    stage = &Add<OmbrixStageContainer>("stage", 240, 20, 200, 120);
    stageCanvas = &stage->Add<fw::Canvas>("canvas", 10, 10, 40, 30);
    modal = &Add<OmbrixModalContainer>("modal", 20, 200, 200, 120);
    // Records the colour at the moment of opening, which a later look at the window couldn't tell
    // from one set afterwards. No background colour leaves an empty string, which fails the
    // comparison with #FEFEFE.
    modal->onOpening = [this] { backgroundAtOpening = modal->HasBackgroundColor() ? Hex(modal->BackgroundColor().Light()) : ""; };
    defaultButton = &Add<fw::PushButton>("ok", 460, 200, 80, 24);
    defaultButton->SetDefault(true);
    defaultButton->onAction = [this] { ++defaultPressed; };
    cancelButton = &Add<fw::PushButton>("cancel", 460, 240, 80, 24);
    cancelButton->SetCancel(true);
    cancelButton->onAction = [this] { ++cancelPressed; };
  }
  OmbrixContainer *panel = nullptr, *child = nullptr;
  OmbrixStageContainer* stage = nullptr;
  OmbrixModalContainer* modal = nullptr;
  fw::Canvas *panelCanvas = nullptr, *stageCanvas = nullptr;
  fw::PushButton *defaultButton = nullptr, *cancelButton = nullptr;
  std::string backgroundAtOpening;
  int defaultPressed = 0, cancelPressed = 0;
};

class Containers : public toolkit_env::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    window = fw::NewWindow<ContainerWindow>();
    toolkit_env::ShowAndSettle(*window);
  }
  // Takes window coordinates and returns the colour as text, so a failure prints both colours
  // readably.
  std::string At(int x, int y) { return Hex(fw::testing::PixelAt(*window, x, y)); }
  std::shared_ptr<ContainerWindow> window;
};

TEST_F(Containers, APanelFillsLightOrDarkAndItsSetterRedraws) {
  int paints = 0;
  window->panel->onPaint = [&](fw::Graphics&) { ++paints; };
  // (80, 130) is bare panel: the panel spans 20 to 220 by 20 to 140, its canvas ends at (70, 60)
  // and the child panel starts at x 140.
  EXPECT_EQ(At(80, 130), "#FEFEFE");
  window->panel->SetIsDark(true);
  fw::testing::ProcessEvents();
  EXPECT_GE(paints, 1) << "the setter alone redraws";
  EXPECT_EQ(At(80, 130), "#010101");
  // The child lies at 140 to 200 by 80 to 120 in the window, so this point is inside it and shows
  // that darkness isn't inherited.
  EXPECT_EQ(At(150, 100), "#FEFEFE") << "the child panel keeps its own flag";
  EXPECT_FALSE(window->child->IsDark());
}

TEST_F(Containers, APanelWithItsBackgroundColourOnFillsNothingOfItsOwn) {
  window->panel->SetHasBackgroundColor(true);
  window->panel->SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0x30A050)));
  // Both flags are tried, because either of the panel's own fills would cover the green.
  for (bool dark : {false, true}) {
    window->panel->SetIsDark(dark);
    window->Refresh(true);
    EXPECT_EQ(At(80, 130), "#30A050");
  }
}

// The handlers return true, so a click that did reach the panel or stage would be claimed and
// counted. The canvases prove that the clicks are delivered at all.
TEST_F(Containers, ClicksOnBareSurfacesReachNobodyButChildrenGetTheirs) {
  int panelDown = 0, stageDown = 0, panelChild = 0, stageChild = 0;
  window->panel->onMouseDown = [&](int, int) { ++panelDown; return true; };
  window->stage->onMouseDown = [&](int, int) { ++stageDown; return true; };
  window->panelCanvas->onMouseDown = [&](int, int) { ++panelChild; return true; };
  window->stageCanvas->onMouseDown = [&](int, int) { ++stageChild; return true; };
  // Given in the panel's own coordinates, (150, 20) misses both the canvas, which ends at (50,
  // 40), and the child, which starts at y 60. The same point misses the stage's canvas.
  fw::testing::Click(*window->panel, 150, 20);
  fw::testing::Click(*window->stage, 150, 20);
  EXPECT_EQ(panelDown, 0);
  EXPECT_EQ(stageDown, 0);
  fw::testing::Click(*window->panelCanvas);
  fw::testing::Click(*window->stageCanvas);
  EXPECT_EQ(panelChild, 1);
  EXPECT_EQ(stageChild, 1);
  // Checked again after the canvas clicks, since a child's click mustn't be passed on to its
  // container.
  EXPECT_EQ(panelDown + stageDown, 0);
}

TEST_F(Containers, PanelsRaiseChangedAndUpdate) {
  int changed = 0, updated = 0;
  window->panel->onChanged = [&] { ++changed; };
  window->panel->onUpdate = [&] { ++updated; };
  window->panel->RaiseChanged();
  window->panel->Update();
  window->panel->Update();
  EXPECT_EQ(changed, 1);
  // Two calls, two events: updates aren't merged.
  EXPECT_EQ(updated, 2);
}

TEST_F(Containers, StagesShareOneFlowObject) {
  OmbrixStageContainer lone;
  // A stage made without data begins with an empty object, not an array, so values can be set by
  // name straight away.
  EXPECT_FALSE(lone.data().IsArray());
  EXPECT_EQ(lone.data().Count(), 0u);

  fw::JSONItem flow;
  auto first = std::make_unique<OmbrixStageContainer>(flow);
  auto second = std::make_unique<OmbrixStageContainer>(flow);
  EXPECT_TRUE(first->data().SameObject(flow));
  // Written through one stage and read through the other, which works only if both hold the same
  // object and not copies of it.
  first->data().SetValue("display", 2);
  EXPECT_EQ(second->data().Value("display").IntegerValue(), 2);

  int changed = 0;
  lone.onDataChanged = [&] { ++changed; };
  // Replacing the data raises the event once and drops the stage's former object in favour of the
  // shared one, so the value set earlier is visible here too.
  lone.SetData(flow);
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(lone.data().SameObject(flow));
  EXPECT_EQ(lone.data().Value("display").IntegerValue(), 2);
}

TEST_F(Containers, StagesRaiseShownAndHidden) {
  // A single string for both events checks their order along with their number.
  std::string seen;
  window->stage->onShown = [&] { seen += "shown "; };
  window->stage->onHidden = [&] { seen += "hidden"; };
  window->stage->RaiseShown();
  window->stage->RaiseHidden();
  EXPECT_EQ(seen, "shown hidden");
}

TEST_F(Containers, AStagePaintsNothingButItsSubclassesMay) {
  // The window's own background shows through at this point of the stage, which is away from its
  // canvas. After the handler is set, the same point turns grey.
  EXPECT_EQ(At(400, 130), "#F5F5F5");
  window->stage->onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
    g.SetDrawingColor(fw::ColorFromHex(0x97999B));
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };
  window->stage->Refresh(true);
  EXPECT_EQ(At(400, 130), "#97999B");
}

TEST_F(Containers, AModalContentOpensOnItsOwnBackground) {
  EXPECT_EQ(window->backgroundAtOpening, "#FEFEFE");
  EXPECT_EQ(At(120, 300), "#FEFEFE");
}

// SameObject tests identity, so an equal copy would fail. `same` starts out false, which also
// makes the test fail if the event isn't raised.
TEST_F(Containers, ActionHandsOverTheVeryObject) {
  fw::JSONItem result;
  result.SetValue("action", true);
  bool same = false;
  window->modal->onOnAction = [&](const fw::JSONItem& r) { same = r.SameObject(result); };
  window->modal->Action(result);
  EXPECT_TRUE(same);
}

// `enter` and `escape` count the events expected from the modal content, the last two the presses
// expected of the window's buttons.
struct KeyCase {
  const char* name;
  std::string key;
  int enter, escape;
  int defaultPressed, cancelPressed;  // what the window does with a key nobody took
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ModalKeys : public Containers, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ModalKeys, ReturnAndEscapeAreTakenAndRaisedOnRelease) {
  const KeyCase& c = GetParam();
  int enter = 0, escape = 0;
  window->modal->onEnterKeyPressed = [&] { ++enter; };
  window->modal->onEscapeKeyPressed = [&] { ++escape; };
  // The key goes to whatever has the focus, so the modal content's surface takes it first, and the
  // events are processed before the key is pressed.
  window->modal->Surface().SetFocus();
  fw::testing::ProcessEvents();
  fw::testing::PressKey(*window, c.key);
  EXPECT_EQ(enter, c.enter);
  EXPECT_EQ(escape, c.escape);
  // A taken key must not act twice: Return raises the content's event and leaves the default
  // button alone, and Escape does the same with the cancel button.
  EXPECT_EQ(window->defaultPressed, c.defaultPressed);
  EXPECT_EQ(window->cancelPressed, c.cancelPressed);
}

// Space and Tab raise nothing and press nothing. The keypad's Enter sends a different character
// from Return, isn't taken by the content, and so goes on to press the default button once.
INSTANTIATE_TEST_SUITE_P(Cases, ModalKeys,
                         ::testing::Values(KeyCase{"return", "\r", 1, 0, 0, 0}, KeyCase{"escape", "\x1b", 0, 1, 0, 0},
                                           KeyCase{"space", " ", 0, 0, 0, 0}, KeyCase{"tab", "\t", 0, 0, 0, 0},
                                           KeyCase{"keypad_enter", "\x03", 0, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TavrelUI
