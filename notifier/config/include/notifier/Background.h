// Work that must not hold up its caller (a request and its answer) runs in a
// cooperative fw::Thread of its own: it waits inside the thread while the
// main loop goes on, and every state change it makes happens on the main
// thread.
#pragma once

#include <functional>

namespace notifier {

// Starts `work` in a thread of its own from the next pass of the event loop.
// The thread is kept until it has ended.
void RunInBackground(std::function<void()> work);

// True while some work started so is still running (tests wait on it).
bool BackgroundWorkPending();

}  // namespace notifier
