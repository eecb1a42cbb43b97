#include <gtest/gtest.h>

#include "fw/text.h"

namespace {

TEST(TextOps, ComparisonsIgnoreLetterCase) {
  EXPECT_TRUE(fw::EqualsIgnoringCase("Maker M27", "maker m27"));
  EXPECT_TRUE(fw::EqualsIgnoringCase("Ärger", "äRGER"));
  EXPECT_FALSE(fw::EqualsIgnoringCase("Maker M27", "Maker M27 "));
  EXPECT_TRUE(fw::BeginsWithIgnoringCase("UNKNOWN-2", "unknown"));
  EXPECT_FALSE(fw::BeginsWithIgnoringCase("UNK", "unknown"));
  EXPECT_TRUE(fw::EndsWithIgnoringCase("Notes.XML", ".xml"));
  EXPECT_FALSE(fw::EndsWithIgnoringCase("Notes.xml.bak", ".xml"));
  EXPECT_TRUE(fw::ContainsIgnoringCase("My Generic PnP Monitor 2", "generic pnp"));
  EXPECT_TRUE(fw::ContainsIgnoringCase("anything", ""));
  EXPECT_FALSE(fw::ContainsIgnoringCase("", "x"));
}

TEST(TextOps, LowercaseAndTrim) {
  EXPECT_EQ(fw::Lowercase("To Be Filled By O.E.M. ÄÖ"), "to be filled by o.e.m. äö");
  EXPECT_EQ(fw::Trim(" \t Panel \r\n"), "Panel");
  EXPECT_EQ(fw::Trim("   "), "");
  EXPECT_EQ(fw::Trim("a b"), "a b");
}

TEST(TextOps, ReplaceAll) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  };
  const Case cases[] = {
      {"Please enter a value between #1 and #2.", "#1", "0.5", "Please enter a value between 0.5 and #2."},
      {"#1#1", "#1", "#1#1", "#1#1#1#1"},  // what comes in is not searched again
      {"aaa", "aa", "b", "ba"},
      {"none", "#1", "x", "none"},
      {"keep", "", "x", "keep"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::ReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
}

}  // namespace
