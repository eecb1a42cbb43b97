// Return, Escape and Space in the boxes and dialogs that mark neither of
// their buttons as the default or the cancel button: the error window (the
// settings stage's profile look-up error, the measured display gone), the
// preferences and soft proofing's advanced settings. Return and Escape push
// no button and leave each open; Space pushes the button that has the focus,
// as in every window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "shell_env.h"
#include "softproof/AdvancedSoftProofSettings.h"
#include "softproof/SoftProofDialog.h"
#include "stages/stages.h"
#include "texts/Vask3_10_Strings.h"
#include "toolkit/panel_selector.h"

namespace {

using shell_test::ShellTest;

// What the keys did to one box: whether it was still shown after Return,
// after Escape, and after Space on its OK button.
struct Keys {
  std::string focused;  // the control that had the focus when the box came up
  bool afterReturn = false, afterEscape = false, afterSpace = true;
};

Keys PressTheKeys(fw::Window& box, fw::PushButton& ok) {
  Keys keys;
  const fw::Control* focused = box.FocusedControl();
  keys.focused = focused ? focused->Name() : "";
  fw::testing::PressKey(box, "\r");
  keys.afterReturn = box.Visible() && !box.IsClosed();
  fw::testing::PressKey(box, "\x1b");
  keys.afterEscape = box.Visible() && !box.IsClosed();
  ok.SetFocus();
  fw::testing::ProcessEvents();
  fw::testing::PressKey(box, " ");
  fw::testing::ProcessEvents();
  keys.afterSpace = !box.IsClosed() && box.Visible();
  return keys;
}

class BoxKeys : public ShellTest {
 protected:
  // Shows the error window as the plugin libraries' callback and the
  // measurement show theirs, the keys pressed inside it.
  Keys InTheErrorWindow(const std::string& message) {
    Keys keys;
    bool shown = false;
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<DisplayErrorDial&>(w);
      shown = true;
      keys = PressTheKeys(box, box.PB_OK1);
      if (box.Visible()) fw::testing::Click(box.PB_OK1);
    });
    Utils::DisplayError(message, 0, "", "", false, 6);
    EXPECT_TRUE(shown) << message;
    return keys;
  }
  Keys InThePreferences() {
    Keys keys;
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<PreferencesDialog&>(w);
      keys = PressTheKeys(box, box.PB_OK1());
      if (box.Visible()) fw::testing::Click(box.PB_Cancel1());
    });
    app_.ShowPreferencesDialog();
    return keys;
  }
  // Soft proofing from the welcome stage's tile, then its advanced settings.
  Keys InTheSoftProofSettings() {
    Keys keys;
    std::filesystem::create_directories(world_->Folder() + "/content");
    Globals::gNewPrefs->SetValue("defaultSPContentPath", world_->Folder() + "/content", true);
    Globals::gNewPrefs->SetValue("startupDontShowAgain", true);
    auto mainWindow = fw::NewWindow<ombrixMainWindow>();
    mainWindow->Show();
    fw::testing::ProcessEvents();
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& window = dynamic_cast<SoftProofDialog&>(w);
      window.AdvancedSettingsButton()->Press();
      fw::testing::Click(*window.CloseButton());
    });
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<AdvancedSoftProofSettings&>(w);
      keys = PressTheKeys(box, box.PB_OK1);
      if (box.Visible()) fw::testing::Click(box.PB_Cancel1);
    });
    auto& tiles = *mainWindow->stepWelcome().Find<TavrelUI::OmbrixPanelSelector>("routeSelector");
    tiles.SetSelectedItem(tiles.ItemAt(1));
    mainWindow->nextButton().Press();
    fw::testing::ProcessEvents();
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    mainWindow->Close();
    return keys;
  }
};

TEST_F(BoxKeys, ReturnAndEscapePushNoButtonAndSpacePushesTheFocusedOne) {
  struct Case {
    const char* box;
    std::function<Keys()> show;
    const char* focused;  // what Space reaches first: the first control in the focus order
  } cases[] = {
      {"profile look-up error", [&] { return InTheErrorWindow(Vask3_10_Strings::IDS_CMS_ErrGetMonitorProfile() + " (5)"); },
       "PB_OK1"},
      {"measured display gone", [&] { return InTheErrorWindow(Vask3_10_Strings::IDS_MeasuredDisplayDisconnected()); },
       "PB_OK1"},
      {"preferences", [&] { return InThePreferences(); }, "mSensorMenu"},
      {"soft proofing's advanced settings", [&] { return InTheSoftProofSettings(); }, "Set1Button"},
  };
  for (const Case& c : cases) {
    const Keys keys = c.show();
    EXPECT_EQ(keys.focused, c.focused) << c.box;
    EXPECT_TRUE(keys.afterReturn) << c.box << ": Return leaves it open";
    EXPECT_TRUE(keys.afterEscape) << c.box << ": Escape leaves it open";
    EXPECT_FALSE(keys.afterSpace) << c.box << ": Space pushes the focused OK";
  }
}

}  // namespace
