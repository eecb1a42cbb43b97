/*
 * Watches the attached displays from a one-shot timer and a display-list callback, and replaces
 * the shared gamma list when a name, a size or the number of displays has changed. Both triggers
 * lead to the same check, which logs the change, arms the delayed table reload and arms the timer
 * again. While Idle holds, a pass only notes displays that have gone, and a later one loads the
 * tables of those that came back. The last known configuration and the global list change together
 * while the job slot is held.
 */
#include "utility/MonitorMonitors.h"

#include <algorithm>

#include "devicesupport/DeviceSupport.h"
#include "devicetext/DeviceText.h"
#include "displays/displays.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "utility/Jobs.h"
#include "utility/LoadLUTs.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

namespace {

constexpr int64_t kCheckPeriodMs = 60000;
// Counted anew from each kept change, because the pass stops the reload timer before starting it
// again.
constexpr int64_t kReloadAfterChangeMs = 15000;
// How often an idle watcher that keeps displays gone meanwhile looks for
// the end of the program that holds it idle.
constexpr int64_t kIdleReturnCheckMs = 2000;

std::vector<uint32_t> AttachedIds() {
  std::vector<uint32_t> ids;
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) ids.push_back(d.id);
  return ids;
}

bool Among(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void StatusLog(const std::string& text) {
  if (UtilityApp* app = UtilityApp::Current()) app->StatusLogAdd(text);
}

// The first display of the list whose bounds are these, through `value`;
// -1 when none gives a value.
template <typename Value>
int64_t LookUp(const RectObject& bounds, const plugins::LumtraTracker& list, Value value) {
  if (list.IsNil()) return -1;
  int64_t result = -1;
  // A matching display whose value is -1 does not end the search, so a later one with the same
  // bounds can still supply the value.
  for (plugins::Lumtra d = list.GetFirstGammaObject(); !d.IsNil() && result == -1; d = list.GetNextGammaObject(d)) {
    int64_t top = 0, left = 0, width = 0, height = 0, depth = 0;
    d.GetMonitorBounds(top, left, width, height, depth);
    if (top == bounds.top && left == bounds.left && width == bounds.Width() && height == bounds.Height())
      result = value(d, depth);
  }
  return result;
}

}  // namespace

// Names match without regard to case, and a repeated name replaces the bounds but keeps the first
// spelling and position. Position matters, since LogMonitorChanged pairs two configurations by
// index.
void MonitorConfig::Set(const std::string& name, const RectObject& bounds) {
  for (auto& entry : entries_) {
    if (fw::EqualsIgnoringCase(entry.first, name)) {
      entry.second = bounds;
      return;
    }
  }
  entries_.emplace_back(name, bounds);
}

const RectObject* MonitorConfig::Find(const std::string& name) const {
  for (const auto& entry : entries_)
    if (fw::EqualsIgnoringCase(entry.first, name)) return &entry.second;
  return nullptr;
}

MonitorMonitors::MonitorMonitors() {
  Trace("MonitorMonitors.Constructor");
  SetMode(kModeOff);
  // The callback holds this, so the destructor drops the watch before the other members go.
  fDisplaysWatch = std::make_unique<fw::DisplayListWatch>([this] { DisplaysChanged(); });
}

MonitorMonitors::~MonitorMonitors() { fDisplaysWatch.reset(); }

bool MonitorMonitors::Idle() {
  const UtilityApp* app = UtilityApp::Current();
  return UtilityApp::VaskIsRunning() || UtilityApp::PXRIsRunning() || (app && app->fDoingProfileManagement);
}

// A stopped watcher ignores notifications, so Stop silences both triggers.
void MonitorMonitors::DisplaysChanged() {
  if (!Running()) return;
  if (Idle()) {
    KeepGoneDisplays();
    // Shortens the wait only from a longer period: 60000 becomes 2000, but a second notification
    // finds 2000 and leaves the running timer alone, so a burst of notifications cannot keep
    // pushing the check back.
    if (!fGoneMeanwhile.empty() && Period() > kIdleReturnCheckMs) Start(kIdleReturnCheckMs);
    return;
  }
  MonitorMonitorsEvent();
}

// Judges by the installed list, which still holds a display unplugged since. An id stays in
// fGoneMeanwhile after its display is back, and that is how the return is recognised later.
void MonitorMonitors::KeepGoneDisplays() {
  const plugins::LumtraTracker& tracker = ::Globals::gGammaTracker;
  if (tracker.IsNil()) return;
  const std::vector<uint32_t> attached = AttachedIds();
  for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d))
    if (!Among(attached, d.GetMonitorHandle())) fGoneMeanwhile.insert(d.GetMonitorHandle());
}

