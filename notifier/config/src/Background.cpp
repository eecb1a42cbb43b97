#include "notifier/Background.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "fw/events.h"
#include "fw/thread.h"
#include "notifier/Console.h"

namespace notifier {
namespace {

// A worker takes the queued work in order until the queue is empty, then ends.
class Worker : public fw::Thread {
 public:
  bool started = false;

 protected:
  void Event_Run() override;
};

struct Pool {
  // Never destroyed: at exit the scheduler the threads belong to may be gone
  // already, and the threads left then are only ended ones awaiting a reap.
  std::vector<std::unique_ptr<Worker>> workers;
  std::deque<std::function<void()>> queue;
  size_t dropped = 0;  // since the queue last drained
};

Pool& ThePool() {
  static auto* pool = new Pool;
  return *pool;
}

bool Ended(const std::unique_ptr<Worker>& w) { return w->started && w->GetState() == fw::Thread::State::NotRunning; }

// Drops the workers that have ended; called from the main loop, never from a
// thread's own body.
void Reap() { std::erase_if(ThePool().workers, Ended); }

size_t Alive() {
  const auto& workers = ThePool().workers;
  return static_cast<size_t>(std::count_if(workers.begin(), workers.end(), [](const auto& w) { return !Ended(w); }));
}

void Worker::Event_Run() {
  Pool& pool = ThePool();
  while (!pool.queue.empty()) {
    std::function<void()> work = std::move(pool.queue.front());
    pool.queue.pop_front();
    work();
  }
  if (pool.dropped > 0) {
    PrintLine("Background queue drained, tasks dropped: " + std::to_string(pool.dropped));
    pool.dropped = 0;
  }
  fw::CallLater(0, Reap);
}

}  // namespace

void RunInBackground(std::function<void()> work) {
  Reap();
  Pool& pool = ThePool();
  if (pool.queue.size() >= kBackgroundQueueLimit) {
    // Told at the first drop and then every thousandth, so that the flood
    // does not become one of lines.
    if (++pool.dropped == 1 || pool.dropped % 1000 == 0)
      PrintLine("Background queue full, tasks dropped: " + std::to_string(pool.dropped));
    return;
  }
  pool.queue.push_back(std::move(work));
  if (Alive() >= kBackgroundWorkers) return;
  auto worker = std::make_unique<Worker>();
  worker->Run();
  worker->started = true;
  pool.workers.push_back(std::move(worker));
}

bool BackgroundWorkPending() { return !ThePool().queue.empty() || Alive() > 0; }

size_t BackgroundThreadsAlive() { return Alive(); }

}  // namespace notifier
