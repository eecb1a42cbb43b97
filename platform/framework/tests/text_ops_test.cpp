/*
 * Checks the text helpers on literal UTF-8 strings: comparing, replacing, trimming, finding,
 * counting, decoding and splitting into lines. Most tests walk a table of inputs and expected
 * results, and print the input on failure so the failing row can be told. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include "fw/text.h"
#include "fw/text_lines.h"

namespace {

TEST(TextOps, ComparisonsIgnoreLetterCase) {
  EXPECT_TRUE(fw::EqualsIgnoringCase("Maker M27", "maker m27"));
  // Case folding reaches beyond ASCII here, unlike in ReplaceAllIgnoringCase below.
  EXPECT_TRUE(fw::EqualsIgnoringCase("Ärger", "äRGER"));
  EXPECT_FALSE(fw::EqualsIgnoringCase("Maker M27", "Maker M27 "));
  EXPECT_TRUE(fw::BeginsWithIgnoringCase("UNKNOWN-2", "unknown"));
  // A text shorter than the prefix does not match, even though all of it agrees.
  EXPECT_FALSE(fw::BeginsWithIgnoringCase("UNK", "unknown"));
  EXPECT_TRUE(fw::EndsWithIgnoringCase("Notes.XML", ".xml"));
  EXPECT_FALSE(fw::EndsWithIgnoringCase("Notes.xml.bak", ".xml"));
  EXPECT_TRUE(fw::ContainsIgnoringCase("My Generic PnP Monitor 2", "generic pnp"));
  EXPECT_TRUE(fw::ContainsIgnoringCase("anything", ""));
  EXPECT_FALSE(fw::ContainsIgnoringCase("", "x"));
}

TEST(TextOps, ReplaceAllReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  } cases[] = {
      {"Pass %1% Point %2%", "%1%", "3", "Pass 3 Point %2%"},
      {"%0 and %0", "%0", "100.0", "100.0 and 100.0"},
      {"aaa", "a", "aa", "aaaaaa"},  // never inside a replacement
      {"abc", "", "x", "abc"},
      {"abc", "abc", "", ""},
  };
  // An empty search text must leave the text as it is. "aaa" with "a" to "aa" gives six letters,
  // since the search goes on after each inserted piece; searching that piece again would never
  // end.
  for (const Case& c : cases) {
    std::string text = c.text;
    fw::ReplaceAll(text, c.from, c.to);
    EXPECT_EQ(text, c.result) << c.text << " " << c.from;
  }
}

TEST(TextOps, ReplaceAllIgnoringCaseMatchesEitherCaseAndKeepsTheRest) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  } cases[] = {
      {"TavrelX 5.1", "TavrelX", "Tavrel X2 ", "Tavrel X2  5.1"},
      {"tavrelx Pro TAVRELX", "TavrelX", "T", "T Pro T"},
      {"Äx äX", "x", "y", "Äy äy"},  // bytes beyond ASCII stay as they are
      {"aaa", "A", "aa", "aaaaaa"},
      {"abc", "", "x", "abc"},
      {"Other", "TavrelX", "x", "Other"},
  };
  // The first row ends up with two blanks before 5.1: one from the replacement, one kept from the
  // text.
  for (const Case& c : cases) {
    std::string text = c.text;
    fw::ReplaceAllIgnoringCase(text, c.from, c.to);
    EXPECT_EQ(text, c.result) << c.text << " " << c.from;
  }
}

TEST(TextOps, LowercaseAndTrim) {
  EXPECT_EQ(fw::Lowercase("To Be Filled By O.E.M. ÄÖ"), "to be filled by o.e.m. äö");
  EXPECT_EQ(fw::Trim(" \t Panel \r\n"), "Panel");
  EXPECT_EQ(fw::Trim("   "), "");
  EXPECT_EQ(fw::Trim("a b"), "a b");
}

TEST(TextOps, PositionsCountCharactersFromOne) {
  struct Case {
    const char* text;
    const char* part;
    int64_t start, position;
  } cases[] = {
      {"DELL X2410 Series", "series", 1, 12},
      {"Ärger über Ärger", "ÄRGER", 2, 12},  // counted in characters, not bytes
      {"abc", "", 1, 1},
      {"abc", "", 4, 4},
      {"abc", "", 5, 0},
      {"abc", "x", 1, 0},
      {"", "a", 1, 0},
      {"aXa", "a", 2, 3},
  };
  // Zero means not found. An empty part is found at its start up to one past the last character:
  // in "abc" start 4 gives 4, but start 5 gives 0.
  for (const Case& c : cases)
    EXPECT_EQ(fw::FindIgnoringCase(c.text, c.part, c.start), c.position) << c.text << " / " << c.part;
  EXPECT_EQ(fw::CharacterCount("Ärger"), 5);
  EXPECT_EQ(fw::Characters("Ärger über", 7), "über");
  EXPECT_EQ(fw::Characters("Ärger über", 1, 5), "Ärger");
  EXPECT_EQ(fw::Characters("abc", 3, 9), "c");
  EXPECT_EQ(fw::Characters("abc", 4), "");
  // The range starts before the text: of positions 0 and 1 only the latter holds a character, so
  // one comes back, not two.
  EXPECT_EQ(fw::Characters("abc", 0, 2), "a");
}

}  // namespace

TEST(TextOps, GraphemeCountCountsUserPerceivedCharacters) {
  struct Case {
    const char* text;
    int64_t graphemes, characters;
  } cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"e\u0301t\u00e9", 3, 4},                       // a combining accent joins its letter
      {"\U0001F1E9\U0001F1EA", 1, 2},                  // a flag: two regional indicators
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1, 5},  // a family joined by ZWJ
      {" \u0301 ", 2, 3},
      {"\r\n", 1, 2},
  };
  // The two counts differ on purpose: "\r\n" is one grapheme but two code points, and an accent
  // after a blank joins that blank.
  for (const Case& c : cases) {
    EXPECT_EQ(fw::GraphemeCount(c.text), c.graphemes) << c.text;
    EXPECT_EQ(fw::CharacterCount(c.text), c.characters) << c.text;
  }
}

namespace {

TEST(TextOps, DecodeTextReadsUTF16AndShiftJIS) {
  // The explicit length keeps the zero bytes, and the split literal stops the digit from being
  // read into the hex escape.
  EXPECT_EQ(fw::DecodeText(std::string("\x00" "2\x00" "0", 4), fw::TextEncoding::UTF16BigEndian), "20");
  EXPECT_EQ(fw::DecodeText(std::string("\x30\x42", 2), fw::TextEncoding::UTF16BigEndian), "\u3042");
  EXPECT_EQ(fw::DecodeText("\x82\xa0", fw::TextEncoding::ShiftJIS), "\u3042");
  EXPECT_EQ(fw::DecodeText("", fw::TextEncoding::ShiftJIS), "");
}

}  // namespace

TEST(TextOps, SplitLinesTakesEveryLineEnd) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"Never\n1 Week\r2 Weeks\r\n1 Month", {"Never", "1 Week", "2 Weeks", "1 Month"}},
      {"", {""}},
      {"one\r\n", {"one", ""}},
      {"a\n\nb", {"a", "", "b"}},
  };
  // The result has one line more than the text has breaks, so a final break leaves an empty last
  // line, and "\r\n" counts as one break.
  for (const auto& c : cases) EXPECT_EQ(fw::SplitLines(c.text), c.lines) << c.text;
}
