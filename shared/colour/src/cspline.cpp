#include "colour/cspline.h"

#include <cmath>

#include "fw/exceptions.h"

void CSpline::CheckIndex(std::int64_t index) const {
  // The storage is checked too, so that a count changed by hand never reaches
  // outside the points.
  if (index < 0 || index >= mNumPoints || static_cast<std::uint64_t>(index) >= mPoint.size())
    throw fw::OutOfBoundsException("");
}

std::shared_ptr<CSpline> CSpline::Duplicate() const {
  auto copy = std::make_shared<CSpline>();
  copy->mPoint.resize(mPoint.size());
  copy->mEnd = mEnd;
  copy->mNumPoints = mNumPoints;
  copy->mBias = mBias;
  copy->mSplineType = mSplineType;
  copy->mStart = mStart;
  copy->mTension = mTension;
  for (size_t i = 0; i < mPoint.size(); ++i) copy->mPoint[i] = mPoint[i];
  return copy;
}

std::int64_t CSpline::GetNumberOfPoints() const { return mNumPoints; }

CSpline::SplinePoint CSpline::GetPoint(std::int64_t index) const {
  CheckIndex(index);
  return mPoint[static_cast<size_t>(index)];
}

std::int64_t CSpline::GetY(std::int64_t index) const {
  CheckIndex(index);
  const double y = std::round(mPoint[static_cast<size_t>(index)].y);
  // Beyond the 64-bit range (or not a number) the nearest end, never undefined.
  if (std::isnan(y)) return 0;
  if (y >= 9223372036854775808.0) return INT64_MAX;
  if (y < -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(y);
}

double CSpline::GetYValX(double x) const {
  // An empty curve and a not-a-number x would search past the last point.
  if (mNumPoints < 1 || mPoint.empty()) throw fw::OutOfBoundsException("CSpline: the curve has no points");
  if (std::isnan(x)) throw fw::OutOfBoundsException("CSpline: x is not a number");
  const std::int64_t n = mNumPoints;
  CheckIndex(n - 1);
  const SplinePoint& first = mPoint.front();
  const SplinePoint& last = mPoint[static_cast<size_t>(n - 1)];
  if (x <= first.x) return first.y;
  if (x >= last.x) return last.y;
  // Only a not-a-number end point leaves a lone point without an answer.
  if (n < 2) throw fw::OutOfBoundsException("CSpline: no segment holds x");
  std::int64_t i = 1;
  while (i < n - 1 && !(mPoint[static_cast<size_t>(i)].x > x)) ++i;
  if (!(mPoint[static_cast<size_t>(i)].x > x)) {
    // Only a not-a-number x among the points gets here: no segment holds x.
    throw fw::OutOfBoundsException("CSpline: no segment holds x");
  }
  if (mSplineType != SplineType::Linear) return 0.0;
  const SplinePoint& p0 = mPoint[static_cast<size_t>(i - 1)];
  const SplinePoint& p1 = mPoint[static_cast<size_t>(i)];
  const double t = (x - p0.x) / (p1.x - p0.x);
  return p0.y + (p1.y - p0.y) * t;
}

void CSpline::InitSpline(SplineType kind, std::int64_t n, double start, double end) {
  if (n < 0) n = 0;  // a negative count lays out no points
  mSplineType = kind;
  mNumPoints = n;
  mStart = start;
  mEnd = end;
  mPoint.assign(static_cast<size_t>(n), SplinePoint{});
  const double step = (end - start) / static_cast<double>(n - 1);
  for (std::int64_t i = 0; i < n; ++i) {
    const double v = static_cast<double>(i) * step;
    mPoint[static_cast<size_t>(i)] = {v, v};
  }
}

void CSpline::SetPoint(std::int64_t index, SplinePoint point) {
  CheckIndex(index);
  mPoint[static_cast<size_t>(index)] = point;
}

void CSpline::SetXY(std::int64_t index, double x, double y) {
  CheckIndex(index);
  mPoint[static_cast<size_t>(index)] = {x, y};
}

void CSpline::SetY(std::int64_t index, double y) {
  CheckIndex(index);
  mPoint[static_cast<size_t>(index)].y = y;
}

void CSpline::GetSplineGamma(double& gamma, double& deviation) const {
  const size_t n = mPoint.size() < static_cast<std::uint64_t>(mNumPoints > 0 ? mNumPoints : 0)
                       ? mPoint.size()
                       : static_cast<size_t>(mNumPoints > 0 ? mNumPoints : 0);
  const auto inner = [](const SplinePoint& p) { return p.x > 0.0 && p.x < 1.0; };
  // One entry more than points, so that entry 0 exists without points.
  std::vector<double> candidate(n + 1, 0.0), residual(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i)
    if (inner(mPoint[i])) candidate[i] = std::log(mPoint[i].y) / std::log(mPoint[i].x);
  for (size_t i = 0; i < n; ++i) {
    if (candidate[i] == 0.0) continue;
    double sum = 0.0;
    for (size_t j = 0; j < n; ++j)
      if (inner(mPoint[j])) {
        const double d = mPoint[j].y - std::pow(mPoint[j].x, candidate[i]);
        sum += d * d;
      }
    residual[i] = sum;
  }
  size_t best = 0;
  double least = 9999.0;
  for (size_t i = 0; i < n; ++i)
    if (residual[i] != 0.0 && residual[i] < least) {
      best = i;
      least = residual[i];
    }
  gamma = candidate[best];
  deviation = 100.0 * residual[best];
}
