// The control panel driven through its own controls, offscreen, on the
// virtual hardware of two-displays.json.
#include "simpanel/SimPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/screens.h"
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

// The displays are numbered as the programs number them ("Tavrel Panel-1"):
// by their place in the system's display list, the main display first.
TEST_F(PanelTest, TheDisplaysAreNumberedAsTheProgramsNumberThem) {
  const auto rows = [this] {
    std::vector<std::string> texts;
    for (int i = 0; i < panel_->DisplayMenu.RowCount(); ++i) texts.push_back(panel_->DisplayMenu.RowText(i));
    return texts;
  };
  EXPECT_EQ(rows(), (std::vector<std::string>{"2: Tavrel Sim 27", "1: Tavrel Panel"}));
  // The main display taken away: the other one is the first.
  panel_->DisplayMenu.SetListIndex(1);
  fw::testing::Click(panel_->Attached);
  ASSERT_EQ(sim::AttachedDisplays(), std::vector<uint32_t>{1});
  panel_->Refresh();
  EXPECT_EQ(rows(), (std::vector<std::string>{"1: Tavrel Sim 27", "Tavrel Panel (removed)"}));
  EXPECT_EQ(panel_->DisplayMenu.ListIndex(), 1) << "the chosen display stays chosen";
  fw::testing::Click(panel_->Attached);
  panel_->Refresh();
  EXPECT_EQ(rows(), (std::vector<std::string>{"2: Tavrel Sim 27", "1: Tavrel Panel"}));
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

TEST_F(PanelTest, EachSliderShowsItsValueBesideIt) {
  const struct {
    fw::Slider& slider;
    fw::Label& value;
    int set;
    const char* shown;
  } rows[] = {{panel_->Brightness, panel_->BrightnessValue, 25, "25%"},
              {panel_->Contrast, panel_->ContrastValue, 70, "70%"},
              {panel_->RedGain, panel_->RedGainValue, 98, "98%"},
              {panel_->GreenGain, panel_->GreenGainValue, 0, "0%"},
              {panel_->BlueGain, panel_->BlueGainValue, 100, "100%"},
              {panel_->RoomLight, panel_->RoomLightValue, 2000, "2000 lx"}};
  EXPECT_EQ(panel_->BrightnessValue.Text(), "100%") << "the display's own value, from the start";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    row.slider.SetValue(row.set);
    EXPECT_EQ(row.value.Text(), row.shown);
    // Beside its slider, on the same row.
    EXPECT_GE(row.value.Left(), row.slider.Left() + row.slider.Width());
    EXPECT_EQ(row.value.Top(), row.slider.Top() + 2);
  }
  EXPECT_EQ(ControlsOf(1).brightness, 25);
}

TEST_F(PanelTest, TheComputerSleepsAndWakesAsTheProgramsHearIt) {
  std::vector<fw::WakeSignal> heard;
  const fw::WakeObserverID id = fw::ObserveWake([&heard](fw::WakeSignal s) { heard.push_back(s); });
  fw::testing::Click(panel_->Asleep);
  EXPECT_TRUE(sim::Asleep());
  fw::testing::ProcessEvents();
  EXPECT_EQ(heard, std::vector<fw::WakeSignal>{fw::WakeSignal::kScreensDidSleep});
  fw::testing::Click(panel_->Asleep);
  EXPECT_FALSE(sim::Asleep());
  fw::testing::ProcessEvents();
  EXPECT_EQ(heard, (std::vector<fw::WakeSignal>{fw::WakeSignal::kScreensDidSleep, fw::WakeSignal::kDidWake}));
  fw::StopObservingWake(id);
}

// The panel opens at the bottom left of the main display (the built-in
// panel, left of the other), its title bar inside the work area, and stays
// above the programs' windows.
TEST_F(PanelTest, ItOpensInsideTheMainDisplaysWorkAreaAboveTheProgramsWindows) {
  const fw::Rect area = fw::MainScreenWorkArea();
  EXPECT_EQ(area, fw::ScreenForDisplayOrMain(2).available);
  const fw::Rect b = panel_->Bounds();
  EXPECT_EQ(panel_->DisplayID(), 2u);
  EXPECT_GE(b.top - 30, area.top) << "room for the title bar";
  EXPECT_GE(b.left, area.left);
  EXPECT_LE(b.Right(), area.Right());
  EXPECT_LE(b.Bottom(), area.Bottom());
  EXPECT_LT(b.left - area.left, area.Right() - b.Right()) << "at the left";
  EXPECT_LT(area.Bottom() - b.Bottom(), b.top - area.top) << "at the bottom";
  EXPECT_EQ(panel_->Kind(), fw::WindowKind::GlobalFloatingTitled);
}

// The place for the panel's frame among the windows it should not cover:
// it stays where it covers no more than anywhere else, takes the first
// corner or edge that covers least, and the other display's when the main
// one has no clear place, moved back into desktop points.
TEST(PanelPlaceTest, ItTakesThePlaceThatCoversLeastOfTheWindows) {
  const std::vector<SimPanel::Area> areas = {{fw::Rect{0, 0, 1512, 982}, 0, 0},
                                             {fw::Rect{0, 0, 2560, 1440}, -100, 50}};
  const fw::Rect opened{8, 402, 620, 572};  // bottom left of the main display, title bar included
  const struct {
    const char* name;
    std::vector<fw::Rect> windows;
    std::optional<fw::Rect> bounds;  // where it goes (its content), nothing: it stays
  } cases[] = {
      {"nothing to cover", {}, std::nullopt},
      {"a window far from it", {{900, 50, 400, 200}}, std::nullopt},
      {"a prompt at the bottom left", {{20, 500, 464, 180}}, fw::Rect{884, 434, 620, 540}},
      {"a prompt across the main display's middle", {{300, 380, 912, 220}},
       fw::Rect{8 + 100, 860 + 32 - 50, 620, 540}},
      {"windows everywhere on both, the fewest at the top",
       {{0, 0, 2560, 1440}, {0, 0, 2560, 1440}, {0, 500, 2560, 940}}, fw::Rect{8, 32, 620, 540}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SimPanel::ClearPlace(opened, areas, c.windows), c.bounds);
  }
}

TEST_F(PanelTest, ItShowsWhatOthersChange) {
  sim::Controls dimmed;
  dimmed.brightness = 30;
  ASSERT_TRUE(sim::SetControls(1, dimmed));
  ASSERT_TRUE(sim::PlugColorimeter(kSerial, false));
  panel_->Refresh();
  EXPECT_EQ(panel_->Brightness.Value(), 30);
  EXPECT_EQ(panel_->BrightnessValue.Text(), "30%");
  EXPECT_FALSE(panel_->PluggedIn.Value());
}

}  // namespace
