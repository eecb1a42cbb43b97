// For fuzz targets that hand their input over as a file, as the programs
// read one: one file for the whole run (in TMPDIR, else /tmp, named with
// the suffix of the first call), removed when the run ends, rewritten for
// every input.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzzing {

inline const std::string& InputPath(const std::string& suffix = "") {
  // Never destroyed: the removal at exit runs after the destructors of
  // statics made once it was registered, which a static path would be.
  static const std::string& path = *[&suffix] {
    const char* folder = std::getenv("TMPDIR");
    auto* name = new std::string(std::string(folder && *folder ? folder : "/tmp") + "/fuzz-input-XXXXXX" + suffix);
    const int fd = mkstemps(name->data(), static_cast<int>(suffix.size()));
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { unlink(InputPath().c_str()); });
    return name;
  }();
  return path;
}

// The input as the file's whole content; its path.
inline const std::string& PutInput(const uint8_t* data, size_t size, const std::string& suffix = "") {
  const std::string& path = InputPath(suffix);
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
  return path;
}

}  // namespace fuzzing
