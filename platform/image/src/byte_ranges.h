// Byte ranges of a file that several parts of it may name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace image {

// The bytes of the ranges [from, to), each byte counted once however many
// ranges name it. Ranges in the file's order (as a real file's strips,
// tiles and slices are) are not sorted again.
inline uint64_t UnionBytes(std::vector<std::pair<uint64_t, uint64_t>> ranges) {
  if (!std::is_sorted(ranges.begin(), ranges.end())) std::sort(ranges.begin(), ranges.end());
  uint64_t bytes = 0, reach = 0;
  for (const auto& [from, to] : ranges) {
    const uint64_t start = std::max(from, reach);
    if (to > start) bytes += to - start;
    reach = std::max(reach, to);
  }
  return bytes;
}

}  // namespace image
