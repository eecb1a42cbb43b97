// The white-point iteration: the step rule of Adjust_xy, the log codes, and
// single iterations on the virtual display.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "colour/conversions.h"
#include "devicesupport/DeviceSupport.h"
#include "engine_env.h"
#include "globals/Globals.h"
#include "sim/usb_device.h"

namespace {

using engine_test::EngineTest;
using XYZ = plugins::XYZColor;

struct AdjustCase {
  const char* name;
  int64_t r, g, b;
  bool xLow, xHigh, yLow, yHigh;
  // The step sizes are positive; the four flags decide the direction.
  int64_t stepX, stepY;
  int64_t r1, g1, b1;
};

class AdjustXy : public ::testing::TestWithParam<AdjustCase> {};

// The maxima are changed in place by arithmetic alone, so the task needs no host.
TEST_P(AdjustXy, MovesTheChannelMaxima) {
  const AdjustCase& c = GetParam();
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  int64_t r = c.r, g = c.g, b = c.b;
  task.Adjust_xy(r, g, b, c.xLow, c.xHigh, c.yLow, c.yHigh, c.stepX, c.stepY);
  EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(c.r1, c.g1, c.b1));
}

// A free channel moves by its own step. When x and y are off the same way, blue moves by the mean
// of both steps and the result is cut: 240 - 2.5 gives 237, 240 + 2.5 gives 242. A blue already at
// 255 stays, and red and green rise instead. If red or green is at 255, the other two channels
// move the opposite way or, for a value too high, up. A step past 255 is clamped and blue gives
// way by the full step: 254 + 4 becomes 255 and blue drops from 200 to 196. Lowering stops at 32.
INSTANTIATE_TEST_SUITE_P(
    Steps, AdjustXy,
    ::testing::Values(
        AdjustCase{"y_low_green_free", 255, 240, 230, false, false, true, false, 1, 3, 255, 243, 230},
        AdjustCase{"y_low_green_at_top", 230, 255, 240, false, false, true, false, 1, 3, 227, 255, 237},
        AdjustCase{"too_blue", 240, 240, 240, true, false, true, false, 4, 2, 240, 240, 237},
        AdjustCase{"too_blue_half_cut", 240, 240, 240, true, false, true, false, 4, 1, 240, 240, 237},
        AdjustCase{"too_yellow_half_cut", 240, 240, 240, false, true, false, true, 4, 1, 240, 240, 242},
        AdjustCase{"red_overflow", 250, 255, 255, true, false, false, false, 8, 1, 255, 255, 247},
        AdjustCase{"blue_at_top", 240, 230, 255, true, false, true, false, 2, 3, 242, 233, 255},
        AdjustCase{"x_high_red_at_top", 255, 200, 200, false, true, false, false, 5, 1, 255, 205, 205},
        AdjustCase{"x_low_red_at_top", 255, 200, 200, true, false, false, false, 5, 1, 255, 195, 195},
        AdjustCase{"y_high_green_free", 200, 200, 200, false, false, false, true, 1, 6, 200, 194, 200},
        AdjustCase{"green_overflow", 200, 254, 200, false, false, true, false, 1, 4, 200, 255, 196},
        AdjustCase{"held_at_32", 40, 34, 40, false, true, false, true, 3, 9, 40, 34, 46},
        AdjustCase{"held_at_32_low", 40, 34, 40, false, false, false, true, 3, 9, 40, 32, 40},
        AdjustCase{"nothing", 200, 210, 220, false, false, false, false, 1, 1, 200, 210, 220}),
    [](const auto& info) { return std::string(info.param.name); });

// Low is tested before high, so a pair with both flags set reads as Lo; with neither set it reads
// as OK. The second function adds a luminance field by its own pair of flags.
TEST(CoreSample, IterationLogCodes) {
  struct Case {
    bool xLow, xHigh, yLow, yHigh;
    const char* code;
  } cases[] = {{false, true, true, false, ",xHi,yLo"},
               {false, false, false, false, ",xOK,yOK"},
               {true, true, true, true, ",xLo,yLo"},
               {false, false, false, true, ",xOK,yHi"}};
  for (const Case& c : cases) EXPECT_EQ(CoreSample::CS_EncodeWP(c.xLow, c.xHigh, c.yLow, c.yHigh), c.code);
  EXPECT_EQ(CoreSample::CS_EncodeWPWL(false, false, false, false, true, false), ",xOK,yOK,lumLo");
  EXPECT_EQ(CoreSample::CS_EncodeWPWL(false, false, false, false, false, true), ",xOK,yOK,lumHi");
  EXPECT_EQ(CoreSample::CS_EncodeWPWL(true, false, false, false, false, false), ",xLo,yOK,lumOK");
}

// --- single iterations --------------------------------------------------------------------------

XYZ At(double x, double y) {
  // Y is fixed at 150, so tests vary the chromaticity alone.
  const ::XYZColor c = ColorSpaces::xyY2XYZ({x, y, 150});
  return {c.X, c.Y, c.Z};
}

// Read from the display object, so the offsets in the tests hold for whatever target is set.
Types::xyYColor TargetWhite() {
  XYZ t;
  Globals::gGamma.GetTargetWhitePoint(t);
  return ColorSpaces::XYZ2xyY({t.X, t.Y, t.Z});
}

