// A bounded read of a TIFF file's first image directory, classic or
// BigTIFF (8-byte offsets and counts, as libtiff reads them): byte order, the
// size, bits per sample, samples per pixel, photometric interpretation, the
// coding and the ICC profile (tag 34675). Offsets and counts are checked
// against the bytes given (or the file's size) before anything is read
// through them. A file is read where its header and directory point, a
// window of 64 KiB at a time: a directory written after gigabytes of
// strips is found with a few reads, in the same little memory.
//
// The directory is read as libtiff reads it, so that the probe and the
// decoder see one file alike: of a tag given twice the first entry counts
// and the others are passed over; a directory of more than 4,096 entries is
// none; of a strip or tile table only the values of the strips or tiles
// the image has are read. Its work is bounded by what it reads, not by
// what the file declares: each tag's values once, the samples' depths,
// the strips' or tiles' tables up to the most the decoder holds, a profile
// up to the PNG probe's cap, and of a JPEG-coded strip a few markers and
// KiB within its own bytes (a stream whose frame marker lies further is
// taken as sound, its data left to the decoder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace image {

struct TiffInfo {
  bool ok = false;        // a TIFF header and a first directory with a size were read
  bool complete = true;   // false when an offset points past the bytes given
  // False when the directory lists no strips or tiles, one of them lies past
  // the end of the file, or their bytes cannot hold width × height pixels,
  // uncompressed or at the most that PackBits, LZW, Deflate or Huffman-coded
  // JPEG expands them to (each byte of the file counted once, however many
  // strips or tiles name it), or when a palette image's colour map has not
  // the 3 × 2^bits entries its depth declares: a header that declares more
  // than the file carries. False too for a layout of strips or tiles that
  // libtiff refuses (no rows a strip, a tile of no size, more than 2^32 of
  // them, tables shorter than more than a million of them) or whose tables
  // the decoder cannot hold within its base memory beside the profile (16
  // bytes for each strip or tile: ten to twenty-three million of them).
  bool dataFits = true;
  int64_t width = 0, height = 0;
  int bitsPerSample = 1;  // the first sample's depth (TIFF's default 1)
  // False when libtiff refuses the samples' depths: the first
  // samplesPerPixel of them differ (later ones are passed over), fewer are
  // given than the samples and more than one, or they are no integers of
  // 16 bits.
  bool depthsAgree = true;
  int sampleFormat = 1;   // the first sample's format (1 unsigned, 2 signed integers, 3 floating point)
  int samplesPerPixel = 1;
  int photometric = -1;   // -1 when the tag is missing
  uint32_t compression = 1;  // the coding of the strips or tiles (1: none)
  // Whether the TIFF library decodes that coding here: schemes it has no
  // codec for, and numbers of no scheme, are not.
  bool codingKnown = true;
  // Empty when the file has none, its tag is unsound, or it is longer than
  // kMaxProfileBytes (image/png_probe.h): such a profile is not read.
  std::string profile;
  // The bytes the profile's tag declares, read or not (0 for none): what
  // libtiff would read it into.
  uint64_t profileTagBytes = 0;
};

// `fileSize` is the length of the whole file the bytes begin; without it
// the bytes given are the whole file.
TiffInfo ProbeTiff(const uint8_t* data, size_t size);
TiffInfo ProbeTiff(const uint8_t* data, size_t size, uint64_t fileSize);
TiffInfo ProbeTiffFile(const std::string& path);
// The same over an open file (read by position, its offset left as it
// was), the profile read only when `readProfile`.
TiffInfo ProbeTiffDescriptor(int descriptor, bool readProfile = true);

// Whether the compression scheme sets a most that a stored byte decodes
// to, which the probe's dataFits checks: none, PackBits, LZW, Deflate and
// JPEG (whose arithmetic-coded form the decoder checks by decoding).
bool TiffSchemeBoundsItsData(uint32_t compression);

// The bit depths the TIFF import takes: 8 or less, or 16.
bool IsSupportedTiffBitDepth(int bitsPerSample);
// Whether the TIFF import takes the directory's samples: of a depth it
// takes, the same for every sample, and not floating point.
bool IsSupportedTiffDepth(const TiffInfo& info);

}  // namespace image
