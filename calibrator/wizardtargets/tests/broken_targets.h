// Damaged and hostile target files made from a good one: what a target or
// curve list must refuse without changing the target. Both the classic
// pop-ups' and the settings panel's tests read every one of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace target_files_test {

struct BrokenFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

inline uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The index of the tag-table entry of a signature; -1 when it has none.
inline int TagEntry(const std::vector<uint8_t>& b, const char* sig) {
  const uint32_t count = Be32(b, 128);
  for (uint32_t i = 0; i < count && 132 + 12 * i + 4 <= b.size(); ++i)
    if (std::equal(sig, sig + 4, b.begin() + 132 + 12 * i)) return static_cast<int>(i);
  return -1;
}

// `good` is a target file the calibration library wrote (more than 200
// bytes, with "rTRC" and "wtpt" tags: the caller asserts TagEntry >= 0).
inline std::vector<BrokenFile> BrokenTargetFiles(const std::vector<uint8_t>& good) {
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  auto changed = [&](size_t at, uint32_t value) {
    auto b = good;
    put32(b, at, value);
    return b;
  };
  const size_t trc = 132 + 12 * static_cast<size_t>(TagEntry(good, "rTRC"));
  const size_t wtpt = 132 + 12 * static_cast<size_t>(TagEntry(good, "wtpt"));
  return {
      {"Empty.icc", {}},
      {"Text.icc", {'n', 'o', 't', ' ', 'I', 'C', 'C'}},
      {"Truncated.tgt", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"HeaderOnly.tgt", std::vector<uint8_t>(good.begin(), good.begin() + 128)},
      {"ManyTags.tgt", changed(128, 0xFFFFFFFFu)},
      {"FarTag.tgt", changed(trc + 4, 0x7FFFFFF0u)},
      {"HugeTag.tgt", changed(trc + 8, 0xFFFFFFF0u)},
      {"ShortWhite.tgt", changed(wtpt + 8, 8)},
      {"LongCurve.tgt", changed(Be32(good, trc + 4) + 8, 0x7FFFFFFFu)},
      {"Size.tgt", changed(0, 0xFFFFFF00u)},
  };
}

}  // namespace target_files_test
