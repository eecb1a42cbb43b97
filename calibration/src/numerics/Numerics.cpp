/*
 * Solves small linear systems and interpolates in tables. A system is solved in a fixed order:
 * GaussianElimination, MakeLU, InterchangeVector on the right-hand side, SolveLowerTriangular,
 * then SolveUpperTriangular, which leaves the solution in that vector. The row exchanges travel
 * from the first step to the third through gInter, so a second factorisation must not come between
 * them. linint and polint stand apart from this and use no shared state.
 */
#include "Numerics.h"

#include <cmath>
#include <cstdlib>
#include <limits>

int* gInter = nullptr;

namespace {

// Below this magnitude a pivot or diagonal element counts as zero (2^-52).
constexpr double kTiny = 2.220446049250313e-16;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double** MatrixAlloc(int n) {
  if (n < 1) return nullptr;
  auto** a = static_cast<double**>(std::calloc(static_cast<size_t>(n), sizeof(double*)));
  if (!a) return nullptr;
  for (int i = 0; i < n; ++i) {
    a[i] = static_cast<double*>(std::calloc(static_cast<size_t>(n), sizeof(double)));
    if (!a[i]) {
      // Only the i rows before the failed one exist, so only those are released.
      MatrixFree(a, i);
      return nullptr;
    }
  }
  return a;
}

void MatrixFree(double** a, int n) {
  if (!a) return;
  for (int i = 0; i < n; ++i) std::free(a[i]);
  std::free(a);
}

double* VectorAlloc(int n) {
  return n < 1 ? nullptr : static_cast<double*>(std::calloc(static_cast<size_t>(n), sizeof(double)));
}

int* VectorAllocInt(int n) {
  return n < 1 ? nullptr : static_cast<int*>(std::calloc(static_cast<size_t>(n), sizeof(int)));
}

// If either argument is NaN the comparison fails and b is returned.
double Max(double a, double b) { return a >= b ? a : b; }

void Swap(double* p, double* q) {
  double t = *p;
  *p = *q;
  *q = t;
}

double MaxNumber(double** a, int* row, int first, int end) {
  // Starting below zero lets a column of zeros still record a row. NaN entries lose each
  // comparison; a column of nothing else gives 0, which the caller takes as singular.
  double best = -1.0;
  for (int i = first; i < end; ++i) {
    double m = std::fabs(a[i][first]);
    if (m > best) {
      best = m;
      *row = i;
    }
  }
  return best < 0.0 ? 0.0 : best;
}

short GaussianElimination(double** a, double*, int n) {
  if (n < 1 || !a || !gInter) return 1;
  for (int i = 0; i + 1 < n; ++i) {
    int r = i;
    if (!(MaxNumber(a, &r, i, n) > 0.0)) return 1;
    if (r != i) {
      // Exchanging row pointers moves the multipliers already stored in those rows too. The
      // caller's row array is left reordered, but each row is still in it once and can be released
      // as usual.
      double* t = a[r];
      a[r] = a[i];
      a[i] = t;
    }
    gInter[i] = r;
    // Multipliers are kept negated until the end so that the update can add. Rows (4, 2) and (2,
    // 3) give -0.5, then 3 + (-0.5) * 2 = 2.
    for (int j = i + 1; j < n; ++j) a[j][i] = -a[j][i] / a[i][i];
    for (int j = i + 1; j < n; ++j)
      for (int k = i + 1; k < n; ++k) a[j][k] = a[j][k] + a[j][i] * a[i][k];
  }
  // The loop above stops before the last column, so the last pivot is tested here.
  if (!(std::fabs(a[n - 1][n - 1]) >= kTiny)) return 1;
  gInter[n - 1] = n - 1;
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j) a[i][j] = -a[i][j];
  return 0;
}

void MakeLU(double** a, double** L, double** U, int n) {
  // Only the triangles are written; the other elements of L and U keep what they held, and the
  // solvers do not read them.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) L[i][j] = a[i][j];
    L[i][i] = 1.0;
    for (int j = i; j < n; ++j) U[i][j] = a[i][j];
  }
}

int InterchangeVector(double* b, int n) {
  if (!gInter) return n;
  // The exchanges must be replayed in the order they were made. With gInter = {2, 2, 2}, (x, y, z)
  // becomes (z, y, x) and then (z, x, y).
  for (int i = 0; i < n; ++i) {
    int r = gInter[i];
    if (r >= 0 && r < n) Swap(&b[r], &b[i]);
  }
  return n;
}

short SolveLowerTriangular(double** L, double* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (!(std::fabs(L[i][i]) >= kTiny)) return 1;
    // The elements of b before i already hold solved unknowns.
    double sum = b[i];
    for (int j = 0; j < i; ++j) sum -= L[i][j] * b[j];
    b[i] = sum / L[i][i];
  }
  return 0;
}

short SolveUpperTriangular(double** U, double* b, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (!(std::fabs(U[i][i]) >= kTiny)) return 1;
    double sum = b[i];
    for (int j = i + 1; j < n; ++j) sum -= U[i][j] * b[j];
    b[i] = sum / U[i][i];
  }
  return 0;
}

double linint(const double* x, const double* y, int n, double v) {
  if (n < 1) return kNaN;
  if (n == 1) return y[1];
  // The factor n - 1 stands for one over the spacing. With x = 0, 0.5, 1 and y = 0, 10, 30, v =
  // 0.75 gives 10 + 20 * 0.25 * 2 = 20.
  for (int i = 2; i <= n; ++i)
    if (x[i] >= v) return y[i - 1] + (y[i] - y[i - 1]) * (v - x[i - 1]) * (n - 1);
  // Past the end of the table: the last value.
  return y[n];
}

double polint(const double* xa, const double* ya, int n, double x, double* dy) {
  if (n < 1) {
    if (dy) *dy = kNaN;
    return kNaN;
  }
  double local = 0.0;
  if (!dy) dy = &local;
  *dy = 0.0;
  auto* c = static_cast<double*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(double)));
  auto* d = static_cast<double*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(double)));
  if (!c || !d) {
    std::free(c);
    std::free(d);
    *dy = kNaN;
    return kNaN;
  }
  int ns = 1;
  double dif = std::fabs(x - xa[1]);
  for (int i = 1; i <= n; ++i) {
    double dift = std::fabs(x - xa[i]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
    c[i] = ya[i];
    d[i] = ya[i];
  }
  // The result starts as the value of the nearest point; ns then steps down to index the
  // corrections.
  double y = ya[ns--];
  for (int m = 1; m < n; ++m) {
    for (int i = 1; i <= n - m; ++i) {
      double ho = xa[i] - x;
      double hp = xa[i + m] - x;
      double w = c[i + 1] - d[i];
      double den = ho - hp;
      // Two equal xa would divide by zero; their corrections become 0 instead.
      if (den != 0.0) den = w / den;
      d[i] = hp * den;
      c[i] = ho * den;
    }
    *dy = 2 * ns < (n - m) ? c[ns + 1] : d[ns--];
    // Each pass raises the degree by one. For points (0, 0) and (1, 2) at x = 0.25, y starts at 0
    // and the single correction is 0.5.
    y += *dy;
  }
  std::free(c);
  std::free(d);
  return y;
}
