// Theme 1, saturated colours: a chart of hue, chroma and primary ramps;
// glazed pots under a window's light; a city at night, its lights over
// near-black walls and water; tartan and silk in folds.
#include <array>
#include <vector>

#include "scenes.h"

namespace sample_pictures {
namespace {

const Vec3 kUpperLeftLight = Normalised({-0.55, -0.45, 0.7});

}  // namespace

void DrawColors(Canvas& canvas) {
  const double w = canvas.Aspect(), m = 0.04;
  canvas.Fill([](double, double) { return Grey(0.42); });
  // Hue across, chroma down: full colour at the top fading to a neutral of
  // the same value, where a display's grey balance shows.
  canvas.PaintBox(m, m, w - m, 0.47,
                  [&](double x, double y) { return Hsv((x - m) / (w - 2 * m), 1 - SmoothStep(m, 0.47, y), 0.82); });
  // The primaries and secondaries from black through full colour to white.
  const std::array<Colour, 6> primaries = {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}}};
  const double top = 0.5, strip = 0.05;
  for (size_t k = 0; k < primaries.size(); ++k) {
    const double y0 = top + k * strip;
    canvas.PaintBox(m, y0, w - m, y0 + strip - 0.008, [&](double x, double) {
      const double t = (x - m) / (w - 2 * m);
      return t < 0.5 ? primaries[k] * (t / 0.5) : Mix(primaries[k], Grey(1), (t - 0.5) / 0.5);
    });
  }
  // Near-neutral ramps: a warm grey, a neutral one and a cool one, their
  // tints only a few per cent, so that a cast in the greys stands out.
  const double nearTop = top + 6 * strip + 0.015;
  const std::array<Colour, 3> tints = {{{0.035, 0.0, -0.035}, {0, 0, 0}, {-0.03, 0.0, 0.035}}};
  for (size_t k = 0; k < tints.size(); ++k) {
    const double y0 = nearTop + k * 0.04;
    canvas.PaintBox(m, y0, w - m, y0 + 0.034, [&](double x, double) {
      const double v = (x - m) / (w - 2 * m);
      return Grey(v) + tints[k] * (4 * v * (1 - v));
    });
  }
}

