// The decoders read a file through its descriptor, never by its name: the
// picture decoder is handed the file open and may open nothing itself. The
// by-name calls open the file and hand its descriptor on.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "regularfile/regularfile.h"

namespace image {

// A stream of its own over the file of `descriptor`, from its start; the
// caller closes it (the descriptor stays open). nullptr when none can be
// made. The stream shares the descriptor's file offset: whatever else reads
// the file meanwhile reads it with ReadAt.
inline FILE* OpenStream(int descriptor) {
  const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  FILE* file = fdopen(own, "rb");
  if (!file) {
    close(own);
    return nullptr;
  }
  if (fseeko(file, 0, SEEK_SET) != 0) {
    fclose(file);
    return nullptr;
  }
  return file;
}

// `n` bytes at `at`, without moving the file offset; false when the file
// ends first or cannot be read.
inline bool ReadAt(int descriptor, uint64_t at, void* to, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t got = pread(descriptor, static_cast<char*>(to) + done, n - done, static_cast<off_t>(at + done));
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// The file's size (the offset stays); -1 when it cannot be told.
inline int64_t FileBytes(int descriptor) {
  struct stat s;
  return fstat(descriptor, &s) == 0 ? static_cast<int64_t>(s.st_size) : -1;
}

// `read(descriptor)` over the regular file at `path`; `failed` when it
// cannot be opened.
template <typename Result, typename Read>
Result WithFile(const std::string& path, Result failed, Read read) {
  const int descriptor = regularfile::OpenForReading(path);
  if (descriptor < 0) return failed;
  Result result = read(descriptor);
  close(descriptor);
  return result;
}

}  // namespace image
