// The small text files that the suite's programs read from their folders:
// a switch file (one word a line, compared whole, case ignored), the
// one-click request the menu-bar utility leaves for the main application
// (a number, the display's name, "True" to ask for the profile name), and
// how any such hand-off file is written and taken under its lock.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fw/files.h"

namespace RequestFiles {

// A switch word fills a line; anything longer is no switch.
inline constexpr size_t kMaxSwitchLine = 1024;
// The file's lines lowercased, in order, without those over kMaxSwitchLine;
// the first line is read before the end is tested, so an empty file reads
// one empty line. Nothing when the file does not open. `afterLine` runs
// after each line read.
std::vector<std::string> ReadSwitchWords(const fw::FolderItem& file, const std::function<void()>& afterLine = {});

// At most this much of a one-click request is read.
inline constexpr size_t kHandOffMaxBytes = 4096;
struct HandOffLines {
  std::string number, displayName, promptForName;
};
// The first three lines of at most kHandOffMaxBytes of the file (CR, LF
// and CR LF end a line; a missing line reads empty). The file is deleted
// afterwards, also when it could not be read; then fw::IOException naming
// it. The file is taken by TakeHandOff.
HandOffLines ReadHandOffFile(const fw::FolderItem& file);

// A hand-off file one program leaves for another (the one-click request,
// the analysis application's start-up file) is written and taken under its
// lock (fw::WithSharedFileLock), so a request written while another is
// being taken is not deleted unread, and two readers never serve one twice.
//
// The file's bytes (at most maxBytes), the file deleted whether or not they
// could be read; nullopt when they could not. A folder whose lock cannot be
// had is read and deleted without it.
std::optional<fw::Bytes> TakeHandOff(const fw::FolderItem& file, size_t maxBytes);
// Replaces the file (whatever lies there) with `content`, written
// atomically. fw::IOException when the lock or the write fails.
void PutHandOff(const fw::FolderItem& file, const std::string& content);

}  // namespace RequestFiles
