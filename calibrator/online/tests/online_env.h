// Helpers of the download tests: letting events and threads run on the driven
// clock, and the progress windows that are open.
#pragma once

#include <functional>
#include <vector>

#include "dialogs/Progress.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"

namespace download_test {

// Lets events and threads run until `done`; after each pass the driven
// clock is moved on by `stepMs` when `advance` says so. A bound on the
// passes keeps a broken test from hanging.
inline bool RunUntil(const std::function<bool()>& done, int64_t stepMs = 0,
                     const std::function<bool()>& advance = [] { return true; }) {
  for (int pass = 0; pass < 3000; ++pass) {
    if (done()) return true;
    fw::AllowEventsFor(1);
    if (stepMs > 0 && advance()) fw::Clock().AdvanceTo(fw::Microseconds() + stepMs * 1000);
  }
  return done();
}

// Lets events and threads run for `passes` passes of the loop (about 1/60 s
// each while a transfer waits for the network).
inline void RunPasses(int passes) {
  for (int pass = 0; pass < passes; ++pass) fw::AllowEventsFor(1);
}

// The progress windows that are open.
inline std::vector<Progress*> OpenProgressWindows() {
  std::vector<Progress*> open;
  fw::Application* app = fw::Application::Current();
  for (int i = 0; app && i < app->WindowCount(); ++i)
    if (auto* p = dynamic_cast<Progress*>(app->WindowAt(i)); p && !p->IsClosed()) open.push_back(p);
  return open;
}

}  // namespace download_test
