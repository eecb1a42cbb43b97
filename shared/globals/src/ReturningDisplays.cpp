/*
 * Watches for display changes and reloads the profile's LUT on tracked displays that have just
 * been attached. Each change is compared with the list remembered from the one before.
 */
#include "globals/ReturningDisplays.h"

#include <algorithm>
#include <utility>

#include "displays/displays.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"

namespace Globals {

namespace {

std::vector<uint32_t> AttachedNow() {
  std::vector<uint32_t> now;
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) now.push_back(d.id);
  return now;
}

}  // namespace

ReturningDisplays::ReturningDisplays(std::function<bool()> mayLoad)
    : mayLoad_(std::move(mayLoad)), attached_(AttachedNow()), displaysWatch_([this] { DisplaysChanged(); }) {}

ReturningDisplays::~ReturningDisplays() = default;

void ReturningDisplays::DisplaysChanged() {
  const std::vector<uint32_t> now = AttachedNow();
  // The remembered list is updated before the early return, so a display that arrives while
  // loading is not allowed does not count as new at the next change.
  const std::vector<uint32_t> before = std::exchange(attached_, now);
  const plugins::LumtraTracker& tracker = gGammaTracker;
  if ((mayLoad_ && !mayLoad_()) || tracker.IsNil()) return;
  auto among = [](const std::vector<uint32_t>& list, uint32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  for (int64_t i = 0; i < tracker.GetCount(); ++i) {
    const plugins::Lumtra display = tracker.GetGammaObject(i);
    if (display.IsNil()) continue;
    const uint32_t id = display.GetMonitorHandle();
    // With 1 and 2 before and 2 and 3 now, only 3 is loaded.
    if (among(now, id) && !among(before, id)) plugins::LoadLUTFromProfile(display);
  }
}

}  // namespace Globals
