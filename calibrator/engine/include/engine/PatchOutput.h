// What every measuring window with a patch does when a task shows something
// on it: a colour (window background and patch in that colour, drawn at
// once, then a 2-tick pause with events running so that the display shows
// it before the task reads it), a picture, or a numbered message. The
// classic and the newer measuring windows both show their patch this way.
#pragma once

#include <cstdint>

#include "fw/color.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "infowindows/Patch.h"

// The colour, opaque, as the window's background and on the patch (when
// there is one), drawn at once; then the settle pause.
void ShowSampleColor(fw::Window& window, Patch* patch, fw::Color c);
// The patch in picture mode with the picture, drawn at once.
void ShowSampleImage(Patch* patch, const fw::Picture& picture);
// The patch in message mode with "STR " and the number, drawn at once.
void ShowSampleMessage(Patch* patch, int64_t id);
