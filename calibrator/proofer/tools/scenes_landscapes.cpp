// Theme 3, landscapes and gradients: a stone urn in a garden (near-neutral
// stone against greens), an adobe church under a deep sky, a sunrise whose
// sky runs from indigo to yellow in one smooth gradient over layered hills
// and a lake, and a valley below snow-capped mountains.
#include <array>

#include "scenes.h"

namespace sample_pictures {

// Paints four landscapes, each in one function that works straight onto the canvas and shares no
// state with the others. Positions run from 0 at the top to 1 at the bottom in y, and from 0 to
// Aspect() in x, so a smaller y is higher up. Each function first sets the whole background with
// one Fill, whose callback picks sky, land or ground by comparing y with boundaries. Three of them
// then add objects from back to front, so the order of the paint calls decides what covers what.
// Textures and scattered positions come from noise and hashes with fixed seed numbers.
void DrawStoneUrn(Canvas& canvas) {
  const double w = canvas.Aspect(), ground = 0.8, cx = w / 2;
  const Vec3 light = Normalised({0.5, -0.55, 0.65});
  // Foliage out of focus, a clipped hedge, gravel.
  canvas.Fill([&](double x, double y) {
    if (y > ground) {
      const double grit = Fbm(x * 90, y * 150, 2, 81);
      return Srgb(0xa49a8a) * (0.7 + 0.35 * grit) * (0.8 + 0.3 * (y - ground) / (1 - ground));
    }
    const double leaves = Fbm(x * 5, y * 5, 4, 82);
    Colour c = Mix(Srgb(0x16301a), Srgb(0x5f8a3a), SmoothStep(0.35, 0.75, leaves));
    // Noise centred on zero wavers the hedge's top edge around y = 0.5, so that it isn't
    // ruler-straight.
    if (y > 0.5 + 0.015 * (Noise(x * 25, 0.5, 87) - 0.5)) {
      const double hedge = Fbm(x * 30, y * 30, 3, 83);
      c = Mix(Srgb(0x1c3a18), Srgb(0x3f6a2a), hedge) * (0.7 + 0.3 * SmoothStep(0.5, 0.55, y));
    }
    // Sunlit spots through the leaves.
    return c + Srgb(0x404820) * (0.5 * SmoothStep(0.7, 0.8, Fbm(x * 7 + 9, y * 7, 3, 84)));
  });
  // The pedestal's shadow on the gravel, thrown to the left, then the
  // pedestal and the urn.
  canvas.Darken(cx - 0.5, ground, cx + 0.2, ground + 0.15, [&](double x, double y) {
    // The edges are given high to low, so the ramp falls with distance: full shadow (half
    // brightness) inside the box, none from 0.03 outside it.
    return 1 - 0.5 * SmoothStep(0.03, -0.01, BoxDistance(x, y, cx - 0.06, ground + 0.025, 0.15, 0.025, 0.02));
  });
  // Shared by pedestal, cap and urn, so that one light and one texture serve all three. The 0.22
  // is ambient light, and the max keeps faces turned away from going below it. A front-facing
  // normal gives about 0.78, the cap's upward-tilted one about 0.95, which sets the cap off from
  // the block.
  auto stone = [&](double x, double y, Vec3 n) {
    const double grain = Fbm(x * 40, y * 40, 3, 85);
    const double lichen = SmoothStep(0.62, 0.72, Fbm(x * 6, y * 6, 3, 86));
    Colour c = Mix(Srgb(0xa8a296), Srgb(0x8e8a6a), lichen) * (0.85 + 0.25 * grain);
    return c * (0.22 + 0.85 * std::max(0.0, Dot(n, light)));
  };
  // The pedestal: a block with its cap, the front lit.
  canvas.PaintBox(cx - 0.13, 0.56, cx + 0.13, ground, [&](double x, double y) {
    return stone(x, y, Normalised({0.0, 0, 1})) * (0.8 + 0.3 * SmoothStep(0.56, 0.61, y));  // under the cap's shadow
  });
  canvas.PaintBox(
      cx - 0.16, 0.535, cx + 0.16, 0.575,
      [&](double x, double y) {
        return stone(x, y, Normalised({0, -0.6, 0.8}));
      },
      0.004);
  // The urn's base at 0.54 lies just below the cap's top edge at 0.535, so no gap shows between
  // them.
  PaintTurned(
      canvas, cx, 0.54, 0.42, 0.2,
      [](double t) {
        // Pairs of height fraction and radius, from the foot at t = 0 to the rim at t = 1. The
        // heights must stay in rising order.
        return Through({{0, 0.055},
                        {0.08, 0.05},
                        {0.14, 0.03},
                        {0.22, 0.032},
                        {0.32, 0.1},
                        {0.55, 0.17},
                        {0.72, 0.15},
                        {0.8, 0.11},
                        {0.86, 0.12},
                        {0.92, 0.16},
                        {1, 0.17}},
                       t);
      },
      [&](double t, double u, Vec3 n) {
        // The bowl's flutes catch the light in stripes.
        const double flutes = 0.12 * std::cos(std::asin(u) * 18) * SmoothStep(0.3, 0.38, t) * SmoothStep(0.74, 0.66, t);
        return stone(cx + u * 0.15, 0.54 - t * 0.42, Normalised({n.x + flutes, n.y, n.z}));
      });
}

void DrawAdobeChurch(Canvas& canvas) {
  const double w = canvas.Aspect(), ground = 0.82;
  // A deep blue sky with a few clouds, light sand.
  canvas.Fill([&](double x, double y) {
    if (y > ground) {
      // The last factor darkens the sand by up to 30% where it meets the horizon, fading out over
      // 0.05.
      return Srgb(0xcfae7e) * (0.85 + 0.2 * Fbm(x * 40, y * 80, 3, 91)) * (1 - 0.3 * SmoothStep(0.05, 0.0, y - ground));
    }
    Colour c = Mix(Srgb(0x0f3e8c), Srgb(0x86b6e4), SmoothStep(0, ground, y));
    const double cloud = SmoothStep(0.55, 0.75, Fbm(x * 2.5, y * 6, 5, 92)) * SmoothStep(0.45, 0.1, y);
    // The shading samples the same noise seed 0.05 of the picture height lower (0.3 / 6), so the
    // grey follows the clouds' own shapes.
    return Mix(c, Mix(Srgb(0xffffff), Srgb(0xa8b4c8), SmoothStep(0.6, 0.9, Fbm(x * 2.5, y * 6 + 0.3, 4, 92))), cloud);
  });
  const Vec3 sun = Normalised({-0.6, -0.5, 0.6});
  // Adobe: earth plaster, softened edges, lit faces warm and shaded ones
  // deep and red.
  auto adobe = [&](double x, double y, double lit) {
    const double grain = Fbm(x * 25, y * 25, 3, 93);
    return Mix(Srgb(0x7e4a30), Srgb(0xd6a06c), lit) * (0.9 + 0.15 * grain);
  };
  const double cx = w / 2;
  // The nave, the two towers and their sides in shade.
  struct Block {
    // lit is a fixed blend between the shaded and sunlit plaster colours, set by hand for each
    // block and not worked out from the sun vector.
    double x0, x1, top, lit;
  };
  // Painted in this order. The towers overlap the nave by 0.04 on each side, so they must come
  // after it.
  const std::array<Block, 5> blocks = {{{cx - 0.28, cx + 0.28, 0.42, 0.85},
                                        {cx - 0.42, cx - 0.24, 0.2, 0.95},
                                        {cx + 0.24, cx + 0.42, 0.2, 0.9},
                                        {cx + 0.42, cx + 0.48, 0.24, 0.3},
                                        {cx + 0.28, cx + 0.3, 0.45, 0.35}}};
  for (const Block& b : blocks)
    canvas.PaintBox(
        b.x0, b.top, b.x1, ground + 0.005,
        [&](double x, double y) { return adobe(x, y, b.lit) * (1 - 0.15 * SmoothStep(0.6, ground, y)); }, 0.012);
  // The towers' rounded caps, their belfries and crosses.
  for (int side : {-1, 1}) {
    // 0.33 is the middle of a tower's front, which spans 0.24 to 0.42 from the centre line.
    const double tx = cx + side * 0.33;
    canvas.PaintShape(
        tx - 0.08, 0.1, tx + 0.08, 0.22,
        [&](double x, double y) { return EllipseDistance(x, y, tx, 0.2, 0.075, 0.07); },
        [&](double x, double y) {
          // Dividing x by 0.08, slightly more than the cap's radius of 0.075, keeps the argument
          // below 1 at the side edges.
          const Vec3 n = SphereNormal((x - tx) / 0.08, (y - 0.2) / 0.07);
          return adobe(x, y, Clamp01(0.3 + 0.8 * Dot(n, sun)));
        });
    canvas.PaintShape(
        tx - 0.04, 0.23, tx + 0.04, 0.36,
        [&](double x, double y) {
          // The smaller of two distances is the union of the shapes. The circle sits on the box's
          // top edge with a radius equal to its half width, which makes a round arch.
          return std::min(BoxDistance(x, y, tx, 0.32, 0.035, 0.05), CircleDistance(x, y, tx, 0.27, 0.035));
        },
        [&](double, double y) { return Mix(Srgb(0x1a0e08), Srgb(0x3a2414), SmoothStep(0.24, 0.37, y)); });
    // Lit from the left: brightness falls from 1.14 at the left rim to 0.06 at the right. The half
    // width of 0.018 must stay below the divisor's 0.02, or the right rim could turn negative.
    canvas.PaintShape(
        tx - 0.03, 0.27, tx + 0.03, 0.33,
        [&](double x, double y) { return EllipseDistance(x, y, tx, 0.305, 0.018, 0.022); },
        [&](double x, double) { return Srgb(0xb08030) * (0.6 + 0.6 * (tx - x) / 0.02); });
    canvas.PaintShape(
        tx - 0.03, 0.02, tx + 0.03, 0.14,
        [&](double x, double y) {
          // The upright ends at 0.13, exactly the top of the rounded cap, so the cross stands on
          // it.
          return std::min(BoxDistance(x, y, tx, 0.08, 0.004, 0.05), BoxDistance(x, y, tx, 0.06, 0.02, 0.004));
        },
        [](double, double) { return Srgb(0x2a1a10); });
  }
  // The front: a stepped gable, an arched wooden door, a round window.
  canvas.PaintBox(
      cx - 0.12, 0.36, cx + 0.12, 0.44, [&](double x, double y) { return adobe(x, y, 0.8); }, 0.01);
  canvas.PaintShape(
      cx - 0.08, 0.55, cx + 0.08, ground,
      [&](double x, double y) {
        // An arch built like the belfry's: a box from 0.62 to 0.82 with a circle of the same half
        // width centred on its top edge.
        return std::min(BoxDistance(x, y, cx, 0.72, 0.065, 0.1), CircleDistance(x, y, cx, 0.62, 0.065));
      },
      [&](double x, double y) {
        const double planks = 0.5 + 0.5 * std::cos((x - cx) * 180);
        return Srgb(0x5a3418) * (0.55 + 0.2 * planks + 0.2 * Fbm(x * 20, y * 200, 2, 94)) *
               (1 - 0.4 * SmoothStep(0.6, 0.55, y));
      });
  canvas.PaintShape(
      cx - 0.04, 0.44, cx + 0.04, 0.52, [&](double x, double y) { return CircleDistance(x, y, cx, 0.48, 0.032); },
      [&](double x, double y) { return Mix(Srgb(0x101010), Srgb(0x3a2a1a), (x - cx + y - 0.48) * 10 + 0.5); });
  // The towers' shadows on the nave's wall, long in the low sun.
  canvas.Darken(cx - 0.24, 0.42, cx + 0.24, ground, [&](double x, double y) {
    // The shadow lies to the right of a slanting edge that starts at cx + 0.15 and moves right by
    // 0.3 for each unit down. It meets the limit of cx + 0.24 at y = 0.72, so the shadow is a
    // wedge, and the limit keeps it off the tower.
    return 1 - 0.35 * SmoothStep(-0.01, 0.01, (x - (cx + 0.15)) - (y - 0.42) * 0.3);
  });
  // Scrub on the sand.
  for (int k = 0; k < 9; ++k) {
    const double bx = 0.05 + (w - 0.1) * Hash(k, 1, 95), by = ground + 0.04 + 0.14 * Hash(k, 2, 95);
    const double r = 0.02 + 0.025 * Hash(k, 3, 95);
    // Drops bushes that would stand close in front of the church. Fewer than nine may therefore
    // appear.
    if (std::abs(bx - cx) < 0.5 && by < ground + 0.08) continue;
    canvas.PaintShape(
        bx - r, by - r, bx + r, by + r, [&](double x, double y) { return EllipseDistance(x, y, bx, by, r, r * 0.6); },
        [&](double x, double y) { return Srgb(0x5a6a3a) * (0.6 + 0.5 * Fbm(x * 80, y * 80, 2, 96)); });
  }
}

void DrawSunrise(Canvas& canvas) {
  const double horizon = 0.6, shore = 0.76;
  const double sunX = 0.86, sunY = 0.52;
  // The sky from indigo through violet, rose and orange to a pale yellow
  // at the horizon: one long gradient, where banding shows.
  auto sky = [&](double x, double y) {
    const double t = Clamp01(y / horizon);
    // Each segment starts with the colour the one before ended on, and its divisor is its own
    // length, so the gradient has no steps. At y = 0.42, t is 0.7 and the third segment is (0.7 -
    // 0.6) / 0.22 = 0.45 of the way along. Moving a boundary means changing both the offset and
    // the divisor.
    Colour c = t < 0.35   ? Mix(Srgb(0x161a46), Srgb(0x5a3a82), t / 0.35)
               : t < 0.6  ? Mix(Srgb(0x5a3a82), Srgb(0xd05e7e), (t - 0.35) / 0.25)
               : t < 0.82 ? Mix(Srgb(0xd05e7e), Srgb(0xf49a4a), (t - 0.6) / 0.22)
                          : Mix(Srgb(0xf49a4a), Srgb(0xffe08a), (t - 0.82) / 0.18);
    // Stretching y by 1.3 makes the glow wider than it is tall.
    const double d = std::hypot(x - sunX, (y - sunY) * 1.3);
    c = c + Srgb(0xffb060) * (0.45 * std::exp(-d / 0.12));
    // Thin clouds lit from below.
    const double band =
        SmoothStep(0.55, 0.75, Fbm(x * 1.5, y * 18, 4, 101)) * SmoothStep(0.1, 0.3, y) * SmoothStep(0.55, 0.4, y);
    c = Mix(c, Mix(Srgb(0xff9a7a), Srgb(0x6a3a6a), SmoothStep(0.2, 0.5, y)), 0.7 * band);
    // A linear edge 0.003 wide around radius 0.04. The disc is mixed in last, so the clouds never
    // veil it.
    const double disc = Clamp01(0.5 - (std::hypot(x - sunX, y - sunY) - 0.04) / 0.003);
    return Mix(c, Srgb(0xfff6dc), disc);
  };
  // Ridges, far ones hazy rose, near ones deep blue-violet.
  struct Ridge {
    // The ridge line is base minus height times noise, so base is its lowest level, and a larger
    // scale gives narrower humps.
    double base, height, scale;
    uint32_t seed, colour;
  };
  // Listed from far to near, because land() blends them in this order. All bases lie above the
  // shore at 0.76, so the hills reach down to the water without a strip of sky.
  const std::array<Ridge, 4> ridges = {{{0.585, 0.06, 3, 102, 0xb86a84},
                                        {0.62, 0.09, 2.2, 103, 0x7a4a78},
                                        {0.67, 0.1, 1.6, 104, 0x44305a},
                                        {0.74, 0.12, 1.2, 105, 0x1e1830}}};
  // The ridge lines depend on x alone, so they are worked out once per column and looked up by
  // land(), which saves four noise sums per sample.
  std::array<std::vector<double>, 4> ridgeTops;
  for (size_t k = 0; k < ridges.size(); ++k)
    ridgeTops[k] = canvas.Columns(
        [&](double x) { return ridges[k].base - ridges[k].height * Fbm(x * ridges[k].scale, 0.5, 5, ridges[k].seed); });
  auto land = [&](double x, double y, Colour& c) {
    bool hit = false;
    for (size_t k = 0; k < ridges.size(); ++k) {
      const Ridge& r = ridges[k];
      const double top = ridgeTops[k][canvas.Column(x)];
      // Softens the ridge line over 1/1200 of the picture height, centred on top.
      const double cover = Clamp01(0.5 + (y - top) * 1200);
      if (cover > 0) {
        c = Mix(c, Srgb(r.colour) * (1 - 0.25 * SmoothStep(top, top + 0.1, y)), cover);
        hit = true;
      }
    }
    return hit;
  };
  canvas.Fill([&](double x, double y) {
    if (y < shore) {
      Colour c = sky(x, y);
      land(x, y, c);
      return c;
    }
    // The lake mirrors the sky, broken in ripples, with the sun's path of
    // glints.
    const double depth = y - shore;
    // The divisor squeezes the noise near the shore and stretches it toward the viewer, so ripples
    // are fine far off and broad close by. depth is never negative here, so the divisor is at
    // least 0.05.
    const double wave = (Noise(x * 12, depth * 300 / (depth + 0.05), 106) - 0.5) * 0.015;
    // Reflects only the sky, compressed to 0.6 of its height: the shore samples y = 0.44 and the
    // bottom edge 0.296. That range stays above the sun's disc, so the bright path on the water
    // comes from the glints below.
    Colour c = sky(x + wave, 2 * horizon - y * 0.6 - shore * 0.4) * 0.75;
    const double path = Gauss(x - sunX, 0.03 + depth * 0.2);
    const double glint = SmoothStep(0.65, 0.9, Noise(x * 90, depth * 500 / (depth + 0.05), 107));
    c = c + Srgb(0xffd890) * (0.8 * path * glint);
    return c * (1 - 0.35 * SmoothStep(0, 0.25, depth));
  });
}

void DrawLandscape(Canvas& canvas) {
  const double w = canvas.Aspect(), foot = 0.5;
  // Mountains: peaks whose faces toward the left take the sun, snow above
  // a line the rock breaks, haze down in the valley.
  struct Peak {
    double x, height, span;
  };
  const std::array<Peak, 5> peaks = {
      {{0.1, 0.17, 0.3}, {0.45, 0.27, 0.36}, {0.78, 0.19, 0.3}, {1.05, 0.23, 0.32}, {1.3, 0.15, 0.25}}};
  // Returns the skyline's y at x and reports which peak forms it. nearest is written only where
  // some peak rises above zero, so the caller must initialise it.
  auto mountain = [&](double x, size_t& nearest) {
    double best = 0;
    for (size_t k = 0; k < peaks.size(); ++k) {
      // Falls linearly from 1 at the summit to 0 at span. The clamp matters, since pow of a
      // negative number with exponent 1.3 is NaN.
      const double tent = std::max(0.0, 1 - std::abs(x - peaks[k].x) / peaks[k].span);
      const double h = peaks[k].height * std::pow(tent, 1.3) * (0.8 + 0.4 * Fbm(x * 14 + k, k * 3.0, 5, 111));
      if (h > best) {
        best = h;
        nearest = k;
      }
    }
    return foot - best;
  };
  std::vector<double> nearestPeak;
  const std::vector<double> peakTops = canvas.Columns([&](double x) {
    size_t nearest = 0;
    const double top = mountain(x, nearest);
    // A side effect of building peakTops: this list lines up with it only if Columns calls back
    // once per column, from left to right. It stores the peak's x, not its index.
    nearestPeak.push_back(peaks[nearest].x);
    return top;
  });
  const std::vector<double> hillTops = canvas.Columns([](double x) { return 0.56 - 0.07 * Fbm(x * 1.3, 3.5, 4, 112); });
  canvas.Fill([&](double x, double y) {
    const size_t column = canvas.Column(x);
    const double peak = peakTops[column], hill = hillTops[column];
    const Colour sky = Mix(Srgb(0x2a6ac8), Srgb(0xb8d4f0), SmoothStep(0, 0.5, y));
    if (y < peak) {
      const double cloud = SmoothStep(0.5, 0.72, Fbm(x * 2, y * 4.5, 5, 113)) * SmoothStep(0.35, 0.05, y);
      const double underside = SmoothStep(0.55, 0.85, Fbm(x * 2, y * 4.5 + 0.08, 4, 113));
      return Mix(sky, Mix(Srgb(0xffffff), Srgb(0x9aa6b8), underside), cloud);
    }
    if (y < hill) {
      const double rock = Fbm(x * 25, y * 25, 4, 114);
      // 1 to the left of the column's peak and 0 to the right, blending over 0.02 around the
      // summit.
      const double sunSide = SmoothStep(0.01, -0.01, x - nearestPeak[column]);
      Colour c = Mix(Srgb(0x4e5a70), Srgb(0x8894ac), rock) * (0.7 + 0.45 * sunSide);
      const double snowLine = 0.35 + 0.08 * (Fbm(x * 10, y * 14, 4, 121) - 0.5);
      if (y < snowLine) c = Mix(Srgb(0x9aa8c4), Srgb(0xf4f6fc), 0.25 + 0.75 * sunSide) * (0.92 + 0.1 * rock);
      return Mix(c, Srgb(0xb8cce4), 0.2 + 0.5 * SmoothStep(0.4, hill, y));
    }
    // Rolling fields: green and golden patches, darker hedges, toward a
    // meadow in the foreground.
    const double t = (y - hill) / (1 - hill);
    // Fakes perspective: patches widen toward the viewer as the x scale drops from 4 to 1.5, and
    // rows crowd near the hill line. With hill at 0.5, y = 0.55 already gives fy = 3, while the
    // bottom edge gives only 7.5. The 0.2 avoids dividing by zero at the hill line.
    const double fx = x * (4 - 2.5 * t), fy = (y - hill) * 18 / (t + 0.2);
    const double patch = Noise(std::floor(fx * 1.5), std::floor(fy * 0.6), 115);
    Colour field = patch < 0.3 ? Srgb(0xd0b85a) : patch < 0.65 ? Srgb(0x6a9a3a) : Srgb(0x4a7a2c);
    // Uses the same floored cell as patch, so the brightness change stops exactly at the field's
    // borders.
    field = field * (0.9 + 0.2 * Hash(static_cast<int64_t>(std::floor(fx * 1.5)),
                                      static_cast<int64_t>(std::floor(fy * 0.6)), 122));
    // Distance to the nearest whole number, which is where floor moves to the next cell, so hedges
    // run along the borders between fields.
    const double hedge = std::min(std::abs(fx * 1.5 - std::round(fx * 1.5)), std::abs(fy * 0.6 - std::round(fy * 0.6)));
    field = Mix(Srgb(0x28481e), field, SmoothStep(0.0, 0.025 + 0.03 * t, hedge));
    const double grass = Fbm(x * 60, y * 30, 3, 116);
    field = field * (0.8 + 0.3 * grass);
    return Mix(Mix(field, Srgb(0x9ab4c8), 0.3 * (1 - t)), Srgb(0x4a8a2a) * (0.75 + 0.4 * grass),
               SmoothStep(0.55, 0.8, t));
  });
  // A path winding toward the viewer.
  canvas.Paint(0, 0.55, w, 1, [&](double x, double y, Colour& c) {
    const double t = (y - 0.55) / 0.45;
    // The sway grows with t and the half width with its square, from 0.004 to 0.064, so the path
    // is thin and nearly straight in the distance.
    const double centre = 0.75 + 0.18 * std::sin(t * 4) * t, half = 0.004 + 0.06 * t * t;
    c = Srgb(0xc8b088) * (0.8 + 0.3 * Fbm(x * 60, y * 60, 2, 117));
    return canvas.Cover(std::abs(x - centre) - half) * SmoothStep(0.0, 0.05, t);
  });
  // Trees: round crowns lit from the left, with their trunks.
  const Vec3 sun = Normalised({-0.6, -0.5, 0.6});
  for (int k = 0; k < 7; ++k) {
    const double tx = 0.08 + (w - 0.16) * Hash(k, 1, 118), ty = 0.6 + 0.3 * Hash(k, 2, 118);
    // Trees lower in the picture are nearer and so larger: 0.024 at ty = 0.6, 0.048 at 0.9.
    const double r = 0.02 + 0.08 * (ty - 0.55);
    // Keeps large foreground trees off the path.
    if (std::abs(tx - 0.8) < 0.12 && ty > 0.75) continue;
    // Painted before the crown, which hides all but the lowest 0.4 r of the trunk.
    canvas.PaintBox(tx - r * 0.12, ty, tx + r * 0.12, ty + r * 0.9, [](double, double) { return Srgb(0x3a2a1a); });
    // The box leaves room beyond the ellipse for the noise that roughens its outline. Dividing the
    // noise coordinates by r gives small and large trees the same relative roughness.
    canvas.PaintShape(
        tx - r * 1.2, ty - r * 1.8, tx + r * 1.2, ty + r * 0.6,
        [&](double x, double y) {
          return EllipseDistance(x, y, tx, ty - r * 0.6, r, r * 1.1) -
                 r * 0.12 * (Fbm(x / r * 2, y / r * 2, 3, 119) - 0.5);
        },
        [&](double x, double y) {
          // The rough outline can reach past the ellipse, where the offset exceeds 1, so its size
          // is clamped and its sign put back afterwards.
          const Vec3 n = SphereNormal(Clamp01(std::abs(x - tx) / r) * (x < tx ? -1 : 1),
                                      Clamp01(std::abs(y - ty + r * 0.6) / (r * 1.1)) * (y < ty - r * 0.6 ? -1 : 1));
          const double leaves = Fbm(x / r * 6, y / r * 6, 3, 120);
          return Mix(Srgb(0x10280e), Srgb(0x5a8a2a), Clamp01(0.2 + 0.9 * Dot(n, sun))) * (0.75 + 0.4 * leaves);
        });
  }
}

}  // namespace sample_pictures