void MonitorMonitors::LoadReturnedDisplays() {
  if (fGoneMeanwhile.empty()) return;
  const plugins::LumtraTracker tracker = ::Globals::gGammaTracker;
  UtilityApp* app = UtilityApp::Current();
  if (tracker.IsNil() || !app) return;
  const std::vector<uint32_t> attached = AttachedIds();
  bool any = false;
  for (const uint32_t id : fGoneMeanwhile) any = any || Among(attached, id);
  if (!any) return;
  DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
  for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d)) {
    const uint32_t id = d.GetMonitorHandle();
    if (!fGoneMeanwhile.count(id) || !Among(attached, id)) continue;
    // Taken off before the test below, so a display is handled once per return even if that test
    // skips it. Displays still away stay noted.
    fGoneMeanwhile.erase(id);
    if (d.Get(plugins::LumtraProperty::mDI_Index) == -1 || d.Get(plugins::LumtraProperty::mCalibrateThisDisplay) != 1)
      continue;
    std::string name;
    LoadLUTs::LoadOneLUT(*app, d, name, false);
  }
}

void MonitorMonitors::Start(int64_t ms) {
  Trace("MonitorMonitors.Start " + std::to_string(ms));
  SetMode(kModeSingle);
  SetPeriod(ms == -1 ? kCheckPeriodMs : ms);
}

// Also arms a stopped timer, since it leaves the mode at single.
void MonitorMonitors::SetPeriod(int64_t ms) {
  SetMode(kModeOff);
  fw::Timer::SetPeriod(ms);
  SetMode(kModeSingle);
}

void MonitorMonitors::Stop() { SetMode(kModeOff); }

MonitorConfig MonitorMonitors::MonitorConfig_Get() {
  MonitorConfig config;
  // Load has to come first: the count and the handles are read from static members of Displays,
  // not from this object.
  Displays list;
  list.Load();
  for (int64_t i = 0; i < Displays::mCount; ++i) {
    const uint32_t id = Displays::mHandle[static_cast<size_t>(i)];
    const std::string name = DeviceSupport::GetMonitorNameNEW(id);
    STRUCTs::MyRect rect;
    if (DeviceSupport::GetMonitorRect(id, rect) == 0) config.Set(name, rect);
  }
  return config;
}

// Looks at names and sizes but not at origins: a 2560 by 1440 display moved from x 0 to x 100 is
// no change, and its old origin stays in mLastKnownConfig until some other change is kept.
bool MonitorMonitors::MonitorConfig_Changed() const {
  Displays list;
  list.Load();
  if (static_cast<int64_t>(mLastKnownConfig.Count()) != Displays::mCount) return true;
  for (int64_t i = 0; i < Displays::mCount; ++i) {
    const uint32_t id = Displays::mHandle[static_cast<size_t>(i)];
    const RectObject* known = mLastKnownConfig.Find(DeviceSupport::GetMonitorNameNEW(id));
    if (!known) return true;
    STRUCTs::MyRect rect;
    DeviceSupport::GetMonitorRect(id, rect);
    const RectObject now = rect;
    if (now.Height() != known->Height() || now.Width() != known->Width()) return true;
  }
  return false;
}

// A change is written to the status log and kept as the last configuration
// only together with the installation of its list: when the job semaphore
// is busy nothing is kept, and the next check finds (and logs) the same
// change once.
bool MonitorMonitors::ProcessChange() {
  // Stays nil when the libraries are not loaded; it is installed all the same, and lookups in it
  // then give -1.
  plugins::LumtraTracker tracker;
  if (plugins::LibrariesLoaded()) {
    tracker = plugins::LumtraTracker::New();
    if (!tracker.IsNil()) {
      tracker.Initialize(0);
      DisplayInfo::UpdateGammaObjects(tracker, Globals::gMainAppName);
    }
  }
  const MonitorConfig snapshot = MonitorConfig_Get();
  // Held until the function returns, so the log, the configuration and the list change under one
  // slot.
  JobSlot slot = JobSlot::TryTake();
  if (!slot.Taken()) return false;
  // The first pass has no earlier configuration, so it logs the displays without this line.
  if (!mLastKnownConfig.Empty()) StatusLog(UtilityStringsCHANGED::kMonitorConfigurationChanged());
  // Needs both lists and the old configuration, hence its place before the two assignments: a
  // removed display's depth is looked up in the old list.
  LogMonitorConfigChange(snapshot, mLastKnownConfig, tracker, ::Globals::gGammaTracker);
  mLastKnownConfig = snapshot;
  ::Globals::gGammaTracker = tracker;
  return true;
}

bool MonitorMonitors::MonitorMonitorsEvent() {
  Trace("MonitorMonitors.MonitorMonitorsEvent");
  if (fEnabled && MonitorConfig_Changed() && ProcessChange()) {
    UtilityApp* app = UtilityApp::Current();
    if (app && app->fTimerLUTLoad) {
      app->fTimerLUTLoad->Stop();
      app->fChangedScreenParameters = true;
      app->fTimerLUTLoad->Start(kReloadAfterChangeMs);
    }
    if (app) {
      app->DoRefreshRLSDisplays(false);
      // The desktop holds the menu's rows before an opening: the new list's
      // rows are published now.
      app->DoRefreshTavrel3Menu();
    }
  }
  // Runs after ProcessChange, so that a display whose return was a change is already in the new
  // list. One that left and came back between checks shows no change at all and is caught only
  // here.
  if (fEnabled) LoadReturnedDisplays();
  // Always armed again, whatever the check found.
  Start(-1);
  return false;
}

