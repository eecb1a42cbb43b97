// General numerical routines of the calibration maths: small linear systems
// by LU factorisation with row exchanges, interpolation on tables and the
// allocation helpers they use. Matrices are arrays of row pointers indexed
// from 0; linint and polint index their tables from 1 (element 0 unused).
#pragma once

#include <cstdint>

// The row exchanges of the last factorisation, one entry per row. The caller
// allocates it (VectorAllocInt) before GaussianElimination and releases it
// (free) after InterchangeVector. Library-wide and not re-entrant.
extern int* gInter;

// n row pointers, each to n zeros; null when any allocation fails (whatever
// was allocated is then released). Release every row, then the matrix, with free.
double** MatrixAlloc(int n);
// Releases what MatrixAlloc gave (null is ignored).
void MatrixFree(double** a, int n);
double* VectorAlloc(int n);
int* VectorAllocInt(int n);

double Max(double a, double b);
void Swap(double* p, double* q);
// The largest |a[i][first]| for i = first .. end - 1; its row goes to row.
double MaxNumber(double** a, int* row, int first, int end);

// Factorises P·A = L·U in place (partial pivoting, Doolittle form): the
// multipliers of L below the diagonal, U on and above it; the exchanges go
// to gInter. 0, or 1 for a singular matrix (or no gInter). b is not used.
short GaussianElimination(double** a, double* b, int n);
// Copies the factors out of a factorised matrix: L with a unit diagonal.
void MakeLU(double** a, double** L, double** U, int n);
// Applies the recorded row exchanges to b; returns n.
int InterchangeVector(double* b, int n);
// Forward and back substitution in place; 1 at a diagonal element below the
// double-precision epsilon (rows already solved keep their values).
short SolveLowerTriangular(double** L, double* b, int n);
short SolveUpperTriangular(double** U, double* b, int n);

// Linear interpolation in x[1..n], y[1..n], the x taken as evenly spaced
// from 0 to 1. Beyond the last x the result is y[n]; below the first, the
// first segment's line.
double linint(const double* x, const double* y, int n, double v);
// Neville's algorithm: the value at x of the polynomial through the n points
// xa[1..n], ya[1..n]; dy receives the last correction (an error estimate).
// With fewer than one point, or no working memory, the result and dy are NaN.
double polint(const double* xa, const double* ya, int n, double x, double* dy);
