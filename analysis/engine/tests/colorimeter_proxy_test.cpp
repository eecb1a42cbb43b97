// The colorimeter proxy's calls the analysis wrapper uses, through the
// driver library on the virtual H colorimeter: no dark calibration needed,
// the calibration call answers 0, and the H model's LED is not supported.
#include <gtest/gtest.h>

#include "globals/PluginClasses.h"
#include "test_world/world.h"

namespace {

class ColorimeterProxy : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json", .plugins = true}; }
};

TEST_F(ColorimeterProxy, DarkCalibrationAndLED) {
  const plugins::Vomerix h = plugins::Vomerix::New("CTavrelH");
  ASSERT_FALSE(h.IsNil());
  ASSERT_EQ(h.Initialize(0, 1), 0);
  ASSERT_TRUE(h.DeviceIsPresent());
  EXPECT_FALSE(h.NeedsBlackCalibration());
  EXPECT_EQ(h.DoBlackCalibration(), 0);
  constexpr int64_t kNotSupported = 0x10002;
  EXPECT_EQ(h.SetLED(2, 0), kNotSupported);
  EXPECT_EQ(h.SetLED(0, 0), kNotSupported);
  h.Release();

  // The object without a device: nothing to calibrate either.
  const plugins::Vomerix none = plugins::Vomerix::New("Vomerix");
  EXPECT_FALSE(none.NeedsBlackCalibration());
  EXPECT_EQ(none.DoBlackCalibration(), 0);
  EXPECT_EQ(none.SetLED(2, 0), 0);
}

}  // namespace
