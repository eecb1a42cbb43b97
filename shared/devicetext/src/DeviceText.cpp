#include "devicetext/DeviceText.h"

#include <cstdint>

namespace DeviceText {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the character at `pos` of valid UTF-8; kInvalid (and a length of
// 1) when the bytes there are not a well-formed sequence.
char32_t Decode(std::string_view s, size_t pos, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  length = 1;
  if (b0 < 0x80) return b0;
  size_t n;
  char32_t c, min;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return kInvalid;
  }
  if (pos + n > s.size()) return kInvalid;
  for (size_t i = 1; i < n; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
  length = n;
  return c;
}

void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsValidUTF8(std::string_view s) {
  for (size_t pos = 0, length = 0; pos < s.size(); pos += length)
    if (Decode(s, pos, length) == kInvalid) return false;
  return true;
}

// The characters of `text` (made valid first) for which keep() is true.
template <class Keep>
std::string Filter(std::string_view text, Keep keep) {
  const std::string valid = FromUTF8(text);
  std::string out;
  out.reserve(valid.size());
  for (size_t pos = 0, length = 0; pos < valid.size(); pos += length) {
    const char32_t c = Decode(valid, pos, length);
    if (keep(c)) out.append(valid, pos, length);
  }
  return out;
}

}  // namespace

std::string FromUTF8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t pos = 0, length = 0; pos < bytes.size(); pos += length) {
    const char32_t c = Decode(bytes, pos, length);
    if (c == kInvalid) {
      Append(out, 0xFFFD);
    } else {
      out.append(bytes, pos, length);
    }
  }
  return out;
}

std::string FromUTF8OrLatin1(std::string_view bytes) {
  if (IsValidUTF8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) Append(out, static_cast<unsigned char>(b));
  return out;
}

std::string XmlCharacters(std::string_view text) {
  return Filter(text, [](char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
  });
}

std::string WithoutControls(std::string_view text) {
  return Filter(text, [](char32_t c) { return c >= 0x20 && !(c >= 0x7F && c <= 0x9F); });
}

}  // namespace DeviceText
