// The display configuration watcher: about once a minute it compares the
// active displays (names and sizes) with the configuration it saw last, and
// on a change writes the change to the status log, builds and binds a new
// display list, installs it as Globals::gGammaTracker under the job
// semaphore, arms the lookup-table reload for 15 s and asks for a room-light
// pass. The first check, from the empty configuration, logs every display as
// appeared.
//
// While the main or the analysis application runs the watcher does not look,
// but it keeps each display that went away meanwhile and looks every few
// seconds for that program's end. At its first look after the end it takes
// the configuration attached then; from then on each of those displays that
// is attached (at that look or when it comes back later) gets its profile's
// table at once: the program that measured it could not put it back.
#pragma once

#include <memory>
#include <set>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devicesupport/Displays.h"
#include "fw/display_list_watch.h"
#include "fw/timer.h"
#include "globals/PluginClasses.h"

namespace utility {

// Display name -> bounds, in the order names were first met. Names compare
// without regard to case; a name met again keeps its place and takes the
// later bounds.
class MonitorConfig {
 public:
  void Set(const std::string& name, const RectObject& bounds);
  // nullptr when there is no entry of that name.
  const RectObject* Find(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::string& Key(size_t index) const { return entries_[index].first; }
  const RectObject& Bounds(size_t index) const { return entries_[index].second; }

 private:
  std::vector<std::pair<std::string, RectObject>> entries_;
};

class MonitorMonitors : public fw::Timer {
 public:
  // Off, enabled, with an empty configuration; told of the system's
  // display changes.
  MonitorMonitors();
  ~MonitorMonitors() override;
  MonitorMonitors(const MonitorMonitors&) = delete;
  MonitorMonitors& operator=(const MonitorMonitors&) = delete;

  // Single shot after `ms` (-1: 60 s), the countdown started afresh.
  void Start(int64_t ms);
  void SetPeriod(int64_t ms);
  void Stop();
  void Enable() { fEnabled = true; }
  void Disable() { fEnabled = false; }
  bool Running() const { return Mode() != kModeOff; }

  // One check; then the next one in 60 s (a few seconds while displays that
  // went away meanwhile are kept and the main or the analysis application
  // runs). Always false.
  bool MonitorMonitorsEvent();
  // The system reports displays attached, removed or resized: an armed
  // watcher looks at once, under the rule of its timed looks (none while
  // the main or the analysis application runs or the profile manager is
  // open), so the menu's rows follow the change within moments.
  void DisplaysChanged();
  // One check for the profile manager, leaving the timer, the reload job and
  // the room light alone: true when a change was found and its list
  // installed; `count` gets the number of displays in the configuration
  // (unchanged when the list could not be installed).
  bool MonitorMonitorsUpdate(int64_t& count);

  // The active displays now, and whether they differ from the last
  // configuration in number, names or sizes (a move is no change).
  static MonitorConfig MonitorConfig_Get();
  bool MonitorConfig_Changed() const;
  const MonitorConfig& LastKnownConfig() const { return mLastKnownConfig; }

  // The change log: one status-log entry per display that appeared,
  // disappeared or changed its size.
  static void LogMonitorConfigChange(const MonitorConfig& now, const MonitorConfig& before,
                                     const plugins::LumtraTracker& newList, const plugins::LumtraTracker& oldList);
  static void LogMonitorAppeared(const MonitorConfig& now, const MonitorConfig& before,
                                 const plugins::LumtraTracker& newList, const plugins::LumtraTracker& oldList);
  static void LogMonitorDisappeared(const MonitorConfig& now, const MonitorConfig& before,
                                    const plugins::LumtraTracker& newList, const plugins::LumtraTracker& oldList);
  static void LogMonitorChanged(const MonitorConfig& now, const MonitorConfig& before,
                                const plugins::LumtraTracker& newList, const plugins::LumtraTracker& oldList);
  // One entry: caption "-- " name " ( " top ", " left ", " width ", " height
  // ") " depth " DI:" index. Line ends and other controls of the name are
  // dropped.
  static std::string LogEntry(const std::string& caption, const std::string& name, const RectObject& bounds,
                              const plugins::LumtraTracker& list);
  // The depth and the record index of the list's first display with these
  // bounds; -1 when none matches.
  static int64_t GetDepth(const RectObject& bounds, const plugins::LumtraTracker& list);
  static int64_t GetDI_Index(const RectObject& bounds, const plugins::LumtraTracker& list);

  bool fEnabled = true;

 protected:
  void Event_Action() override;

 private:
  // Builds the new list bound to the records and takes a snapshot; under
  // the job semaphore writes the change log, keeps the snapshot and
  // installs the list. False when the semaphore was busy (nothing kept).
  bool ProcessChange();
  // Whether the watcher stands idle now: the main or the analysis
  // application runs, or the profile manager is open.
  static bool Idle();
  // Idle: keeps the displays of the list that are not attached now.
  void KeepGoneDisplays();
  // Each kept display that is attached now gets its profile's table (when it
  // is calibrated) and is no longer kept.
  void LoadReturnedDisplays();

  MonitorConfig mLastKnownConfig;
  std::set<uint32_t> fGoneMeanwhile;
  std::unique_ptr<fw::DisplayListWatch> fDisplaysWatch;
};

}  // namespace utility
