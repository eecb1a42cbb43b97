// How the task classes write their literal lists into the task list.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "engine/CoreSample.h"

namespace task_lists {

using Codes = std::span<const Enums::eCS>;

// The end marker of a list, never run.
constexpr Enums::eCS kEndMarker = 33;

// Copies entries of a list into `list` from position `at` on, entry i of the
// source to position at + i. `pick` chooses the source again before every
// entry (it asks the display's kind, which may change meanwhile), and
// pending events run between entries. Copying stops right after a 33 has
// been written, or after the last counted position (127); the position of
// the last entry written is returned (`at` itself when nothing was).
size_t Copy(CoreSample::TaskList& list, size_t at, const std::function<Codes()>& pick);

// Copies a list with a skippable block: entry j of the source goes to
// position i, then `skip` (CoreSample::CheckSkip) gives the new skipping
// state from the code and the old state; i moves on only while not
// skipping, so a skipped block is overwritten by the entries after it.
// Stops after writing a 33 or at the last counted position; an empty source
// writes nothing.
void CopySkipping(CoreSample::TaskList& list, const std::function<Codes()>& pick,
                  const std::function<bool(Enums::eCS, bool)>& skip);

// A head copied from position 0 and a tail written over the head's 33. No
// tail when the head wrote no 33 (an empty head: its condition failed).
void CopyHeadAndTail(CoreSample::TaskList& list, const std::function<Codes()>& head, Codes tail);

}  // namespace task_lists
