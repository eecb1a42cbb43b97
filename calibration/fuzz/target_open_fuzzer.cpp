// A target or curve file from outside, opened as the file commands open it:
// the bytes become a file on disk, the target object takes its path, and a
// calibration object opens it as a target file and then as a curve file
// (opening, reading header, white point, private block and tone curves,
// taking them over, closing).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Solvers.h"
#include "VaridexTarget.h"

namespace {

// One file for the whole run, rewritten for every input.
const std::string& InputPath() {
  // Never destroyed: the removal at exit runs after the destructors of the
  // statics made before it was registered, this one among them.
  static const std::string& path = *[] {
    auto* name = new std::string((std::filesystem::temp_directory_path() / "target-open-fuzz-XXXXXX.tgt").string());
    const int fd = mkstemps(name->data(), 4);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { unlink(InputPath().c_str()); });
    return name;
  }();
  return path;
}

void PutInput(const uint8_t* data, size_t size) {
  const int fd = open(InputPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutInput(data, size);
  VaridexTarget target;
  target.SetPath(InputPath().c_str());
  CCalGB gamma;
  gamma.AllocateTarget(11);
  (void)gamma.OpenTargetFile(&target);
  (void)gamma.OpenCurveFile(&target);
  return 0;
}
