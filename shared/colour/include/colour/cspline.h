// The analysis report's curve object: a fixed number of points, a value of
// the curve at any x and a gamma fit of the points. The report builds a
// linear curve (kind 7) from 0 to 1 and asks it for the display's gamma.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CSpline {
 public:
  struct SplinePoint {
    double x = 0.0;
    double y = 0.0;
  };
  // The curve kind: 7 is the broken line through the points. A new curve has
  // kind 4; InitSpline keeps whatever it is given. Inside the range of the
  // points every other kind gives 0.
  enum class SplineType : std::int64_t { Linear = 7 };

  CSpline() = default;

  // A new curve equal to this one that shares nothing with it.
  std::shared_ptr<CSpline> Duplicate() const;
  std::int64_t GetNumberOfPoints() const;
  // The index functions throw the framework's OutOfBoundsException for an
  // index below 0 or above mNumPoints - 1 and then change nothing.
  SplinePoint GetPoint(std::int64_t index) const;
  // y of the point rounded to the nearest whole number (halves away from 0).
  std::int64_t GetY(std::int64_t index) const;
  // The first y at or below the first x, the last y at or above the last x,
  // the broken line between them for kind 7 (0 for other kinds). Throws
  // OutOfBoundsException on a curve without points and for a not-a-number x,
  // before anything is read.
  double GetYValX(double x) const;
  // Lays out n points on the diagonal from 0 to end - start in equal steps
  // (one point becomes not-a-number twice, as the division by 0 gives).
  void InitSpline(SplineType kind, std::int64_t n, double start, double end);
  void SetPoint(std::int64_t index, SplinePoint point);
  void SetXY(std::int64_t index, double x, double y);
  void SetY(std::int64_t index, double y);
  // The per-point gamma ln y / ln x of the inner point (0 < x < 1) that
  // describes all inner points best, and 100 times its residual sum; 0 and 0
  // when no inner point has a residual above 0.
  void GetSplineGamma(double& gamma, double& deviation) const;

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
