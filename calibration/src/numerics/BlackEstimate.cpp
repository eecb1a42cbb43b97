/*
 * Runs a simplex search in which each vertex is a table row of three coordinates followed by its
 * score. simplex scores a point through SetVertex and rss, which calls _rss once for each ramp.
 * After each step order finds the best and worst rows, and these steer the next step. The ramps
 * are only read, and each must hold 256 entries, as the last level used is entry 255.
 */
#include "BlackEstimate.h"

namespace {

constexpr int kLevels = 16;
// The search has no convergence test, so it runs this many steps whatever the data.
constexpr int kIterations = 99;

void SetVertex(double* row, const double* p, const VEC3* red, const VEC3* green, const VEC3* blue) {
  // p may be row itself, as simplex does with its trial points: the score is computed from p and
  // written only to the fourth element.
  row[0] = p[0];
  row[1] = p[1];
  row[2] = p[2];
  row[3] = rss(row, red, green, blue);
}

}  // namespace

void XYZ2uv(uvColor* out, const VEC3* in) {
  double d = in->n[0] + 15.0 * in->n[1] + 3.0 * in->n[2];
  out->u = 4.0 * in->n[0] / d;
  out->v = 9.0 * in->n[1] / d;
}

double _rss(VEC3 offset, const VEC3* ramp, double* u, double* v) {
  uvColor uv[kLevels];
  double su = 0.0, sv = 0.0;
  for (int k = 0; k < kLevels; ++k) {
    VEC3 c;
    VEC3minus(&c, &ramp[16 * k + 15], &offset);
    XYZ2uv(&uv[k], &c);
    su += uv[k].u;
    sv += uv[k].v;
  }
  *u = su / kLevels;
  *v = sv / kLevels;
  double sum = 0.0;
  for (const uvColor& c : uv) sum += (c.u - *u) * (c.u - *u) + (c.v - *v) * (c.v - *v);
  // The sample variances of u and v added together, hence the division by 15 for 16 levels.
  return sum / (kLevels - 1);
}

double rss(const double* point, const VEC3* red, const VEC3* green, const VEC3* blue) {
  VEC3 offset;
  VEC3init(&offset, point[0], point[1], point[2]);
  double ur, vr, ug, vg, ub, vb;
  double sr = _rss(offset, red, &ur, &vr);
  double sg = _rss(offset, green, &ug, &vg);
  double sb = _rss(offset, blue, &ub, &vb);
  // The cross product of the edges from green to red and from green to blue. Its sign depends on
  // the order of the corners, so only the magnitude is kept.
  double area = (ur - ug) * (vb - vg) - (vr - vg) * (ub - ug);
  if (area < 0) area = -area;
  return (sr + sg + sb) / area;
}

int order(double table[4][4], int* low, int* high, int current) {
  int result = current;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The comparison reads the table as it is now, so a row index kept from an earlier call
      // still leads to the true minimum. On a tie the row already held stays.
      if (table[i][j] < table[low[j]][j]) {
        low[j] = i;
        result = i;
      }
      if (table[i][j] > table[high[j]][j]) high[j] = i;
    }
  }
  return result;
}

void simplex(const VEC3* red, const VEC3* green, const VEC3* blue, VEC3* black) {
  double table[4][4] = {};
  // The origin and one step along each axis do not lie in one plane, so the search can move in all
  // three dimensions.
  const double start[4][3] = {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}};
  for (int i = 0; i < 4; ++i) SetVertex(table[i], start[i], red, green, blue);
  int low[4] = {}, high[4] = {};
  int current = order(table, low, high, 0);

  for (int iter = 0; iter < kIterations; ++iter) {
    const int W = high[3];
    const int B = low[3];
    const double fB = table[B][3];
    const double fW = table[W][3];
    double c[3] = {};
    for (int i = 0; i < 4; ++i) {
      if (i == W) continue;
      for (int k = 0; k < 3; ++k) c[k] += table[i][k];
    }
    for (double& v : c) v /= 3.0;
    double r[4];
    // Mirrors the worst vertex through the centroid of the other three: worst 0.5 and centroid 0.2
    // give -0.1, so coordinates may turn negative during the search.
    for (int k = 0; k < 3; ++k) r[k] = 2.0 * c[k] - table[W][k];
    SetVertex(r, r, red, green, blue);
    if (r[3] <= fB) {
      for (int k = 0; k < 4; ++k) table[W][k] = r[k];
      double e[4];
      // Tries twice the distance from the centroid. The reflected point is already in the table
      // and stays if this one scores worse than the old best.
      for (int k = 0; k < 3; ++k) e[k] = 2.0 * r[k] - c[k];
      SetVertex(e, e, red, green, blue);
      if (e[3] <= fB)
        for (int k = 0; k < 4; ++k) table[W][k] = e[k];
    } else if (r[3] <= fW) {
      for (int k = 0; k < 4; ++k) table[W][k] = r[k];
    } else {
      double t[4];
      for (int k = 0; k < 3; ++k) t[k] = (table[W][k] + c[k]) / 2.0;
      SetVertex(t, t, red, green, blue);
      if (t[3] <= fW) {
        for (int k = 0; k < 4; ++k) table[W][k] = t[k];
      } else {
        double best[3] = {table[B][0], table[B][1], table[B][2]};
        // Neither reflection nor contraction helped, so the vertices move halfway to the best one,
        // which itself stays in place.
        for (int i = 0; i < 4; ++i) {
          double p[3];
          for (int k = 0; k < 3; ++k) p[k] = (table[i][k] + best[k]) / 2.0;
          SetVertex(table[i], p, red, green, blue);
        }
      }
    }
    current = order(table, low, high, current);
  }
  for (int k = 0; k < 3; ++k) black->n[k] = table[current][k] < 0.0 ? 0.0 : table[current][k];
}
