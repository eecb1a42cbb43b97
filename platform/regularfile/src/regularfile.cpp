/*
 * Turns a path into a checked descriptor and that into a bounded string. The file type is tested
 * on the open descriptor rather than on the path, which could name something else a moment later.
 * Errors are held in a local until the descriptor is closed, then handed over in errno.
 */
#include "regularfile/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace regularfile {

int OpenForReading(const std::string& path) {
  // O_NONBLOCK: opening a FIFO waits for a writer otherwise. It changes
  // nothing for the regular file that is then read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) error = errno;
  else if (S_ISDIR(st.st_mode)) error = EISDIR;
  else if (!S_ISREG(st.st_mode)) error = EINVAL;
  if (error != 0) {
    ::close(fd);
    // Set after close(), which may change errno itself.
    errno = error;
    return -1;
  }
  return fd;
}

// The bound is capped one below the largest size_t, so that maxBytes + 1 cannot wrap to 0.
std::optional<std::string> ReadWhole(const std::string& path, size_t limit) {
  // One byte past the bound is read to tell a file that grew meanwhile.
  const size_t maxBytes = std::min(limit, std::numeric_limits<size_t>::max() - 1);
  const int fd = OpenForReading(path);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  int error = 0;
  std::string data;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = EFBIG;
  } else {
    // The spare byte lets a file of the reported size reach its end without growing the buffer. A
    // file that reports 0 starts with 1 byte; under a bound of 8 the buffer can grow to 2, 4, 8
    // and 9, and a ninth byte read means EFBIG.
    data.resize(std::min(static_cast<size_t>(st.st_size), maxBytes) + 1);
    size_t got = 0;
    for (;;) {
      if (got == data.size()) {
        if (got > maxBytes) break;
        data.resize(std::min(maxBytes + 1, data.size() * 2));
      }
      // There is room for at least one byte here, so a result of 0 means the end of the file and
      // not an empty request.
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    data.resize(got);
    if (error == 0 && got > maxBytes) error = EFBIG;
  }
  ::close(fd);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  return data;
}

std::string KindInWords(mode_t mode) {
  if (S_ISREG(mode)) return "a file";
  if (S_ISDIR(mode)) return "a folder";
  // Seen only in a mode from lstat(), since stat() follows the link.
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

}  // namespace regularfile
