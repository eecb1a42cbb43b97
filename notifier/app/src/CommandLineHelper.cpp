#include "notifier/CommandLineHelper.h"

#include <optional>

#include "utf8/utf8.h"

namespace notifier {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(const std::string& value) {
  std::optional<std::string> decoded = CommandLineHelper::decodePercentEscapes(value);
  if (!decoded) return std::nullopt;
  const std::string& out = *decoded;
  if (!utf8::IsValid(out)) return std::nullopt;
  size_t scalars = 0;
  for (size_t at = 0; at < out.size(); ++scalars) {
    size_t length = 1;
    utf8::Decode(out, at, length);
    at += length;
  }
  if (scalars > CommandLineHelper::kMaxValueLength) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> CommandLineHelper::decodePercentEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

KeyValueParams CommandLineHelper::parse(const std::vector<std::string>& arguments) {
  KeyValueParams result;
  for (size_t n = 1; n < arguments.size(); ++n) {
    const std::string& argument = arguments[n];
    const size_t keyStart = argument.find_first_not_of('=');
    if (keyStart == std::string::npos) continue;
    const size_t split = argument.find('=', keyStart);
    if (split == std::string::npos || split + 1 >= argument.size()) continue;
    const std::string key = argument.substr(keyStart, split - keyStart);
    std::optional<std::string> value = PercentDecoded(argument.substr(split + 1));
    if (value)
      result.data[key] = *value;
    else
      result.data.erase(key);
  }
  return result;
}

}  // namespace notifier
