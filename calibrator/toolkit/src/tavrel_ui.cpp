/*
 * Applies the system's accessibility settings: under reduced motion the length of an animation
 * becomes 0 milliseconds.
 */
#include "toolkit/tavrel_ui.h"

#include "graffiti/colors.h"

namespace TavrelUI {

int64_t GetAnimationLength(int64_t lengthMs) {
  return graffiti::GraffitiColors::MacOS::IsReducedMotion() ? 0 : lengthMs;
}

bool IsReducedTransparency() { return graffiti::GraffitiColors::MacOS::IsReducedTransparency(); }

}  // namespace TavrelUI
