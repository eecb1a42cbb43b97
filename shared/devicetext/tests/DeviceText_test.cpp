/*
 * Checks the four text routines side by side on one table of inputs, so that a case shows where
 * they agree and where they part. A case carries the input and one expected output per routine,
 * and the single parameterised test compares them. Ill-formed input separates the Latin-1 reading
 * from the others; control characters and noncharacters separate the two filters.
 */
#include "devicetext/DeviceText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  // It becomes the suffix of the test's name, so it is limited to letters, digits and underscores.
  const char* name;
  std::string in;
  std::string fromUTF8, fromUTF8OrLatin1, xml, noControls;
};

// U+FFFD in UTF-8. A bad sequence gives one for each byte, so ED A0 80 gives three.
const std::string kReplacement = "\xEF\xBF\xBD";

class DeviceTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(DeviceTextCases, EachRoutineGivesItsText) {
  const Case& c = GetParam();
  EXPECT_EQ(DeviceText::FromUTF8(c.in), c.fromUTF8);
  EXPECT_EQ(DeviceText::FromUTF8OrLatin1(c.in), c.fromUTF8OrLatin1);
  EXPECT_EQ(DeviceText::XmlCharacters(c.in), c.xml);
  EXPECT_EQ(DeviceText::WithoutControls(c.in), c.noControls);
}

// The controls input contains a NUL, so its length of 12 is passed explicitly; its literal is
// split so that \x1F does not take in the hex digit d after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeviceTextCases,
    ::testing::Values(
        Case{"ascii_unchanged", "Tavrel Sim 24-1", "Tavrel Sim 24-1", "Tavrel Sim 24-1", "Tavrel Sim 24-1",
             "Tavrel Sim 24-1"},
        Case{"utf8_unchanged", "Écran \xE2\x84\xA2 \xF0\x9F\x96\xA5", "Écran \xE2\x84\xA2 \xF0\x9F\x96\xA5",
             "Écran \xE2\x84\xA2 \xF0\x9F\x96\xA5", "Écran \xE2\x84\xA2 \xF0\x9F\x96\xA5",
             "Écran \xE2\x84\xA2 \xF0\x9F\x96\xA5"},
        // A Latin-1 "é" alone is no UTF-8: replaced, or read as Latin-1.
        Case{"latin1_byte", "H\xE9", "H" + kReplacement, "H\xC3\xA9", "H" + kReplacement, "H" + kReplacement},
        Case{"overlong_slash", "a\xC0\xAF", "a" + kReplacement + kReplacement, "a\xC3\x80\xC2\xAF",
             "a" + kReplacement + kReplacement, "a" + kReplacement + kReplacement},
        Case{"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement, "\xC3\xAD\xC2\xA0\xC2\x80",
             kReplacement + kReplacement + kReplacement, kReplacement + kReplacement + kReplacement},
        Case{"cut_off_sequence", "x\xE2\x84", "x" + kReplacement + kReplacement, "x\xC3\xA2\xC2\x84",
             "x" + kReplacement + kReplacement, "x" + kReplacement + kReplacement},
        Case{"controls", std::string("a\0b\tc\x1F" "d\x7F" "e\xC2\x85" "f", 12),
             std::string("a\0b\tc\x1F" "d\x7F" "e\xC2\x85" "f", 12), std::string("a\0b\tc\x1F" "d\x7F" "e\xC2\x85" "f", 12),
             "ab\tcd\x7F" "e\xC2\x85" "f", "abcdef"},
        Case{"xml_nonchars", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF",
             "a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "ab", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF"},
        Case{"empty", "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
