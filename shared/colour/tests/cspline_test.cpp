/*
 * Exercises a curve made of indexed points: laying it out, reading and changing points, evaluating
 * it at any x, estimating a gamma and copying it. InitSpline has to come first, because it fixes
 * the number of points and the setters accept only existing indices. Curve wraps that order for
 * most tests, which then replace or read points and compare results. Bad indices, empty curves and
 * not-a-number are expected to raise OutOfBoundsException.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colour/cspline.h"
#include "fw/exceptions.h"

namespace {

constexpr CSpline::SplineType kLinear = CSpline::SplineType::Linear;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// InitSpline creates the points on a diagonal, then SetXY overwrites them one by one. Reversing
// the order would raise, since a new curve has no points to set. Points should be given in rising
// x.
CSpline Curve(std::initializer_list<CSpline::SplinePoint> points) {
  CSpline s;
  s.InitSpline(kLinear, static_cast<std::int64_t>(points.size()), 0.0, 1.0);
  std::int64_t i = 0;
  for (const auto& p : points) s.SetXY(i++, p.x, p.y);
  return s;
}

TEST(CSpline, NewCurve) {
  CSpline s;
  EXPECT_EQ(s.GetNumberOfPoints(), 0);
  // A new curve is not linear, so it has to go through InitSpline or have its kind set before
  // GetYValX interpolates.
  EXPECT_EQ(s.mSplineType, CSpline::SplineType{4});
  EXPECT_EQ(s.mStart, 0.0);
  EXPECT_EQ(s.mEnd, 1.0);
  EXPECT_EQ(s.mBias, 0.0);
  EXPECT_EQ(s.mTension, 1.0);
}

TEST(CSpline, InitSplineLaysOutTheDiagonalFromZero) {
  struct Case {
    std::int64_t n;
    double start, end;
    std::vector<double> at;
  } cases[] = {
      {5, 0.0, 1.0, {0, 0.25, 0.5, 0.75, 1}},
      {3, 0.5, 1.5, {0, 0.5, 1}},  // not 0.5 to 1.5
      {3, 2.0, 2.0, {0, 0, 0}},
      {0, 0.0, 1.0, {}},
  };
  for (const Case& c : cases) {
    CSpline s;
    // Point i sits at i · (end − start) / (n − 1), without start being added: from 0.5 to 1.5 with
    // 3 points the step is 0.5 and the points are 0, 0.5 and 1. Start and end are still stored as
    // given.
    s.InitSpline(kLinear, c.n, c.start, c.end);
    ASSERT_EQ(s.GetNumberOfPoints(), c.n);
    EXPECT_EQ(s.mStart, c.start);
    EXPECT_EQ(s.mEnd, c.end);
    EXPECT_EQ(s.mSplineType, kLinear);
    for (size_t i = 0; i < c.at.size(); ++i) {
      EXPECT_DOUBLE_EQ(s.GetPoint(static_cast<std::int64_t>(i)).x, c.at[i]) << c.n << " point " << i;
      EXPECT_DOUBLE_EQ(s.GetPoint(static_cast<std::int64_t>(i)).y, c.at[i]) << c.n << " point " << i;
    }
  }
  CSpline one;
  one.InitSpline(kLinear, 1, 0.0, 1.0);  // 0 / 0: the point is kept as not-a-number
  EXPECT_TRUE(std::isnan(one.GetPoint(0).x));
  EXPECT_TRUE(std::isnan(one.GetPoint(0).y));
  EXPECT_THROW(one.GetYValX(0.5), fw::OutOfBoundsException);
}

TEST(CSpline, GetYValXIsTheBrokenLineAndFlatOutside) {
  // Between (0.5, 0.2) and (1, 1), x = 0.75 is halfway, so y = 0.2 + 0.5 · 0.8 = 0.6. Left of the
  // first point and right of the last, the end value is held.
  const CSpline s = Curve({{0, 0}, {0.5, 0.2}, {1, 1}});
  const struct {
    double x, y;
  } cases[] = {{0.75, 0.6}, {0.5, 0.2}, {-1, 0}, {2, 1}, {0.25, 0.1}, {1, 1}, {0, 0}};
  for (const auto& c : cases) EXPECT_NEAR(s.GetYValX(c.x), c.y, 1e-15) << c.x;

  // A single point gives a constant curve, even at x values that miss it.
  const CSpline lone = Curve({{0.3, 0.7}});
  for (double x : {-5.0, 0.3, 0.31, 9.0}) EXPECT_EQ(lone.GetYValX(x), 0.7) << x;

  CSpline other = Curve({{0, 0}, {0.5, 0.2}, {1, 1}});
  // The kind matters only between the points: 0.75 now gives 0, while 2.0 still gives the last y.
  other.mSplineType = CSpline::SplineType{4};
  EXPECT_EQ(other.GetYValX(0.75), 0.0);  // inside the range: only kind 7 interpolates
  EXPECT_EQ(other.GetYValX(2.0), 1.0);
}

TEST(CSpline, NotANumberAndEmptyRaiseBeforeAnyRead) {
  EXPECT_THROW(CSpline().GetYValX(0.5), fw::OutOfBoundsException);
  EXPECT_THROW(Curve({{0, 0}, {1, 1}}).GetYValX(kNaN), fw::OutOfBoundsException);
  // The first x lies below 0.5 and the others compare false with everything, so no segment
  // encloses 0.5 and the call raises.
  EXPECT_THROW(Curve({{0, 0}, {kNaN, 0.5}, {kNaN, 1}}).GetYValX(0.5), fw::OutOfBoundsException);
}

TEST(CSpline, GetYRoundsToTheNearestWholeNumber) {
  const CSpline s = Curve({{0, 2.6}, {0.5, -2.6}, {1, 0.49}});
  // GetY takes a point's index and returns its rounded y; GetYValX takes an x position and returns
  // an unrounded value.
  EXPECT_EQ(s.GetY(0), 3);
  EXPECT_EQ(s.GetY(1), -3);
  EXPECT_EQ(s.GetY(2), 0);
}

TEST(CSpline, IndexOutsideThePointsRaisesAndChangesNothing) {
  CSpline s = Curve({{0, 0}, {0.5, 0.2}, {1, 1}});
  // The nearest indices on either side of the valid range 0 to 2.
  for (std::int64_t i : {std::int64_t{-1}, std::int64_t{3}}) {
    EXPECT_THROW(s.GetPoint(i), fw::OutOfBoundsException) << i;
    EXPECT_THROW(s.GetY(i), fw::OutOfBoundsException) << i;
    EXPECT_THROW(s.SetPoint(i, {9, 9}), fw::OutOfBoundsException) << i;
    EXPECT_THROW(s.SetXY(i, 9, 9), fw::OutOfBoundsException) << i;
    EXPECT_THROW(s.SetY(i, 9), fw::OutOfBoundsException) << i;
    try {
      s.GetPoint(i);
    } catch (const fw::OutOfBoundsException& e) {
      EXPECT_STREQ(e.what(), "") << "raised without a message";
    }
  }
  // The refused writes of 9 above must have left the number of points and the values as they were.
  ASSERT_EQ(s.GetNumberOfPoints(), 3);
  EXPECT_EQ(s.GetPoint(2).x, 1.0);
  EXPECT_EQ(s.GetPoint(2).y, 1.0);
  s.SetY(1, 0.3);
  EXPECT_EQ(s.GetPoint(1).x, 0.5);
  EXPECT_EQ(s.GetPoint(1).y, 0.3);
  s.SetPoint(1, {0.4, 0.1});
  EXPECT_EQ(s.GetPoint(1).x, 0.4);
}

TEST(CSpline, GetSplineGammaPicksTheBestPerPointGamma) {
  struct Case {
    std::vector<CSpline::SplinePoint> points;
    double gamma, deviation;
  } cases[] = {
      {{{0, 0}, {0.25, 0.05}, {0.5, 0.2}, {0.75, 0.55}, {1, 1}}, 2.1609640, 0.0725074},
      {{{0, 0}, {0.5, 0.25}, {1, 1}}, 0, 0},  // the only candidate fits exactly: never chosen
      {{{0, 0}, {1, 1}}, 0, 0},               // no inner point
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    CSpline s;
    s.InitSpline(kLinear, static_cast<std::int64_t>(c.points.size()), 0.0, 1.0);
    for (size_t i = 0; i < c.points.size(); ++i) s.SetPoint(static_cast<std::int64_t>(i), c.points[i]);
    // Starting from −1 shows that both results are written in every case. A result of 0 and 0 may
    // mean an exact fit as well as a curve without inner points.
    double gamma = -1, deviation = -1;
    s.GetSplineGamma(gamma, deviation);
    EXPECT_NEAR(gamma, c.gamma, 5e-8) << c.points.size() << " points";
    EXPECT_NEAR(deviation, c.deviation, 5e-8) << c.points.size() << " points";
  }
}

TEST(CSpline, DuplicateSharesNothing) {
  CSpline s = Curve({{0, 0}, {0.5, 0.2}, {1, 1}});
  s.mBias = 0.5;
  s.mTension = 2.0;
  const auto copy = s.Duplicate();
  ASSERT_EQ(copy->GetNumberOfPoints(), 3);
  EXPECT_EQ(copy->mBias, 0.5);
  EXPECT_EQ(copy->mTension, 2.0);
  EXPECT_EQ(copy->mSplineType, kLinear);
  EXPECT_EQ(copy->GetPoint(1).y, 0.2);
  // Changes a point of the copy only; if the two shared their points, the original would change
  // with it.
  copy->SetXY(1, 0.6, 0.9);
  EXPECT_EQ(s.GetPoint(1).x, 0.5);
  EXPECT_EQ(s.GetPoint(1).y, 0.2);
}

}  // namespace
