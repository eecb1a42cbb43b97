/*
 * Copies code lists into the task list entry by entry, choosing the source afresh and letting
 * pending events run in between, with 33 as the end.
 */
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

void CopySkipping(CoreSample::TaskList& list, const std::function<Codes()>& pick,
                  const std::function<bool(Enums::eCS, bool)>& skip) {
  bool skipping = false;
  for (size_t i = 0, j = 0; i < CoreSample::kCountedTasks; ++j) {
    const Codes source = pick();
    if (j >= source.size()) break;
    list[i] = source[j];
    // Tested before `skip` is asked, so a list that ends inside a skipped block still gets its 33.
    if (source[j] == kEndMarker) break;
    skipping = skip(source[j], skipping);
    if (!skipping) ++i;
    fw::DoEvents();
  }
}

void CopyHeadAndTail(CoreSample::TaskList& list, const std::function<Codes()>& head, Codes tail) {
  const size_t at = Copy(list, 0, head);
  if (list[at] != kEndMarker) return;
  Copy(list, at, [tail] { return tail; });
}

}  // namespace task_lists
