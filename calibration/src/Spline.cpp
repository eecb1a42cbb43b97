/*
 * Stores a curve as ordered x/y points and evaluates it between them. CSpline owns one
 * LDynamicArray holding the points and replaces it whole on init, resize and copy, allocating the
 * new array before deleting the old one. CSpline indexes from 0 and the array from 1, so calls
 * across that border add 1. mNumPoints is kept apart from the array's own count and bounds the
 * index checks of the point accessors. GetYValX evaluates by the curve's type, and
 * SetNumberOfPoints uses it to resample.
 */
#include "Spline.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// --- LDynamicArray ---------------------------------------------------------------

LDynamicArray::LDynamicArray(unsigned long itemSize, unsigned long initialCapacity) : mItemSize(itemSize) {
  if (initialCapacity > 0) AllocateSpace(initialCapacity);
}

LDynamicArray::~LDynamicArray() { std::free(mItems); }

bool LDynamicArray::ValidIndex(long position) const {
  return position >= 1 && static_cast<uint32_t>(position) <= mItemCount;
}

void LDynamicArray::AllocateSpace(unsigned long items) {
  // On failure realloc leaves the old block valid and mItems still points to it, so the throw
  // loses no items.
  void* block = std::realloc(mItems, items * mItemSize);
  if (!block) throw std::bad_alloc();
  mItems = static_cast<unsigned char*>(block);
  mCapacity = items;
}

void LDynamicArray::ShiftItems(long from, long to, long count) {
  std::memmove(GetItemPtr(to), GetItemPtr(from), static_cast<size_t>(count) * mItemSize);
}

void LDynamicArray::PokeItem(long position, const void* item) {
  std::memcpy(GetItemPtr(position), item, mItemSize);
}

void LDynamicArray::PeekItem(long position, void* out) const {
  std::memcpy(out, GetItemPtr(position), mItemSize);
}

void LDynamicArray::InsertItemsAt(unsigned long count, long position, const void* item) {
  if (count == 0) return;
  unsigned long newCount = mItemCount + count;
  // Grows before mItemCount changes, so a failed allocation leaves the array as it was.
  if (newCount > mCapacity) AllocateSpace(newCount + 1);
  unsigned long oldCount = mItemCount;
  mItemCount = newCount;
  if (position > static_cast<long>(oldCount)) {
    position = static_cast<long>(oldCount) + 1;
  } else {
    if (position < 1) position = 1;
    // Moves the tail up to open the gap: inserting 2 items at position 3 of 5 moves items 3 to 5
    // onto 5 to 7.
    if (oldCount > 0)
      ShiftItems(position, position + static_cast<long>(count), static_cast<long>(oldCount) - position + 1);
  }
  if (item)
    for (unsigned long k = 0; k < count; ++k) PokeItem(position + static_cast<long>(k), item);
}

bool LDynamicArray::FetchItemAt(long position, void* out) const {
  if (!ValidIndex(position)) return false;
  PeekItem(position, out);
  return true;
}

void LDynamicArray::SetItemAt(long position, const void* item) {
  if (ValidIndex(position)) PokeItem(position, item);
}

void* LDynamicArray::GetItemPtr(long position) const { return mItems + (position - 1) * mItemSize; }

// --- CSpline ------------------------------------------------------------------------

CSpline::~CSpline() { delete mPoints; }

int16_t CSpline::InitSpline(SplineType kind, int n, double low, double high) {
  double step = (high - low) / (n - 1);
  auto storage = std::make_unique<LDynamicArray>(sizeof(Point2D), n > 0 ? n : 0);
  delete mPoints;
  mPoints = storage.release();
  mNumPoints = n;
  mRangeLow = low;
  mRangeHigh = high;
  for (int i = 0; i < n; ++i) {
    double d = step * i;
    InsertPoint(Point2D{d, d}, i);
  }
  mSplineType = kind;
  return 0;
}

int CSpline::GetNumberOfPoints() const { return mNumPoints; }

