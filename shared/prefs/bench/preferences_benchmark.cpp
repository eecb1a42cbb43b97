// Every get parses the whole file and every persisting set parses and
// rewrites it; these measure both on a main-application file holding every
// default, in a fresh configuration folder.
#include <benchmark/benchmark.h>

#include <memory>

#include "prefs/XmlPreferences.h"
#include "sim_testing/sandbox.h"

namespace {

// The file in the configuration folder of a sandbox of its own (made
// first, ended last).
struct Fixture {
  sim_testing::Sandbox sandbox;
  std::unique_ptr<XmlPreferences> prefs =
      std::make_unique<XmlPreferences>("Morvaleen", "Tavrel X2", "Preferences.xml");
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_GetValue(benchmark::State& state) {
  XmlPreferences& prefs = *Shared().prefs;
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetValue("backlightType"));
}
BENCHMARK(BM_GetValue);

void BM_SetValuePersisting(benchmark::State& state) {
  XmlPreferences& prefs = *Shared().prefs;
  int64_t n = 0;
  for (auto _ : state) prefs.SetValue("startupCounter", ++n);
}
BENCHMARK(BM_SetValuePersisting);

}  // namespace
