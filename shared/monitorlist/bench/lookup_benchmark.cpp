// Every look-up reads, deciphers and parses the whole list file: this
// measures one look-up on a list of a few thousand entries, for an entry at
// the end of the list and for a display the list does not hold.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fw/files.h"
#include "monitorlist/MonitorList.h"
#include "monitorlist_testing/list_fixture.h"
#include "settings/Settings.h"
#include "sim_testing/sandbox.h"

namespace {

constexpr int kEntries = 4000;

// A sandbox of its own (its configuration folder holds the list) with a
// settings file naming the test key.
class Fixture {
 public:
  Fixture() {
    settings::UseFile(
        sandbox_.Put("settings.json", "{\"monitorListKey\": \"" + monitorlist_testing::KeySetting() + "\"}"));
    std::vector<monitorlist_testing::Entry> entries;
    for (int i = 0; i < kEntries; ++i) {
      entries.push_back({MonitorList::Hex4(0x1000 + i % 64), MonitorList::Hex4(i), "Maker " + std::to_string(i % 64),
                         "Model " + std::to_string(i), "LCD", std::to_string(i % 4)});
    }
    const std::string file = monitorlist_testing::EncipherList(monitorlist_testing::ListText(entries));
    fw::WriteFileAtomically(MonitorList::ListFolder().Child(MonitorList::kListFileName).Path(), file);
  }
  ~Fixture() { settings::UseFile(""); }

 private:
  sim_testing::Sandbox sandbox_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_LookupLastEntry(benchmark::State& state) {
  Shared();
  const int last = kEntries - 1;
  std::string make, model;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MonitorList::LookupMakeModelByVIDPID(MonitorList::Hex4(0x1000 + last % 64),
                                                                  MonitorList::Hex4(last), make, model));
  }
  if (model != "Model " + std::to_string(last)) state.SkipWithError("the entry was not found");
}
BENCHMARK(BM_LookupLastEntry)->Unit(benchmark::kMillisecond);

void BM_LookupUnknownDisplay(benchmark::State& state) {
  Shared();
  for (auto _ : state) benchmark::DoNotOptimize(MonitorList::LookupVIDPID("FFFF", "FFFF"));
}
BENCHMARK(BM_LookupUnknownDisplay)->Unit(benchmark::kMillisecond);

}  // namespace
