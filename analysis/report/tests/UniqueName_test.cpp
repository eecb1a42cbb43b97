// Keys of repeated element names, one level at a time.
#include "analysis_report/UniqueName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UniqueName, KeysOfOneLevel) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> keys;
  } cases[] = {
      {{}, {}},
      {{"sample", "sample", "sample"}, {"sample", "sample1", "sample2"}},
      {{"meas", "set", "meas", "set", "meas"}, {"meas", "set", "meas1", "set1", "meas2"}},
      {{"Meas", "meas", "MEAS"}, {"Meas", "meas1", "MEAS2"}},  // a repeat whatever its letter case
      {{"set1", "set1", "set"}, {"set1", "set11", "set"}},     // a digit at the end is no counter
      {{"", ""}, {"", "1"}},
  };
  for (const Case& c : cases) {
    UniqueName level;
    std::vector<std::string> keys;
    for (const std::string& name : c.names) keys.push_back(level.Name(name));
    EXPECT_EQ(keys, c.keys) << (c.names.empty() ? "" : c.names.front());
  }
}

TEST(UniqueName, EachLevelCountsAfresh) {
  UniqueName first, second;
  EXPECT_EQ(first.Name("sample"), "sample");
  EXPECT_EQ(first.Name("sample"), "sample1");
  EXPECT_EQ(second.Name("sample"), "sample");
  EXPECT_EQ(first.Name("sample"), "sample2");
}

TEST(UniqueName, CountsPastTen) {
  UniqueName level;
  std::string last;
  for (int i = 0; i <= 12; ++i) last = level.Name("meas");
  EXPECT_EQ(last, "meas12");
}

}  // namespace
