#include "notifier/Base64.h"

#include <cstdint>

namespace notifier {
namespace {

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const size_t letters = last ? 4 - padding : 4;
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      int v = 0;
      if (k < letters) {
        v = Sextet(text[i + k]);
        if (v < 0) return std::nullopt;  // '=' inside the text lands here too
      }
      group = group << 6 | static_cast<uint32_t>(v);
    }
    out += static_cast<char>(group >> 16 & 0xFF);
    if (letters > 2) out += static_cast<char>(group >> 8 & 0xFF);
    if (letters > 3) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

}  // namespace notifier
