// The video-card gamma tag 'vcgt': the curves a display's lookup table gets
// when the profile is assigned to it.
//
// Layout (big-endian): 'vcgt', 4 reserved bytes, u32 gamma type at 8.
//   type 0, table:   u16 channels (1 or 3), u16 entries per channel,
//                    u16 entry size (1 or 2), then the tables, red first
//                    (one table serves all channels when channels is 1).
//   type 1, formula: for red, green, blue: gamma, minimum, maximum as
//                    s15Fixed16; value = min + (max - min) * x^gamma.
#pragma once

#include <cstdint>
#include <vector>

#include "colorsync/icc.h"

namespace colorsync {

struct VideoCardGamma {
  enum class Form { kTable, kFormula };
  Form form = Form::kTable;
  // Table form: entries per channel, values scaled to 0...1.
  std::vector<float> red, green, blue;
  // Formula form: gamma, minimum and maximum per channel (red, green, blue).
  struct Formula {
    double gamma = 1.0, min = 0.0, max = 1.0;
  };
  Formula formula[3];

  // Samples the curves (either form) at n evenly spaced inputs 0...1.
  void Sample(uint32_t n, std::vector<float>* r, std::vector<float>* g, std::vector<float>* b) const;
};

// Decodes a 'vcgt' tag. kBadTag when the tag is short for what its header
// promises, has an unknown gamma type, a channel count other than 1 or 3, an
// entry size other than 1 or 2, fewer than 2 entries, or a formula with a
// gamma that is not positive or a minimum or maximum outside 0...1.
Status DecodeVideoCardGamma(const std::vector<uint8_t>& tag, VideoCardGamma* out);

}  // namespace colorsync
