#include "colour/spline.h"

#include <string>

#include "colour/integer.h"
#include "fw/exceptions.h"

void Spline::CheckIndex(std::int64_t index) const {
  // The storage size is checked as well, so that a count changed by hand can
  // never reach outside the points.
  if (index < 0 || index > mNumPoints - 1 || static_cast<std::uint64_t>(index) >= mPoint.size())
    throw fw::OutOfBoundsException("Spline: point index " + std::to_string(index) + " out of bounds");
}

std::shared_ptr<Spline> Spline::Duplicate() const {
  auto copy = std::make_shared<Spline>();
  copy->mBias = mBias;
  copy->mEnd = mEnd;
  copy->mNumPoints = mNumPoints;
  copy->mSplineType = mSplineType;
  copy->mStart = mStart;
  copy->mTension = mTension;
  copy->mPoint = mPoint;
  return copy;
}

std::int64_t Spline::GetNumberOfPoints() const { return mNumPoints; }

Spline::SplinePoint Spline::GetPoint(std::int64_t index) const {
  CheckIndex(index);
  return mPoint[static_cast<size_t>(index)];
}

std::int64_t Spline::GetY(std::int64_t index) const {
  CheckIndex(index);
  return colour::RoundToInt64(mPoint[static_cast<size_t>(index)].y);
}

double Spline::GetYValX(double x) const {
  CheckIndex(0);
  const std::int64_t n = mNumPoints;
  CheckIndex(n - 1);
  const SplinePoint& first = mPoint.front();
  const SplinePoint& last = mPoint[static_cast<size_t>(n - 1)];
  if (n == 1 || x <= first.x) return first.y;
  if (x >= last.x) return last.y;
  // The search stops at the last segment even when no point lies above x
  // (x or a point's x not a number), so it never leaves the curve.
  std::int64_t i = 1;
  while (i < n - 1 && !(mPoint[static_cast<size_t>(i)].x > x)) ++i;
  const SplinePoint& p0 = mPoint[static_cast<size_t>(i - 1)];
  const SplinePoint& p1 = mPoint[static_cast<size_t>(i)];
  double t = (x - p0.x) / (p1.x - p0.x);
  return p0.y + (p1.y - p0.y) * t;
}

void Spline::InitSpline(SplineType kind, std::int64_t count, double start, double end) {
  // A negative count lays out no points.
  if (count < 0) count = 0;
  mEnd = end;
  mStart = start;
  mSplineType = kind;
  mNumPoints = count;
  mPoint.resize(static_cast<size_t>(count));
  double step = (end - start) / static_cast<double>(count - 1);
  for (std::int64_t i = 0; i < count; ++i) {
    double v = step * static_cast<double>(i);
    mPoint[static_cast<size_t>(i)] = {v, v};
  }
}

void Spline::SetPoint(std::int64_t index, SplinePoint point) {
  CheckIndex(index);
  mPoint[static_cast<size_t>(index)] = point;
}

void Spline::SetY(std::int64_t index, double y) {
  CheckIndex(index);
  mPoint[static_cast<size_t>(index)].y = y;
}
