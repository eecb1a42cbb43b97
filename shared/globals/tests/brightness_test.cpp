/*
 * Checks the brightness helpers and the display walk against eight simulated displays. The state
 * they share is global: the tracker's current display, gGamma, which has to refer to that same
 * display, the chosen flags in mMatchMonitor and the track number. The fixture gives each display
 * its own white and leaves display 3 current, so a helper that visits other displays and fails to
 * come back is noticed. A luminance of -1 marks a display as not measured.
 */
#include "globals/Brightness.h"

#include <gtest/gtest.h>

#include "globals/DisplayWalk.h"
#include "globals/Globals.h"
#include "globals/WizardState.h"
#include "sim/sim.h"
#include "startup_env.h"

namespace {

using plugins::XYZColor;

class BrightnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startup_test::UseDisplays(8);
    startup_test::LoadLibraries();
    Globals::gGammaTracker = plugins::LumtraTracker::New();
    Globals::gGammaTracker.Initialize(0);
    ASSERT_EQ(Globals::gGammaTracker.GetCount(), 8);
    // Display i has a measured white of Y = 100 + i, X = i, Z = 2i.
    for (int i = 0; i < 8; ++i) SetWhite(i, {double(i), 100.0 + i, 2.0 * i});
    // Has to follow the loop above, since SetWhite leaves the display it wrote to as the current
    // one.
    MakeCurrent(3);
    TGT_CorvasyncShared::mMatchMonitor.fill(false);
  }
  void TearDown() override {
    TGT_CorvasyncShared::mMatchMonitor.fill(false);
    WizardSheetShared::mTrack = 0;
    Globals::gGamma = plugins::Lumtra();
    Globals::gGammaTracker = plugins::LumtraTracker();
    sim::Reset();
  }

  // Moving the tracker does not by itself change gGamma, so the refresh must follow or later reads
  // would use the previous display.
  static void MakeCurrent(int i) {
    Globals::gGammaTracker.SetCurrentGammaObject(i);
    Globals::RefreshGammaObject();
  }
  static void SetWhite(int i, XYZColor c) {
    MakeCurrent(i);
    Globals::gGamma.SetCorrectedWhite(c);
  }
  // Reading a white also moves the current display to i; check the current display before calling
  // this.
  static XYZColor White(int i) {
    MakeCurrent(i);
    XYZColor c;
    Globals::gGamma.GetCorrectedWhite(c);
    return c;
  }
  static void ExpectCurrentIs(int i) {
    EXPECT_EQ(Globals::gGammaTracker.GetCurrentGammaIndex(), i);
    EXPECT_EQ(Globals::gGamma, Globals::gGammaTracker.GetCurrentGammaObject());
  }
};

TEST_F(BrightnessTest, MatchingTrackOnlyInTrackOne) {
  for (int64_t track : {0, 1, 2, 4, 5}) {
    WizardSheetShared::mTrack = track;
    EXPECT_EQ(Utils::IsCorvasync(), track == 1) << track;
  }
}

TEST_F(BrightnessTest, MeasurementNecessaryForChosenUnmeasuredDisplays) {
  struct Case {
    std::vector<int> chosen;
    std::vector<std::pair<int, double>> whites;  // display, Y
    bool necessary;
  } cases[] = {
      {{}, {{0, -1}}, false},                  // nothing chosen
      {{0, 1}, {{0, 120}, {1, -1}}, true},     // the second is not measured
      {{0, 1}, {{2, -1}}, false},              // an unchosen display does not count
      {{4}, {{4, -0.999}}, false},             // -0.999 counts as measured
      {{5}, {{5, -1}}, true},
  };
  for (const Case& c : cases) {
    // Builds the displays anew for each row, so a -1 written by an earlier row cannot decide a
    // later one.
    SetUp();
    for (int i : c.chosen) TGT_CorvasyncShared::mMatchMonitor[static_cast<size_t>(i)] = true;
    for (auto [i, y] : c.whites) SetWhite(i, {1, y, 1});
    MakeCurrent(3);
    EXPECT_EQ(Utils::isBrightnessMeasurementNecessary(), c.necessary);
    ExpectCurrentIs(3);
  }
}

TEST_F(BrightnessTest, ResetMarksChosenDisplaysOfTheFirstSixOnly) {
  // With every display chosen the answer is still no, because the whites start at 100 to 107.
  TGT_CorvasyncShared::mMatchMonitor.fill(true);
  EXPECT_FALSE(Utils::isBrightnessMeasurementNecessary());
  Utils::ResetCorrectedBrightness();
  ExpectCurrentIs(3);
  EXPECT_TRUE(Utils::isBrightnessMeasurementNecessary());
  for (int i = 0; i < 8; ++i) {
    XYZColor c = White(i);
    EXPECT_EQ(c.X, double(i)) << i;
    EXPECT_EQ(c.Z, 2.0 * i) << i;
    EXPECT_EQ(c.Y, i < 6 ? -1.0 : 100.0 + i) << i;  // displays 6 and 7 are never visited
  }
}

TEST_F(BrightnessTest, ResetWithNothingChosenChangesNothing) {
  Utils::ResetCorrectedBrightness();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(White(i).Y, 100.0 + i);
}

TEST_F(BrightnessTest, AWalkEndedByAnErrorRestoresTheCurrentDisplay) {
  try {
    DisplayWalk walk;
    // The walk is destroyed while the exception unwinds, before the handler is entered, so display
    // 3 must be back by the check after it.
    walk.MakeCurrent(6);
    ExpectCurrentIs(6);
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  ExpectCurrentIs(3);
}

}  // namespace
