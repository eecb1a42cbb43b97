/*
 * Checks linear and polynomial interpolation over tables that are read from index 1, so the arrays
 * carry a filler at index 0 and the count leaves it out. Expected values are table points, chords
 * worked by hand, or values of a polynomial that the points determine exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Numerics.h"

namespace {

TEST(Linint, EvenTable) {
  const double x[] = {0, 0, 0.5, 1};  // element 0 unused
  const double y[] = {0, 0, 10, 30};
  // The value 0.75 lies halfway between 0.5 and 1, so it gives 10 + 0.5 * (30 - 10) = 20.
  const struct {
    double v, expected;
  } cases[] = {{0.75, 20}, {0.5, 10}, {0.0, 0}, {0.25, 5}, {1.0, 30},
               // Past the end of the table: the last value, nothing read beyond it.
               {1.5, 30}, {1e9, 30}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(linint(x, y, 3, c.v), c.expected) << c.v;
  // A single point acts as a constant, here y[1] = 0; with no points the answer is NaN.
  EXPECT_DOUBLE_EQ(linint(x, y, 1, 0.3), 0.0);
  EXPECT_TRUE(std::isnan(linint(x, y, 0, 0.3)));
}

TEST(Polint, ThroughAParabola) {
  const double xa[] = {0, 0, 0.5, 1};
  const double ya[] = {0, 0, 0.25, 1};
  double dy = 99;
  EXPECT_NEAR(polint(xa, ya, 3, 0.25, &dy), 0.0625, 1e-15);
  EXPECT_NEAR(polint(xa, ya, 3, 1.0, &dy), 1.0, 1e-15);
  EXPECT_NEAR(polint(xa, ya, 3, 0.0, &dy), 0.0, 1e-15);
  // Three points fix a parabola, so x * x must also come back between them.
  EXPECT_NEAR(polint(xa, ya, 3, 0.8, &dy), 0.64, 1e-15);
}

TEST(Polint, RecoversACubicAndHandlesRepeatedX) {
  double xa[8], ya[8];
  for (int i = 1; i <= 7; ++i) {
    xa[i] = (i - 1) / 6.0;
    ya[i] = 2 * std::pow(xa[i], 3) - xa[i] + 0.5;
  }
  double dy;
  for (double x : {0.1, 0.33, 0.9}) EXPECT_NEAR(polint(xa, ya, 7, x, &dy), 2 * x * x * x - x + 0.5, 1e-12);
  // Two equal abscissae make a zero denominator: the correction is dropped,
  // the result stays finite.
  const double xr[] = {0, 0, 0, 1};
  const double yr[] = {0, 1, 1, 2};
  EXPECT_TRUE(std::isfinite(polint(xr, yr, 3, 0.5, &dy)));
}

TEST(Polint, NoPointsIsAnError) {
  const double xa[] = {0, 0};
  double dy = 0;
  EXPECT_TRUE(std::isnan(polint(xa, xa, 0, 0.5, &dy)));
  EXPECT_TRUE(std::isnan(dy));
  // A negative count is treated like zero, and the error estimate may be a null pointer.
  EXPECT_TRUE(std::isnan(polint(xa, xa, -3, 0.5, nullptr)));
  const double one[] = {0, 7};
  EXPECT_EQ(polint(one, one, 1, 0.5, &dy), 7);
  EXPECT_EQ(dy, 0);
}

}  // namespace
