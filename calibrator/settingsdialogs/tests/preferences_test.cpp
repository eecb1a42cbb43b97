// The classic preferences dialog, opened as the application opens it
// (App::ShowPreferencesDialog) in the shell's world with the virtual H
// colorimeter: the reminder interval, the six keys of OK, Reset, the
// colorimeter choice with its nested handlers, the wait for the utility's
// colorimeter lock, the small-screen controls and the keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/OKCancelDialog.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "shell_env.h"
#include "sim/usb_device.h"
#include "wizardframe/NetbookControls.h"

namespace {

class PrefsDialogTest : public shell_test::ShellTest {
 protected:
  void TearDown() override {
    // A test may end with the colorimeter still unplugged, so it is put back for the tests that
    // follow.
    if (unplugged_) sim::PlugUsbDevice(unplugged_);
    ShellTest::TearDown();
  }
  // Runs the dialog as the application does, with `step` inside its modal loop.
  void Run(std::function<void(::PreferencesDialog&)> step) {
    // The flag proves that the step ran. Without it, a dialog that never came up would let every
    // check inside the step be skipped unnoticed.
    bool shown = false;
    fw::testing::QueueModalStep([&shown, step](fw::Window& w) {
      auto* dialog = dynamic_cast<::PreferencesDialog*>(&w);
      // A failed assertion here leaves only the lambda, and the test itself goes on.
      ASSERT_NE(dialog, nullptr) << "another window came up modally";
      shown = true;
      step(*dialog);
      // A step may leave the dialog open, and Cancel then ends the modal loop. Cancel also writes
      // back the reminder days, which matters to a test that looks at them afterwards.
      if (dialog->Visible()) fw::testing::Click(dialog->PB_Cancel1());
    });
    app_.ShowPreferencesDialog();
    EXPECT_TRUE(shown);
  }
  static std::string Recal() { return Globals::gT3U_Prefs->GetValue("RecalDays"); }
  static void SetRecal(const std::string& text) { Globals::gT3U_Prefs->SetValue("RecalDays", text, true); }
  void Unplug() {
    const auto devices = sim::ConnectedUsbDevices();
    // The tests count on exactly one connected device, and it is kept in `unplugged_` so that it
    // can be put back.
    ASSERT_EQ(devices.size(), 1u);
    unplugged_ = devices[0];
    sim::UnplugUsbDevice(unplugged_);
  }
  void PlugIn() {
    sim::PlugUsbDevice(unplugged_);
    // Clearing the pointer keeps TearDown from plugging the same device in a second time.
    unplugged_.reset();
  }
  // The no-device state of the colorimeter group.
  static void ExpectNoDevice(::PreferencesDialog& d) {
    EXPECT_EQ(d.mSensorMenu().Text(), "<None>");
    EXPECT_EQ(d.mPortMenu().ListIndex(), ::PreferencesDialog::kNoPortRow);
    EXPECT_TRUE(d.mPortMenu().Enabled());
    EXPECT_EQ(d.mSerial().Text(), "na");
    EXPECT_EQ(d.mVersion().Text(), "na");
  }
  static void ExpectDevice(::PreferencesDialog& d) {
    EXPECT_EQ(d.mSensorMenu().Text(), "Tavrel X2");
    EXPECT_EQ(d.mPortMenu().ListIndex(), ::PreferencesDialog::kUsbRow);
    EXPECT_FALSE(d.mPortMenu().Enabled());
    EXPECT_EQ(d.mSerial().Text(), "00000001");
    // rfind with position 0 tests whether the text starts with the prefix. The next check asks
    // only that some hardware version follows, without fixing which.
    EXPECT_EQ(d.mVersion().Text().rfind("sw 1.0/hw ", 0), 0u) << d.mVersion().Text();
    EXPECT_GT(d.mVersion().Text().size(), std::string("sw 1.0/hw ").size());
    // Besides the controls, the program's own state must name the device: its serial number and
    // the class of the sensor object.
    EXPECT_EQ(Globals::gSensorSerial, "00000001");
    EXPECT_EQ(Globals::gSensor.ClassName(), "CTavrelH");
  }

