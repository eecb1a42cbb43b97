// The gate every periodic job passes before its work: the debug word and
// the click, then a deferral of 60 s while the main or the analysis
// application runs or the profile manager is open, then the job semaphore
// taken without waiting (the job's own wait when another job holds it). The
// deferred status-menu command passes a variant that drops the command
// instead of deferring it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace utility {

// What a job gives the gate: its word and its wait after a busy semaphore.
struct JobKind {
  const char* word;
  int64_t busyWaitMs;
};
inline constexpr JobKind kAmbientJob{"Ambient", 60000};
inline constexpr JobKind kLoadJob{"Load", 30000};
inline constexpr JobKind kCertificationJob{"Certification", 50000};
inline constexpr JobKind kReminderJob{"Reminder", 40000};
// The deferral while another program or the profile manager has the displays.
inline constexpr int64_t kJobDeferralMs = 60000;

enum class GateOutcome { kRan, kDeferred, kWaited };

// A preference of the utility read as a decimal number and truncated to
// whole units (a job's period, a stored level); 0 when it is no number or
// there is no preference store. Every read re-reads the store.
int64_t WholePreference(const std::string& key);

// Speaks the word with the debug switch and plays the click with the sound
// switch.
void AnnounceJob(const std::string& word);
// The gate of the four timer jobs: `rearm` is the job's own Start (ms). The
// semaphore is given back whatever way `work` ends; an exception of the
// work goes on to the caller.
GateOutcome RunJobGate(const JobKind& job, const std::function<void(int64_t)>& rearm,
                       const std::function<void()>& work);
// The commands that run while the main or the analysis application runs:
// explain status, preferences, about, room light, profile management,
// what's new and quit.
bool AllowedWhileMainRuns(int64_t command);
// The command variant: true when `work` ran; a command that may not run now
// is dropped without a word.
bool RunCommandGate(int64_t command, const std::function<void()>& work);

}  // namespace utility