// One check on a caller's demand, touching neither this timer nor the reload. False with the count
// set means no change; false with the count untouched means the job slot was busy; true means a
// new list was installed.
bool MonitorMonitors::MonitorMonitorsUpdate(int64_t& count) {
  if (!MonitorConfig_Changed()) {
    count = static_cast<int64_t>(mLastKnownConfig.Count());
    return false;
  }
  if (!ProcessChange()) return false;
  count = static_cast<int64_t>(mLastKnownConfig.Count());
  return true;
}

// The timer is one-shot, so each path has to arm it: the idle one here, the other inside
// MonitorMonitorsEvent.
void MonitorMonitors::Event_Action() {
  if (Globals::DEBUG_ || Globals::gPlaySounds) fw::Sounds().PlaySound("click");
  if (Idle()) {
    KeepGoneDisplays();
    Start(fGoneMeanwhile.empty() ? kCheckPeriodMs : kIdleReturnCheckMs);
    return;
  }
  MonitorMonitorsEvent();
  if (UtilityApp* current = UtilityApp::Current()) current->DoRefreshTavrel3Menu();
}

// --- the change log ------------------------------------------------------------------

int64_t MonitorMonitors::GetDepth(const RectObject& bounds, const plugins::LumtraTracker& list) {
  return LookUp(bounds, list, [](const plugins::Lumtra&, int64_t depth) { return depth; });
}

int64_t MonitorMonitors::GetDI_Index(const RectObject& bounds, const plugins::LumtraTracker& list) {
  return LookUp(bounds, list,
                [](const plugins::Lumtra& d, int64_t) { return d.Get(plugins::LumtraProperty::mDI_Index); });
}

// Writes top before left, then width and height: a 1512 by 982 display at x -1512, y 200 reads (
// 200, -1512, 1512, 982). Control characters are taken out of the name so that an entry stays on
// one line.
std::string MonitorMonitors::LogEntry(const std::string& caption, const std::string& name, const RectObject& bounds,
                                      const plugins::LumtraTracker& list) {
  return caption + "-- " + DeviceText::WithoutControls(name) + " ( " + std::to_string(bounds.top) + ", " +
         std::to_string(bounds.left) + ", " + std::to_string(bounds.Width()) + ", " +
         std::to_string(bounds.Height()) + ") " + std::to_string(GetDepth(bounds, list)) +
         " DI:" + std::to_string(GetDI_Index(bounds, list));
}

// Chooses by the counts alone, so going from A to B and C logs two arrivals and not that A left.
void MonitorMonitors::LogMonitorConfigChange(const MonitorConfig& now, const MonitorConfig& before,
                                             const plugins::LumtraTracker& newList,
                                             const plugins::LumtraTracker& oldList) {
  if (before.Count() < now.Count()) LogMonitorAppeared(now, before, newList, oldList);
  else if (now.Count() < before.Count()) LogMonitorDisappeared(now, before, newList, oldList);
  else LogMonitorChanged(now, before, newList, oldList);
}

void MonitorMonitors::LogMonitorAppeared(const MonitorConfig& now, const MonitorConfig& before,
                                         const plugins::LumtraTracker& newList, const plugins::LumtraTracker&) {
  for (size_t i = 0; i < now.Count(); ++i)
    if (!before.Has(now.Key(i)))
      StatusLog(LogEntry(UtilityStringsCHANGED::kMonitorAppeared(), now.Key(i), now.Bounds(i), newList));
}

void MonitorMonitors::LogMonitorDisappeared(const MonitorConfig& now, const MonitorConfig& before,
                                            const plugins::LumtraTracker&, const plugins::LumtraTracker& oldList) {
  for (size_t i = 0; i < before.Count(); ++i)
    if (!now.Has(before.Key(i)))
      StatusLog(LogEntry(UtilityStringsCHANGED::kMonitorDisappeared(), before.Key(i), before.Bounds(i), oldList));
}

// Reached with equal counts, so index i is valid in both configurations. Each index yields at most
// one entry.
void MonitorMonitors::LogMonitorChanged(const MonitorConfig& now, const MonitorConfig& before,
                                        const plugins::LumtraTracker& newList, const plugins::LumtraTracker& oldList) {
  for (size_t i = 0; i < now.Count(); ++i) {
    const std::string& n = now.Key(i);
    const std::string& o = before.Key(i);
    std::string entry;
    if (!before.Has(n)) entry = LogEntry(UtilityStringsCHANGED::kMonitorAppeared(), n, now.Bounds(i), newList);
    // Overwrites an arrival found at the same index: A replaced by B at index 0 logs only that A
    // disappeared.
    if (!now.Has(o)) entry = LogEntry(UtilityStringsCHANGED::kMonitorDisappeared(), o, before.Bounds(i), oldList);
    if (before.Has(n) && now.Has(o)) {
      const RectObject& was = *before.Find(o);
      const RectObject& is = *now.Find(o);
      if (was.Height() != is.Height() || was.Width() != is.Width())
        entry = LogEntry(UtilityStringsCHANGED::kMonitorChangedSize(), o, is, newList);
    }
    if (!entry.empty()) StatusLog(entry);
  }
}

}  // namespace utility
