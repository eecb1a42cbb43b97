// Being told when the entries of a folder change: a file added, removed,
// renamed or replaced in one step (an atomic write), by this program or
// another. The call comes on the main thread from the event loop, once or
// more for a burst of changes. A folder that does not exist yet is waited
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
