/*
 * Solves small dense linear systems through the LU routines, both step by step and as one chain.
 * GaussianElimination works on the matrix and records its row exchanges in the global gInter,
 * MakeLU splits the result into L and U, and InterchangeVector brings the right-hand side into the
 * same row order. The two triangular solves then leave the solution in that vector. Every step
 * reports through its return value or the shared record, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Numerics.h"

namespace {

// An n x n system solved the way the forward model solves it; owns its
// allocations and the pivot record.
struct System {
  // Only one System may be alive at a time: the constructor replaces the global gInter and the
  // destructor frees whatever it points to.
  explicit System(const std::vector<std::vector<double>>& rows) : n(static_cast<int>(rows.size())) {
    a = MatrixAlloc(n);
    L = MatrixAlloc(n);
    U = MatrixAlloc(n);
    gInter = VectorAllocInt(n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) a[i][j] = rows[i][j];
  }
  ~System() {
    MatrixFree(a, n);
    MatrixFree(L, n);
    MatrixFree(U, n);
    std::free(gInter);
    // A null record makes a later elimination return 1 instead of using freed memory.
    gInter = nullptr;
  }
  // 0 and x in b, or the first failing status.
  short Solve(std::vector<double>& b) {
    // Elimination has to come first, because it fills the pivot record that InterchangeVector
    // needs.
    if (short s = GaussianElimination(a, b.data(), n)) return s;
    MakeLU(a, L, U, n);
    InterchangeVector(b.data(), n);
    if (short s = SolveLowerTriangular(L, b.data(), n)) return s;
    return SolveUpperTriangular(U, b.data(), n);
  }
  int n;
  double** a;
  double** L;
  double** U;
};

TEST(LU, ExchangesRowsOfAPermutation) {
  // The zero in the first pivot position forces an exchange. Row 0 reads x1 = 2 and row 1 reads x0
  // = 3, hence the solution 3, 2.
  System s({{0, 1}, {1, 0}});
  std::vector<double> b{2, 3};
  ASSERT_EQ(GaussianElimination(s.a, b.data(), 2), 0);
  EXPECT_EQ(gInter[0], 1);
  EXPECT_EQ(gInter[1], 1);
  MakeLU(s.a, s.L, s.U, 2);
  EXPECT_EQ(InterchangeVector(b.data(), 2), 2);
  ASSERT_EQ(SolveLowerTriangular(s.L, b.data(), 2), 0);
  ASSERT_EQ(SolveUpperTriangular(s.U, b.data(), 2), 0);
  EXPECT_DOUBLE_EQ(b[0], 3);
  EXPECT_DOUBLE_EQ(b[1], 2);
}

TEST(LU, SolvesGeneralSystems) {
  struct Case {
    std::vector<std::vector<double>> a;
    std::vector<double> x;
  };
  const Case cases[] = {
      {{{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}}, {1, 2, 3}},
      {{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}, {0.9, 1.1, 0.7}},
      {{{1e-3, 2, 0, 1}, {3, 1, 4, 1}, {5, 9, 2, 6}, {5, 3, 5, 8}}, {-1, 0.5, 2, 4}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.x.size());
    // The right-hand side is built from the known solution and the untouched matrix in c.a, as
    // elimination works on the copy inside System.
    std::vector<double> b(n, 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) b[i] += c.a[i][j] * c.x[j];
    System s(c.a);
    ASSERT_EQ(s.Solve(b), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], c.x[i], 1e-12) << "n=" << n << " i=" << i;
  }
}

TEST(LU, SingularMatricesAreRefused) {
  {
    System s({{0, 1, 2}, {0, 3, 4}, {0, 5, 6}});  // first column all zero
    std::vector<double> b(3, 1.0);
    EXPECT_EQ(GaussianElimination(s.a, b.data(), 3), 1);
  }
  {
    // The 1e-17 is lost when added to 4, so the rows are exactly proportional.
    System s({{1, 2}, {2, 4 + 1e-17}});  // last pivot below 2^-52
    std::vector<double> b(2, 1.0);
    EXPECT_EQ(GaussianElimination(s.a, b.data(), 2), 1);
  }
  {
    // Without a pivot record nothing is factorised.
    double** a = MatrixAlloc(2);
    // The identity matrix is regular, so the refusal can only come from the null record.
    a[0][0] = a[1][1] = 1;
    gInter = nullptr;
    EXPECT_EQ(GaussianElimination(a, nullptr, 2), 1);
    MatrixFree(a, 2);
  }
}

TEST(LU, UpperSolveStopsAtAZeroDiagonal) {
  double** U = MatrixAlloc(3);
  // Row 1 has a zero diagonal; rows 2 (and only 2) are solved before it.
  U[0][0] = 1;
  U[0][1] = 1;
  U[0][2] = 1;
  U[1][2] = 1;
  U[2][2] = 2;
  // Back substitution starts at the bottom: 4 / 2 = 2, then the zero in row 1 ends it and b[0]
  // keeps its value.
  std::vector<double> b{1, 1, 4};
  EXPECT_EQ(SolveUpperTriangular(U, b.data(), 3), 1);
  EXPECT_DOUBLE_EQ(b[2], 2);
  EXPECT_DOUBLE_EQ(b[0], 1);  // not reached
  double** L = MatrixAlloc(2);
  L[0][0] = 1;
  std::vector<double> c{3, 4};
  EXPECT_EQ(SolveLowerTriangular(L, c.data(), 2), 1);
  EXPECT_DOUBLE_EQ(c[0], 3);
  MatrixFree(U, 3);
  MatrixFree(L, 2);
}

TEST(LU, HelpersAndAllocation) {
  EXPECT_EQ(Max(1, 2), 2);
  EXPECT_EQ(Max(3, -1), 3);
  double p = 1, q = 2;
  Swap(&p, &q);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(q, 1);
  EXPECT_EQ(MatrixAlloc(0), nullptr);
  EXPECT_EQ(VectorAlloc(0), nullptr);
  // Column 1 becomes -7, 5, 7, and the expected row 2 shows that -7 in row 0 does not win.
  double** a = MatrixAlloc(3);
  ASSERT_NE(a, nullptr);
  a[0][1] = -7;
  a[1][1] = 5;
  a[2][1] = 7;
  int row = -1;
  EXPECT_EQ(MaxNumber(a, &row, 1, 3), 7);
  EXPECT_EQ(row, 2);
  // The other columns were not written here, so their zeros come from MatrixAlloc.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (j != 1) {
        EXPECT_EQ(a[i][j], 0.0);
      }
  MatrixFree(a, 3);
}

}  // namespace
