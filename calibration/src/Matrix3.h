// Three-vectors and 3 x 3 matrices for XYZ arithmetic.
#pragma once

struct VEC3 {
  double n[3];
};

struct MAT3 {
  VEC3 v[3];  // rows
};

void VEC3init(VEC3* r, double x, double y, double z);
void VEC3minus(VEC3* r, const VEC3* a, const VEC3* b);
void MAT3identity(MAT3* a);
// r = a * b
void MAT3per(MAT3* r, const MAT3* a, const MAT3* b);
// b = a^-1; false (b untouched) when a is singular.
bool MAT3inverse(const MAT3* a, MAT3* b);
// r = a * v
void MAT3eval(VEC3* r, const MAT3* a, const VEC3* v);

// The Bradford chromatic adaptation from one white to another (XYZ).
void BradfordAdaptationMatrix(MAT3* r, const VEC3& fromWhite, const VEC3& toWhite);

// The RGB-to-XYZ matrix of three primaries and a white, given as
// chromaticities: R = G = B = 1 gives the white with Y = 1. False (r
// untouched) when the primaries or the white cannot form one.
bool BuildRGB2XYZMatrix(MAT3* r, double wx, double wy, const double primaries[3][2]);
