// The bytes of a picture file's header, read where a probe's walk asks for
// them: from bytes in memory, or from a file by reads at an offset. A walk
// that skips segments or chunks by their lengths reads only the few bytes
// at each one's start, through one window of a few KiB, so that its time
// and memory grow with the bytes it truly reads, whatever the file's size
// or what its lengths declare.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "regularfile/regularfile.h"

namespace image {

// Reads up to n bytes at `offset` of the file into `out`, as many as it
// holds there; their count.
inline size_t ReadUpTo(int fd, uint64_t offset, void* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, static_cast<char*>(out) + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

class HeaderBytes {
 public:
  // The bytes of a whole file in memory.
  HeaderBytes(const uint8_t* data, size_t size) : inMemory_(true), data_(data), size_(data ? size : 0) {}
  // A file of `size` bytes through its descriptor (which stays the caller's).
  HeaderBytes(int fd, uint64_t size) : fd_(fd), size_(size) {}

  uint64_t Size() const { return size_; }

  // The n bytes at `offset` (n at most kLongestRun); nullptr when the file
  // ends before them. They stay valid until the next call.
  const uint8_t* At(uint64_t offset, size_t n) {
    if (n > kLongestRun || offset > size_ || n > size_ - offset) return nullptr;
    if (inMemory_) return data_ + offset;
    if (offset < at_ || offset + n > at_ + window_.size()) {
      if (!Fill(offset, std::max(n, kWindow))) return nullptr;
    }
    return window_.size() >= offset - at_ + n ? window_.data() + (offset - at_) : nullptr;
  }

  // The bytes from `offset` on, at most `most` (at most kLongestRun) and
  // at least one, with their count in `got`; nullptr at the file's end.
  const uint8_t* Run(uint64_t offset, size_t most, size_t& got) {
    got = 0;
    if (offset >= size_) return nullptr;
    const size_t n = static_cast<size_t>(std::min<uint64_t>({most, kLongestRun, size_ - offset}));
    if (inMemory_) {
      got = n;
      return data_ + offset;
    }
    if (offset < at_ || offset >= at_ + window_.size()) {
      if (!Fill(offset, n)) return nullptr;
    }
    got = std::min<size_t>(n, window_.size() - static_cast<size_t>(offset - at_));
    return got ? window_.data() + (offset - at_) : nullptr;
  }

  // Appends the n bytes at `offset` to `out`; false when the file ends
  // before them.
  bool Append(uint64_t offset, size_t n, std::string& out) {
    if (offset > size_ || n > size_ - offset) return false;
    if (inMemory_) {
      out.append(reinterpret_cast<const char*>(data_ + offset), n);
      return true;
    }
    const size_t had = out.size();
    out.resize(had + n);
    if (ReadUpTo(fd_, offset, out.data() + had, n) == n) return true;
    out.resize(had);
    return false;
  }

  // A window read when the bytes asked for are not in it; the longest run
  // handed out at once (a profile's chunk is read in runs of it).
  static constexpr size_t kWindow = 1024;
  static constexpr size_t kLongestRun = size_t{64} << 10;

 private:
  bool Fill(uint64_t offset, size_t n) {
    window_.resize(static_cast<size_t>(std::min<uint64_t>(n, size_ - offset)));
    window_.resize(ReadUpTo(fd_, offset, window_.data(), window_.size()));
    at_ = offset;
    return !window_.empty();
  }

  bool inMemory_ = false;
  const uint8_t* data_ = nullptr;
  int fd_ = -1;
  uint64_t size_ = 0;
  std::vector<uint8_t> window_;
  uint64_t at_ = 0;
};

// A walk over a file at `path`. Only a regular file is walked: a FIFO or a
// device in the file's place holds no header, and opening or reading it
// could wait without end.
template <typename Info, typename Walk>
Info WalkFile(const std::string& path, Walk walk) {
  const int fd = regularfile::OpenForReading(path);
  if (fd < 0) return Info{};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) {
    ::close(fd);
    return Info{};
  }
  HeaderBytes bytes(fd, static_cast<uint64_t>(st.st_size));
  Info info = walk(bytes);
  ::close(fd);
  return info;
}

}  // namespace image
