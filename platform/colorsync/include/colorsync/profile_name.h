// The name a profile is shown by, read from its description tag ('desc')
// in one way for every window that names profiles: the ASCII part of a
// text description, a multi-localised text's record of the language asked
// for (else of that language in another country, else the first record),
// or a plain text, up to its first NUL.
//
// Whatever the tag holds, the name is bounded: at most kMostNameCharacters
// characters (a longer one is cut there, an ellipsis after it), on one
// line (each control character, line or paragraph separator,
// bidirectional formatting character, and each byte or unit that is no
// character, shown as U+FFFD: utf8::BreaksOneLine), and nothing of the tag
// past those characters is decoded. Of a multi-localised text the records within its first
// kNameHeadBytes are looked at, and a record whose text begins past the
// tag's first 64 KiB names nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colorsync/icc.h"

namespace colorsync {

constexpr Signature kDescriptionTag = MakeSignature("desc");
inline constexpr size_t kMostNameCharacters = 256;
inline constexpr size_t kNameHeadBytes = 4096;

// The name of the tag's bytes ("" for a tag of no text type, or one that
// is damaged before its text). `size` may be less than the tag's: the
// name then ends where the bytes do. `language` and `country` are ISO 639
// and 3166 codes of two letters, or empty for the first record.
std::string ProfileName(const uint8_t* tag, size_t size, std::string_view language = "",
                        std::string_view country = "");
// The name of the container's description tag.
std::string ProfileName(const Profile& profile, std::string_view language = "", std::string_view country = "");

// The name of a profile file's name, for a profile whose description gives
// none (a blank row could not be told from another): the file's name
// without its extension, on one line (utf8::OneLine); "" for no path. A
// name that begins with its only dot is kept whole.
std::string NameOfFile(std::string_view path);

// Whether the tag's bytes are of one of the three text types the name is
// read from (text description, multi-localised text, plain text). Any text
// tag (a copyright, say) is read the same bounded way as the name.
bool HoldsText(const uint8_t* tag, size_t size);

// How many of a tag's first bytes its name is read from, told its first
// kNameHeadBytes (`head`, or all of it when it is shorter) and its whole
// size: for a reader that takes a tag's bytes from its start, so that it
// reads no more of a long tag than the name needs.
uint64_t ProfileNameBytes(const uint8_t* head, size_t headSize, uint64_t tagSize, std::string_view language = "",
                          std::string_view country = "");

}  // namespace colorsync
