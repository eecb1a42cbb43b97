/*
 * Exercises a linear Spline: its state before and after InitSpline, interpolation between points,
 * and editing of points by index. InitSpline lays the points evenly along a diagonal, and the
 * tests then bend that line with SetY or SetPoint and read it back through GetYValX. Indexes out
 * of range and curves without points must throw, while x values beyond the ends give the end
 * point's y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "colour/spline.h"
#include "fw/exceptions.h"

namespace {

constexpr Spline::SplineType kLinear = Spline::SplineType::Linear;

TEST(Spline, NewCurve) {
  Spline s;
  EXPECT_EQ(s.GetNumberOfPoints(), 0);
  EXPECT_EQ(s.mSplineType, Spline::SplineType{4});
  EXPECT_EQ(s.mStart, 0.0);
  EXPECT_EQ(s.mEnd, 1.0);
  EXPECT_EQ(s.mTension, 1.0);
  EXPECT_EQ(s.mBias, 0.0);
  EXPECT_THROW(s.GetYValX(0.5), fw::OutOfBoundsException);
}

TEST(Spline, DiagonalOfSeventeenPoints) {
  Spline s;
  s.InitSpline(kLinear, 17, 0.0, 1.0);
  ASSERT_EQ(s.GetNumberOfPoints(), 17);
  ASSERT_EQ(s.mPoint.size(), 17u);
  for (int i = 0; i <= 16; ++i) {
    EXPECT_DOUBLE_EQ(s.GetPoint(i).x, i / 16.0);
    EXPECT_DOUBLE_EQ(s.GetPoint(i).y, i / 16.0);
  }
  // The tolerance leaves room for rounding in the interpolation; the end values below are exact.
  for (double x : {0.0, 0.03, 0.5, 0.77, 0.999, 1.0}) EXPECT_NEAR(s.GetYValX(x), x, 1e-15);
  EXPECT_EQ(s.GetYValX(-0.5), 0.0);
  EXPECT_EQ(s.GetYValX(1.5), 1.0);
}

TEST(Spline, StartIsNotAdded) {
  Spline s;
  s.InitSpline(kLinear, 3, 0.5, 1.5);
  EXPECT_EQ(s.mStart, 0.5);
  EXPECT_EQ(s.mEnd, 1.5);
  // The points run from 0 to 1 although the range given is 0.5 to 1.5.
  EXPECT_EQ(s.GetPoint(0).x, 0.0);
  EXPECT_EQ(s.GetPoint(2).x, 1.0);
  EXPECT_EQ(s.GetPoint(2).y, 1.0);
}

TEST(Spline, BrokenLine) {
  Spline s;
  s.InitSpline(kLinear, 3, 0.0, 1.0);
  s.SetY(1, 10.0);
  s.SetPoint(2, {1.0, 100.0});
  struct Case {
    // The points are (0, 0), (0.5, 10) and (1, 100). At 0.75, halfway along the second piece, y is
    // 10 + 0.5 × 90 = 55.
    double x, y;
  } cases[] = {{0.25, 5.0}, {0.75, 55.0}, {0.5, 10.0}, {-1.0, 0.0}, {2.0, 100.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(s.GetYValX(c.x), c.y) << c.x;
}

TEST(Spline, RoundedY) {
  Spline s;
  s.InitSpline(kLinear, 2, 0.0, 1.0);
  struct Case {
    double y;
    // GetY gives an integer: 2.5 goes up to 3 and not to the even 2, not-a-number becomes 0, and a
    // value too large stops at the int64 maximum.
    std::int64_t rounded;
  } cases[] = {{2.5, 3}, {2.4999, 2}, {std::nan(""), 0}, {1e30, INT64_MAX}};
  for (const Case& c : cases) {
    s.SetY(1, c.y);
    EXPECT_EQ(s.GetY(1), c.rounded) << c.y;
  }
}

TEST(Spline, IndexOutOfBounds) {
  Spline s;
  s.InitSpline(kLinear, 5, 0.0, 1.0);
  // The nearest indexes on either side of the valid 0 to 4.
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{5}}) {
    EXPECT_THROW(s.GetPoint(index), fw::OutOfBoundsException);
    EXPECT_THROW(s.GetY(index), fw::OutOfBoundsException);
    EXPECT_THROW(s.SetY(index, 3.0), fw::OutOfBoundsException);
    EXPECT_THROW(s.SetPoint(index, {3.0, 3.0}), fw::OutOfBoundsException);
  }
  // The refused writes of 3.0 must have left every point as it was.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.GetPoint(i).y, i / 4.0);
}

TEST(Spline, DuplicateIsIndependent) {
  Spline s;
  s.InitSpline(kLinear, 4, 0.0, 1.0);
  s.mTension = 0.3;
  s.mBias = 0.2;
  std::shared_ptr<Spline> copy = s.Duplicate();
  EXPECT_EQ(copy->GetNumberOfPoints(), 4);
  EXPECT_EQ(copy->mSplineType, kLinear);
  EXPECT_EQ(copy->mTension, 0.3);
  EXPECT_EQ(copy->mBias, 0.2);
  copy->SetY(2, 9.0);
  EXPECT_EQ(copy->GetPoint(2).y, 9.0);
  // The original keeps its diagonal value, 2 ÷ 3 for the third of four points, so the copy has its
  // own points.
  EXPECT_DOUBLE_EQ(s.GetPoint(2).y, 2.0 / 3.0);
}

TEST(Spline, DegenerateCounts) {
  Spline one;
  one.InitSpline(kLinear, 1, 0.0, 1.0);  // divides by zero: the point is not a number
  EXPECT_TRUE(std::isnan(one.GetPoint(0).y));
  EXPECT_TRUE(std::isnan(one.GetYValX(0.5)));
  one.SetY(0, 7.0);
  EXPECT_EQ(one.GetYValX(-3.0), 7.0);
  EXPECT_EQ(one.GetYValX(3.0), 7.0);

  Spline none;
  // A negative count gives an empty curve, which throws just like one never initialised.
  none.InitSpline(kLinear, -4, 0.0, 1.0);
  EXPECT_EQ(none.GetNumberOfPoints(), 0);
  EXPECT_THROW(none.GetYValX(0.5), fw::OutOfBoundsException);
}

TEST(Spline, NotANumberStaysOnTheCurve) {
  Spline s;
  s.InitSpline(kLinear, 5, 0.0, 1.0);
  // Not-a-number fails every comparison, so range checks on x cannot catch it; the result must be
  // not-a-number, without an exception.
  EXPECT_TRUE(std::isnan(s.GetYValX(std::nan(""))));
}

}  // namespace
