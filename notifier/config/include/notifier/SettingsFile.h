// The helper's own files in its preferences folder (defaults.json,
// push-state.json), which two copies of the helper may share: each change is
// one read-modify-write under the file's exclusive lock, and a change that
// cannot be saved is told in one line on standard error while the helper
// runs on with what it holds in memory.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace notifier {

// Makes the file's folder when it is missing, then rewrites the file under
// its lock as fw::UpdateSharedFile does: `change` gets the current content
// (nullopt when absent or unreadable) and gives the new one, or nullopt to
// leave the file as it is. False, with one line "TavrelEngage: <what failed>;
// the helper goes on without saving it" on standard error, when the folder,
// the lock or the file cannot be written.
bool UpdateSettingsFile(const std::string& path,
                        const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change,
                        size_t maxBytes);

}  // namespace notifier
