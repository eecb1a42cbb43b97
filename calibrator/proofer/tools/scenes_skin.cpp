// Theme 2, skin tones: portraits in soft light, a sitter among orchids, a
// sunlit street with its people, and spheres of six skin tones mirrored in
// a glossy floor. Skin goes from its lit tone into its shade through the
// warmer, redder tones of light under the skin, where a display's
// calibration shows first.
#include <array>

#include "scenes.h"

namespace sample_pictures {
namespace {

// A point in the frame of an ellipse turned by `angle` about its centre.
double TurnedEllipseDistance(double x, double y, double cx, double cy, double rx, double ry, double angle) {
  // The point is turned by minus `angle` about the centre and then measured against an upright
  // ellipse at the origin. A rotation keeps lengths, so the result is as good a distance as
  // EllipseDistance gives. As y grows downward, a positive angle turns the ellipse clockwise on
  // the picture.
  const double c = std::cos(angle), s = std::sin(angle);
  const double u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
  return EllipseDistance(u, v, 0, 0, rx, ry);
}

// Skin lit by light that wraps past the edge of the form, warmer where it
// turns into shade.
Colour Skin(const Sitter& s, Vec3 normal, Vec3 light) {
  // Both vectors must have unit length, or the dot product is no longer the cosine that the
  // constants below are set for.
  const double diffuse = Dot(normal, light);
  // A diffuse term of 1 gives 1, 0 gives 0.35 / 1.35 = 0.26, and -0.35 gives 0, so light reaches
  // about 20 degrees past the edge where plain diffuse light would stop.
  const double wrap = Clamp01((diffuse + 0.35) / 1.35);
  Colour c = Mix(s.skinShade, s.skinLit, SmoothStep(0, 1, wrap));
  // The blush goes in as a difference from the lit tone, which shifts the hue more than the
  // brightness. It is centred on wrap 0.35, a diffuse term of about 0.12, just on the lit side of
  // the edge.
  c = c + (s.blush - s.skinLit) * (0.25 * Gauss(wrap - 0.35, 0.15));
  return c + Grey(0.1 * Specular(normal, light, 28));
}

// Hair: strands along its fall, with a band of sheen.
Colour Hair(const Sitter& s, double x, double y, double sheenY) {
  // Noise is sampled about 18 times more densely across than down (160 against 9), which stretches
  // its grain into upright strands. The weights 0.6 and 0.4 sum to 1, so the mix keeps the range
  // of Noise.
  const double strands = Noise(x * 160, y * 9, 61) * 0.6 + Noise(x * 60, y * 4, 62) * 0.4;
  // The sine bends the band by up to 0.03 either way. Multiplying the sheen by `strands` in the
  // next step breaks it up, so that it doesn't lie over the hair as an even stripe.
  const double sheen = Gauss(y - sheenY - 0.03 * std::sin(x * 30), 0.03);
  return Mix(s.hair * (0.7 + 0.45 * strands), s.hairSheen, 0.55 * sheen * strands);
}

}  // namespace

// The values fill Sitter's members by position, so a member moved or inserted in Sitter must be
// matched here and in the other two sitters. The final -1 puts the light on the left.
Sitter PortraitColorSitter() {
  return {Srgb(0xf0c4a4),
          Srgb(0x9a5a44),
          Srgb(0xe0786a),
          Srgb(0xb84a50),
          Srgb(0x5a3a22),
          Srgb(0x2a1a12),
          Srgb(0x8a6048),
          Srgb(0x2f6f7a),
          Srgb(0x4a5a70),
          Srgb(0x1e2430),
          0.62,
          false,
          -1};
}

// Only the clothes and the backdrop are neutral greys here. Skin, lips, eyes and hair keep their
// colour, and nothing in this function turns them grey. The light comes from the right.
Sitter BlackAndWhiteSitter() {
  return {Srgb(0xe8c0a0),
          Srgb(0x70402c),
          Srgb(0xd88070),
          Srgb(0xa04848),
          Srgb(0x3a5a78),
          Srgb(0x1a1410),
          Srgb(0xa08a78),
          Srgb(0x303030),
          Srgb(0xb0b0b0),
          Srgb(0x202020),
          0.7,
          true,
          1};
}

// Painted from back to front, each shape covering what lies under it: long hair, neck, clothes,
// ears, face, features, and last the hair over the forehead. Changing the order changes what is
// hidden; the face, for instance, covers the inner half of each ear.
void DrawPortrait(Canvas& canvas, const Sitter& s) {
  // The sitter is drawn in head units: the face's centre at (0, 0), half
  // as wide as 0.15 and half as high as 0.2, scaled into the picture.
  const double cx = s.centreX, cy = 0.45, scale = 1.12;
  // Negative y is up and positive z points at the viewer, so the light stands above and in front
  // of the sitter, on the side given by the sign of lightSide.
  const Vec3 light = Normalised({0.55 * s.lightSide, -0.45, 0.75});
  // Boxes and callbacks are given in head units and converted here. The distance is multiplied
  // back by `scale` because the canvas works in picture units; without that, edges would be
  // softened by the wrong width. With centreX 0.62, u = -0.16 lands at 0.62 - 0.179 = 0.441.
  auto paint = [&](double u0, double v0, double u1, double v1, auto distance, auto shade) {
    canvas.PaintShape(
        cx + u0 * scale, cy + v0 * scale, cx + u1 * scale, cy + v1 * scale,
        [&](double x, double y) { return distance((x - cx) / scale, (y - cy) / scale) * scale; },
        [&](double x, double y) { return shade((x - cx) / scale, (y - cy) / scale); });
  };
  // A studio backdrop with out-of-focus lights.
  canvas.Fill([&](double x, double y) {
    Colour c = Mix(s.backgroundTop, s.backgroundBottom, SmoothStep(0, 1, y));
    // The glow is centred at cx - 0.2 * lightSide, on the side away from the light, so the shaded
    // cheek stands against a brighter backdrop. For centreX 0.62 and lightSide -1 that is x =
    // 0.82.
    c = c +
        (s.backgroundTop - s.backgroundBottom) * (0.35 * Gauss(std::hypot(x - cx + 0.2 * s.lightSide, y - 0.3), 0.3));
    for (int k = 0; k < 7; ++k) {
      // The position depends on k alone, so every pixel computes the same discs although the loop
      // runs anew for each.
      const double bx = 0.1 + 1.15 * Hash(k, 1, 63), by = 0.1 + 0.5 * Hash(k, 2, 63);
      // Discs close to the sitter are dropped, so fewer than seven may show. Long hair reaches
      // 0.23 * 1.12 = 0.258 from cx and a disc's radius is 0.05, together 0.308, so a disc that
      // passes this test clears the hair.
      if (std::abs(bx - cx) < 0.32) continue;
      c = c + Grey(0.05) * (1 - SmoothStep(0.035, 0.05, std::hypot(x - bx, y - by)));
    }
    return c;
  });
  if (s.longHair)
    paint(
        -0.26, -0.25, 0.26, 0.5,
        [](double u, double v) { return std::max(EllipseDistance(u, v, 0, 0.08, 0.23, 0.36), v - 0.48); },
        [&](double u, double v) { return Hair(s, u, v, -0.1) * (0.7 + 0.3 * SmoothStep(0.26, 0.0, std::abs(u))); });
  // The neck in the chin's shadow, then shoulders and clothes with a V at
  // the neck.
  paint(
      -0.1, 0.1, 0.1, 0.5, [](double u, double v) { return BoxDistance(u, v, 0, 0.32, 0.066, 0.18, 0.03); },
      [&](double u, double v) {
        // The neck is shaded as an upright cylinder. At its edge, u = 0.066, `across` is 0.88; the
        // floor of 0.05 under the root keeps it real where `across` nears or passes 1.
        const double across = u / 0.075;
        const Colour c = Skin(s, Normalised({across, 0.1, std::sqrt(std::max(0.05, 1 - across * across))}), light);
        // Half brightness down to v = 0.17, full from 0.3 on; the chin ends at 0.2, so the shadow
        // fades out below it.
        return c * (0.5 + 0.5 * SmoothStep(0.17, 0.3, v));
      });
  paint(
      -0.6, 0.25, 0.6, 0.6,
      [](double u, double v) {
        // The second term is positive above the lines v = 0.47 - 2.2|u|, and the max cuts that V
        // out of the ellipse, with its point at v = 0.47. Dividing by 2.42, about the square root
        // of 1 + 2.2 squared, turns the term into a true distance, so the cut edge is as sharp as
        // the rest.
        return std::max(EllipseDistance(u, v, 0, 0.64, 0.52, 0.33), (0.47 - 2.2 * std::abs(u) - v) / 2.42);
      },
      [&](double u, double v) {
        // Clamp01 would turn negative values into 0, so it limits |u| and the sign is put back
        // afterwards.
        const Vec3 n = SphereNormal(Clamp01(std::abs(u) / 0.52) * (u < 0 ? -1 : 1), (v - 0.64) / 0.33 * 0.8);
        // The folds fade in from v = 0.4 to 0.55, which leaves the cloth near the collar smooth.
        const double fold = 0.06 * std::sin(u * 60 + v * 20) * SmoothStep(0.4, 0.55, v);
        // The constant 0.25 keeps cloth turned away from the light from going black.
        return s.clothes * (0.25 + 0.85 * std::max(0.0, Dot(n, light)) + fold);
      });
  // The ears, then the face, narrowing toward the chin.
  for (int side : {-1, 1})
    paint(
        side * 0.15 - 0.03, -0.06, side * 0.15 + 0.03, 0.08,
        [side](double u, double v) { return EllipseDistance(u, v, side * 0.148, 0.01, 0.024, 0.046); },
        [&, side](double u, double v) {
          return Skin(s, Normalised({side * 0.7, v * 5, 0.6}), light) * 0.9 +
                 s.blush * (0.05 * (1 - std::abs(u - side * 0.148) / 0.024));
        });
  // Stays 1 down to v = 0.02 and falls to about 0.8 at the chin, v = 0.2, so the half width the
  // outline is built on goes from 0.15 to about 0.12. The outline and the shading both use it and
  // must agree.
  auto taper = [](double v) { return 1 - 0.2 * SmoothStep(0.1, 1.05, v / 0.2); };
  // The distance is an approximation that is zero exactly on the outline. At v = 0 it is exact, u
  // - 0.15, while above the crown it comes out short: v = -0.22 gives 0.015 instead of 0.02. That
  // is enough for a softened edge, but not for an even border.
  paint(
      -0.16, -0.21, 0.16, 0.21,
      [&](double u, double v) { return (std::hypot(u / (0.15 * taper(v)), v / 0.2) - 1) * 0.15 * taper(v); },
      [&](double u, double v) {
        double nu = u / (0.15 * taper(v)), nv = v / 0.2;
        const double r = std::hypot(nu, nv);
        // Points just outside the outline, as met on a softened edge, are pulled back onto it so
        // that SphereNormal gets a point within the unit disc.
        if (r > 1) {
          nu /= r;
          nv /= r;
        }
        // The factors 0.95 and 0.9 keep the point short of the sphere's rim, so the edge of the
        // face never turns fully side-on.
        Colour c = Skin(s, SphereNormal(nu * 0.95, nv * 0.9), light);
        for (int side : {-1, 1}) {
          // Colour in the cheeks, the sockets of the eyes a little darker.
          c = c + (s.blush - c) * (0.22 * Gauss(std::hypot(u - side * 0.085, v - 0.06), 0.035));
          // The socket's centre, (±0.062, -0.025), is the same as the eye's centre `ex`, `ey`
          // further down; move them together.
          c = c * (1 - 0.14 * Gauss(std::hypot((u - side * 0.062) * 0.8, v + 0.025), 0.03));
        }
        // The nose: its lit side, its shaded side, its tip, the shadow
        // below it.
        const double bridge = SmoothStep(-0.02, 0.04, v) * (1 - SmoothStep(0.07, 0.095, v));
        // Centred at u = -0.022 * lightSide, so the dark flank lies away from the light, while the
        // bright ridge in the next step leans 0.008 toward it.
        c = c * (1 - 0.2 * bridge * Gauss(u + s.lightSide * 0.022, 0.01));
        c = c + Grey(0.05) * (bridge * Gauss(u - s.lightSide * 0.008, 0.006));
        c = c + Grey(0.05) * Gauss(std::hypot(u + s.lightSide * 0.004, v - 0.075), 0.011);
        // The product of the two falloffs confines the shadow to a thin bar under the nose; either
        // one alone would draw a line across the whole face.
        c = c * (1 - 0.28 * Gauss(v - 0.098, 0.005) * Gauss(u, 0.026));
        return c;
      });
  // Nostrils and lips.
  for (int side : {-1, 1})
    paint(
        side * 0.017 - 0.01, 0.08, side * 0.017 + 0.01, 0.1,
        [side](double u, double v) { return EllipseDistance(u, v, side * 0.016, 0.091, 0.0065, 0.003); },
        [&](double, double) { return Mix(s.skinShade, s.skinLit, 0.2) * 0.75; });
  paint(
      -0.05, 0.115, 0.05, 0.16,
      [](double u, double v) {
        // The min joins two overlapping ellipses: the upper lip reaches down to v = 0.1385 and the
        // lower one starts at 0.132.
        return std::min(EllipseDistance(u, v, 0, 0.13, 0.043, 0.0085), EllipseDistance(u, v, 0, 0.143, 0.037, 0.011));
      },
      [&](double u, double v) {
        // The split lies inside that overlap. The lower lip faces the light from above and gets
        // 1.05 against 0.82.
        const bool lower = v > 0.136;
        Colour c = s.lips * (lower ? 1.05 : 0.82);
        c = c * (0.75 + 0.35 * (1 - std::abs(u) / 0.043));
        if (lower) c = c + Grey(0.1) * Gauss(std::hypot(u + s.lightSide * 0.01, v - 0.142), 0.006);
        // The dark line at 0.1365 covers the jump in brightness where the lips meet.
        return c * (1 - 0.55 * Gauss(v - 0.1365, 0.0016));
      });
  // The eyes: whites shaped by the lids, iris, pupil and a catchlight,
  // lashes along the upper lid, and the brows.
  for (int side : {-1, 1}) {
    // Centre of the eye. White, iris and lashes are placed from it, but the brow's curve is not.
    const double ex = side * 0.062, ey = -0.025;
    auto white = [=](double u, double v) {
      // The max keeps what both circles share. The circle centred below the eye forms the upper
      // lid, at ey - 0.012, and the one centred above forms the lower lid, at ey + 0.013, so the
      // eye is open by 0.025.
      return std::max(CircleDistance(u, v, ex, ey + 0.028, 0.04), CircleDistance(u, v, ex, ey - 0.025, 0.038));
    };
    paint(ex - 0.04, ey - 0.025, ex + 0.04, ey + 0.025, white, [&, ex, ey](double u, double v) {
      Colour c = Srgb(0xe8e0da) * (0.72 + 0.2 * (1 - std::abs(u - ex) / 0.034));
      // The iris is 0.027 across, a little more than the opening. It is only coloured within the
      // white's shape, so the lids crop it at top and bottom.
      const double iris = CircleDistance(u, v, ex + 0.002, ey + 0.001, 0.0135);
      if (iris < 0) {
        // Adding the radius back turns the signed distance into the distance from the iris's
        // centre: factor 1.1 in the middle, 0.6 at the rim.
        c = s.iris * (1.1 - 0.5 * SmoothStep(0.004, 0.0135, iris + 0.0135));
        // More than 0.0075 inside a radius of 0.0135 leaves a pupil of radius 0.006.
        if (iris < -0.0075) c = Grey(0.03);
      }
      c = c * (1 - 0.45 * SmoothStep(ey - 0.004, ey - 0.015, v));  // the upper lid's shadow
      // Added after the lid's shadow, so the catchlight is not dimmed by it.
      return c + Grey(0.85) * Gauss(std::hypot(u - ex + 0.003, v - ey + 0.004), 0.0022);
    });
    paint(
        ex - 0.045, ey - 0.03, ex + 0.045, ey + 0.01,
        [=](double u, double v) {
          // The absolute value turns the upper lid's circle into a ring 0.0028 thick. It must be
          // the same circle as in `white`, or the lashes leave the edge of the lid.
          const double lash = std::abs(CircleDistance(u, v, ex, ey + 0.028, 0.04)) - 0.0014;
          // These limits keep only the upper arc of the ring and end it 0.034 to each side.
          return std::max({lash, v - ey - 0.002, std::abs(u - ex) - 0.034});
        },
        [&](double, double) { return s.hair * 0.45; });
    paint(
        ex - 0.06, ey - 0.07, ex + 0.06, ey - 0.025,
        [=](double u, double v) {
          // The three points are in head units from the face's centre, so moving the eye moves the
          // box around the brow but not the brow itself.
          return CurveDistance(u, v, side * 0.026, -0.058, side * 0.058, -0.08, side * 0.1, -0.062, 0.0035);
        },
        [&](double u, double v) { return Mix(Hair(s, u, v, 0), s.skinShade, 0.25); });
  }
  // The hair over the forehead, its line level in the middle and falling
  // at the temples.
  paint(
      -0.2, -0.27, 0.2, 0.1,
      [&](double u, double v) {
        // The fourth power keeps the line nearly flat at -0.12 in the middle and drops it quickly
        // at the sides. The min stops it at -0.055, reached about 0.12 from the middle, so the
        // hair doesn't run down the cheeks.
        const double hairline = std::min(-0.055, -0.12 + 0.15 * std::pow((u + 0.015 * s.lightSide) / 0.15, 4));
        return std::max(EllipseDistance(u, v, 0, -0.015, 0.166, 0.23), v - hairline);
      },
      [&](double u, double v) { return Hair(s, u, v, -0.17); });
}

void DrawGirlWithOrchids(Canvas& canvas) {
  Sitter s{Srgb(0xf6d2bc),
           Srgb(0xb06e58),
           Srgb(0xec8c80),
           Srgb(0xc85a6a),
           Srgb(0x3d6e48),
           Srgb(0x6a2a14),
           Srgb(0xd0784a),
           Srgb(0xe8e2d6),
           Srgb(0x1f3a24),
           Srgb(0x0a140c),
           0.5,
           true,
           -1};
  // Must come first: DrawPortrait fills the whole canvas with its backdrop and would wipe out
  // flowers painted earlier.
  DrawPortrait(canvas, s);
  // Leaves and a stem, then the flowers: broad petals from pale pink to
  // magenta, veined, with a deep lip and a yellow throat.
  const double w = canvas.Aspect();
  for (int k = 0; k < 3; ++k) {
    const double lx = 1.0 + 0.12 * k, ly = 0.9 + 0.03 * k, angle = -0.5 - 0.35 * k;
    canvas.PaintShape(
        lx - 0.25, ly - 0.2, lx + 0.25, ly + 0.2,
        [&](double x, double y) { return TurnedEllipseDistance(x, y, lx, ly, 0.22, 0.07, angle); },
        [&](double x, double y) {
          return Mix(Srgb(0x0e3a18), Srgb(0x3f8a3a), 0.5 + 0.5 * std::sin((x - lx) * 25 + (y - ly) * 10));
        });
  }
  canvas.PaintShape(
      0.85, 0.1, w, 0.95,
      [](double x, double y) { return CurveDistance(x, y, 1.2, 0.95, 1.3, 0.45, 0.98, 0.12, 0.005); },
      [](double, double) { return Srgb(0x4a6a2a); });
  struct Flower {
    double x, y, size;
    uint32_t petal, lip;
  };
  // Four flowers stand to the right of the sitter; the last, at (0.33, 0.27), lies on her long
  // hair, so its place depends on centreX 0.5.
  const std::array<Flower, 5> flowers = {{{1.08, 0.2, 0.085, 0xf4c2dc, 0xa0106a},
                                          {1.2, 0.4, 0.095, 0xe060b0, 0x800850},
                                          {1.02, 0.55, 0.08, 0xfbe6f0, 0xb02080},
                                          {1.24, 0.7, 0.07, 0xd848a0, 0x700840},
                                          {0.33, 0.27, 0.07, 0xf8d0e6, 0xa0106a}}};
  for (const Flower& f : flowers) {
    const double R = f.size;
    struct Petal {
      double dx, dy, rx, ry, angle;
    };
    // Offsets, radii and positions are in units of the flower's size. The petals are painted in
    // this order, so the two broad ones at the sides overlap the upper one and the two lower ones.
    const std::array<Petal, 5> petals = {{{0, -0.55, 0.26, 0.5, 0},
                                          {-0.42, 0.42, 0.22, 0.48, 0.8},
                                          {0.42, 0.42, 0.22, 0.48, -0.8},
                                          {-0.5, -0.05, 0.52, 0.45, 0.3},
                                          {0.5, -0.05, 0.52, 0.45, -0.3}}};
    for (const Petal& p : petals) {
      // The box reaches one R each way and no petal's radius exceeds 0.52 R, so a petal fits at
      // any angle.
      const double px = f.x + p.dx * R, py = f.y + p.dy * R;
      canvas.PaintShape(
          px - R, py - R, px + R, py + R,
          [&](double x, double y) { return TurnedEllipseDistance(x, y, px, py, p.rx * R, p.ry * R, p.angle); },
          [&](double x, double y) {
            // Measured from the flower's centre, not the petal's, so colour and veins run on from
            // one petal to the next.
            const double fromCentre = std::hypot(x - f.x, y - f.y) / R;
            // The factor must be a whole number: atan2 jumps from pi to -pi on the left, and only
            // then does the cosine have the same value on both sides of that seam.
            const double vein = 0.5 + 0.5 * std::cos(std::atan2(y - f.y, x - f.x) * 26);
            Colour c = Mix(Srgb(f.lip), Srgb(f.petal), SmoothStep(0.1, 0.8, fromCentre));
            return c * (0.82 + 0.1 * vein + 0.12 * fromCentre);
          });
    }
    canvas.PaintShape(
        f.x - 0.3 * R, f.y - 0.1 * R, f.x + 0.3 * R, f.y + 0.5 * R,
        [&](double x, double y) { return EllipseDistance(x, y, f.x, f.y + 0.22 * R, 0.18 * R, 0.24 * R); },
        [&](double x, double y) {
          // The yellow sits around the flower's centre, at the top of the lip, and has given way
          // to the lip's colour by 0.12 R.
          return Mix(Srgb(0xf2c020), Srgb(f.lip), SmoothStep(0.02, 0.12, std::hypot(x - f.x, y - f.y) / R));
        });
  }
}

void DrawCuba(Canvas& canvas) {
  const double w = canvas.Aspect(), street = 0.88;
  struct Facade {
    double left, right, roof;
    uint32_t wall, trim;
  };
  // Each front starts exactly where the one before ends, and the last ends at the canvas's right
  // edge. The fill relies on this to find one front for each x.
  const std::array<Facade, 4> facades = {{{0, 0.35, 0.12, 0x52b4aa, 0x2a6a66},
                                          {0.35, 0.68, 0.17, 0xe8907e, 0x8a3a2c},
                                          {0.68, 1.02, 0.1, 0xf2c452, 0x8a5a1a},
                                          {1.02, w, 0.15, 0x86acd4, 0x2c4a7a}}};
  // Sunlight falls from the upper right; a neighbour's shadow covers the
  // lower left, cool and blue.
  auto inShadow = [&](double x, double y) { return SmoothStep(-0.006, 0.006, y - (0.6 + 0.32 * x)); };
  // The shadow's edge is y = 0.6 + 0.32 x. It meets the street, y = 0.88, at x = 0.875, so walls
  // to the right of that are in full sun. Walls, openings and paving all go through this function,
  // so the edge runs across them unbroken.
  auto shade = [&](double x, double y, Colour c) { return Mix(c, c * Srgb(0x8aa2d2) * 0.78, inShadow(x, y)); };
  canvas.Fill([&](double x, double y) {
    if (y > street) {
      // Setts: cells of warm grey in courses, darker in the joints.
      const double cy = (y - street) / 0.03, cx = x / 0.05 + 0.5 * std::floor(cy);
      // Each course is shifted by half a stone against the one above; after two courses the shift
      // is a whole stone and the joints line up again.
      const double fx = cx - std::floor(cx), fy = cy - std::floor(cy);
      const double joint = SmoothStep(0.0, 0.12, std::min({fx, 1 - fx, fy, 1 - fy}));
      // Hashing the cell's whole numbers gives each stone a single tone. The casts cut toward
      // zero, which equals floor here because both values are non-negative below the street line.
      const Colour stone = Srgb(0x9c8c78) * (0.8 + 0.3 * Hash(static_cast<int64_t>(cx), static_cast<int64_t>(cy), 71));
      return shade(x, y, stone * (0.55 + 0.45 * joint));
    }
    for (const Facade& f : facades) {
      // The left edge counts and the right one doesn't, so a shared border belongs to one front
      // only.
      if (x < f.left || x >= f.right) continue;
      // The sky is the part of a front's column above its roof. Roofs lie no lower than 0.17, so y
      // / 0.2 stays below 1.
      if (y < f.roof) return Mix(Srgb(0x1b4c9a), Srgb(0x6aa0dc), y / 0.2);
      // Plaster with its wear, and patches where it fell off the stone.
      const double wear = Fbm(x * 9, y * 9, 4, 72);
      Colour c = Srgb(f.wall) * (0.88 + 0.2 * wear);
      if (Fbm(x * 7 + 3, y * 7, 3, 73) > 0.74) c = Mix(c, Srgb(0xc8bca8), 0.6) * (0.85 + 0.2 * wear);
      // The cornice and its shadow.
      if (y < f.roof + 0.03) c = Srgb(0xf2eee4) * 0.95;
      c = c * (1 - 0.35 * Gauss(y - f.roof - 0.036, 0.006));
      return shade(x, y, c);
    }
    // Reached only for an x that lies in none of the fronts.
    return Grey(0.5);
  });
  for (const Facade& f : facades) {
    const double span = f.right - f.left;
    for (int k = 0; k < 2; ++k) {
      // Two columns of openings at 28 and 72 per cent of the width: 0.098 and 0.252 for the first
      // front.
      const double ox = f.left + span * (0.28 + 0.44 * k);
      // Upstairs: a window with open shutters and a balcony's railing.
      canvas.PaintBox(ox - 0.032, 0.26, ox + 0.032, 0.46, [&](double x, double y) {
        return shade(x, y, Mix(Srgb(0x1a1410), Srgb(0x4a3424), SmoothStep(0.26, 0.46, y)));
      });
      for (int side : {-1, 1})
        canvas.PaintBox(ox + side * 0.05 - 0.017, 0.26, ox + side * 0.05 + 0.017, 0.46, [&](double x, double y) {
          const double slat = 0.5 + 0.5 * std::sin(y * 420);
          return shade(x, y, Srgb(f.trim) * (0.75 + 0.3 * slat));
        });
      canvas.Paint(ox - 0.065, 0.42, ox + 0.065, 0.5, [&](double x, double y, Colour& c) {
        // fmod keeps the sign of its first argument, so the added 1 keeps it positive left of
        // `ox`. As 1 is 62.5 spacings of 0.016, a bar falls exactly on `ox`.
        const double bars = std::abs(std::fmod(x - ox + 1, 0.016) - 0.008) - 0.0012;
        const double rail = std::min({bars, std::abs(y - 0.425) - 0.002, std::abs(y - 0.485) - 0.003});
        c = shade(x, y, Srgb(0x1c1c1c));
        // This callback sets the colour and returns the coverage itself. The product of the three
        // cuts the endless bars and rails down to the balcony's rectangle.
        return canvas.Cover(rail) * canvas.Cover(std::abs(x - ox) - 0.065) * canvas.Cover(std::abs(y - 0.4555) - 0.031);
      });
      // Downstairs: an arched doorway, its inside going dark.
      canvas.PaintShape(
          ox - 0.06, 0.54, ox + 0.06, street,
          [&](double x, double y) {
            // The arch is a circle of radius 0.05 centred on the top edge of a box of the same
            // half width, so the two join without a step.
            return std::min(BoxDistance(x, y, ox, 0.74, 0.05, 0.14), CircleDistance(x, y, ox, 0.6, 0.05));
          },
          [&](double x, double y) {
            return shade(x, y, Mix(Srgb(0x2a1c14), Srgb(0x5a3a24), SmoothStep(0.55, street, y)));
          });
    }
  }
  // Two people in the street, in the sun: one of dark skin in a white
  // shirt, one of light skin in a red dress.
  struct Person {
    double x, feet, height;
    uint32_t skinLit, skinShade, clothes;
  };
  const std::array<Person, 2> people = {
      {{0.52, 0.97, 0.5, 0x8a5434, 0x3e2012, 0xf2f0ea}, {0.92, 0.95, 0.46, 0xe8b898, 0x9a5a40, 0xc8202a}}};
  const Vec3 sun = Normalised({0.6, -0.5, 0.6});
  for (const Person& p : people) {
    const double h = p.height, top = p.feet - h;
    auto skin = [&](Vec3 n) {
      return Mix(Srgb(p.skinShade), Srgb(p.skinLit), SmoothStep(-0.2, 1, Dot(n, sun))) +
             Grey(0.08 * Specular(n, sun, 30));
    };
    for (int side : {-1, 1}) {
      canvas.PaintShape(
          p.x - 0.1, top, p.x + 0.1, p.feet,
          [&](double x, double y) {
            return SegmentDistance(x, y, p.x + side * 0.02, top + 0.55 * h, p.x + side * 0.025, p.feet - 0.01, 0.014);
          },
          [&](double x, double) { return Srgb(0x2a2a30) * (0.7 + 0.3 * side * (x - p.x) / 0.03); });
      canvas.PaintShape(
          p.x - 0.1, top, p.x + 0.1, p.feet,
          [&](double x, double y) {
            return SegmentDistance(x, y, p.x + side * 0.045, top + 0.2 * h, p.x + side * 0.07, top + 0.52 * h, 0.011);
          },
          [&](double x, double) {
            return skin(Normalised({(x - p.x - side * 0.06) / 0.012, 0, 1})) * 0.95;
          });
    }
    // Painted after the limbs, so the clothes cover the shoulders and the tops of the legs.
    canvas.PaintShape(
        p.x - 0.08, top + 0.12 * h, p.x + 0.08, top + 0.68 * h,
        [&](double x, double y) { return BoxDistance(x, y, p.x, top + 0.4 * h, 0.045, 0.27 * h, 0.03); },
        [&](double x, double) {
          const double u = (x - p.x) / 0.05;
          return Srgb(p.clothes) * (0.45 + 0.6 * std::max(0.0, Dot(Normalised({u, 0, 1}), sun)));
        });
    // The radius is fixed while everything else follows the height, so a much smaller person would
    // get a head too large for the body.
    const double hx = p.x, hy = top + 0.07 * h, hr = 0.038;
    canvas.PaintShape(
        hx - hr, hy - hr, hx + hr, hy + hr, [&](double x, double y) { return CircleDistance(x, y, hx, hy, hr); },
        [&](double x, double y) {
          Colour c = skin(SphereNormal((x - hx) / hr, (y - hy) / hr));
          return Mix(c, Srgb(0x1a1210), SmoothStep(hy - 0.2 * hr, hy - 0.6 * hr, y));  // hair
        });
    // The sun stands to the right, so the shadow is centred 0.06 to the left of the feet.
    canvas.Darken(p.x - 0.2, p.feet - 0.02, p.x + 0.25, p.feet + 0.03, [&](double x, double y) {
      return 1 - 0.45 * Gauss(y - p.feet, 0.008) * Gauss(x - p.x + 0.06, 0.07);
    });
  }
}

void DrawReflections(Canvas& canvas) {
  const double floorLine = 0.6, contact = 0.8;
  const Vec3 light = Normalised({-0.5, -0.55, 0.65});
  struct Ball {
    double x, r;
    uint32_t tone;
  };
  const std::array<Ball, 6> balls = {{{0.15, 0.1, 0xf4dccb},
                                      {0.37, 0.12, 0xe6b896},
                                      {0.61, 0.135, 0xc98c64},
                                      {0.85, 0.125, 0x9e6342},
                                      {1.07, 0.11, 0x6e4128},
                                      {1.25, 0.075, 0x432616}}};
  auto backdrop = [&](double x, double y) {
    if (y < floorLine) return Mix(Srgb(0xd2c6b8), Srgb(0x7a6e64), SmoothStep(0, floorLine, y));
    return Mix(Srgb(0x3a322c), Srgb(0x120e0c), SmoothStep(floorLine, 1, y)) +
           Srgb(0x2a2622) * (0.6 * Gauss(x - 0.35, 0.12) * Gauss(y - 0.7, 0.08));  // a window in the gloss
  };
  // A ball of skin: soft wrapped light, a glossy highlight and the room
  // along its rim.
  auto ballColour = [&](const Ball& b, double x, double y) {
    // The centre is set one radius above the contact line, so balls of all sizes stand on the same
    // line.
    const double cy = contact - b.r;
    const Vec3 n = SphereNormal(Clamp01(std::abs(x - b.x) / b.r) * (x < b.x ? -1 : 1), (y - cy) / b.r);
    const double wrap = Clamp01((Dot(n, light) + 0.3) / 1.3);
    Colour c = Mix(Srgb(b.tone) * 0.35, Srgb(b.tone), SmoothStep(0, 1, wrap));
    c = c + Srgb(0xa04030) * (0.06 * Gauss(wrap - 0.3, 0.15));
    // Zero where the surface faces the viewer and rising steeply toward the edge, so the room
    // shows only along the rim.
    const double rim = std::pow(1 - n.z, 3);
    return Mix(c, backdrop(x, y - 0.2), 0.25 * rim) + Grey(0.55 * Specular(n, light, 80));
  };
  canvas.Fill([&](double x, double y) {
    Colour c = backdrop(x, y);
    if (y > contact) {
      // The floor mirrors each ball below its point of contact.
      for (const Ball& b : balls) {
        // Mirrors the point in the contact line: y = 0.85 looks up the ball at 0.75.
        const double my = 2 * contact - y, cy = contact - b.r;
        const double cover = canvas.Cover(CircleDistance(x, my, b.x, cy, b.r));
        // The reflection has half the ball's brightness and fades with depth: at y = 0.85 its
        // weight is 0.7 * exp(-0.5) = 0.42. Testing the coverage first avoids shading balls that
        // don't reach this pixel.
        if (cover > 0) c = Mix(c, ballColour(b, x, my) * 0.5, cover * 0.7 * std::exp(-(y - contact) / 0.1));
      }
    }
    return c;
  });
  for (const Ball& b : balls) {
    // Darkened before the ball is painted, so the ball covers the part of the shadow that falls on
    // it.
    canvas.Darken(b.x - 2 * b.r, contact - 0.03, b.x + 2 * b.r, contact + 0.03,
                  [&](double x, double y) { return 1 - 0.7 * Gauss(y - contact, 0.006) * Gauss(x - b.x, b.r * 0.6); });
    const double cy = contact - b.r;
    // Uses the same ballColour as the reflection, so a change of shading shows in both.
    canvas.PaintShape(
        b.x - b.r, cy - b.r, b.x + b.r, cy + b.r,
        [&](double x, double y) { return CircleDistance(x, y, b.x, cy, b.r); },
        [&](double x, double y) { return ballColour(b, x, y); });
  }
}

}  // namespace sample_pictures
