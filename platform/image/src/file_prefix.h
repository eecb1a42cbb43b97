// Runs a header probe over the start of a file: first over its first MiB,
// then over four times as much each time the probe has not reached the end
// of the header, up to the whole file or 256 MiB, whichever is less.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace image {

template <typename Info, typename Probe>
Info ProbeFilePrefix(const std::string& path, Probe probe) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Info{};
  constexpr size_t kFirstRead = size_t{1} << 20, kLargestHeader = size_t{256} << 20;
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  in.seekg(0);
  if (end < 0 || !in) return Info{};
  const size_t fileSize = static_cast<size_t>(end);
  std::vector<uint8_t> bytes;
  // Each read adds the bytes after those already read, never past the
  // file's end: a header at the end of a large file (a TIFF directory
  // written after its strips) is read once, into no more memory than the
  // file holds.
  for (size_t want = kFirstRead;; want *= 4) {
    const size_t had = bytes.size(), upTo = std::min(want, fileSize);
    bytes.resize(upTo);
    in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(upTo - had));
    bytes.resize(had + static_cast<size_t>(in.gcount()));
    Info info = probe(bytes.data(), bytes.size());
    if (info.complete || bytes.size() < want || want >= kLargestHeader) return info;
  }
}

}  // namespace image
