/*
 * Stands in for what surrounds the profile code under test: a callback host that answers from
 * shared state and logs error reports, and a virtual display with a colour patch under its sensor.
 * UseDisplays puts the display description into the sandbox and registers Sample as the screen's
 * content. DrawPatch then changes the one global colour that Sample returns, and Measure draws
 * before it reads. A test therefore has to call UseDisplays before it measures.
 */
#include "profile_host.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "plugin_testing/callback.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"

namespace profile_host {
namespace {

sim::Rgb8 gShown;
constexpr double kPatchHalf = 60;  // points either side of the sensor

sim::Rgb8 Sample(uint32_t display, double x, double y) {
  // Both edges belong to the patch, which spans x 190 to 310 and y 140 to 260.
  const bool onPatch = display == 1 && std::fabs(x - kSensorX) <= kPatchHalf && std::fabs(y - kSensorY) <= kPatchHalf;
  return onPatch ? gShown : sim::Rgb8{};
}

}  // namespace

Host& State() {
  static Host host;
  return host;
}

plugin::Object* NewHost() {
  plugin_testing::CallbackAnswers answers;
  answers.prefs = plugin_testing::PrefsAnswer(State().prefs);
  answers.integer = plugin_testing::VersionAnswer(5020300);
  answers.text = plugin_testing::TextAnswer(State().texts);
  // State() is looked up when a report arrives, so a report made after a test has assigned a fresh
  // Host lands in that fresh log.
  answers.report = [](const plugin_testing::Report& r) {
    State().reports.push_back(r.message + " err=" + std::to_string(r.err));
  };
  return plugin_testing::NewCallback(std::move(answers));
}

std::string UseDisplays(int count, const std::string& name, const std::string& colorimeter) {
  std::string json = R"({ "displays": [)";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) json += ",";
    json += R"({ "id": )" + std::to_string(i) + R"(, "connector": "SIM-)" + std::to_string(i) + R"(", "capacity": 256,
      "bounds": { "x": )" + std::to_string(800 * (i - 1)) + R"(, "width": 800, "height": 600 },
      "edid": { "vendor": "TVR", "product": 7, "serial": 0, "name": ")" + name + R"(" },
      "model": { "primaries": { "red": [0.64, 0.33], "green": [0.30, 0.60], "blue": [0.15, 0.06] },
                 "white": [0.300, 0.315], "black": 0.3, "peak": 150,
                 "response": { "gamma": 2.4, "blue": { "gamma": 2.6 } } } })";
  }
  json += "]";
  if (!colorimeter.empty()) {
    json += R"(, "colorimeters": [ { "kind": ")" + colorimeter + R"(", "serial": "E2E00001", "display": 1,
      "position": { "x": )" + std::to_string(kSensorX) + R"(, "y": )" + std::to_string(kSensorY) + " } } ]";
  }
  json += " }";
  sim_testing::Sandbox& sandbox = sim_testing::ForThisTest(json);
  sim::SetScreenSampler(Sample);
  return sandbox.Folder();
}

void DrawPatch(int r, int g, int b) {
  gShown = sim::Rgb8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

xyzColor Measure(int r, int g, int b) {
  DrawPatch(r, g, b);
  sim::Xyz m = sim::MeasureAt(1, kSensorX, kSensorY);
  return xyzColor{m.X, m.Y, m.Z};
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open yields the end iterator at once, hence the empty result.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace profile_host
