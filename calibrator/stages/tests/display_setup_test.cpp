// The display-setup stage: the flow data's two sub-objects, the order in
// which the panels refresh, a confirmed display switch told to the main
// window before the other panels re-read the new display, the panels always
// visible with their shadows, and a change of the display's kind carried to
// the controls panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "displaysetup/modalDisplayChange.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "stages/FlowData.h"
#include "stages/stages.h"
#include "stages_env.h"

namespace stages_test {
namespace {

using plugins::LumtraProperty;

// Each test starts from a display store rebuilt from the gamma tracker and leaves it empty. Record
// hooks the stage's callbacks to `log`, and TakeLog cuts that log into one piece per event, so a
// test can compare the exact order of refreshes after each step.
class DisplaySetupTest : public StagesTest {
 protected:
  void SetUp() override {
    // The base set-up runs before the store is cleared and refilled; TearDown undoes the two in
    // the opposite order.
    StagesTest::SetUp();
    // Every display has its record, as after the application's start-up.
    DisplayInfo::ClearStore();
    // The walk ends when the tracker hands back a nil object, so with no display the body does not
    // run at all.
    for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = Globals::gGammaTracker.GetNextGammaObject(d))
      DisplayInfo::UpdateRecord(d);
  }
  void TearDown() override {
    DisplayInfo::ClearStore();
    StagesTest::TearDown();
  }
  // The three panels' refreshes and the stage's DisplayChanged, in order.
  void Record(stageDisplaySetup& stage) {
    // Recording begins here: whatever the stage refreshed while it was being embedded is not in
    // the log.
    stage.display().onUpdate = [this] { log.push_back("display"); };
    stage.backlight().onUpdate = [this] { log.push_back("backlight"); };
    stage.identifyControls().onUpdate = [this] { log.push_back("controls"); };
    stage.onDisplayChanged = [this] { log.push_back("DisplayChanged"); };
  }
  // The exchange leaves `log` empty, so every expectation sees just the events since the call
  // before it.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  std::vector<std::string> log;
};

TEST_F(DisplaySetupTest, OpeningKeepsTheFlowDataObjectsOrMakesThemEmpty) {
  fw::JSONItem flow;
  fw::JSONItem backlight, controls;
  backlight.SetValue("backlight", fw::Variant(int64_t{3}));
  // The flow keeps a reference to the caller's object, not a copy, which is why SameObject can be
  // asked of the panel's data below.
  flow.SetValue(FlowData::kBacklight, fw::Variant(backlight));
  flow.SetValue(FlowData::kControls, fw::Variant(controls));
  auto& kept = Embed(std::make_unique<stageDisplaySetup>(flow));
  EXPECT_TRUE(kept.backlight().data().SameObject(backlight));
  EXPECT_TRUE(kept.identifyControls().data().SameObject(controls));
  // The exact text shows that opening the stage neither added a key nor changed the 3.
  EXPECT_EQ(backlight.ToString(), R"({"backlight":3})");

  // The first stage goes with its host before the second is embedded, so `kept` must not be used
  // from here on.
  host.reset();
  fw::testing::CloseAllWindows();
  fw::JSONItem fresh;
  auto& made = Embed(std::make_unique<stageDisplaySetup>(fresh));
  // The stage was given an empty object and has put both sub-objects into that same object, where
  // later stages can find them.
  ASSERT_TRUE(fresh.HasKey(FlowData::kBacklight));
  ASSERT_TRUE(fresh.HasKey(FlowData::kControls));
  EXPECT_TRUE(made.backlight().data().SameObject(fresh.Child(FlowData::kBacklight)));
  EXPECT_TRUE(made.identifyControls().data().SameObject(fresh.Child(FlowData::kControls)));
  // What a panel stores is in the flow data at once.
  made.RaiseShown();
  // The default of -9 tells the two outcomes apart: an absent key would read -9, while the 0
  // expected here must have been stored by the panel.
  EXPECT_EQ(fresh.Child(FlowData::kBacklight).Lookup("backlight", fw::Variant(int64_t{-9})).IntegerValue(), 0);
}

// A panel that reports a change is not refreshed by it: display_Changed leaves out "display" and
// backlight_Changed leaves out "backlight". Showing the stage refreshes all three, the display
// first.
TEST_F(DisplaySetupTest, ThePanelsRefreshInTheOrderOfEachEvent) {
  auto& stage = Embed(std::make_unique<stageDisplaySetup>(fw::JSONItem()));
  Record(stage);
  stage.RaiseShown();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"display", "controls", "backlight"}));
  // The handlers are called directly with their sender, so the order is checked apart from any
  // mouse handling; the click further down covers that path.
  stage.display_Changed(stage.display());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"DisplayChanged", "backlight", "controls"}));
  stage.backlight_Changed(stage.backlight());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"controls", "display"}));
  // The chooser's own Changed, from a click on a type box, takes the
  // display path.
  fw::testing::Click(stage.display().optionType(2), 10, 10);
  // Pending events run before the log is read, so that anything the click left in the queue is
  // counted.
  fw::testing::ProcessEvents();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"DisplayChanged", "backlight", "controls"}));
}

