// The report's zoom panel: its buttons, its value, its event and its look.
#include <gtest/gtest.h>

#include <vector>

#include "analysis_controls/ZoomPanel.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

class ZoomPanelTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
  void SetUp() override {
    WorldTest::SetUp();
    window = fw::NewWindow<fw::Window>();
    window->SetBounds({10, 10, 200, 100});
    // The panel sits at (32, 32), and Face adds the same 32 to find a button in the window, so the
    // two must change together.
    panel = &window->Add<ZoomPanel>("zoom", 32, 32, ZoomPanel::kWidth, ZoomPanel::kHeight);
    window->Show();
    // Lets the window paint before a test reads its pixels.
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    window->Close();
    WorldTest::TearDown();
  }
  // The face of a button at its corner, clear of the icon.
  fw::Color Face(const fw::BevelButton& b) { return fw::testing::PixelAt(*window, 32 + b.Left() + 3, 32 + 3); }
  std::shared_ptr<fw::Window> window;
  ZoomPanel* panel = nullptr;
};

TEST_F(ZoomPanelTest, ButtonsInPlaceAndActualSizeFirst) {
  // Three buttons of 24 side by side.
  EXPECT_EQ(panel->Width(), 72);
  EXPECT_EQ(panel->Height(), 24);
  const struct {
    fw::BevelButton& button;
    int left, tab;
    const char* name;
  } buttons[] = {{panel->btnZoomIn(), 0, 0, "btnZoomIn"}, {panel->btnZoomOut(), 24, 1, "btnZoomOut"},
                 {panel->btnZoomNone(), 48, 2, "btnZoomNone"}};
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button.Left(), b.left) << b.name;
    EXPECT_EQ(b.button.TabIndex(), b.tab) << b.name;
    EXPECT_EQ(b.button.Width(), 24) << b.name;
    EXPECT_EQ(b.button.Height(), 24) << b.name;
    EXPECT_EQ(b.button.Name(), b.name);
    EXPECT_TRUE(b.button.HasBackColor());
    EXPECT_EQ(b.button.BackColor(), fw::RGB(0x7E, 0x7E, 0x7E));
    EXPECT_FALSE(b.button.Icon().IsNil()) << b.name;
  }
  EXPECT_EQ(panel->ZoomValue(), 0);
  // Value 0 belongs to the last button, which is therefore pressed from the start.
  EXPECT_TRUE(panel->btnZoomNone().Value());
  EXPECT_FALSE(panel->btnZoomIn().Value());
}

TEST_F(ZoomPanelTest, PressesGiveTheirValuesAndThePressedLookFollows) {
  std::vector<int64_t> sent;
  panel->onValueChanged = [&](int64_t v) { sent.push_back(v); };
  // Both reference colours are taken before the first click and rely on the initial state, in
  // which the last button is pressed and the first is not.
  const fw::Color raised = Face(panel->btnZoomIn());
  const fw::Color pressed = Face(panel->btnZoomNone());
  EXPECT_NE(raised, pressed);
  const struct {
    fw::BevelButton& button;
    int64_t value;
  } presses[] = {{panel->btnZoomIn(), 1}, {panel->btnZoomOut(), 2}, {panel->btnZoomOut(), 2},
                 {panel->btnZoomNone(), 0}};
  std::vector<int64_t> expected;
  for (const auto& p : presses) {
    fw::testing::Click(p.button, 12, 12);
    // The events are processed before the faces are probed, so that the new look has been painted.
    fw::testing::ProcessEvents();
    expected.push_back(p.value);
    EXPECT_EQ(panel->ZoomValue(), p.value);
    // After each press exactly one button is down. The buttons are compared by address, as the
    // table holds references to the panel's own buttons.
    for (fw::BevelButton* b : {&panel->btnZoomIn(), &panel->btnZoomOut(), &panel->btnZoomNone()}) {
      EXPECT_EQ(b->Value(), b == &p.button) << b->Name();
      EXPECT_EQ(Face(*b), b == &p.button ? pressed : raised) << b->Name();
    }
  }
  // One event for each press, in order: 1, 2, 2, 0.
  EXPECT_EQ(sent, expected);
}

TEST_F(ZoomPanelTest, AHostWithoutAHandlerStillSeesTheValueFollow) {
  // No handler is assigned in this test, so the value has to be set whether or not there is anyone
  // to tell.
  panel->btnZoomOut().Press();
  EXPECT_EQ(panel->ZoomValue(), 2);
  panel->btnZoomIn().Press();
  EXPECT_EQ(panel->ZoomValue(), 1);
}

}  // namespace
