// The one rule both desktop applications classify room light by: the four
// level thresholds in lux, the three bands of room-light switching and the
// names of a room-light profile set (three siblings of one calibration whose
// names end in "_low", "_med" and "_high"). The main application saves and
// assigns such sets; the menu-bar utility keeps the right member assigned.
#pragma once

#include <string>

namespace RoomLightRule {

// The level thresholds (single precision, as the applications keep them):
// each closes its row of the level words ("Very Low" up to 3, "Moderately
// Low" up to 13, "Medium" up to 30, "High" up to 65, "Very High" above).
constexpr float kAmbientVeryLowLevel = 3.0f;
constexpr float kAmbientModeratelyLowLevel = 13.0f;
constexpr float kAmbientMediumLevel = 30.0f;
constexpr float kAmbientHighLevel = 65.0f;

// The member of a set for a room-light level: low up to 13, medium up to 30,
// high above. The "High"/"Very High" threshold does not split the upper
// band.
enum class Band { kLow, kMed, kHigh };
Band BandOf(double level);
// "_low", "_med" or "_high": the lower-case suffix a member's name is built
// with.
const char* SuffixOf(Band band);

// Whether the name ends in "_low", "_med" or "_high", in any case; the three
// flags are written on every call, the base name (the name without its
// suffix) only when it does.
bool IsRLSProfileName(const std::string& profileName, bool& isLow, bool& isMed, bool& isHigh, std::string& baseName);

// For a room-light name: true with the name of the member for `level` when
// that is another member than `profileName`. False, with `newName` empty,
// for any other name and for the member in use.
bool SiblingFor(const std::string& profileName, double level, std::string& newName);

}  // namespace RoomLightRule