TEST_F(DisplaySetupTest, AProjectorChosenInTheChooserShowsInTheControlsPanel) {
  Globals::gNewPrefs->SetValue("showRGBSliders", true);
  // The type starts at 0 so that the click on type box 2 is a real change.
  Globals::gGamma.SetMonitorType(0);
  for (auto p : {LumtraProperty::mHasBrightness, LumtraProperty::mHasBacklight, LumtraProperty::mHasRGBSliders})
    Globals::gGamma.Set(p, 1);
  // The capabilities set on the display object are written to its record here; the checks for "1"
  // after the click rely on it.
  DisplayInfo::UpdateRecord(Globals::gGamma);
  auto& stage = Embed(std::make_unique<stageDisplaySetup>(fw::JSONItem()));
  stage.RaiseShown();
  displaySetupControls& controls = stage.identifyControls();
  // Both boxes have to start out on or enabled, otherwise the EXPECT_FALSE checks after the click
  // would prove nothing.
  ASSERT_TRUE(controls.optionBrightness().Value());
  ASSERT_TRUE(controls.optionRGB().Enabled());

  fw::testing::Click(stage.display().optionType(2), 10, 10);
  fw::testing::ProcessEvents();
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), 2);
  EXPECT_FALSE(controls.optionBrightness().Value());
  EXPECT_FALSE(controls.optionRGB().Enabled());
  EXPECT_FALSE(controls.optionRGB().Value());
  // The record keeps the capabilities until the user changes a box.
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "HasBrightness"), "1");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "HasRGBSliders"), "1");
  // One click stores the state of all the boxes, not just the one clicked: brightness and RGB,
  // already off on screen, drop from "1" to "0" in the record while Kelvin becomes "1".
  fw::testing::Click(controls.optionKelvin(), 10, 10);
  fw::testing::ProcessEvents();
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "HasBrightness"), "0");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "HasRGBSliders"), "0");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "HasKelvinPresets"), "1");
}

TEST_F(DisplaySetupTest, EveryPanelIsVisibleWithItsShadow) {
  auto& stage = Embed(std::make_unique<stageDisplaySetup>(fw::JSONItem()));
  stage.RaiseShown();
  EXPECT_EQ(stage.header().Text(), "Display Setup");
  const fw::Picture picture = RenderHost();
  const fw::Color white = fw::ColorFromHex(0xFFFFFF);
  for (const fw::Control* panel : std::vector<const fw::Control*>{&stage.display(), &stage.backlight(),
                                                                  &stage.identifyControls()}) {
    SCOPED_TRACE(panel->Name());
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Top(), 70);
    EXPECT_EQ(panel->Width(), 396);
    EXPECT_EQ(panel->Height(), 461);
    const int middle = panel->Left() + panel->Width() / 2;
    // This is the first row below the panel: 70 + 461 = 531. The shadow is therefore sampled at
    // row 533 and must be gone at row 547.
    const int bottom = panel->Top() + panel->Height();
    // The shadow falls under the panel's bottom edge and fades out.
    EXPECT_NE(main_window_test::Hex(picture.Pixel(middle, bottom + 2)), main_window_test::Hex(white));
    EXPECT_EQ(main_window_test::Hex(picture.Pixel(middle, bottom + 16)), main_window_test::Hex(white));
  }
  EXPECT_EQ(stage.backlight().Left(), 410);
  // The backlight panel ends at 410 + 396 = 806, which leaves 14 pixels before this one.
  EXPECT_EQ(stage.identifyControls().Left(), 820);
}

