// The pictures of the analysis application: the report's zoom panel's three
// icons and two forms of the maker's logo, the colorimeter's outline of the
// sensor target window and the wizard step bar's three step pictures. Each
// getter loads its picture from the installed
// resources by name at its first use and keeps it for the rest of the run;
// a picture that is missing or does not decode makes the getter answer a nil
// picture, without a message, and is looked for again at the next call.
// Main thread only.
#pragma once

#include "fw/picture.h"

// "MagPlus.png": the zoom-in button's icon.
fw::Picture MagPlus();
// "MagActual.png": the actual-size button's icon.
fw::Picture MagActual();
// "MagMinus.png": the zoom-out button's icon.
fw::Picture MagMinus();
// The logo in inverted form (light on dark).
fw::Picture MVLogo_Inverted();
// The logo in black on white.
fw::Picture MVLogoBlackOnWhiteRGB();
// The step bar's pictures of a completed, the current and a coming step.
fw::Picture ProgressBarCompletedTask();
fw::Picture ProgressBarCurrentTask();
fw::Picture ProgressBarIncompleteTask();
// "TavrelXOutline.png": the colorimeter's outline, white lines on
// transparent, 220 × 260 points, the sensor's window in the middle of its
// round body at (110, 110).
fw::Picture TavrelXOutline();
