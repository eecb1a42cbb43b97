// Curves on the unit square: an ordered list of points and a rule for the
// values between them. Every tone curve of the library is a CSpline.
#pragma once

#include <cstddef>
#include <cstdint>

// A small growable array of fixed-size items, addressed by 1-based positions.
class LDynamicArray {
 public:
  LDynamicArray(unsigned long itemSize, unsigned long initialCapacity);
  virtual ~LDynamicArray();
  LDynamicArray(const LDynamicArray&) = delete;
  LDynamicArray& operator=(const LDynamicArray&) = delete;

  // Inserts count copies of item (or count unset items when item is null) at
  // position; positions past the end append, positions below 1 insert first.
  virtual void InsertItemsAt(unsigned long count, long position, const void* item);
  virtual bool FetchItemAt(long position, void* out) const;
  virtual void SetItemAt(long position, const void* item);
  // Start of block + (position - 1) * item size; unchecked.
  virtual void* GetItemPtr(long position) const;

  bool ValidIndex(long position) const;
  unsigned long GetCount() const { return mItemCount; }

 private:
  void AllocateSpace(unsigned long items);
  void ShiftItems(long from, long to, long count);
  void PokeItem(long position, const void* item);
  void PeekItem(long position, void* out) const;

  unsigned long mItemSize;
  unsigned long mItemCount = 0;
  unsigned long mCapacity = 0;
  unsigned char* mItems = nullptr;
};

struct Point2D {
  double x;
  double y;
};

enum SplineType : int32_t {
  kSplineCatmullRom = 4,
  kSplineData = 6,
  kSplineLinear = 7,
};

// The error code of a failed allocation, as the memory manager reports it.
constexpr int16_t kMemoryFullError = 12;

class CSpline {
 public:
  CSpline() = default;
  virtual ~CSpline();
  CSpline(const CSpline&) = delete;
  CSpline& operator=(const CSpline&) = delete;

  // n points of the identity line from low to high; always 0.
  virtual int16_t InitSpline(SplineType kind, int n, double low, double high);
  virtual int GetNumberOfPoints() const;
  // y of point i = (i / (n - 1))^gamma; x is untouched.
  virtual void SetSplineGamma(const double& gamma);
  // Fits one power-law exponent; error is 100 x the sum of squared residuals.
  virtual void GetSplineGamma(double* gamma, double* error) const;
  // Resamples the curve to n points on the grid i / (n - 1); 0 or the
  // memory error code (the spline is then unchanged).
  virtual int16_t SetNumberOfPoints(int n);
  virtual int Copy(const CSpline* source);
  // Clamps p in place, then stores it.
  virtual void SetPoint(int i, Point2D& p);
  virtual Point2D GetPoint(int i) const;
  // Inserts p at index i without changing the point count (building only).
  virtual void InsertPoint(Point2D p, int i);
  virtual double GetX(int i) const;
  virtual double GetY(int i) const;
  virtual double GetYValX(const double& x) const;
  virtual double GetYValXData(double x) const;
  virtual void SetY(int i, const double& y);
  virtual void SetXY(int i, const double& x, const double& y);
  virtual void ClampPoint(Point2D& p) const;

  CSpline* operator=(const CSpline* source);

  SplineType GetSplineType() const { return mSplineType; }
  double GetRangeLow() const { return mRangeLow; }
  double GetRangeHigh() const { return mRangeHigh; }

 private:
  void CopyFrom(const CSpline* source);

  SplineType mSplineType = kSplineCatmullRom;
  int32_t mNumPoints = 0;
  LDynamicArray* mPoints = nullptr;
  double mRangeLow = 0.0;
  double mRangeHigh = 1.0;
};
