// Theme 4, black and white: a chequered floor running to the horizon with
// spheres standing on it, a scooter before a wall, and a test chart of
// ramps, steps, the tones next to black and next to white and a gamma
// check. The portrait of this theme is DrawPortrait's; every picture of
// the theme is made grey after it is painted.
#include <array>

#include "scenes.h"

namespace sample_pictures {
namespace {

// The integral of a square wave of period 1 (1 in its first half, -1 in
// its second): a triangle wave between 0 and 0.5.
double SquareIntegral(double t) {
  const double f = t - std::floor(t);
  return std::min(f, 1 - f);
}
// The square wave averaged over a footprint of this width: it fades to 0
// where its stripes are finer than the footprint.
double FilteredSquare(double t, double width) {
  width = std::max(width, 1e-6);
  return (SquareIntegral(t + width / 2) - SquareIntegral(t - width / 2)) * 2 / width;
}

}  // namespace

void DrawInfinity(Canvas& canvas) {
  const double w = canvas.Aspect(), horizon = 0.4, focal = 0.6;
  const Vec3 light = Normalised({-0.5, -0.6, 0.6});
  canvas.Fill([&](double x, double y) {
    if (y <= horizon) return Grey(0.18 + 0.7 * SmoothStep(0, horizon, y) * SmoothStep(0, horizon, y));
    // A floor of unit tiles, seen from one unit above it.
    const double below = y - horizon, depth = focal / below;
    const double across = (x - w / 2) / below;
    const double px = canvas.Pixel();
    const double wide = px / below, deep = focal / (below * below) * px;
    const double check = FilteredSquare(across / 2, wide / 2) * FilteredSquare(depth / 2, deep / 2);
    const Colour tile = Grey(0.5 + 0.38 * check);
    return Mix(tile, Grey(0.88), 1 - std::exp(-depth / 30));
  });
  struct Ball {
    double across, depth, radius, grey;
  };
  const std::array<Ball, 4> balls = {
      {{-6, 22, 1.2, 0.7}, {5, 12, 1.0, 0.35}, {0.6, 4.5, 0.7, 0.9}, {-1.3, 2.4, 0.5, 0.15}}};
  for (const Ball& b : balls) {
    const double sx = w / 2 + focal * b.across / b.depth, sy = horizon + focal * (1 - b.radius) / b.depth;
    const double sr = focal * b.radius / b.depth, ground = horizon + focal / b.depth;
    canvas.Darken(sx - 3 * sr, ground - sr, sx + 3 * sr, ground + sr, [&](double x, double y) {
      return 1 - 0.6 * Gauss(std::hypot((x - sx - 0.6 * sr) / 1.8, (y - ground) * 2.5), sr * 0.5);
    });
    canvas.PaintShape(
        sx - sr, sy - sr, sx + sr, sy + sr, [&](double x, double y) { return CircleDistance(x, y, sx, sy, sr); },
        [&](double x, double y) {
          const Vec3 n = SphereNormal(Clamp01(std::abs(x - sx) / sr) * (x < sx ? -1 : 1), (y - sy) / sr);
          return Grey(b.grey * (0.12 + 0.9 * std::max(0.0, Dot(n, light))) + 0.6 * Specular(n, light, 60));
        });
  }
}

void DrawScooter(Canvas& canvas) {
  const double w = canvas.Aspect(), ground = 0.86;
  const Vec3 light = Normalised({-0.4, -0.7, 0.6});
  // A plastered wall with a dark doorway, brick below, paving.
  canvas.Fill([&](double x, double y) {
    if (y > ground) {
      const double joint = std::abs(std::fmod(x * 4 + (y - ground) * 2, 1.0) - 0.5);
      return Grey(0.32 + 0.1 * Fbm(x * 30, y * 60, 3, 131)) * (0.75 + 0.25 * SmoothStep(0.46, 0.5, joint)) *
             (1 - 0.3 * SmoothStep(0.04, 0, y - ground));
    }
    if (y > 0.62) {
      const double row = std::floor((y - 0.62) / 0.04);
      const double bx = x / 0.1 + 0.5 * std::fmod(row, 2.0);
      const double mortar = std::min(std::abs(bx - std::round(bx)) * 0.1,
                                     std::abs((y - 0.62) / 0.04 - std::round((y - 0.62) / 0.04)) * 0.04);
      const double brick = 0.3 + 0.12 * Hash(static_cast<int64_t>(std::floor(bx)), static_cast<int64_t>(row), 132);
      return Grey(mortar < 0.002 ? 0.62 : brick * (0.85 + 0.25 * Fbm(x * 50, y * 50, 2, 133)));
    }
    Colour c = Grey(0.7 + 0.12 * Fbm(x * 6, y * 6, 4, 134));
    if (x > 0.08 && x < 0.34 && y > 0.1) c = Grey(0.06 + 0.06 * SmoothStep(0.1, 0.62, y));
    return c * (0.75 + 0.3 * SmoothStep(w, 0, x));
  });
  canvas.Darken(0.25, ground - 0.04, 1.25, ground + 0.05, [&](double x, double y) {
    return 1 - 0.65 * Gauss(y - ground - 0.004, 0.01) * SmoothStep(0.3, 0.45, x) * SmoothStep(1.2, 1.05, x);
  });
  auto paint = [&](Vec3 n, double base) {
    return Grey(base * (0.2 + 0.85 * std::max(0.0, Dot(n, light))) + 0.35 * Specular(n, light, 40));
  };
  auto chrome = [&](double y, double phase) {
    return Grey(0.25 + 0.7 * std::pow(0.5 + 0.5 * std::sin(y * 120 + phase), 2));
  };
  // The wheels: tyre, rim, hub.
  for (double wx : {0.45, 1.02}) {
    const double wy = 0.78;
    canvas.PaintShape(
        wx - 0.085, wy - 0.085, wx + 0.085, wy + 0.085,
        [&](double x, double y) { return CircleDistance(x, y, wx, wy, 0.08); },
        [&](double x, double y) {
          const double r = std::hypot(x - wx, y - wy);
          if (r > 0.055) return Grey(0.07 + 0.06 * SmoothStep(0.08, 0.06, r) * (y < wy ? 1.0 : 0.4));
          if (r > 0.02) return Grey(0.55 + 0.35 * (wy - y) / 0.055);
          return Grey(0.2);
        });
  }
  // The body: the rear cowl over the engine, the floorboard, the leg
  // shield and the front fender, in one pale paint.
  canvas.PaintShape(
      0.26, 0.48, 0.7, 0.72,
      [&](double x, double y) { return std::max(EllipseDistance(x, y, 0.47, 0.63, 0.21, 0.13), y - 0.715); },
      [&](double x, double y) { return paint(SphereNormal((x - 0.47) / 0.22, (y - 0.63) / 0.14), 0.82); });
  canvas.PaintBox(
      0.55, 0.68, 0.92, 0.72,
      [&](double x, double y) { return Grey(0.15 + 0.08 * (0.5 + 0.5 * std::sin(x * 300))) * (1.2 - (y - 0.68) * 10); },
      0.01);
  canvas.PaintShape(
      0.85, 0.35, 1.0, 0.72,
      [&](double x, double y) {
        const double c = std::cos(-0.25), s = std::sin(-0.25);
        const double u = (x - 0.93) * c + (y - 0.54) * s, v = -(x - 0.93) * s + (y - 0.54) * c;
        return EllipseDistance(u, v, 0, 0, 0.05, 0.19);
      },
      [&](double x, double) { return paint(SphereNormal((x - 0.93) / 0.06, 0), 0.7); });
  canvas.PaintShape(
      0.9, 0.66, 1.14, 0.79,
      [&](double x, double y) {
        const double r = std::hypot(x - 1.02, y - 0.78);
        return std::max({r - 0.1, 0.086 - r, y - 0.77});
      },
      [&](double x, double y) {
        return paint(Normalised({(x - 1.02) * 8, (y - 0.78) * 8, 0.6}), 0.82);
      });
  // The steering column, handlebar with grips, headlight, seat, exhaust.
  canvas.PaintShape(
      0.9, 0.3, 1.05, 0.72, [](double x, double y) { return SegmentDistance(x, y, 0.95, 0.7, 0.99, 0.34, 0.011); },
      [&](double x, double) { return chrome(x * 3, 0.5); });
  canvas.PaintShape(
      0.85, 0.3, 1.12, 0.36, [](double x, double y) { return SegmentDistance(x, y, 0.9, 0.33, 1.08, 0.33, 0.008); },
      [&](double x, double y) { return (x < 0.93 || x > 1.05) ? Grey(0.08) : chrome(y, 1.0); });
  canvas.PaintBox(
      0.95, 0.31, 1.04, 0.37,
      [&](double x, double y) { return paint(SphereNormal((x - 0.995) / 0.05, (y - 0.34) / 0.04), 0.82); }, 0.02);
  canvas.PaintShape(
      1.0, 0.31, 1.07, 0.38, [](double x, double y) { return CircleDistance(x, y, 1.035, 0.345, 0.026); },
      [&](double x, double y) {
        const double r = std::hypot(x - 1.035, y - 0.345);
        return r > 0.02 ? chrome(y, 2.0) : Grey(0.75 + 0.25 * Gauss(std::hypot(x - 1.03, y - 0.34), 0.006));
      });
  canvas.PaintBox(
      0.31, 0.475, 0.56, 0.515, [&](double, double y) { return Grey(0.06 + 0.25 * Gauss(y - 0.483, 0.004)); }, 0.018);
  canvas.PaintShape(
      0.28, 0.7, 0.6, 0.8, [](double x, double y) { return SegmentDistance(x, y, 0.31, 0.77, 0.55, 0.745, 0.012); },
      [&](double, double y) { return chrome(y, 0.2); });
}

void DrawTestChart(Canvas& canvas) {
  const double w = canvas.Aspect(), m = 0.04, px = canvas.Pixel();
  canvas.Fill([](double, double) { return Grey(128.0 / 255); });
  // A smooth ramp, then 21 steps of 5 %.
  const double frame = 0.006;
  canvas.PaintBox(m - frame, 0.04 - frame, w - m + frame, 0.29 + frame, [](double, double) { return Grey(0); });
  canvas.PaintBox(m, 0.04, w - m, 0.14, [&](double x, double) { return Grey((x - m) / (w - 2 * m)); });
  canvas.PaintBox(m - frame, 0.14, w - m + frame, 0.17, [](double, double) { return Grey(128.0 / 255); });
  const double step = (w - 2 * m) / 21;
  for (int k = 0; k <= 20; ++k)
    canvas.PaintBox(m + k * step, 0.17, m + (k + 1) * step, 0.29, [k](double, double) { return Grey(k / 20.0); });
  // The tones next to black on black, and next to white on white: patches
  // a display crushes or clips are lost against their field.
  const double half = w / 2;
  canvas.PaintBox(m, 0.33, half - 0.015, 0.48, [](double, double) { return Grey(0); });
  canvas.PaintBox(half + 0.015, 0.33, w - m, 0.48, [](double, double) { return Grey(1); });
  const std::array<int, 8> nearBlack = {1, 2, 3, 4, 6, 8, 12, 16};
  const std::array<int, 8> nearWhite = {254, 253, 252, 250, 248, 244, 240, 232};
  const double patch = (half - 0.015 - m) / 8;
  for (int k = 0; k < 8; ++k) {
    const double x0 = m + k * patch, x1 = half + 0.015 + k * patch;
    canvas.PaintBox(x0 + 0.012, 0.36, x0 + patch - 0.012, 0.45,
                    [&](double, double) { return Grey(nearBlack[k] / 255.0); });
    canvas.PaintBox(x1 + 0.012, 0.36, x1 + patch - 0.012, 0.45,
                    [&](double, double) { return Grey(nearWhite[k] / 255.0); });
  }
  // Three squares below: a disc from white at its centre to black at its
  // rim; the gamma check; a lit ball.
  const double box = 0.4, gap = (w - 2 * m - 3 * box) / 2, top = 0.53;
  const double discX = m + box / 2, gammaX = m + box + gap, ballX = w - m - box;
  canvas.PaintBox(m, top, m + box, top + box, [](double, double) { return Grey(0); });
  canvas.PaintShape(
      m, top, m + box, top + box, [&](double x, double y) { return CircleDistance(x, y, discX, top + box / 2, 0.19); },
      [&](double x, double y) { return Grey(1 - std::hypot(x - discX, y - top - box / 2) / 0.19); });
  // The gamma check: lines of black and white a pixel apart around a
  // plain grey that matches them at the working space's gamma (2.2).
  canvas.PaintBox(gammaX, top, gammaX + box, top + box, [&](double, double y) {
    return Grey(static_cast<int64_t>(std::floor(y / px)) % 2 == 0 ? 1.0 : 0.0);
  });
  canvas.PaintBox(gammaX + 0.12, top + 0.12, gammaX + box - 0.12, top + box - 0.12,
                  [](double, double) { return Grey(186.0 / 255); });
  // A grey ball on a grey ground: the neutral gradients of a lit form.
  const Vec3 light = Normalised({-0.5, -0.6, 0.6});
  const double bx = ballX + box / 2, by = top + 0.19, br = 0.15;
  canvas.PaintBox(ballX, top, ballX + box, top + box,
                  [&](double, double y) { return Grey(0.25 + 0.4 * SmoothStep(top, top + box, y)); });
  canvas.Darken(ballX, top + 0.25, ballX + box, top + box, [&](double x, double y) {
    return 1 - 0.6 * Gauss(std::hypot((x - bx - 0.05) / 2, (y - by - br - 0.005) * 2.5), 0.03);
  });
  canvas.PaintShape(
      bx - br, by - br, bx + br, by + br, [&](double x, double y) { return CircleDistance(x, y, bx, by, br); },
      [&](double x, double y) {
        const Vec3 n = SphereNormal(Clamp01(std::abs(x - bx) / br) * (x < bx ? -1 : 1), (y - by) / br);
        return Grey(0.05 + 0.85 * std::max(0.0, Dot(n, light)) + 0.2 * Specular(n, light, 40));
      });
}

}  // namespace sample_pictures
