// Runs a header probe over the start of a file: first over its first MiB,
// then over four times as much each time the probe has not reached the end
// of the header, up to the whole file or 256 MiB, whichever is less.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "regularfile/regularfile.h"

namespace image {

// Only a regular file is probed: a FIFO or a device in the file's place
// holds no header, and opening or reading it could wait without end.
template <typename Info, typename Probe>
Info ProbeFilePrefix(const std::string& path, Probe probe) {
  const int fd = regularfile::OpenForReading(path);
  if (fd < 0) return Info{};
  constexpr size_t kFirstRead = size_t{1} << 20, kLargestHeader = size_t{256} << 20;
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end < 0) {
    ::close(fd);
    return Info{};
  }
  const size_t fileSize = static_cast<size_t>(end);
  std::vector<uint8_t> bytes;
  // Each read adds the bytes after those already read, never past the
  // file's end. (A TIFF's directory may lie anywhere in the file: its probe
  // reads where the file points instead.)
  for (size_t want = kFirstRead;; want *= 4) {
    const size_t upTo = std::min(want, fileSize);
    size_t got = bytes.size();
    bytes.resize(upTo);
    while (got < upTo) {
      const ssize_t n = ::pread(fd, bytes.data() + got, upTo - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    Info info = probe(bytes.data(), bytes.size());
    if (info.complete || bytes.size() < want || want >= kLargestHeader) {
      ::close(fd);
      return info;
    }
  }
}

}  // namespace image
