/*
 * Does the small matrix work behind white point adaptation and RGB-to-XYZ conversion, with vectors
 * as columns on the right of a matrix. Both builders at the end invert a matrix, push white points
 * through MAT3eval to get three scale factors, and combine these with MAT3per or by scaling
 * columns. Results go to caller-owned storage, and no changing state is kept.
 */
#include "Matrix3.h"

#include <cmath>

void VEC3init(VEC3* r, double x, double y, double z) {
  r->n[0] = x;
  r->n[1] = y;
  r->n[2] = z;
}

void VEC3minus(VEC3* r, const VEC3* a, const VEC3* b) {
  for (int i = 0; i < 3; ++i) r->n[i] = a->n[i] - b->n[i];
}

void MAT3identity(MAT3* a) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a->v[i].n[j] = i == j ? 1.0 : 0.0;
}

void MAT3per(MAT3* r, const MAT3* a, const MAT3* b) {
  // Building in a local lets r be the same matrix as a or b.
  MAT3 t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      t.v[i].n[j] = a->v[i].n[0] * b->v[0].n[j] + a->v[i].n[1] * b->v[1].n[j] + a->v[i].n[2] * b->v[2].n[j];
  *r = t;
}

bool MAT3inverse(const MAT3* a, MAT3* b) {
  const auto& m = a->v;
  double c0 = m[1].n[1] * m[2].n[2] - m[1].n[2] * m[2].n[1];
  double c1 = -m[1].n[0] * m[2].n[2] + m[1].n[2] * m[2].n[0];
  double c2 = m[1].n[0] * m[2].n[1] - m[1].n[1] * m[2].n[0];
  double det = m[0].n[0] * c0 + m[0].n[1] * c1 + m[0].n[2] * c2;
  // Only an exact zero or a non-finite determinant is refused, so a nearly singular matrix still
  // yields a result.
  if (det == 0.0 || !std::isfinite(det)) return false;
  MAT3 t;
  t.v[0].n[0] = c0 / det;
  t.v[0].n[1] = (m[0].n[2] * m[2].n[1] - m[0].n[1] * m[2].n[2]) / det;
  t.v[0].n[2] = (m[0].n[1] * m[1].n[2] - m[0].n[2] * m[1].n[1]) / det;
  t.v[1].n[0] = c1 / det;
  t.v[1].n[1] = (m[0].n[0] * m[2].n[2] - m[0].n[2] * m[2].n[0]) / det;
  t.v[1].n[2] = (m[0].n[2] * m[1].n[0] - m[0].n[0] * m[1].n[2]) / det;
  t.v[2].n[0] = c2 / det;
  t.v[2].n[1] = (m[0].n[1] * m[2].n[0] - m[0].n[0] * m[2].n[1]) / det;
  t.v[2].n[2] = (m[0].n[0] * m[1].n[1] - m[0].n[1] * m[1].n[0]) / det;
  *b = t;
  return true;
}

void MAT3eval(VEC3* r, const MAT3* a, const VEC3* v) {
  VEC3 t;
  for (int i = 0; i < 3; ++i)
    t.n[i] = a->v[i].n[0] * v->n[0] + a->v[i].n[1] * v->n[1] + a->v[i].n[2] * v->n[2];
  *r = t;
}

void BradfordAdaptationMatrix(MAT3* r, const VEC3& fromWhite, const VEC3& toWhite) {
  static const MAT3 kBradford = {{{{0.8951, 0.2664, -0.1614}}, {{-0.7502, 1.7135, 0.0367}}, {{0.0389, -0.0685, 1.0296}}}};
  MAT3 inverse;
  if (!MAT3inverse(&kBradford, &inverse)) return;
  VEC3 from, to;
  MAT3eval(&from, &kBradford, &fromWhite);
  MAT3eval(&to, &kBradford, &toWhite);
  MAT3 scale{};
  // Gains act per channel, between kBradford and its inverse; equal whites give 1, 1, 1 and so the
  // identity up to rounding.
  for (int i = 0; i < 3; ++i) scale.v[i].n[i] = to.n[i] / from.n[i];
  MAT3 t;
  MAT3per(&t, &scale, &kBradford);
  MAT3per(r, &inverse, &t);
}

bool BuildRGB2XYZMatrix(MAT3* r, double wx, double wy, const double primaries[3][2]) {
  if (wy == 0.0) return false;
  MAT3 p;
  for (int c = 0; c < 3; ++c) {
    double x = primaries[c][0], y = primaries[c][1];
    p.v[0].n[c] = x;
    p.v[1].n[c] = y;
    p.v[2].n[c] = 1.0 - x - y;
  }
  MAT3 inverse;
  if (!MAT3inverse(&p, &inverse)) return false;
  VEC3 white, scale;
  // Turns the chromaticity into XYZ with Y = 1: wx = 0.25, wy = 0.5 gives (0.5, 1, 0.5).
  VEC3init(&white, wx / wy, 1.0, (1.0 - wx - wy) / wy);
  MAT3eval(&scale, &inverse, &white);
  MAT3 out;
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) out.v[i].n[c] = p.v[i].n[c] * scale.n[c];
  *r = out;
  return true;
}
