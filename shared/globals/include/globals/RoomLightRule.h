// The one rule both desktop applications classify room light by: the four
// level thresholds in lux, the three bands of room-light switching and the
// names of a room-light profile set (three siblings of one calibration whose
// names end in "_low", "_med" and "_high"). The main application saves and
// assigns such sets; the menu-bar utility keeps the right member assigned.
//
// The five levels, from "Very Low" to "Very High", come with the white point
// and white luminance recommended for each; the classic wizard's room-light
// pages, the newer interface's room-light sheet and the room-light
// calibration share them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace RoomLightRule {

inline constexpr int kLevels = 5;
// Inclusive upper bounds of the levels, in lux, the same for every kind of
// display; the last stands for no bound.
inline constexpr std::array<int, kLevels> kBounds = {3, 13, 30, 65, 9999};
inline constexpr std::array<int, kLevels> kWhitePoints = {5000, 5800, 6500, 6500, 6500};  // K
inline constexpr std::array<int, kLevels> kWhiteLevels = {90, 120, 180, 200, 200};        // cd/m²

// The level thresholds (single precision, as the applications keep them):
// each closes its row of the level words ("Very Low" up to 3, "Moderately
// Low" up to 13, "Medium" up to 30, "High" up to 65, "Very High" above).
constexpr float kAmbientVeryLowLevel = kBounds[0];
constexpr float kAmbientModeratelyLowLevel = kBounds[1];
constexpr float kAmbientMediumLevel = kBounds[2];
constexpr float kAmbientHighLevel = kBounds[3];

// The first level whose bound is at least the reading; level 4 above the
// last bound, and for a reading that is no number.
int LevelFor(double lux, const std::array<int, kLevels>& bounds = kBounds);

// The level's name ("Very Low" …), its comment (the tail of "This level
// is …") and the comment without its brightness sentence (levels 0 to 2;
// 3 and 4 have none); `otherwise` for an index outside 0 to 4.
std::string LevelName(int64_t level, const std::string& otherwise);
std::string LevelComment(int64_t level, const std::string& otherwise);
std::string LevelCommentWithoutBrightness(int64_t level, const std::string& otherwise);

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

// The recommendations of the classic room-light page, class-wide: the page
// derives from this, so TGT_AmbientMeasurement::gWlRecc names them, and the
// room-light calibration reads entries 2, 1 and 0 for its "_high", "_med"
// and "_low" profiles.
struct AmbientRecommendations {
  static inline std::array<int64_t, RoomLightRule::kLevels> gWlRecc = {90, 120, 180, 200, 200};
  static inline std::array<int64_t, RoomLightRule::kLevels> gWpRecc = {5000, 5800, 6500, 6500, 6500};
};
