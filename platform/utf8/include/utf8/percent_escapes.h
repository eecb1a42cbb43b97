// Percent escapes ("%20"), as URLs and the files that store paths in URL
// form write the bytes they cannot carry as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// The value of a hexadecimal digit, -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes the text stands for, every "%" and two hexadecimal digits
// (either case) decoded to their byte; none when a "%" is not followed by
// two such digits. Decoded bytes are taken as they come (a NUL included).
inline std::optional<std::string> DecodePercentEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigitValue(text[i + 1]), low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace utf8
