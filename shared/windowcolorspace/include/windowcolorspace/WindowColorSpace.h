// The colour space of the display that shows a window: a patch window paints
// its colours as components in it, so that they reach the display as they
// are. The space comes from the display's current profile, read afresh at
// every call (a profile replaced in between gives the new space); callers
// keep the result themselves.
//
// Callers rely on a usable colour space for every window, so a display whose
// profile cannot be used (missing, larger than 64 MB, not ICC, not a display
// profile, not RGB, with a tag Little CMS cannot read) answers as if it had
// none: the main display's space, and sRGB when that has none either.
#pragma once

#include <cstdint>
#include <string>

#include "colorsync/color_space.h"

namespace fw {
class Window;
}

namespace WindowColorSpace {

// The display's own colour space: its current profile, else sRGB. An id of
// no display gives sRGB.
colorsync::ColorSpace OfDisplay(uint32_t displayID);
// OfDisplay of the main display (the first screen); sRGB without a display.
colorsync::ColorSpace OfMainDisplay();
// The space of the display that shows most of the rectangle (desktop
// points): its current profile; OfMainDisplay when it has no usable one,
// and for a rectangle on no display.
colorsync::ColorSpace ForRect(int left, int top, int width, int height);
// ForRect of the window's content rectangle; fw::NilObjectException for a
// nil window.
colorsync::ColorSpace ForWindow(const fw::Window* window);

// The profile of the display under a rectangle (desktop points): the display
// that holds the rectangle's centre, else the first display it overlaps.
// That display's colour space (OfDisplay: sRGB for one without a usable
// profile) is opened anew into `profile`, and its name is answered;
// "(profile cannot be opened)" when it does not open (`profile` becomes
// nil), "(Cannot identify the monitor)" when no display is found (`profile`
// unchanged). Nothing is thrown.
std::string ProfileUnderRect(int64_t left, int64_t top, int64_t width, int64_t height,
                             colorsync::ColorSpace& profile);

}  // namespace WindowColorSpace
