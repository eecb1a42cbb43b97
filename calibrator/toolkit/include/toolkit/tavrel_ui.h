// The module TavrelUI, the newer interface's widget toolkit: its top-level
// questions to the system's accessibility settings, which every animated
// widget asks afresh each time it animates.
#pragma once

#include <cstdint>

namespace TavrelUI {

// The length an animation is to run: 0 while the system asks for reduced
// motion, else `lengthMs` unchanged.
int64_t GetAnimationLength(int64_t lengthMs);

// Whether the system asks for reduced transparency.
bool IsReducedTransparency();

}  // namespace TavrelUI
