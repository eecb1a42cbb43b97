// The header probes over arbitrary bytes: never a read past the input,
// never a crash, and no answer without a sound header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/jpeg_probe.h"
#include "image/png_probe.h"
#include "image/tiff_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const image::JpegInfo jpeg = image::ProbeJpeg(data, size);
  if (!jpeg.ok && (!jpeg.profile.empty() || jpeg.width != 0)) abort();
  if (jpeg.profile.size() > size) abort();
  const image::PngInfo png = image::ProbePng(data, size);
  if (!png.ok && !png.profile.empty()) abort();
  if (png.profile.size() > image::kMaxProfileBytes) abort();
  const image::TiffInfo tiff = image::ProbeTiff(data, size);
  if (tiff.profile.size() > size) abort();
  return 0;
}
