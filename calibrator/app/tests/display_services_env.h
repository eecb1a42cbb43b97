// The world of the display-service tests: the virtual displays of the
// profile tests (1: main, 256 entries, at 0,0; 2: 1024 entries, at 800,0;
// each 800 × 600) with the plugin libraries, a driven framework clock (waits
// cost no real time), the power layer's recording backend, the framework's
// test application, and a fresh application object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "icc_env.h"
#include "power/power.h"

namespace display_services_test {

class DisplayServicesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The transcript entries of one kind ("keep-awake", "keep-awake-end").
  std::vector<fw::TranscriptEntry> Entries(const std::string& kind) const;
  // User-activity declarations the power layer received.
  int Activities() const;

  std::unique_ptr<icc_test::World> world_;
  std::unique_ptr<App> app_;
  power::RecordingBackend* power_ = nullptr;
};

}  // namespace display_services_test
