// Work that must not hold up its caller (a request and its answer) runs on a
// small fixed pool of cooperative fw::Threads: each waits inside its thread
// while the main loop goes on, and every state change it makes happens on
// the main thread. Pushed messages and server answers are outside input, so
// the pool and its queue are bounded: a flood of them cannot grow the
// helper's threads or memory.
#pragma once

#include <cstddef>
#include <functional>

namespace notifier {

// At most this many threads run the queued work at once.
inline constexpr size_t kBackgroundWorkers = 4;
// At most this much work waits for a thread; more is dropped, and counted
// in the log at the first drop, every thousandth and once the queue drains.
inline constexpr size_t kBackgroundQueueLimit = 64;

// Queues `work`; a thread of the pool runs it from the next pass of the
// event loop on, in the order queued.
void RunInBackground(std::function<void()> work);

// True while some work queued so is waiting or still running (tests wait on it).
bool BackgroundWorkPending();

// The pool's threads that have not ended.
size_t BackgroundThreadsAlive();

}  // namespace notifier
