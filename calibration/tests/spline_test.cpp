/*
 * Checks how a spline is evaluated, resampled, fitted with a gamma and copied, and how the item
 * array inserts and fetches. A spline gets its kind, point count and range first and its points
 * afterwards; the expected values are worked out by hand from those points. Each test makes its
 * own objects, so none depends on what another left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Spline.h"

namespace {

// InitSpline has to come first: it sets the point count, and SetXY has no effect on an index
// outside that count. The range from low to high limits the evaluated y, not the stored points.
std::unique_ptr<CSpline> Make(SplineType kind, const std::vector<Point2D>& points, double low = 0, double high = 1) {
  auto s = std::make_unique<CSpline>();
  s->InitSpline(kind, static_cast<int>(points.size()), low, high);
  for (size_t i = 0; i < points.size(); ++i) s->SetXY(static_cast<int>(i), points[i].x, points[i].y);
  return s;
}

TEST(Spline, NewSplineAndIdentityInit) {
  CSpline s;
  EXPECT_EQ(s.GetSplineType(), kSplineCatmullRom);
  EXPECT_EQ(s.GetNumberOfPoints(), 0);
  EXPECT_EQ(s.InitSpline(kSplineLinear, 11, 0.0, 1.0), 0);
  ASSERT_EQ(s.GetNumberOfPoints(), 11);
  for (int i = 0; i < 11; ++i) {
    // The exact comparison tells the two apart: as doubles 0.1 * 3 is 0.30000000000000004, while 3
    // / 10.0 is 0.3.
    EXPECT_EQ(s.GetX(i), 0.1 * i);  // step x i, not i / 10
    EXPECT_EQ(s.GetY(i), 0.1 * i);
  }
  EXPECT_EQ(s.GetYValX(0.5), 0.5);
}

TEST(Spline, LinearEvaluationAndRange) {
  struct Case {
    double high, x, want;
  } cases[] = {
      {1.0, 0.75, 0.7}, {1.0, -1.0, 0.2}, {1.0, 2.0, 0.8}, {1.0, 0.25, 0.4},
      {0.65, 0.75, 0.65},  // clamped to the range
      {0.65, 2.0, 0.8},    // beyond the last point: the last y, unclamped
  };
  // At x = 0.75 the line from 0.6 to 0.8 gives 0.7, which a high of 0.65 cuts to 0.65. Left of the
  // first point the first y, 0.2, comes back.
  for (const auto& c : cases) {
    auto s = Make(kSplineLinear, {{0, 0.2}, {0.5, 0.6}, {1, 0.8}}, 0.0, c.high);
    EXPECT_NEAR(s->GetYValX(c.x), c.want, 1e-12) << "x=" << c.x << " high=" << c.high;
  }
}

TEST(Spline, CatmullRomPassesThroughItsPointsAndIsSmooth) {
  auto s = Make(kSplineCatmullRom, {{0, 0}, {0.25, 0.1}, {0.5, 0.3}, {0.75, 0.6}, {1, 1}});
  EXPECT_NEAR(s->GetYValX(0.5), 0.3, 1e-12);
  // Half-way between points 1 and 2 with P0..P3 = 0, 0.1, 0.3, 0.6.
  double t = 0.5;
  // At t = 0.5 the four weights are -0.0625, 0.5625, 0.5625 and -0.0625, so the sum is 0.05625 +
  // 0.16875 - 0.0375 = 0.1875. A straight line would give 0.2, so the value also tells the two
  // kinds apart.
  double want = 0 * (-0.5 * t + t * t - 0.5 * t * t * t) + 0.1 * (1 - 2.5 * t * t + 1.5 * t * t * t) +
                0.3 * (0.5 * t + 2 * t * t - 1.5 * t * t * t) + 0.6 * (-0.5 * t * t + 0.5 * t * t * t);
  EXPECT_NEAR(s->GetYValX(0.375), want, 1e-12);
  EXPECT_NEAR(want, 0.1875, 1e-12);
}

TEST(Spline, SetNumberOfPoints) {
  CSpline s;
  s.InitSpline(kSplineLinear, 11, 0, 1);
  EXPECT_EQ(s.SetNumberOfPoints(11), 0);
  EXPECT_EQ(s.GetNumberOfPoints(), 11);
  // A new count resamples the curve over its range: the 11 identity points become 3, at x = 0, 0.5
  // and 1.
  EXPECT_EQ(s.SetNumberOfPoints(3), 0);
  ASSERT_EQ(s.GetNumberOfPoints(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.GetX(i), i * 0.5);
    EXPECT_DOUBLE_EQ(s.GetY(i), i * 0.5);
  }
  EXPECT_EQ(s.SetNumberOfPoints(0), 0);
  EXPECT_EQ(s.GetNumberOfPoints(), 0);
  // After a count of 0 there is no curve left to resample, so the new points are all (0, 0)
  // instead of an identity ramp.
  EXPECT_EQ(s.SetNumberOfPoints(5), 0);
  ASSERT_EQ(s.GetNumberOfPoints(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.GetX(i), 0.0);
    EXPECT_EQ(s.GetY(i), 0.0);
  }
}

TEST(Spline, GammaCurveAndFit) {
  CSpline s;
  s.InitSpline(kSplineLinear, 11, 0, 1);
  s.SetSplineGamma(2.2);
  EXPECT_EQ(s.GetY(5), std::pow(0.5, 2.2));
  EXPECT_EQ(s.GetX(5), 0.1 * 5);
  // Both start values differ from the expected results, so a fit that wrote nothing would fail the
  // checks.
  double gamma = 0, error = 1;
  s.GetSplineGamma(&gamma, &error);
  EXPECT_NEAR(gamma, 2.2, 1e-9);
  EXPECT_LT(error, 1e-12);

  // Every inner y = 1: every candidate is 0, nothing is chosen.
  for (int i = 1; i < 10; ++i) s.SetY(i, 1.0);
  // gamma still holds about 2.2 from the first fit; reading 0 afterwards shows that the outputs
  // are written even when no candidate is chosen.
  s.GetSplineGamma(&gamma, &error);
  EXPECT_EQ(gamma, 0.0);
  EXPECT_EQ(error, 0.0);
}

TEST(Spline, SetPointClampsTheCallersPointSetXYDoesNot) {
  CSpline s;
  s.InitSpline(kSplineLinear, 3, 0, 1);
  Point2D p{1.2, -0.1};
  s.SetPoint(1, p);
  EXPECT_EQ(p.x, 1.0);
  EXPECT_EQ(p.y, 0.0);
  EXPECT_EQ(s.GetX(1), 1.0);
  EXPECT_EQ(s.GetY(1), 0.0);
  s.SetXY(1, 1.2, -0.1);
  EXPECT_EQ(s.GetX(1), 1.2);
  EXPECT_EQ(s.GetY(1), -0.1);
  // With three points the valid indices are 0 to 2, so 3 is the first one past the end.
  s.SetXY(3, 9, 9);  // outside: no effect
  s.SetY(-1, 9);
  EXPECT_EQ(s.GetNumberOfPoints(), 3);
  EXPECT_EQ(s.GetY(2), 1.0);
}

TEST(Spline, DataLookup) {
  auto s = Make(kSplineData, {{0, 0.1}, {0.5, 0.4}, {1, 0.9}});
  // The lookup does not weigh by distance: between two points it gives the mean of their y, so
  // 0.25 yields (0.1 + 0.4) / 2 = 0.25. An inner point counts with the interval to its right,
  // which is why 0.5 and 0.75 both yield 0.65. The first x yields 0, not its stored 0.1.
  struct Case {
    double x, want;
  } cases[] = {{0.0, 0.0}, {0.25, 0.25}, {0.5, 0.65}, {1.0, 0.9}, {0.75, 0.65}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(s->GetYValXData(c.x), c.want) << c.x;
    EXPECT_DOUBLE_EQ(s->GetYValX(c.x), c.want) << c.x;  // a data spline evaluates the same way
  }
}

TEST(Spline, CopyIsIndependent) {
  auto source = Make(kSplineData, {{0, 0.1}, {0.5, 0.4}, {1, 0.9}}, 0.0, 0.95);
  CSpline copy;
  EXPECT_EQ(copy.Copy(source.get()), 0);
  CSpline assigned;
  EXPECT_EQ(assigned = source.get(), &assigned);
  for (CSpline* c : {&copy, &assigned}) {
    EXPECT_EQ(c->GetSplineType(), kSplineData);
    EXPECT_EQ(c->GetRangeHigh(), 0.95);
    ASSERT_EQ(c->GetNumberOfPoints(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c->GetX(i), source->GetX(i));
      EXPECT_EQ(c->GetY(i), source->GetY(i));
    }
  }
  // A change to the copy must not reach the source, so the points cannot be shared between them.
  copy.SetY(1, 0.0);
  EXPECT_EQ(source->GetY(1), 0.4);
  // A null source and the spline itself both count as success and leave the points alone; the 0.0
  // set above must survive.
  EXPECT_EQ(copy.Copy(nullptr), 0);
  EXPECT_EQ(copy.Copy(&copy), 0);
  EXPECT_EQ(copy.GetY(1), 0.0);
}

TEST(DynamicArray, InsertShiftsAndAppends) {
  LDynamicArray a(sizeof(int), 0);
  int one = 1, two = 2, three = 3;
  // The arguments are the number of copies, the position counted from 1, and the item, which is
  // repeated for each copy.
  a.InsertItemsAt(2, 1, &one);    // 1 1
  a.InsertItemsAt(1, 1, &two);    // 2 1 1
  a.InsertItemsAt(1, 99, &three); // appended: 2 1 1 3
  a.InsertItemsAt(0, 1, &three);  // nothing
  ASSERT_EQ(a.GetCount(), 4u);
  int want[] = {2, 1, 1, 3}, got = 0;
  for (long i = 1; i <= 4; ++i) {
    ASSERT_TRUE(a.FetchItemAt(i, &got));
    EXPECT_EQ(got, want[i - 1]);
  }
  // A marker no insertion used: a failed fetch must leave the caller's variable untouched.
  got = -5;
  EXPECT_FALSE(a.FetchItemAt(0, &got));
  EXPECT_FALSE(a.FetchItemAt(5, &got));
  EXPECT_EQ(got, -5);
}

}  // namespace
