#include "globals/RoomLightRule.h"

#include "fw/text.h"

namespace RoomLightRule {

Band BandOf(double level) {
  // Each threshold is widened to double before it is compared.
  if (static_cast<double>(kAmbientVeryLowLevel) >= level) return Band::kLow;
  if (static_cast<double>(kAmbientModeratelyLowLevel) >= level) return Band::kLow;
  if (static_cast<double>(kAmbientMediumLevel) >= level) return Band::kMed;
  return Band::kHigh;
}

const char* SuffixOf(Band band) {
  switch (band) {
    case Band::kLow: return "_low";
    case Band::kMed: return "_med";
    case Band::kHigh: break;
  }
  return "_high";
}

bool IsRLSProfileName(const std::string& profileName, bool& isLow, bool& isMed, bool& isHigh, std::string& baseName) {
  isLow = fw::EndsWithIgnoringCase(profileName, "_low");
  isMed = fw::EndsWithIgnoringCase(profileName, "_med");
  isHigh = fw::EndsWithIgnoringCase(profileName, "_high");
  if (!(isLow || isMed || isHigh)) return false;
  const size_t suffix = isLow || isMed ? 4 : 5;
  baseName = profileName.substr(0, profileName.size() - suffix);
  return true;
}

bool SiblingFor(const std::string& profileName, double level, std::string& newName) {
  newName.clear();
  bool isLow = false, isMed = false, isHigh = false;
  std::string base;
  if (!IsRLSProfileName(profileName, isLow, isMed, isHigh, base)) return false;
  const Band band = BandOf(level);
  const Band current = isHigh ? Band::kHigh : isMed ? Band::kMed : Band::kLow;
  if (band == current) return false;
  newName = base + SuffixOf(band);
  return true;
}

}  // namespace RoomLightRule
