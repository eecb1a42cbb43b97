/*
 * Turns a lux reading into a level index and a level into its name or comment; levels without a
 * text give the caller's fallback.
 */
#include "globals/RoomLight.h"

#include "texts/Vask3_10_Strings.h"

namespace RoomLight {

// Bounds are inclusive and expected in ascending order: with 10, 50 and 200 first, 50 lux gives
// level 1 and 51 gives level 2. Readings above the last bound get the last level.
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
    // Only levels 0 to 2 have a separate wording.
    default: return LevelComment(level, otherwise);
  }
}

}  // namespace RoomLight
