// Runs a header probe over the start of a file: first over its first MiB,
// then over four times as much each time the probe has not reached the end
// of the header, up to the whole file or 256 MiB, whichever is less.
#pragma once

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
  std::vector<uint8_t> bytes;
  for (size_t want = kFirstRead;; want *= 4) {
    bytes.resize(want);
    in.clear();
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(want));
    bytes.resize(static_cast<size_t>(in.gcount()));
    Info info = probe(bytes.data(), bytes.size());
    if (info.complete || bytes.size() < want || want >= kLargestHeader) return info;
  }
}

}  // namespace image
