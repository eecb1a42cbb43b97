// Room-light switching: the names of a room-light profile set, the bands of
// a reading, the readings of the virtual colorimeter, the switch of a
// virtual display to the sibling profile, and the level handed to the
// utility.
#include <cmath>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "plugin/plugin.h"
#include "prefs/T3U_Prefs.h"
#include "quadrel/quadrel.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "shell_env.h"

namespace {

using shell_test::ShellTest;

TEST(RoomLightNamesTest, TheSuffixesOfASet) {
  // The suffix is matched without regard to case and cut off for the base: Office_MED gives Office
  // with only the medium flag, and _low gives an empty base. The underscore must be there and
  // nothing may follow the suffix.
  struct Case {
    const char* name;
    bool result, low, med, high;
    const char* base;
  } cases[] = {
      {"Office_low", true, true, false, false, "Office"},
      {"Office_MED", true, false, true, false, "Office"},
      {"Office_High", true, false, false, true, "Office"},
      {"_low", true, true, false, false, ""},
      {"Office", false, false, false, false, "unchanged"},
      {"Office_lowx", false, false, false, false, "unchanged"},
      {"Office-low", false, false, false, false, "unchanged"},
      {"", false, false, false, false, "unchanged"},
  };
  for (const Case& c : cases) {
    // The flags start true and the base unchanged, so the rows show that a failed match still
    // clears all three flags but leaves the base alone.
    bool low = true, med = true, high = true;
    std::string base = "unchanged";
    EXPECT_EQ(App::IsRLSProfileName(c.name, low, med, high, base), c.result) << c.name;
    EXPECT_EQ(std::make_tuple(low, med, high), std::make_tuple(c.low, c.med, c.high)) << c.name;
    EXPECT_EQ(base, c.base) << c.name;
  }
}

TEST(RoomLightNamesTest, TheBandOfAReadingChoosesTheSibling) {
  // A reading counts by its whole lux: 13.9 is still low, 30.99 is medium and 31 is high. The new
  // name is the base with a lower-case suffix, and a reading in the profile's own band yields an
  // empty name.
  struct Case {
    const char* name;
    double lux;
    bool result;
    const char* newName;
  } cases[] = {
      {"Office_low", 13.9, false, ""},   // 13 lux: low
      {"Office_low", 30.99, true, "Office_med"},
      {"Office_low", 31.0, true, "Office_high"},
      {"Office_LOW", 20, true, "Office_med"},
      {"Office_low", 0, false, ""},
      {"Office_med", 30, false, ""},
      {"Office_med", 31, true, "Office_high"},
      {"Office_med", 3, true, "Office_low"},
      {"Office_high", 65, false, ""},
      {"Office_high", 500, false, ""},
      {"Office_high", 13.99, true, "Office_low"},
      {"Office_HIGH", 14, true, "Office_med"},
      {"Office", 500, false, ""},
  };
  for (const Case& c : cases) {
    std::string newName = "stale";
    EXPECT_EQ(App::RoomLightSiblingFor(c.name, c.lux, newName), c.result) << c.name << " " << c.lux;
    EXPECT_EQ(newName, c.newName) << c.name << " " << c.lux;
  }
}

TEST(RoomLightNamesTest, LevelsAndTheLevelText) {
  EXPECT_EQ(App::AmbientVeryLowLevel(), 3.0f);
  EXPECT_EQ(App::AmbientModeratelyLowLevel(), 13.0f);
  EXPECT_EQ(App::AmbientMediumLevel(), 30.0f);
  EXPECT_EQ(App::AmbientHighLevel(), 65.0f);
  // Two decimals, rounded, with no zero before the point: 1234.567 becomes 1234.57 and 0.25
  // becomes .25. A NaN or an infinity becomes .00, the same text as 0.
  const std::pair<double, const char*> texts[] = {
      {12.5, "12.50"}, {0, ".00"}, {0.25, ".25"}, {1234.567, "1234.57"}, {-3.256, "-3.26"}, {65, "65.00"},
      {std::nan(""), ".00"}, {HUGE_VAL, ".00"}, {-HUGE_VAL, ".00"}};
  for (const auto& [lux, text] : texts) EXPECT_EQ(App::AmbientLevelText(lux), text) << lux;
}

// A display profile whose table gives entry i of every channel the value
// i / divisor (8-bit).
template <int divisor>
uint32_t Scaled(int, int i) {
  // Integer division rounds down: with divisor 2 the last entry, 255, gives 127, which is 127/255
  // or about 0.498 once loaded. With divisor 1 it stays 255, or 1.0.
  return static_cast<uint32_t>(i / divisor);
}

class RoomLightTest : public ShellTest {
 protected:
  // Set in the constructor so that the value is in place before SetUp runs and DescriptionExtras
  // writes it into the room's description. 100 lux lies above the medium level of 30, so the
  // sibling sought is the _high one.
  RoomLightTest() { lux_ = 100; }  // high
  void SetUp() override {
    ShellTest::SetUp();
    Globals::OpenSensor(PreferencesDialog::kTavrelHUSB);
    MakeCurrentDisplay(dialogs_test::kMainDisplay);
  }
  std::string Profile(const std::string& name, uint32_t (*table)(int, int)) {
    using icc_test::Sig;
    return icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt8(table)}}), dialogs_test::kMainDisplay,
                             name);
  }
};

