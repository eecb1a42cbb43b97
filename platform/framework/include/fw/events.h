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
// False when a quit has ended the wait: once the quit is decided every wait
// on the main thread above the application's own loop returns at once, so a
// loop that waits in steps (a settle time, a pacing, a reading's retries)
// stops at the step that answers false and returns to its caller as
// cancelled. Whatever clock it watches would not bring it to its end: the
// virtual hardware's clock moves only while a wait waits. A killed thread
// never sees false: its wait ends with the thread-end exception.
bool AllowEventsFor(int64_t ticks);

// The one way fw waits modally: returns when `done` answers true, while
// events, timers, deferred calls and threads go on, each on its own stack.
// On the main thread fw's loop runs nested here; inside a Thread the thread
// yields to the main loop until `done` holds (a Kill ends the wait with the
// thread-end exception). Message boxes, the standard dialogs and ShowModal
// wait through it: show the window without a loop of its own, then call this
// with "the window has been answered or hidden". `done` is checked after
// every pass of the loop and before Qt waits for more events.
void RunModalLoop(const std::function<bool()>& done);

// Lets `ms` milliseconds of real time pass, whatever the clock, while events
// and threads run: the pause between two looks at something another process
// holds (a lock, a shared file). Inside a thread the thread yields; a driven
// clock moves on with real time meanwhile.
void WaitRealTime(int64_t ms);

// A wait for another process that is made outside fw, in steps (a poll on
// a child's socket between two turns of the events): each Pass moves a
// driven clock on by the real time since the previous Pass (or since the
// wait began), as fw's own waits for the outside do, so that what the
// program measures of that wait in ticks is the time the other process
// took. A real clock needs nothing and is left alone.
class OutsideWait {
 public:
  OutsideWait();
  void Pass();

 private:
  int64_t lastReal_;
};
// Tests that move a driven clock themselves by what the other process tells
// (a tick count for each message) keep the real time of those waits out of
// it, which a loaded machine would else make longer: false until set true
// again.
void SetOutsideWaitsMoveTheClockForTesting(bool move);

// Runs `fn` once on the main thread after `ms` milliseconds, from the event
// loop. The returned id cancels it with CancelCallLater.
using CallLaterID = uint64_t;
CallLaterID CallLater(int64_t ms, std::function<void()> fn);
void CancelCallLater(CallLaterID id);

// Hands `fn` to the main thread from any thread, also one that fw did not
// start (a library's own threads): it runs once from the event loop, after
// the calls handed over before it from the same thread. The only fw call
// that is safe off the main thread.
void CallOnMainThread(std::function<void()> fn);

// Where exceptions go that escape a timer action, a deferred call or a
// thread's body. The default prints the exception and aborts the program.
using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

// Hands an exception that a routine caught (to keep its own state sound) to
// the same handling, at once, as if it had escaped a handler: the
// application's unhandled-exception event decides whether the program goes
// on.
void ReportUnhandledException(std::exception_ptr e);

}  // namespace fw
