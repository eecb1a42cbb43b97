// Defined conversions from Double to Int64: not-a-number gives 0 and values
// beyond the range saturate at its ends, or, checked, give nothing; no
// conversion is ever undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace colour {

// Truncates toward zero.
inline std::int64_t TruncToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; every double below it converts.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// Truncates toward zero when the value is finite and within the range;
// nothing otherwise, so that a caller can treat it as out of range.
inline std::optional<std::int64_t> CheckedTruncToInt64(double value) {
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(value) || value >= kLimit || value < -kLimit) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// Rounds to the nearest whole number, halves away from zero.
inline std::int64_t RoundToInt64(double value) { return TruncToInt64(std::round(value)); }

}  // namespace colour
