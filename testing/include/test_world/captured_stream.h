// What a test's own process prints on its standard output or error, caught
// in a file of the temporary folder (TMPDIR) that no other program can
// open: the file is unlinked as soon as it is made and read through the
// descriptor kept, so nothing is left even when the test dies. The
// framework's own capture writes to the system's /tmp, whatever TMPDIR
// says. Header only, for every test program.
//
//   test_world::CaptureStdout();
//   manager.loadInfo(params);
//   EXPECT_EQ(test_world::GetCapturedStdout(), "Loaded\n");
//
// One capture of each stream at a time, as with the framework's.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace test_world {

class CapturedStream {
 public:
  explicit CapturedStream(int fd) : fd_(fd) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-captured-XXXXXX").string();
    file_ = ::mkstemp(pattern.data());
    if (file_ < 0) return;
    ::unlink(pattern.c_str());
    Flush();
    saved_ = ::dup(fd_);
    ::dup2(file_, fd_);
  }
  ~CapturedStream() { Release(); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  // What was printed since the capture began; the stream is its own again.
  std::string Take() {
    Release();
    std::string text;
    if (file_ < 0) return text;
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; (n = ::pread(file_, buffer, sizeof buffer, at)) > 0; at += n)
      text.append(buffer, static_cast<size_t>(n));
    ::close(file_);
    file_ = -1;
    return text;
  }

 private:
  static void Flush() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }
  void Release() {
    if (saved_ < 0) return;
    Flush();
    ::dup2(saved_, fd_);
    ::close(saved_);
    saved_ = -1;
  }

  int fd_;
  int file_ = -1;
  int saved_ = -1;
};

namespace detail {
inline std::unique_ptr<CapturedStream>& Slot(int fd) {
  static std::unique_ptr<CapturedStream> streams[3];
  return streams[fd];
}
inline void Begin(int fd) {
  Slot(fd).reset();  // a capture begun again starts from the stream itself
  Slot(fd) = std::make_unique<CapturedStream>(fd);
}
inline std::string Taken(int fd) {
  std::unique_ptr<CapturedStream> stream = std::move(Slot(fd));
  return stream ? stream->Take() : std::string();
}
}  // namespace detail

inline void CaptureStdout() { detail::Begin(STDOUT_FILENO); }
inline void CaptureStderr() { detail::Begin(STDERR_FILENO); }
inline std::string GetCapturedStdout() { return detail::Taken(STDOUT_FILENO); }
inline std::string GetCapturedStderr() { return detail::Taken(STDERR_FILENO); }

}  // namespace test_world
