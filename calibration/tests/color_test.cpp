#include <gtest/gtest.h>

#include <cmath>

#include "ColorConversions.h"
#include "Matrix3.h"

namespace {

TEST(Color, Lab) {
  struct Case {
    xyzColor in;
    LabColor want;
  } cases[] = {
      {{96.42, 100, 82.49}, {100, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{2.0, 0.8856, 0.5}, {7.999591993063806, 33.93373009526357, 4.352467875057658}},
      {{0.5, 0.5, 0.5}, {903.3 * 0.005, 500 * (7.787 * 0.5 / 96.42 - 7.787 * 0.005), 200 * (7.787 * 0.005 - 7.787 * 0.5 / 82.49)}},
  };
  for (const auto& c : cases) {
    LabColor lab = XYZ2Lab(c.in);
    EXPECT_NEAR(lab.L, c.want.L, 1e-9);
    EXPECT_NEAR(lab.a, c.want.a, 1e-9);
    EXPECT_NEAR(lab.b, c.want.b, 1e-9);
  }
}

TEST(Color, KelvinAndDaylight) {
  xyzColor w = Kelvin2XYZ(6500);
  EXPECT_NEAR(w.X, 0.95017, 1e-5);
  EXPECT_EQ(w.Y, 1.0);
  EXPECT_NEAR(w.Z, 1.08765, 1e-5);
  xyYColor c = XYZ2xyY(w);
  EXPECT_NEAR(c.x, 0.31278, 1e-5);
  EXPECT_NEAR(c.y, 0.32918, 1e-5);
  EXPECT_NEAR(XYZ2xyY(Kelvin2XYZ(7000)).x, 0.30536, 1e-5);  // the upper formula from 7000 K

  struct Case {
    int16_t d;
    double x, y;
  } days[] = {{50, 0.3457, 0.3585}, {55, 0.3325, 0.3476}, {65, 0.3127, 0.329}, {75, 0.299, 0.315}, {60, 0.333, 0.333}};
  for (const auto& d : days) {
    xyzColor t = DValueToXYZ(d.d);
    EXPECT_EQ(t.X, d.x);
    EXPECT_EQ(t.Y, d.y);
    EXPECT_NEAR(t.X + t.Y + t.Z, 1.0, 1e-15);
  }
}

TEST(Color, DeltaE2000AgainstPublishedPairs) {
  struct Case {
    LabColor a, b;
    double want;
  } cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{40, 20, -30}, {40, 20, -30}, 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(CalculateDeltaE2000_Lab(c.a, c.b), c.want, 1e-4);
  // The chromaticity form of two equal colours.
  EXPECT_EQ(CalculateDeltaE2000(xyYColor{0.3127, 0.329, 1}, xyYColor{0.3127, 0.329, 50}), 0.0);
}

TEST(Color, TransformStartsAtZeroAndRoundTrips) {
  xyzColor z = RGB2XYZ(rgbColor{1, 1, 1});
  EXPECT_EQ(z.X, 0.0);
  EXPECT_EQ(z.Y, 0.0);
  // sRGB-like primaries with a D65 white.
  auto fromxy = [](double x, double y) { return xyzColor{x / y, 1.0, (1 - x - y) / y}; };
  EXPECT_EQ(InitializeRGBXYZTransforms(fromxy(0.64, 0.33), fromxy(0.30, 0.60), fromxy(0.15, 0.06),
                                       fromxy(0.3127, 0.329)),
            0);
  xyzColor w = RGB2XYZ(rgbColor{1, 1, 1});
  EXPECT_NEAR(w.Y, 1.0, 1e-12);
  EXPECT_NEAR(w.X, 0.3127 / 0.329, 1e-12);
  EXPECT_NEAR(RGB2XYZ(rgbColor{1, 0, 0}).Y, 0.2126, 1e-3);
  rgbColor back = XYZ2RGB(w);
  EXPECT_NEAR(back.R, 1.0, 1e-12);
  EXPECT_NEAR(back.G, 1.0, 1e-12);
  EXPECT_NEAR(back.B, 1.0, 1e-12);

  // A degenerate set (two equal primaries) leaves the transform as it was.
  InitializeRGBXYZTransforms(fromxy(0.64, 0.33), fromxy(0.64, 0.33), fromxy(0.15, 0.06), fromxy(0.3127, 0.329));
  EXPECT_NEAR(RGB2XYZ(rgbColor{1, 1, 1}).Y, 1.0, 1e-12);
}

TEST(Color, BradfordD65ToD50) {
  VEC3 d65, d50;
  VEC3init(&d65, 0.95047, 1.0, 1.08883);
  VEC3init(&d50, 0.96422, 1.0, 0.82521);
  MAT3 m;
  BradfordAdaptationMatrix(&m, d65, d50);
  const double want[3][3] = {{1.0478112, 0.0228866, -0.0501270},
                             {0.0295424, 0.9904844, -0.0170491},
                             {-0.0092345, 0.0150436, 0.7521316}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.v[i].n[j], want[i][j], 2e-6) << i << j;
  MAT3 inv, product;
  ASSERT_TRUE(MAT3inverse(&m, &inv));
  MAT3per(&product, &m, &inv);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product.v[i].n[j], i == j ? 1.0 : 0.0, 1e-12);
  MAT3 singular{}, untouched;
  MAT3identity(&untouched);
  EXPECT_FALSE(MAT3inverse(&singular, &untouched));
  EXPECT_EQ(untouched.v[0].n[0], 1.0);
}

TEST(Color, FixedPoint) {
  struct Case {
    double x;
    int32_t f;
  } cases[] = {{1.0, 0x10000}, {0.5, 0x8000}, {-1.0, -0x10000}, {0.96420288, 0xF6D6}, {40000.0, INT32_MAX}, {-40000.0, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(X2Fix(c.x), c.f) << c.x;
  CMFixedXYZColor f = X2FixedXYZ(xyzColor{0.9642, 1.0, 0.8249});
  xyzColor back = FixedXYZ2X(f);
  EXPECT_EQ(back.Y, 1.0);
  EXPECT_NEAR(back.X, 0.9642, 1.0 / 65536);
  EXPECT_NEAR(back.Z, 0.8249, 1.0 / 65536);
}

}  // namespace
