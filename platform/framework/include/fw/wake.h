// The computer's and the screens' waking and the screens' sleep: "did wake"
// when the computer comes back from sleep (logind's PrepareForSleep(false) on
// the system bus), "screens did wake" when the screen saver ends and
// "screens did sleep" when it starts (org.freedesktop.ScreenSaver
// ActiveChanged(false) and (true) on the session bus). Other signals are
// ignored.
//
// Observers are called on the main thread from the event loop. The buses are
// listened to from the first observer on, except under a simulation
// description (sim::Enabled()), where only the scripted source speaks:
// FireWakeSignal raises a signal as the desktop would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace fw {

enum class WakeSignal { kDidWake, kScreensDidWake, kScreensDidSleep };

using WakeObserverID = uint64_t;
WakeObserverID ObserveWake(std::function<void(WakeSignal)> observer);
void StopObservingWake(WakeObserverID id);

// The scripted source: every observer gets `signal` at once.
void FireWakeSignal(WakeSignal signal);

namespace detail {
// Listens on these buses instead of the environment's ("" for none); for tests.
void ListenForWakeOn(const std::string& systemBusAddress, const std::string& sessionBusAddress);
// Stops listening; the next observer chooses again.
void StopListeningForWake();
}  // namespace detail

}  // namespace fw
