/*
 * Checks the UTF-8 and percent-escape helpers against tables of literal bytes, with no state
 * shared between tests. Decoding is tested first, including malformed input, and Append is then
 * checked by decoding what it wrote. The functions that rewrite text for repair, log lines or
 * one-line names are compared with exact output, because they differ in what they do with a bad
 * byte: some put U+FFFD, the log form keeps it.
 */
#include "utf8/utf8.h"

#include <gtest/gtest.h>

#include <optional>

#include "utf8/percent_escapes.h"

namespace {

// Input bytes with the code point and length Decode must give at position 0. Malformed input
// expects kInvalid with length 1, so that a caller can step on by one byte.
struct DecodeCase {
  std::string bytes;
  char32_t code;
  std::size_t length;
};

TEST(Utf8, DecodesShortestFormsAndRefusesTheRest) {
  // E2 80 94 decodes as 2, 0 and 0x14 in groups of 4, 6 and 6 bits, giving 0x2014. C0 AF would
  // give 0x2F, which is below the two-byte minimum of 0x80 and so is refused.
  const DecodeCase cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x80\x94", 0x2014, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xC0\xAF", utf8::kInvalid, 1},          // overlong '/'
      {"\xE0\x80\xAF", utf8::kInvalid, 1},      // overlong, three bytes
      {"\xED\xA0\x80", utf8::kInvalid, 1},      // surrogate
      {"\xF4\x90\x80\x80", utf8::kInvalid, 1},  // past U+10FFFF
      {"\xE2\x80", utf8::kInvalid, 1},          // cut short
      {"\x80", utf8::kInvalid, 1},              // lone continuation byte
      {"\xC3\x41", utf8::kInvalid, 1},          // continuation missing
      {"\xFF", utf8::kInvalid, 1},
  };
  for (const auto& c : cases) {
    std::size_t length = 0;
    EXPECT_EQ(utf8::Decode(c.bytes, 0, length), c.code) << c.bytes;
    EXPECT_EQ(length, c.length) << c.bytes;
    EXPECT_EQ(utf8::IsValid(c.bytes), c.code != utf8::kInvalid) << c.bytes;
  }
}

TEST(Utf8, AppendRoundTripsAndReplacesWhatUtf8CannotCarry) {
  // These sit at the edges of the encoded lengths: 0x7FF is the last two-byte value and 0x10000
  // the first of four bytes. U+FFFD is a valid character itself and must not be taken for
  // kInvalid.
  for (char32_t c : {U'\0', U'~', char32_t{0x7FF}, char32_t{0xFFFD}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string s;
    utf8::Append(s, c);
    std::size_t length = 0;
    EXPECT_EQ(utf8::Decode(s, 0, length), c);
    EXPECT_EQ(length, s.size());
  }
  std::string bad;
  utf8::Append(bad, 0xD800);
  utf8::Append(bad, 0x110000);
  EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, RepairReplacesEachBadByteAndCutKeepsCharactersWhole) {
  // The literals are split because a hex escape would swallow a following "b" as another digit.
  // The "b" after the lone lead byte survives.
  EXPECT_EQ(utf8::Repaired("a\xC3" "b\xE2\x80\x94"), "a\xEF\xBF\xBD" "b\xE2\x80\x94");
  EXPECT_EQ(utf8::Repaired("\xE2\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // A limit of 4 falls inside the dash at bytes 2 to 4, so the cut moves back to 2.
  EXPECT_EQ(utf8::CutAt("ab\xE2\x80\x94", 4), "ab");
  EXPECT_EQ(utf8::CutAt("ab\xE2\x80\x94", 5), "ab\xE2\x80\x94");
  EXPECT_EQ(utf8::CutAt("ab", 1), "a");
}

TEST(Utf8, LogTextHasItsControlCharactersWrittenOut) {
  // The NUL case gives its length, or the string would end at the NUL. U+009B is a control and is
  // written out, while U+00A0 just past that range is kept.
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, caf\xC3\xA9", "plain text, caf\xC3\xA9"},
      {"two\nlines\r\tand a tab", "two\\nlines\\r\\tand a tab"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
      {"c1 \xC2\x9B and \xC2\xA0", "c1 \\u009B and \xC2\xA0"},
      {"bad \xFF byte", "bad \xFF byte"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(utf8::EscapedControls(text), escaped) << text;
}

// Each character that would break a name's line or reorder it shows as
// U+FFFD; its neighbours in the code table are kept.
TEST(Utf8, ANameOnOneLineShowsEachBreakingOrReorderingCharacterAsAMark) {
  const char32_t marked[] = {0x00, 0x0A, 0x0D, 0x1F, 0x7F, 0x85, 0x9F, 0x2028, 0x2029, 0x061C,
                             0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068,
                             0x2069};
  const char32_t kept[] = {U' ', U'~', 0xA0, 0x061B, 0x061D, 0x200D, 0x2010, 0x2027, 0x202F,
                           0x2065, 0x206A, 0xFFFD, 0x1F600};
  for (const char32_t* c = marked; c != std::end(marked); ++c) {
    std::string name = "a";
    utf8::Append(name, *c);
    EXPECT_TRUE(utf8::BreaksOneLine(*c)) << std::hex << static_cast<uint32_t>(*c);
    // The whole character becomes one mark, however many bytes it took, and the letters around it
    // stay.
    EXPECT_EQ(utf8::OneLine(name + "b"), "a\xEF\xBF\xBD" "b") << std::hex << static_cast<uint32_t>(*c);
  }
  for (const char32_t* c = kept; c != std::end(kept); ++c) {
    std::string name = "a";
    utf8::Append(name, *c);
    EXPECT_FALSE(utf8::BreaksOneLine(*c)) << std::hex << static_cast<uint32_t>(*c);
    EXPECT_EQ(utf8::OneLine(name + "b"), name + "b") << std::hex << static_cast<uint32_t>(*c);
  }
  EXPECT_EQ(utf8::OneLine("\xE2\x80\xAE" "evil name"), "\xEF\xBF\xBD" "evil name");
  // Two separate bad bytes give two marks.
  EXPECT_EQ(utf8::OneLine("bad\xFF\xC3" "end"), "bad\xEF\xBF\xBD\xEF\xBF\xBD" "end");
}

TEST(PercentEscapes, EachEscapeGivesItsByteAndAMalformedOneNothing) {
  // A "%" needs two hexadecimal digits after it, so a cut-off escape, a "g" or a space voids the
  // whole result. The empty text is valid and gives an empty string, not nullopt.
  const struct {
    std::string text;
    std::optional<std::string> bytes;
  } cases[] = {
      {"plain /path", "plain /path"},
      {"a%20b%2fc%2F", "a b/c/"},
      {"%C3%a9", "\xC3\xA9"},
      {"%00", std::string(1, '\0')},
      {"%25%32%30", "%20"},  // decoded once
      {"", ""},
      {"%", std::nullopt},
      {"x%2", std::nullopt},
      {"%g0", std::nullopt},
      {"%0 ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::DecodePercentEscapes(c.text), c.bytes) << c.text;
}

}  // namespace
