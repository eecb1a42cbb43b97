// Writes the sample printer profiles that the application offers to install
// for soft proofing: RGB output profiles of our own, each a paper and ink
// set described by its primaries, paper white and tone curve, so that a
// proof through them visibly narrows the gamut and lifts the blacks.
//   make_sample_profiles FOLDER
#include <lcms2.h>

#include <cstdio>
#include <string>

#include "rgb_profile_file.h"

namespace {

struct Paper {
  const char* file;
  const char* description;
  cmsCIExyY white;
  cmsCIExyYTRIPLE primaries;
  double gamma;
};

// The names start with the maker's name, as the installation's completion
// tells the user.
const Paper kPapers[] = {
    {"Morvaleen Glossy Photo.icc", "Morvaleen Glossy Photo", {0.3457, 0.3585, 1.0},
     {{0.62, 0.33, 1}, {0.28, 0.58, 1}, {0.16, 0.09, 1}}, 2.0},
    {"Morvaleen Matte Fine Art.icc", "Morvaleen Matte Fine Art", {0.3470, 0.3600, 1.0},
     {{0.57, 0.34, 1}, {0.31, 0.53, 1}, {0.18, 0.13, 1}}, 2.3},
    {"Morvaleen Uncoated Office.icm", "Morvaleen Uncoated Office", {0.3490, 0.3620, 1.0},
     {{0.52, 0.34, 1}, {0.33, 0.48, 1}, {0.20, 0.17, 1}}, 2.6},
};

bool Write(const Paper& paper, const std::string& folder) {
  return rgb_profile_file::Write(folder + "/" + paper.file, paper.white, paper.primaries,
                                 cmsBuildGamma(nullptr, paper.gamma), cmsSigOutputClass, paper.description,
                                 "Sample profile made for soft proofing; no copyright");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_profiles FOLDER\n");
    return 2;
  }
  for (const Paper& paper : kPapers) {
    if (!Write(paper, argv[1])) {
      std::fprintf(stderr, "make_sample_profiles: cannot write %s/%s\n", argv[1], paper.file);
      return 1;
    }
  }
  return 0;
}