void CSpline::SetSplineGamma(const double& gamma) {
  int n = mNumPoints;
  if (n < 2) return;
  for (int i = 0; i < n; ++i) {
    // Uses the even index grid, not the stored x: with 5 points and gamma 2, point 2 gets 0.5^2 =
    // 0.25.
    double y = std::pow(static_cast<double>(i) / (n - 1), gamma);
    SetY(i, y);
  }
}

// Each point with x strictly between 0 and 1 proposes the exponent that passes through it, e.g. x
// 0.5, y 0.25 gives log 0.25 / log 0.5 = 2. Each proposal is then scored by its squared residuals
// over those points, and the lowest nonzero sum wins.
void CSpline::GetSplineGamma(double* gamma, double* error) const {
  int n = mNumPoints;
  std::vector<double> g(n > 0 ? n : 0, 0.0), s(n > 0 ? n : 0, 0.0);
  auto inner = [](double x) { return x > 0.0 && x < 1.0; };
  for (int i = 0; i < n; ++i) {
    double x = GetX(i);
    g[i] = inner(x) ? std::log(GetY(i)) / std::log(x) : 0.0;
  }
  for (int i = 0; i < n; ++i) {
    if (g[i] == 0.0) continue;
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
      double x = GetX(j);
      if (!inner(x)) continue;
      double r = GetY(j) - std::pow(x, g[i]);
      sum += r * r;
    }
    s[i] = sum;
  }
  double best = 9999.0;
  int chosen = 0;
  for (int i = 0; i < n; ++i) {
    if (s[i] != 0.0 && s[i] < best) {
      best = s[i];
      chosen = i;
    }
  }
  *gamma = n > 0 ? g[chosen] : 0.0;
  *error = n > 0 ? 100.0 * s[chosen] : 0.0;
}

int16_t CSpline::SetNumberOfPoints(int n) {
  if (n == mNumPoints) return 0;
  if (n < 0) return 0;
  try {
    auto storage = std::make_unique<LDynamicArray>(sizeof(Point2D), n);
    Point2D zero{0.0, 0.0};
    // SetItemAt ignores positions past the item count, so the slots must exist before the loop
    // fills them. A curve that had no points keeps these zeros.
    storage->InsertItemsAt(n, 1, &zero);
    if (mNumPoints > 0) {
      for (int i = 0; i < n; ++i) {
        double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        // Reads the old curve, so mPoints and mNumPoints must stay untouched until the loop ends.
        Point2D p{x, GetYValX(x)};
        storage->SetItemAt(i + 1, &p);
      }
    }
    delete mPoints;
    mPoints = storage.release();
    mNumPoints = n;
    return 0;
  } catch (const std::bad_alloc&) {
    return kMemoryFullError;
  }
}

void CSpline::CopyFrom(const CSpline* source) {
  int n = source->mNumPoints;
  auto storage = std::make_unique<LDynamicArray>(sizeof(Point2D), n > 0 ? n : 0);
  for (int i = 0; i < n; ++i) {
    Point2D p = source->GetPoint(i);
    storage->InsertItemsAt(1, i + 1, &p);
  }
  delete mPoints;
  mPoints = storage.release();
  mSplineType = source->mSplineType;
  mNumPoints = n;
  mRangeLow = source->mRangeLow;
  mRangeHigh = source->mRangeHigh;
}

int CSpline::Copy(const CSpline* source) {
  if (source && source != this) CopyFrom(source);
  return 0;
}

CSpline* CSpline::operator=(const CSpline* source) {
  if (source && source != this) CopyFrom(source);
  return this;
}

void CSpline::SetPoint(int i, Point2D& p) {
  ClampPoint(p);
  if (mPoints && i >= 0 && i < mNumPoints) mPoints->SetItemAt(i + 1, &p);
}

Point2D CSpline::GetPoint(int i) const {
  Point2D p{0.0, 0.0};
  if (mPoints && i >= 0 && i < mNumPoints) mPoints->FetchItemAt(i + 1, &p);
  return p;
}

void CSpline::InsertPoint(Point2D p, int i) {
  if (!mPoints) mPoints = new LDynamicArray(sizeof(Point2D), 0);
  mPoints->InsertItemsAt(1, static_cast<long>(i) + 1, &p);
}

