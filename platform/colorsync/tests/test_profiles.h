// Hand-built display profiles and tag bytes for the tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "colorsync/icc.h"

namespace colorsync::testing {

inline void Append32(std::vector<uint8_t>* v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v->push_back(static_cast<uint8_t>(x >> s));
}
inline void Append16(std::vector<uint8_t>* v, uint32_t x) {
  v->push_back(static_cast<uint8_t>(x >> 8));
  v->push_back(static_cast<uint8_t>(x));
}
inline int32_t ToFixed(double d) { return static_cast<int32_t>(std::lround(d * 65536.0)); }

inline std::vector<uint8_t> XYZTag(double x, double y, double z) {
  std::vector<uint8_t> t;
  Append32(&t, MakeSignature("XYZ "));
  Append32(&t, 0);
  for (double c : {x, y, z}) Append32(&t, static_cast<uint32_t>(ToFixed(c)));
  return t;
}

inline std::vector<uint8_t> GammaCurveTag(double gamma) {
  std::vector<uint8_t> t;
  Append32(&t, MakeSignature("curv"));
  Append32(&t, 0);
  Append32(&t, 1);
  Append16(&t, static_cast<uint32_t>(gamma * 256.0));
  return t;
}

inline std::vector<uint8_t> TextTag(const std::string& text) {
  std::vector<uint8_t> t;
  Append32(&t, MakeSignature("text"));
  Append32(&t, 0);
  t.insert(t.end(), text.begin(), text.end());
  t.push_back(0);
  return t;
}

// A version-2 'desc' tag: count, ASCII text and its zero, 78 zero bytes.
inline std::vector<uint8_t> DescTag(const std::string& text) {
  std::vector<uint8_t> t;
  Append32(&t, MakeSignature("desc"));
  Append32(&t, 0);
  Append32(&t, static_cast<uint32_t>(text.size() + 1));
  t.insert(t.end(), text.begin(), text.end());
  t.push_back(0);
  t.insert(t.end(), 78, 0);
  return t;
}

// A table-form 'vcgt' of `count` entries per channel and `size` bytes per
// entry; entry i of channel c is value(c, i) on the entry's scale.
template <typename F>
std::vector<uint8_t> TableVcgt(uint32_t channels, uint32_t count, uint32_t size, F value) {
  std::vector<uint8_t> t;
  Append32(&t, kVideoCardGammaTag);
  Append32(&t, 0);
  Append32(&t, 0);
  Append16(&t, channels);
  Append16(&t, count);
  Append16(&t, size);
  for (uint32_t c = 0; c < channels; ++c)
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t v = value(c, i);
      if (size == 1) t.push_back(static_cast<uint8_t>(v));
      else Append16(&t, v);
    }
  return t;
}

// A formula-form 'vcgt': gamma, min, max for red, green and blue.
inline std::vector<uint8_t> FormulaVcgt(const double (&gmm)[3][3]) {
  std::vector<uint8_t> t;
  Append32(&t, kVideoCardGammaTag);
  Append32(&t, 0);
  Append32(&t, 1);
  for (const auto& c : gmm)
    for (double v : c) Append32(&t, static_cast<uint32_t>(ToFixed(v)));
  return t;
}

inline Header DisplayHeader() {
  Header h;
  h.preferredCMM = MakeSignature("appl");
  h.profileVersion = 0x02400000;
  h.profileClass = kDisplayClass;
  h.dataColorSpace = MakeSignature("RGB ");
  h.connectionSpace = MakeSignature("XYZ ");
  const uint16_t when[6] = {2026, 12, 21, 9, 30, 15};
  for (int i = 0; i < 6; ++i) h.dateTime[i] = when[i];
  h.fileSignature = kFileSignature;
  h.primaryPlatform = MakeSignature("APPL");
  h.deviceManufacturer = MakeSignature("NONE");
  h.illuminant[0] = 0xF6D6;
  h.illuminant[1] = 0x10000;
  h.illuminant[2] = 0xD32D;
  h.creator = MakeSignature("Nwtq");
  return h;
}

// A complete matrix display profile with the private tags our suite writes.
// `vcgt` replaces the default 8-bit identity table; an empty one leaves the
// tag out.
inline Profile DisplayProfile(std::vector<uint8_t> vcgt = TableVcgt(3, 256, 1, [](uint32_t, uint32_t i) { return i; }),
                              const std::string& description = "Office") {
  Profile p;
  p.SetHeader(DisplayHeader());
  p.SetTag(MakeSignature("desc"), DescTag(description));
  p.SetTag(MakeSignature("cprt"), TextTag("Copyright test (Tavrel 1.0)"));
  p.SetTag(MakeSignature("wtpt"), XYZTag(0.9505, 1.0, 1.089));
  p.SetTag(MakeSignature("rXYZ"), XYZTag(0.4361, 0.2225, 0.0139));
  p.SetTag(MakeSignature("gXYZ"), XYZTag(0.3851, 0.7169, 0.0971));
  p.SetTag(MakeSignature("bXYZ"), XYZTag(0.1431, 0.0606, 0.7141));
  for (const char* trc : {"rTRC", "gTRC", "bTRC"}) {
    const char code[5] = {trc[0], trc[1], trc[2], trc[3], 0};
    p.SetTag(MakeSignature(code), GammaCurveTag(2.2));
  }
  if (!vcgt.empty()) {
    p.SetTag(MakeSignature("vcgt"), vcgt);
    p.SetTag(MakeSignature("MV00"), vcgt);
  }
  std::vector<uint8_t> qrpt;
  Append32(&qrpt, MakeSignature("QRPt"));
  Append32(&qrpt, 0);
  Append32(&qrpt, 5);
  for (uint32_t i = 0; i < 61; ++i) qrpt.push_back(static_cast<uint8_t>(i * 7 + 3));  // odd length
  p.SetTag(MakeSignature("QRPt"), qrpt);
  p.SetTag(MakeSignature("MV02"), TextTag("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Uncorrected/>"));
  return p;
}

}  // namespace colorsync::testing
