// The application's event loop: letting pending events run, waiting while
// they run, and deferred calls on the main thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

namespace fw {

// Creates the Qt application object when none exists yet (a plain core
// application; the windowing layer creates its own before calling fw).
void EnsureApplication();

// Runs pending events, due timers and deferred calls, and gives each ready
// thread one turn. Inside a thread it is a yield.
void DoEvents();

// Waits `ticks` sixtieths of a second while events keep running; 0 or less
// lets them run once. Inside a thread the thread sleeps and others run.
void AllowEventsFor(int64_t ticks);

// Runs `fn` once on the main thread after `ms` milliseconds, from the event
// loop. The returned id cancels it with CancelCallLater.
using CallLaterID = uint64_t;
CallLaterID CallLater(int64_t ms, std::function<void()> fn);
void CancelCallLater(CallLaterID id);

// Where exceptions go that escape a timer action, a deferred call or a
// thread's body. The default prints the exception and aborts the program.
using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

}  // namespace fw
