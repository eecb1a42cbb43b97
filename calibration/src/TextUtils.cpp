#include "TextUtils.h"

#include <cstring>

size_t UTF8PrefixLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t n = limit;
  // Step back over continuation bytes to the start of the character that
  // would be cut.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

void CopyText(char* buffer, size_t capacity, std::string_view text) {
  if (!buffer || capacity == 0) return;
  size_t n = UTF8PrefixLength(text, capacity - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}
