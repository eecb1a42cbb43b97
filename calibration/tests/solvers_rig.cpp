/*
 * Puts three virtual displays into the test's sandbox and shows one colour on them through a
 * screen sampler. A reading first sets that colour, then asks the installed reader or, without
 * one, the display model. Ramps and the preparation of a solver are built from such readings. The
 * shown colour, the reader and the selected display are shared by all calls and outlive a test, so
 * a test that sets a reader must clear it.
 */
#include "solvers_rig.h"

#include <gtest/gtest.h>

#include <utility>

#include "displays/displays.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"

namespace rig {

namespace {

sim::Rgb8 gShown{0, 0, 0};
Reader gReader;
uint32_t gDisplay = kDisplay;

// Indexed by display id minus one, as ids start at 1.
const char* const kUUIDs[] = {kUUID, "BBBBBBBB-0000-0000-0000-000000000003", "BBBBBBBB-0000-0000-0000-000000000004"};

}  // namespace

void UseDisplay() {
  // A sandbox already present is kept, so any call may come first and later ones cost nothing.
  if (sim_testing::TestHasSandbox()) return;
  sim_testing::ForThisTest(R"({ "displays": [ { "id": 1, "uuid": ")" + std::string(kUUIDs[0]) + R"(", "capacity": 256,
    "bounds": { "width": 800, "height": 600 },
    "model": { "primaries": { "red": [0.64, 0.33], "green": [0.30, 0.60], "blue": [0.15, 0.06] },
               "white": [0.300, 0.315], "black": 0.3, "peak": 150,
               "response": { "gamma": 2.4, "blue": { "gamma": 2.6 } } } },
    { "id": 2, "uuid": ")" + kUUIDs[1] + R"(", "capacity": 256,
      "bounds": { "x": 800, "width": 800, "height": 600 },
      "model": { "primaries": { "red": [0.68, 0.32], "green": [0.265, 0.69], "blue": [0.15, 0.06] },
                 "white": [0.306, 0.318], "black": 0.0005, "peak": 120,
                 "response": { "red": { "gamma": 2.6 }, "green": { "gamma": 2.2 }, "blue": { "gamma": 1.9 } } } },
    { "id": 3, "uuid": ")" + kUUIDs[2] + R"(", "capacity": 256,
      "bounds": { "x": 1600, "width": 800, "height": 600 },
      "model": { "primaries": { "red": [0.68, 0.31], "green": [0.21, 0.71], "blue": [0.15, 0.05] },
                 "white": [0.325, 0.338], "black": 0.15, "peak": 250,
                 "response": { "red": { "gamma": 2.2 }, "green": { "gamma": 2.1 }, "blue": { "gamma": 2.3 } } } } ],
    "colorimeters": [ { "kind": "H", "serial": "RIG00001", "display": 1, "position": { "x": 400, "y": 300 } } ] })");
  // The sampler ignores display and position: each display shows gShown all over.
  sim::SetScreenSampler([](uint32_t, double, double) { return gShown; });
}

// Keeping the earlier id lets scopes nest.
OnDisplay::OnDisplay(uint32_t id) : previous_(gDisplay) { gDisplay = id; }
OnDisplay::~OnDisplay() { gDisplay = previous_; }

xyzColor Measure(int r, int g, int b) {
  UseDisplay();
  // Drives must lie in 0..255; the cast would wrap 256 to 0. The colour is set before the reader
  // runs, because a reader sees what is shown now.
  gShown = sim::Rgb8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
  if (gReader) return gReader();
  sim::Xyz m = sim::MeasureAt(gDisplay, 400, 300);
  return xyzColor{m.X, m.Y, m.Z};
}

void SetReader(Reader reader) { gReader = std::move(reader); }

void ResetTables() {
  UseDisplay();
  displays::RestoreIdentityTables();
}

std::vector<float> LoadedTable(int channel) {
  std::vector<float> c[3] = {std::vector<float>(256), std::vector<float>(256), std::vector<float>(256)};
  uint32_t n = 0;
  EXPECT_EQ(displays::GetTransferByTable(gDisplay, 256, c[0].data(), c[1].data(), c[2].data(), &n), 0);
  return c[channel];
}

std::vector<xyzColor> MeasureRamp(int channel, const std::vector<int>& drives) {
  std::vector<xyzColor> out;
  for (int d : drives) {
    int rgb[3] = {channel == 0 || channel == 3 ? d : 0, channel == 1 || channel == 3 ? d : 0,
                  channel == 2 || channel == 3 ? d : 0};
    out.push_back(Measure(rgb[0], rgb[1], rgb[2]));
  }
  return out;
}

std::vector<int> SolverLevels() {
  std::vector<int> v;
  for (int k = 1; k <= 16; ++k) v.push_back(16 * k - 1);
  return v;
}

std::vector<int> EvenLevels(int n) {
  std::vector<int> v;
  // Integer division: 15 levels give the multiples of 17, ending at 255.
  for (int i = 1; i <= n; ++i) v.push_back(i * 255 / n);
  return v;
}

void Prepare(Gamma& g) {
  UseDisplay();
  // Must come before the readings, which would otherwise describe the display through an earlier
  // correction.
  ResetTables();
  ASSERT_EQ(g.CreateDefault(), 0);
  // The descriptor takes a zero-based index, so display 1 becomes 0.
  g.GetDisplayDescriptor().SetDisplayInformation(kUUIDs[gDisplay - 1], gDisplay - 1);
  g.GammaOn();
  g.SetPhosphors(Measure(255, 0, 0), Measure(0, 255, 0), Measure(0, 0, 255));
  g.mUncorrectedBlack = Measure(0, 0, 0);
  g.mUncorrectedWhite = Measure(255, 255, 255);
  g.mUncorrectedGray = Measure(128, 128, 128);
}

}  // namespace rig
