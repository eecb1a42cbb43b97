// Under a simulation description the clock and the services come from the
// description; without one the real ones are used.
#include <gtest/gtest.h>

#include <memory>

#include "fw/clock.h"
#include "fw/events.h"
#include "sim/sim.h"
#include "temp_dir.h"

namespace {

constexpr const char* kDescription = R"({
  "displays": [{ "id": 1, "bounds": { "width": 8, "height": 6 } }],
  "events": [{ "at": 30, "display": 1, "action": "controls", "controls": { "brightness": 80 } }]
})";

class SimWiringTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::UseDescription(sim::ParseDescription(kDescription, "wiring.json", dir.Path())); }
  void TearDown() override {
    sim::Reset();
    fw::SetClockSource(nullptr);
  }
  static double Brightness() {
    sim::DisplayState state;
    return sim::GetDisplayState(1, &state) ? state.controls.brightness : -1;
  }
  TempDir dir;
};

TEST_F(SimWiringTest, TheClockIsTheSimClockUnlessATestInstalledOne) {
  // A clock the test installed keeps running on its own.
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  fw::AllowEventsFor(60 * 60);
  EXPECT_EQ(fw::Microseconds(), 60000000);
  EXPECT_EQ(sim::Now(), 0.0);

  // The automatic choice, as on first use: fw's waits are sim time.
  fw::SetClockSource(nullptr);
  EXPECT_TRUE(fw::Clock().Driven());
  sim::Advance(2.5);
  EXPECT_EQ(fw::Microseconds(), 2500000);
  EXPECT_EQ(Brightness(), 100);
  fw::AllowEventsFor(40 * 60);
  EXPECT_DOUBLE_EQ(sim::Now(), 42.5);
  EXPECT_EQ(Brightness(), 80);  // the event at 30 s ran

  // Without a description: real steady time again.
  sim::Reset();
  fw::SetClockSource(nullptr);
  EXPECT_FALSE(fw::Clock().Driven());
}

}  // namespace
