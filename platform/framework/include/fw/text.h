// The framework's text operations: equality, begins-with, ends-with and
// contains tests that ignore letter case (Unicode case folding, as the
// dictionaries' text keys), lower-case conversion, trimming and replacing. Texts are
// UTF-8; bytes that are not valid UTF-8 compare as replacement characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
// True when `part` occurs in `text`; the empty part occurs in every text.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

// The position, in characters (code points) from 1, of the first
// occurrence of `part` in `text` at or after character `start`; 0 when there
// is none. The empty part occurs at `start` (when start lies in the text or
// just after it).
int64_t FindIgnoringCase(std::string_view text, std::string_view part, int64_t start = 1);
// The text's length in characters.
int64_t CharacterCount(std::string_view text);
// The text's length in user-perceived characters (extended grapheme
// clusters): "e" with a combining accent, a flag or a family emoji count one.
int64_t GraphemeCount(std::string_view text);
// A decimal digit of any script (Unicode category Nd): "7", "٣", "३", "７";
// not "²" or "Ⅻ".
bool IsDecimalDigit(char32_t c);
// `count` characters from character `position` (from 1); all of them to the
// end when count is negative. Positions outside the text give less or "".
std::string Characters(std::string_view text, int64_t position, int64_t count = -1);

std::string Lowercase(std::string_view text);
// Removes white space (Unicode white space, line ends included) from both ends.
std::string Trim(std::string_view text);
// Replaces every occurrence of `from` in `text` by `to`, left to right, never
// inside a replacement; an empty `from` replaces nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
// The same, matching `from` without regard to the case of ASCII letters.
void ReplaceAllIgnoringCase(std::string& text, std::string_view from, std::string_view to);

// Bytes in another encoding as UTF-8 text; a byte sequence the encoding
// does not define becomes U+FFFD.
enum class TextEncoding { UTF16BigEndian, ShiftJIS };
std::string DecodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace fw
