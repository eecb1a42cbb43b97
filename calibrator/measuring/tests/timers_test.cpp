// The measuring timers on the driven clock: which owner a tick reaches, and
// that Init leaves a running timer stopped.
#include <gtest/gtest.h>

#include "app/App.h"
#include "measuring/MeasurementTimers.h"
#include "measuring_env.h"

namespace {

using measuring_test::MeasuringTest;

class CountingOwner : public MeasurementTimerOwner {
 public:
  int ticks = 0;
  void OnMeasurementTimer() override { ++ticks; }
};

// The clock runs 60 ticks a second, so 1500 ms is 1500 * 60 / 1000 = 90 ticks; change the two
// constants together.
constexpr int64_t kPeriodMs = 1500;
constexpr int64_t kPeriodTicks = 90;

class TimersTest : public MeasuringTest {};

TEST_F(TimersTest, ATickReachesTheCalibrationOwnerFirstAndNoOwnerMeansNothing) {
  struct Case {
    bool cal, precal;
    int calTicks, precalTicks;
  };
  // With both owners given, the calibration owner gets both ticks and the other none; the second
  // owner is reached only when the first is null.
  for (const Case c : {Case{false, false, 0, 0}, Case{true, true, 2, 0}, Case{false, true, 0, 2},
                       Case{true, false, 2, 0}}) {
    CountingOwner cal, precal;
    TavrelUI::OmbrixUpdateMeasurementTimer timer(c.cal ? &cal : nullptr, c.precal ? &precal : nullptr, kPeriodMs);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Mode(), fw::Timer::kModeMultiple);
    // The extra tick carries the wait past the moment a running timer would have fired, so a count
    // of 0 means it was not running.
    Wait(kPeriodTicks + 1);
    EXPECT_EQ(cal.ticks + precal.ticks, 0);  // not started yet
    timer.Start();
    Wait(2 * kPeriodTicks + 1);
    EXPECT_EQ(cal.ticks, c.calTicks) << c.cal << c.precal;
    EXPECT_EQ(precal.ticks, c.precalTicks) << c.cal << c.precal;
    timer.Stop();
  }
}

TEST_F(TimersTest, InitOnARunningTimerStopsItUntilTheNextStart) {
  CountingOwner owner;
  UpdateMeasurementTimer timer(&owner, nullptr, kPeriodMs);
  timer.Start();
  Wait(kPeriodTicks + 1);
  ASSERT_EQ(owner.ticks, 1);
  timer.Init(300);
  EXPECT_EQ(timer.fPeriod, 300);
  EXPECT_EQ(timer.Period(), 300);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  // 90 ticks cover the new 300 ms period five times over, so a timer still running at either
  // period would have raised the count.
  Wait(kPeriodTicks + 1);
  EXPECT_EQ(owner.ticks, 1);
  timer.Start();
  // 300 ms is 18 ticks; the count of 2 shows that the restarted timer uses the period given to
  // Init.
  Wait(18 + 1);
  EXPECT_EQ(owner.ticks, 2);
}

}  // namespace
