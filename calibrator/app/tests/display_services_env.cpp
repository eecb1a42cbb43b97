#include "display_services_env.h"

#include "fw/clock.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"

namespace display_services_test {

void DisplayServicesTest::SetUp() {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>());
  world_ = std::make_unique<icc_test::World>(std::vector<icc_test::DisplaySpec>{{1, 256, ""}, {2, 1024, ""}}, true);
  auto backend = std::make_unique<power::RecordingBackend>();
  power_ = backend.get();
  power::SetBackendForTesting(std::move(backend));
  app_ = std::make_unique<App>();
}

void DisplayServicesTest::TearDown() {
  app_.reset();
  fw::testing::CloseAllWindows();
  Globals::gGamma = plugins::Lumtra();
  Globals::MenuItemCalibrationOn = nullptr;
  Globals::MenuItemCalibrationOff = nullptr;
  power::SetBackendForTesting(nullptr);
  world_.reset();
  fw::SetClockSource(nullptr);
}

std::vector<fw::TranscriptEntry> DisplayServicesTest::Entries(const std::string& kind) const {
  std::vector<fw::TranscriptEntry> out;
  for (const fw::TranscriptEntry& e : world_->services().Transcript())
    if (e.kind == kind) out.push_back(e);
  return out;
}

int DisplayServicesTest::Activities() const {
  int n = 0;
  for (const fw::TranscriptEntry& e : world_->services().Transcript()) {
    if (e.kind != "user-activity") continue;
    EXPECT_EQ(e.text, "Tavrel X2 calibration active");
    ++n;
  }
  return n;
}

}  // namespace display_services_test