void DrawPottery(Canvas& canvas) {
  const double tableTop = 0.72, tableFront = 0.93;
  // A teal wall lit from the upper left, a wooden table.
  canvas.Fill([&](double x, double y) {
    if (y < tableTop) {
      const double glow = Gauss(std::hypot(x - 0.45, y - 0.25), 0.45);
      return Mix(Srgb(0x18302f), Srgb(0x4f7f7c), glow);
    }
    if (y < tableFront) {
      const double depth = (y - tableTop) / (tableFront - tableTop);
      const double grain = Fbm(x * 3, y * 70, 4, 11);
      return Mix(Srgb(0x5a3620), Srgb(0x9a6a40), 0.35 + 0.45 * depth) * (0.85 + 0.3 * grain);
    }
    return Srgb(0x3a2212) * (0.8 + 0.2 * Fbm(x * 3, y * 40, 3, 12));
  });
  // Soft shadows of the pots on the table, thrown to the right.
  struct Pot {
    double x, base, height, width;
  };
  const std::array<Pot, 4> pots = {
      {{0.34, 0.82, 0.52, 0.16}, {0.7, 0.84, 0.32, 0.17}, {0.98, 0.8, 0.58, 0.09}, {1.16, 0.9, 0.12, 0.16}}};
  for (const Pot& p : pots)
    canvas.Darken(p.x - 2.3 * p.width, p.base - 0.06, p.x + 3.3 * p.width, p.base + 0.06, [&](double x, double y) {
      return 1 - 0.5 * Gauss(y - p.base + 0.005, 0.018) * Gauss(x - p.x - 0.5 * p.width, p.width * 0.9);
    });

  // Each pot's glaze, darker and unglazed at the foot, with the window's
  // highlight.
  auto glazed = [&](Colour glaze) {
    return [glaze](double t, double, Vec3 n) {
      const double diffuse = std::max(0.0, Dot(n, kUpperLeftLight));
      if (t < 0.04) return Srgb(0xb08462) * (0.35 + 0.7 * diffuse);
      const double gloss = Specular(n, kUpperLeftLight, 70);
      return glaze * (0.16 + 0.95 * diffuse) * (0.8 + 0.2 * t) + Grey(0.9) * gloss;
    };
  };
  PaintTurned(
      canvas, pots[0].x, pots[0].base, pots[0].height, pots[0].width,
      [](double t) {
        return Through({{0, 0.07}, {0.05, 0.09}, {0.35, 0.16}, {0.62, 0.12}, {0.8, 0.045}, {0.93, 0.04}, {1, 0.06}}, t);
      },
      glazed(Srgb(0x1d4fc4)));
  PaintTurned(
      canvas, pots[1].x, pots[1].base, pots[1].height, pots[1].width,
      [](double t) {
        return Through({{0, 0.08}, {0.3, 0.17}, {0.6, 0.16}, {0.9, 0.1}, {1, 0.11}}, t);
      },
      glazed(Srgb(0xd02a1c)));
  PaintTurned(
      canvas, pots[2].x, pots[2].base, pots[2].height, pots[2].width,
      [](double t) {
        return Through({{0, 0.07}, {0.3, 0.09}, {0.55, 0.08}, {0.75, 0.03}, {1, 0.028}}, t);
      },
      glazed(Srgb(0x108a52)));
  PaintTurned(
      canvas, pots[3].x, pots[3].base, pots[3].height, pots[3].width,
      [](double t) {
        return Through({{0, 0.06}, {0.4, 0.13}, {1, 0.165}}, t);
      },
      glazed(Srgb(0xf0b41c)));
  // The mouths: dark ellipses where the pots open.
  const std::array<std::array<double, 3>, 4> mouths = {{{pots[0].x, pots[0].base - pots[0].height, 0.06},
                                                        {pots[1].x, pots[1].base - pots[1].height, 0.11},
                                                        {pots[2].x, pots[2].base - pots[2].height, 0.028},
                                                        {pots[3].x, pots[3].base - pots[3].height, 0.165}}};
  for (const auto& mouth : mouths) {
    const double r = mouth[2];
    canvas.PaintShape(
        mouth[0] - r, mouth[1] - r * 0.3, mouth[0] + r, mouth[1] + r * 0.3,
        [&](double x, double y) { return EllipseDistance(x, y, mouth[0], mouth[1], r * 0.92, r * 0.22); },
        [&](double x, double) { return Srgb(0x140c08) * (1 + 0.8 * (x - mouth[0]) / r); });
  }
}

