// The JPEG and PNG header walks over a file, as the program reads one: the
// input becomes a file, which each walk reads by position; each answers as
// the same walk over the bytes in memory does, never copies out more than
// its cap, and refuses a header past its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input_file.h"
#include "image/jpeg_probe.h"
#include "image/png_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzzing::PutInput(data, size);
  const image::JpegInfo jpeg = image::ProbeJpegFile(path);
  const image::JpegInfo jpegInMemory = image::ProbeJpeg(data, size);
  if (jpeg.ok != jpegInMemory.ok || jpeg.headerTooLong != jpegInMemory.headerTooLong ||
      jpeg.width != jpegInMemory.width || jpeg.height != jpegInMemory.height ||
      jpeg.colorSpace != jpegInMemory.colorSpace || jpeg.profile != jpegInMemory.profile)
    abort();
  if ((jpeg.headerTooLong && jpeg.ok) || jpeg.profile.size() > size) abort();

  const image::PngInfo png = image::ProbePngFile(path);
  const image::PngInfo pngInMemory = image::ProbePng(data, size);
  if (png.ok != pngInMemory.ok || png.headerTooLong != pngInMemory.headerTooLong || png.width != pngInMemory.width ||
      png.height != pngInMemory.height || png.profileRefused != pngInMemory.profileRefused ||
      png.profile != pngInMemory.profile)
    abort();
  if ((png.headerTooLong && png.ok) || png.profile.size() > image::kMaxProfileBytes) abort();
  return 0;
}
