#include "utility/Jobs.h"

#include <utility>

#include "displayinfo/DisplayInfo.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "utility/UtilityApp.h"

namespace utility {
namespace {

std::function<void(const std::string&)>& TraceSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

void SetStartupTrace(std::function<void(const std::string&)> trace) { TraceSink() = std::move(trace); }

void Trace(const std::string& step) {
  if (TraceSink()) TraceSink()(step);
}

UtilityJob::UtilityJob(std::string name) : name_(std::move(name)) { Trace(name_ + ".Constructor"); }

void UtilityJob::Start(int64_t ms) {
  running_ = true;
  period_ = ms;
  Trace(name_ + ".Start " + std::to_string(ms));
}

void UtilityJob::Stop() {
  running_ = false;
  Trace(name_ + ".Stop");
}

void MonitorMonitors::MonitorMonitorsEvent() {
  Trace("MonitorMonitors.MonitorMonitorsEvent");
  // The first pass installs the display list, bound to the main
  // application's records; watching for changes comes with its own work.
  if (!::Globals::gGammaTracker.IsNil() || !plugins::LibrariesLoaded()) return;
  plugins::LumtraTracker tracker = plugins::LumtraTracker::New();
  if (tracker.IsNil()) return;
  tracker.Initialize(0);
  DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
  JobSlot slot = JobSlot::TryTake();
  if (slot.Taken()) ::Globals::gGammaTracker = tracker;
}

WhatsNewTimer::WhatsNewTimer() : UtilityJob("WhatsNewTimer") { Start(15000); }

}  // namespace utility
