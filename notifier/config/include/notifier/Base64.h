// Strict Base64 of the standard alphabet: the length is a multiple of four,
// padding only at the end, and nothing else is accepted (no line breaks, no
// blanks, no URL-safe letters).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notifier {

// The bytes of `text`; nullopt when it is not strict Base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace notifier
