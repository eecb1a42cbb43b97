// Being told when the entries of a folder change: a file added, removed,
// renamed or replaced in one step (an atomic write), by this program or
// another. The call comes on the main thread from the event loop: at once
// for a change, and for a burst of changes (a program writing the folder as
// fast as it can) at most once each fifth of a second while it lasts, and
// once after its last change. A folder that does not exist yet is waited
// for from its nearest existing parent; its creation counts as a change.
#pragma once

#include <cstdint>
#include <functional>

#include "fw/files.h"

namespace fw {

using FolderWatchID = uint64_t;  // 0 is no watch

FolderWatchID WatchFolder(const FolderItem& folder, std::function<void()> changed);
void StopWatchingFolder(FolderWatchID id);

}  // namespace fw
