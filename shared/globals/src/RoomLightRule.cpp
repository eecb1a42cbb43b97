/*
 * Chooses which of a family of profiles, told apart by the endings _low, _med and _high, suits the
 * measured room light. SiblingFor splits the name, finds the band for the level and builds the
 * sibling's name if the band differs. The remaining functions map lux to a level and a level to
 * its texts.
 */
#include "globals/RoomLightRule.h"

#include "fw/text.h"
#include "texts/Vask3_10_Strings.h"

namespace RoomLightRule {

// Thresholds are inclusive and tested from the lowest up; the two lowest both lead to kLow.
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
  // Outside the switch, so a value that is no named band also gets an ending.
  return "_high";
}

// Matches the ending in any letter case. When none fits, baseName is left untouched and the three
// flags are false.
bool IsRLSProfileName(const std::string& profileName, bool& isLow, bool& isMed, bool& isHigh, std::string& baseName) {
  isLow = fw::EndsWithIgnoringCase(profileName, "_low");
  isMed = fw::EndsWithIgnoringCase(profileName, "_med");
  isHigh = fw::EndsWithIgnoringCase(profileName, "_high");
  if (!(isLow || isMed || isHigh)) return false;
  // "_low" and "_med" have four characters, "_high" five: "Desk_high" becomes "Desk".
  const size_t suffix = isLow || isMed ? 4 : 5;
  baseName = profileName.substr(0, profileName.size() - suffix);
  return true;
}

// Returns true only when a switch is needed; otherwise newName is empty. "Desk_MED" at a level in
// the low band gives "Desk_low", with the new ending in lower case.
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

// Returns the first level whose bound is not below lux, or the last level when there is none.
int LevelFor(double lux, const std::array<int, kLevels>& bounds) {
  for (int i = 0; i < kLevels; ++i)
    if (static_cast<double>(bounds[i]) >= lux) return i;
  return kLevels - 1;
}

std::string LevelName(int64_t level, const std::string& otherwise) {
  namespace S = Vask3_10_Strings;
  switch (level) {
    case 0: return S::IDS_STRL5555();
    case 1: return S::IDS_STRL5556();
    case 2: return S::IDS_STRL5557();
    case 3: return S::IDS_STRL5558();
    case 4: return S::IDS_STRL5559();
    default: return otherwise;
  }
}

std::string LevelComment(int64_t level, const std::string& otherwise) {
  namespace S = Vask3_10_Strings;
  switch (level) {
    case 0: return S::IDS_STRL5566();
    case 1: return S::IDS_STRL5567();
    case 2: return S::IDS_STRL5568();
    case 3: return S::IDS_STRL5569();
    case 4: return S::IDS_STRL5570();
    default: return otherwise;
  }
}

std::string LevelCommentWithoutBrightness(int64_t level, const std::string& otherwise) {
  namespace S = Vask3_10_Strings;
  switch (level) {
    case 0: return S::IDS_STRL5566_Medium();
    case 1: return S::IDS_STRL5567_Medium();
    case 2: return S::IDS_STRL5568_Medium();
    // Levels 3 and up use the ordinary comment, and unknown ones end in the fallback there.
    default: return LevelComment(level, otherwise);
  }
}

}  // namespace RoomLightRule
