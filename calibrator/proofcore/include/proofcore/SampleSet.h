// The proofer's sample set by name: how many samples there are, their file
// names by index and where a sample's dark twin lies. Both before-and-after
// panes read it (through ProofPane.h), and the build's sample writer links
// it alone, so that drawing the samples waits for nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace proofcore {

// 25 samples: the whole matrix (0), its four quadrants (1 to 4), the four
// parts of each quadrant (4 × quadrant + part: 5 to 20), three swatches and
// a grey ramp (21 to 24).
constexpr int64_t kSampleCount = 25;

// The file names of the samples by index.
const std::array<const char*, kSampleCount>& SampleFileNames();

// The dark twin of a sample: the path with the file name's final ".jpg"
// (any letter case) replaced by "_dark.jpg"; folders keep their names. A
// file name that does not end in ".jpg" gives "".
std::string DarkTwinPath(const std::string& path);

}  // namespace proofcore
