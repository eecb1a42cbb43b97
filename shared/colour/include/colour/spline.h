// A curve through a list of points, evaluated at any x. Tone curves use the
// linear kind on the unit interval.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Spline {
 public:
  struct SplinePoint {
    double x = 0.0;
    double y = 0.0;
  };
  // The curve kind. Every curve of the application is linear; a new curve
  // has kind 4, and InitSpline keeps whatever value it is given. GetYValX
  // evaluates every kind as the linear one.
  enum class SplineType : std::int64_t { Linear = 7 };

  Spline() = default;

  std::shared_ptr<Spline> Duplicate() const;
  std::int64_t GetNumberOfPoints() const;
  // The index functions throw the framework's OutOfBoundsException for an
  // index below 0 or above mNumPoints − 1 and then change nothing.
  SplinePoint GetPoint(std::int64_t index) const;
  // y of the point rounded to the nearest whole number.
  std::int64_t GetY(std::int64_t index) const;
  // Flat at the end values outside the points' range, the broken line through
  // the points inside it. Throws the framework's OutOfBoundsException on a
  // curve without points.
  double GetYValX(double x) const;
  // Lays out count points on the diagonal from 0 to end − start.
  void InitSpline(SplineType kind, std::int64_t count, double start, double end);
  void SetPoint(std::int64_t index, SplinePoint point);
  void SetY(std::int64_t index, double y);

  // Kept and copied for the curve kinds that use them.
  double mBias = 0.0;
  double mEnd = 1.0;
  std::int64_t mNumPoints = 0;
  std::vector<SplinePoint> mPoint;
  SplineType mSplineType = SplineType{4};
  double mStart = 0.0;
  double mTension = 1.0;

 private:
  void CheckIndex(std::int64_t index) const;
};
