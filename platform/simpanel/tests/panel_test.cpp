// The control panel driven through its own controls, offscreen, on the
// virtual hardware of two-displays.json.
#include "simpanel/SimPanel.h"

#include <gtest/gtest.h>

#include <memory>

#include "fw/ui_testing.h"
#include "fw/wake.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"

namespace {

constexpr const char* kSerial = "00000002";

// Qt's application ends with the test program, which lets it release its fonts.
class QtEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { fw::testing::StopApplication(); }
};
[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new QtEnvironment);
  return true;
}();

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::testing::StartApplication();
    panel_ = fw::NewWindow<SimPanel>();
    panel_->Show();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    sim::Reset();
  }
  static sim::ColorimeterState Colorimeter() { return sim::Colorimeters().at(0); }
  static sim::Controls ControlsOf(uint32_t display) {
    sim::DisplayState s;
    EXPECT_TRUE(sim::GetDisplayState(display, &s));
    return s.controls;
  }

  sim_testing::Sandbox box_{"two-displays.json"};
  std::shared_ptr<SimPanel> panel_;
};

TEST_F(PanelTest, DraggingTheColorimeterPutsItOntoTheOtherDisplay) {
  ASSERT_EQ(Colorimeter().display, 2u);
  const fw::Rect from = panel_->DeskRect(2), to = panel_->DeskRect(1);
  const int x0 = from.left + from.width / 2, y0 = from.top + from.height / 2;
  const int x1 = to.left + to.width / 4, y1 = to.top + to.height / 2;
  fw::testing::MousePress(panel_->Desk, x0, y0);
  fw::testing::MouseMoveTo(panel_->Desk, (x0 + x1) / 2, y1);
  fw::testing::MouseMoveTo(panel_->Desk, x1, y1);
  fw::testing::MouseRelease(panel_->Desk, x1, y1);
  const sim::ColorimeterState c = Colorimeter();
  EXPECT_EQ(c.display, 1u);
  // A quarter across, half down the 2560 × 1440 display, to the desk's scale.
  EXPECT_NEAR(c.x, 640, 2560.0 / to.width * 2);
  EXPECT_NEAR(c.y, 720, 1440.0 / to.height * 2);
}

TEST_F(PanelTest, TheCheckBoxesPlugTheColorimeterFollowThePatchAndAttachTheDisplay) {
  ASSERT_TRUE(panel_->PluggedIn.Value());
  fw::testing::Click(panel_->PluggedIn);
  EXPECT_FALSE(Colorimeter().plugged);
  fw::testing::Click(panel_->PluggedIn);
  EXPECT_TRUE(Colorimeter().plugged);

  fw::testing::Click(panel_->FollowPatch);
  EXPECT_TRUE(Colorimeter().followsPatch);

  ASSERT_EQ(panel_->DisplayMenu.RowTag(panel_->DisplayMenu.ListIndex()).IntegerValue(), 1);
  fw::testing::Click(panel_->Attached);
  EXPECT_EQ(sim::AttachedDisplays(), std::vector<uint32_t>{2});
  fw::testing::Click(panel_->Attached);
  EXPECT_EQ(sim::AttachedDisplays(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(PanelTest, TheSlidersTurnTheChosenDisplaysControlsAndTheRoomLight) {
  fw::testing::ChooseRow(panel_->DisplayMenu, 1);  // display 2
  panel_->Brightness.SetValue(64);
  panel_->BlueGain.SetValue(90);
  EXPECT_EQ(ControlsOf(2).brightness, 64);
  EXPECT_EQ(ControlsOf(2).gains[2], 90);
  EXPECT_EQ(ControlsOf(1).brightness, 100);
  panel_->RoomLight.SetValue(450);
  EXPECT_DOUBLE_EQ(sim::RoomLux(), 450);
  EXPECT_EQ(panel_->RoomLightValue.Text(), "450 lx");
}

TEST_F(PanelTest, TheComputerSleepsAndWakesAsTheProgramsHearIt) {
  int woke = 0;
  const fw::WakeObserverID id = fw::ObserveWake([&woke](fw::WakeSignal s) { woke += s == fw::WakeSignal::kDidWake; });
  fw::testing::Click(panel_->Asleep);
  EXPECT_TRUE(sim::Asleep());
  fw::testing::Click(panel_->Asleep);
  EXPECT_FALSE(sim::Asleep());
  fw::testing::ProcessEvents();
  EXPECT_EQ(woke, 1);
  fw::StopObservingWake(id);
}

TEST_F(PanelTest, ItShowsWhatOthersChange) {
  sim::Controls dimmed;
  dimmed.brightness = 30;
  ASSERT_TRUE(sim::SetControls(1, dimmed));
  ASSERT_TRUE(sim::PlugColorimeter(kSerial, false));
  panel_->Refresh();
  EXPECT_EQ(panel_->Brightness.Value(), 30);
  EXPECT_FALSE(panel_->PluggedIn.Value());
}

}  // namespace
