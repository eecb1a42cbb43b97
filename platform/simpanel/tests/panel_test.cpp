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

std::vector<std::string> RowsOf(const fw::PopupMenu& menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < menu.RowCount(); ++i) texts.push_back(menu.RowText(i));
  return texts;
}

// The preset pop-up: on a display without presets its one row says so and
// the pop-up is off; on one with presets they follow that row, and a choice
// turns the display to the preset, or to none.
TEST_F(PanelTest, ADisplayWithoutPresetsShowsNoneInAnOffPopUp) {
  panel_->Refresh();
  EXPECT_EQ(RowsOf(panel_->Preset), std::vector<std::string>{"None"});
  EXPECT_EQ(panel_->Preset.ListIndex(), 0);
  EXPECT_FALSE(panel_->Preset.Enabled());
}

TEST(PanelPresetTest, ADisplaysPresetsFollowNoneAndAChoiceTurnsTheDisplayToIt) {
  sim_testing::Sandbox box("analysis.json");
  fw::testing::StartApplication();
  auto panel = fw::NewWindow<SimPanel>();
  panel->Show();
  panel->Refresh();
  EXPECT_EQ(RowsOf(panel->Preset), (std::vector<std::string>{"None", "Native", "Warm", "sRGB"}));
  EXPECT_TRUE(panel->Preset.Enabled());
  EXPECT_EQ(panel->Preset.Text(), "Native") << "the display's preset is chosen";
  const auto preset = [] {
    sim::DisplayState s;
    EXPECT_TRUE(sim::GetDisplayState(1, &s));
    return s.controls.preset;
  };
  fw::testing::ChooseRow(panel->Preset, 2);
  EXPECT_EQ(preset(), "Warm");
  fw::testing::ChooseRow(panel->Preset, 0);
  EXPECT_EQ(preset(), "") << "none is no preset named None";
  panel->Refresh();
  EXPECT_EQ(panel->Preset.ListIndex(), 0);
  fw::testing::CloseAllWindows();
  sim::Reset();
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

// The place for the panel's frame among the controls of the programs'
// windows: it stays where it meets none; else it takes the first corner or
// edge's middle clear of every control (only the controls count, not the
// windows' blank parts), then any clear place of the displays, then of the
// rest of the X screen; nothing when none is clear (the panel folds). The
// folded strip finds a gap the panel does not.
TEST(PanelPlaceTest, ItTakesAPlaceThatMeetsNoControl) {
  // The main display (1512 x 982, left of the other in desktop points) on a
  // server screen of 2560 x 1440, and the other display on a screen of its own.
  const SimPanel::Area main{fw::Rect{0, 0, 1512, 982}, 1512, -200, fw::Rect{0, 0, 2560, 1440},
                            fw::Rect{-1512, 200, 1512, 982}};
  const SimPanel::Area other{fw::Rect{2560, 0, 2560, 1440}, 2560, 0, fw::Rect{2560, 0, 2560, 1440},
                             fw::Rect{0, 0, 2560, 1440}};
  const fw::Rect opened{8, 394, 636, 580};  // bottom left of the main display, title bar and borders included
  const fw::Rect strip{8, 394, 256, 68};
  const fw::Rect wholeMain{0, 0, 1512, 982};
  // Rows of buttons along the top and the bottom of the main display, and a
  // button at the middle of each side: no corner or edge's middle is clear.
  const std::vector<fw::Rect> rowsAndSides = {{0, 0, 1512, 40}, {0, 942, 1512, 40}, {0, 480, 20, 20}, {1500, 480, 12, 20}};
  const struct {
    const char* name;
    std::vector<SimPanel::Area> areas;
    fw::Rect frame;
    std::vector<fw::Rect> controls;
    std::optional<SimPanel::Place> place;
  } cases[] = {
      {"no control", {main}, opened, {}, SimPanel::Place{opened, 0}},
      {"a control far from it (the window under it has none there)", {main}, opened, {{900, 50, 100, 22}},
       SimPanel::Place{opened, 0}},
      {"a button under it", {main}, opened, {{20, 900, 100, 22}}, SimPanel::Place{{1512 - 8 - 636, 982 - 8 - 580, 636, 580}, 0}},
      {"a control one point into the next place", {main}, opened, {{643, 973, 10, 10}},
       SimPanel::Place{{1512 - 8 - 636, 982 - 8 - 580, 636, 580}, 0}},
      {"no corner or edge clear: a place between the controls", {main}, opened, rowsAndSides,
       SimPanel::Place{{20, 942 - 580, 636, 580}, 0}},
      {"the main display full of controls: the other display", {main, other}, opened, {wholeMain},
       SimPanel::Place{{2560 + 8, 1440 - 8 - 580, 636, 580}, 1}},
      {"both displays full: the rest of the main display's server screen", {main}, opened, {wholeMain},
       SimPanel::Place{{1512, 1440 - 580, 636, 580}, 0}},
      {"no clear place anywhere", {main}, opened, {wholeMain, {1512, 0, 1048, 1440}, {0, 982, 2560, 458}},
       std::nullopt},
      {"the strip where the panel finds none", {main}, strip,
       {{0, 0, 1512, 900}, {300, 900, 1212, 82}, {1512, 0, 1048, 1440}, {0, 982, 2560, 458}},
       SimPanel::Place{{8, 982 - 8 - 68, 256, 68}, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<SimPanel::Place> place = SimPanel::ClearPlace(c.frame, c.areas, c.controls);
    EXPECT_EQ(place.has_value(), c.place.has_value());
    if (!place || !c.place) continue;
    EXPECT_EQ(place->frame, c.place->frame);
    EXPECT_EQ(place->area, c.place->area);
    EXPECT_TRUE(SimPanel::Clear(place->frame, c.controls));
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
