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

}  // namespace task_lists
