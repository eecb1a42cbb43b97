// Named result codes of the library.
#pragma once

#include <cstdint>

// Zero is the sole success value; the failure codes are all positive and follow no order, so test
// them by equality, not by sign or range.
constexpr int32_t kMVINoError = 0;
constexpr int32_t kMVINoDisplays = 43690;  // 0xAAAA
constexpr int32_t kMVIFailedToCreateProfilesFolder = 8989;
constexpr int32_t kMVIFailedToCreateProfile = 89;
constexpr int32_t kMVIFailedToWriteTag = 74110;
constexpr int32_t kMVIFailedToSaveProfileToFile = 456;
constexpr int32_t kMVIFailedToSetProfile = 262215143;    // 0x0FA115E7
constexpr int32_t kMVIProfileNotUsable = 195948557;      // 0x0BADF00D
constexpr int32_t kMVIFailedToReadHeader = 465;