// --- two displays, in the main window -----------------------------------------------------------

class TwoDisplays : public DisplaySetupTest {
 protected:
  // The displays stand side by side, the second starting at x 1280 where the first one's width
  // ends.
  const char* Description() const override {
    return R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
      "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1280, "y": 0, "width": 1920, "height": 1080 },
      "edid": { "vendor": "TVR", "product": 4098, "serial": 1002, "name": "Tavrel Sim 27" } } ]
})";
  }
};

TEST_F(TwoDisplays, AConfirmedSwitchIsToldBeforeThePanelsReadTheSecondDisplay) {
  const plugins::Lumtra first = Globals::gGammaTracker.GetGammaObject(0);
  const plugins::Lumtra second = Globals::gGammaTracker.GetGammaObject(1);
  // The second display's code must differ from the first one's "2", or the checks at the end could
  // not tell which record was read.
  DisplayInfo::SetValue(second, "Backlight", "3");
  Open();
  WalkTo(2);
  auto& stage = dynamic_cast<stageDisplaySetup&>(StageAt(2));
  // The position in the selector is not the stored code: the first display shows item 0 while its
  // record holds "2".
  EXPECT_EQ(stage.backlight().accordionSelector().IndexOf(stage.backlight().accordionSelector().SelectedItem()), 0);
  EXPECT_EQ(DisplayInfo::GetValue(first, "Backlight"), "2");

  // What the view-profile stage follows, as each panel starts to refresh.
  std::vector<std::string> seen;
  auto note = [&](const char* panel) {
    // The view-profile stage follows the new display only once the main window has been told. A
    // refresh that came too early would be noted as "backlight before on the second".
    const bool followed = window->viewProfileStage->GammaObject() == Globals::gGamma;
    seen.push_back(std::string(panel) + (followed ? " after" : " before") +
                   (Globals::gGamma == second ? " on the second" : " on the first"));
  };
  stage.backlight().onUpdate = [&] { note("backlight"); };
  stage.identifyControls().onUpdate = [&] { note("controls"); };
  auto& menu = stage.display().menuDisplay();
  menu.SetSelectedItem(menu.ItemAt(1));
  fw::testing::ProcessEvents();
  // Without an open sheet this gives null, and the assertion below fails cleanly instead of
  // following a null pointer.
  auto* question = stage.display().modalSwitch
                       ? dynamic_cast<modalDisplayChange*>(stage.display().modalSwitch->container())
                       : nullptr;
  ASSERT_NE(question, nullptr);
  // The sheet has to finish sliding in before its OK is pressed; the later wait covers its way out
  // and the switch that follows.
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  question->buttonOK().Press();
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 200);
  fw::testing::ProcessEvents();

  EXPECT_TRUE(Globals::gGamma == second);
  EXPECT_TRUE(window->viewProfileStage->GammaObject() == second);
  // Further refreshes are allowed; the order of the first two is what counts.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "backlight after on the second");
  EXPECT_EQ(seen[1], "controls after on the second");
  // The backlight panel shows and keeps the second display's code.
  EXPECT_EQ(stage.backlight().accordionSelector().IndexOf(stage.backlight().accordionSelector().SelectedItem()), 3);
  // A backlight panel that stored the first display's choice during the switch would have
  // overwritten this "3".
  EXPECT_EQ(DisplayInfo::GetValue(second, "Backlight"), "3");
  for (const fw::Control* panel : std::vector<const fw::Control*>{&stage.display(), &stage.backlight(),
                                                                  &stage.identifyControls()})
    EXPECT_TRUE(panel->Visible()) << panel->Name();
}

}  // namespace
}  // namespace stages_test