namespace {

struct Building {
  double left, right, top;
  uint32_t seed;
};

constexpr double kNightHorizon = 0.68;

std::vector<Building> Skyline(double width) {
  std::vector<Building> buildings;
  double x = -0.02;
  uint32_t seed = 1;
  while (x < width) {
    const double span = 0.05 + 0.08 * Hash(seed, 1, 3);
    const bool tower = Hash(seed, 2, 3) < 0.18;
    const double height = tower ? 0.3 + 0.15 * Hash(seed, 3, 3) : 0.1 + 0.2 * Hash(seed, 4, 3);
    buildings.push_back({x, x + span, kNightHorizon - height, seed});
    x += span + 0.004 * Hash(seed, 5, 3);
    ++seed;
  }
  return buildings;
}

// The sky, the moon and the skyline, before the water mirrors them.
Colour NightAbove(const Canvas& canvas, const std::vector<Building>& skyline, double x, double y) {
  Colour c = Mix(Srgb(0x020309), Srgb(0x17213c), SmoothStep(0, kNightHorizon, y));
  c = c + Srgb(0x3a2414) * (0.6 * Gauss(kNightHorizon - y, 0.07));
  // Stars: at most one in each cell of a grid, most cells empty.
  const double cell = 0.03;
  const int64_t ci = static_cast<int64_t>(std::floor(x / cell)), cj = static_cast<int64_t>(std::floor(y / cell));
  if (y < 0.45 && Hash(ci, cj, 21) < 0.3) {
    const double sx = (ci + 0.2 + 0.6 * Hash(ci, cj, 22)) * cell, sy = (cj + 0.2 + 0.6 * Hash(ci, cj, 23)) * cell;
    c = c + Grey(0.8 * Hash(ci, cj, 24)) * Gauss(std::hypot(x - sx, y - sy), canvas.Pixel() * 0.9);
  }
  // The moon and its halo.
  const double moon = CircleDistance(x, y, 1.03, 0.16, 0.042);
  c = c + Srgb(0x2c3550) * (0.7 * std::exp(-std::max(0.0, moon) / 0.05));
  const double face = canvas.Cover(moon);
  if (face > 0) c = Mix(c, Srgb(0xefe8cf) * (0.85 + 0.15 * Fbm(x * 60, y * 60, 3, 25)), face);
  const double px = canvas.Pixel();
  for (const Building& b : skyline) {
    if (x < b.left - px || x > b.right + px || y < b.top - px) continue;
    const double inside = canvas.Cover(
        BoxDistance(x, y, (b.left + b.right) / 2, (b.top + 1) / 2, (b.right - b.left) / 2, (1 - b.top) / 2));
    if (inside <= 0) continue;
    // Walls a few levels above black, darker at the foot.
    const double shade = 0.05 + 0.045 * Hash(b.seed, 6, 3) + 0.02 * (kNightHorizon - y);
    Colour wall = Srgb(0x0e1016) + Grey(shade * 0.6);
    // Windows in a grid, about a third of them lit.
    const double wx = 0.02, wy = 0.03;
    const double lx = x - b.left - 0.008, ly = y - b.top - 0.012;
    const int64_t columns = static_cast<int64_t>((b.right - b.left - 0.016) / wx);
    const int64_t rows = static_cast<int64_t>((kNightHorizon - 0.02 - b.top - 0.012) / wy);
    const int64_t col = lx > 0 ? static_cast<int64_t>(lx / wx) : -1, row = ly > 0 ? static_cast<int64_t>(ly / wy) : -1;
    if (col >= 0 && col < columns && row >= 0 && row < rows) {
      const double d = BoxDistance(lx, ly, (col + 0.5) * wx, (row + 0.5) * wy, wx * 0.28, wy * 0.3, 0.001);
      const double lit = Hash(col + 100 * b.seed, row, 31);
      const double pane = canvas.Cover(d);
      if (pane > 0) {
        const Colour light = lit < 0.18   ? Srgb(0xffc45a)
                             : lit < 0.28 ? Srgb(0xff8a3a)
                             : lit < 0.34 ? Srgb(0xcfe6ff)
                                          : Srgb(0x0a0b0f);
        wall = Mix(wall, light, pane);
      }
    }
    c = Mix(c, wall, inside);
  }
  // A neon sign on the roof of the fifth building: a magenta frame around
  // a cyan bar, both glowing.
  const Building& sign = skyline[4 % skyline.size()];
  const double sx = (sign.left + sign.right) / 2, sy = sign.top - 0.05;
  if (std::abs(x - sx) > 0.2 || std::abs(y - sy) > 0.15) return c;
  const double frame = std::abs(BoxDistance(x, y, sx, sy, 0.07, 0.03, 0.012)) - 0.0035;
  const double bar = SegmentDistance(x, y, sx - 0.045, sy, sx + 0.045, sy, 0.004);
  c = c + Srgb(0xff2aa0) * (0.55 * std::exp(-std::max(0.0, frame) / 0.012)) +
      Srgb(0x18e0ff) * (0.5 * std::exp(-std::max(0.0, bar) / 0.01));
  c = Mix(c, Srgb(0xff5ac0), canvas.Cover(frame));
  c = Mix(c, Srgb(0x8ff4ff), canvas.Cover(bar));
  return c;
}

}  // namespace

