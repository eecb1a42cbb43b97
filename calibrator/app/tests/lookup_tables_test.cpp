// The correction switch on a virtual display, and the known table: loaded,
// waited for until it settles or is replaced, and the waits' time-outs, all
// on the driven clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "display_services_env.h"
#include "fake_displays.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/menu.h"
#include "globals/Globals.h"
#include "plugin/plugin.h"

namespace {

using display_services_test::DisplayServicesTest;
using plugin::Object;
using plugin::Proxy;
using XYZ = plugins::XYZColor;

// Checks how the application switches a display's correction table and how it waits for a table to
// appear or go. The correction tests feed synthetic measurements to the display in
// Globals::gGamma, call ToolsCorrectionEnable and read the loaded table back. The wait tests put
// the known table in place, sometimes through a delayed call, and count the ticks that
// WaitForKnownLUT or WaitForLUT takes. A tick is 1/60 s, so the expected tick counts and the
// delays in milliseconds have to be converted before they are compared.
constexpr uint32_t kSmallDisplay = 1;  // 256 entries
constexpr uint32_t kLargeDisplay = 2;  // 1024 entries

// Measurements of a display with sRGB primaries, a peak of 120 cd/m², a
// black of 0.3 cd/m² and channel gammas 2.4, 2.2 and 2.6, handed to the
// calibration object as a run would, so that its solver can build a
// correction.
void GiveMeasurements(const plugins::Lumtra& display) {
  using Set3 = Proxy<void(Object*, const XYZ*, const XYZ*, const XYZ*)>;
  using Set1 = Proxy<void(Object*, const XYZ*)>;
  // Each proxy's C++ signature has to fit the declaration in its string, with the object itself as
  // the extra first argument.
  const auto kelvin = Proxy<void(Object*, long)>::Method("Lumtra", "SetTargetWhitePoint( color As Integer )");
  const auto gamma = Proxy<void(Object*, double)>::Method("Lumtra", "SetTargetGammaExt( gamma As Double )");
  const auto phosphors =
      Set3::Method("Lumtra", "SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )");
  const auto black = Set1::Method("Lumtra", "SetUncorrectedBlack( color as XYZColor )");
  const auto white = Set1::Method("Lumtra", "SetUncorrectedWhite( color as XYZColor )");
  const auto samples = Proxy<long(Object*, int, void*, void*, void*, void*)>::Method(
      "CCalGB", "SetSamplesRGBG\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr, gra as Ptr ) As Integer");

  const XYZ primaries[3] = {{0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}};
  const double gammas[3] = {2.4, 2.2, 2.6};
  const double peak = 120.0, floor = 0.3;
  auto shown = [&](double r, double g, double b) {
    const double drive[3] = {r, g, b};
    // The black has the colour of the white: 0.9505, 1 and 1.089 are the sums of the primaries' X,
    // Y and Z. It is added to every patch, so full white measures Y = 120 + 0.3 = 120.3.
    XYZ c{floor * 0.9505, floor, floor * 1.089};
    for (int k = 0; k < 3; ++k) {
      const double v = peak * std::pow(drive[k] / 255.0, gammas[k]);
      c.X += v * primaries[k].X;
      c.Y += v * primaries[k].Y;
      c.Z += v * primaries[k].Z;
    }
    return c;
  };
  Object* o = display.object();
  kelvin(o, 6500);
  gamma(o, 2.2);
  const XYZ red = shown(255, 0, 0), green = shown(0, 255, 0), blue = shown(0, 0, 255);
  const XYZ dark = shown(0, 0, 0), full = shown(255, 255, 255);
  phosphors(o, &red, &green, &blue);
  black(o, &dark);
  white(o, &full);
  std::vector<XYZ> r, g, b, k;
  for (int step = 1; step <= 16; ++step) {
    // Sixteen evenly spaced drives from 15 to 255, so the last sample of each ramp equals the full
    // patch measured above.
    const double d = 16 * step - 1;
    r.push_back(shown(d, 0, 0));
    g.push_back(shown(0, d, 0));
    b.push_back(shown(0, 0, d));
    k.push_back(shown(d, d, d));
  }
  // ASSERT_EQ returns without a value, which is why this helper has to be void.
  ASSERT_EQ(samples(o, 16, r.data(), g.data(), b.data(), k.data()), 0);
}

// Compares all three channels with a straight ramp from 0 to 1: in a table of 256 entries, entry
// 128 must be 128/255, about 0.502. The small tolerance absorbs float rounding.
bool IsIdentity(uint32_t displayID) {
  for (int c = 0; c < 3; ++c) {
    const std::vector<float> t = icc_test::Loaded(displayID, c);
    for (size_t i = 0; i < t.size(); ++i)
      if (std::fabs(t[i] - static_cast<float>(i) / static_cast<float>(t.size() - 1)) > 1e-6f) return false;
  }
  return true;
}

// Makes the small display the one being worked on and installs the fixture's own menu items in the
// globals, so a test can read the check marks directly. The display starts without measurements; a
// test that needs a correction calls GiveMeasurements first.
class CorrectionSwitchTest : public DisplayServicesTest {
 protected:
  void SetUp() override {
    DisplayServicesTest::SetUp();
    Globals::gGamma = world_->Display(kSmallDisplay);
    Globals::MenuItemCalibrationOn = &on_;
    Globals::MenuItemCalibrationOff = &off_;
  }
  fw::MenuItem on_{"MenuItemCalibrationOn", "Calibration On"};
  fw::MenuItem off_{"MenuItemCalibrationOff", "Calibration Off"};
};

TEST_F(CorrectionSwitchTest, OffLoadsTheIdentityAndOnTheCorrection) {
  ASSERT_FALSE(Globals::gGamma.IsNil());
  GiveMeasurements(Globals::gGamma);

  EXPECT_EQ(app_->ToolsCorrectionEnable(true), 0);
  EXPECT_TRUE(app_->isCalibrationOn);
  EXPECT_TRUE(on_.Checked());
  EXPECT_FALSE(off_.Checked());
  EXPECT_FALSE(IsIdentity(kSmallDisplay));
  // Kept from before the switch goes off, to show that switching on again loads exactly the same
  // table.
  const std::vector<float> corrected = icc_test::Loaded(kSmallDisplay, 2);

  EXPECT_EQ(app_->ToolsCorrectionEnable(false), 0);
  EXPECT_FALSE(app_->isCalibrationOn);
  EXPECT_FALSE(on_.Checked());
  EXPECT_TRUE(off_.Checked());
  EXPECT_TRUE(IsIdentity(kSmallDisplay));

  EXPECT_EQ(app_->ToolsCorrectionEnable(true), 0);
  EXPECT_EQ(icc_test::Loaded(kSmallDisplay, 2), corrected);
  EXPECT_TRUE(world_->LibraryReports().empty());
}

TEST_F(CorrectionSwitchTest, OnWithoutACorrectionAnswersTheLibraryAndStillShowsOn) {
  // No measurements were given, so there is nothing to build a correction from. The failure shows
  // only in the returned status, while the flag and the check marks follow the request.
  EXPECT_NE(app_->ToolsCorrectionEnable(true), 0);
  EXPECT_TRUE(app_->isCalibrationOn);
  EXPECT_TRUE(on_.Checked());
  EXPECT_FALSE(off_.Checked());
  EXPECT_TRUE(IsIdentity(kSmallDisplay));
}

TEST_F(CorrectionSwitchTest, WithoutMenuItemsOnlyTheFlagAndTheTableChange) {
  GiveMeasurements(Globals::gGamma);
  fw::MenuItem nil;
  // Covers both ways an item can be absent: a null pointer and a default-constructed item. The
  // fixture's items are no longer reachable through the globals, so they must stay unchecked to
  // the end.
  for (fw::MenuItem* item : {static_cast<fw::MenuItem*>(nullptr), &nil}) {
    Globals::MenuItemCalibrationOn = item;
    Globals::MenuItemCalibrationOff = item;
    EXPECT_EQ(app_->ToolsCorrectionEnable(true), 0);
    EXPECT_TRUE(app_->isCalibrationOn);
    EXPECT_FALSE(IsIdentity(kSmallDisplay));
    EXPECT_EQ(app_->ToolsCorrectionEnable(false), 0);
    EXPECT_FALSE(app_->isCalibrationOn);
    EXPECT_TRUE(IsIdentity(kSmallDisplay));
  }
  EXPECT_FALSE(on_.Checked());
  EXPECT_FALSE(off_.Checked());
}

TEST_F(CorrectionSwitchTest, NoDisplayBeingWorkedOnIsAnError) {
  Globals::gGamma = plugins::Lumtra();
  // The exception has to come before the flag or a check mark changes.
  EXPECT_THROW(app_->ToolsCorrectionEnable(true), fw::NilObjectException);
  EXPECT_FALSE(app_->isCalibrationOn);
  EXPECT_FALSE(on_.Checked());
}

// Entry i holds i in red, i + 1 in green and i + 2 in blue, none above the last index. With 1024
// entries, entry 1022 gives 1022, 1023 and 1023, since 1024 is cut to 1023.
TEST(KnownTable, EntriesRunAheadOnGreenAndBlueCappedAtTheTop) {
  std::vector<uint32_t> r, g, b;
  App::KnownLUT(1024, r, g, b);
  ASSERT_EQ(r.size(), 1024u);
  const struct {
    size_t i;
    uint32_t red, green, blue;
  } cases[] = {{0, 0, 1, 2}, {500, 500, 501, 502}, {1021, 1021, 1022, 1023}, {1022, 1022, 1023, 1023},
               {1023, 1023, 1023, 1023}};
  for (const auto& c : cases) {
    EXPECT_EQ(r[c.i], c.red) << c.i;
    EXPECT_EQ(g[c.i], c.green) << c.i;
    EXPECT_EQ(b[c.i], c.blue) << c.i;
  }
  // The vectors still hold 1024 entries from the first call, so a size of zero must empty them.
  App::KnownLUT(0, r, g, b);
  EXPECT_TRUE(r.empty() && g.empty() && b.empty());
}

// The waits measured in ticks of the driven clock.
class LUTWaitTest : public DisplayServicesTest {
 protected:
  // Returns the time the wait took and passes its result out through status, so one call yields
  // both.
  template <class F>
  int64_t TicksOf(F&& wait, int64_t* status) {
    const int64_t start = fw::Ticks();
    *status = wait();
    return fw::Ticks() - start;
  }
  int64_t WaitKnown(uint32_t id, int64_t* status) {
    return TicksOf([&] { return app_->WaitForKnownLUT(id); }, status);
  }
  int64_t WaitReplaced(uint32_t id, int64_t* status) {
    return TicksOf([&] { return app_->WaitForLUT(id); }, status);
  }
};

TEST_F(LUTWaitTest, TheKnownTableReadsBackExactly) {
  app_->SetKnownLUT(kLargeDisplay);
  std::vector<uint32_t> r, g, b, kr, kg, kb;
  int64_t n = 0;
  // The read reports the table's size in n, and the expected table is built for that size.
  ASSERT_EQ(DeviceSupport::GetLUT(kLargeDisplay, r, g, b, n), 0);
  App::KnownLUT(n, kr, kg, kb);
  EXPECT_EQ(n, 1024);
  EXPECT_EQ(r, kr);
  EXPECT_EQ(g, kg);
  EXPECT_EQ(b, kb);
}

TEST_F(LUTWaitTest, KnownTableInPlaceAtOnceSleepsOnce) {
  app_->SetKnownLUT(kLargeDisplay);
  int64_t status = -1;
  // Even a table that is there beforehand costs one interval of 30 ticks. Status starts at -1, so
  // the 0 must come from the wait.
  EXPECT_EQ(WaitKnown(kLargeDisplay, &status), 30);
  EXPECT_EQ(status, 0);
}

TEST_F(LUTWaitTest, KnownTableThatSettlesLaterEndsTheWaitAtTheNextLook) {
  // 1900 ms is 114 ticks, which falls between the looks at 90 and 120.
  fw::CallLater(1900, [&] { app_->SetKnownLUT(kLargeDisplay); });
  int64_t status = -1;
  EXPECT_EQ(WaitKnown(kLargeDisplay, &status), 120);  // looks at 0, 30, 60, 90 and 120 ticks
  EXPECT_EQ(status, 0);
}

TEST_F(LUTWaitTest, KnownTableThatNeverComesTimesOutQuietly) {
  int64_t status = 0;
  EXPECT_EQ(WaitKnown(kLargeDisplay, &status), 330);  // the first look past 300 ticks
  EXPECT_EQ(status, App::kLUTWaitTimedOut);
  // A time-out is told only by the returned status; the user sees no message.
  EXPECT_TRUE(world_->Messages().empty());
}

TEST_F(LUTWaitTest, ReplacedAtEntryZeroSleepsOnceMore) {
  app_->SetKnownLUT(kLargeDisplay);
  fw::CallLater(1900, [] { displays::RestoreIdentityTables(); });  // green 0 differs from 1
  int64_t status = -1;
  // The table changes at tick 114, the look at 120 finds entry 0 different, and one more sleep of
  // 30 ticks ends the wait at 150.
  EXPECT_EQ(WaitReplaced(kLargeDisplay, &status), 150);
  EXPECT_EQ(status, 0);
}

TEST_F(LUTWaitTest, ReplacedAtALaterEntryReturnsAtOnce) {
  std::vector<uint32_t> r, g, b;
  App::KnownLUT(1024, r, g, b);
  // Only one red entry differs, and entry 0 still matches the known table. A difference found past
  // entry 0 ends the wait without any sleep, hence 0 ticks.
  r[500] = 400;
  ASSERT_EQ(DeviceSupport::SetLUT(kLargeDisplay, r, g, b, 1024, true), 0);
  int64_t status = -1;
  EXPECT_EQ(WaitReplaced(kLargeDisplay, &status), 0);
  EXPECT_EQ(status, 0);
}

TEST_F(LUTWaitTest, KnownTableThatStaysTimesOut) {
  app_->SetKnownLUT(kLargeDisplay);
  int64_t status = 0;
  EXPECT_EQ(WaitReplaced(kLargeDisplay, &status), 330);
  EXPECT_EQ(status, App::kLUTWaitTimedOut);
}

TEST_F(LUTWaitTest, FailingReadsEndBothWaitsWithTheReadStatus) {
  // Stands in for the virtual displays within this test, with display 7 as the only one in its
  // list.
  devicesupport_test::UseFakeDisplays fake;
  displays::DisplayInfo info;
  info.id = 7;
  fake->list = {info};
  fake->capacity = 1024;
  fake->readFails = true;
  int64_t status = 0;
  // The read's arrays keep the identity: never the known table, and
  // different from it at entry 0.
  EXPECT_EQ(WaitKnown(7, &status), 330);
  // The wait runs its full time, yet the status of the failed read is kept and not replaced by the
  // time-out code.
  EXPECT_NE(status, 0);
  EXPECT_NE(status, App::kLUTWaitTimedOut);
  status = 0;
  EXPECT_EQ(WaitReplaced(7, &status), 30);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, App::kLUTWaitTimedOut);
}

TEST_F(LUTWaitTest, ReadsOfNoEntriesTimeOutAndWaitForLUTSleepsOnceMore) {
  int64_t status = 0;
  constexpr uint32_t kNoDisplay = 99;
  EXPECT_EQ(WaitKnown(kNoDisplay, &status), 330);
  EXPECT_NE(status, 0);
  status = 0;
  // The 330 ticks of a time-out plus one more sleep of 30.
  EXPECT_EQ(WaitReplaced(kNoDisplay, &status), 360);
  EXPECT_NE(status, 0);
}

}  // namespace
