#include "tasks/TargetCurve.h"

#include <string>

#include "texts/Vask3_10_Strings.h"

namespace target_curve {

void SetFromGammaEntry(const plugins::Lumtra& display, double gamma) {
  display.SetTargetGammaExt(gamma);
  display.SetTargetName(Vask3_10_Strings::IDS_UntitledTarget());
}

bool IsTargetFile(const plugins::Lumtra& display) {
  std::string path;
  display.GetTargetPath(path);
  // Target files are given to the library as POSIX paths; a colon-separated
  // path is the library's other path style. The target names (the untitled
  // target, a display kind's default) hold neither separator; the name a
  // profile keeps of a target file keeps its path's slashes.
  return path.find_first_of("/:") != std::string::npos;
}

bool BuildForStoredGamma(const plugins::Lumtra& display) {
  const double gamma = display.GetTargetGamma();
  if (!(gamma > 0) || IsTargetFile(display)) return false;
  display.SetTargetGammaExt(gamma);
  return true;
}

}  // namespace target_curve
