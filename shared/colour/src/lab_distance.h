#pragma once

#include "colour/types.h"

namespace ColorSpaces::detail {
// (ΔL² + Δa² + Δb²)^0.5, the CIE 1976 difference.
double LabDistance(const Types::LabColor& p, const Types::LabColor& q);
}  // namespace ColorSpaces::detail
