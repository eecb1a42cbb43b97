// The settings panel tests' world: the stages tests' world (one virtual
// display, driven clock, recording shell) with a virtual H colorimeter on
// the display in a room of 20 lux, the settings stage embedded, and helpers
// that choose pop-up rows as a user does, answer the tuning question and
// give the virtual display a tuned profile.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "stages/stages.h"
#include "stages_env.h"
#include "tune/TavrelTune.h"

namespace settings_panel_test {

using plugins::LumtraProperty;
using TavrelUI::OmbrixPopupMenu;
using TavrelUI::OmbrixPopupMenuItem;

// The application object the question box asks for its window and beeps.
using QuietApp = test_world::TestApp;

class SettingsPanelTest : public stages_test::StagesTest {
 protected:
  // The colorimeter kind of the preferences' pop-up: the H over USB.
  static constexpr int64_t kSensorTavrelH = 3;

  const char* Description() const override {
    return R"({
  "displays": [ { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
                  "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } } ],
  "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ],
  "room": { "lux": 20 }
})";
  }
  void SetUp() override {
    StagesTest::SetUp();
    SetRunningApp(&app);
    Globals::OpenSensor(kSensorTavrelH);
    Globals::gGamma.SetMonitorType(0);
    stage = &Embed(std::make_unique<stageCalibrationSettings>(fw::JSONItem()));
    panel = &stage->calibrationSettings();
  }

  // The display object's white target: mode, the user's and the file's.
  void Target(int64_t mode, double user, double file = -1) {
    Globals::gGamma.Set(LumtraProperty::mLuminanceMode, mode);
    Globals::gGamma.SetUserWhiteLuminance(user);
    Globals::gGamma.SetTargetFileWhiteLuminance(file);
  }
  std::vector<std::string> Texts(const OmbrixPopupMenu& menu) const {
    std::vector<std::string> texts;
    for (int i = 0; i <= menu.LastItemIndex(); ++i) texts.push_back(menu.ItemAt(i)->Text());
    return texts;
  }
  std::string Shown(const OmbrixPopupMenu& menu) const {
    return menu.SelectedItem() ? menu.SelectedItem()->Text() : "(none)";
  }
  // A press on the pop-up, then a click on a row of its open list.
  void Choose(OmbrixPopupMenu& menu, int row) {
    RunFor(200);  // past the pause after a menu closed
    fw::testing::Click(menu);
    RunFor(200);
    ASSERT_TRUE(menu.IsMenuOpen());
    fw::testing::Click(*menu.MenuListbox(), 40, row * OmbrixPopupMenu::kRowHeight + 16);
    fw::testing::ProcessEvents();
  }
  // The next question box gets this answer; its message is kept.
  void Answer(bool yes) {
    fw::testing::QueueModalStep([this, yes](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      questions.push_back(box.m_Message().Text() + " [" + box.m_Cancel().Caption() + "/" + box.m_OK().Caption() + "]");
      fw::testing::Click(yes ? box.m_OK() : box.m_Cancel());
    });
  }
  // A profile of the virtual display whose 'vcgt' was tuned from the
  // 'MV00' table and which carries tuning values; made its current profile.
  std::string TunedProfile() {
    const auto plain = icc_test::Vcgt16(256, [](int, int i) { return static_cast<uint32_t>(i * 257); });
    const auto tuned = icc_test::Vcgt16(256, [](int, int i) { return static_cast<uint32_t>(i * 200); });
    profilePath = icc_test::Install(icc_test::DisplayProfile({{"vcgt", tuned}, {"MV00", plain}}),
                                    Globals::gGamma.GetMonitorHandle(), "Tuned.icc");
    TavrelTune tune;
    EXPECT_EQ(tune.TuneValuesSave(Globals::gGamma, {90, 50, 50, 50}, {0.9, 0, 1, 1, 1}), 0);
    EXPECT_TRUE(TavrelTune::Active(Globals::gGamma));
    return profilePath;
  }

  void TearDown() override {
    Globals::gSensor = plugins::Vomerix();
    StagesTest::TearDown();
    SetRunningApp(nullptr);
  }

  QuietApp app;
  stageCalibrationSettings* stage = nullptr;
  calibrationSettingsChooser* panel = nullptr;
  std::vector<std::string> questions;
  std::string profilePath;
};

}  // namespace settings_panel_test
