// The helper's parameters: "key=value" arguments (from the command line, or
// the query items of a tavrelengage: URL), the values percent-decoded.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notifier {

struct KeyValueParams {
  std::map<std::string, std::string> data;
};

class CommandLineHelper {
 public:
  // The longest value kept, in Unicode scalars once decoded; a longer one
  // counts as a bad escape.
  static constexpr size_t kMaxValueLength = 256;

  // `arguments` begins with the program path, which is not read. Each later
  // argument is split at its first '=' after any leading '=' characters;
  // one without a key or a value is ignored. The value's "%XX" escapes are
  // decoded as UTF-8 bytes; a bad escape, bytes that are not UTF-8 or a
  // value over kMaxValueLength remove the key. A later key replaces an
  // earlier one.
  static KeyValueParams parse(const std::vector<std::string>& arguments);

  // One decoding of "%XX" escapes into bytes; nullopt for a '%' without two
  // hexadecimal digits. The bytes are not checked.
  static std::optional<std::string> decodePercentEscapes(std::string_view text);
};

}  // namespace notifier