  std::shared_ptr<sim::UsbDevice> unplugged_;
};
using PreferencesDialog = PrefsDialogTest;

TEST_F(PreferencesDialog, TheReminderRowFollowsTheStoredDaysAndCancelWritesThemBack) {
  // The text is read as a whole number, so "" and "abc" give 0 and "7.9" gives 7. The row shown is
  // the first whose interval covers the days: 8 goes to row 2 (14 days) and 45 to row 4 (180
  // days), while -3 stays on row 0.
  const struct {
    const char* stored;
    int row;
    const char* afterCancel;
  } cases[] = {{"", 0, "0"}, {"abc", 0, "0"}, {"7.9", 1, "7"}, {"45", 4, "45"}, {"-3", 0, "-3"},
               {"8", 2, "8"}, {"30", 3, "30"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.stored + "\"");
    SetRecal(c.stored);
    Run([&](::PreferencesDialog& d) {
      EXPECT_EQ(Recal(), c.stored) << "opening writes nothing";
      ASSERT_EQ(d.mRecalMenu().RowCount(), 5);
      EXPECT_EQ(d.mRecalMenu().RowText(4), "6 Months");
      EXPECT_EQ(d.mRecalMenu().ListIndex(), c.row);
      fw::testing::Click(d.PB_Cancel1());
    });
    // Cancel writes the number that was read and not the row's interval, so 45 stays 45 although
    // "6 Months" was shown.
    EXPECT_EQ(Recal(), c.afterCancel);
  }
}

TEST_F(PreferencesDialog, AChosenIntervalIsWrittenAtOnceAndCancelRestoresTheOneRead) {
  SetRecal("45");
  Run([](::PreferencesDialog& d) {
    // A choice reaches the preferences while the dialog is still open, so each row can be checked
    // before any button is pressed.
    fw::testing::ChooseRow(d.mRecalMenu(), 2);
    EXPECT_EQ(Recal(), "14");
    fw::testing::ChooseRow(d.mRecalMenu(), 4);
    EXPECT_EQ(Recal(), "180");
    fw::testing::ChooseRow(d.mRecalMenu(), 2);
    fw::testing::Click(d.PB_OK1());
  });
  EXPECT_EQ(Recal(), "14") << "OK keeps the choice";
  Run([](::PreferencesDialog& d) {
    fw::testing::ChooseRow(d.mRecalMenu(), 0);
    EXPECT_EQ(Recal(), "0");
    // Another program writes its own key meanwhile: Cancel's rewrite keeps it.
    Globals::gT3U_Prefs->SetValue("OtherWriter", std::string("kept"), true);
    fw::testing::Click(d.PB_Cancel1());
  });
  // Cancel goes back to the value read when this dialog opened, the 14 that OK kept, and not to
  // the 45 from before.
  EXPECT_EQ(Recal(), "14");
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("OtherWriter"), "kept");
}

