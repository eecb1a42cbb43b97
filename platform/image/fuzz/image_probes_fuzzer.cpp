// The header probes over arbitrary bytes: never a read past the input,
// never a crash, and a profile only when the size was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/jpeg_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const image::JpegInfo info = image::ProbeJpeg(data, size);
  if (!info.ok && (!info.profile.empty() || info.width != 0)) abort();
  if (info.profile.size() > size) abort();
  return 0;
}
