// Copying texts into the library's fixed NUL-terminated buffers.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the longest prefix of text that fits in limit bytes without
// splitting a UTF-8 character.
size_t UTF8PrefixLength(std::string_view text, size_t limit);

// Copies text into buffer (capacity bytes, at least 1), cut at a character
// boundary so that it fits with its NUL.
void CopyText(char* buffer, size_t capacity, std::string_view text);
template <size_t N>
void CopyText(char (&buffer)[N], std::string_view text) {
  CopyText(buffer, N, text);
}