TEST_F(PreferencesDialog, AUsersCloseAnswersAsCancelDoes) {
  const struct {
    const char* name;
    std::function<void(::PreferencesDialog&)> end;
  } cases[] = {{"Cancel", [](::PreferencesDialog& d) { fw::testing::Click(d.PB_Cancel1()); }},
               {"close", [](::PreferencesDialog& d) { fw::testing::CloseAsUser(d); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRecal("45");
    Run([&c](::PreferencesDialog& d) {
      // The choice changes the stored value to 7 first, so finding 45 at the end shows that it was
      // really restored.
      fw::testing::ChooseRow(d.mRecalMenu(), 1);
      EXPECT_EQ(Recal(), "7");
      c.end(d);
      // The dialog must already be gone here, or the Cancel that Run presses on an open dialog
      // would hide a close that did nothing.
      EXPECT_FALSE(d.Visible());
    });
    EXPECT_EQ(Recal(), "45");
  }
}

TEST_F(PreferencesDialog, OKStoresTheSixKeysFromWhatIsShown) {
  Globals::gNewPrefs->SetValue("LCD_Native", true);
  Globals::gNewPrefs->SetValue("shareInformation", false);
  Globals::gNewPrefs->SetValue("SU_Check", true);
  Globals::gNewPrefs->SetValue("netbook_controls", std::string("yes"), true);
  // The stored type is 0 although a colorimeter is connected. The 3 expected after OK therefore
  // comes from the device found and not from the old setting.
  Globals::gNewPrefs->SetValue("sensorType", int64_t{0});
  Run([](::PreferencesDialog& d) {
    EXPECT_EQ(d.Title(), "Preferences");
    EXPECT_EQ(d.Width(), 618);
    EXPECT_EQ(d.Height(), 327);
    // The LCD box is hidden but still loaded, and OK writes its value back with the others.
    EXPECT_FALSE(d.mLCDNative().Visible());
    EXPECT_TRUE(d.mLCDNative().Value());
    EXPECT_FALSE(d.m_Sharing().Value());
    EXPECT_TRUE(d.m_CheckForUpdates().Value());
    EXPECT_FALSE(d.mNetbookCtls().Value()) << "only \"true\" counts";
    EXPECT_FALSE(d.PB_Help().Visible());
    EXPECT_FALSE(d.mSlowMenu().Visible());
    EXPECT_EQ(d.StaticTextEX3().Text(), "Check for software updates");
    // The sharing box's label ticks it; the update box is unticked directly.
    fw::testing::Click(d.StaticTextEX4(), 4, 4);
    fw::testing::Click(d.m_CheckForUpdates());
    fw::testing::Click(d.PB_OK1());
  });
  EXPECT_EQ(Pref("LCD_Native"), "True");
  EXPECT_EQ(Pref("shareInformation"), "True");
  EXPECT_EQ(Pref("SU_Check"), "False");
  EXPECT_EQ(Pref("netbook_controls"), "False");
  EXPECT_EQ(Pref("sensorType"), "3");
  EXPECT_EQ(Pref("sensorPort"), "0");
}

TEST_F(PreferencesDialog, ResetClearsTheFifteenAnswersAndCancelKeepsThat) {
  const auto& keys = ::PreferencesDialog::DontShowAgainKeys();
  ASSERT_EQ(keys.size(), 15u);
  for (const std::string& key : keys) Globals::gNewPrefs->SetValue(key, true);
  // The answer remembered for a note has a key of its own, and Reset must empty that as well as
  // the note's flag.
  Globals::gNewPrefs->SetValue(OKCancelDialog::AnswerKey("rgbLCDWarningDontShowAgain"), std::string("1"), true);
  Run([](::PreferencesDialog& d) {
    fw::testing::Click(d.PB_Reset());
    // Reset takes effect at once, so the Cancel that follows does not bring the old answers back.
    fw::testing::Click(d.PB_Cancel1());
  });
  for (const std::string& key : keys) {
    // One key is stored as "False" and the rest as "0", and both forms must read as false.
    EXPECT_EQ(Pref(key), key == "dontShowAgain_Silent_RLS_CalloutSeen" ? "False" : "0") << key;
    EXPECT_FALSE(Globals::gNewPrefs->GetValueBoolean(key)) << key;
  }
  EXPECT_EQ(Pref(OKCancelDialog::AnswerKey("rgbLCDWarningDontShowAgain")), "");
  // The next start marks its seven one-time notes as seen again.
  app_.DisableDontShowAgain();
  int set = 0;
  // A true value adds 1, so the sum is the number of keys that are set.
  for (const std::string& key : keys) set += Globals::gNewPrefs->GetValueBoolean(key);
  EXPECT_EQ(set, 7);
}

TEST_F(PreferencesDialog, APresentColorimeterIsShownAndChoosingNoneDropsIt) {
  Run([](::PreferencesDialog& d) {
    ExpectDevice(d);
    // Row 0 is "<None>", and choosing it replaces the sensor object at once, before OK.
    fw::testing::ChooseRow(d.mSensorMenu(), 0);
    ExpectNoDevice(d);
    EXPECT_EQ(Globals::gSensorSerial, "");
    EXPECT_EQ(Globals::gSensor.ClassName(), "Vomerix");
    fw::testing::Click(d.PB_OK1());
  });
  EXPECT_EQ(Pref("sensorType"), "0");
  EXPECT_EQ(Pref("sensorPort"), "0");
}

TEST_F(PreferencesDialog, WithoutADeviceNoneIsShownWhileOKKeepsTheModel) {
  Unplug();
  Run([](::PreferencesDialog& d) {
    ExpectNoDevice(d);
    // The controls show "<None>" while the sensor object is still the old model. That is why 3 is
    // stored below, whereas choosing "<None>" by hand stores 0.
    EXPECT_EQ(Globals::gSensor.ClassName(), "CTavrelH") << "the opening keeps the unanswering object";
    fw::testing::Click(d.PB_OK1());
  });
  EXPECT_EQ(Pref("sensorType"), "3");
}

TEST_F(PreferencesDialog, ChoosingTheModelWhileAbsentFallsBackInFourLevels) {
  Unplug();
  // The old setting is 3, so the 0 found at the end must have been written by OK after the failed
  // choice.
  Globals::gNewPrefs->SetValue("sensorType", int64_t{3});
  int depth = 0;
  Run([&depth](::PreferencesDialog& d) {
    fw::testing::ChooseRow(d.mSensorMenu(), 1);
    ExpectNoDevice(d);
    EXPECT_EQ(Globals::gSensor.ClassName(), "Vomerix");
    // The depth is copied out inside the step, while the dialog is still there.
    depth = d.mDeepestNesting;
    fw::testing::Click(d.PB_OK1());
  });
  // Choosing an absent model makes the handlers set each other off until the menus are back on
  // "<None>", four calls deep. With the device present, the next test expects two.
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(Pref("sensorType"), "0");
  EXPECT_EQ(Pref("sensorPort"), "0");
}

TEST_F(PreferencesDialog, AColorimeterPluggedInAfterOpeningIsFoundWhenChosen) {
  Unplug();
  // The sensor object from the start is replaced as well, so the dialog opens with no colorimeter
  // known and only the choice can find one.
  Globals::OpenSensor(::PreferencesDialog::kNoSensor);
  Globals::gNewPrefs->SetValue("sensorType", int64_t{0});
  int depth = 0;
  Run([&](::PreferencesDialog& d) {
    ExpectNoDevice(d);
    // The device comes back while the dialog is open, after the empty state has been checked.
    PlugIn();
    fw::testing::ChooseRow(d.mSensorMenu(), 1);
    ExpectDevice(d);
    depth = d.mDeepestNesting;
    fw::testing::Click(d.PB_OK1());
  });
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(Pref("sensorType"), "3");
}

TEST_F(PreferencesDialog, TheDeviceIsFoundOnceTheUtilityLetsItGo) {
  shell_test::LockHolder utility(App::kUtilityBusyLock);
  ASSERT_TRUE(utility.Holds());
  const auto devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  // The address of `owner` identifies the holder of the claim, and its value plays no part.
  int owner = 0;
  ASSERT_EQ(devices[0]->Claim(0, &owner), 0);
  // The release is scheduled before the dialog opens, because the wait happens during the opening.
  // The device is let go before the lock, so it is free by the time the lock is.
  fw::CallLater(2000, [&] {
    devices[0]->ReleaseAll(&owner);
    utility.Release();
  });
  const int64_t start = fw::Ticks();
  Run([&](::PreferencesDialog& d) {
    // Ticks run at 60 a second, so the 2000 milliseconds are 120 ticks.
    EXPECT_GE(fw::Ticks() - start, 120) << "waited the two seconds";
    ExpectDevice(d);
  });
  // This gives up the claim even if the timer never ran, before `owner` goes out of scope.
  devices[0]->ReleaseAll(&owner);
}

TEST_F(PreferencesDialog, TheSmallScreenControlsFollowTheBoxAfterOK) {
  // The ticked pass comes first, so the second one starts with the controls showing and has
  // something to hide.
  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked);
    Run([ticked](::PreferencesDialog& d) {
      // A click toggles the box, so it is made only where the box differs from the wanted state.
      if (d.mNetbookCtls().Value() != ticked) fw::testing::Click(d.mNetbookCtls());
      fw::testing::Click(d.PB_OK1());
    });
    // The events left after the dialog has closed are handled before the controls are checked.
    fw::testing::ProcessEvents();
    if (ticked) {
      ASSERT_TRUE(app_.mNetbookWind);
      EXPECT_TRUE(app_.mNetbookWind->Visible());
    } else {
      // Controls that were never created count as hidden too.
      EXPECT_TRUE(!app_.mNetbookWind || !app_.mNetbookWind->Visible());
    }
  }
}

TEST_F(PreferencesDialog, ReturnEnterAndEscapeLeaveItOpen) {
  Run([this](::PreferencesDialog& d) {
    EXPECT_FALSE(d.PB_OK1().Default() || d.PB_Cancel1().Cancel());
    for (const char* key : {"\r", "\x03", "\x1b"}) {
      fw::testing::PressKey(d, key);
      fw::testing::ProcessEvents();
      EXPECT_TRUE(d.Visible()) << int(key[0]);
    }
    // The picture is taken after the three keys with the dialog still open, and Run then closes it
    // with Cancel.
    Grab(d, "classic-preferences");
  });
}

}  // namespace
