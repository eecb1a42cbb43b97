/*
 * Builds PNG and JPEG files around long, numerous or profile-bearing parts, as pieces with gaps
 * between them instead of whole buffers. The builders string chunks or segments together and pass
 * the pieces to Joined, which works out the file's size. WriteSparse then lays them out on disk
 * and Flatten in memory, and the gaps read as zeros either way.
 */
#include "image_testing/header_files.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>

#include "image_testing/jpeg_writer.h"
#include "image_testing/png_chunks.h"

namespace image_testing {
namespace {

std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Be16(uint32_t v) { return {char(v >> 8), char(v)}; }

// The CRC covers the type and the body but not the length. `type` has to be four characters, as
// four are always read.
std::string PngChunk(const std::string& type, const std::string& body) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return Be32(static_cast<uint32_t>(body.size())) + type + body + Be32(static_cast<uint32_t>(crc));
}

// The signature and the header of an 8 × 8 grey picture.
std::string PngStart() {
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", Be32(8) + Be32(8) + std::string("\x08\0\0\0\0", 5));
}

// The image data and the end.
std::string PngImage() {
  std::string rows(8 * 9, '\0');
  uLongf size = compressBound(rows.size());
  std::string data(size, '\0');
  compress(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  data.resize(size);
  return PngChunk("IDAT", data) + PngChunk("IEND", "");
}

// The profile's chunk, the image data and the end.
std::string PngEnd() { return PngChunk("iCCP", IccpBody(SmallProfile())) + PngImage(); }

std::string JpegSegment(uint8_t marker, const std::string& body) {
  // The length counts its own two bytes but not the marker: a 9-byte body declares 11, and 65533
  // bytes is the longest body that fits.
  return std::string{'\xff', static_cast<char>(marker)} + Be16(static_cast<uint32_t>(body.size() + 2)) + body;
}

std::string JpegProfile() {
  std::string out;
  for (const std::string& chunk : IccChunks(SmallProfile(), 2)) out += JpegSegment(0xE2, chunk);
  return out;
}

// An 8 × 8 grey frame, its scan's header, a few bytes of data and the end.
std::string JpegFrameAndScan() {
  return JpegSegment(0xC0, std::string("\x08\0\x08\0\x08\x01\x01\x11\0", 9)) +
         JpegSegment(0xDA, std::string("\x01\x01\0\0\x3f\0", 6)) + std::string(16, '\0') + "\xff\xd9";
}

SparseFile Joined(std::vector<SparseFile::Piece> pieces) {
  SparseFile f;
  for (SparseFile::Piece& p : pieces) {
    // The size is the furthest end of a piece, and it is taken before the move below empties the
    // piece's bytes.
    f.size = std::max(f.size, p.at + p.bytes.size());
    f.pieces.push_back(std::move(p));
  }
  return f;
}

}  // namespace

bool WriteSparse(const std::string& path, const SparseFile& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Setting the length first makes the gaps between the pieces read as zeros without any bytes
  // being written for them.
  bool ok = ::ftruncate(fd, static_cast<off_t>(file.size)) == 0;
  for (const SparseFile::Piece& p : file.pieces) {
    ok = ok && ::pwrite(fd, p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.at)) ==
                   static_cast<ssize_t>(p.bytes.size());
  }
  return ::close(fd) == 0 && ok;
}

std::string Flatten(const SparseFile& file) {
  std::string out(file.size, '\0');
  for (const SparseFile::Piece& p : file.pieces) out.replace(p.at, p.bytes.size(), p.bytes);
  return out;
}

std::string SmallProfile() {
  std::string p(3000, '\0');
  for (size_t i = 4; i < p.size(); ++i) p[i] = static_cast<char>(i * 7 + 1);
  // 3000 is 0x0BB8, so the first four bytes become 00 00 0B B8; the loop starts at 4 to leave this
  // field alone.
  p[2] = static_cast<char>(p.size() >> 8);  // its size, as a profile's header gives it
  p[3] = static_cast<char>(p.size() & 0xFF);
  return p;
}

SparseFile PngWithLongChunk(uint32_t declared) {
  const std::string start = PngStart() + Be32(declared) + "tEXt";
  // The declared body and its 4-byte CRC stay a gap. The start is 33 + 8 = 41 bytes long, so 1000
  // declared bytes put the next chunk at 1045.
  return Joined({{0, start}, {start.size() + declared + 4, PngEnd()}});
}

SparseFile PngWithChunks(size_t count) {
  std::string chunks;
  const std::string empty = PngChunk("tEXt", "");
  for (size_t i = 0; i < count; ++i) chunks += empty;
  return Joined({{0, PngStart() + chunks + PngEnd()}});
}

SparseFile PngWithProfileChunk(uint32_t declared) {
  const std::string start = PngStart() + Be32(declared) + "iCCP" + std::string("icc\0\0", 5);
  // The last 5 bytes of the start already belong to the declared body, so they are taken off: 1000
  // declared bytes give 46 - 5 + 1000 + 4 = 1045.
  return Joined({{0, start}, {start.size() - 5 + declared + 4, PngEnd()}});
}

SparseFile PngWithProfile(const std::string& profile) {
  return Joined({{0, PngStart() + PngChunk("iCCP", IccpBody(profile)) + PngImage()}});
}

SparseFile JpegWithComments(uint64_t bytes) {
  std::vector<SparseFile::Piece> pieces{{0, "\xff\xd8" + JpegProfile()}};
  uint64_t at = pieces[0].bytes.size();
  for (uint64_t left = bytes; left >= 4;) {
    // A segment takes at most 65537 bytes: the marker's 2 and a length of up to 65535. For 100000
    // bytes the segments are 65537 and 34463 long; a rest under 4 cannot hold a marker and length
    // and is dropped.
    const uint64_t segment = std::min<uint64_t>(left, 65537);
    pieces.push_back({at, std::string("\xff\xfe", 2) + Be16(static_cast<uint32_t>(segment - 2))});
    at += segment;
    left -= segment;
  }
  pieces.push_back({at, JpegFrameAndScan()});
  return Joined(std::move(pieces));
}

SparseFile JpegWithSegments(size_t count) {
  std::string segments;
  for (size_t i = 0; i < count; ++i) segments += std::string("\xff\xef\0\x02", 4);
  return Joined({{0, "\xff\xd8" + segments + JpegProfile() + JpegFrameAndScan()}});
}

SparseFile JpegWithStrayBytes(uint64_t bytes) {
  const std::string start = "\xff\xd8" + JpegProfile();
  return Joined({{0, start}, {start.size() + bytes, JpegFrameAndScan()}});
}

SparseFile JpegWithProfileChunks(int chunks, size_t chunkBytes) {
  // The chunk's number and count take one byte each, so `chunks` has to be 1 to 255. With 14 bytes
  // before the data and 2 of length, `chunkBytes` can be 65519 at most.
  std::string profile(static_cast<size_t>(chunks) * chunkBytes, '\0');
  for (size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<char>(i * 31 + 5);
  std::string segments;
  for (const std::string& chunk : IccChunks(profile, chunks)) segments += JpegSegment(0xE2, chunk);
  return Joined({{0, "\xff\xd8" + segments + JpegFrameAndScan()}});
}

}  // namespace image_testing
