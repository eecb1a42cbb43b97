// The five room-light levels a measurement of the room light falls into,
// from "Very Low" to "Very High", with the white point and white luminance
// recommended for each. The classic wizard's room-light pages, the newer
// interface's room-light sheet and the room-light calibration share them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace RoomLight {

inline constexpr int kLevels = 5;
// Inclusive upper bounds of the levels, in lux; the same for every kind of
// display.
inline constexpr std::array<int, kLevels> kBounds = {3, 13, 30, 65, 9999};
inline constexpr std::array<int, kLevels> kWhitePoints = {5000, 5800, 6500, 6500, 6500};  // K
inline constexpr std::array<int, kLevels> kWhiteLevels = {90, 120, 180, 200, 200};        // cd/m²

// The first level whose bound is at least the reading; level 4 above the
// last bound, and for a reading that is no number.
int LevelFor(double lux, const std::array<int, kLevels>& bounds);

// The level's name ("Very Low" …), its comment (the tail of "This level
// is …") and the comment without its brightness sentence (levels 0 to 2;
// 3 and 4 have none); `otherwise` for an index outside 0 to 4.
std::string LevelName(int64_t level, const std::string& otherwise);
std::string LevelComment(int64_t level, const std::string& otherwise);
std::string LevelCommentWithoutBrightness(int64_t level, const std::string& otherwise);

}  // namespace RoomLight

// The recommendations of the classic room-light page, class-wide: the page
// derives from this, so TGT_AmbientMeasurement::gWlRecc names them, and the
// room-light calibration reads entries 2, 1 and 0 for its "_high", "_med"
// and "_low" profiles.
struct AmbientRecommendations {
  static inline std::array<int64_t, RoomLight::kLevels> gWlRecc = {90, 120, 180, 200, 200};
  static inline std::array<int64_t, RoomLight::kLevels> gWpRecc = {5000, 5800, 6500, 6500, 6500};
};
