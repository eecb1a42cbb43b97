// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;
inline constexpr char32_t kReplacement = 0xFFFD;

// True for the code points UTF-8 can carry.
constexpr bool IsScalar(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// The code point of the sequence at s[pos] and its length in bytes. Bytes
// that do not start a complete, well-formed sequence give kInvalid with a
// length of 1, so a caller skips or replaces one byte and goes on.
inline char32_t Decode(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  length = 1;
  if (b0 < 0x80) return b0;
  std::size_t n;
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
  for (std::size_t i = 1; i < n; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || !IsScalar(c)) return kInvalid;
  length = n;
  return c;
}

// Appends the UTF-8 form of `c`; a value UTF-8 cannot carry becomes U+FFFD.
inline void Append(std::string& out, char32_t c) {
  if (!IsScalar(c)) c = kReplacement;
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

inline bool IsValid(std::string_view s) {
  for (std::size_t pos = 0, length = 0; pos < s.size(); pos += length)
    if (Decode(s, pos, length) == kInvalid) return false;
  return true;
}

// `s` with every byte that is not part of a well-formed sequence replaced
// by U+FFFD.
inline std::string Repaired(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0, length = 0; pos < s.size(); pos += length) {
    if (Decode(s, pos, length) == kInvalid)
      Append(out, kReplacement);
    else
      out.append(s, pos, length);
  }
  return out;
}

// Whether the character cannot be shown as it is in a name that stands on
// one line: no character at all, a control (below U+0020, U+007F to
// U+009F), a line or paragraph separator, or a bidirectional formatting
// character (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069),
// which would reorder the text around it so that a name reads as another.
constexpr bool BreaksOneLine(char32_t c) {
  return c == kInvalid || !IsScalar(c) || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// `s` on one line as a name is shown: each character BreaksOneLine names,
// and each byte that is not part of a well-formed sequence, as U+FFFD.
inline std::string OneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0, length = 0; pos < s.size(); pos += length) {
    if (BreaksOneLine(Decode(s, pos, length)))
      Append(out, kReplacement);
    else
      out.append(s, pos, length);
  }
  return out;
}

// `s` cut to at most maxBytes without splitting a character.
inline std::string_view CutAt(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

// `s` for one line of a log: every control character is written out, so
// that outside text can neither break the line nor put a raw control on a
// terminal. Line feed, carriage return and tab become \n, \r and \t; the
// other controls below U+0020 and U+007F become \xHH; the controls
// U+0080 to U+009F become \u00HH. Everything else is kept as it is.
inline std::string EscapedControls(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0, length = 0; pos < s.size(); pos += length) {
    const char32_t c = Decode(s, pos, length);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c >= 0x80 && c <= 0x9F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out.append(s, pos, length);
    }
  }
  return out;
}

}  // namespace utf8