TEST_F(RoomLightTest, TheSecondOfTwoReadingsDecides) {
  std::string newName = "stale";
  EXPECT_TRUE(app_.DoEvalRoomLightSwitching("Office_LOW", newName));
  EXPECT_EQ(newName, "Office_high");
  // Fed its own answer, the method finds the band already right, so it returns false and clears
  // the name; constant light does not make the display switch back and forth.
  EXPECT_FALSE(app_.DoEvalRoomLightSwitching("Office_high", newName));
  EXPECT_EQ(newName, "");
}

TEST_F(RoomLightTest, NoReadingForANameOutsideASet) {
  Globals::gSensor = plugins::Vomerix();  // a reading would raise
  std::string newName = "stale";
  // No exception here shows that the name is judged before the sensor is touched; the Office_low
  // call below does reach the nil sensor and raises.
  EXPECT_FALSE(app_.DoEvalRoomLightSwitching("Office", newName));
  EXPECT_EQ(newName, "");
  EXPECT_THROW(app_.DoEvalRoomLightSwitching("Office_low", newName), fw::NilObjectException);
}

TEST_F(RoomLightTest, AFailedReadingSwitchesNothing) {
  Globals::gSensor = plugins::Vomerix::New("Vomerix");  // no device answers
  std::string newName = "stale";
  // Unlike the nil sensor, an object without a device makes the reading fail quietly: the result
  // is false and the name is cleared.
  EXPECT_FALSE(app_.DoEvalRoomLightSwitching("Office_low", newName));
  EXPECT_EQ(newName, "");
}

TEST_F(RoomLightTest, TheDisplayIsSwitchedToTheSiblingForTheRoomLight) {
  const std::string low = Profile("Office_low.icc", Scaled<1>);
  const std::string high = Profile("Office_high.icc", Scaled<2>);
  // Office_high was installed last; make Office_low the display's profile.
  ASSERT_TRUE(quadrel::SetProfile(dialogs_test::kMainDisplay, low));
  ASSERT_NEAR(icc_test::Loaded(dialogs_test::kMainDisplay, 0).back(), 1.0, 1e-6);

  app_.DoRoomLightSwitch();
  EXPECT_EQ(quadrel::GetProfilePath(dialogs_test::kMainDisplay), high);
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_NEAR(icc_test::Loaded(dialogs_test::kMainDisplay, channel).back(), 127.0 / 255.0, 1e-6) << channel;
  // The sibling for the room light is in use now: nothing more to do.
  app_.DoRoomLightSwitch();
  EXPECT_EQ(quadrel::GetProfilePath(dialogs_test::kMainDisplay), high);
}

TEST_F(RoomLightTest, AMissingSiblingSwitchesNothing) {
  const std::string low = Profile("Office_low.icc", Scaled<1>);
  ASSERT_TRUE(quadrel::SetProfile(dialogs_test::kMainDisplay, low));
  // 100 lux calls for Office_high, which is not installed, so both the profile and the loaded
  // table must stay as they were.
  app_.DoRoomLightSwitch();
  EXPECT_EQ(quadrel::GetProfilePath(dialogs_test::kMainDisplay), low);
  EXPECT_NEAR(icc_test::Loaded(dialogs_test::kMainDisplay, 0).back(), 1.0, 1e-6);
  // Without a calibration object nothing happens either.
  Globals::gGamma = plugins::Lumtra();
  EXPECT_NO_THROW(app_.DoRoomLightSwitch());
}

TEST_F(RoomLightTest, TheUtilityHearsTheMeasuredLevelOnly) {
  const auto setAmbient =
      plugin::Proxy<void(plugin::Object*, const plugins::XYZColor*)>::Method("Lumtra", "SetAmbientLight( val As XYZColor )");
  const plugins::XYZColor room{11.0, 12.5, 13.0};
  setAmbient(Globals::gGamma.object(), &room);
  // The measured Y of 12.5 stays set for all three rows, yet only mode 1 stores it; modes 2 and 0
  // store .00, so the utility is not handed a level that is not in use.
  struct Case {
    int64_t ambientLight;
    bool doing, switching;
    const char* stored;
  } cases[] = {{1, true, false, "12.50"}, {2, false, true, ".00"}, {0, false, false, ".00"}};
  for (const Case& c : cases) {
    Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, c.ambientLight);
    EXPECT_EQ(app_.DoingAmbientLight(), c.doing) << c.ambientLight;
    EXPECT_EQ(app_.IsRoomLightSwitchingOn(), c.switching) << c.ambientLight;
    app_.DoUpdateUtilityInfoFile();
    EXPECT_EQ(Globals::gT3U_Prefs->GetValue("AmbientLevel"), c.stored) << c.ambientLight;
  }
  // Without a calibration object these two calls raise, whereas DoRoomLightSwitch returns quietly.
  Globals::gGamma = plugins::Lumtra();
  EXPECT_THROW(app_.DoUpdateUtilityInfoFile(), fw::NilObjectException);
  EXPECT_THROW(app_.DoingAmbientLight(), fw::NilObjectException);
}

}  // namespace
