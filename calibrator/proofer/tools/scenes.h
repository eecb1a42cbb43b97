// The scene painters behind DrawSingle, one per picture, grouped in files
// by theme; each paints the whole canvas it is given.
#pragma once

#include "sample_canvas.h"

namespace sample_pictures {

// Theme 1, saturated colours (scenes_saturated.cpp).
void DrawColors(Canvas& canvas);
void DrawPottery(Canvas& canvas);
void DrawNightShot(Canvas& canvas);
void DrawFabric(Canvas& canvas);

// Theme 2, skin tones (scenes_skin.cpp). The portraits share one painter;
// the black-and-white portrait of theme 4 is another sitter of it.
struct Sitter {
  Colour skinLit, skinShade, blush, lips, iris, hair, hairSheen, clothes, backgroundTop, backgroundBottom;
  double centreX;    // the face's centre, in scene units from the left
  bool longHair;     // hair down to the shoulders, else short
  double lightSide;  // -1 light from the left, 1 from the right
};
void DrawPortrait(Canvas& canvas, const Sitter& sitter);
Sitter PortraitColorSitter();
Sitter BlackAndWhiteSitter();
void DrawGirlWithOrchids(Canvas& canvas);
void DrawCuba(Canvas& canvas);
void DrawReflections(Canvas& canvas);

// Theme 3, landscapes and gradients (scenes_landscapes.cpp).
void DrawStoneUrn(Canvas& canvas);
void DrawAdobeChurch(Canvas& canvas);
void DrawSunrise(Canvas& canvas);
void DrawLandscape(Canvas& canvas);

// Theme 4, black and white (scenes_black_white.cpp).
void DrawInfinity(Canvas& canvas);
void DrawScooter(Canvas& canvas);
void DrawTestChart(Canvas& canvas);

// Shared by several scenes: paints a shape of revolution (a pot, an urn)
// standing at (centreX, base), `height` tall, no wider than maxRadius on
// either side, whose radius at the fraction t of its height (0 at the foot)
// is radius(t); ink(t, u, normal) gives its colour at t and u, the place
// across it from -1 at its left edge to 1 at its right, where its surface
// faces `normal` (tilted down where the shape widens upward).
template <class Radius, class Ink>
void PaintTurned(Canvas& canvas, double centreX, double base, double height, double maxRadius, Radius&& radius,
                 Ink&& ink) {
  canvas.Paint(centreX - maxRadius, base - height, centreX + maxRadius, base, [&](double x, double y, Colour& c) {
    const double t = (base - y) / height;
    if (t < 0 || t > 1) return 0.0;
    const double r = radius(t);
    if (r <= 0) return 0.0;
    const double edge =
        canvas.Cover(std::abs(x - centreX) - r) * canvas.Cover(y - base) * canvas.Cover((base - height) - y);
    if (edge <= 0) return 0.0;
    const double u = Clamp01(std::abs(x - centreX) / r) * (x < centreX ? -1 : 1), facing = std::sqrt(1 - u * u);
    const double e = 0.002, slope = (radius(std::min(1.0, t + e)) - radius(std::max(0.0, t - e))) / (2 * e * height);
    c = ink(t, u, Normalised({u, slope * facing, facing}));
    return edge;
  });
}

}  // namespace sample_pictures
