// Writes the five RGB working-space profiles of the soft-proof window into
// a folder, from their published primaries, white points and tone curves;
// each profile's description is its file name without the extension.
//   make_working_spaces FOLDER
#include <lcms2.h>

#include <cstdio>
#include <string>

#include "rgb_profile_file.h"

namespace {

struct Space {
  const char* name;
  cmsCIExyY white;
  cmsCIExyYTRIPLE primaries;
  double gamma;  // 0 for the sRGB curve
};

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyY kD50{0.3457, 0.3585, 1.0};

const Space kSpaces[] = {
    {"Adobe RGB (1998)", kD65, {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, 563.0 / 256.0},
    {"Apple RGB", kD65, {{0.625, 0.34, 1}, {0.28, 0.595, 1}, {0.155, 0.07, 1}}, 1.8},
    {"ColorMatch RGB", kD50, {{0.63, 0.34, 1}, {0.295, 0.605, 1}, {0.15, 0.075, 1}}, 1.8},
    {"ProPhoto RGB", kD50, {{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}}, 1.8},
    {"sRGB IEC61966-2.1", kD65, {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}, 0},
};

bool Write(const Space& s, const std::string& folder) {
  // The sRGB curve: a linear toe below 0.04045, then ((x + 0.055) / 1.055)^2.4.
  const double srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
  cmsToneCurve* curve = s.gamma > 0 ? cmsBuildGamma(nullptr, s.gamma) : cmsBuildParametricToneCurve(nullptr, 4, srgb);
  return rgb_profile_file::Write(folder + "/" + s.name + ".icc", s.white, s.primaries, curve, cmsSigColorSpaceClass,
                                 s.name, "Public domain: made from the colour space's published definition");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_working_spaces FOLDER\n");
    return 2;
  }
  for (const Space& s : kSpaces) {
    if (!Write(s, argv[1])) {
      std::fprintf(stderr, "make_working_spaces: cannot write %s/%s.icc\n", argv[1], s.name);
      return 1;
    }
  }
  return 0;
}
