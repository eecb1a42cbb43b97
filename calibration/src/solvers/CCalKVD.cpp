/*
 * Refines three per-channel correction curves by repeated measurement: a forward model predicts
 * the colour of a drive, and damped least squares in Lab turns each level's error into curve
 * changes. BuildForwardModel comes first and resets the curves to identity; ComputeTargetXYZ
 * supplies the targets, and each ComputeCorrectionStep then takes a fresh measurement, smooths the
 * changes, mixes in the previous iterate and limits the movement. White point corrections edit the
 * same curves and leave end values that later steps keep. Damping, step history and white point
 * factors persist between calls, so the order of calls affects the result.
 */
#include "CCalKVD.h"

#include <cmath>
#include <cstdlib>

#include "ColorConversions.h"
#include "Numerics.h"
#include "SolverSupport.h"

namespace {

// Bounds how far a whole step, after smoothing and acceleration, may move a curve at a level;
// kStepClamp bounds the raw solution of one level before smoothing.
constexpr double kMoveLimit = 0.05;
constexpr double kStepClamp = 0.05;

LabColor Lab(const xyzColor& c) { return XYZ2Lab(c); }

void InitIdentitySpline(CSpline* curve) { curve->InitSpline(kSplineLinear, 2, 0.0, 1.0); }

double NearBlackWeight(double v) { return v < 0.2 ? 0.4 + 0.6 * v / 0.2 : 1.0; }

double ComputeDE00(const xyzColor& a, const xyzColor& b) { return CalculateDeltaE2000_Lab(Lab(a), Lab(b)); }

// b scaled to a's luminance first, so that only chromaticity counts.
double ComputeChromaDE00(const xyzColor& a, const xyzColor& b) {
  // When b is too dark to divide by, its X and Z stay as they are, but its Y is still replaced by
  // a's.
  const double s = b.Y > 1e-9 ? a.Y / b.Y : 1.0;
  return ComputeDE00(a, xyzColor{b.X * s, a.Y, b.Z * s});
}

// Inverse by cofactors; false when |det| < 1e-20.
bool InvertJacobian(const double a[3][3], double inv[3][3]) {
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  // Written as a negated comparison so that a NaN determinant also fails; the caller then leaves
  // that level with zero change and zero weight.
  if (!(std::fabs(det) >= 1e-20)) return false;
  inv[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
  inv[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
  inv[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
  inv[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
  inv[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
  inv[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
  inv[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
  inv[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
  inv[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
  return true;
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Solves P w = white with the library's LU routines; false when singular.
bool SolveWeights(const double P[3][3], const double white[3], double w[3]) {
  const int n = 3;
  double** A = MatrixAlloc(n);
  double** L = MatrixAlloc(n);
  double** U = MatrixAlloc(n);
  double* b = VectorAlloc(n);
  // gInter is a global through which the LU routines share their row interchanges. It has to exist
  // before the elimination and is cleared at the end, so two calls must not overlap.
  gInter = VectorAllocInt(n);
  bool ok = A && L && U && b && gInter;
  if (ok) {
    for (int i = 0; i < n; ++i) {
      b[i] = white[i];
      for (int j = 0; j < n; ++j) A[i][j] = P[i][j];
    }
    ok = GaussianElimination(A, b, n) == 0;
    if (ok) {
      MakeLU(A, L, U, n);
      // The right-hand side needs the same row swaps as the matrix before the triangular solves,
      // otherwise the weights would belong to the wrong equations.
      InterchangeVector(b, n);
      ok = SolveLowerTriangular(L, b, n) == 0 && SolveUpperTriangular(U, b, n) == 0;
    }
    for (int i = 0; i < n && ok; ++i) w[i] = b[i];
  }
  MatrixFree(A, n);
  MatrixFree(L, n);
  MatrixFree(U, n);
  std::free(b);
  std::free(gInter);
  gInter = nullptr;
  return ok;
}

}  // namespace

CCalKVD::CCalKVD() {
  for (int c = 0; c < 3; ++c) {
    mResponse[c] = new CSpline;
    mRAMDAC[c] = new CSpline;
    mBestRAMDAC[c] = new CSpline;
  }
}

CCalKVD::~CCalKVD() {
  for (int c = 0; c < 3; ++c) {
    delete mResponse[c];
    delete mRAMDAC[c];
    delete mBestRAMDAC[c];
  }
}

// Drive passes through the correction curve, then the channel's response, giving linear amounts
// that the matrix mixes into XYZ. The curves are read live, so a prediction changes as soon as a
// curve does.
xyzColor CCalKVD::fwddev(const double p[3]) const {
  double b[3];
  for (int c = 0; c < 3; ++c) b[c] = mResponse[c]->GetYValX(mRAMDAC[c]->GetYValX(p[c]));
  double out[3];
  for (int r = 0; r < 3; ++r) out[r] = mModel[r][0] * b[0] + mModel[r][1] * b[1] + mModel[r][2] * b[2];
  return xyzColor{out[0], out[1], out[2]};
}

// Forward differences of Lab, one column per channel. The green drive picks the direction for all
// three: upwards below 0.5, downwards otherwise, and dividing by the signed h keeps the slopes'
// sign right.
void CCalKVD::ComputeJacobian(const double p[3], double J[3][3]) const {
  const LabColor lab0 = Lab(fwddev(p));
  const double h = p[1] < 0.5 ? 0.02 : -0.02;
  for (int i = 0; i < 3; ++i) {
    double q[3] = {p[0], p[1], p[2]};
    q[i] += h;
    const LabColor lab = Lab(fwddev(q));
    J[0][i] = (lab.L - lab0.L) / h;
    J[1][i] = (lab.a - lab0.a) / h;
    J[2][i] = (lab.b - lab0.b) / h;
  }
}

// The primaries are weighted so that their sum at full drive is the given white. All three
// channels share one response, gY relative to the white's luminance over gV. Singular primaries
// give zero weights, and the model then predicts black for every drive.
void CCalKVD::BuildForwardModel(const double*, const double* gY, const double*, const double* gV, int N, double rX,
                                double rY, double rZ, double grnX, double grnY, double grnZ, double bX, double bY,
                                double bZ, double wX, double wY, double wZ, double, double, double) {
  const double P[3][3] = {{rX, grnX, bX}, {rY, grnY, bY}, {rZ, grnZ, bZ}};
  const double white[3] = {wX, wY, wZ};
  double w[3] = {0, 0, 0};
  if (!SolveWeights(P, white, w)) w[0] = w[1] = w[2] = 0.0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) mModel[r][c] = w[c] * P[r][c];
  if (N >= 2 && gY && gV) {
    for (int c = 0; c < 3; ++c) {
      mResponse[c]->InitSpline(kSplineLinear, N, 0.0, 1.0);
      for (int k = 0; k < N; ++k) mResponse[c]->SetXY(k, gV[k], wY > 1e-9 ? gY[k] / wY : 0.0);
    }
  }
  for (int c = 0; c < 3; ++c) {
    InitIdentitySpline(mRAMDAC[c]);
    InitIdentitySpline(mBestRAMDAC[c]);
  }
  mBestAvgDE = 999.0;
}

// Targets follow a power law from black to white luminance with the white's chromaticity. The
// levels, gamma and black are remembered for RecomputeTargetsForWP; a null array or negative N
// returns before anything is stored.
void CCalKVD::ComputeTargetXYZ(const double* inputV, int N, double gamma, double wX, double wY, double wZ, double kX,
                               double kY, double kZ, double* outX, double* outY, double* outZ) {
  if (N < 0 || !inputV || !outX || !outY || !outZ) return;
  const double K[3] = {kX, kY, kZ};
  for (int i = 0; i < N; ++i) {
    const double v = inputV[i];
    double t[3];
    if (v <= 0.0) {
      t[0] = kX, t[1] = kY, t[2] = kZ;
    } else if (v >= 1.0) {
      t[0] = wX, t[1] = wY, t[2] = wZ;
    } else {
      const double Y = (wY - kY) * std::pow(v, gamma) + kY;
      const double s = wY > 1e-9 ? Y / wY : 0.0;
      t[0] = wX * s, t[1] = Y, t[2] = wZ * s;
      // Near black the target fades from the white's chromaticity to the measured black, so it
      // meets the black point without a jump. The black share r is 1 at 0, 0.0625 at v = 0.075 and
      // 0 at 0.15.
      if (v < 0.15) {
        const double r = std::pow(1.0 - v / 0.15, 4);
        for (int c = 0; c < 3; ++c) t[c] = (1.0 - r) * t[c] + r * K[c];
      }
    }
    outX[i] = t[0];
    outY[i] = t[1];
    outZ[i] = t[2];
  }
  mTargetGamma = gamma;
  mTargetBlack[0] = kX, mTargetBlack[1] = kY, mTargetBlack[2] = kZ;
  // Output is written for all N levels, but no more than kMaxLevels are remembered.
  mLevelCount = N < kMaxLevels ? N : kMaxLevels;
  for (int i = 0; i < mLevelCount; ++i) mLevels[i] = inputV[i];
}

// Repeats the last ComputeTargetXYZ with a new white, so that call must come first. The output
// arrays need room for the remembered level count.
void CCalKVD::RecomputeTargetsForWP(double wX, double wY, double wZ, double* outX, double* outY, double* outZ) {
  double levels[kMaxLevels];
  for (int i = 0; i < mLevelCount; ++i) levels[i] = mLevels[i];
  ComputeTargetXYZ(levels, mLevelCount, mTargetGamma, wX, wY, wZ, mTargetBlack[0], mTargetBlack[1],
                   mTargetBlack[2], outX, outY, outZ);
}

// Each rebuilt curve passes through here: it starts at 0, ends at the stored end value or 1, and
// never falls. Raising the points can lift the end too: an inner 0.97 before an end of 0.95 makes
// the end 0.97. The array x is changed in place.
void CCalKVD::FinishCurve(int c, double* x, int n, const double* V) {
  x[0] = 0.0;
  x[n - 1] = mEndValuesSet ? mEndValue[c] : 1.0;
  for (int k = 1; k < n; ++k)
    if (x[k] < x[k - 1]) x[k] = x[k - 1];
  mRAMDAC[c]->InitSpline(kSplineLinear, n, V[0], V[n - 1]);
  for (int k = 0; k < n; ++k) mRAMDAC[c]->SetXY(k, V[k], x[k]);
}

void CCalKVD::FitRAMDACSmooth(const double* V, const double (*d)[3], const double* w, int N, double smoothness) {
  // The Gaussian width is counted in levels: 21 levels at smoothness 0.5 give 1.26. The floor
  // avoids a division by zero, and at smoothness 0 each level keeps just its own change.
  double sigma = smoothness * N * 0.12;
  if (sigma < 1e-9) sigma = 1e-9;
  for (int c = 0; c < 3; ++c) {
    double x[kMaxLevels];
    for (int k = 0; k < N; ++k) {
      double num = 0.0, den = 0.0;
      for (int j = 0; j < N; ++j) {
        const double g = w[j] * std::exp(-static_cast<double>((k - j) * (k - j)) / (2.0 * sigma * sigma));
        num += g * d[j][c];
        den += g;
      }
      const double smoothed = den > 1e-9 ? num / den : num;
      x[k] = Clamp(mRAMDAC[c]->GetYValX(V[k]) + smoothed, 0.0, 1.0);
    }
    x[0] = 0.0;
    x[N - 1] = mEndValuesSet ? mEndValue[c] : 1.0;
    for (int k = 1; k < N - 1; ++k) {
      // Below 0.1 the curve is drawn towards identity, where readings are least reliable: at V =
      // 0.05 the result is half fitted value, half V.
      if (V[k] < 0.1) {
        const double t = V[k] / 0.1;
        x[k] = t * x[k] + (1.0 - t) * V[k];
      }
    }
    FinishCurve(c, x, N, V);
  }
}

// Blends the newest curves with the previous ones according to how the raw steps changed. Needs
// two history entries; the index already points at the next slot, so with index 2 the newest is
// slot 1 and the previous slot 0.
void CCalKVD::ApplyAndersonAcceleration(const double* V, int N) {
  const int n = N < kMaxLevels ? N : kMaxLevels;
  const int cur = (mHistoryIndex + 2) % 3;
  const int prev = (mHistoryIndex + 1) % 3;
  double num = 0.0, den = 0.0;
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < n; ++k) {
      const double diff = mHistoryStep[cur][c][k] - mHistoryStep[prev][c][k];
      num += mHistoryStep[cur][c][k] * diff;
      den += diff * diff;
    }
  }
  if (den < 1e-20) return;
  // A step that reverses calls for mixing: with 0.03 before and -0.01 now, beta is 0.0004 / 0.0016
  // = 0.25. A step that shrinks without changing sign gives a negative ratio, hence 0 and no
  // blending. The cap of 0.5 keeps the newest curve at least half of the mix.
  const double beta = Clamp(num / den, 0.0, 0.5);
  if (beta < 0.01) return;
  for (int c = 0; c < 3; ++c) {
    double x[kMaxLevels];
    for (int k = 0; k < n; ++k)
      x[k] = Clamp(beta * mHistoryRAMDAC[prev][c][k] + (1.0 - beta) * mHistoryRAMDAC[cur][c][k], 0.0, 1.0);
    FinishCurve(c, x, n, V);
  }
}

// One iteration from measurement to new curves. Bad arguments return -1 with no state changed;
// otherwise the result is the mean colour difference of the measurement passed in, not of the
// curves just produced.
double CCalKVD::ComputeCorrectionStep(const double* measX, const double* measY, const double* measZ,
                                      const double* targetX, const double* targetY, const double* targetZ,
                                      const double* inputV, int N, double smoothness, double gain) {
  if (N < 2 || N > kMaxLevels || !measX || !measY || !measZ || !targetX || !targetY || !targetZ || !inputV)
    return -1.0;
  // Heavier damping also shortens the step: mLambda 1 gives the plain gain, while 0.1 would give
  // ten times the gain and is held to twice.
  double step = gain / mLambda;
  if (step > 2.0 * gain) step = 2.0 * gain;
  if (step < 0.1 * gain) step = 0.1 * gain;

  double d[kMaxLevels][3] = {};
  double w[kMaxLevels] = {};
  double sum = 0.0;
  for (int i = 0; i < N; ++i) {
    const LabColor m = Lab(xyzColor{measX[i], measY[i], measZ[i]});
    const LabColor t = Lab(xyzColor{targetX[i], targetY[i], targetZ[i]});
    const double e[3] = {t.L - m.L, t.a - m.a, t.b - m.b};
    const double p[3] = {mRAMDAC[0]->GetYValX(inputV[i]), mRAMDAC[1]->GetYValX(inputV[i]),
                         mRAMDAC[2]->GetYValX(inputV[i])};
    double J[3][3];
    ComputeJacobian(p, J);
    double A[3][3], g[3];
    for (int r = 0; r < 3; ++r) {
      g[r] = J[0][r] * e[0] + J[1][r] * e[1] + J[2][r] * e[2];
      for (int c = 0; c < 3; ++c) A[r][c] = J[0][r] * J[0][c] + J[1][r] * J[1][c] + J[2][r] * J[2][c];
      // Damping on the diagonal keeps the normal matrix invertible even where the drives barely
      // change the colour, as near black.
      A[r][r] += mLambda;
    }
    double inv[3][3];
    if (InvertJacobian(A, inv)) {
      const double norm = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
      // Small errors are approached gently to avoid chasing measurement noise: an error of 1 takes
      // 0.625 of the step, and one near 0 takes a quarter.
      const double levelStep = norm < 2.0 ? step * (norm / 2.0 * 0.75 + 0.25) : step;
      for (int c = 0; c < 3; ++c) {
        const double v = levelStep * (inv[c][0] * g[0] + inv[c][1] * g[1] + inv[c][2] * g[2]);
        d[i][c] = Clamp(v, -kStepClamp, kStepClamp);
      }
      w[i] = NearBlackWeight(inputV[i]);
    }
    const double de = CalculateDeltaE2000_Lab(m, t);
    mResidualDE[i] = de;
    // Residuals are measured minus target, the opposite sign of the error e solved for above.
    mResidualDA[i] = m.a - t.a;
    mResidualDB[i] = m.b - t.b;
    mResidualDL[i] = m.L - t.L;
    sum += de;
  }
  const double avg = sum / N;
  // Damping eases by 0.7 after an improvement and doubles otherwise, staying within 0.1 to 10. The
  // new value takes effect in the next call, since this call's steps are already solved.
  mLambda = mLastAvgDE > avg ? std::fmax(mLambda * 0.7, 0.1) : std::fmin(mLambda * 2.0, 10.0);
  mLastAvgDE = avg;

  if (mBiasSet && N >= 4) {
    const double Y0 = measY[0], Yn = measY[N - 1];
    double total = 0.0;
    int counted = 0;
    for (int k = 1; k <= N - 2; ++k) {
      const double V = inputV[k];
      // The logarithms need a reading above black and a V away from 1, where log(V) nears zero and
      // would magnify noise. A relative luminance of 0.25 at V = 0.5 counts as gamma 2.
      if (measY[k] - Y0 > 0 && Yn - Y0 > 0 && V > 0.01 && V < 0.85) {
        total += std::log((measY[k] - Y0) / (Yn - Y0)) / std::log(V);
        ++counted;
      }
    }
    const double estimate = counted > 0 ? total / counted : 0.0;
    if (counted > 0 && std::fabs(estimate - mBiasGamma) > 0.01) {
      for (int k = 1; k <= N - 2; ++k) {
        const double V = inputV[k];
        if (!(V > 0.0 && V < 1.0)) continue;
        const double Yt = (Yn - Y0) * std::pow(V, mBiasGamma) + Y0;
        const double Ym = (Yn - Y0) * std::pow(V, estimate) + Y0;
        // Half the predicted luminance gap goes to all three channels alike, which shifts tone
        // rather than colour. For a target of 2.2 and an estimate of 2, V = 0.5 gets about 0.5 *
        // (0.218 - 0.25) = -0.016. This comes on top of the per-level clamp.
        const double b = Yn - Y0 > 0.01 ? 0.5 * (Yt - Ym) / (Yn - Y0) : 0.0;
        for (double& c : d[k]) c += b;
      }
    }
  }

  // Taken before the fit overwrites the curves, as the reference for the movement limit below.
  double before[3][kMaxLevels];
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < N; ++k) before[c][k] = mRAMDAC[c]->GetYValX(inputV[k]);

  FitRAMDACSmooth(inputV, d, w, N, smoothness);

  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < N; ++k) {
      // History holds the fitted curve before acceleration and limiting, paired with the
      // unsmoothed step.
      mHistoryRAMDAC[mHistoryIndex][c][k] = mRAMDAC[c]->GetYValX(inputV[k]);
      mHistoryStep[mHistoryIndex][c][k] = d[k][c];
    }
  }
  mHistoryIndex = (mHistoryIndex + 1) % 3;
  if (mHistoryCount < 3) ++mHistoryCount;
  if (mHistoryCount >= 2) ApplyAndersonAcceleration(inputV, N);

  bool limited = false;
  double x[3][kMaxLevels];
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < N; ++k) {
      const double now = mRAMDAC[c]->GetYValX(inputV[k]);
      double v = now;
      // The limit covers fit and acceleration together: a point going from 0.50 to 0.58 stops at
      // 0.55. FinishCurve afterwards sets the end points again, whatever the limit gave.
      if (now - before[c][k] > kMoveLimit) {
        v = before[c][k] + kMoveLimit;
        limited = true;
      } else if (now - before[c][k] < -kMoveLimit) {
        v = before[c][k] - kMoveLimit;
        limited = true;
      }
      x[c][k] = Clamp(v, 0.0, 1.0);
    }
  }
  if (limited)
    for (int c = 0; c < 3; ++c) FinishCurve(c, x[c], N, inputV);
  return avg;
}

// Values come from the latest ComputeCorrectionStep. Entries of outDE beyond kMaxLevels are left
// as they were.
void CCalKVD::GetResiduals(double* outDE, int N) const {
  if (!outDE) return;
  const int n = N < kMaxLevels ? N : kMaxLevels;
  for (int i = 0; i < n; ++i) outDE[i] = mResidualDE[i];
}

void CCalKVD::GetLabResiduals(double* outDA, double* outDB, double* outDL, int N) const {
  if (!outDA || !outDB || !outDL) return;
  const int n = N < kMaxLevels ? N : kMaxLevels;
  for (int i = 0; i < n; ++i) {
    outDA[i] = mResidualDA[i];
    outDB[i] = mResidualDB[i];
    outDL[i] = mResidualDL[i];
  }
}

void CCalKVD::ScaleRAMDACChannel(int channel, double factor) {
  if (channel < 0 || channel > 2) return;
  CSpline* curve = mRAMDAC[channel];
  for (int j = 0; j < curve->GetNumberOfPoints(); ++j)
    curve->SetXY(j, curve->GetX(j), Clamp(curve->GetY(j) * factor, 0.0, 1.0));
}

// Compares at the measured luminance, so Y keeps ratio 1 and green is not moved; X steers red and
// Z steers blue. Measured (0.90, 1, 1.10) against (0.95, 1, 1.09) gives about 1.056, 1 and 0.991.
// Components near zero give 1, meaning no change.
void CCalKVD::WPRatios(const xyzColor& m, const xyzColor& t, double ratio[3]) const {
  const double s = t.Y > 1e-9 ? m.Y / t.Y : 1.0;
  ratio[0] = m.X > 1e-6 ? t.X * s / m.X : 1.0;
  ratio[1] = 1.0;
  ratio[2] = m.Z > 1e-6 ? t.Z * s / m.Z : 1.0;
}

// Scales whole curves by the square root of each ratio, a deliberately partial move: 1.056 becomes
// about 1.027. The returned difference is the one before the correction.
double CCalKVD::ComputeWPCorrection(double mX, double mY, double mZ, double tX, double tY, double tZ) {
  const xyzColor m{mX, mY, mZ}, t{tX, tY, tZ};
  double ratio[3];
  WPRatios(m, t, ratio);
  for (int c = 0; c < 3; ++c) ScaleRAMDACChannel(c, std::sqrt(ratio[c]));
  return ComputeChromaDE00(m, t);
}

// Corrects the white only at the top of the curves, leaving greys below 0.9 alone. Under the
// threshold it changes nothing; otherwise it returns the difference measured before this
// correction.
double CCalKVD::CorrectWPInLoop(double mX, double mY, double mZ, double tX, double tY, double tZ, double threshold) {
  const xyzColor m{mX, mY, mZ}, t{tX, tY, tZ};
  const double dE = ComputeChromaDE00(m, t);
  if (threshold > dE) return dE;
  double ratio[3], f[3];
  WPRatios(m, t, ratio);
  for (int c = 0; c < 3; ++c) f[c] = std::pow(ratio[c], mWPExponent);
  if (mLastWPFactorValid) {
    for (int c = 0; c < 3; ++c) {
      const double last = mLastWPFactor[c];
      // A factor that crosses 1 since the last call means the previous correction overshot; the
      // band of 0.001 on either side ignores mere noise.
      const bool oscillates = (last > 1.001 && f[c] < 0.999) || (last < 0.999 && f[c] > 1.001);
      const double rel = std::fabs(last) <= 1e-9 ? 1.0 : f[c] / last;
      const bool jumps = rel > 2.0 || rel < 0.5;
      if (oscillates || jumps) {
        if (mWPExponent > 0.2) {
          // The exponent stays reduced for later calls, for example 0.8, 0.4, then 0.2 as the
          // floor. All three factors are recomputed with it and the loop ends, so one call halves
          // it at most once.
          mWPExponent /= 2.0;
          if (mWPExponent < 0.2) mWPExponent = 0.2;
        }
        for (int k = 0; k < 3; ++k) f[k] = std::pow(ratio[k], mWPExponent);
        break;
      }
    }
  }
  for (int c = 0; c < 3; ++c) mLastWPFactor[c] = f[c];
  mLastWPFactorValid = true;
  for (int c = 0; c < 3; ++c) {
    CSpline* curve = mRAMDAC[c];
    const int n = curve->GetNumberOfPoints();
    for (int j = 1; j < n; ++j) {
      const double x = curve->GetX(j);
      if (x < 0.9) continue;
      // The correction fades in from 0.9: a point at 0.95 takes half of it and the end point all
      // of it, so no step appears in the curve.
      const double tw = (x - 0.9) / 0.1;
      const double y = curve->GetY(j);
      const double scaled = Clamp(y * f[c], 0.0, 1.0);
      curve->SetXY(j, x, tw * scaled + (1.0 - tw) * y);
    }
    // Remembered so that FinishCurve ends later fits here; with the default end of 1 the next
    // correction step would undo the white correction.
    if (n > 0) mEndValue[c] = curve->GetY(n - 1);
  }
  mEndValuesSet = true;
  return dE;
}

void CCalKVD::ApplyNeutralGainAtV(double v, double gain) {
  for (CSpline* curve : mRAMDAC) {
    const int n = curve->GetNumberOfPoints();
    if (n < 2) continue;
    // Picks the nearest point by index, which assumes evenly spaced points: v = 0.5 on 21 points
    // gives index 10. Only that point is scaled, and a non-finite v selects the first.
    const double at = v * (n - 1) + 0.5;
    int i = std::isfinite(at) ? static_cast<int>(Clamp(at, 0.0, n - 1.0)) : 0;
    curve->SetXY(i, curve->GetX(i), Clamp(curve->GetY(i) * gain, 0.0, 1.0));
  }
}

// From this call on, ComputeCorrectionStep adds its gamma bias whenever it has at least four
// levels.
void CCalKVD::SetBiasTargets(double targetGamma, double wpX, double wpY, double wpZ) {
  mBiasGamma = targetGamma;
  mBiasWhite[0] = wpX, mBiasWhite[1] = wpY, mBiasWhite[2] = wpZ;
  mBiasSet = true;
}

// Copies only the curves; damping, history and end values carry on from the current state after a
// restore.
void CCalKVD::SaveBestState() {
  for (int c = 0; c < 3; ++c) mBestRAMDAC[c]->Copy(mRAMDAC[c]);
}

void CCalKVD::RestoreBestState() {
  for (int c = 0; c < 3; ++c) mRAMDAC[c]->Copy(mBestRAMDAC[c]);
}

void CCalKVD::GetRAMDAC(int channel, double* outV, double* outOut, int N) const {
  if (channel < 0 || channel > 2 || N < 2 || !outV || !outOut) return;
  for (int i = 0; i < N; ++i) {
    outV[i] = static_cast<double>(i) / (N - 1);
    outOut[i] = mRAMDAC[channel]->GetYValX(outV[i]);
  }
}

// Loads evenly spaced values as both the current and the best curve, so a restore cannot bring
// back an older one for this channel. The last value becomes the end that later fits keep.
void CCalKVD::SetRAMDAC(int channel, const double* values, int N) {
  if (channel < 0 || channel > 2 || N < 2 || !values) return;
  for (CSpline* curve : {mRAMDAC[channel], mBestRAMDAC[channel]}) {
    curve->InitSpline(kSplineLinear, N, 0.0, 1.0);
    for (int i = 0; i < N; ++i) curve->SetXY(i, static_cast<double>(i) / (N - 1), Clamp(values[i], 0.0, 1.0));
  }
  mEndValue[channel] = Clamp(values[N - 1], 0.0, 1.0);
  mEndValuesSet = true;
  // Damping and history described the replaced curve, so both start afresh; the next step runs at
  // plain gain, and blending waits until two new steps exist.
  mLambda = 1.0;
  mLastAvgDE = 999.0;
  mHistoryCount = 0;
  mHistoryIndex = 0;
}
