/*
 * Checks a running mean over the last three values, kept in a ring, and when it counts as valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "colour/three_point_average.h"

namespace {

TEST(ThreePointAverage, NewObject) {
  ThreePointAverage avg;
  EXPECT_EQ(avg.curVal, 0);
  EXPECT_EQ(avg.numVals, 0);
  EXPECT_TRUE(std::isnan(avg.Average()));
  EXPECT_FALSE(avg.Valid());
}

TEST(ThreePointAverage, Sequences) {
  struct Case {
    std::vector<double> values;
    std::vector<double> means;
    bool valid;
  } cases[] = {
      {{1.0, 2.0}, {1.0, 1.5}, false},
      {{0.1, 0.2}, {0.1, 0.15}, true},
      {{1.0, 2.0, 3.0, 4.0}, {1.0, 1.5, 2.0, 3.0}, true},
      {{0.0}, {0.0}, false},
      {{0.3, 0.1}, {0.3, 0.2}, false},  // 0.2 is not below 0.2
  };
  // Two values are valid only with a mean below 0.2, three even with a mean of 3, and a single 0
  // is not.
  for (const Case& c : cases) {
    ThreePointAverage avg;
    for (size_t i = 0; i < c.values.size(); ++i)
      EXPECT_DOUBLE_EQ(avg.Average(c.values[i]), c.means[i]) << i;
    EXPECT_DOUBLE_EQ(avg.Average(), c.means.back());
    EXPECT_EQ(avg.Valid(), c.valid) << c.values.size();
  }
}

TEST(ThreePointAverage, RingWraps) {
  ThreePointAverage avg;
  for (double v : {1.0, 2.0, 3.0, 4.0}) avg.Average(v);
  EXPECT_EQ(avg.numVals, 3);
  // The fourth value replaced the first in slot 0, so slot 1 is next and the count stays 3.
  EXPECT_EQ(avg.curVal, 1);
  EXPECT_EQ(avg.value[0], 4.0);
}

}  // namespace
