/*
 * Computes the CIEDE2000 colour difference of two L*a*b* colours in one stateless pass: a is
 * stretched at low chroma, then the lightness, chroma and hue differences are each divided by a
 * weight taken at the pair's mean and joined with a chroma–hue cross term.
 */
#include "colour/cie2000.h"

#include <cmath>

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;

}  // namespace

namespace CIE2000 {

double DeltaE2000(double L1, double a1, double b1, double L2, double a2, double b2) {
  constexpr double k25e7 = 6103515625.0;
  const double C1 = std::sqrt(a1 * a1 + b1 * b1), C2 = std::sqrt(a2 * a2 + b2 * b2);
  const double Cbar7 = std::pow((C1 + C2) / 2.0, 7.0);
  // G runs from 0.5 for greys down towards 0 at high chroma, so near-neutral colours have a
  // stretched by up to half.
  const double G = 0.5 * (1.0 - std::sqrt(Cbar7 / (Cbar7 + k25e7)));
  const double a1p = (1.0 + G) * a1, a2p = (1.0 + G) * a2;
  const double C1p = std::sqrt(a1p * a1p + b1 * b1), C2p = std::sqrt(a2p * a2p + b2 * b2);
  const auto hue = [](double b, double ap) {
    if (b == 0.0 && ap == 0.0) return 0.0;
    const double h = std::atan2(b, ap) * kDegrees;
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  const double dL = L2 - L1, dC = C2p - C1p;
  double dh = 0.0;
  if (C1p * C2p != 0.0) {
    dh = h2p - h1p;
    // Takes the short way round the hue circle: from 350 to 20 the difference is −330, which
    // becomes 30.
    if (std::fabs(dh) > 180.0) dh += dh > 180.0 ? -360.0 : 360.0;
  }
  const double dH = 2.0 * std::sqrt(C1p * C2p) * std::sin(dh / 2.0 * kRadians);
  const double Lbar = (L1 + L2) / 2.0, Cbarp = (C1p + C2p) / 2.0;
  double Hbar;
  // A colour without chroma has hue 0, so the sum is simply the other colour's hue.
  if (C1p * C2p == 0.0)
    Hbar = h1p + h2p;
  else if (std::fabs(h1p - h2p) <= 180.0)
    Hbar = (h1p + h2p) / 2.0;
  else if (h1p + h2p < 360.0)
    Hbar = (h1p + h2p + 360.0) / 2.0;
  else
    Hbar = (h1p + h2p - 360.0) / 2.0;
  const double T = 1.0 - 0.17 * std::cos((Hbar - 30.0) * kRadians) + 0.24 * std::cos(2.0 * Hbar * kRadians) +
                   0.32 * std::cos((3.0 * Hbar + 6.0) * kRadians) - 0.2 * std::cos((4.0 * Hbar - 63.0) * kRadians);
  const double dTheta = 30.0 * std::exp(-std::pow((Hbar - 275.0) / 25.0, 2.0));
  const double Cbarp7 = std::pow(Cbarp, 7.0);
  const double RC = 2.0 * std::sqrt(Cbarp7 / (Cbarp7 + k25e7));
  const double RT = -std::sin(2.0 * dTheta * kRadians) * RC;
  const double L50 = (Lbar - 50.0) * (Lbar - 50.0);
  const double SL = 1.0 + 0.015 * L50 / std::sqrt(20.0 + L50);
  const double SC = 1.0 + 0.045 * Cbarp;
  const double SH = 1.0 + 0.015 * Cbarp * T;
  const double l = dL / SL, c = dC / SC, h = dH / SH;
  // RT lies between −1.74 and 0, so the cross term cannot make the sum negative.
  return std::sqrt(l * l + c * c + h * h + RT * c * h);
}

}  // namespace CIE2000
