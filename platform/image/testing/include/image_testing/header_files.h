// PNG and JPEG files whose headers declare, repeat or skip much, written
// as the few pieces a sparse file holds: a chunk or segment that declares
// gigabytes, thousands of small chunks or segments, stray bytes before the
// frame. Each has an 8 × 8 grey image after its header, and the small
// profile SmallProfile() in its iCCP chunk or APP2 chunk where told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace image_testing {

struct SparseFile {
  struct Piece {
    uint64_t at;
    std::string bytes;
  };
  std::vector<Piece> pieces;
  uint64_t size = 0;  // the file's length; what no piece holds reads as zeros
};

// Writes the file (made sparse by ftruncate); false when it cannot.
bool WriteSparse(const std::string& path, const SparseFile& file);
// The pieces one after another, as bytes in memory (for a file small
// enough to hold whole).
std::string Flatten(const SparseFile& file);

// A profile of a few KB, its size in its first four bytes.
std::string SmallProfile();

// A PNG whose first chunk after the header is a tEXt chunk of `declared`
// bytes (zeros, its CRC left wrong), followed by an iCCP chunk of
// SmallProfile(), the image data and the end.
SparseFile PngWithLongChunk(uint32_t declared);
// A PNG with `count` empty tEXt chunks before its iCCP chunk and image data.
SparseFile PngWithChunks(size_t count);
// A PNG whose iCCP chunk declares `declared` bytes: a name, then zeros.
SparseFile PngWithProfileChunk(uint32_t declared);
// A PNG whose iCCP chunk holds `profile` deflated.
SparseFile PngWithProfile(const std::string& profile);

// A JPEG with APP2 chunks of SmallProfile() and then `bytes` of comment
// segments (of 64 KB each, the last shorter) before its frame.
SparseFile JpegWithComments(uint64_t bytes);
// A JPEG with `count` empty APP15 segments before its profile and frame.
SparseFile JpegWithSegments(size_t count);
// A JPEG with `bytes` stray zero bytes between its profile and its frame.
SparseFile JpegWithStrayBytes(uint64_t bytes);
// A JPEG whose profile lies in `chunks` APP2 chunks of `chunkBytes` each.
SparseFile JpegWithProfileChunks(int chunks, size_t chunkBytes);

}  // namespace image_testing
