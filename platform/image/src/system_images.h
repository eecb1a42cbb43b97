// The system decoders one kind at a time, over an open file read from its
// start: HEIC (heif_image.cpp, libheif) and camera raw (raw_image.cpp,
// LibRaw), each in a file of its own so that a decoder program of one kind
// links its own library alone.
#pragma once

#include <cstdint>

#include "image/system_decoders.h"

namespace image {

// The size (`out` nullptr: the size alone, as SystemImageSize gives it) or
// the whole picture into `out`; `sized` is told the size once read.
using SystemImageFunction = bool (*)(int descriptor, DecodedImage* out, int64_t& width, int64_t& height,
                                     const SizeSeen& sized);
bool HeifImage(int descriptor, DecodedImage* out, int64_t& width, int64_t& height, const SizeSeen& sized);
bool RawImage(int descriptor, DecodedImage* out, int64_t& width, int64_t& height, const SizeSeen& sized);

// SystemImageSize and DecodeSystemImage over an open file through the
// kind's own function.
inline bool SystemImageSizeBy(SystemImageFunction kind, int descriptor, int64_t& width, int64_t& height) {
  width = height = 0;
  const bool ok = kind(descriptor, nullptr, width, height, nullptr);
  if (!ok) width = height = 0;
  return ok;
}

inline bool DecodeSystemImageBy(SystemImageFunction kind, int descriptor, DecodedImage& out, const SizeSeen& sized) {
  out = DecodedImage{};
  int64_t w = 0, h = 0;
  const bool ok = kind(descriptor, &out, w, h, sized);
  if (!ok) out = DecodedImage{};
  return ok;
}

}  // namespace image
