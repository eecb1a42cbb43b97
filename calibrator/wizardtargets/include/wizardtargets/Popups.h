// Helpers of the wizard's target and curve pop-ups.
#pragma once

#include <string>

namespace Popups {

// Drops a final ".crv" or ".tgt" (any letter case) from a curve or target
// name; any other text stays as it is.
void RemoveSuffix(std::string& name);

}  // namespace Popups
