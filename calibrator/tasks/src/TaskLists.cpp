#include "TaskLists.h"

#include "fw/events.h"

namespace task_lists {

size_t Copy(CoreSample::TaskList& list, size_t at, const std::function<Codes()>& pick) {
  size_t last = at;
  for (size_t i = 0; at + i < CoreSample::kCountedTasks; ++i) {
    const Codes source = pick();
    if (i >= source.size()) break;
    list[at + i] = source[i];
    last = at + i;
    if (source[i] == kEndMarker) break;
    fw::DoEvents();
  }
  return last;
}

}  // namespace task_lists
