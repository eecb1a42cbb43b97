// Under a simulation description the clock and the services come from the
// description; without one the real ones are used.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/services.h"
#include "sim/sim.h"
#include "temp_dir.h"

namespace {

constexpr const char* kDescription = R"({
  "displays": [{ "id": 1, "bounds": { "width": 8, "height": 6 } }],
  "events": [{ "at": 30, "display": 1, "action": "controls", "controls": { "brightness": 80 } }],
  "dialogs": {
    "answers": [{ "contains": "Place the sensor", "answer": "Continue" }],
    "default": "Cancel",
    "transcript": "transcript.jsonl"
  }
})";

int Ask(const std::string& message, std::vector<std::string> buttons) {
  fw::MessageBoxRequest r;
  r.message = message;
  r.buttons = std::move(buttons);
  return fw::ShowMessageBox(r);
}

class SimWiringTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::UseDescription(sim::ParseDescription(kDescription, "wiring.json", dir.Path())); }
  void TearDown() override {
    sim::Reset();
    fw::SetClockSource(nullptr);
    fw::ScriptedServices::Uninstall();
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

TEST_F(SimWiringTest, TheSimClocksDatesAreTheWallClocksHoweverFarSimTimeRuns) {
  fw::SetClockSource(nullptr);
  const auto wall = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  EXPECT_NEAR(fw::Now().secondsSince1970, wall(), 60);
  fw::AllowEventsFor(int64_t{400} * 24 * 60 * 60 * 60);  // 400 days of sim time
  EXPECT_GE(sim::Now(), 400.0 * 24 * 60 * 60);
  EXPECT_NEAR(fw::Now().secondsSince1970, wall(), 60);
  EXPECT_NEAR(fw::WallSeconds(), wall(), 60);
}

TEST_F(SimWiringTest, MessageBoxesAreAnsweredByTheDescriptionAndTranscribedToItsFile) {
  fw::ScriptedServices::Uninstall();  // the automatic choice, as on first use
  EXPECT_EQ(Ask("Place the sensor on the display.", {"Quit", "Continue"}), 1);  // its rule
  EXPECT_EQ(Ask("Calibrate again?", {"Yes", "No", "Cancel"}), 2);              // the default
  EXPECT_EQ(Ask("Calibration done.", {"OK"}), 0);  // no such button: the box's default
  fw::MsgBox("Done.");
  auto* scripted = dynamic_cast<fw::ScriptedServices*>(&fw::Workspace());
  ASSERT_TRUE(scripted);
  EXPECT_EQ(scripted, dynamic_cast<fw::ScriptedServices*>(&fw::MessageBoxes()));
  ASSERT_EQ(scripted->Transcript().size(), 4u);
  EXPECT_EQ(scripted->Transcript()[0].details.back(), "answer: Continue (scripted)");
  std::string lines = fw::ReadFile(dir.File("transcript.jsonl")).value_or("");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
  EXPECT_NE(lines.find(R"("kind":"message","text":"Calibrate again?")"), std::string::npos);
}

TEST_F(SimWiringTest, ATestsOwnScriptedServicesKeepWorking) {
  auto own = fw::ScriptedServices::Install();
  own->QueueAnswer("No");
  EXPECT_EQ(Ask("Calibrate again?", {"Yes", "No", "Cancel"}), 1);
  EXPECT_EQ(Ask("Place the sensor on the display.", {"Quit", "Continue"}), 0);  // no rules here
  EXPECT_EQ(own->Transcript().size(), 2u);
  EXPECT_FALSE(fw::ReadFile(dir.File("transcript.jsonl")).has_value());

  // Without a description the real backends come back.
  sim::Reset();
  fw::ScriptedServices::Uninstall();
  EXPECT_EQ(dynamic_cast<fw::ScriptedServices*>(&fw::MessageBoxes()), nullptr);
}

}  // namespace
