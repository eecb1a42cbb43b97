// Reading the files the programs are handed: preferences, display records,
// profiles, targets, results, the virtual hardware's world. Whatever lies at
// a path, a reader returns at once: a FIFO without a writer, a device or a
// socket cannot hold it (the open does not block, and anything but a regular
// file is refused, as a folder is), and no file can make it read without end
// (each kind of file has a bound a real one never reaches).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace regularfile {

// Opens a regular file for reading (a final symbolic link is followed) and
// returns its descriptor, close-on-exec; -1 with errno set when it cannot be
// opened or is not a regular file: EISDIR for a folder, EINVAL for anything
// else that is no regular file (a FIFO, a device, a socket).
int OpenForReading(const std::string& path);

// The whole content of a regular file of at most `maxBytes` bytes; nullopt
// with errno set when it cannot be opened or read (as OpenForReading), or
// when it is longer than the bound (EFBIG), also when it grows past it while
// it is read.
std::optional<std::string> ReadWhole(const std::string& path, size_t maxBytes);

// What a file of `mode` (st_mode) is, in words that follow "is": "a file",
// "a folder", "a symbolic link", "a FIFO", "a socket", "a device", or
// "something else".
std::string KindInWords(mode_t mode);

}  // namespace regularfile