struct Iteration {
  Iteration() : task(std::vector<Enums::eCS>{0, 29}) {
    host.Bind(task, 0);
    // The observer keeps a pointer to this object, so an Iteration must not be copied or moved.
    task.mReadingObserver = [this](const CoreSample::Reading&) { ++readings; };
  }
  CodeListTask task;  // outlives the host it is bound to
  HeadlessHost host;
  int readings = 0;
};

// What display 1 has loaded now, as opposed to Scale, which is what the display object has stored
// as the result.
std::tuple<int64_t, int64_t, int64_t> Maxima() {
  int64_t r = 0, g = 0, b = 0;
  EXPECT_EQ(DeviceSupport::GetWhitepointLUT(1, r, g, b), 0);
  return {r, g, b};
}

// All three stay at -1 until an iteration ends the adjustment and stores its maxima.
std::tuple<int64_t, int64_t, int64_t> Scale() {
  int64_t r = 0, g = 0, b = 0;
  Globals::gGamma.GetWhitePointScale(r, g, b);
  return {r, g, b};
}

// An error of 0.0005 in y counts as reached: the maxima already loaded are stored as the result,
// with no step and no new reading.
TEST_F(EngineTest, AWhiteWithinToleranceEndsTheIterationAtOnce) {
  const Types::xyYColor target = TargetWhite();
  ASSERT_EQ(DeviceSupport::SetWhitepointLUT(1, 250, 240, 230), 0);
  Iteration it;
  it.task.mWhitePoint = At(target.x, target.y - 0.0005);
  int64_t done = 0;
  EXPECT_EQ(it.task.IterateWP(false, done), 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(it.readings, 0);
  EXPECT_EQ(Scale(), std::make_tuple(250, 240, 230));
  EXPECT_EQ(Maxima(), std::make_tuple(250, 240, 230));
  ASSERT_FALSE(it.host.messages.empty());
  EXPECT_EQ(it.host.messages.back().find("Refining White Point ("), 0u);
}

// The white is 0.0035 too low in y, so green goes up by 3, from 240 to 243. The new reading
// replaces mWhitePoint for the next call to judge, and nothing is stored while done is 0.
TEST_F(EngineTest, OneIterationLoadsTheStepAndReadsTheWhiteAgain) {
  const Types::xyYColor target = TargetWhite();
  ASSERT_EQ(DeviceSupport::SetWhitepointLUT(1, 255, 240, 230), 0);
  Iteration it;
  it.task.SetMessageAndColor();  // nothing current: the patch stays black
  it.task.mWhitePoint = At(target.x, target.y - 0.0035);
  int64_t done = 0;
  EXPECT_EQ(it.task.IterateWP(false, done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(it.readings, 1);
  EXPECT_EQ(Maxima(), std::make_tuple(255, 243, 230));
  EXPECT_EQ(Scale(), std::make_tuple(-1, -1, -1));
  EXPECT_EQ(it.task.mWhitePoint.Y, it.task.mReading.Y);
  EXPECT_EQ(it.task.mIterCount, 1);
}

// With eight iterations behind it, this call still loads its step and reads once, then accepts the
// outcome although the white was 0.02 off in x and y. That bounds a display that never converges.
TEST_F(EngineTest, TheNinthIterationEndsItWhateverTheWhite) {
  const Types::xyYColor target = TargetWhite();
  ASSERT_EQ(DeviceSupport::SetWhitepointLUT(1, 200, 200, 200), 0);
  Iteration it;
  it.task.mIterCount = 8;
  it.task.mWhitePoint = At(target.x + 0.02, target.y + 0.02);
  int64_t done = 0;
  EXPECT_EQ(it.task.IterateWP(false, done), 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(it.readings, 1);
  EXPECT_EQ(Scale(), Maxima());
}

TEST_F(EngineTest, AFailedTableReadEndsTheIterationWithItsStatus) {
  Iteration it;
  it.task.mWhitePoint = At(0.30, 0.30);
  const XYZ white = it.task.mWhitePoint;
  // Removed after binding, so it is the table read inside IterateWP that fails. That read comes
  // before any measurement, which is why the reading count stays 0 and the white is untouched.
  ASSERT_TRUE(sim::RemoveDisplay(1));
  int64_t done = 0;
  const int64_t status = it.task.IterateWP(false, done);
  EXPECT_NE(status, 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(it.readings, 0);
  EXPECT_EQ(it.task.mWhitePoint.Y, white.Y);
  EXPECT_EQ(Scale(), std::make_tuple(-1, -1, -1));
  // The lookup-table service names the failed read first.
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "CalibrateG.IterateWP-GetWhitepointLUT returned err = " + std::to_string(status));
}

// Here the display still works but the colorimeter is gone, so the failure comes at the new
// reading. The old white must survive it and no scale may be stored, or a failed run would leave a
// result behind.
TEST_F(EngineTest, AFailedReadingInTheIterationStoresNothing) {
  const Types::xyYColor target = TargetWhite();
  Iteration it;
  it.task.mWhitePoint = At(target.x + 0.01, target.y);
  const XYZ white = it.task.mWhitePoint;
  // Unplugged after the task is bound, so only the reading inside IterateWP meets the missing
  // instrument.
  for (const auto& device : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(device);
  ExpectErrorWindow();
  int64_t done = 0;
  const int64_t status = it.task.IterateWP(false, done);
  EXPECT_NE(status, 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(it.task.mWhitePoint.Y, white.Y);
  EXPECT_EQ(Scale(), std::make_tuple(-1, -1, -1));
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
