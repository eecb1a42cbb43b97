/*
 * Turns the bytes of a video card gamma tag into tables or formulas for three channels, and
 * samples either form at a requested number of points. DecodeVideoCardGamma picks the decoder by
 * the word at byte 8. Both decoders fill a local value and move it out at the end, so a failed
 * decode leaves *out as it was. Sample relies on what they have checked, above all that a table is
 * not empty.
 */
#include "colorsync/vcgt.h"

#include <cmath>

#include "bytes.h"

namespace colorsync {

using detail::Get16;
using detail::Get32;

namespace {

constexpr size_t kTableHeader = 18;
constexpr size_t kFormulaSize = 12 + 9 * 4;

// Signed 16.16 fixed point: 0x00018000 gives 1.5, and the cast makes 0xFFFF0000 -1.0.
double Fixed16(const uint8_t* p) { return static_cast<int32_t>(Get32(p)) / 65536.0; }

Status DecodeTable(const std::vector<uint8_t>& tag, VideoCardGamma* out) {
  if (tag.size() < kTableHeader) return Status::kBadTag;
  const uint32_t channels = Get16(tag.data() + 12);
  const uint32_t count = Get16(tag.data() + 14);
  const uint32_t entrySize = Get16(tag.data() + 16);
  if ((channels != 1 && channels != 3) || (entrySize != 1 && entrySize != 2) || count < 2)
    return Status::kBadTag;
  // Three channels of 256 one-byte entries need 18 + 768 = 786 bytes; longer tags are accepted.
  const size_t needed = kTableHeader + size_t{channels} * count * entrySize;
  if (tag.size() < needed) return Status::kBadTag;

  const float scale = entrySize == 1 ? 255.0f : 65535.0f;
  auto channel = [&](uint32_t c, std::vector<float>* values) {
    values->resize(count);
    // Channels lie one after another: in that example green starts at byte 274 and blue at 530.
    const uint8_t* base = tag.data() + kTableHeader + size_t{c} * count * entrySize;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t raw = entrySize == 1 ? base[i] : Get16(base + 2 * i);
      (*values)[i] = static_cast<float>(raw) / scale;
    }
  };
  VideoCardGamma v;
  v.form = VideoCardGamma::Form::kTable;
  channel(0, &v.red);
  // A single channel serves all three colours.
  channel(channels == 3 ? 1 : 0, &v.green);
  channel(channels == 3 ? 2 : 0, &v.blue);
  *out = std::move(v);
  return Status::kOk;
}

Status DecodeFormula(const std::vector<uint8_t>& tag, VideoCardGamma* out) {
  if (tag.size() < kFormulaSize) return Status::kBadTag;
  VideoCardGamma v;
  v.form = VideoCardGamma::Form::kFormula;
  for (int c = 0; c < 3; ++c) {
    // Each channel takes 12 bytes, so green starts at 24, blue at 36, and the last ends at
    // kFormulaSize, 48.
    const uint8_t* p = tag.data() + 12 + 12 * c;
    VideoCardGamma::Formula f{Fixed16(p), Fixed16(p + 4), Fixed16(p + 8)};
    // A min above max is accepted and gives a falling curve. A positive gamma makes the curve
    // start at min.
    if (!(f.gamma > 0.0) || f.min < 0.0 || f.min > 1.0 || f.max < 0.0 || f.max > 1.0)
      return Status::kBadTag;
    v.formula[c] = f;
  }
  *out = std::move(v);
  return Status::kOk;
}

}  // namespace

Status DecodeVideoCardGamma(const std::vector<uint8_t>& tag, VideoCardGamma* out) {
  if (tag.size() < 12 || Get32(tag.data()) != kVideoCardGammaTag) return Status::kBadTag;
  switch (Get32(tag.data() + 8)) {
    case 0: return DecodeTable(tag, out);
    case 1: return DecodeFormula(tag, out);
    default: return Status::kBadTag;
  }
}

void VideoCardGamma::Sample(uint32_t n, std::vector<float>* r, std::vector<float>* g,
                            std::vector<float>* b) const {
  std::vector<float>* outs[3] = {r, g, b};
  const std::vector<float>* tables[3] = {&red, &green, &blue};
  for (int c = 0; c < 3; ++c) {
    std::vector<float>& o = *outs[c];
    o.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      // A single sample is taken at x = 0, which avoids dividing by zero.
      const double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
      if (form == Form::kFormula) {
        const Formula& f = formula[c];
        o[i] = static_cast<float>(f.min + (f.max - f.min) * std::pow(x, f.gamma));
      } else {
        // Linear interpolation between the table's entries.
        const std::vector<float>& t = *tables[c];
        // With 256 entries and n = 1024, sample 512 falls at 127.62, between entries 127 and 128.
        const double pos = x * static_cast<double>(t.size() - 1);
        const size_t k = static_cast<size_t>(pos);
        // At x = 1 there is no right-hand neighbour to interpolate with.
        if (k + 1 >= t.size()) {
          o[i] = t.back();
        } else {
          const double frac = pos - static_cast<double>(k);
          o[i] = static_cast<float>(t[k] + (t[k + 1] - t[k]) * frac);
        }
      }
    }
  }
}

}  // namespace colorsync
