/*
 * Turns device bytes into text that files can hold, leaving repair and the XML rule to utf8 and fw
 * and filtering controls here.
 */
#include "devicetext/DeviceText.h"

#include "fw/xml.h"
#include "utf8/utf8.h"

namespace DeviceText {
namespace {

// The characters of `text` (made valid first) for which keep() is true.
template <class Keep>
std::string Filter(std::string_view text, Keep keep) {
  const std::string valid = FromUTF8(text);
  std::string out;
  out.reserve(valid.size());
  // Decode sets length, which moves pos on, so a kept character is copied with all its bytes.
  for (size_t pos = 0, length = 0; pos < valid.size(); pos += length) {
    const char32_t c = utf8::Decode(valid, pos, length);
    if (keep(c)) out.append(valid, pos, length);
  }
  return out;
}

}  // namespace

std::string FromUTF8(std::string_view bytes) { return utf8::Repaired(bytes); }

std::string FromUTF8OrLatin1(std::string_view bytes) {
  if (utf8::IsValid(bytes)) return std::string(bytes);
  std::string out;
  // A byte from 0x80 up takes two in UTF-8 (E9 becomes C3 A9), so twice the input is enough.
  out.reserve(bytes.size() * 2);
  for (char b : bytes) utf8::Append(out, static_cast<unsigned char>(b));
  return out;
}

std::string XmlCharacters(std::string_view text) { return fw::XmlCharacters(text); }

std::string WithoutControls(std::string_view text) {
  return Filter(text, [](char32_t c) { return c >= 0x20 && !(c >= 0x7F && c <= 0x9F); });
}

}  // namespace DeviceText
