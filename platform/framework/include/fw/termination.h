// The end of the session: SIGTERM (and SIGHUP, the terminal going away, and
// SIGINT, Ctrl-C in it) reach the program as an event of its main thread
// instead of ending it at once, so it can close in order. Every program
// installs it with its own quit, the one its Quit command runs.
#pragma once

#include <functional>

namespace fw {

// From now on SIGTERM, SIGHUP and SIGINT run `handler` on the main thread,
// from the event loop (the signal itself only writes a byte to a pipe), also
// while a modal window or a nested loop runs. A signal that comes while the
// previous one still waits for the loop, or while the application quits,
// ends the program at once, with the signal's own default action: the quit
// that is under way is no longer waited for. Needs the application object.
// An empty handler gives the signals their default action back.
// Installing a handler also lets through the signals HoldTerminationSignals
// held, so one that came early is delivered to it.
void OnTerminationSignal(std::function<void()> handler);

// Holds SIGTERM, SIGHUP and SIGINT back (blocks them) until
// OnTerminationSignal installs a handler: a program calls it on the first
// line of main, so that the end of the session in its first milliseconds
// waits for the handler instead of ending the program without its exit
// steps. Threads started meanwhile keep them blocked, so the signals reach
// the main thread.
void HoldTerminationSignals();

// A program's own quit calls it as its exit steps begin, before it asks the
// application to quit: from then on the program is ending. A termination
// signal ends it at once whatever runs (the quit under way is not waited
// for), and no modal window opens or waits (ShowModal, the message boxes and
// the desktop's dialogs return as cancelled), since nobody is asked any more:
// an exit step tells its error on standard error or in its log instead.
// Async-signal-safe.
void BeginProgramEnd();
// True from BeginProgramEnd until ClearProgramEnd.
bool ProgramEnding();
// The program object whose quit began the end is gone: the next one made in
// the same process (a test makes one after another) starts afresh.
void ClearProgramEnd();

}  // namespace fw
