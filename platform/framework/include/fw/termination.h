// The end of the session: SIGTERM (and SIGHUP, the terminal going away, and
// SIGINT, Ctrl-C in it) reach the program as an event of its main thread
// instead of ending it at once, so it can close in order.
#pragma once

#include <functional>

namespace fw {

// From now on SIGTERM, SIGHUP and SIGINT run `handler` on the main thread,
// from the event loop (the signal itself only writes a byte to a pipe).
// Needs the application object. An empty handler gives the signals their default
// action back.
void OnTerminationSignal(std::function<void()> handler);

}  // namespace fw