double CSpline::GetX(int i) const { return GetPoint(i).x; }

double CSpline::GetY(int i) const { return GetPoint(i).y; }

void CSpline::SetY(int i, const double& y) {
  if (i < 0 || i >= mNumPoints) return;
  Point2D p = GetPoint(i);
  p.y = y;
  mPoints->SetItemAt(i + 1, &p);
}

void CSpline::SetXY(int i, const double& x, const double& y) {
  if (!mPoints || i < 0 || i >= mNumPoints) return;
  Point2D p{x, y};
  mPoints->SetItemAt(i + 1, &p);
}

void CSpline::ClampPoint(Point2D& p) const {
  for (double* v : {&p.y, &p.x}) {
    if (*v < mRangeLow)
      *v = mRangeLow;
    else if (*v > mRangeHigh)
      *v = mRangeHigh;
  }
}

double CSpline::GetYValX(const double& x) const {
  if (mSplineType == kSplineData) return GetYValXData(x);
  int n = mNumPoints;
  if (n <= 0) return 0.0;
  // These early returns hold the end values outside the points and leave the search below a
  // segment with both ends present.
  if (x <= GetX(0)) return GetY(0);
  if (x >= GetX(n - 1)) return GetY(n - 1);
  if (x == 0.0) return GetY(0);
  if (x == 1.0) return GetY(n - 1);

  int k = n - 2;
  for (int i = 1; i < n; ++i) {
    if (GetX(i) > x) {
      k = i - 1;
      break;
    }
  }
  double p1 = GetY(k), p2 = GetY(k + 1);
  // An end segment lacks an outer neighbour, so one is extrapolated in a straight line: y0 = 0 and
  // y1 = 0.2 give p0 = -0.2.
  double p0 = k == 0 ? GetY(0) - (GetY(1) - GetY(0)) : GetY(k - 1);
  double p3 = k == n - 2 ? p2 + (p2 - p1) : GetY(k + 2);
  double t = (x - GetX(k)) * (1.0 / (GetX(k + 1) - GetX(k)));

  double r;
  if (mSplineType == kSplineLinear) {
    r = p1 + (p2 - p1) * t;
  } else {
    double t2 = t * t, t3 = t2 * t;
    // Catmull-Rom weights, which sum to 1; at t = 0.5 they are -0.0625, 0.5625, 0.5625 and
    // -0.0625.
    r = p0 * (-0.5 * t + t2 - 0.5 * t3) + p1 * (1.0 - 2.5 * t2 + 1.5 * t3) + p2 * (0.5 * t + 2.0 * t2 - 1.5 * t3) +
        p3 * (-0.5 * t2 + 0.5 * t3);
  }
  if (r < mRangeLow)
    r = mRangeLow;
  else if (r > mRangeHigh)
    r = mRangeHigh;
  return r;
}

double CSpline::GetYValXData(double x) const {
  if (x == 0.0) return 0.0;
  int n = mNumPoints;
  if (n <= 0) return 0.0;
  // Positions are 1-based, with lo = 0 and hi = n + 1 just outside the points; mid and probe keep
  // the last position tested, which borders the gap holding x.
  long lo = 0, hi = static_cast<long>(n) + 1, mid = 1;
  Point2D probe = GetPoint(0);
  while (hi - lo > 1) {
    mid = (lo + hi) / 2;
    probe = GetPoint(static_cast<int>(mid - 1));
    if (x >= probe.x)
      lo = mid;
    else
      hi = mid;
  }
  if (x == probe.x) return probe.y;
  // Between points the result is the mean of the two neighbouring y values, not an interpolation:
  // x 0.6 between (0.5, 0.4) and (1, 1) gives 0.7. Outside the points the probe's y is averaged
  // with itself.
  if (x < probe.x) {
    double other = mid > 1 ? GetY(static_cast<int>(mid - 2)) : probe.y;
    return (probe.y + other) / 2.0;
  }
  double other = mid < n ? GetY(static_cast<int>(mid)) : probe.y;
  return (probe.y + other) / 2.0;
}