void DrawNightShot(Canvas& canvas) {
  const std::vector<Building> skyline = Skyline(canvas.Aspect());
  canvas.Fill([&](double x, double y) {
    if (y < kNightHorizon) return NightAbove(canvas, skyline, x, y);
    // The water: the city mirrored, broken by ripples that widen toward the
    // viewer and stretch the lights into streaks.
    const double depth = y - kNightHorizon;
    const double wobble = (Noise(x * 6, depth * 160 / (depth + 0.03), 41) - 0.5) * 0.02 * (0.3 + depth * 4);
    Colour sum;
    for (int tap = -1; tap <= 1; ++tap)
      sum = sum + NightAbove(canvas, skyline, x + wobble, kNightHorizon - depth * (1 + 0.04 * tap) - 0.002);
    return sum * (0.5 / 3) + Srgb(0x04060c);
  });
}

namespace {

// One repeat of the tartan: stripes of thread colours and widths.
Colour SettColour(double threads) {
  struct Stripe {
    uint32_t colour;
    double width;
  };
  static const std::array<Stripe, 10> sett = {{{0xb3162c, 18},
                                               {0x151c4a, 5},
                                               {0xb3162c, 4},
                                               {0x14502a, 14},
                                               {0xf0c419, 2},
                                               {0x14502a, 14},
                                               {0xb3162c, 4},
                                               {0x151c4a, 5},
                                               {0xf4f1e6, 2},
                                               {0x151c4a, 5}}};
  double total = 0;
  for (const Stripe& s : sett) total += s.width;
  double at = threads - std::floor(threads / total) * total;
  for (const Stripe& s : sett) {
    if (at < s.width) return Srgb(s.colour);
    at -= s.width;
  }
  return Srgb(sett[0].colour);
}

}  // namespace

void DrawFabric(Canvas& canvas) {
  // Folds: a height field of long waves running down to the right, bent by
  // noise; its slope gives the light.
  auto height = [](double x, double y) {
    const double phase = x * 7.5 + y * 3.0 + 2.2 * Fbm(x * 0.9, y * 0.9, 3, 51);
    return 0.028 * std::sin(phase) + 0.01 * std::sin(phase * 2.1 + 1.3);
  };
  const Vec3 light = Normalised({-0.4, -0.6, 0.7});
  canvas.Fill([&](double x, double y) {
    const double e = 0.002, h = height(x, y);
    const Vec3 n = Normalised({-(height(x + e, y) - h) / e, -(height(x, y + e) - h) / e, 1});
    const double diffuse = std::max(0.0, Dot(n, light));
    // Warp and weft in thread units (about 5 pixels at full size), shifted
    // by the folds, in a twill.
    const double thread = 0.0042;
    const double u = (x + 0.6 * h) / thread, v = (y - 0.6 * h) / thread;
    const double twill = 0.5 + 0.5 * std::sin((u + v) * 3.14159265 / 2);
    const Colour cloth = Mix(SettColour(u), SettColour(v), 0.3 + 0.4 * twill);
    return cloth * (0.25 + 0.9 * diffuse);
  });
  // A silk scarf laid across, with the sheen silk takes along its folds.
  const double w = canvas.Aspect();
  auto lower = [](double x) { return 0.95 - 0.55 * x + 0.05 * std::sin(x * 5); };
  canvas.Paint(0, 0, w, 1, [&](double x, double y, Colour& c) {
    const double top = lower(x) - 0.26;
    const double inside = canvas.Cover(std::max(top - y, y - lower(x)) * 0.85);
    if (inside <= 0) return 0.0;
    const double across = (y - top) / (lower(x) - top);
    const double fold = std::sin(x * 22 + across * 4 + 1.5 * Noise(x * 2, y * 2, 52));
    const double sheen = std::pow(std::abs(fold), 10);
    const double body = 0.35 + 0.45 * (0.5 + 0.5 * fold);
    c = Mix(Srgb(0x3a0738), Srgb(0xc2158f), body) + Srgb(0xffb8f0) * (0.5 * sheen);
    return inside;
  });
}

}  // namespace sample_pictures
