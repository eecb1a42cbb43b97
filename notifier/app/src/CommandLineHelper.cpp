#include "notifier/CommandLineHelper.h"

#include <optional>

#include "utf8/percent_escapes.h"
#include "utf8/utf8.h"

namespace notifier {
namespace {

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
  return utf8::DecodePercentEscapes(text);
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
