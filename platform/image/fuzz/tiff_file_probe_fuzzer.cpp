// The TIFF probe as the program runs it, over a file read by position a
// window at a time: the input is the file (a memory file, opened by its
// path as the program opens a picture). Never a crash, no profile past the
// cap, and the answer the probe gives over the same bytes in memory.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image/png_probe.h"
#include "image/tiff_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("tiff_file_probe", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0) abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();
  const image::TiffInfo file = image::ProbeTiffFile(path);
  const image::TiffInfo bytes = image::ProbeTiff(data, size);
  if (file.profile.size() > image::kMaxProfileBytes || file.profile.size() > size) abort();
  if (file.ok != bytes.ok || file.complete != bytes.complete || file.dataFits != bytes.dataFits ||
      file.width != bytes.width || file.height != bytes.height || file.bitsPerSample != bytes.bitsPerSample ||
      file.depthsAgree != bytes.depthsAgree || file.sampleFormat != bytes.sampleFormat ||
      file.samplesPerPixel != bytes.samplesPerPixel || file.photometric != bytes.photometric ||
      file.compression != bytes.compression || file.codingKnown != bytes.codingKnown || file.profile != bytes.profile) {
    abort();
  }
  return 0;
}
