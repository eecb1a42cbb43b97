/*
 * Checks the getters that fill an array with a colour space's primaries, once as xyY and once as
 * uv. One table holds both getters and the expected red, green and blue of each space, and a
 * single loop runs every row through the same checks. The expected uv values are computed with
 * xy2uv from the row's own x and y, so a second test pins some of them to fixed numbers. The last
 * test covers arrays too short for three primaries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "colour/conversions.h"
#include "colour/reference_spaces.h"
#include "fw/exceptions.h"

namespace {

using namespace ColorSpaces;

using XyYFn = void (*)(std::vector<Types::xyYColor>&);
using UvFn = void (*)(std::vector<Types::uvColor>&);

struct Space {
  const char* name;
  XyYFn xyY;
  UvFn uv;
  Types::xyYColor red, green, blue;
};

const Space kSpaces[] = {
    {"AdobeRGB", GetColorspaceAdobeRGB_xyY, GetColorspaceAdobeRGB_uv,
     {0.64, 0.33, 0.297361}, {0.21, 0.71, 0.627355}, {0.15, 0.06, 0.075285}},
    {"sRGB", GetColorspaceSRGB_xyY, GetColorspaceSRGB_uv,
     {0.64, 0.33, 0.212656}, {0.3, 0.6, 0.715158}, {0.15, 0.06, 0.072186}},
    {"NTSC", GetColorspaceNTSC_xyY, GetColorspaceNTSC_uv,
     {0.67, 0.33, 0.298839}, {0.21, 0.71, 0.586811}, {0.14, 0.08, 0.11435}},
    {"P3", GetColorspaceP3_xyY, GetColorspaceP3_uv,
     {0.68, 0.32, 0.2412}, {0.265, 0.69, 0.627355}, {0.15, 0.06, 0.075285}},
    {"Rec2020", GetColorspaceRec2020_xyY, GetColorspaceRec2020_uv,
     {0.708, 0.292, 0.2412}, {0.17, 0.797, 0.627355}, {0.131, 0.046, 0.075285}},
    {"ACESAP1", GetColorspaceACESAP1_xyY, GetColorspaceACESAP1_uv,
     {0.713, 0.293, 0.2412}, {0.165, 0.83, 0.627355}, {0.128, 0.044, 0.075285}},
    {"ACESAP0", GetColorspaceACESAP0_xyY, GetColorspaceACESAP0_uv,
     {0.7347, 0.2653, 0.2412}, {0.0, 1.0, 0.627355}, {0.0001, -0.077, 0.075285}},
    {"Davinci", GetColorspaceDavinci_xyY, GetColorspaceDavinci_uv,
     {0.8, 0.313, 0.2412}, {0.1682, 0.9877, 0.627355}, {0.079, -0.1155, 0.075285}},
};

void ExpectSame(const Types::xyYColor& got, const Types::xyYColor& want, const char* name) {
  // Exact comparison of doubles: the getter must store the same literals as the table, not values
  // computed on the way.
  EXPECT_EQ(got.x, want.x) << name;
  EXPECT_EQ(got.y, want.y) << name;
  EXPECT_EQ(got.Y, want.Y) << name;
}

TEST(ReferenceSpaces, TablesAndTheirUV) {
  // No expected value is 9, so an element that still holds it was not written. The fourth element
  // shows that a getter stops after three.
  const Types::xyYColor kSentinel{9.0, 9.0, 9.0};
  for (const Space& s : kSpaces) {
    std::vector<Types::xyYColor> xyY(4, kSentinel);
    s.xyY(xyY);
    ExpectSame(xyY[0], s.red, s.name);
    ExpectSame(xyY[1], s.green, s.name);
    ExpectSame(xyY[2], s.blue, s.name);
    ExpectSame(xyY[3], kSentinel, s.name);

    std::vector<Types::uvColor> uv(4, Types::uvColor{9.0, 9.0});
    s.uv(uv);
    const Types::xyYColor* primaries[] = {&s.red, &s.green, &s.blue};
    for (int i = 0; i < 3; ++i) {
      // Y plays no part in uv, so x and y are enough.
      Types::uvColor want = xy2uv({primaries[i]->x, primaries[i]->y});
      EXPECT_EQ(uv[i].u, want.u) << s.name << i;
      EXPECT_EQ(uv[i].v, want.v) << s.name << i;
    }
    EXPECT_EQ(uv[3].u, 9.0) << s.name;
    // A second call into a fresh array of exactly three must give the same blue, so the first call
    // may not alter later results.
    std::vector<Types::uvColor> again(3);
    s.uv(again);
    EXPECT_EQ(again[2].u, uv[2].u) << s.name;
    EXPECT_EQ(again[2].v, uv[2].v) << s.name;
  }
}

TEST(ReferenceSpaces, UVExamples) {
  std::vector<Types::uvColor> srgb(3), adobe(3), ap0(3), davinci(3);
  GetColorspaceSRGB_uv(srgb);
  GetColorspaceAdobeRGB_uv(adobe);
  GetColorspaceACESAP0_uv(ap0);
  GetColorspaceDavinci_uv(davinci);
  // Both spaces have the same red and blue x and y, so they share these numbers. Red: 4 × 0.64 ÷
  // (−2 × 0.64 + 12 × 0.33 + 3) = 2.56 ÷ 5.68 = 0.4507.
  for (const auto* t : {&srgb, &adobe}) {
    EXPECT_NEAR((*t)[0].u, 0.4507, 5e-5);
    EXPECT_NEAR((*t)[0].v, 0.5229, 5e-5);
    EXPECT_NEAR((*t)[2].u, 0.1754, 5e-5);
    EXPECT_NEAR((*t)[2].v, 0.1579, 5e-5);
  }
  EXPECT_EQ(ap0[1].u, 0.0);
  EXPECT_DOUBLE_EQ(ap0[1].v, 0.6);
  EXPECT_NEAR(davinci[2].u, 0.2170, 5e-5);
  // The negative y of this blue carries through: 9 × −0.1155 ÷ 1.456 = −0.7139, with no clamping
  // to 0.
  EXPECT_NEAR(davinci[2].v, -0.7139, 5e-5);
}

TEST(ReferenceSpaces, ShortArrayIsRefusedUntouched) {
  std::vector<Types::xyYColor> xyY(2, Types::xyYColor{9.0, 9.0, 9.0});
  EXPECT_THROW(GetColorspaceSRGB_xyY(xyY), fw::OutOfBoundsException);
  // Still 9, so the length has to be checked before the first write.
  EXPECT_EQ(xyY[0].x, 9.0);
  std::vector<Types::uvColor> uv(2, Types::uvColor{9.0, 9.0});
  EXPECT_THROW(GetColorspaceSRGB_uv(uv), fw::OutOfBoundsException);
  EXPECT_EQ(uv[0].u, 9.0);
}

}  // namespace
