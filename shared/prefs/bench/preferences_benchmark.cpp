// Every get parses the whole file and every persisting set parses and
// rewrites it; these measure both on a main-application file holding every
// default, in a fresh configuration folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fw/files.h"
#include "prefs/XmlPreferences.h"

namespace {

class Fixture {
 public:
  Fixture() {
    char tmpl[] = "/tmp/prefs-bench-XXXXXX";
    folder_ = mkdtemp(tmpl);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    prefs = std::make_unique<XmlPreferences>("Morvaleen", "Tavrel X2", "Preferences.xml");
  }
  ~Fixture() {
    prefs.reset();
    fw::FolderItem(folder_).DeleteTree();
  }
  std::unique_ptr<XmlPreferences> prefs;

 private:
  std::string folder_;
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
